/*
 * Checks scripted effects on nuclear arsenals, technologies, the alert level, the doomsday clock
 * and fog of war. The tests run a block on a scope of AAA, then read the forces, technology status
 * or fog entries directly, and compare tooltips with the short texts of m_Texts. The clock is
 * reached through static calls and belongs to no country, so it and its display hook have to be
 * put back after use.
 */
#include "effect/nucleareffects.h"

#include "country/countrydate.h"
#include "nuclear/doomsdayclock.h"
#include "nuclear/nuclearforces.h"
#include "source/trigger/conditionworld_local.h"
#include "support/recordingeffect.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The technologies "rockets" and "radar"; AAA has 3 ICBMs, 5 SLBMs and 1 bomb, rockets at level 1 with progress
// 200 and radar at level 2; BBB owns province 2.
class NuclearEffectTest : public ConditionWorldTest
{
protected:
  // The base's SetUp has to have called this by the time it returns, because the derived SetUp
  // looks both technologies up right after it.
  void LoadDefinitions() override
  {
    CTechnologyDataBase::GetInstance()->AddTechnology(CString("rockets"));
    CTechnologyDataBase::GetInstance()->AddTechnology(CString("radar"));
  }
  void DestroyDefinitions() override { CTechnologyDataBase::DestroyInstance(); }
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(ConditionWorldTest::SetUp());
    CNuclearForces& forces = Country("AAA").GetNuclearForces();
    forces.AddICBMs(3);
    forces.AddSLBMs(5);
    forces.AddNukes(1);
    CTechnologyStatus& status = Country("AAA").GetTechnologyStatus();
    status.SetLevel(Technology("rockets"), 1);
    status.SetProgress(Technology("rockets"), CFixedPoint(200));
    status.SetLevel(Technology("radar"), 2);
    Hold(2, "BBB");
  }
  void TearDown() override
  {
    CDoomsdayClock::Reset();
    ConditionWorldTest::TearDown();
  }
  static int32_t Technology(const char* key)
  {
    return CTechnologyDataBase::GetInstance()->GetTechnology(CString(key))->GetIndex();
  }
  static CNuclearForces& Forces() { return Country("AAA").GetNuclearForces(); }

  ScopedTexts m_Texts{"DEFCON_CHANGE;$COUNTRY$ to alert $NEW$;\nREMOVE_FOW;fog of $COUNTRY$ lifted for $MONTHS$;\n"
                      "DOOMSDAY_SET;clock to $VAL$;\nREMOVE_TECH_EFFECT;$COUNTRY$ forgets $TECH$;\n"
                      "TECH_INVEST;$DIRECTION$ $VALUE$ in $TECH$;\nLOSE;lose;\nrockets;Rocketry;\n"
                      "DOOMSDAY_INCREASE;clock closer by $VAL$;\n"};
};

TEST_F(NuclearEffectTest, DestroyingWeaponsTakesTheTruncatedShareOfEachCountReadFirst)
{
  struct Case
  {
    const char* script;
    int32_t icbms;
    int32_t slbms;
    int32_t bombs;
  };
  // The share taken is cut down to a whole number. Half of 3 is 1.5, so 1 goes and 2 stay; half of
  // 5 takes 2 and leaves 3; half of a single bomb takes none. 0.4 of 5 takes 2.
  const Case cases[] = {
      {"destroy_nukes = 0.5", 2, 3, 1},
      {"destroy_icbm = 1", 0, 5, 1},
      {"destroy_slbm = 0.4", 3, 3, 1},
      {"destroy_bombs = 1", 3, 5, 0},
  };
  for (const Case& c : cases)
  {
    // The Add calls build on what is there, so the counts are cleared first.
    Forces().Reset();
    Forces().AddICBMs(3);
    Forces().AddSLBMs(5);
    Forces().AddNukes(1);
    RunEffectBlock(c.script, ScopeOf("AAA"));
    EXPECT_EQ(Forces().GetICBMs(), c.icbms) << c.script;
    EXPECT_EQ(Forces().GetSLBMs(), c.slbms) << c.script;
    EXPECT_EQ(Forces().GetNukes(), c.bombs) << c.script;
  }
}

