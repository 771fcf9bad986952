// The country AI's road for unit orders, each a command posted through the session, and the unit queries its
// planning rests on.
#include "ai/ai.h"

#include "ai/aiunit.h"
#include "commands/structurecommands.h"
#include "commands/unitcommands.h"
#include "commands/unitordercommands.h"
#include "country/country.h"
#include "map/areas.h"
#include "map/provincetemplate.h"
#include "map/theatre.h"
#include "net/session.h"
#include "orders/order.h"
#include "province/province.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "types/idtypes.h"
#include "unit/unitbase.h"

#include <cassert>
#include <cstdint>
#include <memory>

namespace
{
// Yields null for an id of zero or less and while no game state exists, so callers can pass an
// unset id straight in and test only the result.
CProvince* FindProvince(int32_t id)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr && id > 0 ? state->GetProvince(id) : nullptr;
}

// Null and a province without a template both count as not land, which lets callers hand over an
// unchecked lookup.
bool IsLand(const CProvince* province)
{
  return province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsLand();
}

CProvince* BaseProvince(const CUnit& unit) { return unit.GetBase() != nullptr ? unit.GetBase()->GetProvince() : nullptr; }

// The theatre whose id the province carries, when it is one of the country's.
CTheatre* CountryTheatreOf(const CProvince* province, const CCountryTag& country)
{
  // A province can carry the id of another country's theatre, so the theatre found is also checked
  // against the country. The cast yields null when the registry's object is no theatre.
  if (province == nullptr || province->GetTheatreId().IsNull())
    return nullptr;
  auto* theatre = dynamic_cast<CTheatre*>(IdRegistry::Find(province->GetTheatreId()));
  return theatre != nullptr && theatre->GetCountry() == country ? theatre : nullptr;
}

bool IsRealArea(const CProvince* province)
{
  return province != nullptr && province->GetOwnerArea() != nullptr && province->GetOwnerArea()->IsValid();
}
} // namespace

// --- The AI destination ---

int32_t CTorAI::GetAIDestination(const CUnit& unit) const
{
  // Zero stands for no destination, the same value that clears the entry in SetAIDestination.
  const int32_t* found = m_Destinations.Find(m_Destinations.Key(unit.GetId().GetType(), unit.GetId().GetNumber()));
  return found != nullptr ? *found : 0;
}

// The record changes at once on this machine, while orders themselves go through the session.
// GetUnitDestination therefore reports the new goal as soon as it has been chosen.
void CTorAI::SetAIDestination(const CUnit& unit, int32_t province)
{
  if (province == 0)
    m_Destinations.Erase(m_Destinations.Key(unit.GetId().GetType(), unit.GetId().GetNumber()));
  else
    m_Destinations[m_Destinations.Key(unit.GetId().GetType(), unit.GetId().GetNumber())] = province;
}

// --- Orders ---

void CTorAI::IssueOrder(int32_t type, CUnit* unit, int32_t target, const CList<int32_t>& objectives,
                        const CTorDate& start, const CTorDate& end, const CID& targetId,
                        const CCountryTag& patrolCountry)
{
  // Replanning is asked of every agent before the unit is checked, so it happens even when the
  // order is then dropped for a null or retreating unit.
  if (type == KEYWORD_INVASION)
    for (CAIUnit* unitAI : m_UnitAIs)
      unitAI->SetReplan(true);
  if (unit == nullptr || unit->IsRetreating())
    return;
  auto command = std::make_unique<CSetOrderCommand>(unit, type, target, start, start, targetId, patrolCountry);
  command->SetActivationDate(start);
  command->SetEndDate(end);
  for (const int32_t province : objectives)
    command->AddObjective(province);
  Post(std::move(command));
  // A support attack leaves the recorded destination as it was, because its target is not a place
  // the unit is heading for; GetUnitDestination ignores such orders too.
  if (type != KEYWORD_SUPPORT_ATTACK)
    SetAIDestination(*unit, target);
}

// The province is both the target and the sole objective, and the order starts and ends on the
// current date.
void CTorAI::MoveUnitTo(int32_t type, CUnit* unit, int32_t province)
{
  CList<int32_t> objectives;
  objectives.Append(province);
  const CTorDate today = CCurrentGameState::GetInstance()->GetCurrentDate();
  IssueOrder(type, unit, province, objectives, today, today, CID());
}

