// CCurrentGameState: the single running game state. So far the in-game screen controller it holds, which
// the map's selectable objects reach through it, the province table, the current date and the fog of war.
#pragma once

#include "core/date.h"

#include <cstdint>

class CInGameIdler;
class CProvince;

class CCurrentGameState
{
public:
  // Created on first access.
  static CCurrentGameState* GetInstance();
  // Null while no game state exists; never creates one.
  static CCurrentGameState* GetExisting();
  static void DestroyInstance();

  // Not owned; null while no in-game screen controller runs.
  CInGameIdler* GetInGameIdler() const { return m_InGameIdler; }
  void SetInGameIdler(CInGameIdler* idler) { m_InGameIdler = idler; }

  // The province table: the province objects of the world map by id, 0 to the count - 1. Null outside it.
  int32_t GetProvinceCount() const;
  CProvince* GetProvince(int32_t id) const;

  const CTorDate& GetCurrentDate() const { return m_CurrentDate; }
  void SetCurrentDate(const CTorDate& date) { m_CurrentDate = date; }
  // On by default: countries see into a province only as far as their intelligence reaches.
  bool IsFogOfWar() const { return m_FogOfWar; }
  void SetFogOfWar(bool fog) { m_FogOfWar = fog; }

private:
  CInGameIdler* m_InGameIdler = nullptr;
  CTorDate m_CurrentDate;
  bool m_FogOfWar = true;
};

// Whether the game-play option of the id is on; debug lines on the log categories of the same ids are
// written only then.
bool IsGamePlayOptionSet(uint32_t option);
void SetGamePlayOption(uint32_t option, bool on);
