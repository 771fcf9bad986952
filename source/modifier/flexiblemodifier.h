// Flexible modifiers: modifier values under free text keys ("<technology>_cost", "factory_<template>_modifier",
// ...), optionally limited in time. Each key has one sums entry, the total that look-ups read; every value
// added is also kept as a separate contribution, so that timed values can start and expire on their days.
#pragma once

#include "core/date.h"
#include "core/fixedpoint.h"
#include "core/list.h"
#include "core/string.h"
#include "script/persistent.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class CModifier;

// Today's game date for timed entries. The game state installs its date here; without a source every
// test sees the default date.
void SetFlexibleModifierDateSource(std::function<CTorDate()> source);
CTorDate GetFlexibleModifierToday();

// What a key names besides a plain text: the texts show the display name of the technology, technology folder
// or economy building template that the key names. The tables of those install their look-ups (null for a key
// that names none of theirs) when they are made, so modifiers need none of their folders.
enum class EFlexibleNameKind
{
  TECHNOLOGY,
  TECHNOLOGY_FOLDER,
  ECONOMY_BUILDING,
};
using FlexibleNameLookup = std::function<const CString*(const CString& key)>;
void SetFlexibleModifierNameLookup(EFlexibleNameKind kind, FlexibleNameLookup lookup);

// Read from one member of a "flexible_modifier" block: the member's key, then its block of "key", "name",
// "value", "type", "start", "end" and "duration"; nothing is written.
class CFlexibleModifierEntry : public CPersistent
{
public:
  explicit CFlexibleModifierEntry(const CString& key);
  CFlexibleModifierEntry(const CString& key, CFixedPoint value);
  // Timed from start to end (the default date for either leaves that side open).
  CFlexibleModifierEntry(const CString& key, CFixedPoint value, const CTorDate& start, const CTorDate& end);
  CFlexibleModifierEntry(const CFlexibleModifierEntry& other) = default;
  CFlexibleModifierEntry& operator=(const CFlexibleModifierEntry& other) = default;
  ~CFlexibleModifierEntry() override = default;

  CString GetKey() const { return m_Key; }
  const CString& GetName() const { return m_Name; }
  // The configured value, and the value in effect now (0 while a timed entry is not active).
  CFixedPoint GetValue() const { return m_Value; }
  CFixedPoint GetCurrent() const { return m_Current; }
  const CTorDate& GetStart() const { return m_Start; }
  const CTorDate& GetEnd() const { return m_End; }
  int32_t GetDuration() const { return m_Duration; }
  // A keyword id: "technology_cost", "technology_time", "folder", "economy_building" or anything else.
  int32_t GetType() const { return m_Type; }
  bool IsTimed() const { return m_Timed; }
  bool IsStarted() const { return m_Started; }
  bool IsEnded() const { return m_Ended; }

  // The members of a "flexible_modifier" entry block, as its reader sets them; AfterRead then works out
  // the timing.
  void SetKey(const CString& key) { m_Key = key; }
  void SetName(const CString& name) { m_Name = name; }
  void SetReadValue(CFixedPoint value) { m_Value = value; }
  void SetType(int32_t type) { m_Type = type; }
  void SetStart(const CTorDate& start) { m_Start = start; }
  void SetEnd(const CTorDate& end) { m_End = end; }
  void SetDuration(int32_t days) { m_Duration = days; }
  // Works out the timing. Runs after the block even when a member of it was reported, so that an entry
  // never loses its time limit to a stray member.
  void AfterRead() override;
  void ReadFile(ScriptReader& reader) override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  // Value arithmetic; each recomputes the current value.
  void SetValue(CFixedPoint value);
  void AddValue(CFixedPoint value);
  void SubtractValue(CFixedPoint value);
  void Add(const CFlexibleModifierEntry& other);
  void Subtract(const CFlexibleModifierEntry& other);
  void Multiply(CFixedPoint factor);

  void Recompute();
  // The daily test of a timed entry: starts it on its start day; true exactly when it has just ended.
  bool CheckDates();

  // The entry's own display name, from its name field.
  CString GetDisplayName() const;

private:
  bool IsActive(const CTorDate& today) const;

  CString m_Key;
  CString m_Name;
  CFixedPoint m_Value;
  CFixedPoint m_Current;
  CTorDate m_Start;
  CTorDate m_End;
  bool m_Timed = false;
  bool m_Started = true;
  bool m_Ended = false;
  int32_t m_Duration = NO_DURATION;
  int32_t m_Type = -1;

  static constexpr int32_t NO_DURATION = -1;
};

