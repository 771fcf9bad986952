// Queries of a unit over its sub-units and its chain of command, kept beside the unit rather than in its
// header, which nearly every file of the game includes.
#pragma once

#include "core/fixedpoint.h"
#include "core/string.h"

#include <cstdint>

class CTerrain;
class CUnit;

// The sub-units' strength and organisation ratios as fractions, averaged; 0 and 0 without sub-units.
void GetAverageStrengthAndOrganisation(const CUnit& unit, float& strength, float& organisation);
// What the unit weighs in battle: each sub-unit's type value (CSubUnitDefinition::GetCombatValue) scaled by its
// strength ratio, summed; organisation does not count, so a tired fleet still counts as the threat it will be.
CFixedPoint GetCombatStrength(const CUnit& unit);
// The trait effects of the kind for the terrain: those of the unit's own leader, plus half of the parent's sum
// where the parent's headquarters reach the unit (a reach below 0 counts as 0).
CFixedPoint GetLeaderTerrainTraitValue(const CUnit& unit, int32_t kind, const CString& terrain);
// The same for the terrain's key, which is taken only when the chain of command has a leader.
CFixedPoint GetLeaderTerrainTraitValue(const CUnit& unit, int32_t kind, const CTerrain& terrain);
// One of the unit's battles (bombings only with includeBombings) has countries on the other side, or does not
// hold the unit on either side at all.
bool HasEngagedEnemy(const CUnit& unit, bool includeBombings);
// The unit's path ends in a province held by an enemy of its country.
bool IsAdvancingOnEnemy(const CUnit& unit);
// The local player's country fights on a side of one of the unit's battles.
bool IsPlayerInvolvedInCombat(const CUnit& unit);
