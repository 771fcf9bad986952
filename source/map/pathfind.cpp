#include "map/pathfind.h"

#include "core/assert.h"
#include "core/integersqrt.h"
#include "core/listvalues.h"
#include "core/prefetch.h"
#include "core/scratchlease.h"
#include "country/country.h"
#include "economy/convoyroutestamps.h"
#include "map/areas.h"
#include "map/dynamicheap.h"
#include "map/keptroute.h"
#include "map/map.h"
#include "map/openlist.h"
#include "map/provincetemplate.h"
#include "province/hostileunits.h"
#include "province/province.h"
#include "province/supplyvalues.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "unit/unit.h"

#include <algorithm>
#include <cassert>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace
{
bool IsLand(const CProvince* province) { return province->GetTemplate()->IsLand(); }

// The five whole days of the convoy factor: days count (hours − epoch) ÷ 24.
int32_t WholeDays(const CTorDate& date) { return (date.GetHours() - CTorDate::EPOCH_HOURS) / 24; }

// One search's scratch: a visited bit and a node per province, and the open list of FindPath and
// FindMissilePath. A search takes the next free one of its thread, so a search started from a policy gets its
// own.
struct SSearchScratch
{
  // A reached province's cost so far and the id it was first reached from (-1 for the start); its province
  // is the map's of the id, or the start. Small, so that many stay in the cache.
  struct SNode
  {
    CFixedPoint g;
    int32_t parent;
  };
  std::vector<SNode> nodes;
  // A bit per province: small enough to stay in the nearest cache and to clear for every search.
  std::vector<uint64_t> visited;
  COpenList open;
  // The base step cost's terrain factor 1 ÷ (1 + modifier) by terrain index + 1, for this search's unit.
  std::vector<CFixedPoint> terrainFactors;
  // Whether ground of a controller, by its index, is hostile to this search's unit: -1 until first asked.
  std::vector<int8_t> hostileGround;
  // Whether the search's fleet may enter waters of an owner and a controller, by their indices, as asked.
  struct SSeaHolders
  {
    int32_t owner;
    int32_t controller;
    bool enter;
  };
  std::vector<SSeaHolders> seaHolders;
  // Whether the search's air group may enter a province of a controller, by its index, of the owner and land
  // flag kept beside it: the last pair asked for that controller.
  struct SAirHolders
  {
    int32_t owner = INT32_MIN;
    int8_t land = 0;
    bool enter = false;
  };
  std::vector<SAirHolders> airHolders;

  void Reset(size_t count)
  {
    if (nodes.size() < count)
      nodes.resize(count);
    visited.assign((count + 63) / 64, 0);
    open.Clear();
  }
  // Puts the ids from the start to the reached province at the head of the list.
  void BuildPath(int32_t id, CList<int32_t>& path) const
  {
    for (; id >= 0; id = nodes[static_cast<size_t>(id)].parent)
      path.AddHead(id);
  }
  bool IsVisited(int32_t id) const { return (visited[static_cast<size_t>(id) / 64] >> (id % 64) & 1) != 0; }
  void Visit(int32_t id) { visited[static_cast<size_t>(id) / 64] |= uint64_t{1} << (id % 64); }
};

// A node on the heap searches' open list: its key (the node's f) beside its place among the nodes, so that the
// heap compares its cells without reading the nodes. The cells are those of a heap of the nodes keyed on f.
struct SHeapEntry
{
  int32_t key;
  uint32_t node;
};
struct SHeapEntryKey
{
  int32_t operator()(const SHeapEntry& entry) const { return entry.key; }
};

// The searches over the heap: a visited flag per province, the nodes (each province is reached once, so room
// for one a province keeps every node where it was made, for the parents) and the open list.
struct SHeapScratch
{
  std::vector<uint8_t> visited;
  std::vector<CProvincePathNode> nodes;
  TDynamicHeap<SHeapEntry, 2, SHeapEntryKey> open;

  void Reset(size_t count)
  {
    visited.assign(count, 0);
    nodes.clear();
    nodes.reserve(count);
    open.Clear();
  }
};

// The thread's next free scratch, reset for a search over count provinces.
using CScratchLease = TScratchLease<SSearchScratch>;

// A fleet crosses between land and sea only through a port and its sea zone.
bool PassesCoastRules(const CProvince* from, const CProvince* to)
{
  const bool fromLand = IsLand(from);
  const bool toLand = IsLand(to);
  if (fromLand && toLand)
    return false;
  if (!fromLand && toLand)
    return to->GetTemplate()->GetLinkedProvinceId() == from->GetId();
  if (fromLand && !toLand)
    return from->GetTemplate()->GetLinkedProvinceId() == to->GetId();
  return true;
}

// Whether ground of the controller costs the unit more: another controller at war with the unit's country, or
// either the rebels.
bool IsHostileGround(const CCountryTag& controller, const CUnit& unit)
{
  const CCountryTag& own = unit.GetOwner();
  if (controller.GetIndex() == own.GetIndex())
    return false;
  const CCountry* country = own.GetCountry();
  const bool atWar = country != nullptr && country->IsAtWarWith(controller);
  return atWar || IsRebelTag(own) || IsRebelTag(controller);
}

// The base step cost of entering hostile ground: twice the cost where the unit sees troops, a tenth more
// elsewhere.
CFixedPoint WeighHostileGround(CFixedPoint cost, const CProvince& province, const CUnit& unit)
{
  if (province.GetNumberOfUnits() >= 1)
  {
    CKeptFleetRoute::NoteUnstampedRead();
    if (province.GetIntelLevel(unit.GetOwner()) >= 2)
      return cost * 2;
  }
  return cost * CFixedPoint::FromRaw(1100);
}

// The base step cost of entering the province.
CFixedPoint WeighGround(CFixedPoint cost, const CProvince& province, const CUnit& unit)
{
  return IsHostileGround(province.GetController(), unit) ? WeighHostileGround(cost, province, unit) : cost;
}


// An army that meets an enemy's ground may not go on when it would shatter or lacks supplies or fuel.
bool IsHeldBackFromEnemies(const CUnit& unit)
{
  return unit.GetManpowerStrength() / unit.GetMaxStrength() < unit.GetShatterThreshold() ||
         (unit.GetSupplies() <= 0 && unit.GetSupplyConsumption() > 0) ||
         (unit.GetFuelConsumption() > 0 && unit.GetFuel() <= 0);
}

[[gnu::always_inline]] inline CFixedPoint EstimateBetween(const CPoint<int32_t>& from, const CPoint<int32_t>& target,
                                                          int32_t width)
{
  int64_t dx = int64_t{target.x} - from.x;
  const int64_t dy = int64_t{target.y} - from.y;
  const int64_t half = width / 2;
  if (dx < -half)
    dx += width;
  if (dx > half)
    dx -= width;
  const int32_t distance = static_cast<int32_t>(IntegerSqrt(dx * dx + dy * dy));
  // Whole pixels below 2^31 ÷ 1000 are exact in fixed point, and 1.25 times them is 1250 times the number.
  if (distance >= 0 && distance <= INT32_MAX / 1000)
    return CFixedPoint::FromRaw(static_cast<int32_t>(static_cast<uint32_t>(int64_t{distance} * 1250)));
  return CFixedPoint(distance) * CPathFind::HEURISTIC_WEIGHT;
}
} // namespace

