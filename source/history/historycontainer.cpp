#include "history/historycontainer.h"

#include <algorithm>

void CHistoryContainer::AddEntry(std::unique_ptr<CHistoryEntry> entry)
{
  if (entry == nullptr)
    return;
  const auto after = std::upper_bound(m_Entries.begin(), m_Entries.end(), entry->GetDate(),
                                      [](const CTorDate& date, const std::unique_ptr<CHistoryEntry>& other)
                                      { return date < other->GetDate(); });
  m_Entries.insert(after, std::move(entry));
}

void CHistoryContainer::Clear()
{
  m_Entries.clear();
  m_Date = CTorDate();
}
