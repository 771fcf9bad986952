#include "map/areapath.h"

#include "country/country.h"
#include "map/areas.h"
#include "map/dynamicheap.h"
#include "province/province.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace
{
constexpr float CLOSED = -1.0f;

// Whether the asking country may enter the area's first province.
bool MayEnterFirstProvince(const CCountryTag& asker, const CProvince& first)
{
  const CCountry* country = asker.GetCountry();
  return country != nullptr && country->CanEnterProvince(first);
}

// One step of a search: the area reached, the cost of getting there and the step before (null next to the start).
class CNode
{
public:
  CNode(COwnerArea* area, float cost, const CNode* parent) : m_Area(area), m_Cost(cost), m_Parent(parent) {}

  COwnerArea* GetArea() const { return m_Area; }
  float GetCost() const { return m_Cost; }
  const CNode* GetParent() const { return m_Parent; }
  // Costs are compared in double, so every machine orders equal floats alike.
  double GetHeapKey() const { return m_Cost; }

private:
  COwnerArea* m_Area;
  float m_Cost;
  const CNode* m_Parent;
};

bool IsClosed(float cost) { return !(cost >= 0.0f); }

// The areas a search has pushed: a set of pointers open-addressed in one block, which a search over thousands
// of areas fills without an allocation per area. A slot counts as empty unless it carries the current
// search's mark, so that the next search starts on the same block without clearing it.
class CVisitedAreas
{
public:
  CVisitedAreas() : m_Slots(INITIAL_SLOTS) {}

  // Forgets every area, keeping the room.
  void Clear()
  {
    m_Count = 0;
    if (++m_Mark == 0)
    {
      std::fill(m_Slots.begin(), m_Slots.end(), SSlot{});
      m_Mark = 1;
    }
  }
  bool Contains(const COwnerArea* area) const
  {
    for (size_t slot = SlotOf(area);; slot = (slot + 1) & Mask())
    {
      if (m_Slots[slot].mark != m_Mark)
        return false;
      if (m_Slots[slot].area == area)
        return true;
    }
  }
  void Insert(const COwnerArea* area)
  {
    if (2 * (m_Count + 1) > m_Slots.size())
      Grow();
    if (Place(area))
      ++m_Count;
  }

private:
  static constexpr size_t INITIAL_SLOTS = 256;

  struct SSlot
  {
    const COwnerArea* area = nullptr;
    uint32_t mark = 0;
  };

  size_t Mask() const { return m_Slots.size() - 1; }
  size_t SlotOf(const COwnerArea* area) const
  {
    // Fibonacci hashing of the address; membership alone is asked, so no order depends on it.
    const uint64_t bits = reinterpret_cast<uintptr_t>(area);
    return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & Mask();
  }
  bool Place(const COwnerArea* area)
  {
    for (size_t slot = SlotOf(area);; slot = (slot + 1) & Mask())
    {
      if (m_Slots[slot].mark != m_Mark)
      {
        m_Slots[slot] = {area, m_Mark};
        return true;
      }
      if (m_Slots[slot].area == area)
        return false;
    }
  }
  void Grow()
  {
    std::vector<SSlot> old(m_Slots.size() * 2);
    old.swap(m_Slots);
    for (const SSlot& slot : old)
      if (slot.mark == m_Mark)
        Place(slot.area);
  }

  std::vector<SSlot> m_Slots;
  size_t m_Count = 0;
  uint32_t m_Mark = 1;
};

// The nodes of a search, in blocks that never move, so that a node's address holds while the search runs; the
// blocks stay for the next search.
class CNodeStore
{
public:
  void Clear()
  {
    for (std::vector<CNode>& block : m_Blocks)
      block.clear();
    m_Current = 0;
  }
  CNode& Add(COwnerArea* area, float cost, const CNode* parent)
  {
    if (m_Current < m_Blocks.size() && m_Blocks[m_Current].size() == BLOCK)
      ++m_Current;
    if (m_Current == m_Blocks.size())
      m_Blocks.emplace_back().reserve(BLOCK);
    return m_Blocks[m_Current].emplace_back(area, cost, parent);
  }

private:
  static constexpr size_t BLOCK = 256;
  std::vector<std::vector<CNode>> m_Blocks;
  size_t m_Current = 0;
};

// What a search works in, kept from one search to the next; a search that starts while another runs on the
// same thread (a cost callback that searches) gets its own.
struct SSearchRoom
{
  CNodeStore nodes;
  CVisitedAreas visited;
  CDynamicHeap<CNode> open;
  bool busy = false;
};
} // namespace

float CAreaCostCallback::Cost(const COwnerArea&) const { return 1.0f; }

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

float CMilAccessAreaCostCallback::Cost(const COwnerArea& area) const
{
  const CProvince* first = area.GetFirstProvince();
  if (first == nullptr || first->GetOwner().GetIndex() == 0)
    return CLOSED;
  if (MayEnterFirstProvince(m_Asker, *first))
    return 1.0f;
  return m_Asker.GetIndex() == first->GetOwner().GetIndex() ? 0.0f : 2.0f;
}