bool IsCrossingClosed(const CCountry* country, int32_t throughId)
{
  if (country == nullptr)
    return false;
  const CProvince* through = CCurrentGameState::GetInstance()->GetProvince(throughId);
  if (through == nullptr)
    return false;
  // The ships' states (retreat, losses) change without a stamp.
  if (!through->GetUnits().IsEmpty())
    CKeptFleetRoute::NoteUnstampedRead();
  for (const CUnit* standing : through->GetUnits())
    if (standing->IsNavy() && country->IsEnemy(standing->GetOwner()) && standing->GetSubUnitCount() >= 1 &&
        !standing->IsRetreating())
      return true;
  return false;
}

void CProvincePathNode::BuildPath(CList<int32_t>& path) const
{
  for (const CProvincePathNode* node = this; node != nullptr; node = node->parent)
    path.AddHead(node->province->GetId());
}

CFixedPoint CPathFind::Estimate(const CProvinceTemplate& from, const CProvinceTemplate& target, int32_t width)
{
  return EstimateBetween({from.GetCenterX(), from.GetCenterY()}, {target.GetCenterX(), target.GetCenterY()}, width);
}

// --- The policy of the base ---

CFixedPoint& CPathFind::StepCost(CFixedPoint& result, const CProvinceTemplate& from, int32_t adjacencyIndex,
                                 const CMap& map, const CUnit& unit) const
{
  const CAdjacency& adjacency = from.GetAdjacency(adjacencyIndex);
  CFixedPoint cost = CFixedPoint::FromRaw(adjacency.cost);
  const CProvinceTemplate* entered = map.GetTemplate(adjacency.neighbour);
  if (entered == nullptr)
    return result = cost;
  // A modifier of 0 divides and multiplies by exactly 1.
  if (const CFixedPoint modifier = unit.GetTerrainMovementModifier(*entered); modifier != 0)
    cost = cost * (CFixedPoint::One() / (CFixedPoint::One() + modifier));

  const CProvince* province = entered->GetProvince();
  if (province == nullptr)
    return result = cost;
  return result = WeighGround(cost, *province, unit);
}

bool CPathFind::IsValidTarget(const CUnit* unit, const CProvince* start, const CProvince* target) const
{
  if (!unit->MayEnter(target))
    return false;
  // The straits between the seas' regions, then the sea zones that join the two.
  if (unit->IsNavy() &&
      (!CanSailBetween(*start, unit->GetOwner(), *target) || !start->IsSeaConnected(unit->GetOwner(), target)))
    return false;
  return true;
}

bool CPathFind::IsGoal(const CUnit*, const CProvince* target, const CProvince* province) const
{
  return province == target;
}

bool CPathFind::CanEnter(const CUnit* unit, const CProvince*, const CProvince* from, const CProvince* to,
                         const CAdjacency& adjacency) const
{
  if (!unit->IsAir() && adjacency.kind == ADJACENCY_IMPASSABLE)
    return false;
  if (from == to)
    return false;
  if (!unit->IsAir() && adjacency.kind == ADJACENCY_SEA && adjacency.through != 0 &&
      IsCrossingClosed(unit->GetOwner().GetCountry(), adjacency.through))
    return false;
  if (unit->IsNavy())
  {
    if (!PassesCoastRules(from, to))
      return false;
    // A fleet may always leave a port it may not be in.
    if (IsLand(from) && !unit->MayEnter(from))
      return true;
  }
  if (!unit->MayEnter(to))
    return false;
  if (!unit->IsArmy())
    return true;
  const CCountryTag& controller = to->GetController();
  if (controller.GetIndex() == unit->GetOwner().GetIndex())
    return true;
  if (const CCountry* country = unit->GetOwner().GetCountry(); country != nullptr && country->IsEnemy(controller))
    return !IsHeldBackFromEnemies(*unit);
  return true;
}

// --- The other policies ---

bool CSafePathFind::CanEnter(const CUnit* unit, const CProvince* target, const CProvince* from, const CProvince* to,
                             const CAdjacency& adjacency) const
{
  if (!CPathFind::CanEnter(unit, target, from, to, adjacency))
    return false;
  if (to == target)
    return true;
  CFixedPoint danger;
  if (unit->IsNavy() || unit->IsAir())
    danger = CFixedPoint(GetEnemyNavalStrength(to->GetUnits(), unit->GetOwner()));
  else
  {
    const CCountry* country = unit->GetOwner().GetCountry();
    for (const CUnit* standing : to->GetUnits())
    {
      if (standing->IsNavy() || country == nullptr || !country->IsEnemy(standing->GetOwner()))
        continue;
      if (IsRebelTag(standing->GetOwner()) && to->GetOwner().GetIndex() != unit->GetOwner().GetIndex())
        return false;
      danger += standing->SumStrengthRatios() * 100;
    }
  }
  return !(danger > unit->GetSafetyStrength());
}

bool CVerySafePathFind::CanEnter(const CUnit* unit, const CProvince* target, const CProvince* from,
                                 const CProvince* to, const CAdjacency& adjacency) const
{
  if (!CPathFind::CanEnter(unit, target, from, to, adjacency))
    return false;
  if (to == target)
    return true;
  if (unit->IsNavy() || unit->IsAir())
    return !(CFixedPoint(GetEnemyNavalStrength(to->GetUnits(), unit->GetOwner())) > unit->GetSafetyStrength());
  const CCountry* country = unit->GetOwner().GetCountry();
  if (country != nullptr && country->IsEnemy(to->GetController()))
    return false;
  return !to->HasCombat(1);
}

bool CPlannedPathFind::IsValidTarget(const CUnit*, const CProvince*, const CProvince*) const { return true; }

bool CPlannedPathFind::CanEnter(const CUnit* unit, const CProvince*, const CProvince* from, const CProvince* to,
                                const CAdjacency& adjacency) const
{
  if (adjacency.kind == ADJACENCY_IMPASSABLE || from == to)
    return false;
  if (unit->IsNavy() && !PassesCoastRules(from, to))
    return false;
  if (unit->IsArmy())
    return IsLand(to);
  return unit->MayEnter(to);
}

