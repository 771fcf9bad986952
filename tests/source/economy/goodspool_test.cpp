/*
 * Checks the goods pool, a set of eleven fixed-point amounts indexed by goods kind: writing and
 * reading, clamping, splitting, clearing and the lookups open to scripts. Most tests fill a local
 * pool and compare its amounts or its written text. The stockpile modifiers are different: their
 * indices are kept for the whole class and refer to the global modifier definitions, so both must
 * be reset together. The last test pins the constants and name keys by which scripts and texts
 * know the goods.
 */
#include "economy/goodspool.h"

#include "modifier/modifierdefinition.h"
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
  // Giving each goods its index plus one, in thousandths, makes the written text show which index
  // stands where: fuel, index 1, appears as 0.002 between crude oil and metal.
  for (int32_t goods = 0; goods < GOODS_COUNT; ++goods)
    pool.Set(goods, CFixedPoint::FromRaw(goods + 1));
  EXPECT_EQ(Written(pool), "supplies=0.001\nmoney=0.003\ncrude_oil=0.004\nfuel=0.002\nmetal=0.005\nenergy=0.006\n"
                           "rare_materials=0.007\nuranium=0.009\nspies=0.010\nsatellites=0.008\nincomes=0.011\n");
  pool.Clear();
  EXPECT_FALSE(pool.HasAny());
}

TEST(GoodsPoolTest, ReadsEveryGoodsKeyAndReportsOthers)
{
  RecordingLog log({LOG_KESTREL_ERROR});
  CGoodsPool pool;
  // The keys are read without regard to case, as SPIES shows, and the unknown coal is reported by
  // name.
  auto reader = MakeReader("incomes = 2.5 SPIES = 1 fuel = 0.25 coal = 3\n");
  pool.ReadFile(*reader);
  EXPECT_EQ(pool.Get(GOODS_INCOMES), CFixedPoint::FromRaw(2500));
  EXPECT_EQ(pool.Get(GOODS_SPIES), CFixedPoint(1));
  EXPECT_EQ(pool.Get(GOODS_FUEL), CFixedPoint::FromRaw(250));
  EXPECT_TRUE(pool.HasResources()) << "spies are a resource";
  ASSERT_FALSE(log.Lines().empty());
  EXPECT_NE(log.Lines()[0].text.find("coal"), std::string::npos);
}

TEST(GoodsPoolTest, ClampHoldsMoneyWithinItsOwnLimitAndTheOthersWithinZeroAndTheCeiling)
{
  struct SCase
  {
    int32_t goods;
    int32_t raw;
    int32_t clamped;
  };
  // The ceiling is 500: money keeps its own limit of 999,999.000 either way.
  const SCase cases[] = {
      {GOODS_MONEY, 1000000000, 999999000}, {GOODS_MONEY, -2000000000, -999999000}, {GOODS_MONEY, 600000, 600000},
      {GOODS_METAL, -1, 0},                 {GOODS_FUEL, 800000, 500000},           {GOODS_SUPPLIES, 500000, 500000},
  };
  // 600 in money exceeds the ceiling of 500 and still stays, as only money's own limit applies to
  // it. Metal at -0.001 rises to zero, fuel at 800 falls to 500, and supplies at exactly 500 are
  // left alone.
  for (const SCase& c : cases)
  {
    CGoodsPool pool;
    pool.Set(c.goods, CFixedPoint::FromRaw(c.raw));
    pool.Clamp(CFixedPoint(500));
    EXPECT_EQ(pool.Get(c.goods).GetRaw(), c.clamped) << c.goods << " " << c.raw;
  }
}

TEST(GoodsPoolTest, WritesInItsOwnOrderAndReadsBackEqualInBothForms)
{
  CGoodsPool pool;
  pool.Set(GOODS_SATELLITES, CFixedPoint(4));
  pool.Set(GOODS_SPIES, CFixedPoint(3));
  pool.Set(GOODS_MONEY, CFixedPoint(2));
  pool.Set(GOODS_SUPPLIES, CFixedPoint(1));
  EXPECT_EQ(Written(pool), "supplies=1.000\nmoney=2.000\nspies=3.000\nsatellites=4.000\n");
  for (const bool binary : {false, true})
  {
    MemoryWriter out(binary);
    pool.WriteMembers(out.Writer());
    CGoodsPool read;
    read.ReadFile(*MakeReader(out.Bytes(), binary));
    // The loop covers the goods that were not written too: they must read back as zero.
    for (int32_t goods = 0; goods < GOODS_COUNT; ++goods)
      EXPECT_EQ(read.Get(goods), pool.Get(goods)) << binary << " " << goods;
  }
}

