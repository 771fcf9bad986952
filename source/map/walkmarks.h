// CWalkMarks: numbers (area numbers, province ids) marked for one walk of a search. A slot counts as set only
// while it carries the walk's mark, so that the next walk starts on the same slots without clearing them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class CWalkMarks
{
public:
  void Clear()
  {
    if (++m_Mark == 0)
    {
      std::fill(m_Slots.begin(), m_Slots.end(), 0u);
      m_Mark = 1;
    }
  }
  bool Contains(uint32_t index) const { return index < m_Slots.size() && m_Slots[index] == m_Mark; }
  void Insert(uint32_t index)
  {
    if (index >= m_Slots.size())
      m_Slots.resize(std::max<size_t>(index + 1, 2 * m_Slots.size()), 0u);
    m_Slots[index] = m_Mark;
  }

private:
  std::vector<uint32_t> m_Slots;
  uint32_t m_Mark = 1;
};
