// A country's day of goods in sums: what came in, what went out and what was needed, read from the pools the
// day's bookings fill, the sectors' rates in the gross product, and the two resets that empty those pools before
// the day begins.
#include "country/country.h"

#include "economy/countrygdp.h"

#include <cstdint>
#include <initializer_list>

namespace
{
CFixedPoint Sum(const CCountry& country, EGoods goods, std::initializer_list<ECountryPool> pools)
{
  CFixedPoint sum;
  for (const ECountryPool pool : pools)
    sum += country.GetPool(pool).Get(goods);
  return sum;
}

// The sector's base against the day's home income, as a fixed-point division; 0 without an income.
CFixedPoint RateInGDP(const CCountry& country, CCountryGDP::ESector sector)
{
  const int64_t income = country.GetPool(POOL_HOME).Get(GOODS_INCOMES).GetRaw();
  if (income == 0)
    return CFixedPoint();
  return CFixedPoint::FromSaturatedRaw(int64_t{country.GetGDP().GetBase(sector).GetRaw()} * 1000 / income);
}

void Clear(CCountry& country, std::initializer_list<ECountryPool> pools)
{
  for (const ECountryPool pool : pools)
    country.GetPool(pool).Clear();
}
} // namespace

CFixedPoint CCountry::GetDailyIncome(EGoods goods) const
{
  CFixedPoint income = Sum(*this, goods, {POOL_HOME, POOL_FROM_PUPPETS, POOL_TRADED_FOR, POOL_CONVERTED_IN,
                                          POOL_DEBT_INCREASE, POOL_FROM_EXILES, POOL_BOUGHT, POOL_BACK});
  // Convoyed supplies and fuel are the country's own, moved: no income.
  if (goods != GOODS_SUPPLIES && goods != GOODS_FUEL)
    income += GetPool(POOL_CONVOYED_IN).Get(goods);
  return income;
}

CFixedPoint CCountry::GetDailyExpense(EGoods goods) const
{
  // What went to the overlord is booked negative.
  CFixedPoint expense = Sum(*this, goods, {POOL_TRADED_AWAY, POOL_CONVOYED_OUT, POOL_CONVERTED_OUT, POOL_USAGE,
                                           POOL_TO, POOL_CONVOY_LEASING}) -
                        GetPool(POOL_SENT_TO_MASTER).Get(goods) - GetPool(POOL_REPAID_AWAY).Get(goods);
  if (goods == GOODS_MONEY)
    expense += GetPool(POOL_NATIONAL_STOCKPILE).Get(GOODS_MONEY);
  return expense;
}

CFixedPoint CCountry::GetDailyNeed(EGoods goods) const
{
  return Sum(*this, goods, {POOL_REPAID_AWAY, POOL_TRADED_AWAY, POOL_SENT_TO_MASTER, POOL_CONVOYED_OUT,
                            POOL_CONVERTED_OUT, POOL_USAGE, POOL_CONVOY_LEASING, POOL_TO});
}

CFixedPoint CCountry::GetDailyBalance(EGoods goods) const { return GetDailyIncome(goods) - GetDailyExpense(goods); }

CFixedPoint CCountry::GetFactoryRateInGDP() const { return RateInGDP(*this, CCountryGDP::PRODUCTION); }

CFixedPoint CCountry::GetServicesRateInGDP() const { return RateInGDP(*this, CCountryGDP::SERVICES); }

CFixedPoint CCountry::GetConsumerRateInGDP() const { return RateInGDP(*this, CCountryGDP::CONSUMPTION); }

CFixedPoint CCountry::GetGDPIncome() const { return m_GDP->GetTaxIncome(); }

void CCountry::ResetDailyGoodsPools()
{
  Clear(*this, {POOL_USAGE, POOL_NEEDS, POOL_FROM_EXILES, POOL_FROM_PUPPETS, POOL_BACK, POOL_TO, POOL_BOUGHT});
}

void CCountry::ResetDailyTradePools()
{
  Clear(*this, {POOL_TRADED_FOR, POOL_TRADED_AWAY, POOL_TRADED_AWAY_SANS_ALLIED, POOL_TRADED_FOR_SANS_ALLIED,
                POOL_REPAID_AWAY, POOL_DEBT_INCREASE, POOL_CONVOYED_IN, POOL_CONVOYED_OUT});
}
