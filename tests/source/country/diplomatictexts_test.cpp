/*
 * Checks the texts that describe a country's diplomacy: status lines for the tooltip, minister
 * variables, war entries, party modifiers and coloured value lines. The fixture replaces the
 * game's texts by short ones that show which key was used and with which arguments, so the
 * expected strings spell out each choice. Five small countries are set up with AAA as the player,
 * and most texts are written from AAA's point of view. Tests add relations, wars or modifiers to
 * this shared world and read the result; objects local to a test are taken out of the countries
 * again before it ends.
 */
#include "country/diplomatictexts.h"

#include "country/country.h"
#include "diplomacy/organisation.h"
#include "diplomacy/relation.h"
#include "diplomacy/war.h"
#include "lua/luainterface.h"
#include "map/continent.h"
#include "modifier/modifierdefinition.h"
#include "politics/faction.h"
#include "politics/ideology.h"
#include "politics/minister.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/givenmission.h"
#include "support/ideologies.h"
#include "support/politicsgroups.h"
#include "support/relations.h"
#include "support/scopedtexts.h"
#include "support/wars.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Short texts that show each key's arguments.
const char* const TEXTS = "AND;and;\n"
                          "RECOGNISEDBYUS;we recognise $COUNTRY$;\n"
                          "NOTRECOGNISEDBYUS;we withhold from $COUNTRY$;\n"
                          "WERECOGNISEDBY;$COUNTRY$ recognises us;\n"
                          "WENOTRECOGNISEDBY;$COUNTRY$ withholds;\n"
                          "ATPEACE;peace;\n"
                          "ATWARWITH;war with $LIST$;\n"
                          "ATPEACEWITH;peace with $LIST$;\n"
                          "LIM_DEF_DIPLO_TEXT;defending $DEFENDED$ from $AGGRESSOR$;\n"
                          "LIM_WE_DEFENDED_TEXT;$DEFENDERS$ defend us from $AGGRESSOR$;\n"
                          "LIM_AGGRESSOR_TEXT;$DEFENDERS$ defend $DEFENDED$ from us;\n"
                          "TRUCEWITH;truce $LIST$;\n"
                          "FACTION_MEMBER_OF;$NAME$ in $FACTION$;\n"
                          "NAPWITH;pact $LIST$;\n"
                          "ALLIEDWITH;allied $LIST$;\n"
                          "LEADVASSAL;overlord of $LIST$;\n"
                          "AMVASSAL;vassal of $LIST$;\n"
                          "HASCBON;claims $LIST$;\n"
                          "GUARANTEED;guaranteed by $LIST$;\n"
                          "GUARANTING;guarantees $LIST$;\n"
                          "CD_ISEMBARGOED;embargo $LIST$;\n"
                          "CD_GIVESACCESS;gives access $LIST$;\n"
                          "CD_HASACCESS;has access $LIST$;\n"
                          "CD_DEBT;debt $LIST$;\n"
                          "EMBARGO_VIA_ORG;embargo through $ORG_NAME$;\n"
                          "MIL_ACCESS_VIA_ORG;access through $ORG_NAME$;\n"
                          "First;the First;\n"
                          "ON_MISSION;on mission ;\n"
                          "mission_watch;Watch;\n"
                          "WARNE_THREAT;[threat $VAL$];\n"
                          "WARNE_CLAIMS;[claims $VAL$];\n"
                          "WARNE_CONTINENT;[continent $VAL$];\n"
                          "WARNE_FACTION;[$NAME$ $VAL$];\n"
                          "MINISTER_MESSAGE_ENTRY;$TITLE$: $NAME$;\n"
                          "head_of_state;Head;\n"
                          "foreign_minister;Foreign;\n"
                          "axis;Axis;\n"
                          "MODIFIER_PARTY_MAX_SIZE;max:;\n"
                          "MODIFIER_PARTY_SIZE_BONUS;size:;\n"
                          "MODIFIER_PARTY_POPULARITY_BONUS;popularity:;\n";

