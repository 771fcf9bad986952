// The theatre agent's embarkation: the units bound for the debark province walk to the embark port, transport
// fleets gather there until they can lift them, the units board, the fleets at the port merge, and the loaded fleet
// sails (as an invasion, with escorts, where it may not enter); and the unit events that move a transport on.
#include "ai/aiunit.h"

#include "ai/ai.h"
#include "ai/aiunitland_local.h"
#include "commands/structurecommands.h"
#include "commands/unitcommands.h"
#include "config/defines.h"
#include "core/log.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "map/areas.h"
#include "map/provincetemplate.h"
#include "orders/fleetorders.h"
#include "orders/order.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitlist.h"
#include "unit/unitplan.h"
#include "unit/unitqueries.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
using ai::AreaOf;
using ai::NavalDistance;
using ai::ProvinceById;
using ai::SameCountry;
using ai::Value;

// Start value of the lowest-score searches below: a candidate must score under it, so a search
// that meets nothing lower ends with a null pick.
constexpr float NO_SCORE = 1000000.0f;


// An order alone is not enough: a unit holding an order that is not active still counts as idle.
bool IsUnderWay(const CUnit& unit)
{
  const COrder* order = unit.GetOrder();
  return order != nullptr && order->IsActive();
}

// Stops at the first sub-unit whose definition key equals one of the names.
bool HasSubUnitOf(const CUnit& unit, std::initializer_list<const char*> keys)
{
  for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
    for (const char* key : keys)
      if (subUnit->GetDefinition().GetKey() == key)
        return true;
  return false;
}

// Adds one for each match of a sub-unit with a name, so the names passed should differ from one
// another.
int32_t CountSubUnitsOf(const CUnit& unit, std::initializer_list<const char*> keys)
{
  int32_t count = 0;
  for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
    for (const char* key : keys)
      if (subUnit->GetDefinition().GetKey() == key)
        ++count;
  return count;
}

// Counts carried air units, not the wings inside them.
int32_t CarriedAirUnits(const CNavy& fleet)
{
  int32_t count = 0;
  for (const CUnit* carried : fleet.GetTransportedUnits())
    count += carried->IsAir() ? 1 : 0;
  return count;
}

// A fleet's strength in battle, as the naval phase will weigh it; none counted until it does.
float FleetStrength(const CUnit& fleet) { return static_cast<float>(ai::CombatStrengthOf(fleet)) / 1000.0f; }
} // namespace

