// What a composed division costs and fights with for a country: the brigades as the country would build them
// now (each model slot at its current level), summed, averaged and multiplied by the serial and parallel counts.
#pragma once

#include "core/fixedpoint.h"

#include <cstdint>
#include <vector>

class CCountry;
class CSubUnitDefinition;

struct SDivisionFigures
{
  int32_t brigades = 0;
  // Averages over the brigades.
  CFixedPoint organisation;
  CFixedPoint softness;
  // The slowest brigade's; 0 without a brigade.
  CFixedPoint speed;
  CFixedPoint combatWidth;
  CFixedPoint softAttack;
  CFixedPoint hardAttack;
  CFixedPoint airAttack;
  CFixedPoint defensiveness;
  CFixedPoint airDefence;
  CFixedPoint toughness;
  CFixedPoint suppression;
  CFixedPoint supplyConsumption;
  CFixedPoint fuelConsumption;
  // Money per day of one division and that times its longest brigade's days, in whole numbers.
  CFixedPoint moneyPerDay;
  int64_t moneyBase = 0;
  // Parallel × money per day; parallel × serial × the manpower; serial × the longest time, in days.
  CFixedPoint ic;
  CFixedPoint manpower;
  int32_t days = 0;
};

SDivisionFigures ComputeDivisionFigures(const CCountry& country, const std::vector<const CSubUnitDefinition*>& brigades,
                                        int32_t serial, int32_t parallel);
