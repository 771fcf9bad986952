#include "province/provincetooltip.h"

#include "combat/combatmanager.h"
#include "core/assert.h"
#include "map/provincetemplate.h"
#include "country/country.h"
#include "economy/convoy.h"
#include "espionage/spypresence.h"
#include "modifier/modifierdefinition.h"
#include "province/intellevels.h"
#include "province/province.h"
#include "source/map/sampleworld.h"
#include "state/currentgamestate.h"
#include "state/provinceknowledge.h"
#include "state/statechecksum.h"
#include "support/countingassertdialog.h"
#include "support/golden.h"
#include "support/scopedtexts.h"
#include "support/scriptio.h"
#include "support/wars.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }

// The west plays and holds 1 to 3; the east holds 6 and 7, and the west has taken 7; the north and the south hold
// nothing. Sea zone 2000 lies off the
// coast.
class ProvinceTooltipTest : public SampleWorldTest
{
protected:
  void SetUp() override
  {
    SampleWorldTest::SetUp();
    m_West = AddCountry("WES");
    m_East = AddCountry("EAS");
    m_North = AddCountry("NOR");
    m_South = AddCountry("SOU");
    // The reset sizes the request lists to the countries; it also clears the provinces.
    State().SetCountries(*CCountryDataBase::GetInstance());
    State().Reset();
    Give(m_West, {1, 2, 3});
    Give(m_East, {6, 7});
    Province(7).SetController(m_West);
    State().SetLocalCountry(m_West);
  }
  void TearDown() override
  {
    SetAssertDialog(nullptr);
    State().SetFogOfWar(true);
    SampleWorldTest::TearDown();
  }
  int32_t SeaZone() const
  {
    for (CProvince* province : State().GetProvinces())
      if (province != nullptr && province->GetId() != 0 && province->GetTemplate() != nullptr &&
          !province->GetTemplate()->IsLand())
        return province->GetId();
    return 0;
  }

  CCountryTag m_West;
  CCountryTag m_East;
  CCountryTag m_North;
  CCountryTag m_South;
};

TEST_F(ProvinceTooltipTest, EveryMapModeWritesItsSectionBetweenTheNameAndTheId)
{
  // Help asked of the west at its province 2 by two countries, and asked by the west of three at the east's 6.
  State().AddAlliedObjective(2, m_West.GetIndex(), m_East.GetIndex());
  State().AddAlliedObjective(2, m_West.GetIndex(), m_North.GetIndex());
  for (const CCountryTag& asked : {m_East, m_North, m_South})
    State().AddAlliedObjective(6, asked.GetIndex(), m_West.GetIndex());
  const int32_t sea = SeaZone();
  ASSERT_NE(sea, 0);
  // Without the fog every intelligence gate passes: the sections show what they show the player at level 10.
  State().SetFogOfWar(false);
  std::string text;
  for (const int32_t id : {2, 6, 7, sea})
    for (int32_t mode = 0; mode <= 23; ++mode)
    {
      const SToolTipText tip = GetProvinceTooltip(Province(id), &Province(id), mode);
      text += "## province " + std::to_string(id) + ", mode " + std::to_string(mode) + "\n" + tip.title.GetString() +
              "\n-- detail --\n" + tip.text.GetString() + "\n";
      EXPECT_TRUE(tip.third.IsEmpty());
      EXPECT_EQ(tip.number, 0);
      EXPECT_EQ(tip.flag, 1);
    }
  ExpectGolden("province/provincetooltips.txt", text);
}