// Works in three steps: send the armies to the port or aboard, call in fleets until their capacity
// covers the weight, then merge the fleets in port or, with nothing to merge, try to sail. The
// result is true when an army was moved or put aboard or a merge was posted; calling a fleet or
// sailing does not set it.
bool CAIUnit::ProcessEmbarkation(const CList<CArmy*>& waiting, CProvince* embark, CProvince* debark)
{
  Step("CAIUnit::ProcessEmbarkation");
  if (m_AI == nullptr || embark == nullptr || debark == nullptr)
    return false;
  const bool logging = IsLogCategoryEnabled(LOG_AI);
  const COwnerArea* embarkArea = AreaOf(embark);
  bool result = false;
  float needed = 0.0f;
  for (CArmy* army : waiting)
  {
    if (GetTransportTarget(*army) != debark->GetId())
      continue;
    // The destination goes before the location, so an army that has already been sent to another
    // area is not called back to the port.
    const CProvince* destination = m_AI->GetUnitDestination(army);
    const CProvince* heading = destination != nullptr ? destination : army->GetLocation();
    if (AreaOf(heading) != embarkArea || army->IsTransported() || army->IsInCombat() || army->IsRetreating())
      continue;
    // Armies still marching count too, so the fleets are called before the troops stand in the
    // port.
    needed += Value(army->GetAggregateType().GetTransportWeight());
    // This also holds for an army still on its way to the port: EmbarkUnit turns it down by its
    // location, and no second move order is issued. The call stands left of the "or" so that an
    // earlier success cannot skip it.
    if (heading == embark)
      result = EmbarkUnit(army) || result;
    else
    {
      m_AI->MoveUnit(army, embark->GetId(), 0, true, true, nullptr);
      if (logging)
        KLOG(LOG_AI) << "ProcessTransportaton embark move " << GetCountryTag().GetTag() << " " << army->GetName()
                     << " " << embark->GetName() << std::endl;
      result = true;
    }
  }

  float available = 0.0f;
  // Whole capacity is summed here, for idle fleets whose heading is the port.
  for (const CNavy* fleet : m_TransportNavies)
    if (!IsUnderWay(*fleet) && GetUnitHeading(fleet, false) == embark)
      available += static_cast<float>(fleet->GetTransportCapacity());
  // Keeps a fleet from being picked twice in this pass, whatever its heading reports after the
  // move order. Each turn of the loop therefore adds a new fleet or breaks off, and the loop must
  // end.
  std::vector<const CNavy*> sent;
  while (needed > available)
  {
    CNavy* best = nullptr;
    float bestScore = NO_SCORE;
    for (CNavy* fleet : m_TransportNavies)
    {
      if (GetUnitHeading(fleet, false) == embark || (IsUnderWay(*fleet) && m_AI->IsUnitEngaged(fleet)) ||
          std::find(sent.begin(), sent.end(), fleet) != sent.end())
        continue;
      float strength = 0.0f;
      float organisation = 0.0f;
      GetAverageStrengthAndOrganisation(*fleet, strength, organisation);
      // Poor condition makes a fleet seem further away. At full strength and organisation the
      // factor is 1; at half of both it is 2 * (0.5 + 0.5) + 1 = 3, so a distance of 100 scores
      // 300.
      const float score =
          NavalDistance(fleet->GetLocation(), embark) * (2.0f * ((1.0f - strength) + (1.0f - organisation)) + 1.0f);
      if (score < bestScore)
      {
        best = fleet;
        bestScore = score;
      }
    }
    // No fleet is left to call: the shortfall stays, and the fleets already in port are still
    // dealt with below.
    if (best == nullptr)
      break;
    m_AI->MoveUnit(best, embark->GetId(), 0, false, false, nullptr);
    if (logging)
      KLOG(LOG_AI) << "ProcessTransportation TP " << GetCountryTag().GetTag() << " " << best->GetName() << " "
                   << embark->GetName() << std::endl;
    available += static_cast<float>(best->GetTransportCapacity());
    sent.push_back(best);
  }

  for (CNavy* fleet : m_TransportNavies)
    if (!IsUnderWay(*fleet) && fleet->GetLocation() == embark)
    {
      // One idle fleet in port is enough to start this, since the merge itself gathers the
      // transport fleets there. When a merge is posted, sailing is left to a later call.
      const bool merged = MergeTransportFleets();
      if (!merged)
        SailTransportFleet(fleet);
      result = result || merged;
      break;
    }
  return result;
}

// Loads the unit onto the first fleet in the embark port that belongs to this agent, is one of its
// transport fleets and can take it. A unit not yet standing in the port is refused, so callers may
// try early.
bool CAIUnit::EmbarkUnit(CUnit* unit)
{
  const CUnit* own = GetUnit();
  if (unit == nullptr || own == nullptr || unit->IsTransported() || m_AI == nullptr)
    return false;
  const CUnitPlan& plan = own->GetPlan();
  const CProvince* embark = ProvinceById(plan.GetEmbark());
  if (plan.GetDebark() <= 0 || embark == nullptr || unit->GetLocation() != embark)
    return false;
  for (CUnit* standing : embark->GetUnits())
  {
    CNavy* fleet = standing->AsNavy();
    if (fleet == nullptr || fleet->FindNearestAIUnit() != this || !fleet->CanLoadUnit(*unit) ||
        !m_TransportNavies.Contains(fleet))
      continue;
    Post(std::make_unique<CLoadArmyCommand>(unit, fleet));
    m_AI->GetUnitRecord(*fleet).loading = true;
    return true;
  }
  return false;
}

