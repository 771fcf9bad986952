// What the forces' nuclear build-up reads and asks: the reach of the best missile the country could place in a
// silo now, and the AI scripts' build-up against a target; and the count of the forces from the map and units. Kept beside the reach and the plan (the forces' own
// header, which the country's includes, stays as it is).
#pragma once

#include "core/fixedpoint.h"

#include <cstdint>

class CCountry;
class CCountryTag;
class CEconomyBuildingTemplate;
class CHistoricalModel;
class CSubUnitDefinition;
class CNuclearForces;
class CTorDate;

// The range of the best missile of the "nuclear_silo" template the forces' country could arm now; 0 when the
// unit types hold no "icbm_complex", or there is no such template or type.
CFixedPoint GetBestICBMRange(const CNuclearForces& forces);
// The missile the silo template holds as the country would arm it now: the type at the country's technology
// levels, with its best model (null for none), and its range; all empty without a template or a type.
struct SSiloMissile
{
  const CSubUnitDefinition* type = nullptr;
  const CHistoricalModel* model = nullptr;
  CFixedPoint range;
};
SSiloMissile GetBestSiloMissile(const CCountry& country, const CEconomyBuildingTemplate* silo);
// The range of the missile the silo template holds as the country would arm it now: the type at the country's
// technology levels, with its best model; 0 without a template or a type.
CFixedPoint GetBestSiloMissileRange(const CCountry& country, const CEconomyBuildingTemplate* silo);
// The scripts' "BuildNuclearAgainst" (0, own tag, 0, target, amount); a failing call is logged and ignored.
void BuildNuclearAgainst(const CNuclearForces& forces, const CCountryTag& target, int32_t amount);
// Adds the country's missile submarines with their sea-launched missiles and its armed silos with their missiles
// to the counters and the nuclear power (nothing is cleared first); with a date every addition is also booked
// in that month's record.
void RecountSubmarineMissiles(CNuclearForces& forces, const CTorDate* record);
