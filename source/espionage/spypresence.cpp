#include "espionage/spypresence.h"

#include <iterator>

namespace
{
const SLuaMember SPY_PRESENCE_LUA_MEMBERS[] = {
    {"GetLevel", "()", "CSpyPresence::GetLevel: the spy level, 0 to MAX_SPY_LEVEL"},
    {"GetPriority", "()", "CSpyPresence::GetPriority: 0 to MAX_SPY_PRIORITY"},
    {"GetMission", "()", "CSpyPresence::GetMission: a SpyMission value"},
    {"SetPriority", "(priority)", "CSpyPresence::SetPriority"},
    {"SetMission", "(mission)", "CSpyPresence::SetMission"},
    {"MAX_SPY_LEVEL", "constant", "10"},
    {"MAX_SPY_PRIORITY", "constant", "3"},
    {"SPYMISSION_NONE", "constant of SpyMission", "0"},
    {"SPYMISSION_COUNTER_ESPIONAGE", "constant of SpyMission", "1"},
    {"SPYMISSION_MAX", "constant of SpyMission", "15"},
};
} // namespace

const SLuaClass& GetSpyPresenceLuaClass()
{
  static const SLuaClass luaClass = {"CSpyPresence", SPY_PRESENCE_LUA_MEMBERS, std::size(SPY_PRESENCE_LUA_MEMBERS)};
  return luaClass;
}
