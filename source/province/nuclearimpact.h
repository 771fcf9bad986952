// What a nuclear strike does to a province, and what the province is worth as a target. Free functions, so
// that the province record stays as it is for the many files that include it.
#pragma once

#include "core/fixedpoint.h"

#include <cstdint>
#include <vector>

class CProvince;

// What one strike did (or would do) to one province; the launch sums the provinces' reports. The caller zeroes
// it before the first province.
struct SNuclearImpact
{
  int32_t buildingsDestroyed = 0;
  int32_t buildingsDamaged = 0;
  int32_t divisionsDestroyed = 0;
  int32_t divisionsDamaged = 0;
  int32_t wingsDestroyed = 0;
  int32_t wingsDamaged = 0;
  int32_t shipsDestroyed = 0;
  int32_t shipsDamaged = 0;
  // The province's economy building and its special building.
  int32_t factoriesDestroyed = 0;
  int32_t factoriesDamaged = 0;
  int32_t specialBuildingsDestroyed = 0;
  int32_t specialBuildingsDamaged = 0;
  int32_t populationKilled = 0;
  // The people of the province before the strike.
  int32_t provincePopulation = 0;
  // Whole units of equipment and manpower lost by every unit.
  int32_t equipmentLost = 0;
  int32_t manpowerLost = 0;
  // The dissent the strike raises (or would raise) at the controller's home.
  CFixedPoint dissent;
  // The provinces hit by fallout (the ground zero record's only).
  std::vector<int32_t> affectedProvinces;
  // 0 to 1.000: the average of the buildings', units', economy's and population's destroyed shares.
  CFixedPoint generalDamage;

  // The destroyed and damaged counts, the people killed and the losses; the population, the dissent, the
  // fallout list and the general damage stay. Answers this record.
  SNuclearImpact& Add(const SNuclearImpact& other);
};

// The strike of the strength (its weapon's nuclear attack) on the province: the controller's dissent, the
// buildings, the units, the economy and special buildings and the population, written into the report. With
// assessOnly nothing of the game changes and the synchronised generator stays where it was: the draws come
// from a copy of it at its position, so an assessment sees the numbers a strike made next would draw. A negative
// strength is refused with one Error line and changes nothing.
void NuclearImpact(CProvince& province, SNuclearImpact& report, CFixedPoint strength, bool assessOnly);

// How worth striking the province is: its bases and anti-air, its special building (twice with a nuclear
// missile in store, twice again when it is an owner's silo), and its units (each nuclear air unit and fleet
// raising the running value by half), in whole units. A sea zone counts only its units.
int32_t GetNuclearTargetValue(const CProvince& province);

// The look-ahead of a walk that assesses many provinces in turn: each assessment reads the province's building
// records, units, cores, controller, economy and people, lying apart in memory, and would wait for each in
// turn. The walk asks for them in three stages, each from lines an earlier stage brought in: the province's
// own lines (`AskForNuclearTarget`), then the parts they point to (`AskForNuclearTargetParts`), then the
// records and the first unit those lead to (`AskForNuclearTargetRecords`), a few provinces apart. Nothing is
// changed; a province asked for and then not assessed only costs the requests.
void AskForNuclearTarget(const CProvince& province);
void AskForNuclearTargetParts(const CProvince& province);
void AskForNuclearTargetRecords(const CProvince& province);
