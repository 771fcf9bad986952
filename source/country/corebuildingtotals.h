// Each country's built levels of every building type summed over the provinces on its list of owned provinces
// that hold its core, kept by every change of a built level, of an owned list and of a core: the day's
// refresh of what a country knows copies them instead of reading every core province's buildings.
#pragma once

#include "core/fixedpoint.h"

#include <cstdint>
#include <span>

class CBuilding;
class CCountry;
class CCountryTag;
class CProvince;

class CCoreBuildingTotals
{
public:
  // Every total goes; the next copy counts them all again from the countries' lists (a reset or a load of
  // the provinces, a reset of a country, a new table of building types).
  static void Forget();

  // The province's built level of the building moved (every change of a record's built level passes here).
  static void NoteLevel(const CProvince* province, const CBuilding* building, CFixedPoint before, CFixedPoint after);
  // The province is now on the owned list of this country (nullptr: on none).
  static void NoteListed(const CProvince& province, const CCountry* country);
  // The province gained (+1) or lost (-1) the country's core.
  static void NoteCore(const CProvince& province, const CCountryTag& tag, int32_t sign);

  // The country's totals, one per building type, into levels (as many as there are types).
  static void Copy(const CCountry& country, std::span<CFixedPoint> levels);
};
