// The steps of a unit's hour and day that read or keep its fighting state (unit/unitcombatstate.h): digging in
// and losing it, the way out of an encirclement, a leader's momentum running out, the fitness of support
// sub-units that the aggregate type follows, and a stale map object made again.
#pragma once

#include "core/fixedpoint.h"

class CUnit;

// The hour: a land unit cut off clears the flag once it has somewhere to fall back to.
void CheckEncirclement(CUnit& unit);
// The hour: dig-in is lost on the move, and by every unit of a country at peace.
void LoseDigIn(CUnit& unit);
bool LosesDigIn(const CUnit& unit);
// The hour: a map object marked stale is made again and the unit set where it stands.
void RefreshStaleGraphics(CUnit& unit);
// The hourly checks: a land unit's support sub-units (no combat width) whose fitness changed since the last
// look are noted, and the aggregate type is made again once for any change.
void CheckSupportFitness(CUnit& unit);
bool HasSupportFitnessChange(const CUnit& unit);
// Work for the hour or its checks from the steps above (the sleep rule asks it).
bool HasCombatStateWork(const CUnit& unit);

// The day: a land unit standing still out of battle and ashore, its country at war, digs in by 1.000 while
// below UNIT_DIGIN_CAP and its country's technology's "dig_in_cap".
void DigIn(CUnit& unit);
// The cap of the unit's country: the define and its technology's share.
CFixedPoint GetDigInCap(const CUnit& unit);
// The day: a land unit's leader loses his momentum once the unit has gone MOMENTUM_INACTIVITY_DAYS whole days
// without entering a battle.
void ExpireMomentum(CUnit& unit);
