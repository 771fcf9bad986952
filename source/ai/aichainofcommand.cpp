// The country AI's upkeep of the chain of command: free units attached to their theatre's headquarters,
// headquarters no theatre holds disbanded, and one unit AI for each theatre. Every change is a posted command.
#include "ai/ai.h"

#include "ai/aistrategy.h"
#include "ai/aiunit.h"
#include "commands/disbandcommands.h"
#include "commands/structurecommands.h"
#include "core/log.h"
#include "core/prefetch.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "map/theatre.h"
#include "net/session.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitroster.h"

#include <algorithm>
#include <vector>

namespace
{
// The country's theatre that the province's theatre id names.
CTheatre* TheatreOfProvince(const CProvince* province, const CCountryTag& country)
{
  if (province == nullptr || province->GetTheatreId().IsNull())
    return nullptr;
  auto* theatre = dynamic_cast<CTheatre*>(IdRegistry::Find(province->GetTheatreId()));
  return theatre != nullptr && theatre->GetCountry() == country ? theatre : nullptr;
}

bool IsTheatreKind(const CUnit* unit) { return unit != nullptr && unit->GetUnitKind() == CUnit::KIND_THEATRE; }
} // namespace

void CTorAI::AttachUnitsToTheatres(bool isPlayerCountry)
{
  Step("CTorAI::AttachUnitsToTheatres");
  CCountry* country = GetCountry();
  // The commands would be posted by every machine that holds an object for the country.
  if (country == nullptr || !IssuesClock())
    return;
  std::vector<CUnit*> tops;
  const auto remember = [&tops](CUnit* unit)
  {
    if (std::find(tops.begin(), tops.end(), unit) == tops.end())
      tops.push_back(unit);
  };
  for (CUnit* unit : country->GetUnits())
  {
    if (IsTheatreKind(unit))
      continue;
    const CTheatre* theatre = TheatreOfProvince(GetUnitHomeProvince(unit), m_Tag);
    if (theatre == nullptr)
      continue;
    const CUnit* headquarters = theatre->GetUnit();
    if (isPlayerCountry && headquarters != nullptr && headquarters->GetAIUnit() != nullptr)
    {
      // Already commanded by an automated army of the player.
      const CAIUnit* nearest = AsUnitAI(unit->FindNearestAIUnit());
      if (nearest != nullptr && nearest->GetUnit() != nullptr && !IsTheatreKind(nearest->GetUnit()))
        continue;
    }
    CUnit* reached = unit;
    while (reached != nullptr && reached->GetParent() != nullptr)
    {
      if (IsTheatreKind(reached))
      {
        reached = nullptr;
        break;
      }
      CUnit* parent = reached->GetParent();
      const CProvince* home = GetUnitHomeProvince(parent);
      // A parent without a home ends the climb at the unit reached so far.
      if (home == nullptr || home->GetTheatreId() != theatre->GetId())
        break;
      reached = parent;
      // A top unit is handled when the walk reaches it itself.
      if (reached->GetParent() == nullptr)
        reached = nullptr;
    }
    if (reached != nullptr)
      remember(reached);
  }
  for (CUnit* unit : tops)
  {
    if (unit->IsAir() && std::any_of(unit->GetSubUnits().begin(), unit->GetSubUnits().end(),
                                     [](const std::unique_ptr<CSubUnit>& subUnit)
                                     { return subUnit->GetDefinition().IsCag(); }))
      continue;
    const CTheatre* theatre = TheatreOfProvince(GetUnitHomeProvince(unit), m_Tag);
    const CUnit* headquarters = theatre != nullptr ? theatre->GetUnit() : nullptr;
    if (headquarters == nullptr)
      continue;
    if (unit->GetParent() != nullptr)
      Post(std::make_unique<CDetachUnitCommand>(unit));
    Post(std::make_unique<CAttachUnitCommand>(unit, headquarters));
  }
}

