/*
 * Checks what a country answers about its provinces, faction, neighbours, capitals, units, spies,
 * politics and commands. The fixture builds a small world anew around each test: modifier
 * definitions, a country table, a map, and the game state that is handed the map's provinces.
 * Countries sit in a global table and are looked up by tag, so they outlive the local units and
 * factions a test lends them. The last test needs no world: it compares the scripts' table of
 * country functions with its manifest, and compile-time checks after it pin the signatures of some
 * relation queries.
 */
#include "country/controller.h"
#include "country/country.h"
#include "kestrellib/net/sessiontesting.h"
#include "kestrellib/net/testcommands.h"
#include "log/logcategories.h"
#include "lua_src/luaapimanifest.h"
#include "map/continent.h"
#include "modifier/modifierdefinition.h"
#include "politics/faction.h"
#include "politics/minister.h"
#include "province/province.h"
#include "source/map/maptestaccess.h"
#include "state/currentgamestate.h"
#include "support/recordinglog.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace
{
// Three countries and the rebels on a map of four provinces, one a sea zone, that the game state holds.
class CountryQueriesTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    CModifierDefinition::CreateAll();
    for (const char* tag : {"AAA", "BBB", "CCC", "REB"})
      CCountryDataBase::GetInstance()->AddCountry(tag);
    m_Map = std::make_unique<CMap>();
    // Ids run from 0 to 3 and 3 is the sea zone, so the tests put owners, controllers and capitals
    // on the land provinces 1 and 2.
    MapTestAccess::Define(*m_Map, 4, {3});
    // Provinces 1 and 2 get separate places on the map, so their centres differ and the distance
    // between two capitals can be above zero.
    MapTestAccess::SetProvinceIds(*m_Map, {"0000", "0123"});
    m_Map->CreateProvinces();
    m_Map->SetRebuildingCaches(true);
    m_Map->BuildPixelTable();
    MapTestAccess::CalculateCenters(*m_Map);
    // Comes after CreateProvinces because capital ids are later resolved to these very province
    // objects through the game state.
    CCurrentGameState::GetInstance()->SetProvinces(*m_Map);
  }
  void TearDown() override
  {
    // The game state goes before the map, since it was given the provinces that the map hands out.
    CCurrentGameState::DestroyInstance();
    m_Map.reset();
    CCountryDataBase::DestroyInstance();
    CModifierDefinition::DestroyAll();
  }

  // Dereferences the lookup without a check, so the text has to name a country that SetUp added.
  static CCountry& Country(const char* text) { return *Tag(text).GetCountry(); }
  static CCountryTag Tag(const char* text) { return CCountryDataBase::GetInstance()->GetCountryByTag(text); }
  CProvince& Province(int32_t id) { return *m_Map->GetProvince(id); }

  std::unique_ptr<CMap> m_Map;
};

TEST_F(CountryQueriesTest, ACountryExistsOnlyWhileItOwnsAProvince)
{
  // Ownership alone decides existence. The test first gives AAA everything but that, two
  // controlled provinces and an army, and then moves the ownership of one province back and forth.
  CCountry& country = Country("AAA");
  // Occupied: a province without an owner would take its controller as owner.
  Province(1).SetOwner(Tag("BBB"));
  Province(2).SetOwner(Tag("BBB"));
  Province(1).SetController(Tag("AAA"));
  Province(2).SetController(Tag("AAA"));
  CUnit army(CUnit::KIND_ARMY, Tag("AAA"));
  country.AddUnit(&army);
  EXPECT_FALSE(country.Exists()) << "controlling provinces and having units is not enough";
  EXPECT_EQ(country.GetNumberOfControlledProvinces(), 2);
  EXPECT_EQ(country.GetNumberOfOwnedProvinces(), 0);

  // One owned province is enough, and the change shows at once in both the count and Exists, with
  // no refresh in between.
  Province(2).SetOwner(Tag("AAA"));
  EXPECT_TRUE(country.Exists());
  EXPECT_EQ(country.GetNumberOfOwnedProvinces(), 1);
  Province(2).SetOwner(Tag("BBB"));
  EXPECT_FALSE(country.Exists()) << "the last owned province lost";
  EXPECT_TRUE(Country("BBB").Exists());
  // The army is a local while the country stays in the table until TearDown, so it is taken off
  // the country before it goes out of scope.
  country.RemoveUnit(&army);
}

