// Placing a new unit under a parent unit, and sending a shattered unit home or disbanding it. Every machine
// runs both alike; only the messages to the player depend on which country is the local player's.
#include "country/country.h"

#include "ingame/oobbrowser.h"
#include "map/areas.h"
#include "messages/messagehandler.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"
#include "unit/deployment.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitbase.h"

#include <algorithm>
#include <vector>

namespace
{
// The farthest a placement looks for a province, in map distance.
constexpr int32_t DEPLOYMENT_DISTANCE_BOUND = 9999999;
// The share of its manpower strength a shattered unit keeps.
constexpr CFixedPoint SHATTERED_STRENGTH = CFixedPoint::FromRaw(100);
// The automation switch that has a new unit's parent take a leader.
constexpr int32_t AUTOMATION_ASSIGN_LEADERS = 3;

void PostMessage(const char* type, TextVariableList variables, const CCountryTag& first,
                 const CCountryTag& second, CProvince* province)
{
  CMessageHandler& handler = CMessageHandler::Get();
  handler.HandleMessage(CMessage(handler.FindMessageType(type), variables, first, province, second));
}

// A null province gives an empty name, so RehomeUnit can fill in its message variables for a unit
// that has no location.
CString ProvinceName(const CProvince* province) { return province != nullptr ? province->GetName() : CString(); }

void QueueBrowserUpdate(const CUnit* unit)
{
  // Without a current browser there is nothing to refresh and the update is dropped.
  if (COOBBrowser* browser = COOBBrowser::GetCurrent())
    browser->QueueUnitUpdate(unit);
}

// The province of the list nearest to the target in which the deployment may be placed; the first of equal
// distances. Null when none qualifies.
CProvince* FindNearestAllowed(const CList<CProvince*>& candidates, const CDeployment& deployment,
                              const CProvince* target)
{
  CProvince* nearest = nullptr;
  int32_t best = DEPLOYMENT_DISTANCE_BOUND;
  for (CProvince* candidate : candidates)
  {
    if (!deployment.CanDeployIn(candidate))
      continue;
    const int32_t distance = candidate->GetDistanceTo(target);
    // The strict comparison keeps the earlier of two equals: distances 40, 25, 25 pick the second
    // candidate. It also leaves out a candidate at the bound itself or beyond it.
    if (distance < best)
    {
      best = distance;
      nearest = candidate;
    }
  }
  return nearest;
}
} // namespace

// Stand-in until the country texts land.

bool CCountry::CanTransferSubUnit(const CSubUnit* subUnit, const CUnit* target, bool sameLocation) const
{
  // The null tests must come first, as the rest of the condition reads through both pointers.
  if (subUnit == nullptr || target == nullptr || target->IsInCombat() || !subUnit->GetDefinition().IsBuildable())
    return false;
  // The branch of the sub-unit decides what the target must be: regiments need an army, ships a
  // navy, and what is neither must be a wing going to an air unit.
  const bool classFits = subUnit->IsRegiment() ? target->IsArmy()
                         : subUnit->IsShip()   ? target->IsNavy()
                                               : subUnit->IsWing() && target->IsAir();
  if (!classFits)
    return false;
  // A carrier air group takes carrier wings only, and on a carrier no more than the carrier's size holds.
  const CSubUnitDefinition& type = subUnit->GetDefinition();
  if (target->IsCarrierAirGroup() && !type.IsCag())
    return false;
  const CUnitBase* base = target->GetBase();
  if (type.IsCag() && base != nullptr && base->IsCarrier())
  {
    int32_t load = 0;
    // The target is skipped here and its size added once below, so it counts exactly once whether
    // or not the base already lists it.
    for (const CUnit* carried : base->GetUnits())
      if (carried != target)
        load += static_cast<int32_t>(carried->GetSubUnits().size());
    // The cast relies on the IsCarrier test above; without it the base could be of another type.
    const CSubUnit& carrier = static_cast<const CUnitBaseCarrier&>(*base).GetShip();
    // Reaching the size already refuses, because the wing in question is not yet counted. With a
    // size of 2, a load of 0 and one wing in the target, 1 >= 2 is false and the wing may join;
    // with two wings there, 2 >= 2 refuses it.
    if (load + static_cast<int32_t>(target->GetSubUnits().size()) >=
        carrier.GetDefinition().GetCarrierSize().GetTruncated())
      return false;
  }
  // These rules concern leaving a unit, so a sub-unit that belongs to none skips them.
  if (const CUnit* source = subUnit->GetUnit())
  {
    const bool first = !source->GetSubUnits().empty() && source->GetSubUnits().front().get() == subUnit;
    const CUnit::EKind kind = source->GetUnitKind();
    // The front sub-unit of a theatre or army unit has to stay; those behind it may leave.
    if (first && (kind == CUnit::KIND_THEATRE || kind == CUnit::KIND_ARMY))
      return false;
    // An empty target may take from either sort of source. Once it holds something, both units
    // must be carrier air groups or neither.
    if (!target->GetSubUnits().empty() && source->IsCarrierAirGroup() != target->IsCarrierAirGroup())
      return false;
    if (source->IsExpeditionary() || target->IsExpeditionary() || source->IsInCombat())
      return false;
    if (sameLocation && source->GetLocation() != target->GetLocation())
      return false;
  }
  if (target->IsArmy())
  {
    if (static_cast<int32_t>(target->GetSubUnits().size()) >= GetMaxBrigadesPerDivision())
      return false;
  }
  return true;
}

