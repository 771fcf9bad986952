#include "economy/goodspool.h"

#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

#include <algorithm>
#include <iterator>

namespace
{
struct SGoodsKey
{
  int32_t goods;
  int32_t key;
};

// In the order a pool is written.
constexpr SGoodsKey GOODS_KEYS[] = {
    {GOODS_SUPPLIES, KEYWORD_SUPPLIES},
    {GOODS_MONEY, KEYWORD_MONEY},
    {GOODS_CRUDE_OIL, KEYWORD_CRUDE_OIL},
    {GOODS_FUEL, KEYWORD_FUEL},
    {GOODS_METAL, KEYWORD_METAL},
    {GOODS_ENERGY, KEYWORD_ENERGY},
    {GOODS_RARE_MATERIALS, KEYWORD_RARE_MATERIALS},
    {GOODS_URANIUM, KEYWORD_URANIUM},
    {GOODS_SPIES, KEYWORD_SPIES},
    {GOODS_SATELLITES, KEYWORD_SATELLITES},
    {GOODS_INCOMES, KEYWORD_INCOMES},
};
static_assert(std::size(GOODS_KEYS) == GOODS_COUNT);
} // namespace

void CGoodsPool::Clamp(CFixedPoint limit)
{
  for (int32_t goods = 0; goods < GOODS_COUNT; ++goods)
  {
    CFixedPoint& value = m_Values[static_cast<size_t>(goods)];
    value = std::clamp(value, goods == GOODS_MONEY ? -limit : CFixedPoint(), limit);
  }
}

bool CGoodsPool::HasResources() const
{
  for (int32_t goods = GOODS_MONEY; goods < GOODS_COUNT; ++goods)
    if (m_Values[static_cast<size_t>(goods)] != GOODS_MINIMUM)
      return true;
  return false;
}

bool CGoodsPool::HasAny() const
{
  for (const CFixedPoint value : m_Values)
    if (value != CFixedPoint())
      return true;
  return false;
}

void CGoodsPool::WriteMembers(ScriptWriter& writer) const
{
  for (const SGoodsKey& entry : GOODS_KEYS)
    if (Get(entry.goods) != CFixedPoint())
      writer.WriteMember(entry.key, Get(entry.goods));
}

void CGoodsPool::ReadMember(ScriptReader& reader, int32_t key)
{
  for (const SGoodsKey& entry : GOODS_KEYS)
    if (entry.key == key)
    {
      reader.ReadFixedPoint(m_Values[static_cast<size_t>(entry.goods)]);
      return;
    }
  CPersistent::ReadMember(reader, key);
}

namespace
{
constexpr SGoodsLuaConstant GOODS_LUA_CONSTANTS[] = {
    {"_SUPPLIES_", GOODS_SUPPLIES}, {"_FUEL_", GOODS_FUEL},       {"_MONEY_", GOODS_MONEY},
    {"_CRUDE_OIL_", GOODS_CRUDE_OIL}, {"_METAL_", GOODS_METAL},   {"_ENERGY_", GOODS_ENERGY},
    {"_RARE_MATERIALS_", GOODS_RARE_MATERIALS}, {"_INCOME_", GOODS_INCOMES}, {"_GC_NUMOF_", GOODS_COUNT},
};
constexpr const char* GOODS_NAME_KEYS[GOODS_COUNT] = {
    "SUPPLIES_IRO", "FUEL_IRO",         "MONEY_IRO",  "CRUDE_OIL_IRO", "METAL_IRO",  "ENERGY_IRO",
    "RAREMAT_IRO",  "SATELLITES_SHORT", "URANIUM_IRO", "SPIES_IRO",    "INCOME_IRO",
};
} // namespace

const SGoodsLuaConstant* GetGoodsLuaConstants(size_t* count)
{
  *count = std::size(GOODS_LUA_CONSTANTS);
  return GOODS_LUA_CONSTANTS;
}

const char* GetGoodsNameKey(int32_t goods)
{
  return goods >= 0 && goods < GOODS_COUNT ? GOODS_NAME_KEYS[goods] : "";
}
