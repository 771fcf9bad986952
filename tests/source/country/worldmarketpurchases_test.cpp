#include "country/country.h"

#include "config/defines.h"
#include "economy/economygoods.h"
#include "economy/goodspool.h"
#include "economy/worldmarket.h"
#include "lua/luainterface.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/goods.h"
#include "support/testfolders.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
enum : int32_t
{
  AAA = 1,
  REB = 2,
};

CFixedPoint Raw(int32_t raw) { return CFixedPoint::FromRaw(raw); }

// AAA controls province 1 and has no acting capital, so it draws on its own stockpile. Supplies and fuel have
// templates 1 and 2 (template 0 is the goods kind of none); the sample world's local price factor is 0.800.
class WorldMarketPurchasesTest : public TempFoldersTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(MountDataAndWrite("worldmarketpurchases"));
    PutSampleFile("common/defines.lua");
    ASSERT_TRUE(LoadDefines());
    CEconomyGoodsTemplateDataBase& templates = LoadSuppliesAndFuel();
    m_Supplies = templates.GetConversionGoods(GOODS_SUPPLIES);
    m_Fuel = templates.GetConversionGoods(GOODS_FUEL);
    MakeCountryTable({"AAA", "REB"});
    for (int32_t id = 0; id <= 1; ++id)
    {
      m_Templates.push_back(std::make_unique<CProvinceTemplate>(id, id));
      m_Provinces.push_back(std::make_unique<CProvince>(id, m_Templates.back().get()));
    }
    State().SetProvinces({m_Provinces[0].get(), m_Provinces[1].get()});
    Buyer().GetControlledProvinceList().Append(1);
  }

  void TearDown() override
  {
    ResetEveryCountryAndDestroyGameState();
    m_Provinces.clear();
    m_Templates.clear();
    CCountryDataBase::DestroyInstance();
    CWorldMarket::DestroyInstance();
    CEconomyGoodsTemplateDataBase::DestroyInstance();
    DestroyDefines();
    ReleaseLuaAIState();
    Unmount();
  }

  static CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }
  static CCountry& Buyer() { return *CCountryDataBase::GetInstance()->GetCountry(AAA); }

  int32_t m_Supplies = 0;
  int32_t m_Fuel = 0;
  std::vector<std::unique_ptr<CProvinceTemplate>> m_Templates;
  std::vector<std::unique_ptr<CProvince>> m_Provinces;
};

TEST_F(WorldMarketPurchasesTest, GoodsKindsFindTheirFirstTemplateAndNoneGivesZero)
{
  const CEconomyGoodsTemplateDataBase& templates = *CEconomyGoodsTemplateDataBase::GetInstance();
  EXPECT_EQ(templates.GetTemplateIndexForGood(GOODS_SUPPLIES), m_Supplies);
  EXPECT_EQ(templates.GetTemplateIndexForGood(GOODS_FUEL), m_Fuel);
  EXPECT_EQ(templates.GetTemplateIndexForGood(GOODS_METAL), 0);
}

TEST_F(WorldMarketPurchasesTest, PurchasesAreRecordedPerTemplateAndCountryExceptTheRebelsAndNothing)
{
  CWorldMarket& market = *CWorldMarket::GetInstance();
  market.RecordPurchase(m_Supplies, Raw(2500), AAA);
  market.RecordPurchase(m_Supplies, Raw(500), AAA);
  market.RecordPurchase(m_Supplies, Raw(4000), REB);
  market.RecordPurchase(m_Fuel, CFixedPoint(), AAA);
  market.RecordPurchase(3, Raw(1000), AAA);
  market.RecordPurchase(-1, Raw(1000), AAA);
  EXPECT_EQ(market.GetPurchaseTotal(m_Supplies), Raw(3000));
  EXPECT_EQ(market.GetPurchase(AAA, m_Supplies), Raw(3000));
  EXPECT_EQ(market.GetPurchase(REB, m_Supplies), CFixedPoint());
  EXPECT_EQ(market.GetPurchaseTotal(m_Fuel), CFixedPoint());
  EXPECT_EQ(market.GetPurchaseTotal(3), CFixedPoint());
}

// One day's purchase of supplies: what is bought, what stays of the money and what tomorrow's bill holds.
struct SPurchaseCase
{
  const char* name;
  int32_t stock;
  int32_t need;
  int32_t target;
  int32_t localOffer;
  int32_t money;
  int32_t price;
  int32_t bought;      // added to the stockpile and kept as the day's purchase
  int32_t billed;      // the national stockpile's supplies and money entries
};

