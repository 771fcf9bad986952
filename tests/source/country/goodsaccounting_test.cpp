// A country's day of goods in sums read from its pools, the sectors' rates in its gross product, and the two daily
// resets that empty the pools.
#include "country/country.h"

#include "economy/countrygdp.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Both countries live in the one country database shared by the whole process, so each test builds
// its table afresh and must leave nothing behind for the next.
class GoodsAccountingTest : public ::testing::Test
{
protected:
  void SetUp() override { MakeCountryTable({"SUB", "TOP"}); }
  void TearDown() override { ResetEveryCountryAndDestroyGameState(); }

  static CCountry& Country(const char* tag)
  {
    return *CCountryDataBase::GetInstance()->GetCountryByTag(tag).GetCountry();
  }
};

// Raw values count thousandths: Raw(375) is 0.375 and Raw(2500) is 2.500.
CFixedPoint Raw(int64_t raw) { return CFixedPoint::FromRaw(raw); }
constexpr EGoods EVERY_GOODS[] = {GOODS_SUPPLIES, GOODS_FUEL,       GOODS_MONEY,  GOODS_CRUDE_OIL,
                                  GOODS_METAL,    GOODS_ENERGY,     GOODS_RARE_MATERIALS, GOODS_SATELLITES,
                                  GOODS_URANIUM,  GOODS_SPIES,      GOODS_INCOMES};
} // namespace

TEST_F(GoodsAccountingTest, ConvoyedSuppliesAndFuelAreNoIncomeAndWhatASubjectSendsIsItsExpenseAndNegativeNeed)
{
  CCountry& subject = Country("SUB");
  // One amount for all goods makes the exception stand out: of the 4.000 booked per good, supplies
  // and fuel must read back as zero and the other goods as 4.000.
  for (const EGoods goods : EVERY_GOODS)
    subject.GetPool(POOL_CONVOYED_IN).Set(goods, CFixedPoint(4));
  for (const EGoods goods : EVERY_GOODS)
    EXPECT_EQ(subject.GetDailyIncome(goods), goods == GOODS_SUPPLIES || goods == GOODS_FUEL ? CFixedPoint() : CFixedPoint(4))
        << goods;
  EXPECT_EQ(subject.GetDailyBalance(GOODS_SUPPLIES), CFixedPoint());

  // The day's transfer books the metal sent negative with the subject and positive with its overlord.
  subject.GetPool(POOL_CONVOYED_IN).Clear();
  // No transfer runs here; the test books both sides by hand. The expense turns the sign round (-3
  // becomes 3), the need keeps it, and the balance is no income less an expense of 3, so -3.
  subject.GetPool(POOL_SENT_TO_MASTER).Set(GOODS_METAL, CFixedPoint(-3));
  Country("TOP").GetPool(POOL_FROM_PUPPETS).Set(GOODS_METAL, CFixedPoint(3));
  EXPECT_EQ(subject.GetDailyExpense(GOODS_METAL), CFixedPoint(3));
  EXPECT_EQ(subject.GetDailyNeed(GOODS_METAL), CFixedPoint(-3));
  EXPECT_EQ(subject.GetDailyBalance(GOODS_METAL), CFixedPoint(-3));
  EXPECT_EQ(Country("TOP").GetDailyIncome(GOODS_METAL), CFixedPoint(3));
}

TEST_F(GoodsAccountingTest, TheNationalStockpileIsAMoneyExpenseAlone)
{
  CCountry& country = Country("TOP");
  for (const EGoods goods : EVERY_GOODS)
    country.GetPool(POOL_NATIONAL_STOCKPILE).Set(goods, CFixedPoint(2));
  // Half a unit of usage tells the two sums apart. The money expense is 2.000 of stockpile plus
  // 0.500 of usage, 2.500, while the need counts the usage alone, 0.500.
  country.GetPool(POOL_USAGE).Set(GOODS_MONEY, Raw(500));
  for (const EGoods goods : EVERY_GOODS)
  {
    EXPECT_EQ(country.GetDailyExpense(goods), goods == GOODS_MONEY ? Raw(2500) : CFixedPoint()) << goods;
    EXPECT_EQ(country.GetDailyNeed(goods), goods == GOODS_MONEY ? Raw(500) : CFixedPoint()) << goods;
  }
}