bool CTorAI::DisbandOrphanedHeadquarters()
{
  Step("CTorAI::DisbandOrphanedHeadquarters");
  CCountry* country = GetCountry();
  if (country == nullptr || !IssuesClock())
    return false;
  const CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const bool keep = !state.IsAIControlled(m_Tag) && state.IsGameStarted();
  bool hadChildren = false;
  // Units join and leave the list, and change kind, only with a new make-up version of the roster.
  const uint64_t version = country->GetUnitRoster().GetMakeUpVersion();
  if (version != m_TheatreUnitsVersion || country->GetUnits().GetSize() != m_TheatreUnitsListSize)
  {
    m_TheatreUnits.clear();
    for (CUnit* unit : country->GetUnits())
      if (IsTheatreKind(unit))
        m_TheatreUnits.push_back(unit);
    m_TheatreUnitsVersion = version;
    m_TheatreUnitsListSize = country->GetUnits().GetSize();
    m_OrphanCheck.clean = false;
  }
  // The heads of the country's live theatres, read once a pass instead of once a headquarters; a unit of
  // another owner asks its owner's theatres.
  // Every country asks every hour: the list keeps its block on the thread.
  thread_local std::vector<CID> t_Heads;
  std::vector<CID>& heads = t_Heads;
  heads.clear();
  m_TheatreLineCount = 0;
  const auto noteLine = [this](const void* address)
  {
    const uintptr_t line = reinterpret_cast<uintptr_t>(address) & ~uintptr_t{63};
    if (m_TheatreLineCount < THEATRE_LINES &&
        (m_TheatreLineCount == 0 || m_TheatreLines[m_TheatreLineCount - 1] != line))
      m_TheatreLines[m_TheatreLineCount++] = line;
  };
  if (!m_TheatreUnits.empty())
    for (auto node = country->GetAIStrategy().GetTheatres().GetHead(); node != nullptr; node = node->next)
    {
      noteLine(node);
      if (node->removed)
        continue;
      // The theatre walks of the pass (this one and FindTheatre's) read the theatre's id and its unit's.
      noteLine(&node->value->GetId());
      noteLine(&node->value->GetUnitId());
      heads.push_back(node->value->GetUnitId());
    }
  // A unit's root changes only with a parent, and its owner only with an owner: both are changes the roster's
  // command version counts, for the units of its own roster.
  const uint64_t commands = country->GetUnitRoster().GetCommandVersion();
  if (m_OrphanCheck.clean && m_OrphanCheck.makeUpVersion == version && m_OrphanCheck.commandVersion == commands &&
      m_OrphanCheck.heads == heads)
    return false;
  // The headquarters lie apart in memory: all are asked for before the first is read.
  for (const CUnit* unit : m_TheatreUnits)
    PrefetchForRead(&unit->GetOwner());
  std::vector<CUnit*> orphans;
  bool own = true;
  for (CUnit* unit : m_TheatreUnits)
  {
    bool orphan = false;
    if (unit->GetOwner() != m_Tag)
    {
      orphan = unit->GetOwnerTheatre() == nullptr;
      own = false;
    }
    else
    {
      const CUnit* root = unit;
      for (const CUnit* above = unit->GetParent(); above != nullptr; above = above->GetParent())
      {
        own = own && above->GetOwner() == m_Tag;
        root = above;
      }
      orphan = std::find(heads.begin(), heads.end(), root->GetId()) == heads.end();
    }
    if (orphan)
      orphans.push_back(unit);
  }
  m_OrphanCheck.makeUpVersion = version;
  m_OrphanCheck.commandVersion = commands;
  m_OrphanCheck.heads = heads;
  m_OrphanCheck.clean = orphans.empty() && own;
  for (CUnit* unit : orphans)
  {
    if (CAIAgent* agent = unit->GetAIUnit())
    {
      RemoveAgent(agent);
      hadChildren = hadChildren || !unit->GetChildren().IsEmpty();
    }
    if (!keep)
      Post(std::make_unique<CDisbandCommand>(unit));
  }
  return hadChildren;
}

