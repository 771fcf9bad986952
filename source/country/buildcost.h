// A country's price of a building: the building's cost raised by the country's building cost modifier, which a
// walk over many buildings looks up once instead of once a building.
#pragma once

#include "core/fixedpoint.h"

#include <cstdint>

class CBuilding;
class CCountry;
class CProvince;

// The country's building cost modifier in thousandths.
int64_t GetBuildCostModifier(const CCountry& country);
// The building's cost under that modifier: CCountry::GetBuildCost.
CFixedPoint ScaleBuildCost(const CBuilding& building, int64_t modifier);
// The province's daily upkeep (CProvince::CalcUpkeep) under its controller's building cost modifier, for a walk
// over one controller's provinces.
CFixedPoint CalcUpkeepUnder(const CProvince& province, int64_t costModifier);