// Five countries, each owning the province of its index, played here by AAA; two continents.
class DiplomaticTextsTest : public ::testing::Test
{
protected:
  // Defines, modifiers and government positions are loaded before the country table is made, and
  // the provinces are handed to the game state before they get owners. The controller comes last
  // and makes AAA the player whose view the lines take.
  void SetUp() override
  {
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    CModifierDefinition::DestroyAll();
    CModifierDefinition::CreateAll();
    LoadGovernmentPositions({"head_of_state", "head_of_government", "foreign_minister"});
    MakeCountryTable({"AAA", "BBB", "CCC", "DDD", "EEE"});
    // Starts at 0 so that a province's id is also its index in the vector. Province 0 gets no
    // owner.
    for (int32_t id = 0; id <= 5; ++id)
      m_Provinces.push_back(std::make_unique<CProvince>(id, nullptr));
    HandProvincesToGameState(m_Provinces);
    // Reset before the date: a relation cleared today would hold a truce.
    for (int32_t index = 1; index <= 5; ++index)
    {
      Country(index).Reset();
      m_Provinces[static_cast<size_t>(index)]->SetOwner(Tag(index));
      Country(index).SetCapitalId(index);
    }
    State().SetCurrentDate(CTorDate::FromText("1940.6.1.12"));
    State().SetController(Tag(1), 1);
  }

  // Wars end while their countries still exist. The provinces are freed only after the game state
  // is gone, as it was given access to them while this vector kept the ownership.
  void TearDown() override
  {
    CMissionTable::Release();
    EndEveryWar();
    ResetEveryCountryAndDestroyGameState();
    m_Provinces.clear();
    CCountryDataBase::DestroyInstance();
    DestroyPoliticsDatabases();
    CIdeologyDataBase::DestroyInstance();
    CModifierDefinition::DestroyAll();
    DestroyDefines();
    ReleaseLuaAIState();
    VirtualFileSystem::Shutdown();
  }

  static CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }
  static CCountry& Country(int32_t index) { return *CCountryDataBase::GetInstance()->GetCountry(index); }
  static CCountryTag Tag(int32_t index) { return Country(index).GetCountryTag(); }
  // Refreshes the at-war state of all five countries first, so a test may start a war directly and
  // read the lines at once. The strings are copied out to make failures readable.
  static std::vector<std::string> Lines(int32_t index)
  {
    for (int32_t other = 1; other <= 5; ++other)
      Country(other).UpdateAtWar(false);
    std::vector<CString> lines;
    GetDiplomaticStatusLines(Country(index), lines);
    std::vector<std::string> texts;
    for (const CString& line : lines)
      texts.emplace_back(line.GetCharPtr());
    return texts;
  }

  // Holds the short texts for the length of one test. A key that is missing from them shows up as
  // the key itself.
  ScopedTexts m_Texts{TEXTS};
  std::vector<std::unique_ptr<CProvince>> m_Provinces;
};

// Recognition is the default and needs no relation; a relation says that it is withheld, in one
// direction only. AAA withholding from BBB leaves "BBB recognises us" as it was.
TEST_F(DiplomaticTextsTest, ThePlayersOwnTooltipHasNoRecognitionAndACountryAtWarWithNobodyIsAtPeace)
{
  EXPECT_EQ(Lines(1), std::vector<std::string>{"peace"});
  EXPECT_EQ(Lines(2), (std::vector<std::string>{"we recognise BBB", "BBB recognises us", "peace"}));

  // The first party of a recognition relation withholds it.
  MakeRelation<CRecognise>(Tag(1), Tag(2));
  // The other direction: CCC comes first, so CCC withholds from the player while "we recognise
  // CCC" stays.
  MakeRelation<CRecognise>(Tag(3), Tag(1));
  EXPECT_EQ(Lines(2), (std::vector<std::string>{"we withhold from BBB", "BBB recognises us", "peace"}));
  EXPECT_EQ(Lines(3), (std::vector<std::string>{"we recognise CCC", "CCC withholds", "peace"}));

  // At war: the player's own tooltip never says whom it is at peace with.
  StartWar(Tag(1), Tag(4));
  EXPECT_EQ(Lines(1), std::vector<std::string>{"war with DDD*"});
  EXPECT_EQ(Lines(4), (std::vector<std::string>{"we recognise DDD", "DDD recognises us", "war with AAA*"}));
}