TEST_F(CountryQueriesTest, FactionMembershipAndLeadership)
{
  // Leadership follows the order of joining: with members BBB then AAA the leader is BBB, with AAA
  // then BBB it is AAA. The null pointer and the null faction both count as having no faction.
  CFaction faction("Allies");
  CFaction empty("Empty");
  struct SCase
  {
    const char* name;
    CFaction* faction;
    std::vector<const char*> members;
    bool hasFaction;
    bool leader;
  };
  const SCase cases[] = {
      {"outside every faction", nullptr, {}, false, false},
      {"the null faction", CNullFaction::GetInstance(), {}, false, false},
      {"a faction without members", &empty, {}, true, false},
      {"a faction another country leads", &faction, {"BBB", "AAA"}, true, false},
      {"a faction it leads", &faction, {"AAA", "BBB"}, true, true},
  };
  CCountry& country = Country("AAA");
  for (const SCase& c : cases)
  {
    // The same faction object serves several cases, so its members are cleared first; a member
    // left over from the case before would keep its earlier place and could decide the leader.
    faction.Reset();
    for (const char* member : c.members)
      faction.AddMember(Tag(member));
    // Setting the faction does not by itself make the country a leader: with the faction that has
    // no members it has a faction but leads nothing.
    country.SetFaction(c.faction);
    EXPECT_EQ(country.HasFaction(), c.hasFaction) << c.name;
    EXPECT_EQ(country.IsFactionLeader(), c.leader) << c.name;
    EXPECT_NE(country.GetFaction(), nullptr) << c.name;
  }
  // Besides setting up the last check, this detaches the country from the local factions before
  // they are destroyed.
  country.SetFaction(nullptr);
  EXPECT_EQ(country.GetFaction(), CNullFaction::GetInstance()) << "no faction reads as the null faction";
}

TEST_F(CountryQueriesTest, RelationsAndNeighboursAreReadByTheOthersIndex)
{
  CCountry& country = Country("AAA");
  country.SetNeighbour(Tag("CCC"), true);
  // Index 99 lies far beyond the handful of countries added. Setting it has to be ignored without
  // harm, and reading it back gives false instead of reaching past the table.
  country.SetNeighbour(CCountryTag("ZZZ", 99), true);
  EXPECT_TRUE(country.IsNeighbour(Tag("CCC")));
  EXPECT_FALSE(country.IsNeighbour(Tag("BBB")));
  EXPECT_FALSE(country.IsNeighbour(CCountryTag("ZZZ", 99))) << "outside the table";
  // No relation with BBB was ever set up, yet the query gives one that already knows its target.
  EXPECT_EQ(country.GetRelation(Tag("BBB")).GetTarget(), Tag("BBB"));
  EXPECT_EQ(country.GetRelation(Tag("BBB")).GetValue(), CFixedPoint()) << "a new relation is neutral";

  // From here on the answers are those of a country on which no such state was set. The missing
  // overlord is the null tag, whose text is three dashes, and not an empty string.
  EXPECT_EQ(country.GetOverlord(), NULL_COUNTRY_TAG);
  EXPECT_STREQ(country.GetOverlord().GetTag(), "---");
  EXPECT_FALSE(country.IsPuppet());
  EXPECT_FALSE(country.HasIncomingTradeOffer());
  EXPECT_EQ(country.GetAllowedResearchSlots(), 100);
  EXPECT_FALSE(country.CanCreatePuppet());
  EXPECT_FALSE(country.MayLiberateCountries());
}

TEST_F(CountryQueriesTest, CapitalsAreTheGameStatesProvincesOfTheirIds)
{
  CCountry& own = Country("AAA");
  CCountry& other = Country("BBB");
  EXPECT_EQ(own.GetCapitalLocation(), nullptr) << "id 0 is no capital";
  EXPECT_EQ(own.GetActingCapitalLocation(), nullptr);
  // The two ids differ on purpose, so that a query reading the wrong one of them returns the wrong
  // province.
  own.SetCapitalId(1);
  own.SetActingCapitalId(2);
  EXPECT_EQ(own.GetCapitalLocation(), &Province(1));
  EXPECT_EQ(own.GetActingCapitalLocation(), &Province(2));
  EXPECT_EQ(own.GetCapital(), 2) << "the scripts' capital is the acting one";
  // AAA has an acting capital by now, so the zero comes from BBB lacking one. A distance of zero
  // can therefore mean that it is unknown.
  EXPECT_EQ(own.GetDiplomaticDistance(Tag("BBB")), CFixedPoint()) << "the other has no acting capital";

  CContinent europe("europe");
  other.SetActingCapitalId(1);
  // Both provinces have no continent at this point, and two missing continents must not compare as
  // the same one.
  EXPECT_FALSE(own.GetAreActingCapitalsOnSameContinent(&other)) << "neither lies on a continent";
  Province(1).SetContinent(&europe);
  Province(2).SetContinent(&europe);
  EXPECT_TRUE(own.GetAreActingCapitalsOnSameContinent(&other));
  // Without this guard a distance of zero would equal the answer for a missing capital, and the
  // next check would prove nothing.
  ASSERT_GT(Province(2).GetDistance(1), 0);
  // Measured between the acting capitals, from province 2 of AAA to province 1 of BBB; the
  // ordinary capital of AAA is province 1 and would give another result.
  EXPECT_EQ(own.GetDiplomaticDistance(Tag("BBB")), CFixedPoint(Province(2).GetDistance(1)));
}

