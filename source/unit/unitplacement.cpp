// What placing, merging and rehoming units use of them: sub-units, leaders and the theatre above.
#include "country/country.h"
#include "province/province.h"
#include "unit/leader.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/traits.h"
#include "unit/unit.h"
#include "unit/unitcombatstate.h"
#include "unit/unitroster.h"

#include <algorithm>

// Takes over the sub-unit and files it by priority; null changes nothing. With priorities 5, 3, 3,
// 1 held, a new 3 steps back past the 1, stops behind the second 3 and lands at index 3.
void CUnit::AddSubUnit(std::unique_ptr<CSubUnit> subUnit)
{
  if (subUnit == nullptr)
    return;
  subUnit->SetUnit(this);
  subUnit->SetOwnerTag(m_Owner);
  // Behind the last one of equal or higher priority: the list falls by priority and keeps the order of addition.
  const int32_t priority = subUnit->GetDefinition().GetPriority();
  auto at = m_SubUnitList.end();
  while (at != m_SubUnitList.begin() && (*(at - 1))->GetDefinition().GetPriority() < priority)
    --at;
  // Fitness and index are taken before the insert, because the move leaves subUnit null and the
  // insert invalidates the iterator.
  const bool fit = subUnit->IsFitForCombat();
  const auto index = static_cast<size_t>(at - m_SubUnitList.begin());
  m_SubUnitList.insert(at, std::move(subUnit));
  // The combat state gets its entry at the index the list uses, and RemoveSubUnit takes both out
  // at one index; the two must stay in step.
  m_CombatState.InsertSubUnit(index, fit);
  m_SubUnits = static_cast<int32_t>(m_SubUnitList.size());
  WakeHourly();
  CUnitRoster::NoteUnitChanged(*this);
  // Whether a screen shows the unit or not: a display must not decide what the game computes.
  if (!m_Loading)
    RecalculateStats(false);
}

// Hands ownership back to the caller, who must keep the result if the sub-unit is to live on. Null
// comes back when it is not held here.
std::unique_ptr<CSubUnit> CUnit::RemoveSubUnit(const CSubUnit* subUnit)
{
  const auto held = std::find_if(m_SubUnitList.begin(), m_SubUnitList.end(),
                                 [subUnit](const std::unique_ptr<CSubUnit>& own) { return own.get() == subUnit; });
  if (subUnit == nullptr || held == m_SubUnitList.end())
    return nullptr;
  // Moved out first, since erasing the slot would destroy a sub-unit it still owned. The index for
  // the combat state is likewise worked out before the erase invalidates held.
  std::unique_ptr<CSubUnit> removed = std::move(*held);
  m_CombatState.EraseSubUnit(static_cast<size_t>(held - m_SubUnitList.begin()));
  m_SubUnitList.erase(held);
  removed->SetUnit(nullptr);
  m_SubUnits = static_cast<int32_t>(m_SubUnitList.size());
  WakeHourly();
  CUnitRoster::NoteUnitChanged(*this);
  if (!m_Loading)
    RecalculateStats(false);
  return removed;
}

void CUnit::SetSubUnitCount(int32_t count)
{
  // Changes the count alone, not the list. The next sub-unit added or removed overwrites it with
  // the list's size.
  m_SubUnits = count;
  WakeHourly();
  CUnitRoster::NoteUnitChanged(*this);
}

void CUnit::SetUnitKind(EKind kind)
{
  // Read before the kind changes, so that a switch into or out of the army branch can be seen. The
  // province is told only on such a switch, and only if it lists the unit.
  const bool wasArmy = IsArmy();
  m_Kind = kind;
  if (wasArmy != IsArmy() && m_Location != nullptr && m_Location->GetUnits().Contains(this))
    m_Location->ChangeUnitBranch(m_Owner.GetIndex(), IsArmy());
  CUnitRoster::NoteUnitChanged(*this);
  CUnitRoster::NoteCommandChanged(*this);
}

void CUnit::SetExpeditionaryOwner(const CCountryTag& lender)
{
  m_Lender = lender;
  CUnitRoster::NoteUnitChanged(*this);
}

CUnit* CUnit::GetTheatreUnit()
{
  for (CUnit* unit = this; unit != nullptr; unit = unit->m_Parent)
    if (unit->m_Kind == KIND_THEATRE)
      return unit;
  return nullptr;
}

CLeader* CUnit::GetLeader() const
{
  // Number 0 stands for no leader. A number the lookup cannot resolve ends in the null leader too,
  // so callers test IsValid instead of a null pointer.
  CLeader* leader = m_LeaderNumber != 0 ? m_LeaderLookup.Find(CID(CLeader::ID_TYPE, m_LeaderNumber)) : nullptr;
  return leader != nullptr ? leader : GetNullLeader();
}

bool CUnit::HasLeader() const { return GetLeader()->IsValid(); }

void CUnit::SetLeader(CLeader* leader)
{
  // Both sides change together: the old leader lets go of this unit, the new one of the unit it held.
  NoteChainChanged();
  if (CLeader* old = GetLeader(); old->IsValid())
  {
    // Cleared before the old leader is told, so that a query of this unit during that call finds
    // no leader. He lets go only if he still points here.
    m_LeaderNumber = 0;
    if (old->GetUnit() == this)
      old->SetUnit(nullptr);
  }
  m_LeaderNumber = 0;
  if (leader == nullptr || !leader->IsValid())
    return;
  m_LeaderNumber = leader->GetId().GetNumber();
  leader->SetUnit(this);
}

