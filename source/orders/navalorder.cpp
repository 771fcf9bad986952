/*
 * Runs the hourly logic that fleet missions share and the route helpers they call.
 * BeginMissionHour settles whether a mission may act, asking NeedsRepairs and, on a yes, sending
 * the fleet off through GoToNearestNavalBase. Courses are set through RouteFleet or PlanUnitPath,
 * and both end in AddUnitPathLeg, which hands the found path to the unit. The naval return flag
 * and priority are kept beside the base order's own values under the same keys, so saving and
 * loading depend on the order in which those keys are written.
 */
#include "orders/navalorder.h"

#include "combat/combatmanager.h"
#include "country/country.h"
#include "map/pathfind.h"
#include "map/provincetemplate.h"
#include "orders/order_local.h"
#include "orders/ordertype.h"
#include "politics/faction.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitbase.h"

#include <vector>

namespace
{
// Null and a province without a template both count as not land, so a caller that needs certain
// sea has to test for the template itself, as FindNearestListedProvince does.
bool IsLand(const CProvince* province)
{
  return province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsLand();
}

CProvince* StateProvince(int32_t id)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetProvince(id) : nullptr;
}
} // namespace

// Counting here fills m_Counts before the order can be saved; with a null unit the counts stay 0.
CNavalOrder::CNavalOrder(CUnit* unit, CProvince* target) : COrder(unit, target) { CountShips(); }

void CNavalOrder::WriteMembers(ScriptWriter& writer) const
{
  // The base has to write first: ReadMember tells the two return_to_base and priority keys apart
  // by their order alone, so writing the naval pair earlier would swap the values on load.
  COrder::WriteMembers(writer);
  writer.WriteMember(KEYWORD_RETURN_TO_BASE, m_NavalReturn);
  writer.WriteMember(KEYWORD_PRIORITY, m_NavalPriority);
  writer.WriteMember(KEYWORD_CAPITAL, m_Counts.capital);
  writer.WriteMember(KEYWORD_SUB_UNIT, m_Counts.submarines);
  writer.WriteMember(KEYWORD_OTHER, m_Counts.other);
  writer.WriteMember(KEYWORD_TARGETING_MODE, m_TargetingMode);
}

void CNavalOrder::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_RETURN_TO_BASE:
    // The test sees the count before the increment: 0 sends the first key to the base and copies
    // its value, a later key goes to m_NavalReturn alone. A base yes followed by a naval no sets
    // both to yes, then the naval flag to no.
    if (m_ReturnKeysRead++ == 0)
    {
      // A block of the order base alone gives the naval flag the same.
      COrder::ReadMember(reader, key);
      m_NavalReturn = COrder::IsReturningToBase();
    }
    else
      reader.ReadBool(m_NavalReturn);
    return;
  case KEYWORD_PRIORITY:
    // Works like the return flag: base priority 3 followed by naval priority 7 sets both to 3,
    // then m_NavalPriority to 7.
    if (m_PriorityKeysRead++ == 0)
    {
      COrder::ReadMember(reader, key);
      m_NavalPriority = GetPriority();
    }
    else
      reader.ReadInt(m_NavalPriority, INT32_MIN, INT32_MAX);
    return;
  case KEYWORD_CAPITAL: reader.ReadInt(m_Counts.capital, INT32_MIN, INT32_MAX); return;
  case KEYWORD_SUB_UNIT: reader.ReadInt(m_Counts.submarines, INT32_MIN, INT32_MAX); return;
  case KEYWORD_OTHER: reader.ReadInt(m_Counts.other, INT32_MIN, INT32_MAX); return;
  case KEYWORD_TARGETING_MODE: reader.ReadInt(m_TargetingMode, INT32_MIN, INT32_MAX); return;
  default: COrder::ReadMember(reader, key); return;
  }
}

bool CNavalOrder::IsTargetInRange() const
{
  return GetUnit() != nullptr && GetUnit()->IsProvinceInRange(GetProvince(), this);
}

bool CNavalOrder::Update()
{
  CUnit* fleet = GetUnit();
  const CProvince* base = fleet != nullptr ? GetBaseProvince(*fleet) : nullptr;
  if (base == nullptr)
    return false;
  // This is the naval flag, which ReadMember sets, and not the COrder flag that BeginMissionHour
  // asks about. A fleet still on its way home keeps the order.
  if (m_NavalReturn && fleet->GetLocation() == base)
  {
    m_NavalReturn = false;
    return false;
  }
  return true;
}

