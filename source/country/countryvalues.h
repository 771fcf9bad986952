// Free functions over country values: the defence condition's level and the dissent of moving the pride mark.
#pragma once

#include "core/fixedpoint.h"

#include <cstdint>

class CSubUnit;

// The level 5 - value for a stored value of 0 to 5; 0 for any other.
int32_t DefconLevelFromValue(int32_t value);
// "PRIDE_BASE_REDESIGNATION_DISSENT", over (d + 1) when the new sub-unit's model is d ahead of the old one's,
// halved when the new type has the greater "hull"; 0 when either is missing.
CFixedPoint GetPrideDissentCost(const CSubUnit* oldPride, const CSubUnit* newPride);
