// The steps of a unit's day beside its order, supply and attrition (unit/unitdailysteps.cpp), and two of its hour:
// the morale a retreat costs every unit where it falls back from, and the battles it has moved away from.
#pragma once

class CAir;
class CUnit;

// A land unit's men rotate out in peace time by its country's "MODIFIER_PEACETIME_MANPOWER_ROTATION" (a year's
// share of each sub-unit's maximum manpower a day), and each sub-unit's morale drifts toward its country's
// national unity's share of its type's default morale by a MORALE_SCALE0th of the gap.
void RotateAndDriftMorale(CUnit& unit);
// A retreating land unit costs every unit in its province, of every country, morale in each sub-unit: its
// country's national unity (a hundredth) of the type's default morale, over MORALE_SCALE0.
void LowerMoraleAroundRetreat(const CUnit& unit);
// While what a fleet carries weighs more than it can carry, the first carried unit that still has sub-units loses
// its first; a carried unit left without any is queued for deletion.
void DropCarriedOverload(CUnit& unit);
bool IsCarryingOverload(const CUnit& unit);
// An air group whose base lies in enemy hands moves to the nearest air base of its country or an ally (the first of
// equal distances, its country's first, then its allies' in country order) with a rebase order there; with none
// it is queued for deletion.
void CheckAirBase(CAir& air);
// The unit leaves every battle fought in a province that is neither its own nor a neighbour of it.
void LeaveDistantCombats(CUnit& unit);
bool HasDistantCombat(const CUnit& unit);
