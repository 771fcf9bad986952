// COpenList: the open list of FindPath and FindMissilePath. It hands out the province of the smallest f and,
// of equal ones, the one pushed last: the order of the chain sorted by f that the search is defined with,
// where a new entry goes before every entry of the same f, without walking a chain.
#pragma once

#include "core/fixedpoint.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class COpenList
{
public:
  // Ids are province ids, below 2^16, and a search pushes each province at most once: at most 2^16 pushes
  // between two clears.
  static constexpr uint32_t MAX_ENTRIES = 1u << 16;

  // Empties the list and restarts the push count.
  void Clear()
  {
    m_Heap.clear();
    m_Pending.clear();
    m_Pushed = 0;
  }
  bool IsEmpty() const { return m_Heap.empty() && m_Pending.empty(); }

  void Push(CFixedPoint f, int32_t id)
  {
    m_Pending.push_back(KeyOf(f, m_Pushed++, id));
  }
  // The id of the smallest f, of equal ones the last pushed, taken off the list; the list is not empty.
  [[gnu::always_inline]] int32_t Pop()
  {
    uint64_t top;
    if (m_Pending.empty())
    {
      top = m_Heap.front();
      const uint64_t last = m_Heap.back();
      m_Heap.pop_back();
      if (!m_Heap.empty())
        Sink(last);
    }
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
      if (m_Heap.empty() || smallest < m_Heap.front())
        top = smallest;
      else
      {
        top = m_Heap.front();
        Sink(smallest);
      }
      for (const uint64_t key : m_Pending)
        Rise(key);
      m_Pending.clear();
    }
    return static_cast<int32_t>(top & 0xFFFF);
  }

private:
  // One key per entry, ordered as the entries leave under one unsigned compare: f in the high half, shifted
  // so that unsigned order is signed order, then the complement of the push count, so that of equal f the
  // later push is the smaller key, and the id itself in the low sixteen bits, which spares a look-up of the
  // id by its push on every pop. Keys are unique.
  static uint64_t KeyOf(CFixedPoint f, uint32_t pushed, int32_t id)
  {
    return (uint64_t{static_cast<uint32_t>(f.GetRaw()) ^ 0x80000000u} << 32) |
           uint64_t{(~pushed & 0xFFFFu) << 16} | uint64_t{static_cast<uint32_t>(id) & 0xFFFFu};
  }

  // A min-heap in level order in which the children of cell n are 4n + 1 to 4n + 4. Keys are unique, so that
  // any heap gives them in the same order.
  void Rise(uint64_t key)
  {
    m_Heap.push_back(key);
    uint64_t* const cells = m_Heap.data();
    size_t hole = m_Heap.size() - 1;
    while (hole > 0)
    {
      const size_t parent = (hole - 1) / 4;
      if (!(key < cells[parent]))
        break;
      cells[hole] = cells[parent];
      hole = parent;
    }
    cells[hole] = key;
  }
  // The key goes into the root of a heap that is not empty, whose root has left, and sinks.
  [[gnu::always_inline]] void Sink(uint64_t key)
  {
    uint64_t* const cells = m_Heap.data();
    const size_t size = m_Heap.size();
    size_t hole = 0;
    for (;;)
    {
      const size_t first = hole * 4 + 1;
      size_t best;
      uint64_t smallest;
      if (first + 4 <= size)
      {
        // A full set of children: the smaller of each pair, then of the two, without branches.
        const uint64_t a = cells[first];
        const uint64_t b = cells[first + 1];
        const uint64_t c = cells[first + 2];
        const uint64_t d = cells[first + 3];
        const size_t ab = a < b ? first : first + 1;
        const uint64_t abKey = a < b ? a : b;
        const size_t cd = c < d ? first + 2 : first + 3;
        const uint64_t cdKey = c < d ? c : d;
        best = abKey < cdKey ? ab : cd;
        smallest = abKey < cdKey ? abKey : cdKey;
      }
      else if (first < size)
      {
        best = first;
        smallest = cells[first];
        for (size_t child = first + 1; child < size; ++child)
          if (cells[child] < smallest)
          {
            best = child;
            smallest = cells[child];
          }
      }
      else
        break;
      if (!(smallest < key))
        break;
      cells[hole] = smallest;
      hole = best;
    }
    cells[hole] = key;
  }

  std::vector<uint64_t> m_Heap;
  // The keys pushed since the last pop, outside the heap.
  std::vector<uint64_t> m_Pending;
  uint32_t m_Pushed = 0;
};
