/*
 * Carries armies over the sea in two missions that store no phase: each Update works out the next
 * step from where the fleet is, whether it fights, moves or returns, and whether units are aboard.
 * The transport empties its hold in port with one call, while the invasion gives units aboard
 * their own paths and waits off the coast for the outcome. The landing zone is the invasion's one
 * lasting state, so Start or a save has to supply it before the fleet can sail.
 */
#include "orders/transportorders.h"

#include "combat/combatmanager.h"
#include "country/country.h"
#include "map/adjacencyrecord.h"
#include "map/areas.h"
#include "map/pathfind.h"
#include "map/provincetemplate.h"
#include "orders/order_local.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "unit/unit.h"

#include <vector>

namespace
{
bool IsLand(const CProvince* province)
{
  return province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsLand();
}

// Not the opposite of IsLand: a null province or one without a template fails both tests.
bool IsSea(const CProvince* province)
{
  return province != nullptr && province->GetTemplate() != nullptr && !province->GetTemplate()->IsLand();
}

CProvince* StateProvince(int32_t id)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr && id > 0 ? state->GetProvince(id) : nullptr;
}

bool HasNavalBase(const CProvince* province) { return province != nullptr && province->GetNavalBaseLevel() > CFixedPoint(); }

bool IsAway(const CUnit& fleet) { return fleet.GetLocation() != GetBaseProvince(fleet); }

bool PathBeginsAt(const CUnit& unit, const CProvince* province)
{
  return province != nullptr && !unit.GetPath().empty() && unit.GetPath().front() == province->GetId();
}

// A carried army may not move while at sea, which would keep every landing aboard: from the sea the army may
// land where it may enter, next to it.
bool MayLand(const CUnit& unit, const CProvince& target)
{
  const CProvince* here = unit.GetLocation();
  if (here == nullptr || IsLand(here))
    return unit.CanMoveInto(&target);
  return unit.MayEnter(&target) && here->GetTemplate() != nullptr && here->GetTemplate()->IsAdjacentTo(target.GetId());
}

bool IsAtWar(const CCountryTag& a, const CCountryTag& b)
{
  const CCountry* country = a.GetCountry();
  return country != nullptr && b.IsValid() && country->IsAtWarWith(b);
}
} // namespace

int32_t CountHostileLandSubUnits(const CList<CUnit*>& units, const CCountryTag& tag)
{
  int32_t count = 0;
  for (const CUnit* unit : units)
  {
    if (unit == nullptr || unit->IsNavy() || unit->IsAir() || unit->GetOwner() == tag)
      continue;
    // The total is in sub-units, not armies: one hostile army of four adds 4.
    if (IsAtWar(unit->GetOwner(), tag) || IsRebelTag(unit->GetOwner()) || IsRebelTag(tag))
      count += static_cast<int32_t>(unit->GetSubUnits().size());
  }
  return count;
}

// --- Transport ---

int32_t CNavalTransportOrder::GetType() const { return KEYWORD_TRANSPORT; }

bool CNavalTransportOrder::IsValid() const
{
  const CUnit* fleet = GetUnit();
  return fleet != nullptr && !fleet->IsInCombat() && HasNavalBase(GetProvince()) && IsTargetInRange() &&
         fleet->MayEnter(GetProvince());
}

bool CNavalTransportOrder::Update()
{
  CUnit* fleet = GetUnit();
  CNavy* navy = fleet != nullptr ? fleet->AsNavy() : nullptr;
  if (navy == nullptr || GetBaseProvince(*fleet) == nullptr)
    return false;
  if (fleet->IsInCombat())
    return true;
  // Clears the naval return flag of a fleet at its base.
  CNavalOrder::Update();
  if (IsReturningToBase())
    return true;
  CProvince* target = GetProvince();
  // Access is asked anew on each step, since it can end during the voyage. A fleet already home
  // just waits and keeps the order.
  if (!fleet->MayEnter(target))
  {
    if (IsAway(*fleet))
      ReturnToBase();
    return true;
  }
  if (fleet->IsMoving())
    return true;
  if (!IsAway(*fleet))
  {
    if (navy->IsTransporting())
      RouteFleetIfElsewhere(target, *fleet, true, false);
  }
  else if (fleet->GetLocation() == target)
  {
    // Unloading and leaving are separate steps: the fleet turns home on a later Update that finds
    // nobody aboard.
    if (navy->IsTransporting())
      navy->UnloadAll();
    else
      ReturnToBase();
  }
  else
    RouteFleetIfElsewhere(target, *fleet, true, false);
  return true;
}

// --- Invasion ---

int32_t CNavalInvasionOrder::GetType() const { return KEYWORD_INVASION; }

void CNavalInvasionOrder::WriteMembers(ScriptWriter& writer) const
{
  CNavalOrder::WriteMembers(writer);
  if (m_Landing != nullptr)
    writer.WriteMember(KEYWORD_TRANSPORT, m_Landing->GetId());
}

void CNavalInvasionOrder::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key != KEYWORD_TRANSPORT)
  {
    CNavalOrder::ReadMember(reader, key);
    return;
  }
  int32_t id = 0;
  if (ReadStateProvinceId(reader, id))
    m_Landing = StateProvince(id);
}

bool CNavalInvasionOrder::IsValid() const
{
  const CUnit* fleet = GetUnit();
  const CNavy* navy = fleet != nullptr ? fleet->AsNavy() : nullptr;
  if (navy == nullptr || fleet->IsInCombat() || !IsLand(GetProvince()) || !IsTargetInRange() || !navy->IsTransporting())
    return false;
  // Only the first unit's access is checked here; Land tests the units one by one.
  const CUnit* first = navy->GetTransportedUnits().GetHeadData();
  return first != nullptr && first->MayEnter(GetProvince());
}