void CTorAI::MoveUnit(CUnit* unit, int32_t province, int32_t recordOnly, bool strategic, bool flag, CAIAgent* agent)
{
  CProvince* target = FindProvince(province);
  // A refused move leaves the recorded destination untouched as well, since the return comes
  // before both the posting and the recording.
  if (unit == nullptr || unit->IsRetreating() || target == nullptr || !unit->CanMoveTo(target, false, false))
    return;
  // With recordOnly at 1 or more nothing is posted and only the destination below is recorded.
  if (recordOnly < 1)
  {
    if (target == unit->GetLocation())
    {
      if (IsUnitEngaged(unit))
        StopUnit(unit);
    }
    // Heading there already: given again only to a unit held in a battle.
    else if (GetUnitDestination(unit) != target || unit->IsInCombat())
    {
      // A strategic move short of the long-move limit still goes out as a plain move command, with
      // the strategic wish passed along.
      if (strategic && IsLongMove(unit, province))
        MoveUnitTo(KEYWORD_STRATEGIC_REDEPLOYMENT, unit, province);
      else
        Post(std::make_unique<CMoveCommand>(unit, province, true, strategic, flag));
    }
  }
  // This runs after StopUnit has cleared the record, so a unit already in place ends with its own
  // province recorded.
  SetAIDestination(*unit, province);
}

void CTorAI::StopUnit(CUnit* unit)
{
  if (unit == nullptr)
    return;
  // An active order is replaced by the null order aimed at the unit's own province. Retreating
  // units get no such order, as IssueOrder drops it, but their movement is still cancelled below.
  if (unit->GetOrder()->GetType() != KEYWORD_NONE && unit->GetLocation() != nullptr)
    MoveUnitTo(KEYWORD_NONE, unit, unit->GetLocation()->GetId());
  // Must follow MoveUnitTo, which records the current province as destination through IssueOrder;
  // cleared earlier, the entry would come back.
  SetAIDestination(*unit, 0);
  Post(std::make_unique<CCancelMovementCommand>(unit));
}

bool CTorAI::IsLongMove(const CUnit* unit, int32_t province) const
{
  const CProvince* location = unit != nullptr ? unit->GetLocation() : nullptr;
  // A null unit has a null location and leaves here, before the unit is read.
  if (!IsLand(location) || unit->IsInCombat() || province == location->GetId() ||
      location->GetTemplate()->IsAdjacentTo(province))
    return false;
  const CCountry* country = GetCountry();
  const int64_t factor = country != nullptr && country->IsAtWar() ? 200 : 600;
  // Thousandths of the speed times a quarter of the factor, against the distance in thousandths.
  const int64_t speed = unit->GetAggregateType().GetMaximumSpeed().GetRaw();
  // The distance must reach 50 times the speed at war and 150 times in peace. A speed of 4 is 4000
  // raw: at war 4000 * 200 / 4 = 200000, so 200 is the shortest long move; in peace it is 600. A
  // unit of speed zero counts every move that gets this far as long.
  return speed == 0 || int64_t{location->GetDistance(province)} * 1000 >= speed * factor / 4;
}

void CTorAI::Post(std::unique_ptr<CCommand> command) const
{
  // Without a session the command is destroyed unposted, yet a destination the caller records
  // still stands.
  if (CSession* session = GetSession())
    session->PostCommand(std::move(command));
}

void CTorAI::PostCommand(std::unique_ptr<CCommand> command) const { Post(std::move(command)); }

// --- Queries ---

namespace
{
// Only the null order is idle, and the unit keeps its order's type on its first line: the queries below, asked of
// units by the million a year, read the order itself only for the target of an active one.
inline bool IsActiveOrderType(const CUnit& unit)
{
  const int32_t type = unit.GetOrderType();
  assert(unit.GetOrder() == nullptr ||
         (unit.GetOrder()->GetType() == type && unit.GetOrder()->IsActive() == (type != KEYWORD_NONE)));
  return type != KEYWORD_NONE;
}

// The province of the unit's AI destination, or without one the target of its order when that is active. The
// type comes first: an idle unit's order pointer lies on a line of its own.
inline CProvince* TargetProvinceOf(const CUnitIdTable<int32_t, false>& destinations, const CUnit& unit)
{
  const CID& id = unit.GetId();
  // A recorded destination wins over the order. If its id finds no province the answer is null,
  // with no fall back to the order's target.
  if (const int32_t* found = destinations.Find(destinations.Key(id.GetType(), id.GetNumber()));
      found != nullptr && *found != 0)
    return FindProvince(*found);
  if (!IsActiveOrderType(unit))
    return nullptr;
  const COrder* order = unit.GetOrder();
  return order != nullptr ? order->GetProvince() : nullptr;
}
} // namespace

