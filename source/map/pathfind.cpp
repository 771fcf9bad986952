#include "map/pathfind.h"

#include "country/country.h"
#include "map/areas.h"
#include "map/dynamicheap.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "unit/unit.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <typeinfo>
#include <vector>

namespace
{
// The integer square root rounded down, as IntegerSqrt gives it, from the correctly rounded root of IEEE
// arithmetic and an exact correction: the same result in a fraction of the Newton steps.
[[gnu::always_inline]] inline int64_t FloorSqrt(int64_t a)
{
  if (a <= 1)
    return a;
  int64_t root = static_cast<int64_t>(std::sqrt(static_cast<double>(a)));
  // Below 2^50 the rounded root of an exact value never reaches the next whole number: no correction.
  if (a < (int64_t{1} << 50))
    return root;
  while (root * root > a)
    --root;
  while ((root + 1) * (root + 1) <= a)
    ++root;
  return root;
}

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
  // The open list: a chain sorted by f, where a new entry goes before every entry of the same f, always
  // hands out the smallest f, and of equal ones the latest inserted. A 4-ary heap of keys that order the
  // same way under one unsigned compare hands out the same provinces in the same order without walking the
  // chain: f in the high half (shifted so that unsigned order is signed order), the complement of the
  // insertion sequence in the low half. The sequence numbers the entries of ids.
  // The heap's keys are open[0] to open[openSize - 1]; the four after them are always NONE, larger than any key
  // (the start, pushed first, has f 0), so that every node has four children to choose from.
  static constexpr uint64_t NONE = ~uint64_t{0};
  std::vector<uint64_t> open;
  size_t openSize = 0;
  // The keys pushed since the last pop, outside the heap: the next pop takes the smallest of them straight
  // away when it beats the heap's top, and else puts it in place of the top it takes, which spares a push.
  // Either way the same key leaves as from the heap alone: keys are unique.
  std::vector<uint64_t> pending;
  std::vector<int32_t> ids;
  // The base step cost's terrain factor 1 ÷ (1 + modifier) by terrain index + 1, for this search's unit.
  std::vector<CFixedPoint> terrainFactors;

  void Reset(size_t count)
  {
    if (nodes.size() < count)
      nodes.resize(count);
    visited.assign((count + 63) / 64, 0);
    open.assign(4, NONE);
    openSize = 0;
    pending.clear();
    ids.clear();
  }
  // Puts the ids from the start to the reached province at the head of the list.
  void BuildPath(int32_t id, CList<int32_t>& path) const
  {
    for (; id >= 0; id = nodes[static_cast<size_t>(id)].parent)
      path.AddHead(id);
  }
  bool IsVisited(int32_t id) const { return (visited[static_cast<size_t>(id) / 64] >> (id % 64) & 1) != 0; }
  void Visit(int32_t id) { visited[static_cast<size_t>(id) / 64] |= uint64_t{1} << (id % 64); }
  bool IsOpenEmpty() const { return openSize == 0 && pending.empty(); }

  void Push(CFixedPoint f, int32_t id)
  {
    pending.push_back((uint64_t{static_cast<uint32_t>(f.GetRaw()) ^ 0x80000000u} << 32) |
                      uint64_t{~static_cast<uint32_t>(ids.size())});
    ids.push_back(id);
  }
  [[gnu::always_inline]] int32_t Pop()
  {
    uint64_t top;
    if (pending.empty())
    {
      top = open[0];
      const uint64_t last = open[--openSize];
      open[openSize] = NONE;
      open.pop_back();
      if (openSize > 0)
        ReplaceTop(last);
    }
    else
    {
      size_t best = 0;
      for (size_t k = 1; k < pending.size(); ++k)
        if (pending[k] < pending[best])
          best = k;
      const uint64_t smallest = pending[best];
      pending[best] = pending.back();
      pending.pop_back();
      if (openSize == 0 || smallest < open[0])
        top = smallest;
      else
      {
        top = open[0];
        ReplaceTop(smallest);
      }
      for (const uint64_t key : pending)
        HeapPush(key);
      pending.clear();
    }
    return ids[~static_cast<uint32_t>(top)];
  }

private:
  void HeapPush(uint64_t key)
  {
    open.push_back(NONE);
    SiftUp(open.data(), openSize++, key);
  }
  // Moves parents down into the hole until the key fits there.
  static void SiftUp(uint64_t* heap, size_t hole, uint64_t key)
  {
    while (hole > 0)
    {
      const size_t parent = (hole - 1) / 4;
      if (heap[parent] <= key)
        break;
      heap[hole] = heap[parent];
      hole = parent;
    }
    heap[hole] = key;
  }
  // Takes the top out of a heap that is not empty and puts the key in.
  void ReplaceTop(uint64_t key)
  {
    // Bottom-up: the hole at the root goes down to a leaf along the smaller children, without comparing with
    // the key, which then rises from there; it rarely rises far.
    const size_t size = openSize;
    uint64_t* heap = open.data();
    size_t hole = 0;
    for (size_t first = 1; first < size; first = hole * 4 + 1)
    {
      // On the values, so that the compiler picks without branches.
      const uint64_t* children = heap + first;
      const bool right = children[1] < children[0];
      const uint64_t low = right ? children[1] : children[0];
      const bool fourth = children[3] < children[2];
      const uint64_t high = fourth ? children[3] : children[2];
      const size_t best = high < low ? first + 2 + fourth : first + right;
      heap[hole] = heap[best];
      hole = best;
    }
    SiftUp(heap, hole, key);
  }
};

