/*
 * Keeps the pointer to the single game state and the helpers that reach it. The local player test
 * and the province id reader go through GetExisting, so asking never brings a game state into
 * being, and each has its own answer for when there is none.
 */
#include "state/currentgamestate.h"

#include "country/country.h"
#include "politics/faction.h"
#include "script/scriptreader.h"
#include "unit/unit.h"

#include <iterator>

CCurrentGameState* CCurrentGameState::s_Instance = nullptr;

CCurrentGameState* CCurrentGameState::MakeInstance()
{
  // Overwrites the pointer without a look at it; GetInstance comes here only while it is null.
  s_Instance = new CCurrentGameState;
  return s_Instance;
}

bool IsLocalPlayersCountry(const CCountryTag& tag)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  // Without the IsValid test a null tag could match a null local country on a machine that leads
  // nobody.
  return state != nullptr && tag.IsValid() && state->GetLocalCountry() == tag;
}

void CCurrentGameState::DestroyInstance()
{
  delete s_Instance;
  s_Instance = nullptr;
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
  // The last id is the count less one: 3000 provinces allow 0 to 2999. With no state or an empty
  // table the range shrinks to 0 alone, never to a negative upper bound.
  const int32_t last = state != nullptr ? state->GetProvinceCount() - 1 : 0;
  return reader.ReadInt(id, 0, last > 0 ? last : 0);
}