TEST_F(DiplomaticTextsTest, WarsListTheEnemiesWithEachSidesFirstMarkedAndLimitedWarsTheirOwnLines)
{
  // BBB attacks CCC, and DDD joins the defenders. BBB therefore sees "CCC* and DDD" with the star
  // on the first defender, while DDD sees only BBB. The closing "peace with" line is the player's
  // own relation: AAA is not at war with the country shown.
  CWar* open = StartWar(Tag(2), Tag(3));
  open->AddDefender(Tag(4));
  EXPECT_EQ(Lines(2), (std::vector<std::string>{"we recognise BBB", "BBB recognises us", "war with CCC* and DDD",
                                                "peace with BBB"}));
  EXPECT_EQ(Lines(4), (std::vector<std::string>{"we recognise DDD", "DDD recognises us", "war with BBB*", "peace with DDD"}));

  // EEE defends AAA against CCC in a limited defensive war: its defender fights the first attacker alone, its
  // attacker has no enemies listed for it.
  auto* limited = new CWar(CString("Limited"));
  // The sides read the other way round from what one might expect: EEE, the protector, is entered
  // as attacker, and CCC, the aggressor, as defender. The protected AAA is on neither side and is
  // kept in a list of its own.
  State().GetActiveWars().Append(limited);
  limited->AddAttacker(Tag(5));
  limited->AddDefender(Tag(3));
  limited->SetDefensiveLimited(true);
  limited->AddLimitedDefended(Tag(1));
  // Each war gives its own "war with" line, so BBB and EEE are not joined into one list. EEE's own
  // tooltip below has no such line for CCC and tells of the defence instead.
  EXPECT_EQ(Lines(3), (std::vector<std::string>{"we recognise CCC", "CCC recognises us", "war with BBB*", "war with EEE*",
                                                "peace with CCC", "EEE defend AAA from us"}));
  EXPECT_EQ(Lines(5),
            (std::vector<std::string>{"we recognise EEE", "EEE recognises us", "peace with EEE", "defending AAA from CCC"}));

  // The defended country at war with the aggressor learns who defends it.
  StartWar(Tag(1), Tag(3));
  EXPECT_EQ(Lines(1), (std::vector<std::string>{"war with CCC*", "EEE defend us from CCC"}));
}

// The expected list fixes the order of the lines, whatever the order in which the agreements are
// made. Within a line the order is fixed too: the pact with DDD is made first, yet CCC is named
// before it.
TEST_F(DiplomaticTextsTest, AgreementsComeInTheirOrderWithTheFactionAndTheMissionLast)
{
  CFaction axis(CString("axis"));
  Country(2).SetFaction(&axis);
  MakeRelation<CNap>(Tag(2), Tag(4));
  MakeRelation<CNap>(Tag(3), Tag(2));
  MakeRelation<CAlliance>(Tag(2), Tag(5));
  // Direction matters for guarantees: the first party gives, the second receives. CCC to BBB reads
  // "guaranteed by CCC", and BBB to DDD reads "guarantees DDD".
  MakeRelation<CGuarantee>(Tag(3), Tag(2));
  MakeRelation<CGuarantee>(Tag(2), Tag(4));
  MakeRelation<CCasusBelli>(Tag(2), Tag(5));
  MakeRelation<CVassal>(Tag(2), Tag(3));
  // A last war date one month before the fixture's 1940.6.1 still counts as a truce.
  Country(2).GetRelation(Tag(1)).SetLastWarDate(CTorDate::FromText("1940.5.1.0"));
  // Access and debts are kept on the other country's side of the relation. Set on DDD towards BBB,
  // the access appears in BBB's tooltip as given to DDD; the debt with CCC works the same way.
  Country(4).GetRelation(Tag(2)).SetMilitaryAccess(true);
  Country(3).GetRelation(Tag(2)).SetAllowDebts(true);
  GiveMission(Country(2), "mission_watch", Tag(2), State().GetCurrentDate());
  EXPECT_EQ(Lines(2),
            (std::vector<std::string>{"we recognise BBB", "BBB recognises us", "peace", "truce AAA", "BBB in Axis",
                                      "pact CCC and DDD", "allied EEE", "overlord of CCC", "claims EEE",
                                      "guaranteed by CCC", "guarantees DDD", "gives access DDD", "debt CCC",
                                      "on mission 'Watch'"}));
  // The joined text ends every line with a line break, the last one included. EEE shows the
  // alliance, which holds both ways, but not BBB's claim, which is listed only for the claimant.
  EXPECT_EQ(std::string(GetDiplomaticStatusText(Country(5)).GetCharPtr()),
            "we recognise EEE\nEEE recognises us\npeace\nallied BBB\n");
  // The faction is local to this test, so the country must let go of it before it is destroyed.
  Country(2).SetFaction(nullptr);
}

