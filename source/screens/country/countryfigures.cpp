/*
 * Reduces a country to comparable integers, prints them and ranks the country by them against the
 * others that own land. A fixed table holds a getter, a fixed-point flag and an optional formatter
 * for each figure. A getter yields a 64-bit number, which the text function turns into words by
 * formatter or flag, and which the rank function compares without knowing what it measures. The
 * table is built on first use and constant from then on.
 */
#include "screens/country/countryfigures.h"

#include "core/fixedpoint.h"
#include "core/numberformat.h"
#include "country/country.h"
#include "nuclear/nuclearforces.h"
#include "state/currentgamestate.h"
#include "unit/unit.h"

namespace
{
// The member pointer chooses the kind of unit. Two fleets of 3 and 5 ships give 8 with subUnits
// set and 2 without it.
int32_t CountUnits(const CCountry& country, bool (CUnit::*kind)() const, bool subUnits)
{
  int32_t count = 0;
  for (const CUnit* unit : country.GetUnits())
    if (unit != nullptr && (unit->*kind)())
      count += subUnits ? unit->GetSubUnitCount() : 1;
  return count;
}

// Narrows to 32 bits, so a raw value must fit an int32_t or the figure shown is not the one
// ranked.
CFixedPoint Fixed(int64_t raw) { return CFixedPoint::FromRaw(static_cast<int32_t>(raw)); }
CString WholeNumberOfRaw(int64_t raw) { return CString(Fixed(raw), 0); }
} // namespace

const std::array<SCountryFigure, FIGURE_COUNT>& CountryFigures()
{
  // A row left out would be filled with an empty getter, and calling an empty std::function
  // throws.
  static const std::array<SCountryFigure, FIGURE_COUNT> figures = {{
      {[](const CCountry& c) -> int64_t { return c.GetMajorRating().GetRaw(); }, true, WholeNumberOfRaw},
      {[](const CCountry& c) -> int64_t { return c.GetEconomyRating().GetRaw(); }, true, WholeNumberOfRaw},
      {[](const CCountry& c) -> int64_t { return c.GetMilitaryRating().GetRaw(); }, true, WholeNumberOfRaw},
      {[](const CCountry& c) -> int64_t { return c.GetDiplomacyRating().GetRaw(); }, true, WholeNumberOfRaw},
      {[](const CCountry& c) -> int64_t { return c.GetTotalPopulation(); }, false,
       [](int64_t v) { return FormatThousands(static_cast<int32_t>(v)); }},
      {[](const CCountry& c) -> int64_t { return c.GetNumberOfOwnedProvinces(); }, false, nullptr},
      {[](const CCountry& c) -> int64_t { return CountUnits(c, &CUnit::IsArmy, false); }, false, nullptr},
      {[](const CCountry& c) -> int64_t { return CountUnits(c, &CUnit::IsAir, true); }, false, nullptr},
      {[](const CCountry& c) -> int64_t { return CountUnits(c, &CUnit::IsNavy, true); }, false, nullptr},
      {[](const CCountry& c) -> int64_t
       {
         const CNuclearForces& forces = c.GetNuclearForces();
         // The sum is a whole number, made fixed-point so that it agrees with the row's flag: 3
         // weapons become 3000 thousandths.
         return CFixedPoint(forces.GetICBMs() + forces.GetSLBMs() + forces.GetNukes()).GetRaw();
       },
       true, nullptr},
      {[](const CCountry& c) -> int64_t { return c.GetPctOfTechnologiesDoneByFolder(CString()).GetRaw(); }, true,
       [](int64_t v) { return FormatPercent(Fixed(v), 2); }},
  }};
  return figures;
}

CString CountryFigureText(const SCountryFigure& figure, int64_t value)
{
  if (figure.format)
    return figure.format(value);
  return figure.fixedPoint ? CString(Fixed(value)) : CString(static_cast<int32_t>(value));
}

int32_t CountryFigureRank(const CCountry& country, const CountryFigureGetter& value)
{
  // The country's own value can never be above itself, so it needs no exclusion from the loop.
  // Values of 9, 7, 7 and 4 rank 1, 2, 2 and 4. The land test applies to the others alone: a
  // landless country still gets a rank.
  const int64_t own = value(country);
  int32_t rank = 1;
  for (const CCountry* other : CCurrentGameState::GetInstance()->GetCountries())
    if (other != nullptr && other->GetNumberOfOwnedProvinces() > 0 && value(*other) > own)
      ++rank;
  return rank;
}