// A free text key that one caller asks of many holders: made once and kept while any holder may be asked, its
// serial lets a holder tell it from every other key without comparing the text.
class CFlexibleKey
{
public:
  explicit CFlexibleKey(const char* text);
  CFlexibleKey(const CFlexibleKey&) = delete;
  CFlexibleKey& operator=(const CFlexibleKey&) = delete;

  const CString& GetText() const { return m_Text; }
  uint32_t GetSerial() const { return m_Serial; }

private:
  CString m_Text;
  uint32_t m_Serial;
};

// Never written: its holders rebuild it.
class CFlexibleModifier : public CPersistent
{
public:
  CFlexibleModifier() = default;
  // One copy of each sums entry into the sums and a separate one into the contributions.
  CFlexibleModifier(const CFlexibleModifier& other);
  CFlexibleModifier& operator=(const CFlexibleModifier&) = delete;
  ~CFlexibleModifier() override;

  // A "flexible_modifier" block: each member is one entry, its key and a block of the entry's members;
  // each entry read is added (AddEntry).
  void ReadFile(ScriptReader& reader) override;

  // The two copies per key of the other, into this one; a key already here gets the new copy.
  void CopyEntries(const CFlexibleModifier& other);
  void Clear();
  bool IsEmpty() const { return m_Sums.empty(); }

  // The current value of the key's total; 0 (and nothing created) when the key has none.
  CFixedPoint GetValue(const CString& key) const;
  // The same; the last few such keys asked for are answered without the search until the totals next change.
  CFixedPoint GetKeptValue(const CFlexibleKey& key) const;
  // The key's total, or null.
  const CFlexibleModifierEntry* FindEntry(const CString& key) const;
  int32_t GetKeyCount() const { return static_cast<int32_t>(m_Sums.size()); }
  const CList<CFlexibleModifierEntry*>& GetContributions() const { return m_Contributions; }

  void AddValue(const CString& key, CFixedPoint value);
  // Takes the entry over.
  void AddEntry(std::unique_ptr<CFlexibleModifierEntry> entry);
  void Add(const CFlexibleModifier& other);
  void Subtract(const CFlexibleModifier& other);
  // The daily step of the holders' rebuild: starts and ends timed contributions; totals that return to
  // exactly 0 when something ends are dropped.
  void ExpireEntries();
  // Scales every total; the contributions keep their values.
  void Scale(CFixedPoint factor);

  // The tooltip line of a key that has a total.
  CString GetLineText(const CString& key) const;
  // Empty when the key has no total.
  CString GetKeyText(const CString& key) const;
  // The lines of the keys in byte order of the keys, joined by "\n"; at most n lines, but always the first.
  CString BuildTooltip(int32_t maxLines) const;

  CModifier* GetOwner() const { return m_Owner; }
  void SetOwner(CModifier* owner) { m_Owner = owner; }

  // Moves on every change of the totals or the contributions and differs between any two sets made: equal
  // stamps mean equal contents, so a holder may keep what it made from them.
  uint64_t GetStamp() const { return m_Stamp; }
  // Whether any contribution is limited in time, so that the totals depend on the day.
  bool HasTimedContributions() const;

private:
  static uint64_t NextStamp();

  CFlexibleModifierEntry* FindSum(const CString& key) const;
  // Every change of a total goes through here first.
  void ForgetMemo()
  {
    m_MemoKeys.fill(NO_MEMO);
    m_Stamp = NextStamp();
  }
  // Adds the other's totals, or takes them away; keys new here join as contributions of their own.
  void Merge(const CFlexibleModifier& other, bool subtract);

  // First, where it fills the base's padding.
  mutable uint32_t m_MemoNext = 0;
  // Ordered by key bytes, so every machine walks the totals in the same order.
  std::map<CString, std::unique_ptr<CFlexibleModifierEntry>> m_Sums;
  // Owned, in the order of adding.
  CList<CFlexibleModifierEntry*> m_Contributions;
  CModifier* m_Owner = nullptr;
  // The serials of the keys last asked for by CFlexibleKey, and their answers: a holder's walks ask a few keys
  // in turn (a building's cost and then its time). A new key takes the place of the oldest.
  static constexpr uint32_t NO_MEMO = 0;
  static constexpr size_t MEMO_KEYS = 4;
  mutable std::array<uint32_t, MEMO_KEYS> m_MemoKeys{};
  mutable std::array<CFixedPoint, MEMO_KEYS> m_MemoValues{};
  uint64_t m_Stamp = NextStamp();
};