TEST_F(ProvinceTooltipTest, NoTargetOrAModeOutsideTheMapModesGivesTheEmptyRecord)
{
  CountingAssertDialog dialog;
  SetAssertDialog(&dialog);
  ResetAssertSites();
  struct SCase
  {
    const char* name;
    const CProvince* target;
    int32_t mode;
    size_t assertions;
  };
  const SCase cases[] = {{"no target", nullptr, 0, 0}, {"mode 24", &Province(2), 24, 1}, {"mode -1", &Province(2), -1, 1}};
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    ResetAssertSites();
    dialog.texts.clear();
    const SToolTipText tip = GetProvinceTooltip(Province(2), c.target, c.mode);
    EXPECT_TRUE(tip.title.IsEmpty());
    EXPECT_TRUE(tip.text.IsEmpty());
    EXPECT_EQ(tip.number, 0);
    EXPECT_EQ(tip.flag, 1);
    EXPECT_EQ(dialog.texts.size(), c.assertions);
  }
}

// The supply mode: the sea lists the player's first 15 convoys and marks more; land below a fifth of a level of
// infrastructure tells only its blockade, and a foreign controller's land seen below level 6 hides its supplier.
TEST_F(ProvinceTooltipTest, TheSupplyModeListsConvoysAndKeepsTheSupplierToWhatThePlayerMaySee)
{
  const ScopedTexts texts("LOGTT_1;Supplied from ;\nLOGTT_2;steps;\nLOGTT_8;Convoy ;\nLOGTT_9; to ;\nLOGTT_10;.;\n"
                          "PORT_BLOCKADE;Blockaded by ;\n");
  auto count = [](const std::string& text, const std::string& part)
  {
    size_t found = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
      ++found;
    return found;
  };
  CProvince& sea = Province(SeaZone());
  std::vector<std::unique_ptr<CConvoy>> convoys;
  for (int32_t index = 0; index < 16; ++index)
  {
    convoys.push_back(std::make_unique<CConvoy>(index == 3 ? m_East : m_West));
    convoys.back()->SetRoute(1, 2);
    sea.GetConvoys().push_back(convoys.back().get());
  }
  const std::string listed = GetProvinceTooltip(sea, &sea, 4).title.GetString();
  sea.GetConvoys().clear();
  EXPECT_EQ(count(listed, "\nConvoy "), 14u) << "the first 15 entries, the east's among them: " << listed;
  EXPECT_NE(listed.find("\n...\n# "), std::string::npos) << listed;

  Province(6).SetSupplierProvince(7);
  Province(6).SetSupplyDistance(2);
  Province(6).SetBlockaded(true);
  Province(6).GetBlockaders().Append(m_North);
  struct SCase
  {
    const char* name;
    int32_t infrastructure;
    bool fog;
    bool supplier;
  };
  for (const SCase& c : {SCase{"little infrastructure", 100, false, false}, SCase{"the fog, level 0", 1000, true, false},
                         SCase{"no fog", 1000, false, true}})
  {
    SCOPED_TRACE(c.name);
    State().SetFogOfWar(c.fog);
    Province(6).SetInfrastructure(CFixedPoint::FromRaw(c.infrastructure));
    const std::string text = GetProvinceTooltip(Province(6), &Province(6), 4).title.GetString();
    EXPECT_EQ(text.find("Supplied from \xA7YFrosthold\xA7W (\xA7Y2\xA7W steps)") != std::string::npos, c.supplier) << text;
    EXPECT_NE(text.find("\nBlockaded by \xA7GNOR\xA7W\n"), std::string::npos) << text;
  }
  Province(6).GetBlockaders().RemoveAll();
  Province(6).SetBlockaded(false);
}

// The intelligence mode: the player's level, then the allies that see the province at level 3 or more when the
// map's view differs from it.
TEST_F(ProvinceTooltipTest, TheIntelligenceModeNamesTheAlliesWhoseKnowledgeTheMapShows)
{
  const ScopedTexts texts("INTEL_NONE;Nothing;\nMAX_INTEL_LEVEL;Everything;\nSHARED_INTEL;Shared by ;\n");
  m_West.GetCountry()->GetAllies().Append(m_North);
  m_West.GetCountry()->GetAllies().Append(m_South);
  Province(6).SetIntelLevel(m_North, 5);
  Province(6).SetIntelLevel(m_South, 2);
  const std::string text = GetProvinceTooltip(Province(6), &Province(6), 6).title.GetString();
  EXPECT_EQ(text.rfind("Eastgate (EAS)\nNothing\nShared by \xA7YNOR\xA7W: Everything\n", 0), 0u) << text;
  m_West.GetCountry()->GetAllies().RemoveAll();
}