CProvince* CTorAI::GetUnitTargetProvince(const CUnit* unit) const
{
  return unit != nullptr ? TargetProvinceOf(m_Destinations, *unit) : nullptr;
}

CProvince* CTorAI::GetUnitDestination(const CUnit* unit) const
{
  // Unlike GetUnitTargetProvince, a support attack gives null here even when a destination is
  // recorded.
  if (unit == nullptr || unit->GetOrderType() == KEYWORD_SUPPORT_ATTACK)
    return nullptr;
  return TargetProvinceOf(m_Destinations, *unit);
}

bool CTorAI::IsUnitEngaged(const CUnit* unit) const
{
  if (unit == nullptr)
    return false;
  // A recorded destination is enough by itself, whatever the order type; the two exempt types
  // matter only without one.
  if (GetAIDestination(*unit) > 0)
    return true;
  const int32_t type = unit->GetOrderType();
  return type != KEYWORD_SUPPORT_ATTACK && type != KEYWORD_CARRIER_PROTECTION && IsActiveOrderType(*unit);
}

CAIUnit* CTorAI::CreateUnitAI(CUnit* unit)
{
  // Agents are made only on the machine that serves the session, so callers elsewhere get null.
  if (!IssuesClock())
    return nullptr;
  const CTheatre* theatre =
      unit != nullptr && unit->GetUnitKind() == CUnit::KIND_THEATRE ? unit->GetOwnerTheatre() : nullptr;
  // Zero is passed for any unit that is not a theatre's, and later marks an agent without a
  // theatre.
  CAIUnit* unitAI = MakeUnitAI(theatre != nullptr ? static_cast<int32_t>(theatre->GetId().GetNumber()) : 0);
  if (unit != nullptr)
    unitAI->AssignUnit(unit);
  return unitAI;
}

CProvince* CTorAI::GetUnitHomeProvince(const CUnit* unit) const
{
  if (unit == nullptr)
    return nullptr;
  const CCountryTag& country = m_Tag;
  // The last province of the mover's path counts only if it is land the country controls;
  // otherwise the search goes on to the next choice.
  const auto pathEnd = [&country](const CUnit& mover) -> CProvince*
  {
    CProvince* end = mover.GetPath().empty() ? nullptr : FindProvince(mover.GetPath().back());
    return IsLand(end) && end->GetController() == country ? end : nullptr;
  };
  // An army at sea takes its fleet's landing place or base before anything of its own.
  if (unit->IsArmy() && unit->IsTransported())
  {
    const CUnit& fleet = *unit->GetTransportingUnit();
    if (CProvince* end = pathEnd(fleet))
      return end;
    if (CProvince* base = BaseProvince(fleet))
      return base;
  }
  if (const CNavy* fleet = unit->AsNavy(); fleet != nullptr && fleet->IsTransporting())
    if (CProvince* end = pathEnd(*unit))
      return end;
  if (CProvince* base = BaseProvince(*unit))
    return base;
  CProvince* destination = GetUnitDestination(unit);
  if (destination != nullptr && destination->GetController() == country)
    return destination;
  CProvince* location = unit->GetLocation();
  if (location != nullptr && location->GetController() == country)
    return location;
  // From here on neither place is under the country's control, so a theatre headquarters is
  // sought, measured from the destination if there is one.
  CProvince* candidate = destination != nullptr ? destination : location;
  // With neither there is nothing to measure from.
  if (candidate == nullptr || candidate->GetId() == 0)
    return nullptr;
  const CCountry* own = GetCountry();
  if (own == nullptr)
    return candidate;
  const bool covered = IsRealArea(candidate) && own->IsAlliedOrCobelligerent(candidate->GetController());
  CProvince* nearest = nullptr;
  int32_t best = 1000000;
  for (const CTheatre* theatre : own->GetAIStrategy().GetTheatres())
  {
    const CUnit* headquarters = theatre->GetUnit();
    if (headquarters == nullptr)
      continue;
    // A theatre covering the friendly area wins outright, even over a nearer headquarters met
    // earlier in the walk.
    if (covered && theatre->CoversArea(candidate->GetOwnerArea()))
      return headquarters->GetLocation();
    const int32_t distance = candidate->GetDistanceTo(headquarters->GetLocation());
    if (headquarters->GetLocation() != nullptr && distance < best)
    {
      best = distance;
      nearest = headquarters->GetLocation();
    }
  }
  // Headquarters at a distance of 1000000 or more are never picked, which leaves the candidate
  // itself.
  return nearest != nullptr ? nearest : candidate;
}

