// The demands table of "population_demands.txt": per goods what every "amount" people of a province want a day,
// and how much more a developed province wants (the goods' DVI scale). Loaded once with the databases.
#pragma once

#include "core/fixedpoint.h"

#include <cstdint>
#include <memory>
#include <vector>

class ScriptReader;

class CPopulationDemands
{
public:
  static constexpr int32_t DEFAULT_AMOUNT = 1000;

  // Made with the defaults on first use.
  static CPopulationDemands* GetInstance();
  static void DestroyInstance();

  // "amount" (1 or more; else reported, and the amount stays), "dvi_scale" (a list, one entry per goods index
  // from the null goods on; a second list replaces the first) and a demand per goods key; a key that names no
  // goods is reported and skipped. A new load starts from the defaults.
  void Load(std::unique_ptr<ScriptReader> reader);

  int32_t GetAmount() const { return m_Amount; }
  // 0 for a goods without a demand. Asked for every goods of every province twice a day.
  CFixedPoint GetGoodsDemand(int32_t goods) const { return At(m_Demands, goods); }
  // One past the last goods index with a demand entry: every goods from here on has demand 0.
  int32_t GetDemandCount() const { return static_cast<int32_t>(m_Demands.size()); }
  // 0 beyond the list.
  CFixedPoint GetDVIScale(int32_t goods) const { return At(m_DVIScale, goods); }
  // How often the amount can be divided by 10 while it is above 9: 3 for 1000.
  int32_t GetAmountDigits() const;

private:
  static CFixedPoint At(const std::vector<CFixedPoint>& values, int32_t index)
  {
    return index >= 0 && static_cast<size_t>(index) < values.size() ? values[static_cast<size_t>(index)]
                                                                    : CFixedPoint();
  }

  int32_t m_Amount = DEFAULT_AMOUNT;
  // By goods index; the null goods' demand is 0.
  std::vector<CFixedPoint> m_Demands;
  std::vector<CFixedPoint> m_DVIScale;
};
