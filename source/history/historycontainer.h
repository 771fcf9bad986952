// CHistoryEntry: one dated change of a game object, named by its keyword. CHistoryContainer: the changes of one
// object, owned, in date order. So far they hold what play records; applying and reading the changes come with
// the history files.
#pragma once

#include "core/date.h"
#include "script/persistent.h"

#include <memory>
#include <vector>

class CHistoryEntry : public CPersistent
{
public:
  // 1.1.1, the date of an undated change, until set.
  const CTorDate& GetDate() const { return m_Date; }
  // Set it before the entry goes into a container: the container does not re-sort.
  void SetDate(const CTorDate& date) { m_Date = date; }

protected:
  explicit CHistoryEntry(int32_t keyword) { SetKeyword(keyword); }

private:
  CTorDate m_Date;
};

class CHistoryContainer : public CPersistent
{
public:
  // The entry goes after every entry of an earlier or the same date.
  void AddEntry(std::unique_ptr<CHistoryEntry> entry);
  const std::vector<std::unique_ptr<CHistoryEntry>>& GetEntries() const { return m_Entries; }
  // Deletes every entry; the container's date goes back to 1.1.1.
  void Clear();
  const CTorDate& GetDate() const { return m_Date; }

private:
  CTorDate m_Date;
  std::vector<std::unique_ptr<CHistoryEntry>> m_Entries;
};