void CTorAI::RepairChainOfCommand()
{
  Step("CTorAI::RepairChainOfCommand");
  CCountry* country = GetCountry();
  if (country == nullptr || !IssuesClock())
    return;
  for (CAIUnit* unitAI : m_UnitAIs)
    if (unitAI->GetUnit() == nullptr)
      if (const CTheatre* theatre = FindTheatre(unitAI->GetTheatreId()))
        if (CUnit* headquarters = theatre->GetUnit())
          unitAI->AdoptUnit(headquarters);
  for (const CAIUnit* unitAI : m_UnitAIs)
    if (!unitAI->IsReady())
      return;
  const bool computer = CCurrentGameState::GetInstance()->IsAIControlled(m_Tag);
  // The free units stand in a handful of theatres: each theatre's headquarters is looked up once a pass, not
  // once a unit. Posted commands run later, so only a removed agent may change what a lookup gives.
  struct SKnownTheatre
  {
    CID id;
    const CUnit* headquarters;
  };
  std::vector<SKnownTheatre> known;
  const auto headquartersAt = [this, &known](const CProvince* province) -> const CUnit*
  {
    if (province == nullptr || province->GetTheatreId().IsNull())
      return nullptr;
    for (const SKnownTheatre& entry : known)
      if (entry.id == province->GetTheatreId())
        return entry.headquarters;
    const CTheatre* theatre = TheatreOfProvince(province, m_Tag);
    const CUnit* headquarters = theatre != nullptr ? theatre->GetUnit() : nullptr;
    known.push_back({province->GetTheatreId(), headquarters});
    return headquarters;
  };
  // A copy: an agent removed here may take units out of the country's list.
  const CUnitRoster& roster = country->GetUnitRoster();
  const uint64_t version = roster.GetMakeUpVersion();
  if (version != m_RepairUnitsVersion || country->GetUnits().GetSize() != m_RepairUnitsListSize)
  {
    m_RepairUnits.clear();
    for (CUnit* unit : country->GetUnits())
      m_RepairUnits.push_back(unit);
    m_RepairUnitsVersion = version;
    m_RepairUnitsListSize = country->GetUnits().GetSize();
    m_RepairPicksVersion = 0;
  }
  // Most units stand under a parent or an agent, which the walk passes by: the others are picked again only
  // when a unit of the roster changed its parent, agent, owner or kind. A change during the walk (an agent
  // removed) makes the rest of it read every unit, as the picks may miss one it freed.
  if (roster.GetCommandVersion() != m_RepairPicksVersion)
  {
    m_RepairPicks.clear();
    for (size_t index = 0; index < m_RepairUnits.size(); ++index)
    {
      const CUnit* unit = m_RepairUnits[index];
      if (unit->GetOwner() != m_Tag || IsTheatreKind(unit) ||
          (unit->GetAIUnit() == nullptr && unit->GetParent() == nullptr))
        m_RepairPicks.push_back({index, m_RepairUnits[index]});
    }
    m_RepairPicksVersion = roster.GetCommandVersion();
  }
  const auto repair = [&](CUnit* unit)
  {
    if (unit->GetOwner() != m_Tag)
    {
      // Changing the list here would change game state on this machine alone.
      KLOG(LOG_AI) << "CTorAI::RepairChainOfCommand " << unit->GetName() << " of " << unit->GetOwner().GetTag()
                   << " stands in the unit list of " << m_Tag.GetTag() << std::endl;
      return;
    }
    if (IsTheatreKind(unit))
    {
      if (unit->GetOwnerTheatre() != nullptr)
        return;
      if (CAIAgent* agent = unit->GetAIUnit())
      {
        RemoveAgent(agent);
        known.clear();
      }
      if (computer)
        Post(std::make_unique<CDisbandCommand>(unit));
      return;
    }
    if (unit->GetAIUnit() != nullptr || unit->GetParent() != nullptr)
      return;
    const CUnit* headquarters = headquartersAt(unit->GetLocation());
    if (headquarters != nullptr && headquarters->GetOwner() == m_Tag)
    {
      if (headquarters->GetUnitKind() < unit->GetUnitKind())
        Post(std::make_unique<CAttachUnitCommand>(unit, headquarters));
      else if (computer)
        Post(std::make_unique<CDisbandCommand>(unit));
      return;
    }
    const CUnit* nearest = nullptr;
    int64_t best = 10000000;
    for (const CAIUnit* unitAI : m_UnitAIs)
    {
      const CUnit* candidate = unitAI->GetUnit();
      if (candidate == nullptr || unit->GetLocation() == nullptr || candidate->GetLocation() == nullptr)
        continue;
      const int64_t distance = unit->GetLocation()->GetDistanceTo(candidate->GetLocation());
      if (distance < best)
      {
        best = distance;
        nearest = candidate;
      }
    }
    if (nearest != nullptr)
      Post(std::make_unique<CAttachUnitCommand>(unit, nearest));
  };
  size_t next = 0;
  for (const SRepairPick& pick : m_RepairPicks)
  {
    if (roster.GetCommandVersion() != m_RepairPicksVersion)
      break;
    repair(pick.unit);
    next = pick.index + 1;
  }
  if (roster.GetCommandVersion() != m_RepairPicksVersion)
    for (size_t index = next; index < m_RepairUnits.size(); ++index)
      repair(m_RepairUnits[index]);
}

void CTorAI::UpdateTheatreAI(CTheatre* theatre, bool removed)
{
  if (theatre == nullptr)
    return;
  const int32_t id = static_cast<int32_t>(theatre->GetId().GetNumber());
  bool served = false;
  for (CList<CAIUnit*>::Node* node = m_UnitAIs.GetHead(); node != nullptr;)
  {
    CList<CAIUnit*>::Node* next = node->next;
    CAIUnit* unitAI = node->value;
    const CUnit* headquarters = unitAI->GetUnit();
    if (!removed && headquarters != nullptr && theatre->GetUnitId() == headquarters->GetId())
      unitAI->SetTheatre(id);
    if (unitAI->GetTheatreId() == id && unitAI->IsTheatreAI())
    {
      served = true;
      if (removed)
      {
        unitAI->Stop();
        RemoveAgent(unitAI);
      }
      else
        unitAI->SetTheatreChanged(true);
      break;
    }
    if (!m_FullControl)
      unitAI->SetReplan(true);
    node = next;
  }
  // A removed theatre gets no new unit AI: its caller deletes it or leaves it empty.
  if (served || removed || !m_FullControl || !IssuesClock())
    return;
  CAIUnit* unitAI = MakeUnitAI(id);
  unitAI->SetTheatreChanged(true);
  unitAI->SetMadeForFullControl(true);
}


CTheatre* CTorAI::FindTheatre(int32_t id) const
{
  const CCountry* country = GetCountry();
  if (country == nullptr || id == 0)
    return nullptr;
  for (CTheatre* theatre : country->GetAIStrategy().GetTheatres())
    if (static_cast<int32_t>(theatre->GetId().GetNumber()) == id)
      return theatre;
  return nullptr;
}
