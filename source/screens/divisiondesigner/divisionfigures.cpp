/*
 * Adds up a division's brigades into one set of figures for a country. Each brigade is first built
 * at the country's current levels, its raw thousandths are added to 64-bit sums, and only after
 * the loop are these averaged, multiplied by the counts and turned into fixed-point values.
 * Nothing is kept between calls.
 */
#include "screens/divisiondesigner/divisionfigures.h"

#include "country/country.h"
#include "screens/brigadebuilder/brigadesort.h"
#include "unit/subunitdefinition.h"

#include <algorithm>
#include <optional>

namespace
{
CFixedPoint Raw(int64_t value) { return CFixedPoint::FromSaturatedRaw(value); }
} // namespace

SDivisionFigures ComputeDivisionFigures(const CCountry& country, const std::vector<const CSubUnitDefinition*>& brigades,
                                        int32_t serial, int32_t parallel)
{
  // GetRaw yields 32-bit thousandths, so the sums are widened to 64 bits before adding.
  SDivisionFigures figures;
  int64_t organisation = 0, softness = 0, width = 0, soft = 0, hard = 0, air = 0, defensiveness = 0, airDefence = 0,
          toughness = 0, suppression = 0, supply = 0, fuel = 0, manpower = 0, ic = 0;
  int64_t longest = 0;
  std::optional<int32_t> speed;
  for (const CSubUnitDefinition* type : brigades)
  {
    // A null entry is left out of the count too, so it does not lower the averages.
    if (type == nullptr)
      continue;
    ++figures.brigades;
    // The brigade as the country would build it today: every model slot at the country's level.
    const CEffectiveUnitType built(country, *type);
    const int32_t levels = built.GetLevelSum();
    const CSubUnitDefinition& effective = built.Get();
    width += effective.GetCombatWidth().GetRaw();
    organisation += effective.GetDefaultOrganisation().GetRaw();
    soft += effective.GetSoftAttack().GetRaw();
    hard += effective.GetHardAttack().GetRaw();
    air += effective.GetAirAttack().GetRaw();
    defensiveness += effective.GetDefensiveness().GetRaw();
    toughness += effective.GetToughness().GetRaw();
    softness += effective.GetSoftness().GetRaw();
    airDefence += effective.GetAirDefence().GetRaw();
    suppression += effective.GetSuppression().GetRaw();
    supply += effective.GetSupplyConsumption().GetRaw();
    fuel += effective.GetFuelConsumption().GetRaw();
    speed = std::min(speed.value_or(INT32_MAX), effective.GetMaximumSpeed().GetRaw());
    manpower += country.GetBuildCostMP(type, false).GetRaw();
    ic += country.GetBuildCostIC(type, levels, false).GetRaw();
    // Build times are not added: the longest one decides. Days become thousandths here, so 90 days
    // are 90000.
    longest = std::max<int64_t>(longest, int64_t{country.GetBuildTime(type, levels)} * 1000);
  }
  const int64_t count = figures.brigades;
  if (count > 0)
  {
    // Raw 30000 and 45000 give 75000 * 1000 / 2000 = 37500, an average of 37.5. The guard avoids
    // dividing by zero.
    organisation = organisation * 1000 / (count * 1000);
    softness = softness * 1000 / (count * 1000);
  }
  figures.organisation = Raw(organisation);
  figures.softness = Raw(softness);
  figures.speed = Raw(speed.value_or(0));
  figures.combatWidth = Raw(width);
  figures.softAttack = Raw(soft);
  figures.hardAttack = Raw(hard);
  figures.airAttack = Raw(air);
  figures.defensiveness = Raw(defensiveness);
  figures.airDefence = Raw(airDefence);
  figures.toughness = Raw(toughness);
  figures.suppression = Raw(suppression);
  figures.supplyConsumption = Raw(supply);
  figures.fuelConsumption = Raw(fuel);
  figures.moneyPerDay = Raw(ic);
  // Both factors lose their fraction before multiplying: 12.75 a day over 90 days gives 12 * 90 =
  // 1080.
  figures.moneyBase = (ic / 1000) * (longest / 1000);
  figures.days = static_cast<int32_t>(std::min<int64_t>(int64_t{serial} * longest / 1000, INT32_MAX));
  // Serial runs follow one another, so they lengthen the days and add manpower but leave the daily
  // cost alone.
  figures.ic = Raw(int64_t{parallel} * ic);
  figures.manpower = Raw(int64_t{parallel} * serial * manpower);
  return figures;
}
