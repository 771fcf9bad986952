// The strikes' loss record: what a strike and another record add, and what stays.
#include "combat/strikelosses.h"

#include "state/currentgamestate.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{
class StrikeLossesTest : public ::testing::Test
{
protected:
  // A new CLossRecord takes its date from the game state, so the date must be set before a test
  // builds one.
  void SetUp() override { CCurrentGameState::GetInstance()->SetCurrentDate(m_Today); }
  void TearDown() override { CCurrentGameState::DestroyInstance(); }

  const CTorDate m_Today = CTorDate::FromText("1941.6.22.4");
};
} // namespace

TEST_F(StrikeLossesTest, AStrikeAddsItsFiguresAndAnotherRecordOnlyItsLosses)
{
  CLossRecord record;
  EXPECT_EQ(record.GetDate(), m_Today);
  EXPECT_EQ(record.GetManpowerLoss() + record.GetEquipmentLoss() + record.GetEvents() + record.GetProvince(), 0);

  // 1999 thousandths are one whole man, before the second figure.
  record.AddStrike(7, {1999, 5, 3, 2, 1, 4});
  // The thousandths are cut towards zero: -1999 takes off 1 man, not 2, so 1 + 5 - 1 leaves 5.
  record.AddStrike(0, {-1999, 0, 0, 0, 0, 0});
  EXPECT_EQ(record.GetManpowerLoss(), 5);
  EXPECT_EQ(record.GetEquipmentLoss(), 3);
  EXPECT_EQ(record.GetLandLoss(), 2);
  EXPECT_EQ(record.GetAirLoss(), 1);
  EXPECT_EQ(record.GetNavalLoss(), 4);
  EXPECT_EQ(record.GetEvents(), 2);
  EXPECT_EQ(record.GetProvince(), 0) << "the last strike's";

  CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::FromText("1942.1.1.0"));
  CLossRecord sum;
  // A strike with all figures zero still counts as an event and sets the province.
  sum.AddStrike(9, {});
  sum.Add(record);
  sum.Add(record);
  EXPECT_EQ(sum.GetManpowerLoss(), 10);
  EXPECT_EQ(sum.GetNavalLoss(), 8);
  // The event is the sum's own. Adding the record twice doubles its losses but brings over neither
  // its 2 events, its province nor its date.
  EXPECT_EQ(sum.GetEvents(), 1);
  EXPECT_EQ(sum.GetProvince(), 9);
  EXPECT_EQ(sum.GetDate(), CTorDate::FromText("1942.1.1.0"));

  // Sums stop at the bounds.
  CLossRecord full;
  full.AddStrike(1, {0, INT_MAX, 0, 0, 0, 0});
  // Adds 2147483 men and 1 more to a loss already at INT_MAX.
  full.AddStrike(1, {INT_MAX, 1, 0, 0, 0, 0});
  EXPECT_EQ(full.GetManpowerLoss(), INT_MAX);
}
