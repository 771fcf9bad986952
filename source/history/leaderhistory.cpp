/*
 * Applies the dated changes of a leader and turns script members into such changes. ReadChange
 * builds one entry per known keyword, dates it and passes it to the container. Rank and loyalty
 * entries save the leader's value on the way forward, so a backward step needs an earlier forward
 * one on the same object; trait entries save nothing and just swap gain for loss.
 */
#include "history/leaderhistory.h"

#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "unit/leader.h"
#include "unit/traits.h"
#include "unit/unit.h"

#include <memory>

void CRankChange::Apply(bool forward)
{
  CLeader& leader = *GetLeader();
  if (forward)
  {
    // Saved before SetRank overwrites it; the backward step has no other source for the old rank.
    m_Remembered = leader.GetRank();
    leader.SetRank(m_Rank);
  }
  else
    leader.SetRank(m_Remembered);
  // A general's new rank may not fit the command he held.
  if (leader.IsLandLeader() && leader.GetUnit() != nullptr)
    leader.GetUnit()->SetLeader(GetNullLeader());
}

void CRankChange::WriteMembers(ScriptWriter& writer) const { writer.WriteMember(KEYWORD_RANK, m_Rank); }

void CLoyaltyChange::Apply(bool forward)
{
  CLeader& leader = *GetLeader();
  if (forward)
  {
    m_Remembered = leader.GetLoyalty();
    leader.SetLoyalty(m_Loyalty);
  }
  else
    leader.SetLoyalty(m_Remembered);
}

void CLoyaltyChange::WriteMembers(ScriptWriter& writer) const { writer.WriteMember(KEYWORD_LOYALTY, m_Loyalty); }

void CSkillChange::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_SKILL, m_Skill.GetTruncated());
}

void CTraitChange::Apply(bool forward)
{
  // Equal flags mean a gain. A removal (m_Add false) applied backwards (forward false) matches, so
  // the trait is added again; applied forwards it differs, and the trait is removed.
  if (forward == m_Add)
    GetLeader()->AddTrait(m_Trait);
  else
    GetLeader()->RemoveTrait(m_Trait);
}

void CTraitChange::WriteMembers(ScriptWriter& writer) const { writer.WriteMember(GetKeyword(), m_Trait->GetKey()); }

// First in the container's order. The container keeps ownership, so the pointer is good only while
// the entry stays there.
const CHistoryEntry* CLeaderHistory::FindFirstRankChange() const
{
  for (const std::unique_ptr<CHistoryEntry>& entry : GetEntries())
    if (entry->GetKeyword() == KEYWORD_RANK)
      return entry.get();
  return nullptr;
}

void CLeaderHistory::ReadChange(const CTorDate& date, ScriptReader& reader, int32_t keyword)
{
  std::unique_ptr<CHistoryEntry> entry;
  switch (keyword)
  {
  case KEYWORD_RANK:
    // A rank that is no number is 0.
    entry = std::make_unique<CRankChange>(m_Leader, reader.GetValueToken().ToInt());
    break;
  case KEYWORD_LOYALTY:
  case KEYWORD_SKILL:
  {
    CFixedPoint value;
    reader.ReadFixedPoint(value);
    if (keyword == KEYWORD_LOYALTY)
      entry = std::make_unique<CLoyaltyChange>(m_Leader, value);
    else
      entry = std::make_unique<CSkillChange>(m_Leader, value);
    break;
  }
  case KEYWORD_ADD_TRAIT:
  case KEYWORD_REMOVE_TRAIT:
  {
    const CTrait* trait = GetTraitDataBase()->GetTrait(reader.GetValueToken().GetString());
    // An unknown key must come back as an invalid trait, not as null, since the result is used
    // untested.
    if (!trait->IsValid())
      return;
    if (keyword == KEYWORD_ADD_TRAIT)
      entry = std::make_unique<CAddTraitEntry>(m_Leader, trait);
    else
      entry = std::make_unique<CRemoveTraitEntry>(m_Leader, trait);
    break;
  }
  default:
    return;
  }
  // Dated before the move, which leaves the local pointer empty.
  entry->SetDate(date);
  AddEntry(std::move(entry));
}
