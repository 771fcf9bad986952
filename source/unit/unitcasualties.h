// What an army's battle losses give back to, and take from, its controlling country: a share of the men lost
// returns to the manpower pool, and the officers fall with them.
#pragma once

#include "core/fixedpoint.h"

class CUnit;

// The men the army lost (as its sub-units' pending damage answers them): the country's casualty trickle-back
// share of their cost returns to its manpower pool, which stays at 0 or above.
void ReturnCasualties(CUnit& army, CFixedPoint loss);
// The officers of the army's type that the loss costs, shared over its sub-units, by the combat loss define.
void LoseOfficersOfType(CUnit& army, CFixedPoint loss);
// The controlling country's officer pool falls by the amount, not below 0.
void LoseOfficers(CUnit& army, CFixedPoint amount);