TEST_F(CountryQueriesTest, ThePoolIsTheActingCapitalsUnlessInExile)
{
  CCountry& country = Country("AAA");
  // Raw values are thousandths, so this is 4.999 spies and the province below holds -1.5. The two
  // pools differ in sign, which shows at once which of them was read.
  country.GetStockpile().Set(GOODS_SPIES, CFixedPoint::FromRaw(4999));
  Province(2).GetPool().Set(GOODS_SPIES, CFixedPoint::FromRaw(-1500));
  // Addresses are compared, not contents: the query has to return the pool itself and not an equal
  // copy.
  EXPECT_EQ(&country.GetPool(), &country.GetStockpile()) << "without an acting capital";

  country.SetActingCapitalId(2);
  EXPECT_EQ(&country.GetPool(), &Province(2).GetPool());
  // -1.5 becomes -1 because the fraction is cut off; rounding down would give -2.
  EXPECT_EQ(country.GetNumberOfFreeSpies(), -1) << "whole spies, toward zero";

  // The acting capital is still set here, so exile has to take precedence over it. 4.999 then
  // gives 4 spies.
  country.SetGovernmentInExile(true);
  EXPECT_EQ(&country.GetPool(), &country.GetStockpile());
  EXPECT_EQ(country.GetNumberOfFreeSpies(), 4);
}

TEST_F(CountryQueriesTest, ShipsAreTheSubUnitsOfTheNavies)
{
  CCountry& country = Country("AAA");
  CUnit first(CUnit::KIND_NAVY, Tag("AAA"));
  CUnit second(CUnit::KIND_NAVY, Tag("AAA"));
  CUnit army(CUnit::KIND_ARMY, Tag("AAA"));
  // The first navy keeps the count it was created with, which is one, so the navies hold 1 + 2 =
  // 3. Counting the army's 5 as well would give 8.
  second.SetSubUnitCount(2);
  army.SetSubUnitCount(5);
  EXPECT_EQ(country.GetNumberOfShips(), CFixedPoint());
  for (CUnit* unit : {&first, &second, &army})
    country.AddUnit(unit);
  EXPECT_EQ(country.GetNumberOfShips(), CFixedPoint(3));
  // The units are locals and must leave the country before they are destroyed.
  for (CUnit* unit : {&first, &second, &army})
    country.RemoveUnit(unit);
}

TEST_F(CountryQueriesTest, TransportsFromTheEconomyRatingAndTheUpkeepReset)
{
  struct SCase
  {
    int32_t rating;
    int32_t transports;
    int32_t expected;
  };
  CCountry& country = Country("AAA");
  // One transport comes for each two whole points of rating: 17.8 gives 8, 1.999 gives none and
  // 2.0 gives the first. A country that already has transports keeps its number, so 5 stays 5 at a
  // rating that would give 8.
  for (const SCase& c : {SCase{17800, 0, 8}, SCase{1999, 0, 0}, SCase{2000, 0, 1}, SCase{17800, 5, 5}})
  {
    country.SetEconomyRating(CFixedPoint::FromRaw(c.rating));
    country.SetConvoys(c.transports);
    country.InitTransportsFromEconomy();
    EXPECT_EQ(country.GetConvoys(), c.expected) << c.rating << " " << c.transports;
  }
  // Starts from a value other than zero, so that the reset has something to undo.
  country.SetUpkeep(CFixedPoint(7));
  country.ResetUpkeep();
  EXPECT_EQ(country.GetUpkeep(), CFixedPoint());
}

