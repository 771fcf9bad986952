#include "map/areapath.h"

#include "country/country.h"
#include "diplomacy/relationflags.h"
#include "diplomacy/relationties.h"
#include "map/areas.h"
#include "map/dynamicheap.h"
#include "map/provincetemplate.h"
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

// The open areas of a search by number, keyed by the cost of reaching them, in the path searches' binary heap:
// among equal costs its cells alone decide, so the areas leave in the same order on every machine. Float keys
// order as the doubles they widen to.
struct SAreaCell
{
  float key;
  uint32_t index;
};
struct SAreaCellKey
{
  float operator()(const SAreaCell& cell) const { return cell.key; }
};
using CAreaHeap = TDynamicHeap<SAreaCell, 2, SAreaCellKey>;

std::atomic<uint64_t> s_GraphGeneration{0};
std::atomic<uint64_t> s_CostChanges{0};

// The numbers of the areas a graph has met, by the area's address: open addressing in a table of a power of two
// slots, at most half of them full. Every search looks its start up, most of them for a few areas only. The
// numbers are handed out in the order the areas are met, so the addresses decide nothing but where a slot lies.
class CAreaNumbers
{
public:
  static constexpr uint32_t NONE = ~0u;

  void Clear()
  {
    if (m_Count != 0)
      std::fill(m_Slots.begin(), m_Slots.end(), SSlot{});
    m_Count = 0;
  }
  // The area's number; a new one, `next`, when it has none yet (then `added`).
  uint32_t FindOrAdd(const COwnerArea* area, uint32_t next, bool& added)
  {
    if (2 * (m_Count + 1) > m_Slots.size())
      Grow();
    const size_t mask = m_Slots.size() - 1;
    for (size_t slot = Hash(area) & mask;; slot = (slot + 1) & mask)
    {
      SSlot& entry = m_Slots[slot];
      if (entry.area == area)
      {
        added = false;
        return entry.number;
      }
      if (entry.area == nullptr)
      {
        entry = {area, next};
        ++m_Count;
        added = true;
        return next;
      }
    }
  }

private:
  struct SSlot
  {
    const COwnerArea* area = nullptr;
    uint32_t number = NONE;
  };

  size_t Hash(const COwnerArea* area) const
  {
    return static_cast<size_t>((reinterpret_cast<uintptr_t>(area) * 0x9E3779B97F4A7C15ull) >> m_Shift);
  }
  void Grow()
  {
    std::vector<SSlot> old = std::move(m_Slots);
    const size_t size = std::max<size_t>(64, 2 * old.size());
    m_Slots.assign(size, SSlot{});
    m_Shift = 64;
    for (size_t at = size; at > 1; at >>= 1)
      --m_Shift;
    m_Count = 0;
    for (const SSlot& entry : old)
      if (entry.area != nullptr)
      {
        bool added = false;
        FindOrAdd(entry.area, entry.number, added);
      }
  }

  std::vector<SSlot> m_Slots;
  size_t m_Count = 0;
  int m_Shift = 64;
};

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
    m_Numbers.Clear();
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
    bool added = false;
    const uint32_t number = m_Numbers.FindOrAdd(area, GetCount(), added);
    if (added)
    {
      m_Areas.push_back(area);
      const CProvince* first = area->GetFirstProvince();
      m_FirstProvinces.push_back(first);
      m_FirstIsLand.push_back(first != nullptr && IsLandProvince(*first) ? 1 : 0);
      m_First.push_back(UNREAD);
      m_End.push_back(UNREAD);
    }
    return number;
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
  CAreaNumbers m_Numbers;
  std::vector<COwnerArea*> m_Areas;
  std::vector<const CProvince*> m_FirstProvinces;
  std::vector<uint8_t> m_FirstIsLand;
  std::vector<uint32_t> m_First;
  std::vector<uint32_t> m_End;
  std::vector<uint32_t> m_Neighbours;
};

// What a search knows of an area, by area number: whether it has pushed it, at what cost and from which area
// (NO_AREA next to the start), and the first of the several-target search's targets waiting for it. A field
// counts only while its mark is the search's, so that the next search starts without clearing them.
struct SSearchArea
{
  float cost;
  uint32_t parent;
  uint32_t pushed;
  uint32_t waiting;
  uint32_t firstTarget;
};