namespace
{
bool Search(COwnerArea* start, COwnerArea* target, const CAreaCostCallback& callback, CList<COwnerArea*>& path,
            SSearchRoom& room)
{
  room.nodes.Clear();
  room.visited.Clear();
  room.open.Clear();
  CNodeStore& nodes = room.nodes;
  CVisitedAreas& visited = room.visited;
  CDynamicHeap<CNode>& open = room.open;
  visited.Insert(start);
  auto push = [&](COwnerArea* area, float cost, const CNode* parent)
  {
    open.Push(&nodes.Add(area, cost, parent));
    visited.Insert(area);
  };

  // Next to the start the target is priced like any other area.
  for (const COwnerArea::SNeighbour* neighbour : start->GetNeighbours())
  {
    const float cost = callback.Cost(*neighbour->area);
    if (!IsClosed(cost))
      push(neighbour->area, cost, nullptr);
  }

  while (!open.IsEmpty())
  {
    const CNode* node = open.Pop();
    if (node->GetArea() == target)
    {
      for (; node != nullptr; node = node->GetParent())
        path.AddHead(node->GetArea());
      return true;
    }
    for (const COwnerArea::SNeighbour* neighbour : node->GetArea()->GetNeighbours())
    {
      COwnerArea* area = neighbour->area;
      if (visited.Contains(area))
        continue;
      float step = callback.Cost(*area);
      if (area == target)
        step = 0.0f;
      else if (IsClosed(step))
        continue;
      push(area, static_cast<float>(static_cast<double>(node->GetCost()) + static_cast<double>(step)), node);
    }
  }
  return false;
}

// Runs a search in the thread's kept room, or in a room of its own while the kept one is busy (a cost callback
// that searches).
template <typename Work> auto InSearchRoom(Work&& work)
{
  thread_local SSearchRoom kept;
  if (kept.busy)
  {
    SSearchRoom own;
    return work(own);
  }
  kept.busy = true;
  struct SRelease
  {
    bool& busy;
    ~SRelease() { busy = false; }
  } release{kept.busy};
  return work(kept);
}
} // namespace

bool FindAreaPath(COwnerArea* start, COwnerArea* target, const CAreaCostCallback& callback, CList<COwnerArea*>& path)
{
  if (start == target)
    return true;
  return InSearchRoom([&](SSearchRoom& room) { return Search(start, target, callback, path, room); });
}

void FindAreaPaths(COwnerArea* start, const std::vector<COwnerArea*>& targets, const CAreaCostCallback& callback,
                   std::vector<bool>& found, std::vector<CList<COwnerArea*>>& paths)
{
  found.assign(targets.size(), false);
  paths.assign(targets.size(), CList<COwnerArea*>());
  // Looked up only: no order is taken from it.
  std::unordered_map<const COwnerArea*, std::vector<size_t>> waiting;
  size_t open = 0;
  for (size_t at = 0; at < targets.size(); ++at)
  {
    if (targets[at] == start)
      found[at] = true;
    else
    {
      waiting[targets[at]].push_back(at);
      ++open;
    }
  }
  if (open == 0)
    return;
  // A target is reached when it is first pushed, or, closed, when the first popped area beside it is expanded:
  // its route is then fixed, as in the search for it alone, where it would be pushed there at no cost.
  auto reach = [&](COwnerArea* area, const CNode* parent)
  {
    const auto entry = waiting.find(area);
    if (entry == waiting.end() || entry->second.empty())
      return;
    CList<COwnerArea*> path;
    path.AddHead(area);
    for (const CNode* node = parent; node != nullptr; node = node->GetParent())
      path.AddHead(node->GetArea());
    for (const size_t at : entry->second)
    {
      found[at] = true;
      paths[at] = path;
    }
    open -= entry->second.size();
    entry->second.clear();
  };
  InSearchRoom([&](SSearchRoom& room)
  {
    room.nodes.Clear();
    room.visited.Clear();
    room.open.Clear();
    CNodeStore& nodes = room.nodes;
    CVisitedAreas& visited = room.visited;
    CDynamicHeap<CNode>& heap = room.open;
    visited.Insert(start);
    auto push = [&](COwnerArea* area, float cost, const CNode* parent)
    {
      heap.Push(&nodes.Add(area, cost, parent));
      visited.Insert(area);
      reach(area, parent);
    };
    for (const COwnerArea::SNeighbour* neighbour : start->GetNeighbours())
    {
      const float cost = callback.Cost(*neighbour->area);
      if (!IsClosed(cost))
        push(neighbour->area, cost, nullptr);
    }
    while (open > 0 && !heap.IsEmpty())
    {
      const CNode* node = heap.Pop();
      for (const COwnerArea::SNeighbour* neighbour : node->GetArea()->GetNeighbours())
      {
        COwnerArea* area = neighbour->area;
        if (visited.Contains(area))
          continue;
        const float step = callback.Cost(*area);
        if (IsClosed(step))
        {
          reach(area, node);
          continue;
        }
        push(area, static_cast<float>(static_cast<double>(node->GetCost()) + static_cast<double>(step)), node);
      }
    }
  });
}