TEST_F(CountryQueriesTest, HighSpyActivityCountsItselfAndRealCountriesOnly)
{
  struct SCase
  {
    const char* target;
    int32_t priority;
    bool high;
  };
  // Priority 3 is the lowest shown to count as high, as 2 does not. The rebels and the null
  // country are ignored even at 3, while the country's own presence at home counts.
  for (const SCase& c : {SCase{"AAA", 3, true}, SCase{"BBB", 3, true}, SCase{"BBB", 2, false}, SCase{"REB", 3, false},
                         SCase{"---", 3, false}})
  {
    CCountry& country = Country("AAA");
    // The country is the same one in each round, so the priorities of the case before are set back
    // to zero; otherwise AAA at 3 would make the later cases high too.
    for (const char* other : {"---", "AAA", "BBB", "CCC", "REB"})
      country.GetSpyPresence(Tag(other))->SetPriority(0);
    country.GetSpyPresence(Tag(c.target))->SetPriority(c.priority);
    EXPECT_EQ(country.IsHighSpyActivity(), c.high) << c.target << " " << c.priority;
  }
}

TEST_F(CountryQueriesTest, SurrenderLevelAndReinforcementMultiplier)
{
  CCountry& country = Country("AAA");
  // The level is a share, so one means full surrender. Both missing inputs, controlled provinces
  // and then national unity, give that full value.
  EXPECT_EQ(country.GetSurrenderLevel(), CFixedPoint::One()) << "no controlled provinces";
  Province(1).SetController(Tag("AAA"));
  EXPECT_EQ(country.GetSurrenderLevel(), CFixedPoint::One()) << "no national unity";
  country.SetNationalUnity(CFixedPoint(80));
  EXPECT_EQ(country.GetSurrenderLevel(), CFixedPoint());
  country.SetGovernmentInExile(true);
  // AAA now controls nothing, which gave a level of one at the start of the test. Exile has to be
  // looked at before that rule for the level to be zero.
  Province(1).SetController(Tag("BBB"));
  EXPECT_EQ(country.GetSurrenderLevel(), CFixedPoint()) << "a government in exile never surrenders";

  EXPECT_EQ(country.CalculateReinforcementMultiplier(), CFixedPoint::One());
  country.GetGlobalModifier().AddValue(
      {CFixedPoint::FromRaw(250), CModifierDefinition::Get(MODIFIER_REINFORCEMENT_BONUS)});
  // The bonus is added to a base of one: 1.000 + 0.250 = 1.250.
  EXPECT_EQ(country.CalculateReinforcementMultiplier(), CFixedPoint::FromRaw(1250));
}

TEST_F(CountryQueriesTest, PoliticalTablesAnswerNullOutsideThem)
{
  const CCountry& country = Country("AAA");
  // No laws, ideas or policies are loaded in this fixture, so even index 0 is outside the tables,
  // along with one below and one well past the start.
  for (int32_t index : {-1, 0, 5})
  {
    // The null entry is a single shared object per table, so callers can recognise it by its
    // address.
    EXPECT_EQ(&country.GetLawFromIndex(index), &GetNullPoliticsChoice(POLITICS_LAWS));
    EXPECT_EQ(&country.GetNIdeaFromIndex(index), &GetNullPoliticsChoice(POLITICS_IDEAS));
    EXPECT_EQ(&country.GetPolicyFromIndex(index), &GetNullPoliticsChoice(POLITICS_POLICIES));
    EXPECT_EQ(country.GetTotalCoreBuildingLevels(index), CFixedPoint());
  }
  EXPECT_EQ(&country.GetLaw(CPoliticsGroup(CString("group"), CString(), 2)), &GetNullPoliticsChoice(POLITICS_LAWS));
  EXPECT_EQ(&country.GetMinister(0), &CMinister::GetNull());
  // The budget sliders are the record's own, null outside the seven.
  EXPECT_EQ(country.GetProductionDistributionAt(-1), nullptr);
  // KIND_COUNT is one past the last valid kind, the nearest index that must be refused at the
  // upper end.
  EXPECT_EQ(country.GetProductionDistributionAt(CDistributionSetting::KIND_COUNT), nullptr);
  EXPECT_EQ(country.GetProductionDistributionAt(CDistributionSetting::PRODUCTION),
            &country.GetSlider(CDistributionSetting::PRODUCTION));
}