// What a search works in, kept from one search to the next; a search that starts while another runs on the
// same thread (a cost callback that searches) gets its own.
struct SSearchRoom
{
  void Begin()
  {
    if (++mark == 0)
    {
      for (SSearchArea& area : areas)
        area.pushed = area.waiting = 0;
      mark = 1;
    }
    open.Clear();
  }
  // Room for every area the graph has numbered: the searches read the areas by number without checks, and
  // number new ones only as they read neighbours (a search inside a cost callback too).
  void Fit(const CAreaGraph& graph)
  {
    if (areas.size() < graph.GetCount())
      areas.resize(graph.GetCount(), SSearchArea{0.0f, NO_AREA, 0, 0, NO_TARGET});
  }
  // Numbers the start and visits it; answers the positions of its neighbours.
  std::pair<uint32_t, uint32_t> VisitStart(COwnerArea* start, CAreaGraph& graph)
  {
    const uint32_t index = graph.NumberOf(start);
    const std::pair<uint32_t, uint32_t> neighbours = graph.GetNeighbourRange(index);
    Fit(graph);
    Visit(index);
    return neighbours;
  }
  bool IsPushed(uint32_t index) const { return areas[index].pushed == mark; }
  bool IsWaitedFor(uint32_t index) const { return areas[index].waiting == mark; }
  // Counts the area as visited from here on; it goes into the open list unless it is the start.
  void Visit(uint32_t index) { areas[index].pushed = mark; }
  void Push(uint32_t index, float cost, uint32_t parent)
  {
    SSearchArea& area = areas[index];
    area.cost = cost;
    area.parent = parent;
    area.pushed = mark;
    open.Push({cost, index});
  }

  std::vector<SSearchArea> areas;
  uint32_t mark = 0;
  CAreaHeap open;
  // The several-target search's targets after each area's first, in a chain by target position.
  std::vector<uint32_t> waitNext;
  bool busy = false;
};
} // namespace

float CAreaCostCallback::Cost(const COwnerArea&) const { return 1.0f; }

float CAreaCostCallback::CostOfKnown(const COwnerArea& area, const CProvince*, bool) const { return Cost(area); }

float CAccessAreaCostCallback::Cost(const COwnerArea& area) const
{
  return CAccessAreaCostCallback::CostOfKnown(area, area.GetFirstProvince(), false);
}

float CAccessAreaCostCallback::CostOfKnown(const COwnerArea&, const CProvince* first, bool) const
{
  if (first == nullptr)
    return CLOSED;
  return MayEnterFirstProvince(m_Asker, *first) ? 1.0f : CLOSED;
}

float CSafeAreaCostCallback::Cost(const COwnerArea& area) const
{
  return CSafeAreaCostCallback::CostOfKnown(area, area.GetFirstProvince(), false);
}

