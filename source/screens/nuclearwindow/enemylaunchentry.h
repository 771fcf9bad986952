// CEnemyLaunchEntry: one row of the nuclear map mode window's "attackers_listbox" ("attackerlist_entry"): an
// enemy's flag, its strikes under way and whether any is still in flight.
#pragma once

#include "gui/listbox.h"

#include <cstdint>

class CInGameScreen;

class CEnemyLaunchEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* WINDOW = "attackerlist_entry";

  CEnemyLaunchEntry(CInGameScreen& screen, int32_t country, int32_t strikes, int32_t frame);
  int32_t GetCountry() const { return m_Country; }
  int32_t GetStrikes() const { return m_Strikes; }

private:
  int32_t m_Country = 0;
  int32_t m_Strikes = 0;
};
