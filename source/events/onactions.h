// COnActionTable: the on-actions of "on_actions.txt", hooks that game code raises by name and whose listed
// events answer them, fired through the event manager. SOnActionEntry is one hook with its events in file
// order and their weights (kept, never consulted).
#pragma once

#include "core/string.h"
#include "core/stringhashtable.h"
#include "events/eventscope.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class ScriptReader;

struct SOnActionEntry
{
  struct SAnswer
  {
    int32_t event;
    int32_t weight;
  };
  int32_t totalWeight = 0;
  CString name;
  std::vector<SAnswer> answers;

  const CString& GetName() const { return name; }
};

class COnActionTable
{
public:
  static constexpr int32_t BUCKETS = 511;

  // Created on first use.
  static COnActionTable* Get();
  // Deletes the entries and the table (program end).
  static void Release();

  // Replaces the entries by the reader's: one per top-level block, its members "weight = event id"; then one
  // Setup line per entry. The reader is deleted when done.
  void Load(std::unique_ptr<ScriptReader> reader);
  // The whole name, case-sensitive; of two hooks of one name the later. Null when none.
  const SOnActionEntry* Find(const CString& name) const { return m_Index.Find(name); }
  const std::vector<std::unique_ptr<SOnActionEntry>>& GetEntries() const { return m_Entries; }
  // Back to no hooks.
  void Clear();

  // Fires the first listed event that exists and whose condition holds.
  void Fire(const CString& name, const CEventScope& scope) const;
  // Fires every listed event that exists and whose condition holds when its turn comes.
  void FireAll(const CString& name, const CEventScope& scope) const;

  // Grows whenever a table is made, read, emptied or deleted, so that a look-up kept since tells it may be stale.
  static uint64_t GetGeneration() { return s_Generation; }

  // Fire and FireAll of a hook already looked up; nothing for null.
  void Fire(const SOnActionEntry* entry, const CEventScope& scope) const;
  void FireAll(const SOnActionEntry* entry, const CEventScope& scope) const;

private:
  COnActionTable() : m_Index(BUCKETS) { ++s_Generation; }

  StringHashTable<SOnActionEntry> m_Index;
  std::vector<std::unique_ptr<SOnActionEntry>> m_Entries;
  static inline uint64_t s_Generation = 0;
};

// A hook that the code raises by a fixed name, often: its entry is looked up again only once the table has
// changed since, where each raise hashed the name.
class COnActionHook
{
public:
  explicit COnActionHook(const char* name) : m_Name(name) {}

  void Fire(const CEventScope& scope) { Table().Fire(Entry(), scope); }
  void FireAll(const CEventScope& scope) { Table().FireAll(Entry(), scope); }
  // Whether the table holds the hook: a scope made for one it does not is never read.
  bool IsListed() { return Entry() != nullptr; }

private:
  const COnActionTable& Table() const { return *COnActionTable::Get(); }
  const SOnActionEntry* Entry();

  CString m_Name;
  const SOnActionEntry* m_Entry = nullptr;
  // No table has this generation.
  uint64_t m_Generation = UINT64_MAX;
};
