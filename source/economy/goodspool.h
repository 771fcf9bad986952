// CGoodsPool: a stockpile of the eleven goods, as far as the map model reads it. Until the economy runs,
// the values are put in by their owners.
#pragma once

#include "core/fixedpoint.h"

#include <array>
#include <cstdint>

enum EGoods : int32_t
{
  GOODS_SUPPLIES = 0,
  GOODS_FUEL = 1,
  GOODS_MONEY = 2,
  GOODS_CRUDE_OIL = 3,
  GOODS_METAL = 4,
  GOODS_ENERGY = 5,
  GOODS_RARE_MATERIALS = 6,
  GOODS_SATELLITES = 7,
  GOODS_URANIUM = 8,
  GOODS_SPIES = 9,
  GOODS_INCOMES = 10,
  GOODS_COUNT = 11,
};

class CGoodsPool
{
public:
  // The value every good starts at.
  static constexpr CFixedPoint GOODS_MINIMUM = CFixedPoint();

  CGoodsPool() { m_Values.fill(GOODS_MINIMUM); }

  CFixedPoint Get(int32_t goods) const { return m_Values[static_cast<size_t>(goods)]; }
  void Set(int32_t goods, CFixedPoint value) { m_Values[static_cast<size_t>(goods)] = value; }
  // A good other than supplies and fuel differs from the minimum.
  bool HasResources() const
  {
    for (int32_t goods = GOODS_MONEY; goods < GOODS_COUNT; ++goods)
      if (m_Values[static_cast<size_t>(goods)] != GOODS_MINIMUM)
        return true;
    return false;
  }

private:
  std::array<CFixedPoint, GOODS_COUNT> m_Values;
};
