#include "map/areapath.h"

#include "country/country.h"
#include "diplomacy/relationflags.h"
#include "diplomacy/relationties.h"
#include "map/areas.h"
#include "map/provincetemplate.h"
#include "map/walkmarks.h"
#include "province/province.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace
{
constexpr float CLOSED = -1.0f;
constexpr uint32_t NO_TARGET = ~0u;

// Whether the asking country may enter the area's first province.
bool IsLandProvince(const CProvince& province)
{
  return province.GetTemplate() != nullptr && province.GetTemplate()->IsLand();
}

bool MayEnterFirstProvince(const CCountryTag& asker, const CProvince& first)
{
  const CCountry* country = asker.GetCountry();
  return country != nullptr && country->CanEnterProvince(first);
}

bool IsClosed(float cost) { return !(cost >= 0.0f); }

constexpr uint32_t NO_AREA = ~0u;

// The open areas of a search by number, keyed by the cost of reaching them, in a binary heap in level order with
// the path searches' heap rules (map/dynamicheap.h): a pushed area rises past strictly greater parents only, and
// a sinking one is passed by the smaller child (the first of equal children) only when that child is strictly
// smaller. Among equal costs the cells alone decide, so the areas leave in the same order on every machine.
// Float keys order as the doubles they widen to.
class CAreaHeap
{
public:
  bool IsEmpty() const { return m_Cells.empty(); }
  void Clear() { m_Cells.clear(); }
  void Push(float key, uint32_t index)
  {
    size_t hole = m_Cells.size();
    m_Cells.emplace_back();
    SCell* const cells = m_Cells.data();
    while (hole > 0)
    {
      const size_t parent = (hole - 1) / 2;
      if (!(key < cells[parent].key))
        break;
      cells[hole] = cells[parent];
      hole = parent;
    }
    cells[hole] = {key, index};
  }
  // The area with the smallest key, taken off a heap that is not empty.
  uint32_t Pop()
  {
    const uint32_t top = m_Cells.front().index;
    const SCell last = m_Cells.back();
    m_Cells.pop_back();
    if (!m_Cells.empty())
      Sink(last);
    return top;
  }

private:
  struct SCell
  {
    float key;
    uint32_t index;
  };

  void Sink(const SCell value)
  {
    SCell* const cells = m_Cells.data();
    const size_t size = m_Cells.size();
    size_t hole = 0;
    for (;;)
    {
      size_t best = 2 * hole + 1;
      if (best >= size)
        break;
      if (best + 1 < size && cells[best + 1].key < cells[best].key)
        ++best;
      if (!(cells[best].key < value.key))
        break;
      cells[hole] = cells[best];
      hole = best;
    }
    cells[hole] = value;
  }

  std::vector<SCell> m_Cells;
};

std::atomic<uint64_t> s_GraphGeneration{0};
std::atomic<uint64_t> s_CostChanges{0};

// The owner areas' neighbour records numbered and packed into arrays, for the searches: walking the records
// themselves costs several cache misses for each neighbour, and the AI searches most of the map many times a
// day. An area is numbered, with its first province, when a search first meets it and its neighbours are read
// when a search first expands it; everything is forgotten once any area's records or provinces change. Numbers are identities only: every walk
// takes the neighbours in their records' order.
class CAreaGraph
{
public:
  // Forgets every area when the records changed since it last looked; true when it did.
  bool Refresh()
  {
    const uint64_t generation = s_GraphGeneration.load(std::memory_order_relaxed);
    if (generation == m_Generation)
      return false;
    m_Generation = generation;
    m_Numbers.clear();
    m_Areas.clear();
    m_FirstProvinces.clear();
    m_FirstIsLand.clear();
    m_First.clear();
    m_End.clear();
    m_Neighbours.clear();
    return true;
  }
  bool IsCurrent() const { return m_Generation == s_GraphGeneration.load(std::memory_order_relaxed); }

  uint32_t GetCount() const { return static_cast<uint32_t>(m_Areas.size()); }
  COwnerArea* GetArea(uint32_t index) const { return m_Areas[index]; }
  uint32_t NumberOf(COwnerArea* area)
  {
    const auto [found, added] = m_Numbers.try_emplace(area, GetCount());
    if (added)
    {
      m_Areas.push_back(area);
      const CProvince* first = area->GetFirstProvince();
      m_FirstProvinces.push_back(first);
      m_FirstIsLand.push_back(first != nullptr && IsLandProvince(*first) ? 1 : 0);
      m_First.push_back(UNREAD);
      m_End.push_back(UNREAD);
    }
    return found->second;
  }
  // The neighbours of the area, as positions in the neighbour array: read by index, as a search started inside
  // a cost callback may grow the arrays.
  std::pair<uint32_t, uint32_t> GetNeighbourRange(uint32_t index)
  {
    if (m_First[index] == UNREAD)
    {
      const auto first = static_cast<uint32_t>(m_Neighbours.size());
      for (const COwnerArea::SNeighbour* neighbour : m_Areas[index]->GetNeighbours())
        m_Neighbours.push_back(NumberOf(neighbour->area));
      m_First[index] = first;
      m_End[index] = static_cast<uint32_t>(m_Neighbours.size());
    }
    return {m_First[index], m_End[index]};
  }
  uint32_t GetNeighbour(uint32_t position) const { return m_Neighbours[position]; }
  const CProvince* GetFirstProvince(uint32_t index) const { return m_FirstProvinces[index]; }
  bool IsFirstLand(uint32_t index) const { return m_FirstIsLand[index] != 0; }
  // What the cost callbacks read first: the area's first province and whether it is land.
  float CostOf(uint32_t index, const CAreaCostCallback& callback) const
  {
    return callback.CostOfKnown(*m_Areas[index], m_FirstProvinces[index], m_FirstIsLand[index] != 0);
  }

private:
  static constexpr uint32_t UNREAD = ~0u;

  uint64_t m_Generation = ~0ull;
  // Looked up only: no order is taken from it.
  std::unordered_map<const COwnerArea*, uint32_t> m_Numbers;
  std::vector<COwnerArea*> m_Areas;
  std::vector<const CProvince*> m_FirstProvinces;
  std::vector<uint8_t> m_FirstIsLand;
  std::vector<uint32_t> m_First;
  std::vector<uint32_t> m_End;
  std::vector<uint32_t> m_Neighbours;
};

// Per area number, whether the current search has pushed it.
using CAreaMarks = CWalkMarks;

// What a search knows of an area it pushed: the cost of getting there and the area before (NO_AREA next to the
// start). Kept by area number, as an area is pushed once a search.
struct SReached
{
  float cost;
  uint32_t parent;
};

// What a search works in, kept from one search to the next; a search that starts while another runs on the
// same thread (a cost callback that searches) gets its own.
struct SSearchRoom
{
  // Valid where visited carries the search's mark.
  std::vector<SReached> reached;
  CAreaMarks visited;
  CAreaHeap open;
  // The several-target search's targets waiting for their area, by area number: the first target's position
  // where waitMarks carries the search's mark, each next one in waitNext.
  CAreaMarks waitMarks;
  std::vector<uint32_t> waitFirst;
  std::vector<uint32_t> waitNext;
  bool busy = false;
};
} // namespace