bool CUnit::IsLeaderTypeSuitable(const CLeader& leader, bool requireFree) const
{
  if (!leader.HasRank())
    return false;
  if (IsArmy() ? !leader.IsLandLeader() : IsNavy() ? !leader.IsNavalLeader() : IsAir() ? !leader.IsAirLeader() : false)
    return false;
  // A leader who already holds this very unit counts as free.
  return !requireFree || leader.GetUnit() == nullptr || leader.GetUnit() == this;
}

bool CUnit::CanBeCommandedBy(const CLeader& leader, bool requireFree) const
{
  if (!IsLeaderTypeSuitable(leader, requireFree))
    return false;
  switch (m_Kind)
  {
  // Ranks must match exactly here: an army refuses a leader of rank 4, while
  // IsLeaderRankSufficient tests minimums and accepts him once in post.
  case KIND_DIVISION: return (leader.GetRank() == 1 || leader.GetRank() == 2) && GetEchelonMarks() != 0;
  case KIND_ARMY: return leader.GetRank() == 3;
  case KIND_THEATRE: return leader.GetRank() == 4;
  default: return true;
  }
}

bool CUnit::IsLeaderRankSufficient() const
{
  const CLeader* leader = GetLeader();
  const int32_t rank = leader->GetRank();
  switch (m_Kind)
  {
  case KIND_THEATRE: return rank >= 3;
  case KIND_ARMY: return rank >= 2;
  case KIND_DIVISION: return true;
  case KIND_NAVY:
  case KIND_AIR:
    // A navy or air unit without a valid leader passes; with one, his size limit must cover the
    // sub-units held.
    return !leader->IsValid() || leader->GetCommandSizeLimit(*this) >= static_cast<int32_t>(m_SubUnitList.size());
  default: return false;
  }
}

namespace
{
// What one trait effect of a leader adds to his score for a unit of the aggregate type.
int64_t EffectBonus(int32_t kind, const CUnit& unit, const CSubUnitDefinition& type)
{
  const CFixedPoint softness = type.GetSoftness();
  switch (kind)
  {
  case TRAIT_DEFENCE_MODIFIER: return type.GetMaximumSpeed() < CFixedPoint(3) ? 10000 : 0;
  case TRAIT_OFFENCE_MODIFIER:
  case TRAIT_COMBAT_MOVE_SPEED:
    return type.GetMaximumSpeed() > CFixedPoint(4) || softness > CFixedPoint::FromRaw(250) ? 10000 : 0;
  case TRAIT_RIVER_ATTACK: return type.GetRiver().GetAttack() > CFixedPoint() ? 20000 : 0;
  case TRAIT_FORT_ATTACK: return type.GetFort().GetAttack() > CFixedPoint() ? 20000 : 0;
  case TRAIT_COMBINED_ARMS_BONUS:
    return softness >= CFixedPoint::FromRaw(330) && softness <= CFixedPoint::FromRaw(670) ? 50000 : 0;
  case TRAIT_SUBMARINE_ATTACK:
    // Judged by the unit's first sub-unit instead of the aggregate type; the null test covers a
    // unit that has none.
    return unit.GetFirstSubUnitDefinition() != nullptr && unit.GetFirstSubUnitDefinition()->IsSub() ? 20000 : 0;
  case TRAIT_DEFENDER_SOFTNESS: return type.GetSoftAttack() > type.GetHardAttack() ? 5000 : 0;
  case TRAIT_STRATEGIC_ATTACK: return type.GetStrategicAttack() > type.GetAirAttack() ? 10000 : 0;
  case TRAIT_NAVAL_ATTACK: return type.GetSeaAttack() > type.GetAirAttack() ? 10000 : 0;
  case TRAIT_TACTICAL_ATTACK: return type.GetSoftAttack() + type.GetHardAttack() > type.GetAirAttack() ? 10000 : 0;
  case TRAIT_AMPH_ATTACK: return type.GetAmphibious().GetAttack() > CFixedPoint() ? 20000 : 0;
  case TRAIT_PARADROP_MISSION: return type.CanParadrop() ? 50000 : 0;
  default: return 0;
  }
}
} // namespace

int64_t CUnit::ScoreLeader(const CLeader& leader) const
{
  // Skill 3 gives 4000. A navy or air unit above the leader's size limit cuts that to a hundredth,
  // 40. Trait bonuses come after the cut and count in full, so one of 10000 weighs as much as ten
  // uncut levels of skill.
  int64_t score = (int64_t{leader.GetSkill()} + 1) * 1000;
  if ((IsNavy() || IsAir()) && static_cast<int32_t>(m_SubUnitList.size()) > leader.GetCommandSizeLimit(*this))
    score = score * 1000 / 100000;
  for (const CTrait* trait : leader.GetTraits())
    for (int32_t i = 0; trait != nullptr && i < trait->GetEffectCount(); ++i)
      score += EffectBonus(trait->GetEffectKind(i), *this, *m_Aggregate);
  return score;
}

void CUnit::PickBestLeader()
{
  const CCountry* country = m_Owner.GetCountry();
  if (country == nullptr)
    return;
  CLeader* best = nullptr;
  int64_t bestScore = 0;
  for (CLeader* leader : country->GetActiveLeaders())
  {
    // Leaders who hold a unit, this one included, are not scored. If nobody qualifies, the present
    // leader stays.
    if (leader == nullptr || leader->GetUnit() != nullptr || !CanBeCommandedBy(*leader, true))
      continue;
    const int64_t score = ScoreLeader(*leader);
    // The strict comparison keeps the earlier leader of the active list when scores are equal.
    if (best == nullptr || score > bestScore)
    {
      best = leader;
      bestScore = score;
    }
  }
  if (best != nullptr)
    SetLeader(best);
}
