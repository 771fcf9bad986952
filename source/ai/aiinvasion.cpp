// The naval invasion agent's hourly work: staging port, gathering, merging, loading, sailing and landing.
#include "ai/aiinvasion.h"

#include "ai/ai.h"
#include "ai/aioperationsarea.h"
#include "ai/aiprovinces.h"
#include "commands/structurecommands.h"
#include "commands/unitcommands.h"
#include "country/country.h"
#include "country/straitpassage.h"
#include "map/areas.h"
#include "map/pathfind.h"
#include "map/provincetemplate.h"
#include "orders/order.h"
#include "orders/transportorders.h"
#include "province/province.h"
#include "province/surroundings.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitbase.h"
#include "unit/unitlist.h"
#include "unit/unitqueries.h"

#include <cmath>
#include <memory>
#include <vector>

namespace
{
// Starting value of the searches for the lowest score or distance; a candidate must be below it to
// be chosen.
constexpr int32_t FAR_AWAY = 1000000;
constexpr int32_t MAX_ARMIES_TOGETHER = 5;
// Shared limit for armies in a contested landing, for transports under way and for the strength of
// carrier aircraft.
constexpr float WEAK_RATIO = 0.33f;

// Embark ports are kept under the unit's two id values, not under its address.
std::pair<uint32_t, uint32_t> KeyOf(const CUnit& unit) { return {unit.GetId().GetType(), unit.GetId().GetNumber()}; }

// A unit without an order and one with a CNullOrder are treated alike.
bool IsNullOrder(const CUnit& unit)
{
  const COrder* order = unit.GetOrder();
  return order == nullptr || dynamic_cast<const CNullOrder*>(order) != nullptr;
}

// A missing order reads as KEYWORD_NONE, so callers can compare types without a null test.
int32_t OrderType(const CUnit& unit) { return unit.GetOrder() != nullptr ? unit.GetOrder()->GetType() : KEYWORD_NONE; }

// True guarantees that the province and its template exist; IsFinished uses the template right
// after this test.
bool IsSea(const CProvince* province)
{
  return province != nullptr && province->GetTemplate() != nullptr && !province->GetTemplate()->IsLand();
}

// Two provinces that both lack an owner area do not count as sharing one.
bool InAreaOf(const CProvince* province, const CProvince* other)
{
  return province != nullptr && other != nullptr && province->GetOwnerArea() != nullptr &&
         province->GetOwnerArea() == other->GetOwnerArea();
}

bool FriendOfController(const CCountry& country, const CProvince& province)
{
  return country.IsFriend(province.GetController(), true);
}

int32_t HostileLandSubUnitsIn(const CProvince& province, const CCountryTag& tag)
{
  return CountHostileLandSubUnits(province.GetUnits(), tag);
}

float Ratio(CFixedPoint value) { return static_cast<float>(value.GetRaw()) / 1000.0f; }
} // namespace

bool CanPassBetween(const CCountry& country, const CProvince& from, const CProvince& to)
{
  return MayPassStrait(country, from, to);
}

// Out of war, or within one area, passage is granted without looking at ports. Otherwise one pair
// of naval bases with a free passage is enough, and an area without a base gives false.
bool CanPassBetweenAreas(const CCountry& country, const COwnerArea& from, const COwnerArea& to)
{
  if (!country.IsAtWar() || &from == &to)
    return true;
  const std::vector<CProvince*> theirs = GetNavalBaseProvinces(to);
  for (const CProvince* a : GetNavalBaseProvinces(from))
    for (const CProvince* b : theirs)
      if (CanPassBetween(country, *a, *b))
        return true;
  return false;
}

std::vector<CProvince*> GetNavalBaseProvinces(const COwnerArea& area)
{
  std::vector<CProvince*> bases;
  AppendNavalBaseProvinces(area, bases);
  return bases;
}

// Adds to the given list without clearing it, so one list can collect several areas. A base counts
// from level 1.
void AppendNavalBaseProvinces(const COwnerArea& area, std::vector<CProvince*>& bases)
{
  for (CProvince* province : area.GetProvinces())
    if (province != nullptr && province->GetNavalBaseLevel() >= CFixedPoint::One())
      bases.push_back(province);
}

