#include "state/currentgamestate.h"

#include "country/country.h"
#include "politics/faction.h"
#include "script/scriptreader.h"
#include "unit/unit.h"

#include <iterator>

namespace
{
CCurrentGameState* g_GameState = nullptr;
} // namespace

CCurrentGameState* CCurrentGameState::GetInstance()
{
  if (g_GameState == nullptr)
    g_GameState = new CCurrentGameState;
  return g_GameState;
}

CCurrentGameState* CCurrentGameState::GetExisting() { return g_GameState; }

bool IsLocalPlayersCountry(const CCountryTag& tag)
{
  return g_GameState != nullptr && tag.IsValid() && g_GameState->GetLocalCountry() == tag;
}

void CCurrentGameState::DestroyInstance()
{
  delete g_GameState;
  g_GameState = nullptr;
}

void CCurrentGameState::SetInGameIdler(CInGameIdler* idler)
{
  m_Idler = idler;
  // The units the world was set up or loaded with answer the player's selection and orders through it.
  for (CCountry* country : m_Countries)
  {
    country->SetInGameIdler(idler);
    for (CUnit* unit : country->GetUnits())
      if (unit != nullptr)
        unit->SetDisplay(idler);
  }
  ApplyLoadedAutomation();
}

CFaction* CCurrentGameState::GetFactionByName(const CString& name) const
{
  for (CFaction* faction : m_Factions)
    if (faction->GetName() == name)
      return faction;
  return CNullFaction::GetInstance();
}

namespace
{
const SLuaMember CURRENT_GAME_STATE_LUA_MEMBERS[] = {
    {"GetInstance", "()", "CCurrentGameState::GetExisting: the game state, nil while there is none"},
    {"GetAIRand", "(self)", "CCurrentGameState::GetAIRandom: the next integer of the AI's generator"},
};
} // namespace

const SLuaClass& GetCurrentGameStateLuaClass()
{
  static const SLuaClass luaClass = {"CCurrentGameState", CURRENT_GAME_STATE_LUA_MEMBERS,
                                     std::size(CURRENT_GAME_STATE_LUA_MEMBERS)};
  return luaClass;
}

bool ReadStateProvinceId(ScriptReader& reader, int32_t& id)
{
  const CGameState* state = CCurrentGameState::GetExisting();
  const int32_t last = state != nullptr ? state->GetProvinceCount() - 1 : 0;
  return reader.ReadInt(id, 0, last > 0 ? last : 0);
}
