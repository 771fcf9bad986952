// The world's doomsday clock: one value for the whole world (minutes to midnight), carried in every country's
// block of the save and back to its start value with the game state's reset. Its own persistent form is
// "value"; the screen shows it through a hook the in-game controller sets.
#pragma once

#include "script/persistent.h"

#include <cstdint>

struct lua_State;

class CDoomsdayClock : public CPersistent
{
public:
  static constexpr int32_t START_VALUE = 10;
  // Shows a value on the screen.
  using DisplayHook = void (*)(int32_t value);

  // The one clock, whose value the static accessors read and set.
  static CDoomsdayClock& GetClock();
  static int32_t Get() { return s_Value; }
  static void Set(int32_t value) { s_Value = value; }
  static void Reset() { s_Value = START_VALUE; }

  // The value to the screen through the hook; nothing without one.
  static void UpdateDisplay();
  static void SetDisplayHook(DisplayHook hook) { s_Display = hook; }

  void WriteMembers(ScriptWriter& writer) const override;
  // "value" as an integer; every other key is skipped whole.
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  CDoomsdayClock() = default;

  static inline int32_t s_Value = START_VALUE;
  static inline DisplayHook s_Display = nullptr;
};

// The Lua global "GetDoomsDayClockMinutes", which answers the value.
void RegisterDoomsdayClockLua(lua_State* state);