class CScratchLease
{
public:
  explicit CScratchLease(size_t count)
  {
    if (s_Depth == s_Pool.size())
      s_Pool.push_back(std::make_unique<SSearchScratch>());
    m_Scratch = s_Pool[s_Depth++].get();
    m_Scratch->Reset(count);
  }
  CScratchLease(const CScratchLease&) = delete;
  CScratchLease& operator=(const CScratchLease&) = delete;
  ~CScratchLease() { --s_Depth; }

  SSearchScratch& operator*() const { return *m_Scratch; }
  SSearchScratch* operator->() const { return m_Scratch; }

private:
  static thread_local std::vector<std::unique_ptr<SSearchScratch>> s_Pool;
  static thread_local size_t s_Depth;
  SSearchScratch* m_Scratch;
};

thread_local std::vector<std::unique_ptr<SSearchScratch>> CScratchLease::s_Pool;
thread_local size_t CScratchLease::s_Depth = 0;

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

// The base step cost of entering the province: on ground of another controller that is at war with the unit's
// country, or where either is the rebels, twice the cost where the unit sees troops, a tenth more elsewhere.
CFixedPoint WeighGround(CFixedPoint cost, const CProvince& province, const CUnit& unit)
{
  const CCountryTag& controller = province.GetController();
  const CCountryTag& own = unit.GetOwner();
  if (controller.GetIndex() == own.GetIndex())
    return cost;
  const CCountry* country = own.GetCountry();
  const bool atWar = country != nullptr && country->IsAtWarWith(controller);
  if (!atWar && !IsRebelTag(own) && !IsRebelTag(controller))
    return cost;
  if (province.GetNumberOfUnits() >= 1 && province.GetIntelLevel(own) >= 2)
    return cost * 2;
  return cost * CFixedPoint::FromRaw(1100);
}

// A sea crossing is closed by an enemy fleet in the waters it passes.
bool IsCrossingClosed(const CCountry* country, int32_t throughId)
{
  if (country == nullptr)
    return false;
  if (const CProvince* through = CCurrentGameState::GetInstance()->GetProvince(throughId))
    for (const CUnit* standing : through->GetUnits())
      if (standing->IsNavy() && country->IsEnemy(standing->GetOwner()) &&
          standing->GetSubUnitCount() >= 1 && !standing->IsRetreating())
        return true;
  return false;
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
  const int32_t distance = static_cast<int32_t>(FloorSqrt(dx * dx + dy * dy));
  // Whole pixels below 2^31 ÷ 1000 are exact in fixed point, and 1.25 times them is 1250 times the number.
  if (distance >= 0 && distance <= INT32_MAX / 1000)
    return CFixedPoint::FromRaw(static_cast<int32_t>(static_cast<uint32_t>(int64_t{distance} * 1250)));
  return CFixedPoint(distance) * CPathFind::HEURISTIC_WEIGHT;
}
} // namespace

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
  if (unit->IsNavy() && !start->IsSeaConnected(unit->GetOwner(), target))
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