// The fraction is cut off, so a distance of 999.9 is compared as 999.
int32_t GetNavalUnits(const CProvince& from, const CProvince& to)
{
  CFixedPoint distance;
  from.GetNavalDistance(to.GetId(), distance);
  return distance.GetTruncated();
}

CAIInvasion::CAIInvasion(CProvince* target, CCountryTag country, CTorAI* owner)
    : CAIAgent(country), m_Target(target), m_Owner(owner)
{
}

CAIInvasion::~CAIInvasion() = default;

void CAIInvasion::Start()
{
  CAIAgent::Start();
  // A countdown of 1 brings the first planning at the next tick; OnTick sets the same countdown
  // after each planning step.
  SetTickCountdown(1);
}

int32_t CAIInvasion::GetEmbarkPort(const CUnit& army) const
{
  const auto found = m_EmbarkPorts.find(KeyOf(army));
  return found != m_EmbarkPorts.end() ? found->second : 0;
}

// Province 0 stands for no port: it erases the entry, and GetEmbarkPort returns 0 for an army
// without one.
void CAIInvasion::SetEmbarkPort(const CUnit& army, int32_t province)
{
  if (province == 0)
    m_EmbarkPorts.erase(KeyOf(army));
  else
    m_EmbarkPorts[KeyOf(army)] = province;
}

void CAIInvasion::RestoreState(CProvince* stagingPort, int32_t pickupPort, bool finished)
{
  m_StagingPort = stagingPort;
  m_PickupPort = pickupPort;
  m_Finished = finished;
}

// Sorts the unit into the list of its kind and returns false, changing nothing, for null, for a
// unit of no known kind and for one already held.
bool CAIInvasion::AdoptUnit(CUnit* unit)
{
  if (unit == nullptr)
    return false;
  CList<CUnit*>* list = unit->IsAir() ? &m_Air : unit->IsArmy() ? &m_Armies : unit->IsNavy() ? &m_Fleets : nullptr;
  if (list == nullptr || list->Contains(unit))
    return false;
  // A port left from an earlier stay would make GatherArmies take the army as already placed.
  if (unit->IsArmy())
    SetEmbarkPort(*unit, 0);
  AssignUnit(unit);
  list->Append(unit);
  return true;
}

void CAIInvasion::ReleaseUnit(CUnit* unit)
{
  if (unit == nullptr)
    return;
  // The kind is not tested, so the unit is taken out of all three lists.
  m_Air.Remove(unit);
  m_Armies.Remove(unit);
  m_Fleets.Remove(unit);
  SetEmbarkPort(*unit, 0);
  // The link is cleared only while it still points here; a unit that another agent has taken over
  // keeps its new agent.
  if (unit->GetAIUnit() == this)
    unit->SetAIUnit(nullptr);
}

void CAIInvasion::OnUnitLoaded(CUnit* army)
{
  // The unit model forgets where an invasion sent an army once a fleet takes it aboard.
  if (army != nullptr)
    SetEmbarkPort(*army, 0);
}

void CAIInvasion::OnUnitUnloaded(CUnit* army, CProvince* province)
{
  if (army == nullptr)
    return;
  SetEmbarkPort(*army, 0);
  // An army set down in the staging port's area stays with the invasion for the crossing. Anywhere
  // else, or without a staging port, it is handed to the theatre of the province.
  if (m_StagingPort != nullptr && InAreaOf(province, m_StagingPort))
    return;
  if (m_Owner != nullptr)
    m_Owner->AttachUnitToProvinceTheatre(army, province);
}

void CAIInvasion::OnTick()
{
  if (m_Finished)
    return;
  // The end is tested before planning, so no orders go out for an invasion that is over. A
  // finished agent sets no further countdown.
  m_Finished = IsFinished();
  if (m_Finished)
    return;
  PlanStep();
  SetTickCountdown(1);
}

