/*
 * Checks the conditions on the doomsday clock, the alert level, nuclear use in wars, and the size
 * and rank of nuclear arsenals and centrifuge holdings. The fixture gives three countries
 * different arsenals, starts a war between two of them and splits ownership from control in two
 * provinces. The first test reads that fixed state through a table, the second changes the clock,
 * the war and the started flag step by step, and the third compares descriptions. The clock is
 * reached through static calls and outlives a test unless it is reset.
 */
#include "trigger/nucleartriggers.h"

#include "diplomacy/war.h"
#include "economy/economybuildings.h"
#include "economy/provinceeconomy.h"
#include "nuclear/doomsdayclock.h"
#include "nuclear/nuclearforces.h"
#include "source/trigger/conditionworld_local.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// AAA has 4 ICBMs, 4 SLBMs and 2 bombs and fights BBB; BBB and CCC share the greatest nuclear stock (5) and CCC has
// the most carriers (3 silos). The game has started; AAA's alert stands at level 3. Centrifuges stand in 1 and 2
// (controlled by AAA, 2 owned by BBB) and in 3 (owned by AAA, controlled by BBB).
class NuclearTriggerTest : public ConditionWorldTest
{
protected:
  void LoadDefinitions() override
  {
    // Two templates are loaded so that the centrifuge count has another building it must leave
    // out. Template() looks them up by these keys.
    CEconomyBuildingTemplateDataBase::GetInstance()->Load(
        MakeReader("centrifuges = { type = economy_building }\nmill = { type = economy_building }\n", false,
                   "economy_buildings.txt"));
  }
  void DestroyDefinitions() override { CEconomyBuildingTemplateDataBase::DestroyInstance(); }
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(ConditionWorldTest::SetUp());
    CNuclearForces& forces = Country("AAA").GetNuclearForces();
    // The warhead total is 4 + 4 + 2 = 10, so a threshold of 10 holds and 11 fails. It is also the
    // greatest total, against 5 each for BBB and CCC.
    forces.AddICBMs(4);
    forces.AddSLBMs(4);
    forces.AddNukes(2);
    // The equal stocks of BBB and CCC test the tie: only BBB counts as the biggest. AAA's missiles
    // are left out of this ranking, or its 10 would beat both.
    Country("BBB").SetNukes(CFixedPoint(5));
    Country("CCC").SetNukes(CFixedPoint(5));
    // Three silos are enough to lead the carriers, so AAA's eight missiles do not count as
    // carriers.
    Country("CCC").GetNuclearForces().AddSilos(3);
    m_War = StartWar(Tag("AAA"), Tag("BBB"));
    CCurrentGameState::GetInstance()->SetGameStarted(true);
    // A defcon condition holds when the level is at or below the value: level 3 meets 3 and 4 but
    // not 2. BBB keeps its starting level, which meets 5 but not 4.
    Country("AAA").SetDefconLevel(3);
    Hold(1, "AAA");
    // Owner and controller are crossed in 2 and 3. Counting provinces that are either owned or
    // controlled would give AAA three centrifuges, and the case expecting false for 3 would break.
    Province(2).SetOwner(Tag("BBB"));
    Province(2).SetController(Tag("AAA"));
    Province(3).SetOwner(Tag("AAA"));
    Province(3).SetController(Tag("BBB"));
    Hold(4, "AAA");
    for (int32_t id : {1, 2, 3})
      Province(id).GetProvinceEconomy().ConstructBuilding(Template("centrifuges"));
    // Counting buildings of every template would raise AAA from 2 to 3.
    Province(4).GetProvinceEconomy().ConstructBuilding(Template("mill"));
  }
  void TearDown() override
  {
    // The first test expects the clock at 10, so the 5 set by the second must not carry over.
    CDoomsdayClock::Reset();
    ConditionWorldTest::TearDown();
  }
  static CEconomyBuildingTemplate* Template(const char* key)
  {
    return CEconomyBuildingTemplateDataBase::GetInstance()->FindTemplate(CString(key));
  }

  // Kept so that a test can turn the war nuclear after set-up; the fixture does not delete it.
  CWar* m_War = nullptr;
  ScopedTexts m_Texts{"DOOMSDAY_CLOCK_VALUE;clock at $VAL$;\nDEFCON_LEVEL;alert $LEVEL$;\n"};
};

