// The theatre agent's fleets: retreat, going home, repair and rest, the upkeep of their orders, splitting and
// joining, and in a full run missile-submarine patrols, convoy raids, home ports, interceptions and sea patrols.
// Everything by command, so every test sees the fleets as they stood when the run began.
#include "ai/aiunit.h"

#include "ai/ai.h"
#include "ai/aiprovincevalues.h"
#include "ai/aistrategy.h"
#include "ai/aiunitland_local.h"
#include "combat/combat.h"
#include "commands/deploymentcommands.h"
#include "core/prefetch.h"
#include "core/scratchlease.h"
#include "country/country.h"
#include "economy/convoy.h"
#include "map/areas.h"
#include "map/provincetemplate.h"
#include "map/theatre.h"
#include "nuclear/nuclearforces.h"
#include "province/province.h"
#include "province/supplyvalues.h"
#include "script/id.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitbase.h"
#include "unit/unitlist.h"
#include "unit/unitplan.h"
#include "unit/unitqueries.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace
{
using ai::NavalDistance;
using ai::SameCountry;

// The counters of CUnit::CountShipsByClass.
enum EShipClass : size_t
{
  // These values index SShips and the array CountShipsByClass returns, so their order must stay as
  // that function fills it; SHIP_OTHER closes the list at index 4 of 5.
  SHIP_CAPITAL = 0,
  SHIP_TRANSPORT = 1,
  SHIP_SUBMARINE = 2,
  SHIP_CARRIER = 3,
  SHIP_OTHER = 4
};
using SShips = std::array<int32_t, 5>;

// Starting bound for the nearest-of searches, and the score at which a home port is dropped from
// the choice.
constexpr float FAR_AWAY = 1000000.0f;
constexpr float ENEMY_REACH = 1000.0f;
// Hours the order lasts from the run's date: 504 is 21 days, and the patrols' 168 below is 7.
constexpr int32_t RAID_HOURS = 504;
constexpr int32_t PATROL_HOURS = 168;
// Zones in one patrol order, the drawn seed included, so at most four neighbours are added to it.
constexpr size_t PATROL_AREA = 5;
constexpr float PATROL_REACH = 100000.0f;
constexpr float INTERCEPT_REACH = 10000000.0f;

// Everything but the submarines, which are the one class kept apart from the others when fleets
// are split and joined.
int32_t Surface(const SShips& ships)
{
  return ships[SHIP_TRANSPORT] + ships[SHIP_OTHER] + ships[SHIP_CARRIER] + ships[SHIP_CAPITAL];
}

// The first operand is taken by value and serves as the sum, so neither fleet's own counters
// change.
SShips operator+(SShips first, const SShips& second)
{
  for (size_t at = 0; at < first.size(); ++at)
    first[at] += second[at];
  return first;
}

// The first test that holds decides: a type that is both capital and carrier counts as capital.
// The split step lowers CountShipsByClass's counters by this index, so both must sort ships alike.
size_t ClassOf(const CSubUnitDefinition& type)
{
  return type.IsCapital() ? SHIP_CAPITAL : type.IsTransport() ? SHIP_TRANSPORT : type.IsSub() ? SHIP_SUBMARINE
                                         : type.IsCarrier()   ? SHIP_CARRIER
                                                              : SHIP_OTHER;
}

float StrengthOf(const CUnit& fleet) { return static_cast<float>(ai::CombatStrengthOf(fleet)) / 1000.0f; }

// A unit that is no navy answers false, so the enemy lists can pass in plain units.
bool IsTransporting(const CUnit& fleet) { return fleet.AsNavy() != nullptr && fleet.AsNavy()->IsTransporting(); }

int32_t ShipsOf(const CUnit& fleet) { return static_cast<int32_t>(fleet.GetSubUnits().size()); }

// Null for a fleet without a base; callers test for it before they use the province.
CProvince* BaseOf(const CUnit& fleet) { return fleet.GetBase() != nullptr ? fleet.GetBase()->GetProvince() : nullptr; }

bool HasOrder(const CUnit& fleet) { return fleet.GetOrderType() != KEYWORD_NONE; }

// The port's level as the fleets crowd it: whole levels of its naval base.
int32_t PortLevel(const CProvince& port) { return port.GetNavalBaseLevel().GetTruncated(); }

// Takes null, which is no port. A base damaged or built to less than one whole level does not
// count, so PortLevel is at least 1 for each port that passes.
bool IsPort(const CProvince* province) { return province != nullptr && province->GetNavalBaseLevel() >= CFixedPoint(1); }

int32_t ShipsAt(CProvince& port) { return GetTotalNumOfShips(port.GetNavalBase().GetUnits()); }

// Fills the gap with the last element, so the list's order changes and a loop over the same list
// must not call this. An item that is not in the list is ignored.
template <typename T>
void RemoveSwapped(std::vector<T*>& list, const T* item)
{
  const auto found = std::find(list.begin(), list.end(), item);
  if (found == list.end())
    return;
  *found = list.back();
  list.pop_back();
}

template <typename T>
bool Contains(const std::vector<T*>& list, const T* item)
{
  return std::find(list.begin(), list.end(), item) != list.end();
}

// The naval pass's lists, kept from one pass to the next: hundreds of agents run it every hour of a war, and each
// list took a block of its own each time.
struct SNavalScratch
{
  // Clearing leaves the vectors their capacity, which is the point of keeping them. A list added
  // to this struct needs its line here, or pointers of an earlier pass would stay in it.
  void Reset()
  {
    available.clear();
    idle.clear();
    involved.clear();
    retreating.clear();
    damaged.clear();
    ports.clear();
    enemies.clear();
    candidates.clear();
    homePorts.clear();
    portsByArea.clear();
    targets.clear();
    traffic.clear();
    chosen.clear();
    patrol.clear();
  }
  std::vector<CNavy*> available;
  // Runs parallel to m_Navies by index: 1 marks a fleet that stood away from home with no way back
  // to its base.
  std::vector<uint8_t> idle;
  std::vector<CNavy*> involved;
  std::vector<CUnit*> retreating;
  std::vector<const CSubUnit*> damaged;
  std::vector<CProvince*> ports;
  std::vector<CUnit*> enemies;
  std::vector<CNavy*> candidates;
  std::vector<std::pair<float, CProvince*>> homePorts;
  // The area with the port's index in ports, not the port itself, so that sorting by area can
  // still keep the ports' order.
  std::vector<std::pair<const COwnerArea*, size_t>> portsByArea;
  std::vector<int32_t> targets;
  // Port id with a convoy's desired transports, one entry for each route zone in the port's range
  // until the entries are summed.
  std::vector<std::pair<int32_t, int32_t>> traffic;
  std::vector<CNavy*> chosen;
  std::vector<CProvince*> patrol;
};

// Searches the convoys of every country now at war with this one. Null is an ordinary answer,
// since a target id may outlive its convoy or the war.
const CConvoy* FindEnemyConvoy(const CCountry& country, int32_t id)
{
  for (const CCountryTag& enemy : country.GetCurrentAtWarWith())
    if (const CCountry* other = enemy.GetCountry())
      for (const std::unique_ptr<CConvoy>& convoy : other->GetConvoyList())
        if (convoy->GetId() == id)
          return convoy.get();
  return nullptr;
}
} // namespace

