/*
 * Follows the one clock value along its ways out: the frame of the in-game controller, the saved
 * members and a Lua function. The tests change it with Set and then update the display, write and
 * read it, or run a script. Set alone is not relied on to move the display: UpdateDisplay follows
 * it, with a controller entered in the current game state.
 */
#include "nuclear/doomsdayclock.h"

#include "ingame/ingameidler.h"
#include "lua/luainterface.h"
#include "state/currentgamestate.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// The clock is the process's: each test puts its start value back.
class DoomsdayClockTest : public ::testing::Test
{
protected:
  void TearDown() override { CDoomsdayClock::Reset(); }
};

TEST_F(DoomsdayClockTest, TheTopBarOfTheGamesControllerShowsFrame18MinusTheValue)
{
  CInGameIdler idler;
  CDoomsdayClock::UpdateDisplay();
  EXPECT_EQ(idler.GetDoomsdayClockFrame(), 0) << "without a game there is no controller to show it";
  // From here there is a game, but it does not know the controller until SetInGameIdler.
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  CDoomsdayClock::UpdateDisplay();
  EXPECT_EQ(idler.GetDoomsdayClockFrame(), 0) << "nor in a game without one";

  state.SetInGameIdler(&idler);
  // 18 - 10 is 8 and 18 - 20 is -2. The frame is not clamped: it may fall below 0, and a value of
  // -1 gives 19.
  const struct
  {
    int32_t value;
    int32_t frame;
  } cases[] = {{10, 8}, {20, -2}, {0, 18}, {-1, 19}};
  for (const auto& c : cases)
  {
    CDoomsdayClock::Set(c.value);
    CDoomsdayClock::UpdateDisplay();
    EXPECT_EQ(idler.GetDoomsdayClockFrame(), c.frame) << c.value;
  }
  // The controller is a local variable, so the state lets go of it before either is destroyed.
  state.SetInGameIdler(nullptr);
  CCurrentGameState::DestroyInstance();
}

TEST_F(DoomsdayClockTest, TheClockSavesItsValueAndReadsItBackSkippingOtherKeysWhole)
{
  CDoomsdayClock::Set(4);
  for (const bool binary : {false, true})
  {
    MemoryWriter out(binary);
    CDoomsdayClock::GetClock().WriteMembers(out.Writer());
    // Another value goes in between writing and reading, so the 4 found afterwards comes from the
    // saved bytes.
    CDoomsdayClock::Set(12);
    std::unique_ptr<ScriptReader> reader = MakeReader(out.Bytes(), binary);
    reader->ReadObject(CDoomsdayClock::GetClock());
    EXPECT_EQ(CDoomsdayClock::Get(), 4) << binary;
  }
  EXPECT_EQ(WrittenMembers(CDoomsdayClock::GetClock()), "value=4;");

  RecordingLog log({LOG_KESTREL_ERROR});
  // The 9 is skipped together with its block, the 7 is taken, and "more" changes nothing.
  std::unique_ptr<ScriptReader> reader = MakeReader("other = { value = 9 } value = 7 more = 3");
  reader->ReadObject(CDoomsdayClock::GetClock());
  EXPECT_EQ(CDoomsdayClock::Get(), 7) << "the block of another key is not read as the clock's";
}

TEST_F(DoomsdayClockTest, LuaAsksTheMinutesOfTheClockAtTheTimeOfTheCall)
{
  lua_State* state = LuaInterface::CreateState();
  RegisterDoomsdayClockLua(state);
  CDoomsdayClock::Set(4);
  EXPECT_TRUE(LuaInterface::RunText(state, "assert(GetDoomsDayClockMinutes() == 4)", "=test"));
  // The function was registered before either Set, so it cannot be answering with a value stored
  // at that time.
  CDoomsdayClock::Set(-3);
  EXPECT_TRUE(LuaInterface::RunText(state, "assert(GetDoomsDayClockMinutes() == -3)", "=test"));
  LuaInterface::CloseState(state);
}
} // namespace