TEST(GoodsPoolTest, SplitOffMovesAShareOfAllButSuppliesAndFuelAndClearingMayKeepThem)
{
  CGoodsPool pool;
  pool.Set(GOODS_MONEY, CFixedPoint(100));
  pool.Set(GOODS_SUPPLIES, CFixedPoint(100));
  pool.Set(GOODS_FUEL, CFixedPoint(8));
  pool.Set(GOODS_METAL, CFixedPoint::FromRaw(7));
  pool.Set(GOODS_CRUDE_OIL, CFixedPoint::FromRaw(-7));
  const CGoodsPool share = pool.SplitOff(CFixedPoint::FromRaw(250));
  // 7 x 250 / 1000 truncated toward zero, on either side of it.
  EXPECT_EQ(share.Get(GOODS_MONEY), CFixedPoint(25));
  EXPECT_EQ(share.Get(GOODS_METAL), CFixedPoint::FromRaw(1));
  // Rounding down instead of toward zero would turn -1.75 into -2 here.
  EXPECT_EQ(share.Get(GOODS_CRUDE_OIL), CFixedPoint::FromRaw(-1));
  EXPECT_EQ(share.Get(GOODS_SUPPLIES), CFixedPoint());
  EXPECT_EQ(share.Get(GOODS_FUEL), CFixedPoint());
  EXPECT_EQ(pool.Get(GOODS_MONEY), CFixedPoint(75));
  // The pool keeps what the truncated share leaves, so nothing is lost: 0.001 moved and 0.006 kept
  // make the original 0.007.
  EXPECT_EQ(pool.Get(GOODS_METAL), CFixedPoint::FromRaw(6));
  EXPECT_EQ(pool.Get(GOODS_SUPPLIES), CFixedPoint(100));

  // Despite the name, fuel is kept as well as supplies. HasResources is false while both are still
  // in stock, so it does not count them; HasAny does, and needs the full Clear to become false.
  pool.ClearAllButSupplies();
  EXPECT_FALSE(pool.HasResources());
  EXPECT_EQ(pool.Get(GOODS_SUPPLIES), CFixedPoint(100));
  EXPECT_EQ(pool.Get(GOODS_FUEL), CFixedPoint(8));
  pool.Clear();
  EXPECT_FALSE(pool.HasAny());
}

TEST(GoodsPoolTest, ScriptsNamingAGoodsOutsideTheElevenGetNothing)
{
  CGoodsPool pool;
  pool.Set(GOODS_INCOMES, CFixedPoint::FromRaw(2500));
  EXPECT_EQ(pool.GetChecked(GOODS_INCOMES), CFixedPoint::FromRaw(2500));
  EXPECT_EQ(pool.GetFloat(GOODS_INCOMES), 2.5f);
  for (const int32_t goods : {-1, int32_t{GOODS_COUNT}, 1000})
  {
    EXPECT_EQ(pool.GetChecked(goods), CFixedPoint()) << goods;
    EXPECT_EQ(CGoodsPool::GetGoodsName(goods), CString()) << goods;
    // Index 0 means that the goods has no stockpile modifier.
    EXPECT_EQ(CGoodsPool::GetStockpileModifierIndex(goods), 0) << goods;
  }
  // Without a text table a key shows as itself.
  EXPECT_EQ(CGoodsPool::GetGoodsName(GOODS_RARE_MATERIALS), CString("RAREMAT_IRO"));
}

TEST(GoodsPoolTest, StockpileModifiersAreRegisteredOnceForFourGoods)
{
  CModifierDefinition::DestroyAll();
  CModifierDefinition::CreateAll();
  const int32_t first = CModifierDefinition::GetCount();
  // The second call must add nothing: the count grows by 4, not 8. The new definitions follow
  // those already there, so their indices start at the count taken before.
  CGoodsPool::RegisterStockpileModifiers();
  CGoodsPool::RegisterStockpileModifiers();
  EXPECT_EQ(CModifierDefinition::GetCount(), first + 4);
  const std::pair<int32_t, const char*> stockpiled[] = {
      {GOODS_SUPPLIES, "supplies_stockpile"}, {GOODS_FUEL, "fuel_stockpile"},
      {GOODS_URANIUM, "uranium_stockpile"},   {GOODS_SPIES, "spies_stockpile"}};
  for (const auto& [goods, key] : stockpiled)
  {
    const int32_t index = CGoodsPool::GetStockpileModifierIndex(goods);
    ASSERT_GE(index, first) << key;
    EXPECT_EQ(CModifierDefinition::Get(index)->GetNameKey(), CString(key));
  }
  for (const int32_t goods : {GOODS_MONEY, GOODS_CRUDE_OIL, GOODS_METAL, GOODS_SATELLITES, GOODS_INCOMES})
    EXPECT_EQ(CGoodsPool::GetStockpileModifierIndex(goods), 0) << goods;
  EXPECT_STREQ(GetGoodsShortName(GOODS_RARE_MATERIALS), "raremat");
  EXPECT_STREQ(GetGoodsShortName(GOODS_CRUDE_OIL), "oil");

  CModifierDefinition::DestroyAll();
  // Destroying the definitions does not by itself reset the indices the class remembers. Without
  // this call they would point into a table that is gone or rebuilt.
  CGoodsPool::ForgetStockpileModifiers();
  EXPECT_EQ(CGoodsPool::GetStockpileModifierIndex(GOODS_SUPPLIES), 0);
}

TEST(GoodsLuaConstantsTest, TheConstantsAndNameKeysOfTheGoodsKinds)
{
  size_t count = 0;
  // The array comes with its length through the pointer, so it is copied into a vector that can be
  // compared whole. Satellites, uranium and spies have no constant, and the last entry, 11, is the
  // number of kinds.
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
  // The position in the list is the goods index, so the order matters: satellites, uranium and
  // spies are 7, 8 and 9. Outside the range the key is an empty string, not a null pointer.
  for (int32_t goods = 0; goods < GOODS_COUNT; ++goods)
    EXPECT_EQ(GetGoodsNameKey(goods), keys[static_cast<size_t>(goods)]) << goods;
  EXPECT_STREQ(GetGoodsNameKey(GOODS_COUNT), "");
  EXPECT_STREQ(GetGoodsNameKey(-1), "");
}
} // namespace