TEST_F(NuclearTriggerTest, EachConditionReadsTheClockTheAlertTheWarsAndTheArsenals)
{
  struct Case
  {
    const char* country;
    const char* condition;
    bool holds;
  };
  // The "greater" conditions already hold when the number is equal, and decimals of the threshold
  // are dropped: 4 ICBMs meet 4.9, compared as 4, but not 5. The clock condition holds at or below
  // its value, so a clock at 10 meets 10 and not 9.
  const Case cases[] = {
      {"AAA", "doomsday_clock = 10", true},
      {"AAA", "doomsday_clock = 9", false},
      {"AAA", "defcon = 3", true},
      {"AAA", "defcon = 4", true},
      {"AAA", "defcon = 2", false},
      {"BBB", "defcon = 5", true},
      {"BBB", "defcon = 4", false},
      {"AAA", "nuke_launched = yes", false},
      {"CCC", "nuke_launched = no", true},
      {"BBB", "biggest_nuke = yes", true},
      {"CCC", "biggest_nuke = yes", false},
      {"CCC", "biggest_nuke = no", true},
      {"AAA", "greatest_warhead_owner = yes", true},
      {"CCC", "greatest_nuclear_platform_owner = yes", true},
      {"AAA", "greatest_nuclear_platform_owner = no", true},
      {"AAA", "num_of_icbms_greater = 4", true},
      {"AAA", "num_of_icbms_greater = 4.9", true},
      {"AAA", "num_of_icbms_greater = 5", false},
      {"AAA", "num_of_slbms_greater = 4", true},
      {"AAA", "num_of_nukes_greater = 3", false},
      {"AAA", "num_of_warheads_greater = 10", true},
      {"AAA", "num_of_warheads_greater = 11", false},
      // Controlled provinces only, owned or not; another template does not count.
      {"AAA", "num_of_centrifuges_greater = 2", true},
      {"AAA", "num_of_centrifuges_greater = 3", false},
      {"BBB", "num_of_centrifuges_greater = 1", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HoldsOn(c.condition, ScopeOf(c.country)), c.holds) << c.country << ": " << c.condition;
}

TEST_F(NuclearTriggerTest, TheClockTheAlertAndNuclearUseFollowTheWorld)
{
  CDoomsdayClock::Set(5);
  EXPECT_TRUE(Holds("doomsday_clock = 5"));
  EXPECT_FALSE(Holds("doomsday_clock = 4"));
  // One flag on the war counts for both sides, while CCC, which takes no part in it, still has no
  // launch.
  m_War->SetNuclear(true);
  EXPECT_TRUE(HoldsOn("nuke_launched = yes", ScopeOf("AAA")));
  EXPECT_TRUE(HoldsOn("nuke_launched = yes", ScopeOf("BBB")));
  EXPECT_TRUE(HoldsOn("nuke_launched = no", ScopeOf("CCC")));
  // AAA's level 3 would meet 5, so the false below can only come from the started flag.
  CCurrentGameState::GetInstance()->SetGameStarted(false);
  EXPECT_FALSE(Holds("defcon = 5")) << "not before the game has started";
}

TEST_F(NuclearTriggerTest, DescriptionsGiveTheValueWithTheKeysOfTheirSense)
{
  // The texts show the threshold, not the present state: the clock stands at 10 while the line
  // says 5. Display rounds where the test cuts, so 2.95 appears as 3.0 although 4 ICBMs are
  // compared with 2.
  ExpectDescriptions({
      {"doomsday_clock = 5", true, HOLDS + "clock at 5"},
      {"defcon = 2", false, FAILS + "alert 2"},
      {"nuke_launched = no", false, HOLDS + "NUKE_NOT_LAUNCHED\n"},
      {"biggest_nuke = yes", true, HOLDS + "TOO_SMALL_ARMY\n"},
      {"greatest_warhead_owner = yes", false, HOLDS + "BIGGEST_NUCLEAR_WARHEAD_INV\n"},
      {"greatest_nuclear_platform_owner = no", false, HOLDS + "TOO_SMALL_NUCLEAR_PLATFORM\n"},
      {"num_of_icbms_greater = 2.95", false, HOLDS + "HAVE_MAX_ICBM_GREATER_THAN\xA7Y" "3.0\xA7!\n"},
      {"num_of_warheads_greater = 11", true, HOLDS + "HAVE_MAX_WARHEADS_LESS_THAN\xA7Y" "11.0\xA7!\n"},
      {"num_of_centrifuges_greater = 3", false, FAILS + "CENTRIFUGES_MORE\xA7Y" "3\xA7W\n"},
  });
}
} // namespace
