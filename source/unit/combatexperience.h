// The experience a unit and its leaders gain from the battles it fights.
#pragma once

#include "core/fixedpoint.h"

class CUnit;

// An amount of 0 is worked out from the enemy sides the unit faces (their sub-units by their organisation); at
// most 12.000, with a draw of 0 to 5 whole points added and the branch's factor, the unit's sub-units gain it
// (a ship only while it has an opponent), its leader a share, and each parent's leader of the same branch a
// share of the share before. No enemy faced: nothing, and no draw.
void GainCombatExperience(CUnit& unit, CFixedPoint amount);
