// What placing, merging and rehoming units use of them: sub-units, leaders, combats and the theatre above.
#include "country/country.h"
#include "unit/leader.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <algorithm>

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
  m_SubUnitList.insert(at, std::move(subUnit));
  m_SubUnits = static_cast<int32_t>(m_SubUnitList.size());
  // Whether a screen shows the unit or not: a display must not decide what the game computes.
  if (!m_Loading)
    RecalculateStats(false);
}

std::unique_ptr<CSubUnit> CUnit::RemoveSubUnit(const CSubUnit* subUnit)
{
  const auto held = std::find_if(m_SubUnitList.begin(), m_SubUnitList.end(),
                                 [subUnit](const std::unique_ptr<CSubUnit>& own) { return own.get() == subUnit; });
  if (subUnit == nullptr || held == m_SubUnitList.end())
    return nullptr;
  std::unique_ptr<CSubUnit> removed = std::move(*held);
  m_SubUnitList.erase(held);
  removed->SetUnit(nullptr);
  m_SubUnits = static_cast<int32_t>(m_SubUnitList.size());
  if (!m_Loading)
    RecalculateStats(false);
  return removed;
}

CUnit* CUnit::GetTheatreUnit()
{
  for (CUnit* unit = this; unit != nullptr; unit = unit->m_Parent)
    if (unit->m_Kind == KIND_THEATRE)
      return unit;
  return nullptr;
}

CLeader* CUnit::GetLeader() const { return m_LeaderNumber != 0 ? CLeader::Find(m_LeaderNumber) : nullptr; }

void CUnit::SetLeader(CLeader* leader)
{
  // Both sides change together: the old leader lets go of this unit, the new one of the unit it held.
  if (CLeader* old = GetLeader())
  {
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
  return !requireFree || leader.GetUnit() == nullptr || leader.GetUnit() == this;
}

bool CUnit::CanBeCommandedBy(const CLeader& leader, bool requireFree) const
{
  if (!IsLeaderTypeSuitable(leader, requireFree))
    return false;
  switch (m_Kind)
  {
  case KIND_DIVISION: return (leader.GetRank() == 1 || leader.GetRank() == 2) && GetEchelonMarks() != 0;
  case KIND_ARMY: return leader.GetRank() == 3;
  case KIND_THEATRE: return leader.GetRank() == 4;
  default: return true;
  }
}

bool CUnit::IsLeaderRankSufficient() const
{
  const CLeader* leader = GetLeader();
  const int32_t rank = leader != nullptr ? leader->GetRank() : 0;
  switch (m_Kind)
  {
  case KIND_THEATRE: return rank >= 3;
  case KIND_ARMY: return rank >= 2;
  case KIND_DIVISION: return true;
  case KIND_NAVY:
  case KIND_AIR:
    return leader == nullptr || leader->GetCommandSizeLimit(*this) >= static_cast<int32_t>(m_SubUnitList.size());
  default: return false;
  }
}

void CUnit::PickBestLeader()
{
  const CCountry* country = m_Owner.GetCountry();
  if (country == nullptr)
    return;
  CLeader* best = nullptr;
  for (CLeader* leader : country->GetActiveLeaders())
  {
    if (leader == nullptr || (best != nullptr && leader->GetSkill() <= best->GetSkill()))
      continue;
    bool leading = false;
    for (const CUnit* unit : country->GetUnits())
      leading = leading || unit->GetLeader() == leader;
    if (!leading)
      best = leader;
  }
  if (best != nullptr)
    SetLeader(best);
}