float CAreaCostCallback::Cost(const COwnerArea&) const { return 1.0f; }

float CAreaCostCallback::CostOfKnown(const COwnerArea& area, const CProvince*, bool) const { return Cost(area); }

float CAccessAreaCostCallback::Cost(const COwnerArea& area) const
{
  const CProvince* first = area.GetFirstProvince();
  if (first == nullptr)
    return CLOSED;
  return MayEnterFirstProvince(m_Asker, *first) ? 1.0f : CLOSED;
}

float CSafeAreaCostCallback::Cost(const COwnerArea& area) const
{
  const CCountryTag owner = area.GetOwnerTag();
  if (owner.GetIndex() != m_Asker.GetIndex())
  {
    const CCountry* asker = m_Asker.GetCountry();
    const bool atWar = asker != nullptr && asker->GetRelation(owner).HasWar();
    if (atWar || IsRebelTag(owner) || IsRebelTag(m_Asker))
      return CLOSED;
  }
  return CAccessAreaCostCallback::Cost(area);
}

void CMilAccessAreaCostCallback::ReadStandings(Standings& standings)
{
  const CCountryDataBase& table = *CCountryDataBase::GetInstance();
  standings.resize(static_cast<size_t>(table.GetCountryCount()));
  for (int32_t index = 0; index < table.GetCountryCount(); ++index)
  {
    const CCountry* country = table.GetCountry(index);
    standings[static_cast<size_t>(index)] = {country->GetOverlord().GetIndex(), country->GetFaction()};
  }
}