// Places the unit at the parent's location or the nearest allowed province, then either merges it
// into the parent or attaches it as a child. All checks that can refuse come before Deploy, so a
// refusal changes nothing.
void CCountry::TransferSubUnit(CDeployment* deployment, CUnit* parent)
{
  const auto pending = std::find_if(m_Deployments.begin(), m_Deployments.end(),
                                    [deployment](const auto& own) { return own.get() == deployment; });
  // A dynamic_cast of null yields null, so this may run ahead of the null check on the deployment.
  const auto* unitDeployment = dynamic_cast<const CUnitDeployment*>(deployment);
  // The unit is fetched now because a successful Deploy leaves the deployment without it, and the
  // entry is erased afterwards.
  CUnit* unit = unitDeployment != nullptr ? unitDeployment->GetUnit() : nullptr;
  if (deployment == nullptr || pending == m_Deployments.end() || unit == nullptr || parent == nullptr)
    return;

  CProvince* target = parent->GetLocation();
  if (!deployment->CanDeployIn(target))
  {
    // The fallback searches the capital area of the unit's owner, which need not be this country.
    const CCountry* owner = unit->GetOwner().GetCountry();
    const COwnerArea* area = owner != nullptr ? owner->GetCapitalArea() : nullptr;
    if (area == nullptr)
      return;
    const CList<CProvince*>& candidates =
        unit->IsNavy() ? area->GetPorts() : unit->IsAir() ? area->GetAirBases() : area->GetProvinces();
    // The old target, the parent's location, is still the point distances are measured from; only
    // the result replaces it.
    target = FindNearestAllowed(candidates, *deployment, target);
    if (target == nullptr)
      return;
  }

  deployment->Deploy(target);
  // A deployment that kept its unit placed nothing; it stays pending.
  if (unitDeployment->GetUnit() != nullptr)
    return;
  m_Deployments.erase(pending);
  NoteUnitsChanged();
  // A unit is never its own parent: merging into itself would delete it with its sub-unit.
  if (parent == unit)
    return;

  const bool local = IsLocalPlayersCountry(m_Tag);
  // Only a unit with a single sub-unit and of the parent's own branch is merged. One with three
  // sub-units, or a lone ship under an army, stays a unit and becomes a child below.
  if (unit->GetSubUnitCount() == 1 && unit->IsArmy() == parent->IsArmy() && unit->IsNavy() == parent->IsNavy() &&
      unit->IsAir() == parent->IsAir())
  {
    const CSubUnit* subUnit = unit->GetSubUnits().empty() ? nullptr : unit->GetSubUnits().front().get();
    const CString subUnitName = subUnit != nullptr ? subUnit->GetName() : CString();
    // Units read from a save hold only their count of sub-units so far: the count rises by one either way.
    const int32_t parentCount = parent->GetSubUnitCount();
    parent->AddSubUnit(unit->RemoveSubUnit(subUnit));
    // The count was read before the add and is written outright, so 4 becomes 5 whatever
    // AddSubUnit does to it.
    parent->SetSubUnitCount(parentCount + 1);
    if (local)
    {
      TextVariableList variables = GetTextVariables();
      variables.push_back({"SUB", subUnitName});
      variables.push_back({"OLD", unit->GetName()});
      variables.push_back({"NEW", parent->GetName()});
      PostMessage("TRANSFEREDSUBUNIT", std::move(variables), parent->GetOwner(), NULL_COUNTRY_TAG,
                  parent->GetLocation());
      QueueBrowserUpdate(parent);
    }
    if (!parent->HasLeader() && GetAutomation(AUTOMATION_ASSIGN_LEADERS))
      parent->PickBestLeader();
    // The emptied unit goes last, since the message above still reads its name. With no game state
    // to delete it, it is taken off this country and freed directly.
    if (CCurrentGameState* state = CCurrentGameState::GetExisting())
      state->DeleteUnit(unit, false, 0);
    else
    {
      RemoveUnit(unit);
      delete unit;
    }
    // The unit must not be touched after its deletion, so control may not run on to SetParent.
    return;
  }

  unit->SetParent(parent);
  if (local)
  {
    TextVariableList variables = GetTextVariables();
    variables.push_back({"UNIT", unit->GetName()});
    variables.push_back({"PARENT", parent->GetName()});
    PostMessage("ATTACHEDUNIT", std::move(variables), unit->GetOwner(), NULL_COUNTRY_TAG, unit->GetLocation());
    QueueBrowserUpdate(unit);
  }
}

