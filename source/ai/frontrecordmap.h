// CFrontRecordMap: an agent's front records by province id in one block sorted by id. The land movement looks up
// the post of every division and every allied unit in it each pass, and the nodes of a tree map were a wait each.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

struct CFrontRecord;

class CFrontRecordMap
{
public:
  using Entry = std::pair<int32_t, CFrontRecord*>;

  void Clear() { m_Entries.clear(); }
  // As a map's entry written again: the last record given for an id is the one found.
  void Set(int32_t id, CFrontRecord* record)
  {
    const auto at = LowerBound(id);
    if (at != m_Entries.end() && at->first == id)
      at->second = record;
    else
      m_Entries.insert(at, Entry(id, record));
  }
  // Null for an id never given.
  CFrontRecord* Find(int32_t id) const
  {
    const auto at = LowerBound(id);
    return at != m_Entries.end() && at->first == id ? at->second : nullptr;
  }
  bool Contains(int32_t id) const
  {
    const auto at = LowerBound(id);
    return at != m_Entries.end() && at->first == id;
  }
  bool IsEmpty() const { return m_Entries.empty(); }
  size_t GetSize() const { return m_Entries.size(); }
  // By id, lowest first.
  const std::vector<Entry>& GetEntries() const { return m_Entries; }

private:
  std::vector<Entry>::const_iterator LowerBound(int32_t id) const
  {
    return std::lower_bound(m_Entries.begin(), m_Entries.end(), id,
                            [](const Entry& entry, int32_t sought) { return entry.first < sought; });
  }
  std::vector<Entry>::iterator LowerBound(int32_t id)
  {
    return std::lower_bound(m_Entries.begin(), m_Entries.end(), id,
                            [](const Entry& entry, int32_t sought) { return entry.first < sought; });
  }

  std::vector<Entry> m_Entries;
};