// Puts misdirected armies ashore and then joins the transport fleets in port. True means that a
// merge was posted; unloading alone still returns false.
bool CAIUnit::MergeTransportFleets()
{
  const CUnit* own = GetUnit();
  const CCountry* country = GetCountry();
  if (own == nullptr || country == nullptr)
    return false;
  const CUnitPlan& plan = own->GetPlan();
  const CProvince* embark = ProvinceById(plan.GetEmbark());
  if (plan.GetDebark() <= 0 || embark == nullptr)
    return false;
  CList<CUnit*> fleets;
  for (CUnit* standing : embark->GetUnits())
  {
    CNavy* fleet = standing->AsNavy();
    if (fleet == nullptr || !m_TransportNavies.Contains(fleet))
      continue;
    fleets.Append(fleet);
    // An army whose transport target is no longer the plan's debark province would be carried to
    // the wrong place, so it is unloaded while the fleet is in port, ahead of any merge command.
    for (const CUnit* carried : fleet->GetTransportedUnits())
      if (const CArmy* army = carried->AsArmy(); army != nullptr && GetTransportTarget(*army) != plan.GetDebark())
        Post(std::make_unique<CUnloadArmyCommand>(army));
  }
  if (fleets.GetSize() < 2 || !country->CanMergeUnits(fleets))
    return false;
  std::vector<const CUnit*> merged;
  for (const CUnit* fleet : fleets)
    merged.push_back(fleet);
  Post(std::make_unique<CMergeCommand>(merged));
  return true;
}

