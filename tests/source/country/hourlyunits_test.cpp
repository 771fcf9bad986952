#include "country/country.h"

#include "commands/leadercommands.h"
#include "map/adjacencyrecord.h"
#include "map/provincetemplate.h"
#include "modifier/modifierdefinition.h"
#include "modifier/staticmodifier.h"
#include "modifier/timedmodifier.h"
#include "province/province.h"
#include "source/unit/unitworld.h"
#include "state/currentgamestate.h"
#include "unit/deployment.h"
#include "unit/leader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
class HourlyUnitsTest : public UnitWorldTest
{
protected:
  static void Later(int32_t hours)
  {
    CCurrentGameState& state = *CCurrentGameState::GetInstance();
    CTorDate date = state.GetCurrentDate();
    date.SetHours(date.GetHours() + hours);
    state.SetCurrentDate(date);
  }
  static int32_t Count(const CUnit& unit, const char* name)
  {
    int32_t count = 0;
    for (const auto& timed : unit.GetTimedModifiers())
      count += timed->GetModifier() != nullptr && timed->GetModifier()->GetName() == CString(name) ? 1 : 0;
    return count;
  }
};
} // namespace

// Own units, the sub-units of a unit waiting in a deployment and the start pool count; a unit another country
// lent without a shared faction does not. With no officers the ratio falls to 0; with enough, to the cap.
TEST_F(HourlyUnitsTest, TheOfficersNeededAreCountedEveryHourOverTheUnitsTheCountryLeads)
{
  CCountry& aaa = Country("AAA");
  CUnit& division = Unit(CUnit::KIND_DIVISION, 4);
  Held(division, "infantry_brigade");
  Held(division, "armor_brigade");
  CUnit& lent = Unit(CUnit::KIND_DIVISION, 4);
  Held(lent, "armor_brigade");
  lent.SetExpeditionaryOwner(CCountryTag::Find("BBB"));
  aaa.AddUnit(&division);
  aaa.AddUnit(&lent);
  auto deployment = std::make_unique<CUnitDeployment>(aaa.GetCountryTag());
  auto waiting = std::make_unique<CUnit>(CUnit::KIND_DIVISION, aaa.GetCountryTag());
  Held(*waiting, "infantry_brigade");
  deployment->SetUnit(std::move(waiting));
  aaa.AddDeployment(std::move(deployment));

  aaa.SetOfficers(CFixedPoint());
  aaa.HourlyUnitUpdate();
  EXPECT_EQ(aaa.GetNeededOfficers(), CFixedPoint(2 + 5 + 2));
  EXPECT_EQ(aaa.GetUnitSizeTotal(), CFixedPoint(3));
  EXPECT_EQ(aaa.GetOfficerRatio(), CFixedPoint()) << "no officers";
  aaa.SetOfficers(CFixedPoint(9));
  aaa.HourlyUnitUpdate();
  EXPECT_EQ(aaa.GetOfficerRatio(), CFixedPoint::One());
  aaa.SetOfficers(CFixedPoint(900));
  aaa.HourlyUnitUpdate();
  EXPECT_EQ(aaa.GetOfficerRatio(), GetDefine(DEFINE_MILITARY_MAX_OFFICERS));

  aaa.RemoveUnit(&division);
  aaa.RemoveUnit(&lent);
}