// Picks a home province for the unit, starting from the acting capital. If that yields a valid
// province other than where it stands, the unit moves there weakened; otherwise it is disbanded.
void CCountry::RehomeUnit(CUnit* unit)
{
  if (unit == nullptr)
    return;
  CProvince* location = unit->GetLocation();
  CProvince* home = GetActingCapitalLocation();
  if (unit->GetUnitKind() != CUnit::KIND_THEATRE)
  {
    const CUnit* theatre = unit->GetTheatreUnit();
    // A theatre unit standing in the same province offers no retreat, so the capital remains the
    // choice.
    if (theatre != nullptr && theatre->GetLocation() != nullptr && theatre->GetLocation() != location)
      home = theatre->GetLocation();
  }
  else if (location != nullptr)
  {
    CProvince* supplier = CCurrentGameState::GetInstance()->GetProvince(location->GetSupplierProvince());
    const CCountry* supplierOwner = supplier != nullptr ? supplier->GetOwner().GetCountry() : nullptr;
    // A supplier province without an owner is accepted; one owned by an enemy is not, and the
    // theatre falls back to the capital.
    if (supplier != nullptr && supplier->GetId() > 0 && (supplierOwner == nullptr || !supplierOwner->IsEnemy(m_Tag)) &&
        supplier != location)
      home = supplier;
  }

  if (home != nullptr && home->GetId() > 0 && home != location)
  {
    if (IsLocalPlayersCountry(m_Tag))
    {
      TextVariableList variables = GetTextVariables();
      variables.push_back({"MESSENGER", GetText(TEXT_TAG, "MESSAGE_HEAD_MARS").ToString(GetDisplayGrammar())});
      variables.push_back({"UNIT", unit->GetName()});
      variables.push_back({"LOCATION", ProvinceName(location)});
      variables.push_back({"NEWHOME", ProvinceName(home)});
      PostMessage("SHATTERED", std::move(variables), CCurrentGameState::GetInstance()->GetLocalCountry(), m_Tag,
                  location);
    }
    unit->LeaveAllCombats();
    unit->SetIdleAnimation(false);
    // Each sub-unit keeps a tenth: raw 3000 * 100 / 1000 gives 300, and fractions are cut off, so
    // raw 9 becomes 0. The product is taken in 64 bits because it could overflow 32.
    for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
      subUnit->SetManpowerStrength(CFixedPoint::FromRaw(static_cast<int32_t>(
          int64_t{subUnit->GetManpowerStrength().GetRaw()} * SHATTERED_STRENGTH.GetRaw() / 1000)));
    unit->MoveTo(home);
    return;
  }

  // The parent is read before detaching, as the children are handed up to it.
  if (CUnit* parent = unit->GetParent())
  {
    unit->DetachFromParent(true);
    // This is a copy, so giving the children a new parent cannot disturb the loop by changing the
    // unit's own list.
    const CList<CUnit*> children = unit->GetChildren();
    for (CUnit* child : children)
      child->SetParent(parent);
  }
  CCurrentGameState::GetInstance()->QueueUnitDeletion(unit->GetId());
}