CFixedPoint& CSafeNavalPathFind::StepCost(CFixedPoint& result, const CProvinceTemplate& from, int32_t adjacencyIndex,
                                          const CMap& map, const CUnit& unit) const
{
  CFixedPoint cost = CPathFind::StepCost(result, from, adjacencyIndex, map, unit);
  const CProvinceTemplate* entered = map.GetTemplate(from.GetAdjacency(adjacencyIndex).neighbour);
  if (entered == nullptr || entered->IsLand())
    return result = cost;
  const CCountry* country = unit.GetOwner().GetCountry();
  bool enemySeen = false;
  bool navalBaseCounted = false;
  bool airBaseCounted = false;
  // The coast counts once an enemy has been seen along it: each kind of base then triples the cost once.
  for (const CAdjacency& adjacency : entered->GetAdjacencies())
  {
    if (enemySeen && navalBaseCounted && airBaseCounted)
      break;
    const CProvince* neighbour = CCurrentGameState::GetInstance()->GetProvince(adjacency.neighbour);
    if (neighbour == nullptr)
      continue;
    if (!enemySeen)
    {
      if (country == nullptr || !country->IsAtWarWith(neighbour->GetController()))
        continue;
      enemySeen = true;
    }
    if (neighbour->GetNavalBaseLevel() > 0 && !navalBaseCounted)
    {
      cost = cost * 3;
      navalBaseCounted = true;
    }
    if (neighbour->GetAirBaseLevel() > 0 && !airBaseCounted)
    {
      cost = cost * 3;
      airBaseCounted = true;
    }
  }
  return result = cost;
}

// --- The searches over the sorted open list ---

namespace
{
// What a step of FindPath answers: its cost is written; a refusal leaves the province unvisited; a refusal
// that every later question would get again during the search may close the province instead.
enum EStep
{
  STEP_COST,
  STEP_REFUSED,
  STEP_REFUSED_FOR_GOOD,
};

// The steps a search walks: those of id are steps[first[id]] up to steps[first[id + 1]]; records names each
// one's record in the graph, or is null where the list is the graph's own or the step ignores its record.
// The provinces listed in whole (fullCount of them at full) walk all their steps in the graph's order instead.
struct SStepList
{
  const int32_t* first;
  const SSearchGraph::SStep* steps;
  const int32_t* records;
  const int32_t* full = nullptr;
  int32_t fullCount = 0;
};

SStepList AllSteps(const SSearchGraph& graph) { return {graph.firstRecord.data(), graph.steps.data(), nullptr}; }

// The steps of each province that lead to no land, with their records, made from a graph (of the serial) for
// the fleets that ports lead nowhere: for them a step onto land other than their target is refused for good,
// so that skipping it changes nothing but that land's visited flag, which only such refusals read. A land
// target is stepped onto from the provinces with a step to it (intoFirst, into): those walk all their steps.
struct SSeaSteps
{
  uint64_t serial = 0;
  std::vector<int32_t> first;
  std::vector<SSearchGraph::SStep> steps;
  std::vector<int32_t> records;
  std::vector<int32_t> intoFirst;
  std::vector<int32_t> into;
};

// Kept by each thread, as the graph is read by searches of several threads; made again for another graph.
const SSeaSteps& SeaStepsOf(const SSearchGraph& graph, uint64_t serial)
{
  static thread_local SSeaSteps made;
  if (made.serial == serial)
    return made;
  const size_t count = graph.firstRecord.empty() ? 0 : graph.firstRecord.size() - 1;
  made.first.assign(count + 1, 0);
  made.steps.clear();
  made.records.clear();
  for (size_t id = 0; id < count; ++id)
  {
    made.first[id] = static_cast<int32_t>(made.steps.size());
    for (int32_t record = graph.firstRecord[id]; record < graph.firstRecord[id + 1]; ++record)
    {
      const SSearchGraph::SStep& step = graph.steps[static_cast<size_t>(record)];
      const uint32_t neighbour = step.link & SSearchGraph::SStep::NEIGHBOUR;
      if (neighbour < graph.land.size() && graph.land[neighbour] != 0)
        continue;
      made.steps.push_back(step);
      made.records.push_back(record);
    }
  }
  made.first[count] = static_cast<int32_t>(made.steps.size());
  // By neighbour, the provinces with a step to it, each once.
  made.intoFirst.assign(count + 2, 0);
  made.into.clear();
  const auto eachInto = [&graph, count](auto&& take)
  {
    for (size_t id = 0; id < count; ++id)
    {
      int32_t last = -1;
      for (int32_t record = graph.firstRecord[id]; record < graph.firstRecord[id + 1]; ++record)
      {
        const uint32_t neighbour = graph.steps[static_cast<size_t>(record)].link & SSearchGraph::SStep::NEIGHBOUR;
        if (neighbour < count && static_cast<int32_t>(neighbour) != last)
          take(neighbour, static_cast<int32_t>(id));
        last = static_cast<int32_t>(neighbour);
      }
    }
  };
  eachInto([](uint32_t neighbour, int32_t) { ++made.intoFirst[neighbour + 2]; });
  for (size_t id = 2; id < made.intoFirst.size(); ++id)
    made.intoFirst[id] += made.intoFirst[id - 1];
  made.into.resize(static_cast<size_t>(made.intoFirst.back()));
  eachInto([](uint32_t neighbour, int32_t id)
         { made.into[static_cast<size_t>(made.intoFirst[neighbour + 1]++)] = id; });
  made.intoFirst.pop_back();
  made.serial = serial;
  return made;
}

// FindPath's search over the flat graph: step(at, record, link, id, cost) answers for entering id along the
// record from at; a negative cost closes id. A list of fewer steps than the graph's (those that may lead onto
// land, for an army) must leave out only refusals that close nothing. The goal test and the step are inlined,
// so each kind of search gets its own tight loop.
template <typename Goal, typename Step>
void SearchGraph(SSearchScratch& scratch, const SSearchGraph& graph, SStepList list, int32_t count, int32_t startId,
                 CPoint<int32_t> targetCentre, int32_t width, CList<int32_t>& path, Goal&& isGoal, Step&& step)
{
  // Raw pointers: the stores into the scratch cannot then make the compiler read the vectors again.
  SSearchScratch::SNode* const nodes = scratch.nodes.data();
  uint64_t* const visited = scratch.visited.data();
  auto visit = [visited](int32_t id) { visited[id / 64] |= uint64_t{1} << (id % 64); };
  const SSearchGraph::SPlace* const places = graph.places.data();
  visit(startId);
  nodes[startId] = {CFixedPoint(), -1};
  scratch.open.Push(CFixedPoint(), startId);
  while (!scratch.open.IsEmpty())
  {
    const int32_t at = scratch.open.Pop();
    if (isGoal(at))
    {
      scratch.BuildPath(at, path);
      return;
    }
    const CFixedPoint soFar = nodes[at].g;
    const int32_t* const fullEnd = list.full + list.fullCount;
    const bool whole = list.fullCount > 0 && std::find(list.full, fullEnd, at) != fullEnd;
    const int32_t* const firstRecord = whole ? graph.firstRecord.data() : list.first;
    const SSearchGraph::SStep* const steps = whole ? graph.steps.data() : list.steps;
    const int32_t* const records = whole ? nullptr : list.records;
    const int32_t last = firstRecord[at + 1];
    for (int32_t record = firstRecord[at]; record < last; ++record)
    {
      const SSearchGraph::SStep& link = steps[record];
      // An id outside the range has all the neighbour bits set, beyond any count a map can hold.
      const int32_t id = static_cast<int32_t>(link.link & SSearchGraph::SStep::NEIGHBOUR);
      if (id >= count || (visited[id / 64] >> (id % 64) & 1) != 0)
        continue;
      CFixedPoint cost;
      if (const EStep answer = step(at, records != nullptr ? records[record] : record, link, id, cost);
          answer != STEP_COST)
      {
        if (answer == STEP_REFUSED_FOR_GOOD)
          visit(id);
        continue;
      }
      if (cost >= 0)
      {
        const CFixedPoint g = soFar + cost;
        nodes[id] = {g, at};
        scratch.open.Push(g + EstimateBetween(places[id].centre, targetCentre, width), id);
        // Most provinces pushed are expanded soon: their steps are on the way by then.
        __builtin_prefetch(&list.steps[list.first[id]]);
      }
      visit(id);
    }
  }
}
} // namespace