void CNavalInvasionOrder::Start()
{
  const CUnit* fleet = GetUnit();
  const CProvince* target = GetProvince();
  if (fleet == nullptr || target == nullptr || target->GetTemplate() == nullptr)
    return;
  CFixedPoint chosen;
  for (const CAdjacency& adjacency : target->GetTemplate()->GetAdjacencies())
  {
    CProvince* zone = StateProvince(adjacency.neighbour);
    if (!IsSea(zone) || !fleet->CanMoveInto(zone))
      continue;
    CFixedPoint distance;
    target->GetNavalDistance(zone->GetId(), distance);
    // A zero in chosen counts as nothing measured yet, so a zone left from before gives way to the
    // first that qualifies, but stays if none does. Distances 5, 3, 4 pick the second zone; 0 then
    // 7 picks the one at 7.
    if (m_Landing == nullptr || distance < chosen || chosen == CFixedPoint())
    {
      m_Landing = zone;
      chosen = distance;
    }
  }
}

// Runs again on later Updates while units are aboard, so it must leave alone what earlier runs set
// going.
bool CNavalInvasionOrder::Land(CNavy& fleet)
{
  CProvince* target = GetProvince();
  const CCountryTag& owner = fleet.GetOwner();
  const CCountry* country = owner.GetCountry();
  std::vector<CProvince*> sides;
  for (const CAdjacency& adjacency : target->GetTemplate()->GetAdjacencies())
  {
    CProvince* side = StateProvince(adjacency.neighbour);
    // A side target has to border the landing zone as well as the target, since units go there
    // straight from the sea, and hold no hostile land units.
    if (adjacency.kind == ADJACENCY_IMPASSABLE || !IsLand(side) || side->GetOwnerArea() == nullptr ||
        !side->GetOwnerArea()->IsValid() ||
        country == nullptr || !country->IsEnemy(side->GetController()) ||
        !side->GetTemplate()->IsAdjacentTo(m_Landing->GetId()) ||
        CountHostileLandSubUnits(side->GetUnits(), owner) != 0)
      continue;
    sides.push_back(side);
  }
  const CList<CUnit*>& aboard = fleet.GetTransportedUnits();
  int32_t committed = 0;
  for (const CUnit* unit : aboard)
    if (PathBeginsAt(*unit, target))
      ++committed;
  size_t nextSide = 0;
  // Landing units leave the list they are walked in.
  std::vector<CUnit*> units;
  for (CUnit* unit : aboard)
    units.push_back(unit);
  for (CUnit* unit : units)
  {
    if (unit->IsInCombat())
      continue;
    // One unfit or barred unit calls off the whole landing, even after others were given paths in
    // this loop. The test comes before the one for movement, so a unit already under way can
    // trigger it too.
    if (!unit->IsFitForCombat() || !MayLand(*unit, *target))
    {
      ReturnToBase();
      return false;
    }
    if (unit->IsMoving())
      continue;
    const int32_t defenders = CountHostileLandSubUnits(target->GetUnits(), owner);
    // Both bounds must be passed before a unit is diverted. With 2 defenders the first decides:
    // committed must exceed 8. With 10 the second does: it must exceed 20, not just 16. Against an
    // empty target it has to reach 7.
    if (!sides.empty() && defenders + 6 < committed && 2 * defenders < committed)
    {
      PlanUnitPath(CSafeNavalPathFind(), *unit, sides[nextSide]);
      nextSide = (nextSide + 1) % sides.size();
    }
    else
    {
      PlanUnitPath(CSafeNavalPathFind(), *unit, target);
      committed += static_cast<int32_t>(unit->GetSubUnits().size());
    }
  }
  return true;
}

bool CNavalInvasionOrder::Update()
{
  CUnit* fleet = GetUnit();
  CNavy* navy = fleet != nullptr ? fleet->AsNavy() : nullptr;
  if (navy == nullptr || GetBaseProvince(*fleet) == nullptr)
    return false;
  if (fleet->IsInCombat())
    return true;
  // The base class clears the return flag before false is returned: an invasion is over once home,
  // where a transport stays on its order.
  if (IsNavalReturn() && fleet->GetLocation() == GetBaseProvince(*fleet))
  {
    CNavalOrder::Update();
    return false;
  }
  if (IsReturningToBase() || fleet->IsMoving())
    return true;
  CProvince* target = GetProvince();
  if (fleet->GetLocation() != m_Landing || target == nullptr)
  {
    if (!navy->IsTransporting())
    {
      ReturnToBase();
      return false;
    }
    if (m_Landing != nullptr)
      RouteFleetIfElsewhere(m_Landing, *fleet, true, false);
    return true;
  }
  if (navy->IsTransporting())
    return Land(*navy);
  // With the hold empty, the mission hangs on the target's controller: peace, or a change of hands
  // that leaves no war with it, sends the fleet home.
  if (!IsAtWar(fleet->GetOwner(), target->GetController()))
  {
    ReturnToBase();
    return false;
  }
  if (!target->HasCombat(1))
  {
    // A single unit retreating toward the landing zone is enough to keep the fleet there for it.
    for (const CUnit* unit : target->GetUnits())
      if (unit->IsRetreating() && PathBeginsAt(*unit, m_Landing))
        return true;
    ReturnToBase();
  }
  return true;
}
