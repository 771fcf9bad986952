/*
 * Keeps one object's dated changes sorted by date and replays or undoes them between two dates.
 * ReadMember turns script members into calls of ReadChange, where a derived class builds entries
 * and files them through AddEntry. The Apply methods then walk that list and WriteMembers puts it
 * back into script form. They all rely on the date order that AddEntry sets up.
 */
#include "history/historycontainer.h"

#include "core/log.h"
#include "core/string.h"
#include "log/logcategories.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

#include <algorithm>

void CHistoryContainer::AddEntry(std::unique_ptr<CHistoryEntry> entry)
{
  if (entry == nullptr)
    return;
  // The binary search needs a sorted list, so changing the date of a stored entry would misplace
  // later ones. With entries of 1936, 1938 and 1938, another of 1938 goes to index 3, so same-day
  // changes apply in the order they were added.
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

void CHistoryContainer::RemoveEntriesAfter(const CTorDate& date)
{
  // An entry dated exactly at the date stays.
  std::erase_if(m_Entries, [&date](const std::unique_ptr<CHistoryEntry>& entry) { return date < entry->GetDate(); });
}

void CHistoryContainer::ApplyKeywordAt(const CTorDate& date, int32_t keyword)
{
  // By index: an entry may add entries as it applies.
  for (size_t i = 0; i < m_Entries.size(); ++i)
    if (m_Entries[i]->GetKeyword() == keyword && m_Entries[i]->GetDate() == date)
      m_Entries[i]->Apply(true);
}

void CHistoryContainer::ApplyAll(bool forward)
{
  if (forward)
  {
    for (size_t i = 0; i < m_Entries.size(); ++i)
      m_Entries[i]->Apply(true);
    return;
  }
  // The index is unsigned, so it is tested before it is lowered; the size is checked again because
  // applying an entry may have shortened the list.
  for (size_t i = m_Entries.size(); i-- > 0;)
    if (i < m_Entries.size())
      m_Entries[i]->Apply(false);
}

namespace
{
// Every entry is examined, by index: no iterator is held across an entry's call into its owner, which may
// add entries.
template <typename Entries> void ApplyEntriesBetween(const Entries& entries, const CTorDate& from, const CTorDate& to)
{
  // The start is excluded and the end included, so adjoining steps share no entry: with a change
  // on 1936.3.1, going from 1936.1.1 to 1936.3.1 applies it, and going on to 1936.6.1 does not
  // apply it again.
  if (from < to)
  {
    for (size_t i = 0; i < entries.size(); ++i)
    {
      CHistoryEntry& entry = *entries[i];
      if (from < entry.GetDate() && entry.GetDate() <= to)
        entry.Apply(true);
    }
    return;
  }
  // Equal dates come here too, but no date lies both after and up to the same day.
  for (size_t i = entries.size(); i-- > 0;)
  {
    if (i >= entries.size())
      continue;
    CHistoryEntry& entry = *entries[i];
    if (to < entry.GetDate() && entry.GetDate() <= from)
      entry.Apply(false);
  }
}
} // namespace

void CHistoryContainer::ApplyBetween(const CTorDate& from, const CTorDate& to)
{
  ApplyEntriesBetween(m_Entries, from, to);
}

void CHistoryContainer::ApplyBetween(const std::vector<CHistoryEntry*>& entries, const CTorDate& from,
                                     const CTorDate& to)
{
  ApplyEntriesBetween(entries, from, to);
}

std::vector<std::unique_ptr<CHistoryEntry>> CHistoryContainer::TakeEntries()
{
  std::vector<std::unique_ptr<CHistoryEntry>> entries;
  // The swap leaves the member a valid empty list that can be filled again.
  entries.swap(m_Entries);
  return entries;
}

void CHistoryContainer::SetEntryDates(const CTorDate& date)
{
  // One common date for all entries cannot upset the sorting.
  if (!KeepsEntryDates())
    for (const std::unique_ptr<CHistoryEntry>& entry : m_Entries)
      entry->SetDate(date);
  m_Date = date;
}

void CHistoryContainer::WriteMembers(ScriptWriter& writer) const
{
  for (const std::unique_ptr<CHistoryEntry>& entry : m_Entries)
  {
    if (!entry->IsWritten())
      continue;
    const CTorDate& date = entry->GetDate();
    if (date == CTorDate())
    {
      entry->WriteMembers(writer);
      continue;
    }
    // Every other date goes under its key, dated or not: bare, it would read back as 1.1.1.
    const CString key = date.ToText();
    if (ScriptToken(TOKEN_STRING, key).ToInt() == 0 || CTorDate::FromText(key.GetBuffer()) != date)
    {
      // A year-0 key reads as a keyword, and the mirrored days before year 0 do not read back.
      KLOG(LOG_ERROR) << "History entry dated " << key << " cannot be written under its date; written undated"
                      << std::endl;
      entry->WriteMembers(writer);
      continue;
    }
    writer.WriteNamedObject(key, *entry);
  }
}

void CHistoryContainer::ReadMember(ScriptReader& reader, int32_t key)
{
  const ScriptToken& keyToken = reader.GetKeyToken();
  if (keyToken.ToInt() == 0 || !reader.GetValueToken().IsType(TOKEN_OPEN_BLOCK))
  {
    ReadChange(CTorDate(), reader, key);
    return;
  }
  // The date is built before the block is read, as reading its members moves the reader on to
  // other keys.
  const CTorDate date = CTorDate::FromText(keyToken.GetText());
  ReadBlockMembers(reader, [this, &date](ScriptReader& block, const ScriptToken& member)
                   { ReadChange(date, block, member.GetType()); });
}

void CHistoryContainer::ReadChange(const CTorDate&, ScriptReader& reader, int32_t) { reader.SkipValue(); }