CString CNavalOrder::GetStatusText() const
{
  CString text = GetOrderName(GetOrderTypeIndex(GetType()));
  text += " :";
  if (GetProvince() != nullptr)
    text += GetProvince()->GetName();
  return text;
}

void CNavalOrder::CountShips()
{
  // Starting from zero makes repeated calls agree, and it replaces counts read from a save.
  m_Counts = SShipCounts();
  const CUnit* fleet = GetUnit();
  if (fleet == nullptr)
    return;
  for (const auto& sub : fleet->GetSubUnits())
  {
    if (!sub->IsShip())
      continue;
    const CSubUnitDefinition& type = sub->GetDefinition();
    // The tests run in order, so a type that is both capital and submarine counts as capital. With
    // 2 capital ships, 3 submarines, 1 transport and 4 ships of other types the counts are 2, 3
    // and 4.
    if (type.IsCapital())
      ++m_Counts.capital;
    else if (type.IsSub())
      ++m_Counts.submarines;
    else if (!type.IsTransport())
      ++m_Counts.other;
  }
}

CNavalOrder::SShipCounts CNavalOrder::GetShipCounts()
{
  CountShips();
  return m_Counts;
}

bool CNavalOrder::NeedsRepairs() const
{
  const CUnit* fleet = GetUnit();
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (fleet == nullptr || state == nullptr || state->IsAIControlled(fleet->GetOwner()))
    return false;
  // Raw values are thousandths: a ship may lose 0.25 of its strength by default, 0.5 in stance 0
  // and 0.1 in stance 2.
  CFixedPoint threshold = CFixedPoint::FromRaw(250);
  if (GetStance() == 0)
    threshold = CFixedPoint::FromRaw(500);
  else if (GetStance() == 2)
    threshold = CFixedPoint::FromRaw(100);
  int32_t damaged = 0;
  int32_t sound = 0;
  for (const auto& ship : fleet->GetSubUnits())
  {
    const CFixedPoint most = ship->GetMaxEquipmentStrength();
    const CFixedPoint loss = (most - ship->GetEquipmentStrength()) / most;
    // A loss equal to the threshold is still sound: by default a ship at 75 of 100 is sound and
    // one at 74 is damaged.
    if (loss > threshold)
      ++damaged;
    else
      ++sound;
  }
  return damaged >= sound;
}

void CNavalOrder::GoToNearestNavalBase()
{
  CUnit* fleet = GetUnit();
  // A moving fleet is left alone, so calling this hour after hour does not replace the route it is
  // already sailing.
  if (fleet == nullptr || fleet->IsInCombat() || fleet->IsMoving() || fleet->GetLocation() == nullptr ||
      IsLand(fleet->GetLocation()))
    return;
  std::vector<const CCountry*> candidates;
  const CCountry* owner = fleet->GetOwner().GetCountry();
  if (owner == nullptr)
    return;
  if (owner->HasFaction())
  {
    for (const CCountryTag& member : owner->GetFaction()->GetMembers())
      if (const CCountry* country = member.GetCountry())
        candidates.push_back(country);
  }
  else
    candidates.push_back(owner);
  CProvince* best = nullptr;
  // Serves as an upper limit as well as a start value: a base 999999 or farther away is not
  // chosen. The strict comparison below keeps the first of two equally near bases.
  CFixedPoint nearest(999999);
  for (const CCountry* country : candidates)
    for (CProvince* base : country->GetNavalBases())
    {
      CFixedPoint distance;
      base->GetNavalDistance(fleet->GetLocation()->GetId(), distance);
      if (distance < nearest)
      {
        nearest = distance;
        best = base;
      }
    }
  if (best != nullptr)
    PlanUnitPath(CSafeNavalPathFind(), *fleet, best);
}

bool CNavalOrder::IsInPatrolArea(const CProvince*) const
{
  const CUnit* fleet = GetUnit();
  const CProvince* target = GetProvince();
  if (fleet == nullptr || target == nullptr || fleet->GetLocation() == nullptr)
    return false;
  return fleet->GetLocation() == target ||
         (target->GetTemplate() != nullptr && target->GetTemplate()->IsAdjacentTo(fleet->GetLocation()->GetId()));
}

