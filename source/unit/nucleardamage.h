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

// The amounts a nuclear strike names on a unit: shared out over its sub-units by their maximum manpower (or
// equipment) strengths as pending damage, each sub-unit's manpower share at most the cap; nothing for a unit
// whose maxima add up to 0 or less. An even spread by strength stands in until the unit model weighs its
// sub-units otherwise.
void DistributeManpowerDamage(CUnit& unit, CFixedPoint damage, CFixedPoint cap);
void DistributeEquipmentDamage(CUnit& unit, CFixedPoint damage);
// What the unit holds now in men and in equipment, as the strike's report counts its losses: the values above.
inline CFixedPoint GetManpowerMeasure(const CUnit& unit) { return GetManpowerValue(unit); }
inline CFixedPoint GetEquipmentMeasure(const CUnit& unit) { return GetEquipmentValue(unit); }
// The sub-units' pending damage applied, as after a combat step; answers the men lost.
CFixedPoint ApplyPendingLosses(CUnit& unit);
