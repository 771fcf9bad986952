#include "unit/combatexperience.h"

#include "combat/combat.h"
#include "combat/combatant.h"
#include "config/defines.h"
#include "core/random.h"
#include "source/unit/unitworld.h"
#include "support/militarydefines.h"
#include "unit/leader.h"
#include "unit/subunit.h"
#include "unit/unit.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
using CombatExperienceTest = UnitWorldTest;

constexpr int32_t SEED = 4242;

void Reseed()
{
  SetRandomSeed(SEED);
  RestoreRandomState();
}

// The draw the next experience gain will make, the generator set back to where it was.
int32_t NextGainDraw()
{
  Reseed();
  const int32_t draw = NextRandom(KESTREL_RANDOM_LOCATION) % 6;
  Reseed();
  return draw;
}

CFixedPoint BaseGain(CFixedPoint amount, int32_t draw)
{
  const CFixedPoint before = std::min(amount, CFixedPoint(12)) / CFixedPoint(3) + CFixedPoint(1) + CFixedPoint(draw);
  return (before * GetDefine(DEFINE_MILITARY_EXP_GAIN_LAND)) * CFixedPoint::FromRaw(10);
}

// The division fights BBB's of one brigade at organisation 20.000: it faces 1 × 20.000 × 0.010 = 0.200, a
// quarter of which is its amount.
TEST_F(CombatExperienceTest, TheEnemyFacedSetsTheGainAndNoEnemyGivesNothingWithoutADraw)
{
  CUnit& ours = Unit(CUnit::KIND_DIVISION, 2);
  CSubUnit& brigade = Held(ours, "infantry_brigade");
  CUnit& theirs = Unit(CUnit::KIND_DIVISION, 2, "BBB");
  Held(theirs, "infantry_brigade").SetOrganisation(CFixedPoint(20));
  CUnit twin(CUnit::KIND_DIVISION, CCountryTag::Find("AAA"));
  CSubUnit& expected = Held(twin, "infantry_brigade");

  CLandCombat battle;
  battle.CreateCombatants();
  battle.SetProvince(Province(2));
  battle.AddAttackingUnit(&ours);
  Reseed();
  GainCombatExperience(ours, CFixedPoint());
  EXPECT_EQ(brigade.GetExperience(), CFixedPoint()) << "nobody defends";
  const int32_t after = NextRandom(KESTREL_RANDOM_LOCATION);
  Reseed();
  EXPECT_EQ(after, NextRandom(KESTREL_RANDOM_LOCATION)) << "no draw was made";

  battle.AddDefendingUnit(&theirs);
  const int32_t draw = NextGainDraw();
  GainCombatExperience(ours, CFixedPoint());
  expected.AddExperience(BaseGain(CFixedPoint::FromRaw(50), draw) * GetDefine(DEFINE_MILITARY_EXP_GAIN_DIV));
  EXPECT_GT(brigade.GetExperience(), CFixedPoint());
  EXPECT_EQ(brigade.GetExperience(), expected.GetExperience());

  battle.GetAttacker()->ReleaseUnits();
  battle.GetDefender()->ReleaseUnits();
}

// A division with a leader under an army of three divisions under a theatre of two armies, all land: the
// army's leader gains a fifth of what the division's does, the theatre's a quarter of that. A fleet's ship gains
// only while it has an opponent.
TEST_F(CombatExperienceTest, TheLeadersAboveTakeAShareOfTheirBranchAndShipsNeedAnOpponent)
{
  CUnit& theatre = Unit(CUnit::KIND_THEATRE, 2);
  CUnit& army = Unit(CUnit::KIND_ARMY, 2);
  CUnit& otherArmy = Unit(CUnit::KIND_ARMY, 2);
  army.SetParent(&theatre);
  otherArmy.SetParent(&theatre);
  std::vector<CUnit*> divisions;
  for (int32_t i = 0; i < 3; ++i)
  {
    divisions.push_back(&Unit(CUnit::KIND_DIVISION, 2));
    divisions.back()->SetParent(&army);
  }
  Held(*divisions.front(), "infantry_brigade");
  // Large enough for every share to show in thousandths.
  SetMilitaryDefine(DEFINE_MILITARY_EXP_GAIN_LEADER, CFixedPoint(100));
  CLeader own(11, 1, CFixedPoint());
  CLeader general(12, 1, CFixedPoint());
  CLeader marshal(13, 1, CFixedPoint());
  divisions.front()->SetLeader(&own);
  army.SetLeader(&general);
  theatre.SetLeader(&marshal);
  CLeader ownTwin(21, 1, CFixedPoint());
  CLeader generalTwin(22, 1, CFixedPoint());
  CLeader marshalTwin(23, 1, CFixedPoint());

  const int32_t draw = NextGainDraw();
  GainCombatExperience(*divisions.front(), CFixedPoint(12));
  const CFixedPoint leaderGain = BaseGain(CFixedPoint(12), draw) * GetDefine(DEFINE_MILITARY_EXP_GAIN_LEADER);
  ownTwin.AddExperience(leaderGain);
  generalTwin.AddExperience(leaderGain / CFixedPoint(5));
  marshalTwin.AddExperience(leaderGain / CFixedPoint(5) / CFixedPoint(4));
  ASSERT_EQ(divisions.front()->GetLeader(), &own);
  EXPECT_GT(marshal.GetExperience(), CFixedPoint());
  EXPECT_EQ(own.GetExperience(), ownTwin.GetExperience());
  EXPECT_EQ(general.GetExperience(), generalTwin.GetExperience());
  EXPECT_EQ(marshal.GetExperience(), marshalTwin.GetExperience());

  CUnit& fleet = Unit(CUnit::KIND_NAVY, 9);
  CSubUnit& idle = Held(fleet, "destroyer");
  CSubUnit& firing = Held(fleet, "destroyer");
  CUnit& enemy = Unit(CUnit::KIND_NAVY, 9, "BBB");
  CSubUnit& target = Held(enemy, "destroyer");
  target.RegisterId(NewUnitId());
  firing.SetLinkedSubUnit(&target);
  GainCombatExperience(fleet, CFixedPoint(12));
  EXPECT_EQ(idle.GetExperience(), CFixedPoint());
  EXPECT_GT(firing.GetExperience(), CFixedPoint());

  for (CUnit* division : divisions)
    division->SetLeader(GetNullLeader());
  army.SetLeader(GetNullLeader());
  theatre.SetLeader(GetNullLeader());
}
} // namespace
