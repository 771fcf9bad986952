// COpenList: the open list of FindPath and FindMissilePath. It hands out the province of the smallest f and,
// of equal ones, the one pushed last: the order of the chain sorted by f that the search is defined with,
// where a new entry goes before every entry of the same f, without walking a chain.
#pragma once

#include "core/fixedpoint.h"
#include "map/dynamicheap.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class COpenList
{
public:
  // Empties the list and restarts the push count.
  void Clear()
  {
    m_Heap.Clear();
    m_Pending.clear();
    m_Ids.clear();
  }
  bool IsEmpty() const { return m_Heap.IsEmpty() && m_Pending.empty(); }

  // At most 2^32 pushes between two clears.
  void Push(CFixedPoint f, int32_t id)
  {
    m_Pending.push_back(KeyOf(f, m_Ids.size()));
    m_Ids.push_back(id);
  }
  // The id of the smallest f, of equal ones the last pushed, taken off the list; the list is not empty.
  [[gnu::always_inline]] int32_t Pop()
  {
    uint64_t top;
    if (m_Pending.empty())
      top = m_Heap.Pop();
    else
    {
      size_t best = 0;
      for (size_t k = 1; k < m_Pending.size(); ++k)
        if (m_Pending[k] < m_Pending[best])
          best = k;
      const uint64_t smallest = m_Pending[best];
      m_Pending[best] = m_Pending.back();
      m_Pending.pop_back();
      // The smallest of the keys pushed since the last pop leaves at once when it beats the heap's top, and
      // else takes the place of the top that leaves: the key that leaves is the same either way, since keys
      // are unique, and a push is spared.
      if (m_Heap.IsEmpty() || smallest < m_Heap.Top())
        top = smallest;
      else
        top = m_Heap.ReplaceTop(smallest);
      for (const uint64_t key : m_Pending)
        m_Heap.Push(key);
      m_Pending.clear();
    }
    return m_Ids[~static_cast<uint32_t>(top)];
  }

private:
  // One key per entry, ordered as the entries leave under one unsigned compare: f in the high half, shifted
  // so that unsigned order is signed order, and the complement of the push count in the low half, so that of
  // equal f the later push is the smaller key. Keys are unique.
  static uint64_t KeyOf(CFixedPoint f, size_t pushed)
  {
    return (uint64_t{static_cast<uint32_t>(f.GetRaw()) ^ 0x80000000u} << 32) |
           uint64_t{~static_cast<uint32_t>(pushed)};
  }

  TDynamicHeap<uint64_t, 4> m_Heap;
  // The keys pushed since the last pop, outside the heap.
  std::vector<uint64_t> m_Pending;
  // The id of each push, by push count.
  std::vector<int32_t> m_Ids;
};