// A hover is display work of one machine: every province's tooltip in every mode leaves the synchronised state as
// the day's checksum reads it, under the fog and without it.
TEST_F(ProvinceTooltipTest, TooltipsLeaveTheDayChecksumUnchanged)
{
  const CStateChecksums::List before = CStateChecksums::Compute(State());
  for (const bool fog : {false, true})
  {
    State().SetFogOfWar(fog);
    for (CProvince* province : State().GetProvinces())
      if (province != nullptr && province->GetId() != 0)
        for (int32_t mode = 0; mode <= 23; ++mode)
          GetProvinceTooltip(*province, province, mode);
  }
  const CStateChecksums::List after = CStateChecksums::Compute(State());
  const CStateChecksums::SEntry* differs = CStateChecksums::FindFirstDifference(before, after);
  EXPECT_EQ(differs, nullptr) << CStateChecksums::Describe(*differs);
}
} // namespace

// The player's spy card on a foreign province names its action's end; in the player's own province the foreign
// missions are counted. The rebel mode names the faction holding the province.
TEST_F(ProvinceTooltipTest, TheIntelligenceModeShowsThePlayersSpyMissionAndTheRebelModeTheFaction)
{
  const ScopedTexts texts("INTEL_NONE;Nothing;\nspy_mission_tooltip;Mission $MISSION$ until $DATE$;\n"
                          "REBEL_PROVINCE_NAME;Rebels $NAME$ of $COUNTRY$;\nREBEL_PROVINCE_INFO;$NAME$ in $PROVS$;\n"
                          "enemy_spy_mission_tooltip;Foreign missions: ;\n");
  const std::string before = GetProvinceTooltip(Province(6), &Province(6), 6).title.GetString();
  EXPECT_EQ(before.find("Mission"), std::string::npos) << before;
  CSpyPresence& presence = *m_West.GetCountry()->GetSpyPresence(m_East);
  const CTorDate start = CTorDate::FromText("1936.2.3.4");
  presence.AddCard(CString("no_such_action"), 7, 6, 2, start);
  const std::string text = GetProvinceTooltip(Province(6), &Province(6), 6).title.GetString();
  const std::string expected = std::string("\nMission  until ") + start.ToDisplayText(false, true).GetCharPtr();
  EXPECT_NE(text.find(expected), std::string::npos) << "an action the table lacks: no title, no duration\n" << text;
  EXPECT_EQ(std::string(GetProvinceTooltip(Province(7), &Province(7), 6).title.GetString()).find("Mission"),
            std::string::npos)
      << "a card on 6 only";

  // In the player's own province the foreign missions are counted.
  Province(1).GetCountryTagList().Append(m_East);
  const std::string own = GetProvinceTooltip(Province(1), &Province(1), 6).title.GetString();
  EXPECT_NE(own.find("\n\nForeign missions: \xA7Y1\xA7W"), std::string::npos) << own;
  Province(1).GetCountryTagList().RemoveAll();

  EXPECT_EQ(std::string(GetProvinceTooltip(Province(6), &Province(6), 12).title.GetString()).find("Rebels"),
            std::string::npos)
      << "no faction, no line";
}