float CSafeAreaCostCallback::CostOfKnown(const COwnerArea& area, const CProvince* first, bool firstIsLand) const
{
  // An empty area is closed whoever holds it.
  if (first == nullptr)
    return CLOSED;
  // The area's owner: its first province's controller.
  const CCountryTag& owner = first->GetController();
  if (owner.GetIndex() != m_Asker.GetIndex())
  {
    const CCountry* asker = m_Asker.GetCountry();
    const bool atWar = asker != nullptr && asker->GetRelation(owner).HasWar();
    if (atWar || IsRebelTag(owner) || IsRebelTag(m_Asker))
      return CLOSED;
  }
  return CAccessAreaCostCallback::CostOfKnown(area, first, firstIsLand);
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

// CostOfKnown for the asker's country, which a search looks up once.
struct SMilAccessPricing
{
  static const CCountry* AskerOf(const CMilAccessAreaCostCallback& callback) { return callback.m_Asker.GetCountry(); }
  [[gnu::always_inline]] static float Price(const CMilAccessAreaCostCallback& callback, const CCountry* country,
                                            const CProvince* first, bool firstIsLand)
  {
    if (first == nullptr || first->GetOwner().GetIndex() == 0)
      return CLOSED;
    const CCountryTag& owner = first->GetOwner();
    bool mayEnter = false;
    bool closedStrait = false;
    if (country != nullptr && first->GetStraitLandProvince() != 0)
    {
      closedStrait = first->IsClosedStrait(callback.m_Asker);
      callback.m_Asked.push_back({first, true, closedStrait});
    }
    if (country != nullptr && !closedStrait)
    {
      const int32_t index = owner.GetIndex();
      if (index > 0 && first->GetController() == owner && firstIsLand)
      {
        if (callback.m_HeldByOwner.size() <= static_cast<size_t>(index))
          callback.m_HeldByOwner.resize(static_cast<size_t>(index) + 1, 0);
        uint8_t& known = callback.m_HeldByOwner[static_cast<size_t>(index)];
        if (known == 0)
        {
          known = country->CanEnterProvinceIgnoringStraits(*first) ? 2 : 1;
          callback.m_Asked.push_back({first, false, known == 2});
        }
        mayEnter = known == 2;
      }
      else
      {
        // Past the straits the answer depends on the owner, the controller and whether it is land alone.
        const uint64_t key = (uint64_t{static_cast<uint32_t>(index)} << 32) |
                             uint64_t{static_cast<uint32_t>(first->GetController().GetIndex())};
        const auto [known, added] = callback.m_HeldByOther[firstIsLand ? 1 : 0].try_emplace(key, false);
        if (added)
        {
          known->second = country->CanEnterProvinceIgnoringStraits(*first);
          callback.m_Asked.push_back({first, false, known->second});
        }
        mayEnter = known->second;
      }
    }
    if (mayEnter)
      return 1.0f;
    return callback.m_Asker.GetIndex() == owner.GetIndex() ? 0.0f : 2.0f;
  }
};

float CMilAccessAreaCostCallback::CostOfKnown(const COwnerArea&, const CProvince* first, bool firstIsLand) const
{
  return SMilAccessPricing::Price(*this, m_Asker.GetCountry(), first, firstIsLand);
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
bool Search(COwnerArea* start, COwnerArea* target, const CAreaCostCallback& callback, CList<COwnerArea*>& path,
            SSearchRoom& room, CAreaGraph& graph)
{
  room.Begin();
  CAreaHeap& open = room.open;

  // Next to the start the target is priced like any other area.
  {
    const auto [first, end] = room.VisitStart(start, graph);
    for (uint32_t at = first; at < end; ++at)
    {
      const uint32_t index = graph.GetNeighbour(at);
      const float cost = graph.CostOf(index, callback);
      if (!IsClosed(cost))
        room.Push(index, cost, NO_AREA);
    }
  }

  while (!open.IsEmpty())
  {
    const uint32_t node = open.Pop().index;
    if (graph.GetArea(node) == target)
    {
      for (uint32_t step = node; step != NO_AREA; step = room.areas[step].parent)
        path.AddHead(graph.GetArea(step));
      return true;
    }
    const double cost = room.areas[node].cost;
    const auto [first, end] = graph.GetNeighbourRange(node);
    room.Fit(graph);
    for (uint32_t at = first; at < end; ++at)
    {
      const uint32_t index = graph.GetNeighbour(at);
      if (room.IsPushed(index))
        continue;
      float step = graph.CostOf(index, callback);
      if (graph.GetArea(index) == target)
        step = 0.0f;
      else if (IsClosed(step))
        continue;
      room.Push(index, static_cast<float>(cost + static_cast<double>(step)), node);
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
  room.Begin();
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
    room.Fit(graph);
    SSearchArea& area = room.areas[index];
    room.waitNext[at] = area.waiting == room.mark ? area.firstTarget : NO_TARGET;
    area.firstTarget = static_cast<uint32_t>(at);
    area.waiting = room.mark;
    ++open;
  }
  if (open == 0)
    return;
  // A target is reached when it is first pushed, or, closed, when the first popped area beside it is
  // expanded: its route is then fixed, as in the search for it alone, where it would be pushed there at no
  // cost.
  const auto reach = [&](uint32_t index, uint32_t parent)
  {
    // Written from the target back to the start, then turned round; the targets of one area share it.
    const auto first = static_cast<uint32_t>(routes.areas.size());
    routes.areas.push_back(graph.GetArea(index));
    for (uint32_t step = parent; step != NO_AREA; step = room.areas[step].parent)
      routes.areas.push_back(graph.GetArea(step));
    std::reverse(routes.areas.begin() + first, routes.areas.end());
    const auto end = static_cast<uint32_t>(routes.areas.size());
    for (uint32_t at = room.areas[index].firstTarget; at != NO_TARGET; at = room.waitNext[at])
    {
      found[at] = true;
      routes.first[at] = first;
      routes.end[at] = end;
      --open;
    }
    room.areas[index].waiting = 0;
  };
  CAreaHeap& heap = room.open;
  {
    const auto [first, end] = room.VisitStart(start, graph);
    for (uint32_t at = first; at < end; ++at)
    {
      const uint32_t index = graph.GetNeighbour(at);
      const float cost = price(index);
      if (IsClosed(cost))
        continue;
      room.Push(index, cost, NO_AREA);
      if (room.IsWaitedFor(index))
        reach(index, NO_AREA);
    }
  }
  while (open > 0 && !heap.IsEmpty())
  {
    const uint32_t node = heap.Pop().index;
    const double cost = room.areas[node].cost;
    const auto [first, end] = graph.GetNeighbourRange(node);
    room.Fit(graph);
    for (uint32_t at = first; at < end; ++at)
    {
      const uint32_t index = graph.GetNeighbour(at);
      if (room.IsPushed(index))
        continue;
      const float step = price(index);
      if (!IsClosed(step))
        room.Push(index, static_cast<float>(cost + static_cast<double>(step)), node);
      if (room.IsWaitedFor(index))
        reach(index, node);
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
          const CCountry* country = SMilAccessPricing::AskerOf(access);
          SearchRoutes(start, targets, routes, room, graph,
                       [&](uint32_t index)
                       {
                         return SMilAccessPricing::Price(access, country, graph.GetFirstProvince(index),
                                                         graph.IsFirstLand(index));
                       });
        }
        else
          SearchRoutes(start, targets, routes, room, graph,
                       [&](uint32_t index) { return graph.CostOf(index, callback); });
      });
}