// FindPath's search over the flat graph: step(at, record, link, id, cost) answers for entering id along the
// record from at; a negative cost closes id. Over land only, the search walks just the steps that may lead onto
// land: for a step that skips the others, they must be refusals that close nothing. The goal test and the step
// are inlined, so each kind of search gets its own tight loop.
template <typename Goal, typename Step>
void SearchGraph(SSearchScratch& scratch, const SSearchGraph& graph, bool landOnly, int32_t count, int32_t startId,
                 CPoint<int32_t> targetCentre, int32_t width, CList<int32_t>& path, Goal&& isGoal, Step&& step)
{
  // Raw pointers: the stores into the scratch cannot then make the compiler read the vectors again.
  SSearchScratch::SNode* const nodes = scratch.nodes.data();
  uint64_t* const visited = scratch.visited.data();
  auto visit = [visited](int32_t id) { visited[id / 64] |= uint64_t{1} << (id % 64); };
  // A step's record index counts in the list walked.
  const int32_t* const firstRecord = landOnly ? graph.firstLandStep.data() : graph.firstRecord.data();
  const SSearchGraph::SStep* const steps = landOnly ? graph.landSteps.data() : graph.steps.data();
  const SSearchGraph::SPlace* const places = graph.places.data();
  visit(startId);
  nodes[startId] = {CFixedPoint(), -1};
  scratch.Push(CFixedPoint(), startId);
  while (!scratch.IsOpenEmpty())
  {
    const int32_t at = scratch.Pop();
    if (isGoal(at))
    {
      scratch.BuildPath(at, path);
      return;
    }
    const CFixedPoint soFar = nodes[at].g;
    const int32_t last = firstRecord[at + 1];
    for (int32_t record = firstRecord[at]; record < last; ++record)
    {
      const SSearchGraph::SStep& link = steps[record];
      // An id outside the range has all the neighbour bits set, beyond any count a map can hold.
      const int32_t id = static_cast<int32_t>(link.link & SSearchGraph::SStep::NEIGHBOUR);
      if (id >= count || (visited[id / 64] >> (id % 64) & 1) != 0)
        continue;
      CFixedPoint cost;
      if (const EStep answer = step(at, record, link, id, cost); answer != STEP_COST)
      {
        if (answer == STEP_REFUSED_FOR_GOOD)
          visit(id);
        continue;
      }
      if (cost >= 0)
      {
        const CFixedPoint g = soFar + cost;
        nodes[id] = {g, at};
        scratch.Push(g + EstimateBetween(places[id].centre, targetCentre, width), id);
        // Most provinces pushed are expanded soon: their steps are on the way by then.
        __builtin_prefetch(&steps[firstRecord[id]]);
      }
      visit(id);
    }
  }
}
} // namespace

