// Queries of a unit over its sub-units and its chain of command, kept beside the unit rather than in its
// header, which nearly every file of the game includes.
#pragma once

#include "core/fixedpoint.h"
#include "core/string.h"

#include <cstdint>

class CUnit;

// The sub-units' strength and organisation ratios as fractions, averaged; 0 and 0 without sub-units.
void GetAverageStrengthAndOrganisation(const CUnit& unit, float& strength, float& organisation);
// The trait effects of the kind for the terrain: those of the unit's own leader, plus half of the parent's sum
// where the parent's headquarters reach the unit (a reach below 0 counts as 0).
CFixedPoint GetLeaderTerrainTraitValue(const CUnit& unit, int32_t kind, const CString& terrain);
