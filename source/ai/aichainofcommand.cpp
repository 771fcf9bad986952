// The country AI's upkeep of the chain of command: free units attached to their theatre's headquarters, and one
// unit AI for each theatre. Every change of the game is a posted command.
#include "ai/ai.h"

#include "ai/aiunit.h"
#include "commands/structurecommands.h"
#include "country/country.h"
#include "map/theatre.h"
#include "net/session.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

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
  return false;
}

void CTorAI::RepairChainOfCommand() { Step("CTorAI::RepairChainOfCommand"); }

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
  auto* unitAI = new CAIUnit(m_Tag);
  unitAI->SetTheatre(id);
  unitAI->SetTheatreChanged(true);
  unitAI->AssignNewId();
  unitAI->Start();
  m_UnitAIs.Append(unitAI);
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
