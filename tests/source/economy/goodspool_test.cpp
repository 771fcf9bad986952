#include "economy/goodspool.h"

#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <string>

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
} // namespace
