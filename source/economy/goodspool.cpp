#include "economy/goodspool.h"

#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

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