// A reveal in force tells in the detail text until when and at which level the player sees the province, its
// length the define's default when it has none; with the player's own mission there the reveal's hours follow it.
TEST_F(ProvinceTooltipTest, TheIntelligenceModeTellsARevealInForceAndItsLength)
{
  const ScopedTexts texts("INTEL_NONE;Nothing;\nspy_mission_tooltip;Mission $MISSION$ until $DATE$;\n"
                          "mission_duration;Revealed for ;\nREVEAL_FOW_PROV_PRESENT;Seen until $DATE$ at $LEVEL$;\n");
  const SToolTipText none = GetProvinceTooltip(Province(6), &Province(6), 6);
  EXPECT_EQ(std::string(none.text.GetString()).find("Seen"), std::string::npos) << "no reveal, no line";
  const CTorDate start = CTorDate::FromText("1936.2.3.4");
  CProvinceKnowledge& knowledge = GetProvinceKnowledge(State());
  struct SCase
  {
    int32_t hours;
    int32_t lasts;
  };
  for (const SCase& c : {SCase{0, GetDefaultSurveillanceHours()}, SCase{12, 12}, SCase{1, 1}})
  {
    knowledge.SetReveal(6, m_West.GetIndex(), CProvinceKnowledge::SReveal{4, start, c.hours});
    CTorDate expiry = start;
    expiry.SetHours(start.GetHours() + c.lasts);
    const std::string expected = std::string("\nSeen until ") + expiry.ToDisplayText(false, true).GetCharPtr() +
                                 " at " + GetIntelLevelText(4).GetCharPtr() + "\n";
    const SToolTipText tip = GetProvinceTooltip(Province(6), &Province(6), 6);
    EXPECT_NE(std::string(tip.text.GetString()).find(expected), std::string::npos) << c.hours << "\n" << tip.text.GetString();
    EXPECT_EQ(std::string(tip.title.GetString()).find("Seen"), std::string::npos) << "detail text only";
    EXPECT_EQ(std::string(tip.title.GetString()).find("Revealed for"), std::string::npos) << "no mission of the player's";
  }

  // The player's own mission there: the reveal's hours follow its end; none without hours.
  m_West.GetCountry()->GetSpyPresence(m_East)->AddCard(CString("no_such_action"), 7, 6, 2, start);
  EXPECT_NE(std::string(GetProvinceTooltip(Province(6), &Province(6), 6).title.GetString())
                .find("\nRevealed for \xA7Y1\xA7W"),
            std::string::npos);
  knowledge.SetReveal(6, m_West.GetIndex(), CProvinceKnowledge::SReveal{4, start, 0});
  EXPECT_EQ(std::string(GetProvinceTooltip(Province(6), &Province(6), 6).title.GetString()).find("Revealed for"),
            std::string::npos);
  knowledge.RemoveReveal(6, m_West.GetIndex());
  EXPECT_EQ(std::string(GetProvinceTooltip(Province(6), &Province(6), 6).text.GetString()).find("Seen"),
            std::string::npos);
}