// Carries out one step of the plan. The order matters: GatherArmies may change the pickup port,
// and ConductLanding steers the fleets by it.
void CAIInvasion::PlanStep()
{
  const CCountry* country = GetCountry();
  if (country == nullptr)
  {
    m_Finished = true;
    return;
  }
  if (m_StagingPort == nullptr || !FriendOfController(*country, *m_StagingPort))
    ChooseStagingPort();
  // The test is repeated because ChooseStagingPort leaves the old port in place when it finds no
  // better one, and that port may be the one just rejected.
  if (m_StagingPort != nullptr && FriendOfController(*country, *m_StagingPort))
  {
    GatherArmies();
    OrderAirSupport();
    ConductLanding();
  }
  else
    m_Finished = true;
}

// Returns true for success and failure alike: nothing left to lead, all armies arrived, too little
// transport, no way in, or forces too weak to go on.
bool CAIInvasion::IsFinished()
{
  const CCountry* country = GetCountry();
  if (country == nullptr || m_Target == nullptr || m_Fleets.IsEmpty() || m_Armies.IsEmpty())
    return true;
  const CUnit* first = m_Fleets.GetHeadData();
  const bool single = m_Fleets.GetSize() == 1;
  const bool invading = single && OrderType(*first) == KEYWORD_INVASION;
  const CNavy* firstNavy = first->AsNavy();
  const CProvince* aimed = first->GetOrder() != nullptr ? first->GetOrder()->GetProvince() : nullptr;
  // The landing is contested when the single fleet carries troops and the province its order
  // names, which need not be m_Target, holds hostile land units.
  const bool landing = invading && firstNavy != nullptr && firstNavy->IsTransporting() && aimed != nullptr &&
                       HostileLandSubUnitsIn(*aimed, GetCountryTag()) > 0;
  int32_t minWeight = 100000;
  int32_t arrived = 0;
  for (const CUnit* army : m_Armies)
  {
    minWeight = std::min(minWeight, army->GetTransportWeight());
    if (HasReachedTarget(*army))
      ++arrived;
    if (landing)
    {
      CFixedPoint strength;
      CFixedPoint organisation;
      army->GetAverageStrengthAndOrganisationRatios(strength, organisation);
      // One unfit army is enough to give up a contested landing: strength 0.9 with organisation
      // 0.30 already ends it.
      if (!army->IsFitForCombat() || Ratio(strength) < WEAK_RATIO || Ratio(organisation) < WEAK_RATIO)
        return true;
    }
  }
  // The army list is known not to be empty here, so this cannot be 0 equal to 0.
  if (arrived == m_Armies.GetSize())
    return true;
  // Transport on all fleets together must carry at least the lightest army, or no crossing is
  // possible at all.
  if (GetTotalTransportCapacity(m_Fleets) < minWeight)
    return true;
  if (!country->CanEnterProvince(*m_Target))
    return true;
  // The pickup port is checked only once one is set, since 0 means none yet.
  if (m_PickupPort > 0)
  {
    const CProvince* pickup = ai::ProvinceById(m_PickupPort);
    if (pickup == nullptr || !country->CanEnterProvince(*pickup))
      return true;
  }
  const CProvince* at = first->GetLocation();
  // A fleet at sea next to the target goes on. This stands before the check of the transports, so
  // damaged ships no longer stop it that close.
  if (IsSea(at) && at->GetTemplate()->IsAdjacentTo(m_Target->GetId()))
    return false;
  // Further out, a single transport below 0.33 strength ends the invasion.
  if (invading)
    for (const std::unique_ptr<CSubUnit>& ship : first->GetSubUnits())
      if (ship->GetDefinition().IsTransport() && Ratio(ship->GetStrengthRatio()) < WEAK_RATIO)
        return true;
  return false;
}

