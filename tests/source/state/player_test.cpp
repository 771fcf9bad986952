/*
 * Checks the values a player entry starts with, how entries compare, and which arguments the
 * automation setters take. An automation flag is stored only for a known area and a value of 0 or
 * 1; other calls leave the entry as it was.
 */
#include "state/player.h"

#include <gtest/gtest.h>

namespace
{
TEST(PlayerTest, AnEmptyEntryAndOneOfAMachine)
{
  const CPlayer empty;
  EXPECT_TRUE(empty.GetName().IsEmpty());
  EXPECT_EQ(empty.GetMachineId(), -1);
  EXPECT_TRUE(empty.GetCountry().IsNull());
  EXPECT_FALSE(empty.IsFirst());
  EXPECT_TRUE(empty.IsChatTarget());
  EXPECT_EQ(empty.GetSlidersAutomation(), 0);
  EXPECT_FALSE(empty.IsStockSlidersAutomated());
  EXPECT_FALSE(empty.IsTradeAutomated());
  for (int32_t area = 0; area < CPlayer::AUTOMATION_AREA_COUNT; ++area)
    EXPECT_EQ(empty.GetAutomation(area), 0);

  const CPlayer player("Ann", 3);
  EXPECT_EQ(player.GetName(), CString("Ann"));
  EXPECT_EQ(player.GetMachineId(), 3);
  EXPECT_TRUE(player.IsChatTarget());
  EXPECT_EQ(player, CPlayer("Bob", 3)) << "entries are told apart by their machine";
}

TEST(PlayerTest, AutomationFlagsTakeOnlyAnAreaAndZeroOrOne)
{
  struct SCase
  {
    int32_t area;
    int32_t value;
    bool taken;
  };
  const SCase cases[] = {
      {CPlayer::AUTOMATION_FOREIGN_POLICY, 1, true}, {CPlayer::AUTOMATION_NUCLEAR, 1, true},
      {CPlayer::AUTOMATION_ECONOMY, 2, false},       {CPlayer::AUTOMATION_ECONOMY, -1, false},
      {-1, 1, false},                                {CPlayer::AUTOMATION_AREA_COUNT, 1, false},
  };
  // Each case gets a new player, so a flag taken in one case cannot count in the next.
  for (const SCase& c : cases)
  {
    CPlayer player("Ann", 1);
    player.SetAutomation(c.area, c.value);
    int32_t set = 0;
    for (int32_t area = 0; area < CPlayer::AUTOMATION_AREA_COUNT; ++area)
      set += player.GetAutomation(area);
    // The sum over the areas shows that a flag landed in one place only. For the economy with
    // value 2 it stays 0, so the value is dropped and not cut to 1.
    EXPECT_EQ(set, c.taken ? 1 : 0) << c.area << " " << c.value;
    // For -1 and AUTOMATION_AREA_COUNT the read itself is out of range and has to answer 0.
    EXPECT_EQ(player.GetAutomation(c.area), c.taken ? c.value : 0) << c.area << " " << c.value;
  }
  CPlayer player("Ann", 1);
  player.SetAutomation(CPlayer::AUTOMATION_DEPLOYMENT, 1);
  player.SetAutomation(CPlayer::AUTOMATION_DEPLOYMENT, 0);
  EXPECT_EQ(player.GetAutomation(CPlayer::AUTOMATION_DEPLOYMENT), 0) << "back to the player";
  EXPECT_EQ(player.GetAutomation(8), 0) << "outside the areas";

  player.SetSlidersAutomation(CPlayer::MAX_SLIDERS_AUTOMATION);
  player.SetSlidersAutomation(CPlayer::MAX_SLIDERS_AUTOMATION + 1);
  EXPECT_EQ(player.GetSlidersAutomation(), CPlayer::MAX_SLIDERS_AUTOMATION);
}
} // namespace