// Hourly runs work only in war and stop after the reorganisation; a full run goes on to tasks. The
// result tells whether fleets were split or joined, not whether other orders went out. Since
// commands take effect later, a fleet given an order here still looks free, and the lists and
// early continues keep it from getting a second one.
bool CAIUnit::ProcessNavalUnits(bool full)
{
  Step("CAIUnit::ProcessNavalUnits");
  CCountry* country = GetCountry();
  CUnit* own = GetUnit();
  if (country == nullptr || own == nullptr || m_AI == nullptr)
    return false;
  // 1. Start.
  const bool atWar = country->IsAtWar();
  // Cleared before the checks for fleets and theatre, so a full run that finds nothing to do still
  // counts as done.
  if (full)
    m_NavalPending = false;
  else if (!atWar)
    return false;
  // The sort's list still holds a fleet that another agent (an invasion) has taken since: it is no longer this
  // agent's to send home, split or join.
  m_Navies.erase(std::remove_if(m_Navies.begin(), m_Navies.end(),
                                [this](const CNavy* fleet) { return fleet->FindNearestAIUnit() != this; }),
                 m_Navies.end());
  if (m_Navies.empty())
    return false;
  const CTheatre* theatre = GetTheatre();
  // Without a theatre of its own the agent borrows the one its unit stands in, but only if that
  // theatre belongs to the same country.
  if (theatre == nullptr)
  {
    const CProvince* at = own->GetLocation();
    theatre = at != nullptr && !at->GetTheatreId().IsNull() ? dynamic_cast<CTheatre*>(IdRegistry::Find(at->GetTheatreId()))
                                                            : nullptr;
    if (theatre == nullptr || theatre->GetCountry() != country->GetCountryTag())
      return false;
  }
  // The full run weighs the theatre's naval bases after the fleets' walks below: asked for now, they have come.
  if (full)
    if (const std::vector<CProvince*>& bases = theatre->GetNavalBasesInOrder(); !bases.empty())
      PrefetchLinesForRead(bases.data(), bases.data() + std::min<size_t>(bases.size(), 64) - 1);
  const CCountryTag& tag = country->GetCountryTag();
  const CUnitPlan& plan = own->GetPlan();
  // A province id; 0 means that no embarkation is planned, and transports are then treated as
  // ordinary ships to send home.
  const int32_t embark = plan.GetEmbark();
  // Stance 0 rules out raids, interceptions and sea patrols. Stance 1 asks for better odds than
  // the higher ones do; see k below.
  const int32_t navalStance = plan.GetNavalStance();
  const int32_t now = CCurrentGameState::GetInstance()->GetCurrentDate().GetHours();
  const CTorDate today = CTorDate::FromHours(now);
  // Where a player's plan forbids it, ships stay in the fleets they are in; moves and missions go
  // on regardless.
  const bool reorganise = IsPureAI() || plan.IsHQReorganisationAllowed();
  bool result = false;

  const TScratchLease<SNavalScratch> scratch;
  SNavalScratch& lists = *scratch;
  std::vector<CNavy*>& available = lists.available;
  std::vector<uint8_t>& idle = lists.idle;
  // Sized after the foreign fleets were erased. m_Navies must keep its order from here on, as step
  // 7.4 looks the flags up by index.
  idle.assign(m_Navies.size(), 0);
  // Fleets taking part in a split or a join. They are left out of further joins and, in a full
  // run, of the tasks.
  std::vector<CNavy*>& involved = lists.involved;
  // Ships on their way to each port (less those leaving it), by province id.
  ai::CProvinceValues<int32_t> planned;
  std::vector<CUnit*>& retreating = lists.retreating;
  const auto involve = [&involved](CNavy* fleet)
  {
    if (!Contains(involved, fleet))
      involved.push_back(fleet);
  };
  const auto sendHome = [this](CNavy* fleet)
  {
    if (const CProvince* base = BaseOf(*fleet))
      m_AI->MoveUnit(fleet, base->GetId(), 0, false, false, nullptr);
  };
  // Clears the order with the base as the new place, or with the fleet's own location when it has
  // no base, then moves it there if needed.
  const auto cancel = [this](CNavy* fleet)
  {
    const CProvince* base = BaseOf(*fleet);
    const CProvince* at = base != nullptr ? base : fleet->GetLocation();
    if (at == nullptr)
      return;
    m_AI->MoveUnitTo(KEYWORD_NONE, fleet, at->GetId());
    // The order has just made the place the fleet's destination: away from it and out of battle the move posts
    // nothing and leaves that destination whether a way leads there or not, so no way is searched.
    if (at != fleet->GetLocation() && !fleet->IsRetreating() && !fleet->IsInCombat() &&
        m_AI->GetAIDestination(*fleet) == at->GetId() && m_AI->GetUnitDestination(fleet) == at)
      return;
    m_AI->MoveUnit(fleet, at->GetId(), 0, false, false, nullptr);
  };
  // Four ships going from A to B give planned[B] +4 and planned[A] -4, so fleets weighed later in
  // the run see both changes. A move to the fleet's own base cancels out to zero.
  const auto movePlanned = [&planned](const CUnit& fleet, const CProvince* to)
  {
    planned[to->GetId()] += ShipsOf(fleet);
    if (const CProvince* base = BaseOf(fleet))
      planned[base->GetId()] -= ShipsOf(fleet);
  };
  // Ships detached in the last pass still wait in their fleet for the fleet made for them: the fleet is not
  // reorganised again until they have left, or each pass would make another empty fleet for them.
  const auto awaitsSplit = [this](const CUnit& fleet)
  {
    for (const std::unique_ptr<CSubUnit>& ship : fleet.GetSubUnits())
      for (const auto& [group, moving] : m_WingMoves)
        if (moving == ship->GetId())
          return true;
    return false;
  };
  // The ships based at a port, asked for every fleet weighing it: the ports' lists hold for the pass.
  ai::CProvinceValues<int32_t> basedShips;
  // TryAdd returns the slot and whether it is new, so a port's ships are counted once. Moves
  // ordered during the run do not show here; planned carries them.
  const auto shipsAt = [&basedShips](CProvince& port)
  {
    const auto [at, added] = basedShips.TryAdd(port.GetId());
    if (added)
      *at = ShipsAt(port);
    return *at;
  };
  // The ships the port would hold beyond its level with the fleet there, counting those sent this run.
  const auto excessAt = [&planned, &shipsAt](CProvince& port, const CUnit& fleet)
  {
    // A fleet based here is already in the port's count. For a level 6 port with 5 ships based and
    // 2 planned, a fleet of 3 from elsewhere gives 5 + 2 + 3 - 6 = 4 too many; a negative result
    // is free room.
    const int32_t arriving = &port != BaseOf(fleet) ? ShipsOf(fleet) : 0;
    return shipsAt(port) + planned[port.GetId()] + arriving - PortLevel(port);
  };
  // The booking comes with the order, so that two fleets in one run do not both take the same free
  // room.
  const auto rebase = [this, &movePlanned](CNavy* fleet, CProvince* port)
  {
    movePlanned(*fleet, port);
    m_AI->MoveUnitTo(KEYWORD_REBASE, fleet, port->GetId());
  };
  const auto hasTransport = [](const CUnit& fleet) { return fleet.CountShipsByClass()[SHIP_TRANSPORT] > 0; };
  // Asks for a fleet at the same place and base, with -1 for no base, and queues each ship under
  // the new fleet's id. Until those moves are done the ships still count in the old fleet, which
  // awaitsSplit detects.
  const auto newFleet = [this](CNavy& fleet, const std::vector<const CSubUnit*>& ships)
  {
    const CProvince* base = BaseOf(fleet);
    const CID made = CreateUnit(CCreateUnitCommand::NAVY, fleet.GetLocation(), base != nullptr ? base->GetId() : -1);
    // The ships move once the fleet exists: a transfer into a unit not yet made is refused.
    for (const CSubUnit* ship : ships)
      m_WingMoves.emplace_back(made, ship->GetId());
  };

  // 2. Retreat from battles going against the fleet.
  for (CNavy* fleet : m_Navies)
    for (const CCombat* combat : fleet->GetCombats())
    {
      // Bombing is no reason to leave, and a naval battle is not judged before its duration
      // reaches 4.
      if (combat->IsBombing() || (combat->GetKind() == CCombat::KIND_NAVAL && combat->GetDuration() < 4))
        continue;
      // The share is the attacker's, so it is turned round for a defender: at 0.3 the attacker
      // withdraws, while the defender has 0.7 and stays.
      float share = ai::Value(combat->GetAttackerShare());
      if (!combat->IsAttacker(fleet))
        share = 1.0f - share;
      if (share >= 0.5f)
        continue;
      // With no province to retreat to, the fleet gets no order and fights on.
      if (CProvince* retreat = fleet->FindRetreatProvince())
      {
        m_AI->MoveUnit(fleet, retreat->GetId(), 0, false, false, nullptr);
        // The move is only a command so far and IsRetreating would still say no; this list lets
        // the later steps leave the fleet alone. The cast is there because Contains needs the list
        // and the item to have one type.
        if (!Contains(retreating, static_cast<CUnit*>(fleet)))
          retreating.push_back(fleet);
      }
    }
  const auto isRetreating = [&retreating](const CUnit* fleet)
  { return fleet->IsRetreating() || Contains(retreating, fleet); };

  // 3. Idle fleets away from home.
  for (size_t at = 0; at < m_Navies.size(); ++at)
  {
    CNavy* fleet = m_Navies[at];
    if (fleet->IsMoving() || HasOrder(*fleet) || fleet->IsAtBase())
      continue;
    // Troop carriers lying in a land province stay there while an embarkation is planned, or they
    // would sail off before the troops board.
    if (fleet->GetTransportCapacity() >= 1 && embark != 0 && ai::IsLand(fleet->GetLocation()))
      continue;
    // The flag is set when there is no base or no way to it. In the full run step 7.4 then seeks a
    // new home port, even for submarines.
    if (const CProvince* base = BaseOf(*fleet); base != nullptr && fleet->CanMoveTo(base, false, false))
      sendHome(fleet);
    else
      idle[at] = 1;
  }

  // 4. Repair and rest.
  for (CNavy* fleet : m_Navies)
  {
    CProvince* base = BaseOf(*fleet);
    // Skipped fleets do not enter available either, so a retreating or baseless fleet gets no
    // order check, reorganisation or task in this run.
    if (fleet->GetSubUnits().empty() || base == nullptr || isRetreating(fleet))
      continue;
    std::vector<const CSubUnit*>& damaged = lists.damaged;
    damaged.clear();
    bool tired = false;
    // NeedsRepair's test in the same walk: each ship's maximum organisation is worked out once.
    bool needsRepair = false;
    for (const std::unique_ptr<CSubUnit>& ship : fleet->GetSubUnits())
    {
      const bool transport = ship->GetDefinition().IsTransport();
      const float strength = ai::Value(ship->GetStrengthRatio());
      // A ship at 0.8 strength is damaged as a warship but not as a transport.
      if (strength < (transport ? 0.5f : 0.9f))
        damaged.push_back(ship.get());
      const CFixedPoint most = ship->GetMaxOrganisation();
      // A maximum of zero gives 0 instead of a division by zero, so such a warship counts as
      // tired.
      const float organisation = most > CFixedPoint() ? ai::Value(ship->GetOrganisation()) / ai::Value(most) : 0.0f;
      tired = tired || (!transport && organisation < 0.9f);
      if (transport)
        needsRepair = needsRepair || strength < 0.5f;
      else if (!needsRepair)
      {
        // Divided as fixed point before the conversion, unlike the organisation above. The two can
        // differ by rounding, and the assertion below needs the very answer NeedsRepair gives.
        const float ratio = most > CFixedPoint() ? ai::Value(ship->GetOrganisation() / most) : 0.0f;
        needsRepair = strength < 0.75f || ratio < 0.5f;
      }
    }
    assert(needsRepair == NeedsRepair(fleet));
    // A fleet with troops aboard is not diverted for repairs.
    if (needsRepair && !fleet->IsAtBase() && !fleet->IsTransporting())
    {
      const CProvince* from = fleet->GetLocation();
      CProvince* best = nullptr;
      int32_t bestDistance = static_cast<int32_t>(FAR_AWAY);
      for (const COwnerArea* area : country->GetOwnerAreas())
        for (CProvince* port : area->GetProvinces())
        {
          if (port == nullptr || !port->HasNavalBase() || from == nullptr)
            continue;
          // Distances are cut to whole numbers, so near equals tie, and a tie leaves the port
          // found first.
          auto d = static_cast<int32_t>(std::floor(NavalDistance(from, port)));
          // The base is favoured: at distance 400 it counts as 300, so another port must be nearer
          // than 300 to draw the fleet away.
          if (port == base)
            d = static_cast<int32_t>(static_cast<float>(d) * 0.75f);
          // The way is asked last, for just those ports that would become the best.
          if (d < bestDistance && CanSailBetween(*from, tag, *port))
          {
            best = port;
            bestDistance = d;
          }
        }
      // The base cannot be null here, so a failed search does not land in this branch: best stays
      // null, no order goes out, and the fleet still gets no other work.
      if (best == base)
      {
        // An order still held would compete with the voyage home, so it is cleared first.
        if (HasOrder(*fleet))
          m_AI->MoveUnitTo(KEYWORD_NONE, fleet, base->GetId());
        if (!fleet->IsInCombat())
          sendHome(fleet);
      }
      else if (best != nullptr)
        m_AI->MoveUnitTo(KEYWORD_REBASE, fleet, best->GetId());
      continue;
    }
    // Healthy fleets, and those already busy or away from base, go on to the next steps. What
    // falls through is a damaged or tired fleet idle at its base: it rests there and gets no task.
    if ((damaged.empty() && !tired) || HasOrder(*fleet) || m_AI->IsUnitEngaged(fleet) || !fleet->IsAtBase())
    {
      available.push_back(fleet);
      continue;
    }
    // The damaged ships are set apart so that the sound ones can sail again. With 2 of 5 damaged
    // the two get a fleet of their own; with all 5 damaged a split would gain nothing.
    if (reorganise && !fleet->IsInCombat() && !fleet->IsTransporting() && !damaged.empty() &&
        damaged.size() < fleet->GetSubUnits().size() && !awaitsSplit(*fleet))
      newFleet(*fleet, damaged);
  }

  // 5. Current orders, then reorganisation.
  for (CNavy* fleet : available)
  {
    if (!HasOrder(*fleet))
    {
      // Transports standing in the embarkation province are where they should be, even though it
      // is not their base.
      const bool waitsToEmbark = hasTransport(*fleet) && fleet->GetLocation() != nullptr &&
                                 fleet->GetLocation()->GetId() == embark;
      if (!m_AI->IsUnitEngaged(fleet) && ai::IsLand(fleet->GetLocation()) && !fleet->IsAtBase() && !waitsToEmbark)
        sendHome(fleet);
      continue;
    }
    const int32_t type = fleet->GetOrderType();
    if (type == KEYWORD_JOIN_FLEET)
    {
      // While the fleet to be joined exists, both are marked and the ships are booked for its
      // base. If it is gone, the order has no goal and is cancelled.
      if (auto* joined = dynamic_cast<CNavy*>(IdRegistry::Find(fleet->GetOrder()->GetTargetId())))
      {
        involve(joined);
        involve(fleet);
        if (const CProvince* to = BaseOf(*joined))
          movePlanned(*fleet, to);
      }
      else
        cancel(fleet);
      continue;
    }
    // The first rule that applies decides. A fleet with transports, neither carrying nor marked as
    // loading, loses its order whatever the type. Raids and escorts end with the war, an escort
    // also with its target, and a patrol outlives the war only as a deterrence patrol. Other
    // orders last while the agent has a destination for the fleet, or while it is away from base
    // and not intercepting.
    bool keep = true;
    const SUnitAIRecord* record = m_AI->FindUnitRecord(*fleet);
    if (hasTransport(*fleet) && !fleet->IsTransporting() && (record == nullptr || !record->loading))
      keep = false;
    else if (type == KEYWORD_CONVOY_RAID)
      keep = atWar;
    else if (type == KEYWORD_CONVOY_ESCORT)
      keep = atWar && IdRegistry::Find(fleet->GetOrder()->GetTargetId()) != nullptr;
    else if (type == KEYWORD_PATROL)
      keep = atWar || fleet->GetDeterrencePatrol() != -1;
    else
      keep = m_AI->GetAIDestination(*fleet) != 0 || (!fleet->IsAtBase() && type != KEYWORD_INTERCEPT);
    if (!keep)
      cancel(fleet);
  }

  if (reorganise)
    for (CNavy* fleet : available)
    {
      // A fleet with troops aboard stays whole: ships leaving it would strand them on what stays.
      if (isRetreating(fleet) || fleet->IsInCombat() || fleet->GetSubUnits().empty() || Contains(involved, fleet) ||
          HasOrder(*fleet) || m_AI->IsUnitEngaged(fleet) || !fleet->IsAtBase() || awaitsSplit(*fleet) ||
          fleet->IsTransporting())
        continue;
      // The counters fall as ships leave, so only the surplus goes: of 6 capital ships the first
      // two leave (6 > 4, 5 > 4) and four remain.
      SShips n = fleet->CountShipsByClass();
      // Taken before the split and not lowered by it, so every submarine leaves a fleet that had
      // surface ships, while a pure submarine fleet keeps three.
      const int32_t surface = Surface(n);
      const int32_t ships = ShipsOf(*fleet);
      bool split = false;
      for (const std::unique_ptr<CSubUnit>& ship : fleet->GetSubUnits())
      {
        const size_t shipClass = ClassOf(ship->GetDefinition());
        bool leaves = false;
        switch (shipClass)
        {
        case SHIP_CAPITAL: leaves = n[SHIP_CAPITAL] > 4; break;
        case SHIP_TRANSPORT:
          leaves = embark == 0 ? n[SHIP_TRANSPORT] > 4 || n[SHIP_CARRIER] > 0 || n[SHIP_CAPITAL] > 0
                               : n[SHIP_OTHER] > 4;
          break;
        case SHIP_SUBMARINE: leaves = n[SHIP_SUBMARINE] > 3 || surface > 0; break;
        default: leaves = n[SHIP_OTHER] > 4; break;
        }
        if (!leaves)
          continue;
        // Each leaving ship gets a fleet of its own; the join step of a later pass may bring these
        // together.
        newFleet(*fleet, {ship.get()});
        --n[shipClass];
        split = true;
      }
      // Marking the fleet keeps others from joining it while its ships are on their way out.
      if (split)
      {
        involve(fleet);
        result = true;
      }
      // Such fleets do not look for a partner themselves, though a smaller fleet may still choose
      // to join them. The ship count is the one from before the split.
      if (n[SHIP_TRANSPORT] > 0 || ships >= 6 || fleet->HasMissileSubmarine())
        continue;
      const CSubUnitDefinition* first = fleet->GetFirstSubUnitDefinition();
      for (CNavy* other : available)
      {
        if (other == fleet || Contains(involved, other) || other->GetLocation() == nullptr)
          continue;
        // The rules below judge the fleet that would result, with the ships just detached already
        // left out.
        const SShips m = n + other->CountShipsByClass();
        const CSubUnitDefinition* theirs = other->GetFirstSubUnitDefinition();
        // Submarines do not mix with surface ships, go at most three together and need the same
        // range. Other ships number at most three and need a transport, carrier or capital ship to
        // accompany. The limit of three carriers and capitals binds only if this fleet brings
        // some: two escorts may still join four capital ships.
        const bool rejected =
            (m[SHIP_SUBMARINE] > 0 && Surface(other->CountShipsByClass()) + surface > 0) ||
            (m[SHIP_SUBMARINE] > 0 && (first == nullptr || theirs == nullptr || first->GetRange() != theirs->GetRange())) ||
            m[SHIP_SUBMARINE] > 3 ||
            (m[SHIP_CARRIER] + m[SHIP_CAPITAL] > 3 && n[SHIP_CARRIER] + n[SHIP_CAPITAL] > 0) ||
            (m[SHIP_OTHER] > 0 && m[SHIP_TRANSPORT] + m[SHIP_CARRIER] + m[SHIP_CAPITAL] == 0) ||
            (m[SHIP_TRANSPORT] > 0 && m[SHIP_CARRIER] + m[SHIP_CAPITAL] > 0) || m[SHIP_OTHER] > 3 ||
            !fleet->CanMoveTo(other->GetLocation(), false, false);
        if (rejected)
          continue;
        // The order names the other fleet's present location as the place and its id as the
        // target, which is how step 5 finds it again in later passes.
        m_AI->IssueOrder(KEYWORD_JOIN_FLEET, fleet, other->GetLocation()->GetId(), CList<int32_t>(), today, today,
                         other->GetId());
        // Marking both keeps joins in pairs: otherwise a third fleet could join one that is itself
        // about to merge into another.
        involve(other);
        involve(fleet);
        result = true;
        break;
      }
    }
  if (!full)
    return result;
  // Swapping the last fleet into each gap reorders available, so its positions no longer follow
  // those of m_Navies.
  for (const CNavy* fleet : involved)
    RemoveSwapped(available, fleet);
  // Only the full run weighs the theatre's ports, and the hourly runs are twenty times as many.
  std::vector<CProvince*>& ports = lists.ports;
  // The list side by side, each base's level asked for a few bases on: the list's nodes and the bases lie apart,
  // and the walk waited for each in turn.
  constexpr size_t BASES_AHEAD = 8;
  const std::vector<CProvince*>& bases = theatre->GetNavalBasesInOrder();
  // Starts the first eight bases, which the look-ahead in the main walk does not reach.
  for (size_t at = 0; at < bases.size() && at < BASES_AHEAD; ++at)
    if (bases[at] != nullptr)
      PrefetchLinesForRead(bases[at], reinterpret_cast<const char*>(bases[at]) + 63);
  for (size_t at = 0; at < bases.size(); ++at)
  {
    if (const size_t on = at + BASES_AHEAD; on < bases.size() && bases[on] != nullptr)
      PrefetchLinesForRead(bases[on], reinterpret_cast<const char*>(bases[on]) + 63);
    CProvince* base = bases[at];
    // Bases below level 1 and repeated entries are dropped; the order of the rest is kept, and
    // later ties rely on it.
    if (IsPort(base) && std::find(ports.begin(), ports.end(), base) == ports.end())
      ports.push_back(base);
  }

  // 6. Enemy fleets near the theatre.
  m_EnemyNavalStrength = 0.0f;
  // Filled in step 7.5, so steps 8 and 9 may compare the two strengths only once that loop has
  // ended.
  m_OwnNavalStrength = 0.0f;
  std::vector<CUnit*>& enemies = lists.enemies;
  for (const CCountryTag& enemyTag : country->GetCurrentAtWarWith())
    if (const CCountry* enemy = enemyTag.GetCountry())
      for (CUnit* unit : enemy->GetUnits())
      {
        if (!unit->IsNavy() || unit->GetLocation() == nullptr)
          continue;
        const bool near = std::any_of(ports.begin(), ports.end(), [unit](const CProvince* port)
                                      { return NavalDistance(unit->GetLocation(), port) < ENEMY_REACH; });
        if (!near)
          continue;
        m_EnemyNavalStrength += StrengthOf(*unit);
        // Troop carriers go to the front, so step 8 assigns fleets to them before the warships can
        // use the candidates up.
        if (IsTransporting(*unit))
          enemies.insert(enemies.begin(), unit);
        else
          enemies.push_back(unit);
      }

  // 7. Tasks.
  std::vector<CNavy*>& candidates = lists.candidates;
  // A fleet's ports of its home area, with their scores.
  std::vector<std::pair<float, CProvince*>>& homePorts = lists.homePorts;
  // The ports by their area, each area's in the ports' order, made for the first fleet that looks for a home port:
  // every such fleet walked all ports for those of its area.
  std::vector<std::pair<const COwnerArea*, size_t>>& portsByArea = lists.portsByArea;
  const auto portsOf = [&](const COwnerArea* area)
  {
    if (portsByArea.empty())
    {
      portsByArea.reserve(ports.size());
      for (size_t index = 0; index < ports.size(); ++index)
        portsByArea.emplace_back(ai::AreaOf(ports[index]), index);
      std::sort(portsByArea.begin(), portsByArea.end(), [](const auto& first, const auto& second)
                {
                  // std::less gives a total order over pointers into unrelated objects, which the
                  // plain operator does not promise.
                  if (first.first != second.first)
                    return std::less<const COwnerArea*>()(first.first, second.first);
                  return first.second < second.second;
                });
    }
    // The comparison looks at the area alone, so the 0 is just a filler and the range holds every
    // port of that area.
    return std::equal_range(portsByArea.begin(), portsByArea.end(), std::pair<const COwnerArea*, size_t>(area, 0),
                            [](const auto& first, const auto& second)
                            { return std::less<const COwnerArea*>()(first.first, second.first); });
  };
  // The draws come from the game state's own generator, so adding, dropping or reordering a draw
  // changes the ones after it.
  CSimpleRandom& random = CCurrentGameState::GetInstance()->GetAIRandomGenerator();
  const bool preparingWar = country->GetAIStrategy().IsPreparingWar();
  for (CNavy* fleet : available)
  {
    if (isRetreating(fleet) || HasEngagedEnemy(*fleet, false) || fleet->GetSubUnits().empty())
      continue;
    const SShips n = fleet->CountShipsByClass();
    const int32_t ships = ShipsOf(*fleet);
    CProvince* base = BaseOf(*fleet);
    // 7.1: a small missile-submarine fleet keeps a nuclear target in reach while war is prepared or a player
    // leads; without a place to lie in, it waits for the next pass.
    if (fleet->GetOrderType() != KEYWORD_PATROL && !fleet->IsMoving() && fleet->HasMissileSubmarine() && ships < 3 &&
        (preparingWar || !CCurrentGameState::GetInstance()->IsAIControlled(tag)))
    {
      CCountryTag covered;
      if (CProvince* position = country->GetNuclearForces().ChooseBoomerPatrolProvince(*fleet, covered, random))
      {
        // Starts as the run's date and is moved on, which lets the patrol last one month.
        CTorDate end = today;
        end.AddMonths(1);
        CList<int32_t> path;
        path.Append(position->GetId());
        m_AI->IssueOrder(KEYWORD_PATROL, fleet, position->GetId(), path, today, end, CID(), covered);
      }
      continue;
    }
    // Where fleets may be reorganised, wait for a pure submarine fleet. Otherwise a majority
    // without transports is enough: for 5 ships, 5 / 2 is 2, so 3 submarines are needed.
    const bool submarines =
        reorganise ? n[SHIP_SUBMARINE] == ships : n[SHIP_TRANSPORT] == 0 && n[SHIP_SUBMARINE] > ships / 2;
    // 7.3: convoy raids.
    if (!HasOrder(*fleet) && atWar && submarines && navalStance != 0)
    {
      // Each zone's weight once it was considered (-1 out of range), by province id.
      ai::CProvinceValues<float> weights;
      std::vector<int32_t>& targets = lists.targets;
      targets.clear();
      // The convoys' desired transports passing in each port's reach: summed by port id below.
      std::vector<std::pair<int32_t, int32_t>>& traffic = lists.traffic;
      traffic.clear();
      // Counts each distinct zone, in range or not, to measure how much of the convoys' routes the
      // fleet can reach.
      int32_t considered = 0;
      const CFixedPoint range = fleet->GetAggregateType().GetRange();
      for (const int32_t id : m_Targets.convoys)
      {
        const CConvoy* convoy = FindEnemyConvoy(*country, id);
        // The id may name a convoy that has since gone, or one whose owner is no longer an enemy.
        if (convoy == nullptr || !country->IsEnemy(convoy->GetOwner()))
          continue;
        const std::vector<int32_t>& route = convoy->GetPath();
        const auto length = static_cast<int32_t>(route.size());
        const int32_t desired = convoy->GetDesiredTransports();
        // With route[k - 1] the walk leaves out both ends: a route of 10 points gives indices 1 to
        // 8, and one shorter than 3 gives none.
        for (int32_t k = 2; k < length; ++k)
        {
          const int32_t province = route[static_cast<size_t>(k - 1)];
          if (province >= 10535 && province <= 10538)
            continue;
          // The first convoy through a zone sets its weight; later ones add only to the ports'
          // traffic.
          if (const auto [weight, added] = weights.TryAdd(province); added)
          {
            ++considered;
            // The weight grows away from the middle of the route. For 10 points and 4 desired
            // transports, k = 2 gives 4 * 3 = 12, k = 5 gives 0 and k = 9 gives 16.
            if (fleet->IsTargetInRange(province, nullptr))
            {
              *weight = static_cast<float>(desired) * static_cast<float>(std::abs(k - length / 2));
              targets.push_back(province);
            }
            else
              *weight = -1.0f;
          }
          const CProvince* step = ai::ProvinceById(province);
          for (const CProvince* port : ports)
            if (step != nullptr && NavalDistance(port, step) < ai::Value(range))
              traffic.emplace_back(port->GetId(), desired);
        }
      }
      ai::SumById(traffic);
      // The division rounds down, so of 7 zones 3 in range are enough. Below that the fleet first
      // looks for a better port to work from.
      const bool raid = !targets.empty() && static_cast<int32_t>(targets.size()) >= considered / 2;
      if (!raid)
      {
        // The best port for lying in wait; ties go to the lower province id (the map's order).
        CProvince* best = nullptr;
        float bestScore = 0.0f;
        for (const auto& [id, load] : traffic)
        {
          CProvince* port = ai::ProvinceById(id);
          if (port == nullptr)
            continue;
          // A load of 30 scores 300, and 4 ships too many take off 80, leaving 220; as the fleet's
          // present base it would count 330. The best score starts at 0, so a port overcrowded to
          // below that is refused.
          float score = static_cast<float>(load) * 10.0f;
          const int32_t excess = excessAt(*port, *fleet);
          if (excess > 0)
            score -= 20.0f * static_cast<float>(excess);
          if (port == base)
            score *= 1.5f;
          if (score > bestScore && fleet->CanMoveTo(port, false, false))
          {
            best = port;
            bestScore = score;
          }
        }
        // If the present base is the best, or no port will do, the fleet stays and may still raid
        // the few zones it can reach.
        if (best != nullptr && best != base)
        {
          rebase(fleet, best);
          continue;
        }
      }
      float total = 0.0f;
      for (const int32_t target : targets)
        total += weights[target];
      // Weights can be 0, so a list of targets alone does not make a draw possible; without a
      // total the fleet goes on to the home port check.
      if (!targets.empty() && total > 0.0f)
      {
        // A draw in proportion to weight: with 12, 0 and 16 the total is 28, and 0.5 gives 14,
        // which falls to 2, stays 2, then drops below 0 at the third zone.
        float draw = random.GetNumber() * total;
        // Covers a draw that rounding keeps from falling below 0.
        int32_t chosen = targets.back();
        for (const int32_t target : targets)
        {
          draw -= weights[target];
          if (draw < 0.0f)
          {
            chosen = target;
            break;
          }
        }
        m_AI->IssueOrder(KEYWORD_CONVOY_RAID, fleet, chosen, CList<int32_t>(), today,
                         CTorDate::FromHours(now + RAID_HOURS), CID());
        continue;
      }
    }
    // 7.4: a new home port.
    const CUnit* parent = fleet->GetParent();
    // Home is where the parent unit stands, not the fleet's base; a fleet without a parent keeps
    // the port it has.
    const CProvince* home = parent != nullptr ? parent->GetLocation() : nullptr;
    const COwnerArea* homeArea = ai::AreaOf(home);
    if (!HasOrder(*fleet) && home != nullptr)
    {
      // The loop runs over the reordered available, so the idle flag has to be found through the
      // fleet's place in m_Navies.
      const size_t index = static_cast<size_t>(std::find(m_Navies.begin(), m_Navies.end(), fleet) - m_Navies.begin());
      const bool wasIdle = index < idle.size() && idle[index];
      const bool outside = base != nullptr && base->GetTheatreId() != theatre->GetId();
      // Two ships above the level are tolerated, so a port filled just past its limit does not
      // send fleets away.
      const bool crowded = base != nullptr && (ai::AreaOf(base) != homeArea ||
                                               shipsAt(*base) + planned[base->GetId()] > PortLevel(*base) + 2);
      // Crowding or a base in another area does not move a fleet that has submarines; being
      // stranded or outside the theatre does.
      if (wasIdle || outside || (n[SHIP_SUBMARINE] == 0 && crowded))
      {
        // The ports scored first, the ways asked lowest score first until one leads there.
        homePorts.clear();
        const auto [first, last] = portsOf(homeArea);
        for (auto at = first; at != last; ++at)
        {
          CProvince* port = ports[at->second];
          // The lowest score wins. At distance 300 a port costs 310, and one ship too many makes
          // it 2310, so room usually outweighs nearness. The present base is then cut to three
          // quarters.
          float score = static_cast<float>(port->GetDistanceTo(home)) + 10.0f;
          const int32_t excess = excessAt(*port, *fleet);
          if (excess > 0)
            score += 2000.0f * static_cast<float>(excess);
          if (port == base)
            score *= 0.75f;
          if (score < FAR_AWAY)
            homePorts.emplace_back(score, port);
        }
        // Only a port other than the base moves the fleet: the base as the one choice is no search's worth.
        const bool baseAlone = homePorts.size() == 1 && homePorts.front().second == base;
        CProvince* best = baseAlone ? nullptr
                                    : ai::FirstPassingByScore(homePorts, [fleet](const CProvince& port)
                                                              { return fleet->CanMoveTo(&port, false, false); });
        if (best != nullptr && best != base)
        {
          rebase(fleet, best);
          continue;
        }
      }
    }
    // 7.5: free for missions.
    if (n[SHIP_TRANSPORT] > 0)
      continue;
    const int32_t type = fleet->GetOrderType();
    // Fleets changing port, joining or raiding are not at hand to fight here, so the comparison
    // with the enemy leaves them out. A fleet already intercepting counts but is not offered again
    // below.
    if (type != KEYWORD_REBASE && type != KEYWORD_JOIN_FLEET && type != KEYWORD_CONVOY_RAID)
      m_OwnNavalStrength += StrengthOf(*fleet);
    if (type == KEYWORD_NONE || type == KEYWORD_PATROL || type == KEYWORD_CONVOY_ESCORT)
      candidates.push_back(fleet);
  }

  if (navalStance == 0)
    return result;
  // How far the enemy may outweigh the own fleets. With 12 of own strength, stance 1 accepts an
  // enemy of up to 24, a higher stance 18.
  const float k = navalStance == 1 ? 2.0f : 1.5f;

  // 8. Interception.
  for (CUnit* enemy : enemies)
  {
    CProvince* at = enemy->GetLocation();
    const bool transporting = IsTransporting(*enemy);
    // Enemies in a land province are left alone. Against too strong an enemy only fleets carrying
    // troops are still hunted.
    if (ai::IsLand(at) || (m_EnemyNavalStrength > k * m_OwnNavalStrength && !transporting))
      continue;
    const float v = StrengthOf(*enemy);
    // An enemy of strength 10 needs 10 against it, or 6.6 if it carries troops.
    const float needed = transporting ? 0.66f * v : v;
    const SShips theirs = enemy->CountShipsByClass();
    const bool allSubmarines = theirs[SHIP_SUBMARINE] == ShipsOf(*enemy);
    float assembled = 0.0f;
    std::vector<CNavy*>& chosen = lists.chosen;
    chosen.clear();
    // Gathers the nearest fleets up to twice the enemy's strength: against 10, fleets of 8, 7 and
    // 6 give 8, 15, then 21. An enemy of strength 0 gathers none and is passed over below.
    while (2.0f * v > assembled)
    {
      CNavy* best = nullptr;
      float bestDistance = INTERCEPT_REACH;
      for (CNavy* fleet : candidates)
      {
        if (Contains(chosen, fleet) || StrengthOf(*fleet) == 0.0f || !fleet->CanMoveTo(at, false, false))
          continue;
        // Against a fleet of submarines alone, only fleets with ships counted as SHIP_OTHER are
        // used.
        if (allSubmarines && fleet->CountShipsByClass()[SHIP_OTHER] == 0)
          continue;
        const float d = NavalDistance(fleet->GetLocation(), at);
        if (d < bestDistance)
        {
          best = fleet;
          bestDistance = d;
        }
      }
      if (best == nullptr)
        break;
      // Each pick goes in front, so the lead is the one chosen last, from farther off than those
      // before it or equally far.
      chosen.insert(chosen.begin(), best);
      assembled += StrengthOf(*best);
    }
    // Too weak a group gets no orders, and its fleets stay candidates for the next enemy.
    if (assembled < needed || chosen.empty())
      continue;
    CNavy* lead = chosen.front();
    for (CNavy* fleet : chosen)
    {
      // Taken out at once, since their orders do not show yet and another enemy or a patrol could
      // claim them again.
      RemoveSwapped(candidates, fleet);
      if (fleet == lead)
        m_AI->IssueOrder(KEYWORD_INTERCEPT, fleet, at->GetId(), CList<int32_t>(), today, today, enemy->GetId());
      else if (lead->GetLocation() != nullptr)
        m_AI->IssueOrder(KEYWORD_JOIN_FLEET, fleet, lead->GetLocation()->GetId(), CList<int32_t>(), today, today,
                         lead->GetId());
    }
  }

  // 9. Sea patrols.
  if (m_EnemyNavalStrength <= 0.0f || k * m_OwnNavalStrength < m_EnemyNavalStrength || !atWar)
    return result;
  std::vector<CProvince*>& patrol = lists.patrol;
  // The sea zones of raids on the side's convoys, as the country AI handed them out.
  for (const int32_t id : m_Targets.raidedZones)
    if (CProvince* province = ai::ProvinceById(id))
      patrol.push_back(province);
  // Without known raids the sea zones off the theatre's own ports are guarded, each entered once.
  if (patrol.empty())
    for (const CProvince* port : ports)
      if (CProvince* sea = ai::ProvinceById(port->GetTemplate()->GetLinkedProvinceId());
          sea != nullptr && std::find(patrol.begin(), patrol.end(), sea) == patrol.end())
        patrol.push_back(sea);
  while (!patrol.empty())
  {
    // Seeds are drawn at random, so that when fleets are short it is not the same zones that are
    // covered each time.
    const size_t drawn = static_cast<size_t>(random.GetInteger()) % patrol.size();
    CProvince* seed = patrol[drawn];
    patrol.erase(patrol.begin() + static_cast<std::ptrdiff_t>(drawn));
    CList<int32_t> area;
    area.Append(seed->GetId());
    while (area.GetSize() < static_cast<int32_t>(PATROL_AREA))
    {
      auto nearest = patrol.end();
      float bestDistance = PATROL_REACH;
      // Distance is measured from the seed, not from the zone added last, so the area gathers
      // round the seed instead of stringing out.
      for (auto at = patrol.begin(); at != patrol.end(); ++at)
        if (const float d = NavalDistance(seed, *at); d < bestDistance)
        {
          nearest = at;
          bestDistance = d;
        }
      if (nearest == patrol.end())
        break;
      area.Append((*nearest)->GetId());
      // Zones taken into one area leave the list, so no later patrol gets them, and the outer loop
      // is sure to end.
      patrol.erase(nearest);
    }
    CNavy* best = nullptr;
    float bestDistance = FAR_AWAY;
    for (CNavy* fleet : candidates)
    {
      const SShips n = fleet->CountShipsByClass();
      // Patrols go to surface fleets with at least one SHIP_OTHER ship that held no order when the
      // run began.
      if (HasOrder(*fleet) || n[SHIP_SUBMARINE] > 0 || n[SHIP_OTHER] == 0)
        continue;
      if (const float d = NavalDistance(fleet->GetLocation(), seed); d < bestDistance)
      {
        best = fleet;
        bestDistance = d;
      }
    }
    // The conditions on a fleet do not depend on the seed, so if none is left for this one,
    // further draws would find none either.
    if (best == nullptr)
      break;
    m_AI->IssueOrder(KEYWORD_PATROL, best, seed->GetId(), area, today, CTorDate::FromHours(now + PATROL_HOURS), CID());
    // The new order is not visible to HasOrder yet; left in the list, the same fleet could be sent
    // on the next patrol too.
    RemoveSwapped(candidates, best);
  }
  return result;
}