bool CPathFind::FindPath(const CUnit* unit, CProvince* start, CProvince* target, CList<int32_t>& path) const
{
  if (unit == nullptr || start == nullptr || target == nullptr || !IsValidTarget(unit, start, target))
    return false;
  const CMap* map = GetMap();
  const int32_t count = CCurrentGameState::GetInstance()->GetProvinceCount();
  if (map == nullptr || start->GetId() < 0 || start->GetId() >= count || target->GetId() < 0 ||
      target->GetId() >= count)
    return false;
  // The templates' records, centres and terrains in flat arrays.
  const SSearchGraph& graph = map->GetSearchGraph();
  CScratchLease scratch(static_cast<size_t>(count));
  const int32_t startId = start->GetId();
  const int32_t targetId = target->GetId();
  const CPoint<int32_t> targetCentre = graph.places[static_cast<size_t>(targetId)].centre;
  const int32_t width = map->GetWidth();
  // The province of a node: the start, or the map's of its id.
  auto provinceOf = [map, start, startId](int32_t id) -> CProvince*
  { return id == startId ? start : map->GetProvince(id); };

  // Where no policy and no unit type overrides them, the base's goal, entry test and step cost are answered
  // here from the map's flat arrays and what stays the same for the whole search, with the very same results.
  // The arrays stand for the provinces when the templates' provinces are the map's, and so are the start and
  // the target.
  const std::vector<int32_t>& controllers = map->GetControllerIndices();
  const std::vector<int32_t>& unitCounts = map->GetUnitCounts();
  const bool flat = graph.mapProvinces && graph.places.size() >= static_cast<size_t>(count) &&
                    controllers.size() >= static_cast<size_t>(count) && unitCounts.size() == controllers.size() &&
                    map->GetProvince(startId) == start && map->GetProvince(targetId) == target;
  // The policies of this file override neither the goal nor the step cost, bar the naval one's cost; only the
  // base and the naval one keep the base's entry test.
  const std::type_info& policy = typeid(*this);
  const bool naval = policy == typeid(CSafeNavalPathFind);
  const bool entryOfBase = policy == typeid(CPathFind) || naval;
  const bool baseGoal = entryOfBase || policy == typeid(CSafePathFind) || policy == typeid(CVerySafePathFind) ||
                        policy == typeid(CPlannedPathFind);
  const bool baseCost = flat && baseGoal && !naval;
  // Only armies: fleets and air units take the policy's own test.
  const bool baseArmyEntry =
      flat && entryOfBase && typeid(*unit) == typeid(CUnit) && unit->IsArmy() && !unit->IsMissile();
  const int32_t ownerIndex = unit->GetOwner().GetIndex();
  const CCountry* country = unit->GetOwner().GetCountry();
  std::vector<CFixedPoint>& terrainFactors = scratch->terrainFactors;
  if (baseCost)
  {
    // A modifier of 0 divides and multiplies by exactly 1: the factor One leaves every cost as it is.
    terrainFactors.assign(static_cast<size_t>(graph.terrainCount) + 1, CFixedPoint::One());
    for (int32_t terrain = 0; terrain < graph.terrainCount; ++terrain)
      if (const CFixedPoint modifier = unit->GetTerrainMovementModifier(terrain); modifier != 0)
        terrainFactors[static_cast<size_t>(terrain) + 1] = CFixedPoint::One() / (CFixedPoint::One() + modifier);
  }
  // The base step cost: the terrain's factor, and more on hostile ground.
  auto baseStepCost = [&](int32_t rawCost, int32_t id)
  {
    const CFixedPoint factor = terrainFactors[static_cast<size_t>(graph.places[static_cast<size_t>(id)].terrain + 1)];
    // The factor One multiplies exactly.
    const CFixedPoint cost =
        factor == CFixedPoint::One() ? CFixedPoint::FromRaw(rawCost) : CFixedPoint::FromRaw(rawCost) * factor;
    return controllers[static_cast<size_t>(id)] == ownerIndex ? cost
                                                               : WeighGround(cost, *map->GetProvince(id), *unit);
  };

  if (baseArmyEntry && baseCost && baseGoal)
  {
    // An army enters only provinces of its location's controller (the unit's own entry test).
    const CProvince* location = unit->GetLocation();
    const int32_t locationController = location != nullptr ? location->GetController().GetIndex() : 0;
    const bool heldBack = IsHeldBackFromEnemies(*unit);
    // Where no sea province has that controller, the army is refused every one of them, which changes nothing
    // in the search: it may walk the land steps alone.
    const bool landOnly = location != nullptr && !map->MayHoldSea(locationController) &&
                          graph.firstLandStep.size() == graph.firstRecord.size();
    SearchGraph(
        *scratch, graph, landOnly, count, startId, targetCentre, width, path,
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
    // An air unit bound for a landlocked area of a country whose one neighbour gives it access flies anywhere.
    bool landlockedAccess = false;
    if (const CCountry* holder = target->GetController().GetCountry();
        holder != nullptr && target->GetOwnerArea()->IsLandlocked() && holder->GetNeighbours().GetSize() == 1)
      landlockedAccess = holder->GetRelation(holder->GetNeighbours().GetHeadData()).HasMilitaryAccess();
    SearchGraph(
        *scratch, graph, false, count, startId, targetCentre, width, path,
        [&](int32_t at) { return IsGoal(unit, target, provinceOf(at)); },
        [&](int32_t at, int32_t, const SSearchGraph::SStep&, int32_t id, CFixedPoint& cost)
        {
          const CProvince* neighbour = map->GetProvince(id);
          if (neighbour == provinceOf(at) || !(landlockedAccess || unit->MayEnter(neighbour)))
            return STEP_REFUSED;
          cost = CFixedPoint::One();
          if (!unit->IsMissile() && unit->GetOrderType() != KEYWORD_AIR_SUPERIORITY)
            cost += neighbour->GetAntiAirLevel().GetTruncated();
          return STEP_COST;
        });
  }
  else
    SearchGraph(
        *scratch, graph, false, count, startId, targetCentre, width, path,
        [&](int32_t at) { return baseGoal ? provinceOf(at) == target : IsGoal(unit, target, provinceOf(at)); },
        [&](int32_t at, int32_t record, const SSearchGraph::SStep&, int32_t id, CFixedPoint& cost)
        {
          const CAdjacency& adjacency = graph.records[static_cast<size_t>(record)];
          if (!CanEnter(unit, target, provinceOf(at), map->GetProvince(id), adjacency))
            return STEP_REFUSED;
          if (baseCost)
            cost = baseStepCost(adjacency.cost, id);
          else
            StepCost(cost, *map->GetTemplate(at), record - graph.firstRecord[static_cast<size_t>(at)], *map, *unit);
          return STEP_COST;
        });
  if (path.IsEmpty())
    return false;
  path.RemoveHead();
  return true;
}

bool CPathFind::FindMissilePath(const CUnit* unit, CProvince* start, CProvince* target, CList<int32_t>& path) const
{
  if (unit == nullptr || start == nullptr || target == nullptr || !IsValidTarget(unit, start, target))
    return false;
  const CCurrentGameState* state = CCurrentGameState::GetInstance();
  const CMap* map = GetMap();
  const int32_t count = state->GetProvinceCount();
  if (map == nullptr || start->GetId() < 0 || start->GetId() >= count)
    return false;
  CScratchLease scratch(static_cast<size_t>(count));
  std::vector<SSearchScratch::SNode>& nodes = scratch->nodes;
  const int32_t startId = start->GetId();
  scratch->Visit(startId);
  nodes[static_cast<size_t>(startId)] = {CFixedPoint(), -1};
  scratch->Push(CFixedPoint(), startId);
  while (!scratch->IsOpenEmpty())
  {
    const int32_t at = scratch->Pop();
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
      scratch->Push(g, id);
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
                             Expand&& expand, Admit&& admit, Factor&& factor) const
{
  const CMap* map = GetMap();
  if (map == nullptr || start == nullptr || target == nullptr || start->GetId() < 0 || start->GetId() >= provinceCount)
    return false;
  const CCurrentGameState* state = CCurrentGameState::GetInstance();
  std::vector<uint8_t> visited(static_cast<size_t>(provinceCount), 0);
  visited[static_cast<size_t>(start->GetId())] = 1;
  std::deque<CProvincePathNode> nodes;
  CDynamicHeap<CProvincePathNode> open;
  nodes.push_back({start, CFixedPoint(), CFixedPoint(), nullptr});
  open.Push(&nodes.back());
  const CProvinceTemplate& targetTemplate = *target->GetTemplate();
  while (!open.IsEmpty())
  {
    CProvincePathNode* node = open.Pop();
    CProvince* province = node->province;
    if (province == target)
    {
      node->BuildPath(path);
      break;
    }
    if (!expand(province))
      continue;
    const CFixedPoint stepFactor = factor(province);
    for (const CAdjacency& adjacency : province->GetTemplate()->GetAdjacencies())
    {
      if (adjacency.kind == ADJACENCY_IMPASSABLE)
        continue;
      const int32_t id = adjacency.neighbour;
      CProvince* neighbour = id >= 0 && id < provinceCount ? state->GetProvince(id) : nullptr;
      if (neighbour == nullptr || !admit(neighbour) || visited[static_cast<size_t>(id)])
        continue;
      const CFixedPoint cost = CFixedPoint::FromRaw(adjacency.cost) * stepFactor;
      if (cost >= 0)
      {
        const CFixedPoint g = node->g + cost;
        nodes.push_back(
            {neighbour, g + Estimate(*neighbour->GetTemplate(), targetTemplate, map->GetWidth()), g, node});
        open.Push(&nodes.back());
      }
      visited[static_cast<size_t>(id)] = 1;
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
      start, target, path, CCurrentGameState::GetInstance()->GetProvinceCount(), Always,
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
      start, target, path, CCurrentGameState::GetInstance()->GetProvinceCount(), IsLand,
      [country](const CProvince* neighbour) { return country->CanEnterProvince(*neighbour); }, Unweighted);
}

bool CPathFind::FindSeaPath(CProvince* start, CProvince* target, CList<int32_t>& path) const
{
  const CMap* map = GetMap();
  if (map == nullptr)
    return false;
  return FindWithHeap(
      start, target, path, map->GetProvinceCount(), Always,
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
  return FindWithHeap(
      startPort, endPort, path, CCurrentGameState::GetInstance()->GetProvinceCount(), Always,
      [endPort, &shipper](const CProvince* neighbour)
      {
        if (neighbour != endPort && (IsLand(neighbour) || neighbour->GetTemplate()->IsLake()))
          return false;
        if (neighbour->IsClosedStrait(shipper))
          return false;
        for (const CUnit* unit : neighbour->GetUnits())
          if (unit->IsHostileTo(neighbour))
            return false;
        return true;
      },
      [today](const CProvince* province)
      { return today - WholeDays(province->GetLastConvoyAttack()) < 5 ? CFixedPoint(5) : CFixedPoint::One(); });
}

bool CPathFind::FindPathWithin(CProvince* start, CProvince* target, CList<int32_t>& path,
                               const CList<int32_t>& allowed) const
{
  return FindWithHeap(
      start, target, path, CCurrentGameState::GetInstance()->GetProvinceCount(), IsLand,
      [&allowed](const CProvince* neighbour) { return allowed.Contains(neighbour->GetId()); }, Unweighted);
}