CNavalOrder::EHourStart CNavalOrder::BeginMissionHour()
{
  CUnit* fleet = GetUnit();
  if (fleet == nullptr || GetBaseProvince(*fleet) == nullptr)
    return HOUR_END_ORDER;
  // Battle and a return under way are tested before repairs, so a damaged fleet in combat gets
  // HOUR_HOLD and not HOUR_REPAIRING.
  if (fleet->IsInCombat() || IsReturningToBase())
    return HOUR_HOLD;
  if (NeedsRepairs())
  {
    // The answer is HOUR_REPAIRING even when no course gets set, for example because the fleet is
    // already moving.
    GoToNearestNavalBase();
    return HOUR_REPAIRING;
  }
  return HOUR_ACT;
}

CUnit* FindInterceptTarget(CUnit& fleet, const CProvince* province, const COrder*)
{
  if (province == nullptr || IsLand(province))
    return nullptr;
  const CCountry* owner = fleet.GetOwner().GetCountry();
  CUnit* best = nullptr;
  CFixedPoint bestRatios;
  for (CUnit* unit : province->GetUnits())
  {
    const CCountry* other = unit->GetOwner().GetCountry();
    // Equal combat value still qualifies: a fleet of value 10 may pick an enemy of 10 but not one
    // of 11.
    if (unit == &fleet || other == nullptr || owner == nullptr || !other->IsAtWarWith(fleet.GetOwner()) ||
        !CCombatManager::CheckInterception(fleet, *unit) || unit->GetCombatValue() > fleet.GetCombatValue())
      continue;
    const CFixedPoint ratios = unit->SumStrengthRatios();
    // The null test lets the first candidate in whatever its ratios, since bestRatios holds
    // nothing to compare with until then.
    if (best == nullptr || ratios > bestRatios)
    {
      best = unit;
      bestRatios = ratios;
    }
  }
  return best;
}

void SweepArea(CUnit& fleet, CProvince& target, int32_t& index, const COrder* rangeOrder)
{
  const CProvinceTemplate* shape = target.GetTemplate();
  const int32_t count = shape != nullptr ? shape->GetAdjacencyCount() : 0;
  // A missing template gives count 0, so an index of 0 or more ends here and shape is not used
  // below. With 3 neighbours, calls at index 0, 1 and 2 try the neighbours, and the call at 3
  // heads back to the target.
  if (index >= count)
  {
    RouteFleetIfElsewhere(&target, fleet, true, false);
    index = 0;
    return;
  }
  // The index moves on before the neighbour is checked; otherwise an unusable neighbour would be
  // tried again on each call and the sweep would stall.
  CProvince* goal = StateProvince(shape->GetAdjacency(index++).neighbour);
  if (goal == nullptr || IsLand(goal) || (rangeOrder != nullptr && !fleet.IsProvinceInRange(goal, rangeOrder)))
    return;
  RouteFleetIfElsewhere(goal, fleet, true, false);
}

bool RouteFleet(CProvince* province, CUnit& fleet, CProvince* from, bool safe, bool replace, bool stay)
{
  // The entry test comes before the search, so no path is planned into a province the fleet cannot
  // enter.
  if (province == nullptr || (stay && fleet.GetLocation() == province) || !fleet.CanMoveInto(province))
    return false;
  return safe ? AddUnitPathLeg(CSafeNavalPathFind(), fleet, from, province, replace)
              : AddUnitPathLeg(CPathFind(), fleet, from, province, replace);
}

bool RouteFleetIfElsewhere(CProvince* province, CUnit& fleet, bool safe, bool stay)
{
  // False here means there is nothing to do, while false from RouteFleet can mean no way was
  // found; the caller cannot tell the two apart.
  if (province == fleet.GetLocation())
    return false;
  return RouteFleet(province, fleet, fleet.GetLocation(), safe, true, stay);
}

CProvince* FindNearestListedProvince(const CProvince* from, const CList<int32_t>& ids, bool sea)
{
  if (from == nullptr)
    return nullptr;
  CProvince* best = nullptr;
  CFixedPoint nearest;
  for (const int32_t id : ids)
  {
    CProvince* province = StateProvince(id);
    // The template test is needed because IsLand is false without one, which would let such a
    // province pass as sea. With sea true land is skipped, with sea false the sea is.
    if (province == nullptr || province->GetTemplate() == nullptr || IsLand(province) == sea)
      continue;
    CFixedPoint distance;
    from->GetNavalDistance(id, distance);
    if (best == nullptr || distance < nearest)
    {
      best = province;
      nearest = distance;
    }
  }
  return best;
}