// An army has arrived when it stands in the target's area, or on a front from which one enemy area
// leads to the target's area.
bool CAIInvasion::HasReachedTarget(const CUnit& army) const
{
  const CProvince* location = army.GetLocation();
  const CCountry* country = GetCountry();
  if (location == nullptr || m_Target == nullptr || country == nullptr)
    return false;
  if (location == m_Target || InAreaOf(location, m_Target))
    return true;
  if (!IsFrontProvince(*location, false))
    return false;
  // Armies waiting in the staging or capital area would otherwise count as arrived if a front runs
  // there, and GatherArmies would release them.
  if ((m_StagingPort != nullptr && InAreaOf(location, m_StagingPort)) ||
      (location->GetOwnerArea() != nullptr && location->GetOwnerArea() == country->GetCapitalArea()))
    return false;
  const COwnerArea* here = location->GetOwnerArea();
  const COwnerArea* targetArea = m_Target->GetOwnerArea();
  if (here == nullptr || targetArea == nullptr)
    return false;
  for (const COwnerArea::SNeighbour* neighbour : here->GetNeighbours())
  {
    if (neighbour == nullptr || neighbour->area == nullptr || !country->IsEnemy(neighbour->area->GetOwnerTag()))
      continue;
    // Two steps are looked at: from this area to an enemy neighbour, and from that neighbour to
    // the target's area.
    for (const COwnerArea::SNeighbour* next : neighbour->area->GetNeighbours())
      if (next != nullptr && next->area == targetArea)
        return true;
  }
  return false;
}

// Gives each usable port a score and keeps the lowest. Distance is the basis; front position, base
// level, ownership and the armies' whereabouts scale it. Pickup and staging port start out the
// same, until GatherArmies finds armies that need fetching.
void CAIInvasion::ChooseStagingPort()
{
  const CCountry* country = GetCountry();
  if (country == nullptr || m_Target == nullptr)
    return;
  // The areas where armies stand ashore, each listed once; armies aboard a fleet do not count.
  std::vector<const COwnerArea*> armyAreas;
  for (const CUnit* army : m_Armies)
  {
    const COwnerArea* area = army->GetLocation() != nullptr ? army->GetLocation()->GetOwnerArea() : nullptr;
    if (!army->IsTransported() && area != nullptr && area->IsValid() &&
        std::find(armyAreas.begin(), armyAreas.end(), area) == armyAreas.end())
      armyAreas.push_back(area);
  }
  // True when at most five armies exist and the fleets can lift them all in one crossing.
  const bool fits =
      m_Armies.GetSize() <= MAX_ARMIES_TOGETHER && GetTotalTransportCapacity(m_Fleets) >= GetTotalTransportWeight(m_Armies);
  const COwnerArea* capitalArea = country->GetCapitalArea();
  // With a hostile area at the capital's border, ports are considered up to 1000 away instead of
  // 2000.
  const int32_t maxDist = capitalArea != nullptr && BordersHostileArea(*capitalArea) ? 1000 : 2000;
  const COwnerArea* targetArea = m_Target->GetOwnerArea();
  const CCountryTag& tag = GetCountryTag();
  // The ports of the country's own areas, for the reach test of an ally's port.
  std::vector<CProvince*> ownPorts;
  for (const COwnerArea* area : country->GetOwnerAreas())
    for (CProvince* port : GetNavalBaseProvinces(*area))
      ownPorts.push_back(port);
  int32_t best = FAR_AWAY;
  for (const CCountryTag& allyTag : country->GetWarAllies())
  {
    const CCountry* ally = allyTag.GetCountry();
    if (ally == nullptr)
      continue;
    for (const COwnerArea* area : ally->GetOwnerAreas())
    {
      if (area == nullptr || area == targetArea)
        continue;
      const CCountryTag owner = area->GetOwnerTag();
      const CCountry* ownerCountry = owner.GetCountry();
      const bool ownersCapitalArea = ownerCountry != nullptr && ownerCountry->GetCapitalArea() == area;
      float areaFactor = 1.0f;
      // Bordering a hostile area makes a port four times as costly, or twice if the area is its
      // owner's capital area.
      if (BordersHostileArea(*area))
        areaFactor = ownersCapitalArea ? 2.0f : 4.0f;
      for (CProvince* port : GetNavalBaseProvinces(*area))
      {
        if (!CanPassBetween(*country, *port, *m_Target))
          continue;
        int32_t distance = GetNavalUnits(*port, *m_Target);
        // Nearer ports all count as 1000, so below that distance the other factors decide.
        if (distance < 1000)
          distance = 1000;
        else if (distance > maxDist)
          continue;
        const float front = IsFrontProvince(*port, false) ? 10.0f : 1.0f;
        // A better base lowers the factor: level 5 gives 1.0, level 10 gives 0.5. A front province
        // multiplies it by ten.
        float factor = (1.5f - static_cast<float>(port->GetNavalBaseLevel().GetTruncated()) / 10.0f) * front;
        if (owner == tag)
        {
          factor *= 0.7f;
          if (area == capitalArea)
            factor *= 0.75f;
        }
        // A level 5 port in the country's own capital area, away from front and hostile borders
        // and 800 off, scores 1.0 × 0.7 × 0.75 × 1000 = 525. The same port under another owner
        // scores 1000.
        int32_t score = static_cast<int32_t>(std::nearbyint(factor * areaFactor * static_cast<float>(distance)));
        // If one crossing could take everybody, a port in an area where no army stands costs three
        // times as much: 525 becomes 1575.
        if (fits && std::find(armyAreas.begin(), armyAreas.end(), area) == armyAreas.end())
          score *= 3;
        // Equal scores keep the earlier port. The costlier reach test below runs only for ports
        // that would win.
        if (score >= best)
          continue;
        // The country's own ports, and those in the capital area of the tag ENG, need no reach
        // test. Any other port needs one own port with free passage to it and less than maxDist
        // away.
        bool accepted = owner == tag || (owner == CCountryTag::Find("ENG") && ownersCapitalArea);
        for (size_t i = 0; !accepted && i < ownPorts.size(); ++i)
          accepted = CanPassBetween(*country, *ownPorts[i], *port) && GetNavalUnits(*ownPorts[i], *port) < maxDist;
        if (!accepted)
          continue;
        m_StagingPort = port;
        m_PickupPort = port->GetId();
        best = score;
      }
    }
  }
}