TEST_F(DiplomaticTextsTest, AnEmbargoOrAccessThePlayerGivesThroughAnOrganisationNamesIt)
{
  // The table is emptied and filled before the game state creates its organisations from it. The 1
  // passed to SetEmbargo and SetMilitaryAccess below is the id of this definition.
  CDiplomaticOrganisationTable::Destroy();
  CDiplomaticOrganisationTable::Get()->AddDefinition({1, "ONE", "ONE", "First"});
  State().CreateDiplomaticOrganisations();
  Country(1).GetRelation(Tag(2)).SetEmbargo(true, 1);
  Country(1).GetRelation(Tag(3)).SetMilitaryAccess(true, 1);
  Country(1).GetRelation(Tag(4)).SetMilitaryAccess(true);
  // Drops the two recognition lines that open the tooltip of every country but the player's. It
  // works on a copy and needs at least two lines.
  const auto without = [](std::vector<std::string> lines) {
    lines.erase(lines.begin(), lines.begin() + 2);
    return lines;
  };
  EXPECT_EQ(without(Lines(2)), (std::vector<std::string>{"peace", "embargo through the First"}));
  // Access through an organisation gives two lines, the organisation's and the usual list line,
  // whereas the embargo above gives only the organisation's.
  EXPECT_EQ(without(Lines(3)), (std::vector<std::string>{"peace", "access through the First", "gives access AAA"}));
  EXPECT_EQ(without(Lines(4)), (std::vector<std::string>{"peace", "gives access AAA"}))
      << "an access of no organisation: its list line alone";
  // Only the player's own embargo counts.
  Country(1).GetRelation(Tag(2)).SetEmbargo(false, 0);
  Country(3).GetRelation(Tag(2)).SetEmbargo(true, 1);
  EXPECT_EQ(without(Lines(2)), std::vector<std::string>{"peace"});
  // The table is global, so it is removed and the state's organisations are created again without
  // the test's definition.
  CDiplomaticOrganisationTable::Destroy();
  State().CreateDiplomaticOrganisations();
}

TEST_F(DiplomaticTextsTest, MinisterVariablesFollowThePositionsFromTheSecondNamingOnlyTheHeads)
{
  CMinister head(901);
  head.SetName(CString("Ann"));
  CMinister foreign(902);
  foreign.SetName(CString("Bob"));
  // Seat 1 is head_of_state and seat 3 foreign_minister; seat 2, head_of_government, is left empty
  // on purpose.
  Country(2).SetMinister(1, head);
  Country(2).SetMinister(3, foreign);
  // This is a reference to a list the country keeps, so erasing the first three entries, the
  // country's own, changes that list. Three minister entries remain and GetMinisterTextVariables
  // adds three more, which makes the six expected below. Bob holds his seat but is not named,
  // because only the heads are.
  TextVariableList& variables = Country(2).GetTextVariables();
  variables.erase(variables.begin(), variables.begin() + 3);
  std::vector<std::string> entries;
  for (const STextVariable& variable : Country(2).GetMinisterTextVariables())
    entries.push_back(std::string(variable.key.GetCharPtr()) + "=" + variable.value.GetCharPtr());
  // An empty head's seat names the null minister, here by its key, which these texts leave as it is.
  EXPECT_EQ(entries, (std::vector<std::string>{"head_of_state=Head: Ann", "head_of_government=head_of_government: NO_Minister",
                                               "foreign_minister=Foreign: ", "head_of_state=Head: Ann",
                                               "head_of_government=head_of_government: NO_Minister",
                                               "foreign_minister=Foreign: "}))
      << "the rebuilt list keeps its entries: the ministers' are appended";
  // The ministers are local objects, so their seats go back to the null minister before they are
  // destroyed.
  Country(2).SetMinister(1, CMinister::GetNull());
  Country(2).SetMinister(3, CMinister::GetNull());
}