void CTorAI::AttachUnitToProvinceTheatre(CUnit* unit, CProvince* province)
{
  if (unit == nullptr || province == nullptr || !IsRealArea(province) || !m_FullControl)
    return;
  const CUnit* root = unit->GetRootUnit();
  const CCountry* country = GetCountry();
  // Only units already standing under a theatre are moved between theatres.
  if (root == nullptr || root->GetUnitKind() != CUnit::KIND_THEATRE || country == nullptr)
    return;
  CTheatre* theatre = nullptr;
  const COwnerArea* allied = nullptr;
  const CCountryTag& controller = province->GetController();
  if (controller == m_Tag)
    theatre = CountryTheatreOf(province, m_Tag);
  else if (country->IsAlliedOrCobelligerent(controller))
    allied = province->GetOwnerArea();
  else if (country->IsEnemy(controller) && province->GetTemplate() != nullptr)
    for (const CAdjacency& adjacency : province->GetTemplate()->GetAdjacencies())
    {
      if (adjacency.kind == ADJACENCY_IMPASSABLE)
        continue;
      const CProvince* neighbour = FindProvince(adjacency.neighbour);
      if (!IsLand(neighbour))
        continue;
      if (neighbour->GetController() == m_Tag)
        if (CTheatre* own = CountryTheatreOf(neighbour, m_Tag))
        {
          // The first own neighbour with a theatre settles it. Allied neighbours do not end the
          // walk, so the last one met supplies the area if no own theatre turns up.
          theatre = own;
          break;
        }
      if (country->IsAlliedOrCobelligerent(neighbour->GetController()))
        allied = neighbour->GetOwnerArea();
    }
  if (theatre == nullptr && allied != nullptr)
    for (CAIUnit* unitAI : m_UnitAIs)
      if (unitAI->GetAreas().Contains(const_cast<COwnerArea*>(allied)))
      {
        if (unitAI->GetTheatreId() != 0)
          theatre = dynamic_cast<CTheatre*>(
              IdRegistry::Find(CID(THEATRE_ID_TYPE, static_cast<uint32_t>(unitAI->GetTheatreId()))));
        // The first agent holding the area decides, even when it has no theatre; the search then
        // passes on to the ports.
        break;
      }
  if (theatre == nullptr)
  {
    int64_t best = 10000000;
    for (const COwnerArea* area : country->GetOwnerAreas())
      for (const CProvince* port : area->GetPorts())
      {
        if (!IsRealArea(port))
          continue;
        CFixedPoint distance;
        port->GetNavalDistance(province->GetId(), distance);
        // Fractions are dropped before comparing: 12300 and 12900 raw both become 12, and the port
        // met first keeps its place.
        const int64_t whole = distance.GetRaw() / 1000;
        if (whole < best)
          if (CTheatre* near = CountryTheatreOf(port, m_Tag))
          {
            // The limit drops only when the port yields a theatre, so a near port without one
            // cannot shut out a farther one that has it.
            best = whole;
            theatre = near;
          }
      }
  }
  // The acting capital's theatre is the last resort, when no port gave one.
  if (theatre == nullptr)
    theatre = CountryTheatreOf(country->GetActingCapitalLocation(), m_Tag);
  // Nothing is posted when the unit already belongs to the chosen theatre, which keeps repeated
  // calls from sending needless commands.
  if (theatre == nullptr || theatre->GetUnit() == nullptr || theatre == unit->GetOwnerTheatre())
    return;
  Post(std::make_unique<CAttachUnitCommand>(unit, theatre->GetUnit()));
}

bool CTorAI::IssuesClock() const
{
  const CSession* session = GetSession();
  return session != nullptr && session->IsServer();
}
