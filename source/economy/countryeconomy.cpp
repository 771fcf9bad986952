/*
 * Walks the provinces a country controls to add up factory output, count factories and mend
 * buildings, and reads or sets the country's slider locks. Nothing is cached here: each call goes
 * over the provinces afresh through ForEachControlledProvince. The two factory functions share one
 * test, a non-null economy building, so the sum and the count cover the same provinces.
 */
#include "economy/countryeconomy.h"

#include "config/defines.h"
#include "country/country.h"
#include "economy/building.h"
#include "economy/controlledprovinces.h"
#include "economy/distributionsetting.h"
#include "economy/goodspool.h"
#include "economy/provinceeconomy.h"
#include "province/province.h"
#include "state/currentgamestate.h"

#include <algorithm>
#include <memory>
#include <vector>

CFixedPoint GetFreeSpies(const CCountry& country) { return country.GetPool().Get(GOODS_SPIES); }

CFixedPoint GetGoodsProduction(const CCountry& country, int32_t goodsIndex)
{
  // Raw thousandths are added in 64 bits and turned into a fixed-point value once, after the last
  // province, so no partial sum is narrowed on the way.
  int64_t sum = 0;
  ForEachControlledProvince(country,
                    [&sum, goodsIndex](const CProvince& province)
                    {
                      const CProvinceEconomy& economy = province.GetProvinceEconomy();
                      if (economy.GetEconomyBuilding() != nullptr)
                        sum += economy.GetGoodsProduction(goodsIndex).GetRaw();
                    });
  return CFixedPoint::FromSaturatedRaw(sum);
}

int32_t CountProvincesWithEconomyBuilding(const CCountry& country)
{
  int32_t count = 0;
  ForEachControlledProvince(country, [&count](const CProvince& province)
                    { count += province.GetProvinceEconomy().GetEconomyBuilding() != nullptr ? 1 : 0; });
  return count;
}

void RepairBuildingDamage(const CCountry& country, CFixedPoint share)
{
  const CFixedPoint time = GetDefine(DEFINE_ECONOMY_INFRA_DAMAGE_TIME);
  // Also keeps a zero time out of the division below.
  if (share <= CFixedPoint() || time <= CFixedPoint())
    return;
  ForEachControlledProvince(country,
                    [share, time](CProvince& province)
                    {
                      bool repaired = false;
                      for (const std::unique_ptr<CProvinceBuilding>& building : province.GetBuildings())
                      {
                        if (building == nullptr)
                          continue;
                        const CFixedPoint damage = building->GetMax() - building->GetCurrent();
                        if (damage <= CFixedPoint())
                          continue;
                        // With 5 levels built, 3 usable, a share of 0.5 and a time of 10, damage 2
                        // shrinks by 0.1 to 1.9, leaving 4.9 usable. A share above the time would
                        // give negative damage; the floor of zero stops usable levels from passing
                        // the built ones.
                        const CFixedPoint left = std::max(damage - damage * share / time, CFixedPoint());
                        building->SetLevels(building->GetMax(), building->GetMax() - left);
                        repaired = true;
                      }
                      // The modifiers follow the levels: a loaded game works them out from the saved levels.
                      if (repaired)
                        province.UpdateModifiers();
                    });
}

bool IsSliderLocked(const CCountry& country, int32_t index)
{
  const std::vector<int32_t>& locks = country.GetSliderLocks();
  return index >= 0 && static_cast<size_t>(index) < locks.size() && locks[static_cast<size_t>(index)] > 0;
}

void SetSliderLocked(CCountry& country, int32_t index, bool locked)
{
  // The range test must come before the cast to EKind.
  if (index >= 0 && static_cast<size_t>(index) < country.GetSliderLocks().size())
    country.SetSliderLock(static_cast<CDistributionSetting::EKind>(index), locked ? 1 : 0);
}
