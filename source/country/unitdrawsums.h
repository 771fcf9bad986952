// The day's two stockpile purchases may each weigh the country's units' daily use (CCountry::GetMinStockpile):
// while a scope for the country is open, one walk of its units has summed both goods for them.
#pragma once

#include <cstdint>

class CCountry;
class CUnitRoster;

class CUnitDrawSums
{
public:
  // Sums the roster's units' daily supply and fuel use, as GetMinStockpile adds them, for the country.
  CUnitDrawSums(const CCountry& country, const CUnitRoster& roster);
  ~CUnitDrawSums();
  CUnitDrawSums(const CUnitDrawSums&) = delete;
  CUnitDrawSums& operator=(const CUnitDrawSums&) = delete;

  // The raw sum for the goods (supplies or fuel) while a scope for the country is open; null otherwise. Nothing
  // that a unit's use reads may change while one is.
  static const int64_t* Find(const CCountry& country, int32_t goods);

private:
  const CCountry* m_Country;
  int64_t m_Supplies = 0;
  int64_t m_Fuel = 0;
  const CUnitDrawSums* m_Outer;
};