TEST_F(GoodsAccountingTest, TheTwoDailyResetsEmptyTheDaysPoolsAndLeaveTheStocks)
{
  CCountry& country = Country("TOP");
  // Each pool gets its own number plus one, never zero, so an emptied pool cannot pass by having
  // been empty before, and a kept pool must still show its own amount.
  for (int32_t pool = 0; pool < POOL_COUNT; ++pool)
    for (const EGoods goods : EVERY_GOODS)
      country.GetPool(static_cast<ECountryPool>(pool)).Set(goods, CFixedPoint(pool + 1));
  country.ResetDailyGoodsPools();
  country.ResetDailyTradePools();
  // Looked at only after both resets have run, so this list does not tell which reset empties
  // which pool.
  const std::vector<ECountryPool> emptied = {
      POOL_USAGE,        POOL_NEEDS,       POOL_FROM_EXILES,    POOL_FROM_PUPPETS,           POOL_BACK,
      POOL_TO,           POOL_BOUGHT,      POOL_TRADED_FOR,     POOL_TRADED_AWAY,            POOL_TRADED_AWAY_SANS_ALLIED,
      POOL_TRADED_FOR_SANS_ALLIED, POOL_REPAID_AWAY, POOL_DEBT_INCREASE, POOL_CONVOYED_IN, POOL_CONVOYED_OUT};
  for (const ECountryPool pool : emptied)
    for (const EGoods goods : EVERY_GOODS)
      EXPECT_EQ(country.GetPool(pool).Get(goods), CFixedPoint()) << pool << " " << goods;
  for (const ECountryPool pool : {POOL_HOME, POOL_STOCKPILE, POOL_NATIONAL_STOCKPILE, POOL_CONVOY_LEASING})
    for (const EGoods goods : EVERY_GOODS)
      EXPECT_EQ(country.GetPool(pool).Get(goods), CFixedPoint(pool + 1)) << pool << " " << goods;
}

// Each sector's base against the day's home income, and the income the three taxed shares make.
TEST_F(GoodsAccountingTest, TheSectorsRatesInTheGrossProductAreTheirBasesAgainstTheHomeIncome)
{
  CCountry& country = Country("TOP");
  CCountryGDP& gdp = country.GetGDP();
  gdp.SetBase(CCountryGDP::PRODUCTION, CFixedPoint(30));
  gdp.SetBase(CCountryGDP::SERVICES, CFixedPoint(10));
  gdp.SetBase(CCountryGDP::CONSUMPTION, CFixedPoint(60));
  // With the home income still zero the rates must come out as zero rather than divide by it.
  EXPECT_EQ(country.GetFactoryRateInGDP(), CFixedPoint()) << "no home income: no rates";
  EXPECT_EQ(country.GetConsumerRateInGDP(), CFixedPoint());

  // The rates divide by this 80, not by the bases' sum of 100: 30 / 80 is 0.375, 10 / 80 is 0.125
  // and 60 / 80 is 0.750, so together they may pass one.
  country.GetPool(POOL_HOME).Set(GOODS_INCOMES, CFixedPoint(80));
  EXPECT_EQ(country.GetFactoryRateInGDP(), Raw(375));
  EXPECT_EQ(country.GetServicesRateInGDP(), Raw(125));
  EXPECT_EQ(country.GetConsumerRateInGDP(), Raw(750));

  // The tax shares do divide by the sum of the bases: 3 + 2 + 6 is 11.000, where the home income
  // of 80 would have given 13.750.
  for (const CCountryGDP::ESector sector : {CCountryGDP::PRODUCTION, CCountryGDP::SERVICES, CCountryGDP::CONSUMPTION})
    gdp.SetTaxRate(sector, CFixedPoint(sector == CCountryGDP::SERVICES ? 20 : 10));
  // 30 / 100 x 10 + 10 / 100 x 20 + 60 / 100 x 10.
  EXPECT_EQ(country.GetGDPIncome(), Raw(11000));
}