SPathRules CPathFind::GetRules() const { return PathRulesOf<CPathFind>(); }
SPathRules CSafePathFind::GetRules() const { return PathRulesOf<CSafePathFind>(); }
SPathRules CVerySafePathFind::GetRules() const { return PathRulesOf<CVerySafePathFind>(); }
SPathRules CPlannedPathFind::GetRules() const { return PathRulesOf<CPlannedPathFind>(); }
SPathRules CSafeNavalPathFind::GetRules() const { return PathRulesOf<CSafeNavalPathFind>(); }

namespace
{
// The policy's rules when its own class stated them; a class that only inherited its parent's answer is asked
// everything.
SPathRules GetTrustedRules(const CPathFind& policy)
{
  const SPathRules rules = policy.GetRules();
  const bool own = rules.policy != nullptr && *rules.policy == typeid(policy);
  KESTREL_ASSERT(own);
  return own ? rules : SPathRules{};
}

// Whether the unit's entry test is CUnit's own, by the rules its own class stated.
bool HasBaseEntryTest(const CUnit& unit)
{
  const SUnitPathRules rules = unit.GetPathRules();
  const bool own = rules.unit != nullptr && *rules.unit == typeid(unit);
  KESTREL_ASSERT(own);
  return own && rules.baseMayEnter;
}

// The answers of the plain fleets' searches under the base rules, each with the inputs it read (those of a kept
// fleet route, without the fleet itself, of which the search reads nothing else): an answer is given again, to
// any fleet, while its inputs and the stamps among them stand as they were. By the hash of the question, the
// last answer of each slot.
class CFleetAnswers
{
public:
  struct SAnswer
  {
    CKeptFleetRoute::SInputs inputs;
    std::vector<int32_t> route;
    bool found = false;
    bool kept = false;
  };

  static SAnswer& SlotOf(const CKeptFleetRoute::SInputs& inputs)
  {
    uint32_t hash = static_cast<uint32_t>(inputs.start) * 0x9E3779B1u;
    hash = (hash ^ static_cast<uint32_t>(inputs.target)) * 0x85EBCA77u;
    hash = (hash ^ static_cast<uint32_t>(inputs.location)) * 0xC2B2AE3Du;
    hash = (hash ^ static_cast<uint32_t>(inputs.owner)) * 0x27D4EB2Fu;
    return Slots()[(hash >> 16) % SLOTS];
  }
  // While the thread checks a given answer against a search of its own.
  static bool& Checking()
  {
    static thread_local bool checking = false;
    return checking;
  }

private:
  static constexpr size_t SLOTS = 256;
  static std::vector<SAnswer>& Slots()
  {
    static thread_local std::vector<SAnswer> slots(SLOTS);
    return slots;
  }
};
} // namespace

