/*
 * Holds one static value shared by the Lua function, the save member and the display hook, so the
 * clock object itself carries no state.
 */
#include "nuclear/doomsdayclock.h"

#include "lua/luainterface.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

CDoomsdayClock& CDoomsdayClock::GetClock()
{
  static CDoomsdayClock clock;
  return clock;
}

void CDoomsdayClock::UpdateDisplay()
{
  if (s_Display != nullptr)
    s_Display(s_Value);
}

void CDoomsdayClock::WriteMembers(ScriptWriter& writer) const { writer.WriteMember(KEYWORD_VALUE, s_Value); }

void CDoomsdayClock::ReadMember(ScriptReader& reader, int32_t key)
{
  int32_t value = 0;
  if (key == KEYWORD_VALUE)
  {
    // Read through a local, so that a failed read leaves the clock's value as it was.
    if (reader.ReadInt(value))
      s_Value = value;
  }
  else
    CPersistent::ReadMember(reader, key);
}

void RegisterDoomsdayClockLua(lua_State* state)
{
  LuaInterface::RegisterFunction(state, "GetDoomsDayClockMinutes", &CDoomsdayClock::Get);
}
