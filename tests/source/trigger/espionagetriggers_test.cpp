/*
 * Checks the conditions on spies, spy points, missions and lifted fog, both for their answers and
 * for their tooltips. The fixture reads two missions before the countries exist, then gives AAA
 * its spies, a current and a previous mission, and fog entries on either side of today's date.
 * Conditions are then asked of AAA, of BBB, or of another country through a switch such as "BBB =
 * { ... }", where AAA stays the root whose mission or view counts.
 */
#include "trigger/espionagetriggers.h"

#include "economy/goodspool.h"
#include "espionage/spycard.h"
#include "events/activemission.h"
#include "events/mission.h"
#include "source/trigger/conditionworld_local.h"
#include "support/givenmission.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

namespace
{
// AAA has three spies: skill 2 working in BBB on "steal_blueprint", skill 4 at home, skill 1 working in CCC; it
// holds 12.5 spy points. Its mission "contain" targets BBB; before that it had "expand". BBB owns province 2;
// BBB's fog is lifted for AAA until a month from now, CCC's for AAA until yesterday.
class EspionageTriggerTest : public ConditionWorldTest
{
protected:
  void LoadDefinitions() override
  {
    // The base set-up calls this before it makes the country table, so both missions can be found
    // by key when the fixture gives AAA "contain". "conquer" is left out on purpose of the table,
    // and a tooltip below shows it by its bare key.
    CMissionTable::Get().Read(*MakeReader("contain = { }\nexpand = { }\n"));
  }
  // Called by the base tear-down after the countries are reset, so the mission table outlasts the
  // countries that were given missions from it.
  void DestroyDefinitions() override { CMissionTable::Release(); }
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(ConditionWorldTest::SetUp());
    Spy(2, "BBB", "steal_blueprint");
    Spy(4, nullptr, "");
    Spy(1, "CCC", "make_desert");
    Country("AAA").GetPool().Set(GOODS_SPIES, CFixedPoint::FromRaw(12500));
    const CTorDate today = CCurrentGameState::GetInstance()->GetCurrentDate();
    GiveMission(Country("AAA"), "contain", Tag("BBB"), today);
    Country("AAA").SetLastMission(CString("expand"));
    Hold(2, "BBB");
    // The two dates lie on either side of the sample date, 1 June 1938: 30 days on gives 1 July, a
    // day back gives 31 May. Only the first entry still counts, so "remove_fow = yes" holds for
    // BBB and fails for CCC.
    CTorDate later = today;
    later.AddDays(30);
    CTorDate earlier = today;
    earlier.AddDays(-1);
    Country("BBB").AddRemoveFow(Tag("AAA"), later);
    Country("CCC").AddRemoveFow(Tag("AAA"), earlier);
  }
  // Builds the card completely and then hands its ownership to AAA. A null target makes a spy at
  // home: off mission and with no target set, yet still counted in the number of spies and in the
  // highest skill.
  static void Spy(int32_t skill, const char* target, const char* action)
  {
    auto card = std::make_unique<CSpyCard>(0);
    card->SetSkill(skill);
    card->SetOnMission(target != nullptr);
    if (target != nullptr)
      card->SetTarget(Tag(target));
    card->SetAction(CString(action));
    Country("AAA").AddSpyCard(std::move(card));
  }

  ScopedTexts m_Texts{"SPY_NUMBER_TRIGGER;$VAL$ spies;\nSPY_MISSION_TARGET_TRIGGER;a spy in $TARGET$;\n"
                      "SPY_MISSION_TRIGGER;a spy on $MISSION$;\nsteal_blueprint;stealing plans;\n"
                      "contain_title;Containment;\n"};
};