// Decides whether a loaded fleet leaves now and under which order. It first weighs the armies
// still waiting, then, for a debark province the fleet may not enter, the escorts. False means
// that the fleet stays for now; the arrival and loading events or the next embarkation pass ask
// again.
bool CAIUnit::SailTransportFleet(CUnit* unit)
{
  CNavy* fleet = unit != nullptr ? unit->AsNavy() : nullptr;
  const CUnit* own = GetUnit();
  const CCountry* country = GetCountry();
  if (fleet == nullptr || own == nullptr || country == nullptr || m_AI == nullptr || !fleet->IsTransporting())
    return false;
  const CUnitPlan& plan = own->GetPlan();
  CProvince* debark = ProvinceById(plan.GetDebark());
  const CProvince* embark = ProvinceById(plan.GetEmbark());
  if (debark == nullptr || embark == nullptr)
    return false;
  const COwnerArea* embarkArea = AreaOf(embark);

  // Two measures of room: what is left on this fleet alone, and that plus the whole capacity of
  // the agent's other transport fleets.
  const float free = static_cast<float>(fleet->GetTransportCapacity() - GetTotalTransportWeight(fleet->GetTransportedUnits()));
  float fleetFree = free;
  for (const CNavy* other : m_TransportNavies)
    if (other != fleet)
      fleetFree += static_cast<float>(other->GetTransportCapacity());
  int32_t total = 0;
  int32_t loaded = 0;
  bool fits = false;
  bool hasChildren = false;
  // Stays this high when no waiting army fits this fleet, which puts it far beyond the limit of 50
  // tested below.
  float earliest = 100000000.0f;
  for (const CArmy* army : m_Armies)
  {
    if (GetTransportTarget(*army) != debark->GetId())
      continue;
    const CProvince* destination = m_AI->GetUnitDestination(army);
    if (AreaOf(destination != nullptr ? destination : army->GetLocation()) != embarkArea)
      continue;
    // Progress is measured in sub-units, so total equals loaded only when all the armies bound
    // from this area are aboard.
    const auto subUnits = static_cast<int32_t>(army->GetSubUnits().size());
    total += subUnits;
    if (army->IsTransported())
    {
      loaded += subUnits;
      continue;
    }
    const auto weight = static_cast<float>(army->GetTransportWeight());
    fits = fits || fleetFree >= weight;
    hasChildren = hasChildren || !army->GetChildren().IsEmpty();
    // An army too heavy for this fleet's remaining room cannot be a reason to wait for its
    // arrival.
    if (free < weight)
      continue;
    // Arrival is distance over speed: 200 away at speed 4 gives 50, which is still waited for.
    // Strategic redeployment adds its base speed times the infrastructure of the present province.
    float speed = Value(army->GetAggregateType().GetMaximumSpeed());
    if (army->GetOrderType() == KEYWORD_STRATEGIC_REDEPLOYMENT && army->GetLocation() != nullptr)
      speed += Value(GetDefine(DEFINE_MILITARY_STRAT_REDEP_BASE_SPEED)) * Value(army->GetLocation()->GetInfrastructure());
    if (speed > 0.0f && army->GetLocation() != nullptr)
      earliest = std::min(earliest, static_cast<float>(army->GetLocation()->GetDistanceTo(embark)) / speed);
  }
  const bool landing = !fleet->CanEnter(debark);
  // With armies left behind, an invasion waits as long as one of them fits the agent's fleets,
  // while a plain transport waits only for an arrival within 50. If none fits, an invasion still
  // waits when the country as a whole has more transport capacity than this agent can offer.
  if (total != loaded)
  {
    if (fits)
    {
      if (landing || earliest <= 50.0f)
        return false;
    }
    else if (landing && fleetFree < static_cast<float>(::GetTotalTransportCapacity(country->GetUnits())))
      return false;
  }

  int32_t order = KEYWORD_TRANSPORT;
  CProvince* target = debark;
  if (landing)
  {
    if (plan.GetNavalStance() == 0)
      return false;
    float strength = FleetStrength(*fleet);
    // Escorts are sought only against more than double the fleet's strength, but then until the
    // enemy is matched: a fleet of 10 sails alone against 18, yet against 25 it gathers escorts up
    // to 25.
    if (m_EnemyNavalStrength > 0.0f && m_EnemyNavalStrength > 2.0f * strength)
    {
      // Fleets already ordered to join count first, so a repeated call does not send for the same
      // strength again.
      for (const CNavy* other : m_Navies)
        if (const auto* join = dynamic_cast<const CJoinFleetOrder*>(other->GetOrder());
            join != nullptr && join->GetFleet() == fleet)
          strength += FleetStrength(*other);
      bool escortSent = false;
      std::vector<const CNavy*> picked;
      while (m_EnemyNavalStrength > strength)
      {
        CNavy* best = nullptr;
        float bestScore = NO_SCORE;
        for (CNavy* other : m_Navies)
        {
          if (other == fleet || std::find(picked.begin(), picked.end(), other) != picked.end())
            continue;
          // A busy fleet may be taken off convoy escort or patrol, but off no other active order.
          if (IsUnderWay(*other) && other->GetOrderType() != KEYWORD_CONVOY_ESCORT &&
              other->GetOrderType() != KEYWORD_PATROL)
            continue;
          float otherStrength = 0.0f;
          float organisation = 0.0f;
          GetAverageStrengthAndOrganisation(*other, otherStrength, organisation);
          if (otherStrength < 0.5f || organisation < 0.5f || HasSubUnitOf(*other, {"transport_ship", "submarine"}))
            continue;
          // Carried air units and heavy ships make a fleet seem nearer: distance 600 with two air
          // units becomes 200, and one battleship halves that to 100.
          float d = NavalDistance(other->GetLocation(), fleet->GetLocation());
          if (const int32_t air = CarriedAirUnits(*other); air > 0)
            d /= static_cast<float>(air + 1);
          const float score =
              d / static_cast<float>(CountSubUnitsOf(*other, {"battleship", "nuclear_battlecruiser", "carrier"}) + 1);
          if (score < bestScore)
          {
            best = other;
            bestScore = score;
          }
        }
        // Nobody is left to send: wait if this call has sent an escort, otherwise sail with the
        // strength at hand.
        if (best == nullptr)
        {
          if (escortSent)
            return false;
          break;
        }
        const CTorDate& today = CCurrentGameState::GetInstance()->GetCurrentDate();
        m_AI->IssueOrder(KEYWORD_JOIN_FLEET, best, fleet->GetLocation() != nullptr ? fleet->GetLocation()->GetId() : 0,
                         CList<int32_t>(), today, today, fleet->GetId());
        picked.push_back(best);
        escortSent = true;
        strength += FleetStrength(*best);
      }
      // The escorts sent are waited for.
      if (escortSent && m_EnemyNavalStrength <= strength)
        return false;
    }
    order = KEYWORD_INVASION;
    if (!m_InvasionTargets.Contains(debark))
      m_InvasionTargets.Append(debark);
  }
  else if (const COwnerArea* debarkArea = AreaOf(debark);
           debarkArea != nullptr && HasEnemyNeighbour(debarkArea) && !hasChildren)
  {
    // Only filled because the count needs somewhere to write; the value is not read.
    int32_t scratch = 0;
    // The debark area can be entered but would hold more than it can stack, so the fleet is turned
    // to an enemy coast next to it when one is found.
    if (CountUnitsHeadingToArea(debarkArea, &scratch, true) > GetAreaDivisionCapacity(debarkArea))
      if (CProvince* coast = FindWeakEnemyCoast(debark))
      {
        m_InvasionTargets.Append(coast);
        order = KEYWORD_INVASION;
        target = coast;
      }
  }
  m_AI->MoveUnitTo(order, fleet, target->GetId());
  return true;
}