TEST_F(CountryQueriesTest, ACommandGoesToTheControllersSession)
{
  SRegisteredCommands commands;
  CCountry& country = Country("AAA");
  {
    // Records errors within this block only. The list must hold exactly one text, so a second
    // message would fail the test as well.
    RecordingLog log({LOG_ERROR});
    country.SessionPost(std::make_unique<CRecordingCommand>(1));
    EXPECT_EQ(log.TrimmedTexts(), std::vector<std::string>{"No session for a command of AAA"}) << "dropped, said so";
  }
  std::unique_ptr<CSession> session = MakeLocalSession();
  // The controller is the link between country and session: the country is given the controller,
  // and the controller was built with the session.
  CController controller(session.get());
  country.SetController(&controller);
  country.SessionPost(std::make_unique<CRecordingCommand>(7));
  ASSERT_TRUE(session->ExecuteCommands());
  // Only 7 may show up. Had the first command been kept for later instead of dropped, 1 would be
  // in the list too.
  EXPECT_EQ(CRecordingCommand::Values(), std::vector<int32_t>{7});
}

// The table's names with the member each meaning starts with.
std::vector<std::pair<std::string, std::string>> TableNames(const SLuaClass& luaClass)
{
  std::vector<std::pair<std::string, std::string>> names;
  for (size_t i = 0; i < luaClass.memberCount; ++i)
  {
    const std::string meaning = luaClass.members[i].meaning;
    // The cut is at a colon followed by a space, so the double colon in "CCountry::GetCapital"
    // survives. A meaning without that separator is kept whole, because find then returns npos.
    names.emplace_back(luaClass.members[i].name, meaning.substr(0, meaning.find(": ")));
  }
  // Sorting takes the order of the class table out of the comparison; the manifest's list has to
  // be sorted by name as well for the two to be equal.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(CountryLuaClassTest, TheNamesAndTheirMembersAreTheLuaAPIManifests)
{
  const SLuaClass& luaClass = GetCountryLuaClass();
  EXPECT_STREQ(luaClass.name, "CCountry");
  const auto expected = ReadManifestBindings("country", "CCountry");
  // Stops the test on a different count, which is easier to read than two long lists that differ.
  // Adding a script function means changing this number and the ones below with it.
  ASSERT_EQ(expected.size(), 164u);
  EXPECT_EQ(TableNames(luaClass), expected);

  // A map keeps one entry per key, so its size equals the list's only when no name is repeated.
  std::map<std::string, std::string> members(expected.begin(), expected.end());
  EXPECT_EQ(members.size(), 164u) << "every name once";
  EXPECT_EQ(members["IsPuppet"], members["IsSubject"]);
  EXPECT_EQ(members["GetUnits"], members["GetUnitsIterator"]);
  EXPECT_EQ(members["GetCapital"], "CCountry::GetCapital");
  EXPECT_EQ(members["GetCapitalLocation"], "CCountry::GetCapitalLocation");
  // These spellings are part of the scripts' interface as they stand, so tidying one would break
  // the scripts that call it.
  for (const char* spelling : {"GetGetConsumerRateInGDP", "GetAlignmentCord", "GetNumOfAirfields"})
    EXPECT_EQ(members.count(spelling), 1u) << spelling;
  std::set<std::string> functions;
  for (const auto& [name, member] : expected)
  {
    // rfind with position 0 looks at the start of the text only, which makes it a test for the
    // prefix.
    EXPECT_EQ(member.rfind("CCountry::", 0), 0u) << name;
    functions.insert(member);
  }
  // IsPuppet shares a function with IsSubject and GetUnits shares one with GetUnitsIterator, so
  // 164 names lead to 164 - 2 = 162 functions.
  EXPECT_EQ(functions.size(), 162u) << "two names share their function";
}

// The relation queries the table names are real members of the country, with the arguments their callers pass.
static_assert(std::is_same_v<decltype(&CCountry::IsFriend), bool (CCountry::*)(const CCountryTag&, bool) const>);
// Checked when compiling: a changed parameter, result or const stops the build here, as does a
// second overload, which would make the member's address ambiguous.
static_assert(std::is_same_v<decltype(&CCountry::CalculateIsAllied), bool (CCountry::*)(const CCountryTag&) const>);
static_assert(std::is_same_v<decltype(&CCountry::HasDiplomatEnroute), bool (CCountry::*)(const CCountryTag&) const>);
static_assert(
    std::is_same_v<decltype(&CCountry::HasNeighborInFaction), bool (CCountry::*)(const CFaction*) const>);
static_assert(std::is_same_v<decltype(&CCountry::IsNeighbourToFactionHostile),
                             bool (CCountry::*)(const CFaction*, bool) const>);
static_assert(
    std::is_same_v<decltype(&CCountry::GetMaxNeutralityForWarWith), CFixedPoint (CCountry::*)(int32_t) const>);

} // namespace