// Brings each army ashore to a port where a fleet can take it aboard: the staging port if it can
// walk there, otherwise a naval base close by. Armies that have arrived or changed owner are
// collected and released after the loop.
void CAIInvasion::GatherArmies()
{
  const CCountry* country = GetCountry();
  if (country == nullptr || m_Owner == nullptr || m_StagingPort == nullptr)
    return;
  const int32_t staging = m_StagingPort->GetId();
  std::vector<CUnit*> release;
  int32_t lastPort = 0;
  bool allPlaced = true;
  const std::vector<CUnit*> armies = CopyOfList(m_Armies);
  for (CUnit* army : armies)
  {
    CProvince* location = army->GetLocation();
    if (army->IsTransported() || location == nullptr || IsSea(location))
      continue;
    if (HasReachedTarget(*army) || !(army->GetOwner() == GetCountryTag()))
    {
      release.push_back(army);
      continue;
    }
    // Where the army is heading counts, not where it stands, so one already on its way is not
    // ordered again.
    const CProvince* destination = m_Owner->GetUnitDestination(army);
    if (destination == nullptr)
      destination = location;
    if (destination == m_StagingPort)
    {
      SetEmbarkPort(*army, destination->GetId());
      continue;
    }
    // The army is at its assigned port or bound for it. The port is remembered in case the fleet
    // has to fetch armies from there.
    if (GetEmbarkPort(*army) == destination->GetId())
    {
      lastPort = destination->GetId();
      continue;
    }
    allPlaced = false;
    CList<int32_t> path;
    // With a safe way overland the army walks to the staging port and needs no fetching.
    if (CVerySafePathFind().FindPath(army, location, m_StagingPort, path))
    {
      m_Owner->MoveUnit(army, staging, 0, true, true, this);
      SetEmbarkPort(*army, staging);
      continue;
    }
    const CProvince* pickup = nullptr;
    int32_t best = FAR_AWAY;
    // Both results are shared between calls, so over several neighbouring areas the port nearest
    // to the staging port wins.
    const auto search = [&](const COwnerArea& area)
    {
      for (const CProvince* port : GetNavalBaseProvinces(area))
      {
        const int32_t distance = GetNavalUnits(*port, *m_StagingPort);
        if (distance < best && CanPassBetween(*country, *m_StagingPort, *port))
        {
          pickup = port;
          best = distance;
        }
      }
    };
    const COwnerArea* area = location->GetOwnerArea();
    if (area != nullptr)
    {
      search(*area);
      // Friendly neighbouring areas are searched only when the army's own area offers no port.
      if (pickup == nullptr)
        for (const COwnerArea::SNeighbour* neighbour : area->GetNeighbours())
          if (neighbour != nullptr && neighbour->area != nullptr &&
              country->IsFriend(neighbour->area->GetOwnerTag(), true))
            search(*neighbour->area);
    }
    // The army stays where it is without a port and is tried again at the next step. allPlaced is
    // already false, so the pickup port is not moved below.
    if (pickup == nullptr)
      continue;
    // The first army that needs fetching moves the pickup port away from the staging port; later
    // ones do not move it again.
    if (m_PickupPort == staging)
      m_PickupPort = pickup->GetId();
    m_Owner->MoveUnit(army, pickup->GetId(), 0, true, true, this);
    SetEmbarkPort(*army, pickup->GetId());
  }
  // With every army placed and the fleet due at the staging port, the pickup port moves to where
  // armies still wait. If they wait at several ports, the last one in the list decides.
  if (allPlaced && m_PickupPort == staging && lastPort > 0)
    m_PickupPort = lastPort;
  for (CUnit* army : release)
    ReleaseUnit(army);
}