// The air and naval modes count the week's ended battles there: the air mode those the player's side fought (all of
// them over the player's own land), the naval mode each raid by the side it hit.
TEST_F(ProvinceTooltipTest, TheAirAndNavalModesCountTheWeeksBattlesByThePlayersPartInThem)
{
  const ScopedTexts texts("AIR_TOOLTIP_BOMBING;Bombings $NUM$;\nAIR_TOOLTIP_DOGFIGHT;Dogfights $NUM$;\n"
                          "NAVAL_TOOLTIP_RAIDS;Raids $NUM$;\nNAVAL_TOOLTIP_CONVOYS_SUNK;Sunk $NUM$;\n"
                          "NAVAL_TOOLTIP_RAIDER_ATTACKED;Attacked $NUM$;\nNAVAL_TOOLTIP_RAIDER_DEFENDED;Defended $NUM$;\n"
                          "OL_AO_WE_REQUEST;We ask ;\nOL_AO_ATTACK; to attack ;\n");
  StartWar(m_West, m_East);
  const int32_t sea = SeaZone();
  auto entry = [](int32_t at, int32_t kind, const char* attacker, const char* defender, bool convoy)
  {
    return "{ location = " + std::to_string(at) + " attacker = \"" + attacker + "\" defender = \"" + defender +
           "\" end_date = \"1936.1.1.0\" " + (convoy ? "convoy = yes " : "") + "type = " + std::to_string(kind) + " }\n";
  };
  std::string history = "history = {\n";
  // Over the west's own land every battle counts, the north's fight with the south as well.
  history += entry(2, 3, "NOR", "SOU", false) + entry(2, 4, "EAS", "NOR", false) + entry(2, 1, "WES", "EAS", false);
  // Over the east's land only those the west fought in or whose defender it is at war with.
  history += entry(6, 3, "NOR", "SOU", false) + entry(6, 3, "WES", "EAS", false) + entry(6, 5, "EAS", "WES", false) +
             entry(6, 6, "SOU", "EAS", false);
  // At sea: a raid by the west that reached a convoy and one that did not, the east's raid on the west's convoy and
  // one the west beat off, a raid with no first side on the west's convoy, a stranger's on the east's convoy, and
  // one between strangers.
  history += entry(sea, 2, "WES", "EAS", true) + entry(sea, 2, "WES", "EAS", false) + entry(sea, 2, "EAS", "WES", true) +
             entry(sea, 2, "EAS", "WES", false) + entry(sea, 2, "---", "WES", true) + entry(sea, 2, "NOR", "EAS", true) +
             entry(sea, 2, "NOR", "SOU", true) + entry(sea, 3, "WES", "EAS", false);
  history += "}\n";
  CCombatHistory& kept = State().GetCombatManager().GetHistory();
  MakeReader(history)->ReadObject(kept);
  ASSERT_EQ(kept.GetEntries().GetSize(), 15);
  // Help the west asked of the east at each place: never told in these two modes.
  for (const int32_t at : {2, 6, sea})
    State().AddAlliedObjective(at, m_East.GetIndex(), m_West.GetIndex());
  struct SCase
  {
    int32_t province;
    int32_t mode;
    std::string expected;
  };
  const SCase cases[] = {
      {2, 18, "Highmoor (WES)\nBombings 1\nDogfights 1\n# 2"},
      {6, 18, "Eastgate (EAS)\nBombings 2\nDogfights 1\n# 6"},
      {2, 19, "Highmoor (WES)\n# 2"},
      {sea, 19, std::string(Province(sea).GetName().GetCharPtr()) + "\nRaids 2\nSunk 2\nAttacked 1\nDefended 1\n# " +
                    std::to_string(sea)},
      {sea, 18, std::string(Province(sea).GetName().GetCharPtr()) + "\nDogfights 1\n# " + std::to_string(sea)},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(GetProvinceTooltip(Province(c.province), &Province(c.province), c.mode).title.GetString(), c.expected)
        << c.province << ", mode " << c.mode;
  EXPECT_NE(std::string(GetProvinceTooltip(Province(6), &Province(6), 17).title.GetString()).find("We ask "),
            std::string::npos)
      << "the request is told in the other modes";
  kept.Clear();
  EndEveryWar();
}

// While the player chooses a spy action's target the intelligence mode tells its chance: in a province the player
// does not control, the base raised by the player's espionage and lowered by the owner's and the province's
// counter-espionage; in one the player controls, the player's own two values.
TEST_F(ProvinceTooltipTest, ASpyActionsChanceIsItsBaseAsTheTwoSidesEspionageChangesIt)
{
  CModifierDefinition::CreateAll();
  const ScopedTexts texts("INTEL_NONE;Nothing;\nspyaction_base_chance;Base ;\nspyaction_chance;Chance ;\n"
                          "MODIFIER_ESPIONAGE_BONUS;Espionage;\nMODIFIER_COUNTER_ESPIONAGE;Counter;\n");
  auto give = [](CModifier& modifier, int32_t slot, int32_t raw)
  {
    modifier.Clear();
    if (raw != 0)
      modifier.AddValue({CFixedPoint::FromRaw(raw), CModifierDefinition::Get(slot)});
  };
  give(m_West.GetCountry()->GetGlobalModifier(), MODIFIER_ESPIONAGE_BONUS, 200);
  give(m_East.GetCountry()->GetGlobalModifier(), MODIFIER_COUNTER_ESPIONAGE, 100);
  struct SCase
  {
    const char* name;
    int32_t province;
    bool active;
    bool hasBase;
    int32_t base;
    int32_t local;
    std::string expected;
  };
  const SCase cases[] = {
      {"not targeting", 6, false, true, 80, 0, ""},
      {"a foreign province", 6, true, true, 80, 0,
       "\n\nBase \xA7Y" "80%\xA7W\nChance \xA7Y" "88%\xA7W\n\nEspionage: \xA7G" "20%\xA7W\nCounter: \xA7R" "10%\xA7W"},
      {"its own counter-espionage added", 6, true, true, 50, 200,
       "\n\nBase \xA7Y" "50%\xA7W\nChance \xA7Y" "45%\xA7W\n\nEspionage: \xA7G" "20%\xA7W\nCounter: \xA7R" "30%\xA7W"},
      {"no base set", 6, true, false, 80, 0,
       "\n\nBase \xA7Y" "100%\xA7W\nChance \xA7Y" "110%\xA7W\n\nEspionage: \xA7G" "20%\xA7W\nCounter: \xA7R" "10%\xA7W"},
      {"a province the player controls", 7, true, true, 80, 0,
       "\n\nBase \xA7Y" "80%\xA7W\n\nEspionage: \xA7G" "20%\xA7W\nCounter: \xA7G" "0%\xA7W"},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    give(Province(c.province).GetProvinceModifier(), MODIFIER_LOCAL_COUNTER_ESPIONAGE, c.local);
    SProvinceTooltipContext context;
    context.spyTargeting.active = c.active;
    context.spyTargeting.hasBaseChance = c.hasBase;
    context.spyTargeting.baseChance = c.base;
    const std::string text =
        GetProvinceTooltip(Province(c.province), &Province(c.province), 6, context).title.GetString();
    const std::string head = std::string(Province(c.province).GetName().GetCharPtr()) + " (EAS)\nNothing";
    EXPECT_EQ(text, head + c.expected + "\n# " + std::to_string(c.province));
    Province(c.province).GetProvinceModifier().Clear();
  }
  m_West.GetCountry()->GetGlobalModifier().Clear();
  m_East.GetCountry()->GetGlobalModifier().Clear();
  CModifierDefinition::DestroyAll();
}

// With air units or fleets selected the tooltip tells how far the province lies from the first one's base of each
// kind, against its range, before the requests and the id; a unit without a base tells nothing.
TEST_F(ProvinceTooltipTest, SelectedAirUnitsAndFleetsTellTheDistanceToTheirBases)
{
  CAir unbased(m_West);
  CAir air(m_West);
  CNavy navy(m_West);
  air.SetBase(&Province(1).GetAirBase());
  navy.SetBase(&Province(1).GetNavalBase());
  const CProvince& target = Province(2);
  CFixedPoint naval;
  target.GetNavalDistance(1, naval);
  const std::string distances = "\n" + std::to_string(target.GetDistanceTo(&Province(1))) + "km (0km)\n" +
                                CString(naval, 0).GetCharPtr() + "km (0km)";
  struct SCase
  {
    const char* name;
    std::vector<const CSelectable*> selection;
    std::string expected;
  };
  const SCase cases[] = {
      {"nothing selected", {}, ""},
      {"the air unit and the fleet", {&air, &navy}, distances},
      {"the first air unit has no base", {&unbased, &air}, ""},
      {"a fleet alone", {&navy}, "\n" + std::string(CString(naval, 0).GetCharPtr()) + "km (0km)"},
  };
  for (const SCase& c : cases)
  {
    SProvinceTooltipContext context;
    context.selection = c.selection;
    EXPECT_EQ(GetProvinceTooltip(target, &target, 9, context).title.GetString(), "Highmoor (WES)" + c.expected + "\n# 2")
        << c.name;
  }
  air.SetBase(nullptr);
  navy.SetBase(nullptr);
}
