// What a nuclear impact asks of the units in its province: what their sub-units are worth in men and in money,
// and the blow put on them as pending damage, which the impact then applies as after a combat step. Free
// functions over the unit, since the unit's own header is included nearly everywhere.
#pragma once

#include "core/fixedpoint.h"

class CUnit;

// Per sub-unit 0.010 x manpower strength x the type's manpower cost / the type's maximum strength; 0 without
// sub-units. A type of maximum strength 0 counts -0.001, what the division by 0 gives.
CFixedPoint GetManpowerValue(const CUnit& unit);
// Per sub-unit 0.010 x equipment strength x the type's money cost / the sub-unit's maximum equipment strength.
CFixedPoint GetEquipmentValue(const CUnit& unit);
// The amount shared out as pending equipment damage by the sub-units' maximum equipment strengths; the
// truncated rest is lost. Nothing for a unit whose maxima add up to 0 or less.
void SpreadEquipmentDamage(CUnit& unit, CFixedPoint amount);
// The whole blow on every sub-unit: manpower and organisation damage, or, for a unit that may not retreat or
// fights to the death, both as losses of men (and then dissent at home for each sub-unit of the latter).
void AddDamageToEverySubUnit(CUnit& unit, CFixedPoint manpower, CFixedPoint organisation);