bool CPathFind::FindPath(const CUnit* unit, CProvince* start, CProvince* target, CList<int32_t>& path) const
{
  if (unit == nullptr || start == nullptr || target == nullptr || !IsValidTarget(unit, start, target))
    return false;
  const CMap* map = GetMap();
  const int32_t count = CCurrentGameState::GetInstance()->GetProvinceCount();
  // The open list holds province ids of 16 bits, as the map's bitmap does.
  if (map == nullptr || start->GetId() < 0 || start->GetId() >= count || target->GetId() < 0 ||
      target->GetId() >= count || count > static_cast<int32_t>(COpenList::MAX_ENTRIES))
    return false;
  // The templates' records, centres and terrains in flat arrays; a graph that does not hold every province of
  // the game (made for a smaller map, or not yet made) has no route to give.
  const SSearchGraph& graph = map->GetSearchGraph();
  if (graph.places.size() < static_cast<size_t>(count) || graph.firstRecord.size() <= static_cast<size_t>(count))
    return false;
  CScratchLease scratch(static_cast<size_t>(count));
  const int32_t startId = start->GetId();
  const int32_t targetId = target->GetId();
  const CPoint<int32_t> targetCentre = graph.places[static_cast<size_t>(targetId)].centre;
  // The slot a plain fleet's answer goes into, and the reads beyond the inputs before the search.
  CFleetAnswers::SAnswer* keep = nullptr;
  const uint64_t reads = CKeptFleetRoute::GetUnstampedReads();
  const int32_t width = map->GetWidth();
  // The province of a node: the start, or the map's of its id.
  auto provinceOf = [map, start, startId](int32_t id) -> CProvince*
  { return id == startId ? start : map->GetProvince(id); };

  // Where neither the policy nor the unit overrides them, the base's goal, entry test and step cost are
  // answered here from the map's flat arrays and what stays the same for the whole search, with the very same
  // results. The arrays stand for the provinces when the templates' provinces are the map's, and so are the
  // start and the target.
  const std::vector<int32_t>& controllers = map->GetControllerIndices();
  const std::vector<int32_t>& owners = map->GetOwnerIndices();
  const std::vector<int32_t>& unitCounts = map->GetUnitCounts();
  const bool flat = graph.mapProvinces && controllers.size() >= static_cast<size_t>(count) &&
                    unitCounts.size() == controllers.size() && owners.size() == controllers.size() &&
                    map->GetProvince(startId) == start &&
                    map->GetProvince(targetId) == target;
  const SPathRules rules = GetTrustedRules(*this);
  const bool baseGoal = rules.baseIsGoal;
  const bool baseCost = flat && rules.baseStepCost;
  // Only armies: fleets and air units take the policy's own test.
  const bool baseArmyEntry =
      flat && rules.baseCanEnter && HasBaseEntryTest(*unit) && unit->IsArmy() && !unit->IsMissile();
  const int32_t ownerIndex = unit->GetOwner().GetIndex();
  const CCountry* country = unit->GetOwner().GetCountry();
  std::vector<CFixedPoint>& terrainFactors = scratch->terrainFactors;
  std::vector<int8_t>& hostileGround = scratch->hostileGround;
  hostileGround.clear();
  if (baseCost)
  {
    // A modifier of 0 divides and multiplies by exactly 1: the factor One leaves every cost as it is.
    terrainFactors.assign(static_cast<size_t>(graph.terrainCount) + 1, CFixedPoint::One());
    for (int32_t terrain = 0; terrain < graph.terrainCount; ++terrain)
      if (const CFixedPoint modifier = unit->GetTerrainMovementModifier(terrain); modifier != 0)
        terrainFactors[static_cast<size_t>(terrain) + 1] = CFixedPoint::One() / (CFixedPoint::One() + modifier);
  }
  // The base step cost: the terrain's factor, and more on hostile ground.
  auto baseStepCost = [&](int32_t rawCost, int32_t id) __attribute__((always_inline))
  {
    const CFixedPoint factor = terrainFactors[static_cast<size_t>(graph.places[static_cast<size_t>(id)].terrain + 1)];
    // The factor One multiplies exactly.
    const CFixedPoint cost =
        factor == CFixedPoint::One() ? CFixedPoint::FromRaw(rawCost) : CFixedPoint::FromRaw(rawCost) * factor;
    const int32_t controller = controllers[static_cast<size_t>(id)];
    if (controller == ownerIndex)
      return cost;
    // A controller is hostile or not for the whole search (no war starts or ends during it, and a country's
    // tag is the same in every province it holds): its ground is read only where it is.
    if (controller < 0)
      return WeighGround(cost, *map->GetProvince(id), *unit);
    if (static_cast<size_t>(controller) >= hostileGround.size())
      hostileGround.resize(static_cast<size_t>(controller) + 1, -1);
    int8_t& hostile = hostileGround[static_cast<size_t>(controller)];
    if (hostile < 0)
      hostile = IsHostileGround(map->GetProvince(id)->GetController(), *unit) ? 1 : 0;
    return hostile != 0 ? WeighHostileGround(cost, *map->GetProvince(id), *unit) : cost;
  };

  // Only a plain fleet's answers may be kept (below): the other searches read what no stamp follows.
  if (baseArmyEntry && baseCost && baseGoal)
  {
    CKeptFleetRoute::NoteUnstampedRead();
    // An army enters only provinces of its location's controller (the unit's own entry test).
    const CProvince* location = unit->GetLocation();
    const int32_t locationController = location != nullptr ? location->GetController().GetIndex() : 0;
    const bool heldBack = IsHeldBackFromEnemies(*unit);
    // Where no sea province has that controller, the army is refused every one of them, which changes nothing
    // in the search: it may walk the land steps alone.
    const bool landOnly = location != nullptr && !map->MayHoldSea(locationController) &&
                          graph.firstLandStep.size() == graph.firstRecord.size();
    SearchGraph(
        *scratch, graph,
        landOnly ? SStepList{graph.firstLandStep.data(), graph.landSteps.data(), nullptr} : AllSteps(graph), count,
        startId, targetCentre, width, path,
        [targetId](int32_t at) { return at == targetId; },
        [&](int32_t at, int32_t, const SSearchGraph::SStep& link, int32_t id, CFixedPoint& cost)
        {
          // The map's provinces are distinct objects: the province itself is the one of the same id.
          if ((link.link & SSearchGraph::SStep::CLOSED) != 0 || id == at)
            return STEP_REFUSED;
          // Only waters with units in them can hold a crossing closed.
          if ((link.link & SSearchGraph::SStep::CROSSING) != 0 &&
              (static_cast<size_t>(link.through) >= unitCounts.size() ||
               unitCounts[static_cast<size_t>(link.through)] > 0) &&
              IsCrossingClosed(country, link.through))
            return STEP_REFUSED;
          // What the province's controller refuses stays refused while the search runs.
          if (location == nullptr || controllers[static_cast<size_t>(id)] != locationController)
            return STEP_REFUSED_FOR_GOOD;
          if (heldBack && locationController != ownerIndex && country != nullptr &&
              country->IsEnemy(map->GetProvince(id)->GetController()))
            return STEP_REFUSED_FOR_GOOD;
          cost = baseStepCost(link.cost, id);
          return STEP_COST;
        });
  }
  else if (unit->IsAir())
  {
    CKeptFleetRoute::NoteUnstampedRead();
    // An air unit bound for a landlocked area of a country whose one neighbour gives it access flies anywhere.
    bool landlockedAccess = false;
    if (const CCountry* holder = target->GetController().GetCountry();
        holder != nullptr && target->GetOwnerArea()->IsLandlocked() && holder->GetNeighbours().GetSize() == 1)
      landlockedAccess = holder->GetRelation(holder->GetNeighbours().GetHeadData()).HasMilitaryAccess();
    const bool weighsAntiAir = !unit->IsMissile() && unit->GetOrderType() != KEYWORD_AIR_SUPERIORITY;
    // An air group's own entry test (CAir's: its country's rights) reads of a province only its controller, its
    // owner and whether it is land, but for a strait the country may find closed and the sea zone of the
    // location's port: elsewhere it is asked once for each holding the search meets.
    const bool plainAir = flat && typeid(*unit) == typeid(CAir) && !unit->IsMissile() &&
                          graph.land.size() >= static_cast<size_t>(count);
    const CProvince* location = unit->GetLocation();
    const int32_t portZone = location != nullptr ? location->GetPortSeaZone() : -1;
    std::vector<SSearchScratch::SAirHolders>& airHolders = scratch->airHolders;
    airHolders.clear();
    const auto mayEnter = [&](int32_t id, const CProvince* province)
    {
      if (!plainAir || id == portZone || CConvoyRouteStamps::MayBeStrait(id))
        return unit->MayEnter(province);
      const int32_t controller = controllers[static_cast<size_t>(id)];
      if (controller < 0)
        return unit->MayEnter(province);
      if (static_cast<size_t>(controller) >= airHolders.size())
        airHolders.resize(static_cast<size_t>(controller) + 1);
      SSearchScratch::SAirHolders& known = airHolders[static_cast<size_t>(controller)];
      const int32_t owner = owners[static_cast<size_t>(id)];
      const int8_t land = static_cast<int8_t>(graph.land[static_cast<size_t>(id)]);
      if (known.owner != owner || known.land != land)
        known = {owner, land, unit->MayEnter(province)};
      return known.enter;
    };
    SearchGraph(
        *scratch, graph, AllSteps(graph), count, startId, targetCentre, width, path,
        [&](int32_t at) { return IsGoal(unit, target, provinceOf(at)); },
        [&](int32_t at, int32_t, const SSearchGraph::SStep&, int32_t id, CFixedPoint& cost)
        {
          const CProvince* neighbour = map->GetProvince(id);
          if (neighbour == provinceOf(at))
            return STEP_REFUSED;
          // The unit's answer for a province is the same from every side while the search runs.
          if (!(landlockedAccess || mayEnter(id, neighbour)))
            return STEP_REFUSED_FOR_GOOD;
          cost = CFixedPoint::One();
          if (weighsAntiAir)
            cost += neighbour->GetAntiAirLevel().GetTruncated();
          return STEP_COST;
        });
  }
  else
  {
    // By the base's coast rules a fleet enters a port only from the port's own sea zone and leaves it only for
    // that zone, which it came from: a port other than the target leads nowhere, and is passed by without
    // asking whether the fleet may lie there (of each country holding the coast). The others' order on the
    // open list stays as it was.
    const bool portsLeadNowhere = flat && baseGoal && rules.baseCanEnter && unit->IsNavy() &&
                                  graph.land.size() >= static_cast<size_t>(count);
    // The graph's land flags are the templates' (the map's provinces' own): the coasts' many ports are passed
    // by without their templates being read.
    const auto isDetour = [&](int32_t id) { return id != targetId && graph.land[static_cast<size_t>(id)] != 0; };
    // A fleet of the plain kind, by the base's entry test, sails from sea to sea where no strait may close the
    // zone and a crossing passes through waters without units, when the zone's controller is the fleet's
    // location's (CUnit::MayEnter, which CNavy's asks first) or its country may enter waters of the zone's owner
    // and controller (asked once a pair for the search): the map's arrays answer most of that without reading
    // the provinces and templates. Any other step takes the whole test.
    const CProvince* location = unit->GetLocation();
    const bool plainFleet = portsLeadNowhere && typeid(*unit) == typeid(CNavy) && !unit->IsMissile() &&
                            location != nullptr && unitCounts.size() >= static_cast<size_t>(count);
    const int32_t locationController = location != nullptr ? location->GetController().GetIndex() : 0;
    if (!plainFleet)
      CKeptFleetRoute::NoteUnstampedRead();
    std::vector<SSearchScratch::SSeaHolders>& seaHolders = scratch->seaHolders;
    seaHolders.clear();
    const auto mayEnterWaters = [&](int32_t id)
    {
      if (controllers[static_cast<size_t>(id)] == locationController)
        return true;
      if (country == nullptr)
        return false;
      // The province itself is read only for a pair not asked yet, whose tags the test takes.
      const int32_t watersOwner = owners[static_cast<size_t>(id)];
      const int32_t watersController = controllers[static_cast<size_t>(id)];
      for (const SSearchScratch::SSeaHolders& known : seaHolders)
        if (known.owner == watersOwner && known.controller == watersController)
          return known.enter;
      const CProvince& waters = *map->GetProvince(id);
      const bool enter = country->CanEnterSeaHeldBy(waters.GetOwner(), waters.GetController());
      seaHolders.push_back({watersOwner, watersController, enter});
      return enter;
    };
    // The step's flags stand for its record's kind (closed: impassable; a crossing: a sea step through other
    // waters) and it carries the record's cost and waters: the record itself is read only for the whole test.
    const auto opensSeaToSea = [&](int32_t at, int32_t id, const SSearchGraph::SStep& link)
    {
      if ((link.link & SSearchGraph::SStep::CLOSED) != 0 || id == at || graph.land[static_cast<size_t>(at)] != 0 ||
          graph.land[static_cast<size_t>(id)] != 0 || CConvoyRouteStamps::MayBeStrait(id))
        return false;
      if ((link.link & SSearchGraph::SStep::CROSSING) != 0 &&
          !(link.through > 0 && link.through < count && unitCounts[static_cast<size_t>(link.through)] == 0))
        return false;
      return mayEnterWaters(id);
    };
    // Such a fleet is refused every step onto land but its target's: it walks the steps between waters, and all
    // the steps of the provinces with a step to a land target.
    SStepList list = AllSteps(graph);
    if (portsLeadNowhere)
    {
      const SSeaSteps& seaSteps = SeaStepsOf(graph, map->GetGraphSerial());
      list = {seaSteps.first.data(), seaSteps.steps.data(), seaSteps.records.data()};
      if (graph.land[static_cast<size_t>(targetId)] != 0)
      {
        list.full = seaSteps.into.data() + seaSteps.intoFirst[static_cast<size_t>(targetId)];
        list.fullCount = seaSteps.intoFirst[static_cast<size_t>(targetId) + 1] -
                         seaSteps.intoFirst[static_cast<size_t>(targetId)];
      }
    }
    // A plain fleet's question under the base rules asked again with the same inputs gets the same answer.
    if (plainFleet && baseCost && !CFleetAnswers::Checking())
    {
      static thread_local CKeptFleetRoute::SInputs asked;
      CKeptFleetRoute::Read(*unit, *start, *target, asked);
      asked.unit = nullptr;
      CFleetAnswers::SAnswer& answer = CFleetAnswers::SlotOf(asked);
      if (answer.kept && answer.inputs == asked)
      {
#ifndef NDEBUG
        CFleetAnswers::Checking() = true;
        CList<int32_t> found;
        const bool again = FindPath(unit, start, target, found);
        CFleetAnswers::Checking() = false;
        assert(again == answer.found && ListValues(found) == answer.route);
#endif
        for (const int32_t id : answer.route)
          path.Append(id);
        return answer.found;
      }
      keep = &answer;
      keep->inputs = asked;
    }
    SearchGraph(
        *scratch, graph, list, count, startId, targetCentre, width, path,
        [&](int32_t at) { return baseGoal ? provinceOf(at) == target : IsGoal(unit, target, provinceOf(at)); },
        [&](int32_t at, int32_t record, const SSearchGraph::SStep& link, int32_t id, CFixedPoint& cost)
        {
          if (portsLeadNowhere && isDetour(id))
            return STEP_REFUSED_FOR_GOOD;
          if (!(plainFleet && opensSeaToSea(at, id, link)))
          {
            // A plain fleet's whole test reads, of land, only whether it may lie at its start and its target.
            if ((graph.land[static_cast<size_t>(at)] != 0 && at != startId) ||
                (graph.land[static_cast<size_t>(id)] != 0 && id != targetId))
              CKeptFleetRoute::NoteUnstampedRead();
            if (!CanEnter(unit, target, provinceOf(at), map->GetProvince(id),
                          graph.records[static_cast<size_t>(record)]))
              return STEP_REFUSED;
          }
          if (baseCost)
            cost = baseStepCost(link.cost, id);
          else
            StepCost(cost, *map->GetTemplate(at), record - graph.firstRecord[static_cast<size_t>(at)], *map, *unit);
          return STEP_COST;
        });
  }
  const bool found = !path.IsEmpty();
  if (found)
    path.RemoveHead();
  // Only a search that read nothing beyond its inputs is kept.
  if (keep != nullptr)
  {
    keep->kept = reads == CKeptFleetRoute::GetUnstampedReads();
    keep->found = found;
    keep->route.clear();
    for (const int32_t id : path)
      keep->route.push_back(id);
  }
  return found;
}

