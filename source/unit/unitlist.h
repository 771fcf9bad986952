// CUnitList: the lists of units that provinces, countries and the sides of a battle hand around (not owned,
// in the order of insertion), and their queries: counts and sums over the units and their sub-units by class,
// owner or type, averages, the naval stacking penalty. Free functions over the engine list, so that the
// lists keep their type and the headers that hold them need not change. Every query walks head to tail; an
// empty list gives 0 (false for CanAllEngage).
#pragma once

#include "core/fixedpoint.h"
#include "core/list.h"

#include <cstdint>

class CCountryTag;
class CSubUnitDefinition;
class CUnit;

using CUnitList = CList<CUnit*>;

// Land units with more than one sub-unit; land units; their sub-units.
int32_t GetTotalAmountOfDivisions(const CUnitList& units);
int32_t GetTotalAmountOfArmies(const CUnitList& units);
int32_t GetTotalNumOfRegiments(const CUnitList& units);
// Sub-units of fleets, of air groups.
int32_t GetTotalNumOfShips(const CUnitList& units);
int32_t GetTotalNumOfPlanes(const CUnitList& units);
// Ships of fleets that are not transports (the scripts' "GetTotalNumOfWarShips"; the unit header's count of
// that name, every ship, stays for its caller), that are, whose type is a capital ship.
int32_t CountWarShips(const CUnitList& units);
int32_t GetTotalNumOfTransports(const CUnitList& units);
int32_t GetTotalNumOfCapitalShips(const CUnitList& units);
// Sub-units of exactly the type, in every unit.
int32_t GetCount(const CUnitList& units, const CSubUnitDefinition* type);
int32_t GetTotalSubUnitCount(const CUnitList& units);
CFixedPoint GetTotalManpowerStrength(const CUnitList& units);
CFixedPoint GetTotalEquipmentStrength(const CUnitList& units);
int32_t GetTotalTransportWeight(const CUnitList& units);
int32_t GetTotalTransportCapacity(const CUnitList& units);
// Land units' manpower; with children also that of every unit below each listed one, of any class.
CFixedPoint GetTotalLandManpower(const CUnitList& units);
CFixedPoint GetTotalLandManpowerWithChildren(const CUnitList& units);
CFixedPoint GetTotalCombatWidth(const CUnitList& units);
// Fleets 1000 a sub-unit of the type, other units its strength ratio x 100.
CFixedPoint GetSubUnitTypeStrength(const CUnitList& units, const CSubUnitDefinition* type);
// The aggregate types' air attack of the units whose owner is a friend of the country.
CFixedPoint GetFriendlyAirAttack(const CUnitList& units, const CCountryTag& country);
// Of the units whose owner is an enemy of the country: land manpower, fleets' and air groups' equipment, in
// whole points; land sub-units; land targets, a headquarters brigade counting twice.
int32_t CountEnemyArmyStrength(const CUnitList& units, const CCountryTag& country);
int32_t CountEnemyNavalStrength(const CUnitList& units, const CCountryTag& country);
int32_t CountEnemyAirStrength(const CUnitList& units, const CCountryTag& country);
int32_t CountEnemyLandSubUnits(const CUnitList& units, const CCountryTag& country);
int32_t CountEnemyLandTargets(const CUnitList& units, const CCountryTag& country);
// Means over the units, over their sub-units weighted by count, and of the sub-units' types' maximum speed
// (units still breaking off left out); 0 for nothing to divide by.
CFixedPoint GetAverageStrengthRatio(const CUnitList& units);
CFixedPoint GetAverageOrganisation(const CUnitList& units);
CFixedPoint GetAverageMaximumSpeed(const CUnitList& units);
// (the aggregate types' hull - NAVAL_STACK_POS_HULL_LIMIT, not below 0) x NAVAL_STACK_POS_PENALTY_HULL_MULT.
CFixedPoint GetNavalStackingPenalty(const CUnitList& units);
// Every unit of a list that is not empty can engage the other where it stands.
bool CanAllEngage(const CUnitList& units, const CUnit* other, bool airStrike);
// The units' pending damage applied, summed (of the sub-units of one type only with ApplyTypeDamage); the
// destroyed sub-units removed.
CFixedPoint ApplyPendingCombatDamage(const CUnitList& units);
CFixedPoint ApplyTypeDamage(const CUnitList& units, const CSubUnitDefinition& type);
void RemoveDestroyedSubUnits(const CUnitList& units, bool navalOnly);
// Each unit whose country may not enter where it stands takes the access flag (rebels never do); the others keep
// theirs; a unit whose dig-in the peace ends is woken for its hour. A province, a country and the screen controller
// run it over their lists when access changes.
void UpdateAccessFlags(const CUnitList& units);

// The sub-units' types' combat width x (1 + the controlling country's "combat width" modifier), at least 1.000.
CFixedPoint GetCombatWidth(const CUnit& unit);
// The largest air radar range among the unit's sub-units of the AWACS type; 0 without one.
CFixedPoint GetAwacsRadarRange(const CUnit& unit);
// The same, for the country of the index only, and only while it counts the country as a friend; else 0.
CFixedPoint GetOwnAwacsRadarRange(const CUnit& unit, const CCountryTag& country);
