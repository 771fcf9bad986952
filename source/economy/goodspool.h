// CGoodsPool: a stockpile of the eleven goods (a province's or a country's pool, a day's income), saved as a
// block of one key per goods that is not 0.
#pragma once

#include "core/fixedpoint.h"
#include "core/luaclass.h"
#include "core/string.h"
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
// The short name ("supplies", "oil", "raremat" ...) that stockpile modifier keys and icon names are built
// from; empty outside the eleven kinds.
const char* GetGoodsShortName(int32_t goods);

class CGoodsPool : public CPersistent
{
public:
  // The value every good starts at.
  static constexpr CFixedPoint GOODS_MINIMUM = CFixedPoint();

  CGoodsPool() { m_Values.fill(GOODS_MINIMUM); }

  CFixedPoint Get(int32_t goods) const { return m_Values[static_cast<size_t>(goods)]; }
  void Set(int32_t goods, CFixedPoint value) { m_Values[static_cast<size_t>(goods)] = value; }
  // Scripts may name any index: outside the eleven kinds the value is 0.
  CFixedPoint GetChecked(int32_t goods) const;
  float GetFloat(int32_t goods) const { return GetChecked(goods).Get(); }
  void Clear() { m_Values.fill(GOODS_MINIMUM); }
  // Every goods but supplies and fuel to 0.
  void ClearAllButSupplies();
  // Money within plus or minus 999,999 units whatever the ceiling; every other goods within 0 and the
  // ceiling.
  void Clamp(CFixedPoint ceiling);
  // Moves the fraction (thousandths) of every goods but supplies and fuel into the pool returned: value x
  // fraction / 1000, truncated toward zero.
  CGoodsPool SplitOff(CFixedPoint fraction);
  // A good other than supplies and fuel differs from the minimum.
  bool HasResources() const;
  // Any good is not 0: what a province writes a pool for.
  bool HasAny() const;

  // The goods that are not 0, by their keys, in the pool's own order (supplies, money, crude oil, fuel ...).
  void WriteMembers(ScriptWriter& writer) const override;
  // One goods key, a fixed-point value; other keys are left to the base.
  void ReadMember(ScriptReader& reader, int32_t key) override;

  // The localised name of a goods kind; empty outside the eleven kinds.
  static CString GetGoodsName(int32_t goods);
  // Appends the "<short name>_stockpile" modifier keys of supplies, fuel, uranium and spies (a key already
  // there is taken as it is) and remembers their indices.
  static void RegisterStockpileModifiers();
  // The stockpile modifier's index of a goods kind; 0 for a kind without one or before registration.
  static int32_t GetStockpileModifierIndex(int32_t goods);
  // Forgets the indices, when the modifier keys they name are deleted.
  static void ForgetStockpileModifiers();

private:
  std::array<CFixedPoint, GOODS_COUNT> m_Values;
};

// The Lua class "CGoodsPool" (Get, GetFloat) and its enum "GoodsCategory" (GetGoodsLuaConstants).
const SLuaClass& GetGoodsPoolLuaClass();