void CAIInvasion::OrderAirSupport()
{
  const CCountry* country = GetCountry();
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  // Air support needs exactly one fleet, since its carriers provide the aircraft.
  if (country == nullptr || state == nullptr || m_Owner == nullptr || m_Target == nullptr ||
      m_Fleets.GetSize() != 1)
    return;
  const CUnit* fleet = m_Fleets.GetHeadData();
  if (OrderType(*fleet) != KEYWORD_INVASION || !country->IsEnemy(m_Target->GetController()) ||
      fleet->GetLocation() == nullptr)
    return;
  const CTorDate now = state->GetCurrentDate();
  const int32_t hour = now.GetHourOfDay();
  const int32_t sunset = fleet->GetLocation()->GetSunsetHour();
  const int32_t sunrise = fleet->GetLocation()->GetSunriseHour();
  // At least three hours must remain until sunset: with sunset at 19, hour 16 passes and hour 17
  // does not.
  if (!((hour <= sunset || hour >= sunrise) && sunset - hour >= 3))
    return;
  // A target without hostile land units is not attacked from the air.
  if (HostileLandSubUnitsIn(*m_Target, GetCountryTag()) == 0)
    return;
  CTorDate end = now;
  // The order ends at sunset: given at 14 with sunset at 19, it runs for 5 hours.
  end.SetHours(now.GetHours() + (sunset - hour));
  std::vector<CUnit*> picked;
  // Each round picks the best air unit not yet chosen, up to three; fewer are sent if no more
  // qualify.
  while (picked.size() < 3)
  {
    CUnit* choice = nullptr;
    float bestScore = 0.0f;
    for (const std::unique_ptr<CSubUnit>& ship : fleet->GetSubUnits())
    {
      const auto* carrier = dynamic_cast<const CShip*>(ship.get());
      if (carrier == nullptr || !ship->GetDefinition().IsCarrier())
        continue;
      for (CUnit* air : carrier->GetCarrierBase().GetUnits())
      {
        // An air unit must be with the fleet and idle, and must not have been picked in an earlier
        // round.
        if (air == nullptr || air->GetLocation() != fleet->GetLocation() || air->IsInBombing() || air->IsMoving() ||
            air->IsInCombat() || std::find(picked.begin(), picked.end(), air) != picked.end())
          continue;
        float strength = 0.0f;
        float organisation = 0.0f;
        GetAverageStrengthAndOrganisation(*air, strength, organisation);
        if (organisation < 0.5f || strength < WEAK_RATIO)
          continue;
        // The null test lets the first suitable unit in whatever its score; after that the higher
        // sum of strength and organisation wins.
        if (choice == nullptr || strength + organisation > bestScore)
        {
          choice = air;
          bestScore = strength + organisation;
        }
      }
    }
    if (choice == nullptr)
      break;
    picked.push_back(choice);
  }
  CList<int32_t> objectives;
  objectives.Append(m_Target->GetId());
  for (CUnit* air : picked)
    m_Owner->IssueOrder(KEYWORD_GROUND_ATTACK, air, m_Target->GetId(), objectives, now, end, CID());
}

