// CCombatHistory: the battles that ended in the last week, oldest first, which the province tooltip counts for
// the country viewing it.
#pragma once

#include "core/date.h"
#include "core/list.h"
#include "script/persistent.h"
#include "types/countrytag.h"

#include <cstdint>

class CCombat;

class CCombatHistoryEntry : public CPersistent
{
public:
  CCombatHistoryEntry() = default;
  // The battle's kind, its sides' first countries ("---" for a side without one), its convoy flag and its
  // province, ended at the date.
  CCombatHistoryEntry(const CCombat& battle, const CTorDate& ended);

  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  // The country fought in the battle, is allied or co-belligerent with either side, or is the defender's enemy.
  bool Involves(const CCountryTag& country) const;

  const CTorDate& GetEndDate() const { return m_EndDate; }
  int32_t GetKind() const { return m_Kind; }
  const CCountryTag& GetAttacker() const { return m_Attacker; }
  const CCountryTag& GetDefender() const { return m_Defender; }
  bool IsConvoy() const { return m_Convoy; }
  int32_t GetLocation() const { return m_Location; }

private:
  CTorDate m_EndDate;
  int32_t m_Kind = 0;
  CCountryTag m_Attacker;
  CCountryTag m_Defender;
  bool m_Convoy = false;
  int32_t m_Location = 0;
};

class CCombatHistory : public CPersistent
{
public:
  CCombatHistory() = default;
  CCombatHistory(const CCombatHistory&) = delete;
  CCombatHistory& operator=(const CCombatHistory&) = delete;
  ~CCombatHistory() override { Clear(); }

  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  // The battle, ended now, at the tail.
  void AddEntry(const CCombat& battle);
  // Entries dated after the current hour leave from the head, then those more than 168 hours before it.
  void Prune();
  void Clear();
  const CList<CCombatHistoryEntry*>& GetEntries() const { return m_Entries; }

  static constexpr int32_t KEPT_HOURS = 168;

private:
  CList<CCombatHistoryEntry*> m_Entries;
};
