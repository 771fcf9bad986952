// The unit's side of its battle plan: taking a carried plan, drawing an axis, and the force tables.
#include "commands/plancommands.h"
#include "country/country.h"
#include "ingame/ingameidler.h"
#include "map/pathfind.h"
#include "net/session.h"
#include "state/currentgamestate.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"
#include "unit/unitroster.h"

#include <algorithm>

// SetActive goes first because passing false resets the whole plan; run after the other setters,
// it would wipe what they had just copied. With true it changes only the flag, so the setters
// below then overwrite the old values one by one.
void CUnit::SetPlan(const CUnitPlan& plan)
{
  CUnitPlan& own = m_Planning.plan;
  own.SetActive(plan.IsActive());
  own.SetStance(plan.GetStance());
  own.SetOpsArea(plan.GetOpsArea());
  own.SetObjectives(plan.GetObjectives());
  own.SetPath(plan.GetPath());
  own.SetPath2(plan.GetPath2());
  own.SetForces(plan.GetForces());
  own.SetOurPower(plan.GetOurPower());
  own.SetTheirPower(plan.GetTheirPower());
}

bool CUnit::PostPlanAxis(CProvince* target, bool extend)
{
  // Only kinds that sort before KIND_DIVISION carry an axis, and only while they hold sub-units of
  // their own; sub-units of children do not count here.
  if (m_SubUnitList.empty() || m_Kind >= KIND_DIVISION)
    return false;
  const CPlannedPathFind planned;
  const std::vector<int32_t>& axis = m_Planning.plan.GetPath();
  std::vector<int32_t> path;
  CProvince* start = m_Location;
  const CGameState* state = CCurrentGameState::GetExisting();
  // Extending keeps the present axis as the beginning of the new one and searches on from its last
  // province. With an empty axis the search starts at the unit's location, as for a fresh axis.
  if (extend && !axis.empty() && state != nullptr)
  {
    path = axis;
    start = state->GetProvince(axis.back());
  }
  // The outcome of the search is not judged: the axis carries what it found.
  CList<int32_t> found;
  if (start != nullptr && target != nullptr)
    planned.FindPath(this, start, target, found);
  for (const int32_t id : found)
    path.push_back(id);
  // The plan is not touched here: the new axis travels in a command, through the display's session
  // if there is one, else through the owner country.
  auto command = std::make_unique<CSetPlanAxisCommand>(this, path, std::vector<int32_t>());
  if (m_Display != nullptr && m_Display->GetSession() != nullptr)
    m_Display->GetSession()->PostCommand(std::move(command));
  else if (const CCountry* owner = m_Owner.GetCountry())
    owner->SessionPost(std::move(command));
  // True means that the unit may carry an axis, not that the search found a way.
  return true;
}

// Adds to what the table already holds, so a caller wanting plain totals passes zeroes or an empty
// table, which is sized here. A child skipped for its AI unit takes its whole subtree out of the
// count.
void CUnit::CountSubUnitsByTypeInTree(std::vector<int32_t>& counts, bool skipChildrenWithAgent) const
{
  if (counts.empty())
    counts.assign(static_cast<size_t>(GetSubUnitDataBase()->GetCount()), 0);
  for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnitList)
  {
    const int32_t index = subUnit->GetDefinition().GetIndex();
    if (index >= 0 && static_cast<size_t>(index) < counts.size())
      ++counts[static_cast<size_t>(index)];
  }
  for (const CUnit* child : m_Children)
    if (!skipChildrenWithAgent || child->GetAIUnit() == nullptr)
      child->CountSubUnitsByTypeInTree(counts, skipChildrenWithAgent);
}

void CUnit::RefreshForceTables()
{
  if (m_Kind >= KIND_DIVISION)
    return;
  SForceTables& tables = m_Planning.tables;
  // An army without an AI unit gets empty tables, so readers must not expect one entry per unit
  // type there.
  if (m_Kind == KIND_ARMY && m_AIUnit == nullptr)
  {
    tables = SForceTables();
    return;
  }
  const CSubUnitDataBase& database = *GetSubUnitDataBase();
  const size_t count = static_cast<size_t>(database.GetCount());
  tables.deficit.resize(count, 0);
  tables.groupDeficit.assign(count, 0);
  tables.allottedNeed.assign(count, 0);
  // Under an active theatre plan the commands' force table rules; elsewhere it follows the situation.
  const CUnit* top = this;
  while (top->m_Parent != nullptr)
    top = top->m_Parent;
  // This has to come before the force table is read below, since ComputeForces rewrites it.
  if (top->m_Kind != KIND_THEATRE || !top->m_Planning.plan.IsActive())
    m_Planning.plan.ComputeForces(*this);
  // The daily refresh of every theatre and computer army reuses the room of its counts instead of allocating it.
  thread_local std::vector<int32_t> fresh;
  thread_local std::vector<int32_t> open;
  const std::vector<int32_t>& counts = CUnitRoster::GetTreeCounts(*this, count, fresh);
  const std::vector<int32_t>& wanted = m_Planning.plan.GetForces();
  // A type without a usable representative stands for itself, which keeps the index within the
  // tables.
  const auto representative = [&database, count](size_t k)
  {
    const int32_t rep = database.GetRepresentativeTypeIndex(static_cast<int32_t>(k));
    return rep >= 0 && static_cast<size_t>(rep) < count ? static_cast<size_t>(rep) : k;
  };
  for (size_t k = 0; k < count; ++k)
  {
    // Surpluses count against shortages within a group: wanting 3 more of one type while holding 1
    // too many of another leaves the group 2 short.
    tables.deficit[k] = (k < wanted.size() ? wanted[k] : 0) - counts[k];
    if (tables.deficit[k] != 0)
      tables.groupDeficit[representative(k)] += tables.deficit[k];
  }
  // A working copy is drawn down, so groupDeficit keeps the full group figure.
  open.assign(tables.groupDeficit.begin(), tables.groupDeficit.end());
  for (size_t k = 0; k < count; ++k)
  {
    if (tables.deficit[k] <= 0)
      continue;
    // Lower indices are served first. With deficits 3, 2 and -2 in one group, 3 are open: the
    // first type is allotted 3, the second finds 0 left and stays at 0.
    const int32_t covered = std::min(open[representative(k)], tables.deficit[k]);
    if (covered > 0)
    {
      tables.allottedNeed[k] = covered;
      open[representative(k)] -= covered;
    }
  }
}
