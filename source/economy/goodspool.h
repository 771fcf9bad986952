// CGoodsPool: a stockpile of the eleven goods (a province's or a country's pool, a day's income), saved as a
// block of one key per goods that is not 0.
#pragma once

#include "core/fixedpoint.h"
#include "script/persistent.h"

#include <array>
#include <cstddef>
#include <cstdint>

// The goods kinds, the indexes of every pool. Scripts see them as constants of the class "CGoodsPool"
// (GetGoodsLuaConstants); satellites, uranium and spies have none. GOODS_COUNT is "_GC_NUMOF_".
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

struct SGoodsLuaConstant
{
  const char* name;
  EGoods goods;
};
// "_SUPPLIES_" to "_INCOME_" and "_GC_NUMOF_", in index order.
const SGoodsLuaConstant* GetGoodsLuaConstants(size_t* count);
// The localisation key of the goods kind's name ("SUPPLIES_IRO" ...); empty outside the eleven kinds.
const char* GetGoodsNameKey(int32_t goods);

class CGoodsPool : public CPersistent
{
public:
  // The value every good starts at.
  static constexpr CFixedPoint GOODS_MINIMUM = CFixedPoint();

  CGoodsPool() { m_Values.fill(GOODS_MINIMUM); }

  CFixedPoint Get(int32_t goods) const { return m_Values[static_cast<size_t>(goods)]; }
  void Set(int32_t goods, CFixedPoint value) { m_Values[static_cast<size_t>(goods)] = value; }
  void SetAllToMinimum() { m_Values.fill(GOODS_MINIMUM); }
  // Money within plus or minus the limit, every other goods within 0 and the limit.
  void Clamp(CFixedPoint limit);
  // A good other than supplies and fuel differs from the minimum.
  bool HasResources() const;
  // Any good is not 0: what a province writes a pool for.
  bool HasAny() const;

  // The goods that are not 0, by their keys, in the pool's own order (supplies, money, crude oil, fuel ...).
  void WriteMembers(ScriptWriter& writer) const override;
  // One goods key, a fixed-point value; other keys are left to the base.
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  std::array<CFixedPoint, GOODS_COUNT> m_Values;
};
