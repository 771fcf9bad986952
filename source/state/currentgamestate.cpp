#include "state/currentgamestate.h"

#include "map/map.h"
#include "province/province.h"

#include <set>

namespace
{
CCurrentGameState* g_GameState = nullptr;
std::set<uint32_t> g_GamePlayOptions;
} // namespace

CCurrentGameState* CCurrentGameState::GetInstance()
{
  if (g_GameState == nullptr)
    g_GameState = new CCurrentGameState;
  return g_GameState;
}

CCurrentGameState* CCurrentGameState::GetExisting() { return g_GameState; }

void CCurrentGameState::DestroyInstance()
{
  delete g_GameState;
  g_GameState = nullptr;
}

int32_t CCurrentGameState::GetProvinceCount() const
{
  const CMap* map = GetMap();
  return map != nullptr ? map->GetProvinceCount() : 0;
}

CProvince* CCurrentGameState::GetProvince(int32_t id) const
{
  const CMap* map = GetMap();
  return map != nullptr ? map->GetProvince(id) : nullptr;
}

bool IsGamePlayOptionSet(uint32_t option) { return g_GamePlayOptions.count(option) != 0; }

void SetGamePlayOption(uint32_t option, bool on)
{
  if (on)
    g_GamePlayOptions.insert(option);
  else
    g_GamePlayOptions.erase(option);
}
