/*
 * Checks that each new convoy or theatre id takes the current counter value and moves that counter
 * on by one, and that a reset brings the counters back to 1 for the next game.
 */
#include "state/idcounters.h"

#include "state/currentgamestate.h"

#include <gtest/gtest.h>

namespace
{
TEST(IdCountersTest, NewIdsTakeTheCountersAndAResetStartsAllButTheLeadersAgainAt1)
{
  SetConvoyIdCounter(7);
  SetTheatreIdCounter(3);
  EXPECT_EQ(NewConvoyId(), CID(CONVOY_ID_TYPE, 7));
  EXPECT_EQ(NewConvoyId(), CID(CONVOY_ID_TYPE, 8));
  EXPECT_EQ(NewTheatreId(), CID(THEATRE_ID_TYPE, 3));
  EXPECT_EQ(GetConvoyIdCounter(), 9);
  EXPECT_EQ(GetTheatreIdCounter(), 4);

  SetUnitIdCounter(120);
  SetLeaderIdCounter(55);
  SetRebelIdCounter(9);
  // The reset runs with no game state in place, and the later GetExisting check shows that one
  // exists again.
  CCurrentGameState::DestroyInstance();
  ResetIdCounters();
  EXPECT_EQ(GetRebelIdCounter(), 1);
  EXPECT_EQ(GetUnitIdCounter(), 1);
  EXPECT_EQ(GetConvoyIdCounter(), 1);
  EXPECT_EQ(GetTheatreIdCounter(), 1);
  EXPECT_EQ(GetLeaderIdCounter(), 1) << "no counter of the game before reaches the next";
  EXPECT_NE(CCurrentGameState::GetExisting(), nullptr) << "the game state exists afterwards";
  SetLeaderIdCounter(1);
  CCurrentGameState::DestroyInstance();
}
} // namespace
