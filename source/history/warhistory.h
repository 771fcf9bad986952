// CWarHistoryEntry: the base of the dated changes of one war (its sides, its end ...).
#pragma once

#include "history/historycontainer.h"
#include "script/keywords.h"

#include <cstdint>

class CWar;

class CWarHistoryEntry : public CHistoryEntry
{
public:
  CWar* GetWar() const { return m_War; }
  virtual bool IsValidEntry() const { return true; }
  virtual CWarHistoryEntry* GetEntry() { return this; }

protected:
  explicit CWarHistoryEntry(CWar* war, int32_t keyword = KEYWORD_ACTIVE_WAR) : CHistoryEntry(keyword), m_War(war) {}

private:
  CWar* m_War;
};