TEST_F(DiplomaticTextsTest, AnotherContinentCountsOnlyForCountriesThatAreNoNeighbours)
{
  CContinent europe(CString("europe"));
  CContinent asia(CString("asia"));
  for (int32_t id = 1; id <= 5; ++id)
    m_Provinces[static_cast<size_t>(id)]->SetContinent(id <= 3 ? &europe : &asia);
  // The two directions get different values to show which one is read: the entry for BBB gives 20,
  // the threat on BBB's side towards AAA, and not the 12.400 on AAA's side.
  Country(1).GetRelation(Tag(2)).SetThreat(CFixedPoint::FromRaw(12400));
  Country(2).GetRelation(Tag(1)).SetThreat(CFixedPoint(20));
  // AAA lies in europe with BBB and CCC. DDD is on the other continent but a neighbour, so it gets
  // no continent part. EEE is on the other continent and no neighbour, and is the only one to get
  // it.
  struct SCase
  {
    int32_t other;
    bool neighbour;
    const char* text;
  } cases[] = {
      {2, false, "[threat 20]"},
      {3, true, "[threat 0]"},
      {4, true, "[threat 0]"},
      {5, false, "[threat 0][continent 10]"},
  };
  for (const SCase& c : cases)
  {
    Country(1).SetNeighbour(Tag(c.other), c.neighbour);
    EXPECT_EQ(std::string(GetWarEntryText(Country(1), Tag(c.other)).GetCharPtr()), c.text) << c.other;
  }
}

TEST_F(DiplomaticTextsTest, PartyLinesTellTheRoomBelowTheMaximumSizeAndTheSizeOrPopularityBonus)
{
  CIdeologyDataBase& ideologies = LoadIdeologies("parties = { left = { } right = { } }");
  const CIdeology& left = *ideologies.GetIdeology(CString("left"));
  const CIdeology& right = *ideologies.GetIdeology(CString("right"));
  CCountry& country = Country(1);
  country.SetRulingIdeology(right);
  country.GetPopularity().SetValue(left.GetIndex(), CFixedPoint(40));
  country.GetPopularity().SetValue(right.GetIndex(), CFixedPoint(60));
  country.GetPopularity().SetDriftTarget(right.GetIndex());
  CModifier& modifier = country.GetGlobalModifier();
  // The maximum is 30 against 40 points for left and 60 for right, so both parties are too large.
  // The room is negative and is told in days: (30 - 40) / 0.010 = -1000 and (30 - 60) / 0.010 =
  // -3000.
  modifier.AddValue({CFixedPoint(30), CModifierDefinition::Get(MODIFIER_PARTY_MAX_SIZE)});
  modifier.AddValue({CFixedPoint::FromRaw(500), CModifierDefinition::Get(MODIFIER_PARTY_SIZE_BONUS)});
  modifier.AddValue({CFixedPoint(2), CModifierDefinition::Get(MODIFIER_PARTY_POPULARITY_BONUS)});
  // The sample world's parties change by 0.010 a day: ten points above the maximum take 1000 days.
  EXPECT_EQ(std::string(GetPartyModifierText(country, left).GetCharPtr()), "\nmax:-1000.00\nsize:-30.00");
  // The ruling party gets the country's modifier tooltip in front and the popularity bonus at the
  // end, where the other party has the size bonus.
  EXPECT_EQ(std::string(GetPartyModifierText(country, right).GetCharPtr()),
            std::string("\n") + modifier.BuildTooltip(64).GetCharPtr() + "\nmax:-3000.00\npopularity:2.00")
      << "the ruling party, which the drift heads for";
  // Lifts the maximum above left's 40 points. With room to grow there is no time to tell, so the
  // line for the maximum falls away and only the size bonus is left.
  modifier.AddValue({CFixedPoint(50), CModifierDefinition::Get(MODIFIER_PARTY_MAX_SIZE)});
  EXPECT_EQ(std::string(GetPartyModifierText(country, left).GetCharPtr()), "\nsize:-30.00") << "room to grow";
}

// Raw thousandths are shown with two decimals. A positive value gets a plus sign and G, a negative
// one R, and zero Y without a sign; W ends the coloured part.
TEST(ValueLineTest, TheSignGivesTheColour)
{
  // The colour letter can follow the escape directly only because G, R, Y and W are no hexadecimal
  // digits. A letter from A to F would be read as part of the escape.
  EXPECT_EQ(GetValueLine(CFixedPoint::FromRaw(1250), "KEY"), CString("\xA7G+1.25\xA7W: KEY\n"));
  EXPECT_EQ(GetValueLine(CFixedPoint::FromRaw(-500), "KEY"), CString("\xA7R-0.50\xA7W: KEY\n"));
  EXPECT_EQ(GetValueLine(CFixedPoint(), "KEY"), CString("\xA7Y0.00\xA7W: KEY\n"));
}
} // namespace