float CMilAccessAreaCostCallback::Cost(const COwnerArea& area) const
{
  const CProvince* first = area.GetFirstProvince();
  return CostOfKnown(area, first, first != nullptr && IsLandProvince(*first));
}

float CMilAccessAreaCostCallback::CostOfKnown(const COwnerArea&, const CProvince* first, bool firstIsLand) const
{
  if (first == nullptr || first->GetOwner().GetIndex() == 0)
    return CLOSED;
  const CCountryTag& owner = first->GetOwner();
  const CCountry* country = m_Asker.GetCountry();
  bool mayEnter = false;
  bool closedStrait = false;
  if (country != nullptr && first->GetStraitLandProvince() != 0)
  {
    closedStrait = first->IsClosedStrait(m_Asker);
    m_Asked.push_back({first, true, closedStrait});
  }
  if (country != nullptr && !closedStrait)
  {
    const int32_t index = owner.GetIndex();
    if (index > 0 && first->GetController() == owner && firstIsLand)
    {
      if (m_HeldByOwner.size() <= static_cast<size_t>(index))
        m_HeldByOwner.resize(static_cast<size_t>(index) + 1, 0);
      uint8_t& known = m_HeldByOwner[static_cast<size_t>(index)];
      if (known == 0)
      {
        known = country->CanEnterProvinceIgnoringStraits(*first) ? 2 : 1;
        m_Asked.push_back({first, false, known == 2});
      }
      mayEnter = known == 2;
    }
    else
    {
      // Past the straits the answer depends on the owner, the controller and whether it is land alone.
      const uint64_t key = (uint64_t{static_cast<uint32_t>(index)} << 32) |
                           uint64_t{static_cast<uint32_t>(first->GetController().GetIndex())};
      const auto [known, added] = m_HeldByOther[firstIsLand ? 1 : 0].try_emplace(key, false);
      if (added)
      {
        known->second = country->CanEnterProvinceIgnoringStraits(*first);
        m_Asked.push_back({first, false, known->second});
      }
      mayEnter = known->second;
    }
  }
  if (mayEnter)
    return 1.0f;
  return m_Asker.GetIndex() == owner.GetIndex() ? 0.0f : 2.0f;
}

bool CMilAccessAreaCostCallback::AnswersHold() const
{
  const uint64_t serial = GetAreaSearchSerial();
  const uint64_t flagsCount = CRelationFlags::GetChangeCount();
  const uint64_t tiesCount = CRelationTies::GetChangeCount();
  if (m_HeldKnown && serial == m_SerialAt && flagsCount == m_FlagsCountAt && tiesCount == m_TiesCountAt)
  {
    Standings standings;
    ReadStandings(standings);
    if (standings == m_Standings)
      return true;
  }
  const CCountry* country = m_Asker.GetCountry();
  for (const SAsked& asked : m_Asked)
  {
    const bool answer = asked.strait ? asked.province->IsClosedStrait(m_Asker)
                                     : country != nullptr && country->CanEnterProvinceIgnoringStraits(*asked.province);
    if (answer != asked.answer)
      return false;
  }
  m_HeldKnown = true;
  m_SerialAt = serial;
  m_FlagsCountAt = flagsCount;
  m_TiesCountAt = tiesCount;
  ReadStandings(m_Standings);
  return true;
}

