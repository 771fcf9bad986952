// CWorldMarket: the world market, where the countries' economies trade goods day by day. So far the day's
// start and end, the per-country figures the game state's daily update reads (empty until the economy runs),
// the prices (set by their owners until the market sets them) and the purchases the countries record.
#pragma once

#include "core/fixedpoint.h"

#include <cstdint>
#include <map>
#include <utility>

// Three of the market's per-country figures of one goods template: what the country's provinces are left of
// the goods each day is the first two less the third.
struct SMarketFigures
{
  CFixedPoint plusFirst;
  CFixedPoint plusSecond;
  CFixedPoint minus;
};

class CWorldMarket
{
public:
  // Created on first use.
  static CWorldMarket* GetInstance();
  // Deletes the market; the next use makes a new one (a new game).
  static void DestroyInstance();

  // Today's figures become yesterday's and today's start at 0.
  void BeginDay() {}
  void EndDay() {}
  SMarketFigures GetMarketFigures(int32_t country, int32_t goods) const { return {}; }

  // The price of a unit of the goods template; 0 for one without a price.
  CFixedPoint GetPrice(int32_t templateIndex) const;
  void SetPrice(int32_t templateIndex, CFixedPoint price) { m_Prices[templateIndex] = price; }

  // Adds to the template's total and to the country's row; nothing for the rebels, a template outside the
  // table or an amount of 0.
  void RecordPurchase(int32_t templateIndex, CFixedPoint amount, int32_t countryIndex);
  CFixedPoint GetPurchaseTotal(int32_t templateIndex) const;
  CFixedPoint GetPurchase(int32_t countryIndex, int32_t templateIndex) const;

private:
  CWorldMarket() = default;

  std::map<int32_t, CFixedPoint> m_Prices;
  std::map<int32_t, CFixedPoint> m_PurchaseTotals;
  std::map<std::pair<int32_t, int32_t>, CFixedPoint> m_Purchases;
};