// Moves the invasion on by one stage: fleets go to the pickup port, merge into one, load the
// armies, carry them to the staging port if needed, and then sail for the target. Each stage
// returns while it still has to wait, so later calls carry on from the state they find.
void CAIInvasion::ConductLanding()
{
  const CCountry* country = GetCountry();
  if (country == nullptr || m_Owner == nullptr || m_StagingPort == nullptr || m_Target == nullptr)
    return;
  const std::vector<CUnit*> fleets = CopyOfList(m_Fleets);
  for (CUnit* fleet : fleets)
  {
    const CNavy* navy = fleet->AsNavy();
    const bool carrying = navy != nullptr && navy->IsTransporting();
    // An empty fleet that still has an order is given KEYWORD_NONE with the pickup port, which
    // replaces the old task.
    if (!carrying && !IsNullOrder(*fleet))
      m_Owner->MoveUnitTo(KEYWORD_NONE, fleet, m_PickupPort);
    else if (carrying && !m_Owner->IsUnitEngaged(fleet) &&
             (fleet->GetLocation() == nullptr || fleet->GetLocation()->GetId() != m_PickupPort))
    {
      // One army aboard that is not engaged is enough to send the loaded fleet to the pickup port;
      // the break keeps it to one order.
      for (const CUnit* army : navy->GetTransportedUnits())
        if (!m_Owner->IsUnitEngaged(army))
        {
          m_Owner->MoveUnitTo(KEYWORD_TRANSPORT, fleet, m_PickupPort);
          break;
        }
    }
  }
  CList<CUnit*> ready;
  for (CUnit* fleet : fleets)
  {
    const CNavy* navy = fleet->AsNavy();
    // Loaded, fighting and retreating fleets get no new course here and cannot be merged.
    if ((navy != nullptr && navy->IsTransporting()) || HasEngagedEnemy(*fleet, false) || fleet->IsRetreating())
      continue;
    const CProvince* destination = m_Owner->GetUnitDestination(fleet);
    if (destination == nullptr)
      destination = fleet->GetLocation();
    if (destination != nullptr && destination->GetId() == m_PickupPort)
    {
      // A fleet still on its way to the pickup port is neither ready nor ordered again.
      if (destination == fleet->GetLocation())
        ready.Append(fleet);
    }
    else
      m_Owner->MoveUnit(fleet, m_PickupPort, 0, false, false, this);
  }
  if (ready.GetSize() >= 2 && country->CanMergeUnits(ready))
  {
    std::vector<const CUnit*> merged;
    for (const CUnit* fleet : ready)
      merged.push_back(fleet);
    m_Owner->PostCommand(std::make_unique<CMergeCommand>(merged));
    // The merge has only been posted. Loading waits for a later step in which a single fleet is
    // left.
    return;
  }
  if (m_Fleets.GetSize() != 1)
    return;
  CUnit* fleet = m_Fleets.GetHeadData();
  CNavy* navy = fleet->AsNavy();
  // From here on the fleet must lie in the pickup port and be free.
  if (navy == nullptr || fleet->GetLocation() == nullptr || fleet->GetLocation()->GetId() != m_PickupPort ||
      m_Owner->IsUnitEngaged(fleet))
    return;
  const int32_t capacity = fleet->GetTransportCapacity();
  int32_t onBoard = 0;
  for (const CUnit* army : navy->GetTransportedUnits())
    onBoard += army->GetTransportWeight();
  int32_t waiting = 0;
  int32_t minWaiting = 100000;
  for (CUnit* army : m_Armies)
  {
    if (army->IsTransported())
      continue;
    const CProvince* destination = m_Owner->GetUnitDestination(army);
    if (destination == nullptr)
      destination = army->GetLocation();
    // Armies bound for another port are not waited for, and one already in the target's area is
    // not loaded again.
    if (destination == nullptr || destination->GetId() != m_PickupPort || InAreaOf(destination, m_Target))
      continue;
    const int32_t weight = army->GetTransportWeight();
    // This army is still on its way; its weight decides below whether waiting for it pays.
    if (destination != army->GetLocation())
    {
      waiting += weight;
      minWaiting = std::min(minWaiting, weight);
    }
    else if (navy->CanLoadUnit(*army))
    {
      // The weight is added by hand because the loading is only posted here and was not part of
      // the sum taken from the fleet above.
      m_Owner->PostCommand(std::make_unique<CLoadArmyCommand>(army, fleet));
      onBoard += weight;
    }
  }
  // The fleet waits while the lightest approaching army would still fit. With capacity 30 and 20
  // aboard, it waits for an army of 8 but sails if only one of 12 is coming.
  if (waiting >= 1 && capacity - onBoard >= minWaiting)
    return;
  // The armies were fetched from another port, so they go to the staging port first. Making it the
  // pickup port lets the next steps load the rest there.
  if (m_PickupPort != m_StagingPort->GetId())
  {
    m_Owner->MoveUnitTo(KEYWORD_TRANSPORT, fleet, m_StagingPort->GetId());
    m_PickupPort = m_StagingPort->GetId();
    return;
  }
  const COwnerArea* area = m_Target->GetOwnerArea();
  // If the target is no longer in enemy hands, the armies are shipped there as a transport and not
  // as an invasion.
  if (!country->IsEnemy(m_Target->GetController()))
  {
    // In an area of fewer than four provinces, crowding is checked before more armies are sent.
    if (area != nullptr && area->GetProvinceCount() < 4)
    {
      int32_t present = 0;
      for (const CProvince* province : area->GetProvinces())
        for (const CUnit* unit : province->GetUnits())
          if (unit != nullptr && unit->IsArmy() && !country->IsEnemy(unit->GetOwner()))
            ++present;
      // More than ten armies per province is too crowded: with 3 provinces, 31 armies start the
      // search for another landing place. If none is found, the transport to the target goes
      // ahead.
      if (present > 10 * area->GetProvinceCount())
        if (const CProvince* landing = m_Owner->FindLandingProvince(m_Target))
        {
          m_Owner->MoveUnitTo(KEYWORD_INVASION, fleet, landing->GetId());
          return;
        }
    }
    m_Owner->MoveUnitTo(KEYWORD_TRANSPORT, fleet, m_Target->GetId());
    return;
  }
  COwnerArea* targetArea = m_Target->GetOwnerArea();
  // The landing province is chosen only now, with the fleet loaded and ready to leave the staging
  // port.
  CProvince* landing = targetArea != nullptr ? m_Owner->ChooseLandingProvince(targetArea, nullptr, this, m_StagingPort)
                                             : nullptr;
  if (landing == nullptr)
  {
    // Without a landing place the area is reported to the owner as failed, and the invasion ends.
    m_Owner->AddFailedInvasionArea(targetArea);
    m_Finished = true;
    return;
  }
  // The chosen province becomes the target, so the later tests for arrival, entry and air support
  // refer to the place where the fleet really lands.
  m_Target = landing;
  m_Owner->MoveUnitTo(KEYWORD_INVASION, fleet, landing->GetId());
}