namespace
{
// Pushes the area reached from the parent at the cost: it counts as visited from here on. In the searches' inner
// loops.
[[gnu::always_inline]] inline void PushReached(SSearchRoom& room, const CAreaGraph& graph, uint32_t index, float cost, uint32_t parent)
{
  if (room.reached.size() <= index)
    room.reached.resize(graph.GetCount());
  room.reached[index] = {cost, parent};
  room.open.Push(cost, index);
  room.visited.Insert(index);
}

bool Search(COwnerArea* start, COwnerArea* target, const CAreaCostCallback& callback, CList<COwnerArea*>& path,
            SSearchRoom& room, CAreaGraph& graph)
{
  room.visited.Clear();
  room.open.Clear();
  CAreaMarks& visited = room.visited;
  CAreaHeap& open = room.open;
  const uint32_t startIndex = graph.NumberOf(start);
  visited.Insert(startIndex);

  // Next to the start the target is priced like any other area.
  {
    const auto [first, end] = graph.GetNeighbourRange(startIndex);
    for (uint32_t at = first; at < end; ++at)
    {
      const uint32_t index = graph.GetNeighbour(at);
      const float cost = graph.CostOf(index, callback);
      if (!IsClosed(cost))
        PushReached(room, graph, index, cost, NO_AREA);
    }
  }

  while (!open.IsEmpty())
  {
    const uint32_t node = open.Pop();
    if (graph.GetArea(node) == target)
    {
      for (uint32_t step = node; step != NO_AREA; step = room.reached[step].parent)
        path.AddHead(graph.GetArea(step));
      return true;
    }
    const double cost = room.reached[node].cost;
    const auto [first, end] = graph.GetNeighbourRange(node);
    for (uint32_t at = first; at < end; ++at)
    {
      const uint32_t index = graph.GetNeighbour(at);
      if (visited.Contains(index))
        continue;
      float step = graph.CostOf(index, callback);
      if (graph.GetArea(index) == target)
        step = 0.0f;
      else if (IsClosed(step))
        continue;
      PushReached(room, graph, index, static_cast<float>(cost + static_cast<double>(step)), node);
    }
  }
  return false;
}

// Runs a search in the thread's kept room and area graph, or in a room of its own while the kept one is busy (a
// cost callback that searches), which shares the graph unless the records changed since the outer search began.
template <typename Work> auto InSearchRoom(Work&& work)
{
  thread_local SSearchRoom kept;
  thread_local CAreaGraph graph;
  if (kept.busy)
  {
    SSearchRoom own;
    if (graph.IsCurrent())
      return work(own, graph);
    CAreaGraph alone;
    alone.Refresh();
    return work(own, alone);
  }
  kept.busy = true;
  struct SRelease
  {
    bool& busy;
    ~SRelease() { busy = false; }
  } release{kept.busy};
  graph.Refresh();
  return work(kept, graph);
}
} // namespace

void NoteAreaGraphChanged() { s_GraphGeneration.fetch_add(1, std::memory_order_relaxed); }

void NoteAreaCostsChanged() { s_CostChanges.fetch_add(1, std::memory_order_relaxed); }

uint64_t GetAreaSearchSerial()
{
  // Both only grow: their sum moves on with either.
  return s_GraphGeneration.load(std::memory_order_relaxed) + s_CostChanges.load(std::memory_order_relaxed);
}

bool FindAreaPath(COwnerArea* start, COwnerArea* target, const CAreaCostCallback& callback, CList<COwnerArea*>& path)
{
  if (start == target)
    return true;
  return InSearchRoom([&](SSearchRoom& room, CAreaGraph& graph)
                      { return Search(start, target, callback, path, room, graph); });
}

void FindAreaPaths(COwnerArea* start, const std::vector<COwnerArea*>& targets, const CAreaCostCallback& callback,
                   std::vector<bool>& found, std::vector<CList<COwnerArea*>>& paths)
{
  SAreaRoutes routes;
  FindAreaRoutes(start, targets, callback, routes);
  found = routes.found;
  paths.assign(targets.size(), CList<COwnerArea*>());
  for (size_t at = 0; at < targets.size(); ++at)
    for (uint32_t step = routes.first[at]; step < routes.end[at]; ++step)
      paths[at].Append(routes.areas[step]);
}