bool CPathFind::FindMissilePath(const CUnit* unit, CProvince* start, CProvince* target, CList<int32_t>& path) const
{
  if (unit == nullptr || start == nullptr || target == nullptr || !IsValidTarget(unit, start, target))
    return false;
  const CCurrentGameState* state = CCurrentGameState::GetInstance();
  const CMap* map = GetMap();
  const int32_t count = state->GetProvinceCount();
  if (map == nullptr || start->GetId() < 0 || start->GetId() >= count ||
      count > static_cast<int32_t>(COpenList::MAX_ENTRIES))
    return false;
  CScratchLease scratch(static_cast<size_t>(count));
  std::vector<SSearchScratch::SNode>& nodes = scratch->nodes;
  const int32_t startId = start->GetId();
  scratch->Visit(startId);
  nodes[static_cast<size_t>(startId)] = {CFixedPoint(), -1};
  scratch->open.Push(CFixedPoint(), startId);
  while (!scratch->open.IsEmpty())
  {
    const int32_t at = scratch->open.Pop();
    const CFixedPoint soFar = nodes[static_cast<size_t>(at)].g;
    CProvince* province = at == startId ? start : state->GetProvince(at);
    if (IsGoal(unit, target, province))
    {
      scratch->BuildPath(at, path);
      break;
    }
    for (const CAdjacency& adjacency : province->GetTemplate()->GetAdjacencies())
    {
      const int32_t id = adjacency.neighbour;
      if (id < 0 || id >= count || scratch->IsVisited(id) || id == at)
        continue;
      // Each step weighs as much as the distance still to go from where it leads.
      const CFixedPoint g = soFar + CFixedPoint(map->GetProvinceDistance(target->GetId(), id)) * HEURISTIC_WEIGHT;
      nodes[static_cast<size_t>(id)] = {g, at};
      scratch->open.Push(g, id);
      scratch->Visit(id);
    }
  }
  if (path.IsEmpty())
    return false;
  path.RemoveHead();
  return true;
}