// Takes the lowest sum of naval distance and 34 per enemy land sub-unit, over the coastal
// provinces of adjoining enemy areas. An empty coast at 150 beats one at 100 with two defenders,
// which scores 168. Null when there is no such coast.
CProvince* CAIUnit::FindWeakEnemyCoast(const CProvince* province) const
{
  const COwnerArea* area = AreaOf(province);
  const CCountry* country = GetCountry();
  if (area == nullptr || country == nullptr)
    return nullptr;
  CProvince* best = nullptr;
  float bestScore = NO_SCORE;
  for (const COwnerArea::SNeighbour* neighbour : area->GetNeighbours())
  {
    if (neighbour == nullptr || neighbour->weight <= 0 || neighbour->area == nullptr || !neighbour->area->IsValid() ||
        !country->IsEnemy(neighbour->area->GetOwnerTag()))
      continue;
    for (CProvince* coast : neighbour->area->GetProvinces())
    {
      if (!coast->IsCoastal())
        continue;
      const float score = NavalDistance(coast, province) +
                          34.0f * static_cast<float>(CountEnemyLandSubUnits(coast->GetUnits(), GetCountryTag()));
      if (score < bestScore)
      {
        best = coast;
        bestScore = score;
      }
    }
  }
  return best;
}

int32_t CAIUnit::GetAreaDivisionCapacity(const COwnerArea* area) const
{
  if (area == nullptr)
    return 0;
  int32_t perProvince = 20;
  // Half a unit of penalty is allowed per province: a define of -0.1 gives 0.5 / 0.1 = 5, so an
  // area of four provinces holds 20. Without a negative define the 20 per province above stands.
  if (const float penalty = -Value(GetDefine(DEFINE_MILITARY_BASE_STACKING_PENALTY)); penalty > 0.0f)
    perProvince = static_cast<int32_t>(std::rint(0.5f / penalty));
  return perProvince * area->GetProvinceCount();
}

// Runs for each army that boards, so the last one aboard is what lets the fleet go. An army at sea
// can serve neither as reserve nor as garrison, hence the cleared marks.
void CAIUnit::OnArmyLoaded(CUnit* army)
{
  if (army == nullptr || m_AI == nullptr)
    return;
  if (SUnitAIRecord* record = m_AI->FindUnitRecord(*army))
  {
    record->reserve = false;
    record->garrison = false;
  }
  SailTransportFleet(army->GetTransportingUnit());
}

// Sorts an arrival into three cases: come ashore from a province that is not land, already in the
// target's area, or standing at the embark port. The first two flag the unit orders as changed;
// the last tries to board at once.
void CAIUnit::OnArmyArrived(CUnit* unit)
{
  const CArmy* army = unit != nullptr ? unit->AsArmy() : nullptr;
  if (army == nullptr)
    return;
  if (const CProvince* previous = army->GetPreviousLocation();
      previous != nullptr && previous->GetTemplate() != nullptr && !previous->GetTemplate()->IsLand())
  {
    // It has landed.
    m_UnitOrdersChanged = true;
    return;
  }
  if (GetTransportTarget(*army) <= 0)
    return;
  if (AreaOf(ProvinceById(GetTransportTarget(*army))) == AreaOf(army->GetLocation()))
  {
    m_UnitOrdersChanged = true;
    return;
  }
  const CUnit* own = GetUnit();
  if (own != nullptr && !army->IsMoving() && !army->IsTransported() &&
      army->GetLocation() != nullptr && army->GetLocation()->GetId() == own->GetPlan().GetEmbark())
    EmbarkUnit(unit);
}

// An own fleet may complete a merge in the embark port; a foreign one matters only when it carries
// units.
void CAIUnit::OnFleetArrived(CUnit* fleet)
{
  if (fleet == nullptr)
    return;
  if (SameCountry(fleet->GetOwner(), GetCountryTag()))
    MergeTransportFleets();
  else if (const CNavy* navy = fleet->AsNavy(); navy != nullptr && navy->IsTransporting())
    CheckEnemyTransport(fleet);
}
