// CLeaderHistory: the dated changes of one leader, read from the "history" member of its block: "rank",
// "loyalty", "skill" (kept, changes nothing), "add_trait" and "remove_trait". CLeaderHistoryEntry: their base.
#pragma once

#include "core/fixedpoint.h"
#include "history/historycontainer.h"
#include "script/keywords.h"

#include <cstdint>

class CLeader;
class CTrait;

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

// Either way a land leader gives up the unit it commands.
class CRankChange : public CLeaderHistoryEntry
{
public:
  CRankChange(CLeader* leader, int32_t rank) : CLeaderHistoryEntry(leader, KEYWORD_RANK), m_Rank(rank) {}
  int32_t GetRank() const { return m_Rank; }
  void Apply(bool forward) override;
  void WriteMembers(ScriptWriter& writer) const override;

private:
  int32_t m_Rank;
  int32_t m_Remembered = 0;
};

class CLoyaltyChange : public CLeaderHistoryEntry
{
public:
  CLoyaltyChange(CLeader* leader, CFixedPoint loyalty) : CLeaderHistoryEntry(leader, KEYWORD_LOYALTY), m_Loyalty(loyalty)
  {
  }
  void Apply(bool forward) override;
  void WriteMembers(ScriptWriter& writer) const override;

private:
  CFixedPoint m_Loyalty;
  CFixedPoint m_Remembered;
};

// Kept and written back (as a whole number), never applied.
class CSkillChange : public CLeaderHistoryEntry
{
public:
  CSkillChange(CLeader* leader, CFixedPoint skill) : CLeaderHistoryEntry(leader, KEYWORD_SKILL), m_Skill(skill) {}
  void Apply(bool) override {}
  void WriteMembers(ScriptWriter& writer) const override;

private:
  CFixedPoint m_Skill;
};

// A trait gained or lost: the gain applied backwards is a loss, and the other way round.
class CTraitChange : public CLeaderHistoryEntry
{
public:
  const CTrait* GetTrait() const { return m_Trait; }
  void Apply(bool forward) override;
  void WriteMembers(ScriptWriter& writer) const override;

protected:
  CTraitChange(CLeader* leader, const CTrait* trait, bool add)
      : CLeaderHistoryEntry(leader, add ? KEYWORD_ADD_TRAIT : KEYWORD_REMOVE_TRAIT), m_Trait(trait), m_Add(add)
  {
  }

private:
  const CTrait* m_Trait;
  bool m_Add;
};

class CAddTraitEntry : public CTraitChange
{
public:
  CAddTraitEntry(CLeader* leader, const CTrait* trait) : CTraitChange(leader, trait, true) {}
};

class CRemoveTraitEntry : public CTraitChange
{
public:
  CRemoveTraitEntry(CLeader* leader, const CTrait* trait) : CTraitChange(leader, trait, false) {}
};

class CLeaderHistory : public CHistoryContainer
{
public:
  explicit CLeaderHistory(CLeader* leader) : m_Leader(leader) {}
  CLeader* GetLeader() const { return m_Leader; }
  bool KeepsEntryDates() const override { return true; }
  // The first rank change; null when there is none.
  const CHistoryEntry* FindFirstRankChange() const;

protected:
  // A trait key the trait table does not hold, and any other keyword, make no entry and no message.
  void ReadChange(const CTorDate& date, ScriptReader& reader, int32_t keyword) override;

private:
  CLeader* m_Leader;
};