namespace
{
// FindAreaRoutes in the room, pricing area numbers through `price`.
template <typename Price>
void SearchRoutes(COwnerArea* start, const std::vector<COwnerArea*>& targets, SAreaRoutes& routes, SSearchRoom& room,
                  CAreaGraph& graph, Price&& price)
{
  std::vector<bool>& found = routes.found;
  room.visited.Clear();
  room.open.Clear();
  room.waitMarks.Clear();
  room.waitNext.assign(targets.size(), NO_TARGET);
  // Each area's waiting targets in their order: the last first onto the front of its chain.
  size_t open = 0;
  for (size_t at = targets.size(); at-- > 0;)
  {
    if (targets[at] == start)
    {
      found[at] = true;
      continue;
    }
    const uint32_t index = graph.NumberOf(targets[at]);
    if (room.waitFirst.size() <= index)
      room.waitFirst.resize(graph.GetCount(), NO_TARGET);
    room.waitNext[at] = room.waitMarks.Contains(index) ? room.waitFirst[index] : NO_TARGET;
    room.waitFirst[index] = static_cast<uint32_t>(at);
    room.waitMarks.Insert(index);
    ++open;
  }
  if (open == 0)
    return;
  // A target is reached when it is first pushed, or, closed, when the first popped area beside it is
  // expanded: its route is then fixed, as in the search for it alone, where it would be pushed there at no
  // cost.
  const auto waits = [&room](uint32_t index)
  { return room.waitMarks.Contains(index) && room.waitFirst[index] != NO_TARGET; };
  const auto reach = [&](uint32_t index, uint32_t parent)
  {
    // Written from the target back to the start, then turned round; the targets of one area share it.
    const auto first = static_cast<uint32_t>(routes.areas.size());
    routes.areas.push_back(graph.GetArea(index));
    for (uint32_t step = parent; step != NO_AREA; step = room.reached[step].parent)
      routes.areas.push_back(graph.GetArea(step));
    std::reverse(routes.areas.begin() + first, routes.areas.end());
    const auto end = static_cast<uint32_t>(routes.areas.size());
    for (uint32_t at = room.waitFirst[index]; at != NO_TARGET; at = room.waitNext[at])
    {
      found[at] = true;
      routes.first[at] = first;
      routes.end[at] = end;
      --open;
    }
    room.waitFirst[index] = NO_TARGET;
  };
  CAreaMarks& visited = room.visited;
  CAreaHeap& heap = room.open;
  const uint32_t startIndex = graph.NumberOf(start);
  visited.Insert(startIndex);
  const auto push = [&](uint32_t index, float cost, uint32_t parent)
  {
    PushReached(room, graph, index, cost, parent);
    if (waits(index))
      reach(index, parent);
  };
  {
    const auto [first, end] = graph.GetNeighbourRange(startIndex);
    for (uint32_t at = first; at < end; ++at)
    {
      const uint32_t index = graph.GetNeighbour(at);
      const float cost = price(index);
      if (!IsClosed(cost))
        push(index, cost, NO_AREA);
    }
  }
  while (open > 0 && !heap.IsEmpty())
  {
    const uint32_t node = heap.Pop();
    const double cost = room.reached[node].cost;
    const auto [first, end] = graph.GetNeighbourRange(node);
    for (uint32_t at = first; at < end; ++at)
    {
      const uint32_t index = graph.GetNeighbour(at);
      if (visited.Contains(index))
        continue;
      const float step = price(index);
      if (IsClosed(step))
      {
        if (waits(index))
          reach(index, node);
        continue;
      }
      push(index, static_cast<float>(cost + static_cast<double>(step)), node);
    }
  }
}
} // namespace

void FindAreaRoutes(COwnerArea* start, const std::vector<COwnerArea*>& targets, const CAreaCostCallback& callback,
                    SAreaRoutes& routes)
{
  routes.found.assign(targets.size(), false);
  routes.first.assign(targets.size(), 0);
  routes.end.assign(targets.size(), 0);
  routes.areas.clear();
  InSearchRoom(
      [&](SSearchRoom& room, CAreaGraph& graph)
      {
        // The AI's access search prices most of the map: its callback's own pricing, called directly, lets the
        // compiler take it into the loop.
        if (typeid(callback) == typeid(CMilAccessAreaCostCallback))
        {
          const auto& access = static_cast<const CMilAccessAreaCostCallback&>(callback);
          SearchRoutes(start, targets, routes, room, graph,
                       [&](uint32_t index)
                       {
                         return access.CMilAccessAreaCostCallback::CostOfKnown(
                             *graph.GetArea(index), graph.GetFirstProvince(index), graph.IsFirstLand(index));
                       });
        }
        else
          SearchRoutes(start, targets, routes, room, graph,
                       [&](uint32_t index) { return graph.CostOf(index, callback); });
      });
}