TEST_F(NuclearEffectTest, ResearchMovesOneLevelAtATimeAndInvestmentAddsProgressOnly)
{
  CTechnologyStatus& status = Country("AAA").GetTechnologyStatus();
  // From level 1, asking for level 3 gives only level 2, and the progress of 200 is back at zero.
  RunEffectBlock("technology_change = { technology = rockets level = 3 }", ScopeOf("AAA"));
  EXPECT_EQ(status.GetLevel(Technology("rockets")), 2);
  EXPECT_EQ(status.GetProgress(Technology("rockets")), CFixedPoint());
  RunEffectBlock("technology_change = { technology = missing level = 3 }", ScopeOf("AAA"));
  EXPECT_EQ(status.GetLevel(Technology("rockets")), 2);
  // Progress is put back to 200, so that investing 500 has to end at 700 with the level untouched.
  status.SetProgress(Technology("rockets"), CFixedPoint(200));
  // The loss text ends in a line break of its own, which is why " in Rocketry" starts a new line.
  EXPECT_EQ(DescribeEffectBlock("rockets = -2", ScopeOf("AAA")), "   lose \xA7R-2\xA7W\n in Rocketry");
  RunEffectBlock("rockets = 500", ScopeOf("AAA"));
  EXPECT_EQ(status.GetProgress(Technology("rockets")), CFixedPoint(700));
  EXPECT_EQ(status.GetLevel(Technology("rockets")), 2);
  EXPECT_EQ(DescribeEffectBlock("remove_tech = radar", ScopeOf("AAA")),
            "   AAA forgets " + std::string(CTechnologyDataBase::GetInstance()->GetTechnology(CString("radar"))->GetName().GetCharPtr()));
  RunEffectBlock("remove_tech = radar", ScopeOf("AAA"));
  EXPECT_EQ(status.GetLevel(Technology("radar")), 0);
  EXPECT_EQ(DescribeEffectBlock("remove_tech = missing", ScopeOf("AAA")), "");
}

TEST_F(NuclearEffectTest, TheAlertAndTheClockTakeTheirNewValues)
{
  EXPECT_EQ(DescribeEffectBlock("set_defcon = 1", ScopeOf("AAA")), "   \xA7Y" "AAA\xA7W to alert \xA7Y" "1\xA7W");
  RunEffectBlock("set_defcon = 1", ScopeOf("AAA"));
  // The script's 1 reads back as 4 while the tooltip says 1, so script and GetDefcon count on
  // different scales. A 7 is not accepted and leaves the 4 standing.
  EXPECT_EQ(Country("AAA").GetDefcon(), 4);
  EXPECT_EQ(DescribeEffectBlock("set_defcon = 1", ScopeOf("AAA")), "") << "already at the level";
  RunEffectBlock("set_defcon = 7", ScopeOf("AAA"));
  EXPECT_EQ(Country("AAA").GetDefcon(), 4);

  int32_t shown = -1;
  // The hook captures nothing, so it reaches the local through a static pointer. The pointer is
  // assigned separately because a static's initialiser runs just once, and the hook is cleared
  // before the local goes out of scope.
  static int32_t* s_Shown = nullptr;
  s_Shown = &shown;
  CDoomsdayClock::SetDisplayHook([](int32_t value) { *s_Shown = value; });
  RunEffectBlock("set_doomsday_clock = 10", ScopeOf("AAA"));
  EXPECT_EQ(shown, -1) << "setting the clock tells no one";
  // A positive change moves the clock down: 10 - 2 = 8.
  RunEffectBlock("change_doomsday_clock = 2", ScopeOf("AAA"));
  EXPECT_EQ(CDoomsdayClock::Get(), 8);
  EXPECT_EQ(shown, 8);
  CDoomsdayClock::SetDisplayHook(nullptr);
  // rfind with position 0 tests the beginning only; the modifier text after the blank line is left
  // open.
  EXPECT_EQ(DescribeEffectBlock("set_doomsday_clock = 3", ScopeOf("AAA")).rfind("   clock to 3\n\n", 0), 0u);
  // The change's own line, then the world-wide modifier as the clock will apply it.
  EXPECT_EQ(DescribeEffectBlock("change_doomsday_clock = 2", ScopeOf("AAA")).rfind("   clock closer by 2\n\n", 0), 0u);
}

TEST_F(NuclearEffectTest, TheFogIsLiftedByTheProvincesOwnerForThisAndARepeatMovesTheDate)
{
  CTorDate sixMonths = CCurrentGameState::GetInstance()->GetCurrentDate();
  sixMonths.AddMonths(6);
  // Province 2 belongs to BBB, so the entry lands with BBB and carries AAA, the scope's country,
  // as its id. Two runs must leave one entry, not two.
  RunEffectBlock("remove_fow = 6", ScopeOf("AAA", "---", 2));
  RunEffectBlock("remove_fow = 6", ScopeOf("AAA", "---", 2));
  const auto& entries = Country("BBB").GetRemoveFow();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]->GetId().GetIndex(), Tag("AAA").GetIndex());
  EXPECT_EQ(entries[0]->GetDate(), sixMonths);
  EXPECT_EQ(DescribeEffectBlock("remove_fow = 6", ScopeOf("AAA", "---", 2)),
            "   fog of \xA7Y" "BBB\xA7W lifted for \xA7Y" "6\xA7W");
}
} // namespace
