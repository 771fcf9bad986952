#include "economy/goodspool.h"

#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
std::string Written(const CGoodsPool& pool)
{
  MemoryWriter out(false);
  pool.WriteMembers(out.Writer());
  return out.Bytes();
}

TEST(GoodsPoolTest, WritesTheGoodsThatAreNotZeroInItsOwnOrder)
{
  CGoodsPool pool;
  EXPECT_EQ(Written(pool), "");
  EXPECT_FALSE(pool.HasAny());
  pool.Set(GOODS_MONEY, CFixedPoint(-3));
  EXPECT_EQ(Written(pool), "money=-3.000\n");
  EXPECT_TRUE(pool.HasAny());
  for (int32_t goods = 0; goods < GOODS_COUNT; ++goods)
    pool.Set(goods, CFixedPoint::FromRaw(goods + 1));
  EXPECT_EQ(Written(pool), "supplies=0.001\nmoney=0.003\ncrude_oil=0.004\nfuel=0.002\nmetal=0.005\nenergy=0.006\n"
                           "rare_materials=0.007\nuranium=0.009\nspies=0.010\nsatellites=0.008\nincomes=0.011\n");
  pool.SetAllToMinimum();
  EXPECT_FALSE(pool.HasAny());
}

TEST(GoodsPoolTest, ReadsEveryGoodsKeyAndReportsOthers)
{
  RecordingLog log({LOG_KESTREL_ERROR});
  CGoodsPool pool;
  auto reader = MakeReader("incomes = 2.5 SPIES = 1 fuel = 0.25 coal = 3\n");
  pool.ReadFile(*reader);
  EXPECT_EQ(pool.Get(GOODS_INCOMES), CFixedPoint::FromRaw(2500));
  EXPECT_EQ(pool.Get(GOODS_SPIES), CFixedPoint(1));
  EXPECT_EQ(pool.Get(GOODS_FUEL), CFixedPoint::FromRaw(250));
  EXPECT_TRUE(pool.HasResources()) << "spies are a resource";
  ASSERT_FALSE(log.Lines().empty());
  EXPECT_NE(log.Lines()[0].text.find("coal"), std::string::npos);
}

TEST(GoodsLuaConstantsTest, TheConstantsAndNameKeysOfTheGoodsKinds)
{
  size_t count = 0;
  const SGoodsLuaConstant* constants = GetGoodsLuaConstants(&count);
  std::vector<std::pair<std::string, int32_t>> actual;
  for (size_t i = 0; i < count; ++i)
    actual.emplace_back(constants[i].name, constants[i].goods);
  const std::vector<std::pair<std::string, int32_t>> expected = {
      {"_SUPPLIES_", 0}, {"_FUEL_", 1},   {"_MONEY_", 2},  {"_CRUDE_OIL_", 3}, {"_METAL_", 4},
      {"_ENERGY_", 5},   {"_RARE_MATERIALS_", 6}, {"_INCOME_", 10}, {"_GC_NUMOF_", 11}};
  EXPECT_EQ(actual, expected);

  const std::vector<std::string> keys = {"SUPPLIES_IRO", "FUEL_IRO",         "MONEY_IRO",   "CRUDE_OIL_IRO",
                                         "METAL_IRO",    "ENERGY_IRO",       "RAREMAT_IRO", "SATELLITES_SHORT",
                                         "URANIUM_IRO",  "SPIES_IRO",        "INCOME_IRO"};
  for (int32_t goods = 0; goods < GOODS_COUNT; ++goods)
    EXPECT_EQ(GetGoodsNameKey(goods), keys[static_cast<size_t>(goods)]) << goods;
  EXPECT_STREQ(GetGoodsNameKey(GOODS_COUNT), "");
  EXPECT_STREQ(GetGoodsNameKey(-1), "");
}
} // namespace