// After "MOMENTUM_BATTLES_WON" wins in a row a ranked leader gains momentum: his unit the temporary trait, and
// at his first momentum every unit in his province and next to it the first-time effect; the momentum ends
// after "MOMENTUM_EFFECT_DAYS" and a second one brings only the trait. A leader without rank never gains it.
TEST_F(HourlyUnitsTest, ALeadersWinsInARowGiveMomentumForItsDaysAndTheFirstOneSpreadsToTheNeighbours)
{
  CModifierDefinition::DestroyAll();
  CModifierDefinition::CreateAll();
  ReadStaticModifiers(*GetStaticModifiers(),
                      *MakeReader("momentum_temporary_trait = { land_organisation = 0.1 }\n"
                                  "momentum_first_time = { national_unity = 0.2 }\n"));
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  state.SetCurrentDate(CTorDate::FromText("1936.1.1.12"));
  CCountry& aaa = Country("AAA");
  CUnit& army = Unit(CUnit::KIND_ARMY, 4);
  CUnit& beside = Unit(CUnit::KIND_ARMY, 4, "BBB");
  CUnit& far = Unit(CUnit::KIND_ARMY, 8);
  ASSERT_NE(Province(4)->GetTemplate(), nullptr);
  Province(4)->GetTemplate()->AddAdjacency(CAdjacency{ADJACENCY_PLAIN, 5});
  CUnit& neighbour = Unit(CUnit::KIND_ARMY, 5, "BBB");

  CLeader leader(900, 3, CFixedPoint());
  leader.SetRank(1);
  leader.SetCountryTag(aaa.GetCountryTag());
  army.SetLeader(&leader);
  CLeader unranked(901, 3, CFixedPoint());
  unranked.SetCountryTag(aaa.GetCountryTag());
  aaa.AddLeader(&leader, false);
  aaa.AddLeader(&unranked, false);
  const int32_t wins = GetDefine(DEFINE_MILITARY_MOMENTUM_BATTLES_WON).GetTruncated();
  const int32_t days = GetDefine(DEFINE_MILITARY_MOMENTUM_EFFECT_DAYS).GetTruncated();
  ASSERT_GT(wins, 0);
  ASSERT_GT(days, 0);

  leader.SetRowWins(wins - 1);
  unranked.SetRowWins(wins);
  aaa.HourlyUnitUpdate();
  EXPECT_FALSE(leader.HasMomentum());
  EXPECT_FALSE(unranked.HasMomentum()) << "no rank";

  leader.SetRowWins(wins);
  aaa.HourlyUnitUpdate();
  ASSERT_TRUE(leader.HasMomentum());
  EXPECT_EQ(leader.GetRowWins(), 0);
  EXPECT_EQ(leader.GetDate(), state.GetCurrentDate());
  EXPECT_FALSE(leader.IsFirstTimeMomentum());
  EXPECT_EQ(Count(army, "momentum_temporary_trait"), 1);
  EXPECT_EQ(Count(army, "momentum_first_time"), 1);
  EXPECT_EQ(Count(beside, "momentum_first_time"), 1) << "in the province, whoever owns it";
  EXPECT_EQ(Count(neighbour, "momentum_first_time"), 1) << "next to it";
  EXPECT_EQ(Count(far, "momentum_first_time"), 0);
  EXPECT_EQ(Count(beside, "momentum_temporary_trait"), 0);

  Later(days * 24 - 1);
  aaa.HourlyUnitUpdate();
  EXPECT_TRUE(leader.HasMomentum()) << "its last hour";
  Later(1);
  aaa.HourlyUnitUpdate();
  EXPECT_FALSE(leader.HasMomentum());

  leader.SetRowWins(wins);
  aaa.HourlyUnitUpdate();
  EXPECT_TRUE(leader.HasMomentum());
  EXPECT_EQ(Count(army, "momentum_temporary_trait"), 2);
  EXPECT_EQ(Count(army, "momentum_first_time"), 1) << "only the first time";

  army.SetLeader(nullptr);
  aaa.RemoveLeader(&leader);
  aaa.RemoveLeader(&unranked);
}

// The toggle travels with its leader's reference, first-time flag and date; a received one acts only for a real
// leader.
TEST_F(HourlyUnitsTest, TheMomentumToggleKeepsItsMembersOnTheWire)
{
  CLeader leader(902, 1, CFixedPoint());
  leader.SetRank(2);
  leader.SetCountryTag(CCountryTag::Find("AAA"));
  const CTorDate date = CTorDate::FromText("1937.5.6.7");
  for (const bool binary : {false, true})
  {
    CToggleLeaderMomentumCommand sent(&leader, true, date);
    MemoryWriter out(binary);
    sent.WriteMembers(out.Writer());
    CToggleLeaderMomentumCommand read;
    read.ReadFile(*MakeReader(out.Bytes(), binary, "wire"));
    EXPECT_EQ(read.GetLeaderRef().GetId(), leader.GetId()) << binary;
    EXPECT_TRUE(read.IsFirstTime()) << binary;
    EXPECT_EQ(read.GetDate(), date) << binary;
  }
  CToggleLeaderMomentumCommand none(nullptr, false, date);
  EXPECT_FALSE(none.IsValid());
  none.Apply();
  CToggleLeaderMomentumCommand real(&leader, false, date);
  real.Apply();
  EXPECT_TRUE(leader.HasMomentum());
  EXPECT_EQ(leader.GetDate(), date);
}
