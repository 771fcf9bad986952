// CDiplomaticHistoryEntry: the base of the dated changes of the relations between countries; each relation
// has one entry that starts it and one that ends it.
#pragma once

#include "history/historycontainer.h"
#include "script/keywords.h"

#include <cstdint>

class CDiplomaticHistoryEntry : public CHistoryEntry
{
public:
  // The entry that ends its relation, rather than the one that starts it.
  bool IsEnding() const { return m_Ends; }
  virtual bool IsValidEntry() const { return true; }
  virtual CDiplomaticHistoryEntry* GetEntry() { return this; }

protected:
  explicit CDiplomaticHistoryEntry(bool ends, int32_t keyword = KEYWORD_DIPLOMACY)
      : CHistoryEntry(keyword), m_Ends(ends)
  {
  }

private:
  bool m_Ends;
};