TEST_F(EspionageTriggerTest, EachConditionReadsTheSpiesMissionsAndFog)
{
  // Thresholds are met when equalled: three spies satisfy 3 but not 3.5, and 12.5 points fail
  // against 12.501. The spy at home does not make "spy_in_country = AAA" true, because only a spy
  // sent to a country counts there. Action names are compared with their case, so
  // "Steal_Blueprint" does not match.
  ExpectHolds({
      {"AAA", "---", 0, "spy_in_country = BBB", true},
      {"AAA", "---", 0, "spy_in_country = AAA", false},
      {"AAA", "---", 0, "spy_in_country = this", false},
      {"AAA", "---", 0, "num_of_spies = 3", true},
      {"AAA", "---", 0, "num_of_spies = 3.5", false},
      {"BBB", "---", 0, "num_of_spies = 0", true},
      {"AAA", "---", 0, "spy_points = 12.5", true},
      {"AAA", "---", 0, "spy_points = 12.501", false},
      // A spy at home counts for the skill.
      {"AAA", "---", 0, "highest_spy_level = 4", true},
      {"AAA", "---", 0, "highest_spy_level = 4.5", false},
      {"AAA", "---", 0, "spy_mission = steal_blueprint", true},
      {"AAA", "---", 0, "spy_mission = Steal_Blueprint", false},
      {"AAA", "---", 0, "active_mission = contain", true},
      {"AAA", "---", 0, "active_mission = expand", false},
      // The null mission is every mission-less country's.
      {"BBB", "---", 0, "active_mission = no_mission", true},
      {"AAA", "---", 0, "active_mission = no_mission", false},
      {"AAA", "---", 0, "last_mission = expand", true},
      {"AAA", "---", 0, "last_mission = contain", false},
      {"AAA", "---", 0, "BBB = { is_mission_country = yes }", true},
      {"AAA", "---", 0, "CCC = { is_mission_country = yes }", false},
      {"AAA", "---", 0, "BBB = { is_mission_country = no }", false},
      {"AAA", "---", 0, "is_mission_province = yes", true},
      {"AAA", "---", 2, "is_mission_province = no", true},
      // The owner of the scope's province, else the scope's country, holds the entry for THIS.
      {"AAA", "---", 2, "remove_fow = yes", true},
      {"BBB", "---", 0, "AAA = { remove_fow = yes }", false},
      {"AAA", "---", 0, "BBB = { remove_fow = yes }", true},
      {"AAA", "---", 0, "CCC = { remove_fow = yes }", false},
      {"AAA", "---", 0, "CCC = { remove_fow = no }", true},
  });
}

TEST_F(EspionageTriggerTest, DescriptionsNameTheSpiesTheMissionAndItsTarget)
{
  // A number of spies is shown rounded but compared as written: 2.5 appears as 3, and AAA's three
  // spies reach it. The number's text has no negative form, so inside "not" the line stays the
  // same and only the sign changes.
  ExpectDescriptions({
      {"num_of_spies = 2.5", false, HOLDS + "3 spies"},
      {"num_of_spies = 2.5", true, FAILS + "3 spies"},
      {"spy_in_country = CCC", false, HOLDS + "a spy in " + Name("CCC")},
      {"spy_mission = steal_blueprint", false, HOLDS + "a spy on stealing plans"},
      {"active_mission = contain", false, HOLDS + "\xA7YContainment\xA7W IS_MISSION_OF \xA7Y" + Name("AAA") + "\xA7W\n"},
      {"active_mission = conquer", true, HOLDS + "\xA7Yconquer\xA7W IS_NOT_MISSION_OF \xA7Y" + Name("AAA") + "\xA7W\n"},
      {"last_mission = expand", true, FAILS + "PREVIOUS_MISSION_WASNT'\xA7Y" "expand\xA7W'\n"},
      {"remove_fow = no", false, HOLDS + "FOW_IS_NOT_LIFTED\n"},
  });
  // On a scope of BBB whose root is AAA's.
  CEventScope target(m_Scope);
  // Only the country is changed, after the scope was made from the fixture's, so AAA remains the
  // root and is named as the holder of the mission that targets BBB.
  target.country = Tag("BBB");
  const std::string named = "\xA7Y" + Name("BBB") + "\xA7W ";
  const std::string root = " \xA7Y" + Name("AAA") + "\xA7W\n";
  for (const auto& [condition, text] :
       {std::pair{"is_mission_country = yes", HOLDS + named + "IS_MISSION_TARGET" + root},
        std::pair{"is_mission_country = no", FAILS + named + "IS_NOT_MISSION_TARGET" + root}})
  {
    CString out;
    EXPECT_EQ(Read(condition)->GetDescription(out, target).GetCharPtr(), text) << condition;
  }
}
} // namespace