TEST_F(WorldMarketPurchasesTest, PurchasesCoverTheNeedThenRestockTowardsTheTarget)
{
  const SPurchaseCase cases[] = {
    // Deficit 20 at the market (2.000 each), then 5 more up to the target of 5 above the need.
    {"market only", 10000, 30000, 5000, 0, 1000000, 2000, 25000, 50000},
    // The provinces offer 50: the deficit and the restock come from them at 0.800 of the price.
    {"provinces first", 10000, 30000, 5000, 50000, 1000000, 2000, 25000, 40000},
    // The provinces offer 8 of the 20 missing: they count at 1.600 towards what is affordable, but the bill
    // prices only what is left of the offer afterwards (none) at the local price.
    {"provinces then market", 10000, 30000, 5000, 8000, 1000000, 2000, 25000, 50000},
    // A restock of 90 would take 90 of 100 money (0.700 x 100 <= 90): it is cut to 18.
    {"restock cut", 10000, 0, 100000, 0, 100000, 1000, 18000, 18000},
    // 60 would cost 60 of 100: under 0.700 of the money, bought whole.
    {"restock whole", 10000, 0, 70000, 0, 100000, 1000, 60000, 60000},
    // No price: the affordable amount is -0.001, so nothing is bought and nothing booked.
    {"no price", 10000, 30000, 5000, 0, 1000000, 0, 0, 0},
    // Enough stock: nothing to buy.
    {"stocked", 50000, 30000, 5000, 0, 1000000, 2000, 0, 0},
  };
  for (const SPurchaseCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    CCountry& buyer = Buyer();
    CGoodsPool& stockpile = buyer.GetPool();
    stockpile.Set(GOODS_SUPPLIES, Raw(c.stock));
    stockpile.Set(GOODS_MONEY, Raw(c.money));
    buyer.GetPool(POOL_NEEDS).Set(GOODS_SUPPLIES, Raw(c.need));
    buyer.SetStockTarget(GOODS_SUPPLIES, Raw(c.target));
    buyer.GetPool(POOL_BOUGHT).Set(GOODS_SUPPLIES, Raw(777));
    buyer.GetPool(POOL_NATIONAL_STOCKPILE).Set(GOODS_SUPPLIES, Raw(999));
    buyer.GetPool(POOL_NATIONAL_STOCKPILE).Set(GOODS_MONEY, CFixedPoint());
    m_Provinces[1]->GetProvinceEconomy().SetProducedGoods(m_Supplies, Raw(c.localOffer));
    CWorldMarket::GetInstance()->SetPrice(m_Supplies, Raw(c.price));

    buyer.BuyStockOnWorldMarket(GOODS_SUPPLIES);

    EXPECT_EQ(stockpile.Get(GOODS_SUPPLIES), Raw(c.stock + c.bought));
    EXPECT_EQ(stockpile.Get(GOODS_MONEY), Raw(c.money)) << "paid tomorrow through the fixed expenses";
    EXPECT_EQ(buyer.GetPool(POOL_BOUGHT).Get(GOODS_SUPPLIES), Raw(c.bought)) << "never yesterday's purchase";
    EXPECT_EQ(buyer.GetPool(POOL_NATIONAL_STOCKPILE).Get(GOODS_SUPPLIES), Raw(c.billed));
    EXPECT_EQ(buyer.GetPool(POOL_NATIONAL_STOCKPILE).Get(GOODS_MONEY), Raw(c.billed));
  }
}

TEST_F(WorldMarketPurchasesTest, WithoutATargetTheMinimumStockpileIsTheTargetAndFuelUsesItsOwnEntries)
{
  CCountry& buyer = Buyer();
  buyer.GetPool().Set(GOODS_MONEY, Raw(1000000));
  buyer.GetPool().Set(GOODS_FUEL, Raw(4000));
  buyer.GetPool(POOL_NEEDS).Set(GOODS_FUEL, Raw(9000));
  buyer.GetPool(POOL_TRADED_FOR).Set(GOODS_FUEL, Raw(1000));
  buyer.GetPool(POOL_NEEDS).Set(GOODS_SUPPLIES, Raw(50000));
  CWorldMarket::GetInstance()->SetPrice(m_Fuel, Raw(3000));

  buyer.BuyStockOnWorldMarket(GOODS_FUEL);
  // Need 9 - 1 = 8 against 4 in stock: 4 bought; no units, so the minimum stockpile target adds nothing.
  EXPECT_EQ(buyer.GetPool().Get(GOODS_FUEL), Raw(8000));
  EXPECT_EQ(buyer.GetPool(POOL_NATIONAL_STOCKPILE).Get(GOODS_FUEL), Raw(12000));
  EXPECT_EQ(buyer.GetPool(POOL_BOUGHT).Get(GOODS_SUPPLIES), CFixedPoint()) << "supplies are not touched";
}
} // namespace
