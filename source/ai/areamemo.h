// TAreaMemo: one answer for each owner area, by its address, kept while the counters it was found under stay: the
// agents ask the same few facts of the same areas many times a pass, and each fact is a walk from the area to its
// first province (or to every neighbour's), a wait at every step. Open addressing in one block, at most half used,
// looked up only: no order of it reaches anything. Machine-local; the counters only grow, and a load moves the area
// serial, so nothing of one game answers in the next.
#pragma once

#include "map/areapath.h"
#include "map/areas.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

template <typename TAnswer> class TAreaMemo
{
public:
  // The answer for the area, or find()'s while the counters read as when it was kept; find() asks no other area of
  // this memo.
  template <typename Find> TAnswer Get(const COwnerArea* area, uint64_t first, uint64_t second, Find find)
  {
    if (first != m_First || second != m_Second || m_Slots.empty())
    {
      m_First = first;
      m_Second = second;
      m_Slots.assign(std::max<size_t>(m_Slots.size(), 1024), SSlot());
      m_Used = 0;
    }
    const size_t mask = m_Slots.size() - 1;
    size_t at = Hash(area) & mask;
    for (; m_Slots[at].area != nullptr; at = (at + 1) & mask)
      if (m_Slots[at].area == area)
        return m_Slots[at].answer;
    const TAnswer answer = find();
    m_Slots[at] = {area, answer};
    if (++m_Used * 2 > m_Slots.size())
      Grow();
    return answer;
  }

private:
  struct SSlot
  {
    const COwnerArea* area = nullptr;
    TAnswer answer{};
  };
  static size_t Hash(const COwnerArea* area)
  {
    return static_cast<size_t>((reinterpret_cast<uintptr_t>(area) >> 4) * 0x9E3779B97F4A7C15ull >> 20);
  }
  void Grow()
  {
    std::vector<SSlot> old(m_Slots.size() * 2);
    old.swap(m_Slots);
    const size_t mask = m_Slots.size() - 1;
    for (const SSlot& slot : old)
      if (slot.area != nullptr)
      {
        size_t at = Hash(slot.area) & mask;
        while (m_Slots[at].area != nullptr)
          at = (at + 1) & mask;
        m_Slots[at] = slot;
      }
  }

  uint64_t m_First = 0;
  uint64_t m_Second = 0;
  std::vector<SSlot> m_Slots;
  size_t m_Used = 0;
};