// --- The searches over the heap ---

template <typename Expand, typename Admit, typename Factor>
bool CPathFind::FindWithHeap(CProvince* start, CProvince* target, CList<int32_t>& path, int32_t provinceCount,
                             bool landRefused, Expand&& expand, Admit&& admit, Factor&& factor) const
{
  const CMap* map = GetMap();
  if (map == nullptr || start == nullptr || target == nullptr || start->GetId() < 0 || start->GetId() >= provinceCount)
    return false;
  const CCurrentGameState* state = CCurrentGameState::GetInstance();
  TScratchLease<SHeapScratch> scratch(static_cast<size_t>(provinceCount));
  std::vector<uint8_t>& visited = scratch->visited;
  visited[static_cast<size_t>(start->GetId())] = 1;
  std::vector<CProvincePathNode>& nodes = scratch->nodes;
  TDynamicHeap<SHeapEntry, 2, SHeapEntryKey>& open = scratch->open;
  nodes.push_back({start, CFixedPoint(), CFixedPoint(), nullptr});
  open.Push({nodes.back().GetHeapKey(), 0});
  const CProvinceTemplate& targetTemplate = *target->GetTemplate();
  const CPoint<int32_t> targetCentre{targetTemplate.GetCenterX(), targetTemplate.GetCenterY()};
  const int32_t width = map->GetWidth();
  // The graph stands for the map's own provinces: their templates need not be read to be expanded or weighed.
  const SSearchGraph& graph = map->GetSearchGraph();
  const bool flat = graph.mapProvinces && graph.places.size() >= static_cast<size_t>(provinceCount) &&
                    graph.firstRecord.size() > static_cast<size_t>(provinceCount);
  // Where the game lists the map's own provinces, a search that refuses land but its target walks the steps
  // between waters: a step onto other land meets a refusal that closes nothing. The provinces with a step to a
  // land target walk all their steps, in the graph's order, as the fleets' search does.
  SStepList list = AllSteps(graph);
  // Below it the game's province of an id is the map's, found without a call.
  int32_t ownBelow = 0;
  if (flat && landRefused && graph.land.size() >= static_cast<size_t>(provinceCount) &&
      map->ListsOnlyOwnProvinces(state->GetProvinces()))
  {
    ownBelow = state->GetProvinceCount();
    const SSeaSteps& seaSteps = SeaStepsOf(graph, map->GetGraphSerial());
    list = {seaSteps.first.data(), seaSteps.steps.data(), nullptr};
    const int32_t targetId = target->GetId();
    if (targetId >= 0 && targetId < provinceCount && graph.land[static_cast<size_t>(targetId)] != 0)
    {
      list.full = seaSteps.into.data() + seaSteps.intoFirst[static_cast<size_t>(targetId)];
      list.fullCount = seaSteps.intoFirst[static_cast<size_t>(targetId) + 1] -
                       seaSteps.intoFirst[static_cast<size_t>(targetId)];
    }
  }
  // One step: the entry tests only read, so a province already seen is passed by before them, and before it is
  // looked up.
  auto consider = [&](CProvincePathNode* node, CFixedPoint stepFactor, int32_t id,
                      int32_t rawCost) __attribute__((always_inline))
  {
    if (id < 0 || id >= provinceCount || visited[static_cast<size_t>(id)])
      return;
    CProvince* neighbour = id < ownBelow ? map->GetProvince(id) : state->GetProvince(id);
    if (neighbour == nullptr)
      return;
    if constexpr (std::is_invocable_v<Admit&, const CProvince*, int32_t>)
    {
      if (!admit(neighbour, id))
        return;
    }
    else if (!admit(neighbour))
      return;
    const CFixedPoint cost = CFixedPoint::FromRaw(rawCost) * stepFactor;
    if (cost >= 0)
    {
      const CFixedPoint g = node->g + cost;
      const CPoint<int32_t> centre =
          flat && map->GetProvince(id) == neighbour
              ? graph.places[static_cast<size_t>(id)].centre
              : CPoint<int32_t>{neighbour->GetTemplate()->GetCenterX(), neighbour->GetTemplate()->GetCenterY()};
      // Never past the room reserved: the nodes stay where they are.
      KESTREL_ASSERT(nodes.size() < nodes.capacity());
      nodes.push_back({neighbour, g + EstimateBetween(centre, targetCentre, width), g, node});
      open.Push({nodes.back().GetHeapKey(), static_cast<uint32_t>(nodes.size() - 1)});
      if (flat)
        PrefetchForRead(list.steps + list.first[static_cast<size_t>(id)]);
    }
    visited[static_cast<size_t>(id)] = 1;
  };
  while (!open.IsEmpty())
  {
    CProvincePathNode* node = &nodes[open.Pop().node];
    CProvince* province = node->province;
    if (province == target)
    {
      node->BuildPath(path);
      break;
    }
    if (!expand(province))
      continue;
    const CFixedPoint stepFactor = factor(province);
    // A map province's steps are read from the graph, in its records' order, without reading its template: a
    // step is closed where its record is impassable, and its neighbour outside every count where the record's is.
    const int32_t at = province->GetId();
    if (flat && at >= 0 && at < provinceCount && map->GetProvince(at) == province)
    {
      const int32_t* const fullEnd = list.full + list.fullCount;
      const bool whole = list.fullCount > 0 && std::find(list.full, fullEnd, at) != fullEnd;
      const int32_t* const firstStep = whole ? graph.firstRecord.data() : list.first;
      const SSearchGraph::SStep* const steps = whole ? graph.steps.data() : list.steps;
      // Most steps lead to provinces already seen: those are passed by here, without the call.
      for (int32_t step = firstStep[at], last = firstStep[at + 1]; step < last; ++step)
        if (const uint32_t link = steps[step].link; (link & SSearchGraph::SStep::CLOSED) == 0)
          if (const uint32_t id = link & SSearchGraph::SStep::NEIGHBOUR;
              id < static_cast<uint32_t>(provinceCount) && visited[id] == 0)
            consider(node, stepFactor, static_cast<int32_t>(id), steps[step].cost);
    }
    else
    {
      for (const CAdjacency& adjacency : province->GetTemplate()->GetAdjacencies())
        if (adjacency.kind != ADJACENCY_IMPASSABLE)
          consider(node, stepFactor, adjacency.neighbour, adjacency.cost);
    }
  }
  if (path.IsEmpty())
    return false;
  path.RemoveHead();
  return true;
}

