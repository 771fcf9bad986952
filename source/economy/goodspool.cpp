/*
 * Does a pool's work over all its goods, its script and save form, and the tables that turn a
 * goods index into names, Lua constants and stockpile modifiers. One table of keys serves both
 * writing and reading. Loops that spare supplies and fuel start at GOODS_MONEY, which relies on
 * those two being indexes 0 and 1. The stockpile modifier indices are shared by the whole process:
 * RegisterStockpileModifiers fills them, and they read 0 before it and after
 * ForgetStockpileModifiers.
 */
#include "economy/goodspool.h"

#include "modifier/modifierdefinition.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "text/localisedtext.h"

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
// Fails the build when a new goods kind gets no entry here, as its amounts would be missing from
// saves.
static_assert(std::size(GOODS_KEYS) == GOODS_COUNT);
} // namespace

CFixedPoint CGoodsPool::GetChecked(int32_t goods) const
{
  return goods >= 0 && goods < GOODS_COUNT ? Get(goods) : CFixedPoint();
}

void CGoodsPool::ClearAllButSupplies()
{
  for (int32_t goods = GOODS_MONEY; goods < GOODS_COUNT; ++goods)
    m_Values[static_cast<size_t>(goods)] = CFixedPoint();
}

void CGoodsPool::Clamp(CFixedPoint ceiling)
{
  static constexpr CFixedPoint MONEY_LIMIT = CFixedPoint::FromRaw(999999000);
  for (int32_t goods = 0; goods < GOODS_COUNT; ++goods)
  {
    CFixedPoint& value = m_Values[static_cast<size_t>(goods)];
    // Money alone may stay below 0. The others use max and min in place of std::clamp, which is
    // undefined when the ceiling is below 0; here such a ceiling becomes the value.
    if (goods == GOODS_MONEY)
      value = std::clamp(value, -MONEY_LIMIT, MONEY_LIMIT);
    else
      value = std::min(std::max(value, CFixedPoint()), ceiling);
  }
}

CGoodsPool CGoodsPool::SplitOff(CFixedPoint fraction)
{
  CGoodsPool share;
  for (int32_t goods = GOODS_MONEY; goods < GOODS_COUNT; ++goods)
  {
    CFixedPoint& value = m_Values[static_cast<size_t>(goods)];
    // What is taken away is the truncated part itself, so the two pools still add up: half of
    // 0.005 moves 0.002 and leaves 0.003.
    const CFixedPoint part = value * fraction;
    share.Set(goods, part);
    value -= part;
  }
  return share;
}

bool CGoodsPool::HasResources() const
{
  // Money and incomes count here too, and so does a value below 0.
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
  // Goods at 0 are left out, and reading leaves goods without a key as they were, so a pool must
  // be at 0 beforehand to come back the same.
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
// In EGoods order, as the index picks the name. The size is fixed, so a name missing at the end
// would be a null pointer, not a build error.
constexpr const char* GOODS_SHORT_NAMES[GOODS_COUNT] = {
    "supplies", "fuel", "money", "oil", "metal", "energy", "raremat", "satellites", "uranium", "spies", "income",
};
// The goods a script may adjust the stockpile ceiling of.
constexpr int32_t STOCKPILED_GOODS[] = {GOODS_SUPPLIES, GOODS_FUEL, GOODS_URANIUM, GOODS_SPIES};
std::array<int32_t, GOODS_COUNT> s_StockpileModifiers{};

// Scripts get GetChecked under the name Get, because the C++ Get indexes without a check.
const SLuaMember GOODS_POOL_LUA_MEMBERS[] = {
    {"Get", "(self, GoodsCategory)", "CGoodsPool::GetChecked"},
    {"GetFloat", "(self, GoodsCategory)", "CGoodsPool::GetFloat"},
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

const char* GetGoodsShortName(int32_t goods)
{
  return goods >= 0 && goods < GOODS_COUNT ? GOODS_SHORT_NAMES[goods] : "";
}

CString CGoodsPool::GetGoodsName(int32_t goods)
{
  if (goods < 0 || goods >= GOODS_COUNT)
    return CString();
  return GetText(TEXT_TAG, CString(GOODS_NAME_KEYS[goods])).ToString(GetDisplayGrammar());
}

void CGoodsPool::RegisterStockpileModifiers()
{
  for (const int32_t goods : STOCKPILED_GOODS)
  {
    const CString name = CString(GOODS_SHORT_NAMES[goods]) + "_stockpile";
    const CModifierDefinition* definition = nullptr;
    // Walks the appended definitions from the newest down and leaves the fixed ones alone: with 12
    // in all and 10 fixed it looks at 11, then 10.
    for (int32_t i = CModifierDefinition::GetCount(); i-- > MODIFIER_FIXED_COUNT && definition == nullptr;)
      if (CModifierDefinition::Get(i)->GetNameKey() == name)
        definition = CModifierDefinition::Get(i);
    if (definition == nullptr)
    {
      CModifierDefinition* added = CreateAppendedModifierDefinition(name);
      CModifierDefinition::Register(added);
      definition = added;
    }
    // Found and newly added definitions end alike: the index is asked of the definition itself.
    s_StockpileModifiers[static_cast<size_t>(goods)] = definition->GetIndex();
  }
}

int32_t CGoodsPool::GetStockpileModifierIndex(int32_t goods)
{
  return goods >= 0 && goods < GOODS_COUNT ? s_StockpileModifiers[static_cast<size_t>(goods)] : 0;
}

void CGoodsPool::ForgetStockpileModifiers() { s_StockpileModifiers.fill(0); }

const SLuaClass& GetGoodsPoolLuaClass()
{
  static const SLuaClass luaClass = {"CGoodsPool", GOODS_POOL_LUA_MEMBERS, std::size(GOODS_POOL_LUA_MEMBERS)};
  return luaClass;
}
