// CWorldMarket: the world market, where the countries' economies trade goods day by day. So far the day's
// start and end and the per-country figures the game state's daily update reads, all empty until the
// economy runs.
#pragma once

#include "core/fixedpoint.h"

#include <cstdint>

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

private:
  CWorldMarket() = default;
};