namespace
{
bool Always(const CProvince*) { return true; }
CFixedPoint Unweighted(const CProvince*) { return CFixedPoint::One(); }
} // namespace

bool CPathFind::FindAccessPath(const CCountryTag& tag, CProvince* start, CProvince* target,
                               CList<int32_t>& path) const
{
  const CCountry* country = tag.GetCountry();
  if (country == nullptr || target == nullptr || !country->CanEnterProvince(*target))
    return false;
  const bool atWar = country->IsAtWarWith(target->GetOwner());
  return FindWithHeap(
      start, target, path, CCurrentGameState::GetInstance()->GetProvinceCount(), false, Always,
      [country, atWar](const CProvince* neighbour) { return country->CanEnterProvince(*neighbour) && !atWar; },
      Unweighted);
}

bool CPathFind::FindLandAccessPath(const CCountryTag& tag, CProvince* start, CProvince* target,
                                   CList<int32_t>& path) const
{
  const CCountry* country = tag.GetCountry();
  if (country == nullptr || target == nullptr || !country->CanEnterProvince(*target))
    return false;
  return FindWithHeap(
      start, target, path, CCurrentGameState::GetInstance()->GetProvinceCount(), false, IsLand,
      [country](const CProvince* neighbour) { return country->CanEnterProvince(*neighbour); }, Unweighted);
}

bool CPathFind::FindSeaPath(CProvince* start, CProvince* target, CList<int32_t>& path) const
{
  const CMap* map = GetMap();
  if (map == nullptr)
    return false;
  return FindWithHeap(
      start, target, path, map->GetProvinceCount(), true, Always,
      [target](const CProvince* neighbour)
      { return neighbour == target || (!IsLand(neighbour) && !neighbour->GetTemplate()->IsLake()); },
      Unweighted);
}

bool CPathFind::FindConvoyPath(CProvince* startPort, CProvince* endPort, CList<int32_t>& path) const
{
  if (startPort == nullptr)
    return false;
  const CCountryTag shipper = startPort->GetController();
  const int32_t today = WholeDays(CCurrentGameState::GetInstance()->GetCurrentDate());
  const int32_t count = CCurrentGameState::GetInstance()->GetProvinceCount();
  // Most neighbours of a coastal zone are land: the map's flat flags answer for the map's own provinces
  // without reading the province or its template.
  const CMap* map = GetMap();
  const SSearchGraph* graph = map != nullptr ? &map->GetSearchGraph() : nullptr;
  const bool flat = graph != nullptr && graph->mapProvinces && graph->openSea.size() >= static_cast<size_t>(count);
  // The map counts its own provinces' units: a zone without units and without a strait is entered without being
  // read (its attack date is asked for, for when it is expanded).
  const std::vector<int32_t>* unitCounts = map != nullptr ? &map->GetUnitCounts() : nullptr;
  return FindWithHeap(
      startPort, endPort, path, count, true, Always,
      [endPort, &shipper, map, graph, flat, unitCounts](const CProvince* neighbour, int32_t id)
      {
        const bool mapOwn = flat && map->GetProvince(id) == neighbour;
        if (neighbour != endPort)
        {
          const bool openSea = mapOwn ? graph->openSea[static_cast<size_t>(id)] != 0
                                      : !IsLand(neighbour) && !neighbour->GetTemplate()->IsLake();
          if (!openSea)
            return false;
        }
        if (mapOwn && static_cast<size_t>(id) < unitCounts->size() && (*unitCounts)[static_cast<size_t>(id)] == 0 &&
            !CConvoyRouteStamps::MayBeStrait(id))
        {
          PrefetchForRead(&neighbour->GetLastConvoyAttack());
          return true;
        }
        if (neighbour->IsClosedStrait(shipper))
          return false;
        if (MayHoldUnitHostileTo(*neighbour) && HasUnitHostileTo(*neighbour))
          return false;
        // Read when the zone is expanded, some steps later: asked for now, while the zone is at hand.
        PrefetchForRead(&neighbour->GetLastConvoyAttack());
        return true;
      },
      [today](const CProvince* province)
      { return today - WholeDays(province->GetLastConvoyAttack()) < 5 ? CFixedPoint(5) : CFixedPoint::One(); });
}

bool CPathFind::FindPathWithin(CProvince* start, CProvince* target, CList<int32_t>& path,
                               const CList<int32_t>& allowed) const
{
  return FindWithHeap(
      start, target, path, CCurrentGameState::GetInstance()->GetProvinceCount(), false, IsLand,
      [&allowed](const CProvince* neighbour) { return allowed.Contains(neighbour->GetId()); }, Unweighted);
}
