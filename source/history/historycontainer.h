// CHistoryEntry: one dated change of a game object, named by its keyword, that applies itself forwards
// (remembering the value it replaces) and backwards. CHistoryContainer: the changes of one object, owned, in
// date order, applied between two dates, read from and written to the dated block form of the history files.
#pragma once

#include "core/date.h"
#include "script/persistent.h"

#include <cstdint>
#include <memory>
#include <vector>

class CHistoryEntry : public CPersistent
{
public:
  // Whether a date counts as dated: its year is 2 or more. A change outside a date block is dated 1.1.1.
  static bool IsDated(const CTorDate& date) { return date.GetYear() >= 2; }

  // 1.1.1, the date of an undated change, until set.
  const CTorDate& GetDate() const { return m_Date; }
  // Set it before the entry goes into a container: the container does not re-sort.
  void SetDate(const CTorDate& date) { m_Date = date; }

  // Forwards the change remembers the owner's current value, then sets its own; backwards it sets the
  // remembered value again. The owner's operations are called with their recording switched off.
  virtual void Apply(bool forward) = 0;
  // False for an entry whose written form is empty: its date block alone would not read back.
  virtual bool IsWritten() const { return true; }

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
  // Deletes the entries dated after the date.
  void RemoveEntriesAfter(const CTorDate& date);
  // Hands every entry over, in date order; the container is left empty and keeps its date.
  std::vector<std::unique_ptr<CHistoryEntry>> TakeEntries();
  const CTorDate& GetDate() const { return m_Date; }

  // Forwards first to last, backwards last to first.
  void ApplyAll(bool forward);
  // Forwards, first to last, the entries of the keyword dated exactly at the date.
  void ApplyKeywordAt(const CTorDate& date, int32_t keyword);
  // From an earlier to a later date: forwards, first to last, every entry dated after from and up to to.
  // Otherwise backwards, last to first, every entry dated after to and up to from. Equal dates apply
  // nothing; going there and back leaves every owner as it was.
  void ApplyBetween(const CTorDate& from, const CTorDate& to);
  // The same over entries that others own, in date order.
  static void ApplyBetween(const std::vector<CHistoryEntry*>& entries, const CTorDate& from, const CTorDate& to);
  // Gives every entry the date, unless the container keeps its entries' dates; sets the container's date.
  void SetEntryDates(const CTorDate& date);
  virtual bool KeepsEntryDates() const { return false; }

  // Undated changes at the container's level, dated ones in a block under their date ("1955.3.1.0").
  void WriteMembers(ScriptWriter& writer) const override;
  // A key whose number is 0 ("owner", "0.6.1") names a change dated 1.1.1; a number key with a block
  // ("1955.3.1", "-1.1.1") is a date whose members are changes of that date. A number key with a plain
  // value ("20mm_gun = 1") names a change: taking it for a date would read the rest of the file as its block.
  void ReadMember(ScriptReader& reader, int32_t key) override;

protected:
  // Makes the change that the keyword names, read from the reader's current member, dated date, and adds
  // it. The default takes no keyword: the value is skipped whole and reported as unexpected. An override
  // that does not know a keyword leaves its value unread; a block is then skipped whole.
  virtual void ReadChange(const CTorDate& date, ScriptReader& reader, int32_t keyword);

private:
  CTorDate m_Date;
  std::vector<std::unique_ptr<CHistoryEntry>> m_Entries;
};
