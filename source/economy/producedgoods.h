// A province's raw goods of the day by goods template index. A province makes one or two goods: they sit in the
// economy itself, so the day's many reads of them cost no walk to a separate node; more spill into a list.
#pragma once

#include "core/fixedpoint.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

class CProducedGoods
{
public:
  // 0 for goods not made.
  CFixedPoint Get(int32_t goodsIndex) const
  {
    for (uint8_t slot = 0; slot < m_Count; ++slot)
      if (m_Index[slot] == goodsIndex)
        return m_Amount[slot];
    for (const auto& [index, amount] : m_More)
      if (index == goodsIndex)
        return amount;
    return CFixedPoint();
  }

  void Set(int32_t goodsIndex, CFixedPoint amount)
  {
    for (uint8_t slot = 0; slot < m_Count; ++slot)
      if (m_Index[slot] == goodsIndex)
      {
        m_Amount[slot] = amount;
        return;
      }
    const auto found = std::find_if(m_More.begin(), m_More.end(),
                                    [goodsIndex](const auto& entry) { return entry.first == goodsIndex; });
    if (found != m_More.end())
      found->second = amount;
    else if (m_Count < INLINE)
    {
      m_Index[m_Count] = goodsIndex;
      m_Amount[m_Count] = amount;
      ++m_Count;
    }
    else
      m_More.emplace_back(goodsIndex, amount);
  }

  void Clear()
  {
    m_Count = 0;
    m_More.clear();
  }

private:
  static constexpr uint8_t INLINE = 2;
  std::array<int32_t, INLINE> m_Index{};
  std::array<CFixedPoint, INLINE> m_Amount{};
  uint8_t m_Count = 0;
  std::vector<std::pair<int32_t, CFixedPoint>> m_More;
};
