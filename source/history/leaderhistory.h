// CLeaderHistoryEntry: the base of the dated changes of one leader (rank, traits ...).
#pragma once

#include "history/historycontainer.h"
#include "script/keywords.h"

#include <cstdint>

class CLeader;

class CLeaderHistoryEntry : public CHistoryEntry
{
public:
  CLeader* GetLeader() const { return m_Leader; }

protected:
  explicit CLeaderHistoryEntry(CLeader* leader, int32_t keyword = KEYWORD_LEADER)
      : CHistoryEntry(keyword), m_Leader(leader)
  {
  }

private:
  CLeader* m_Leader;
};
