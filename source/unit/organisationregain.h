// What the hour's organisation regain gives a unit, split from its use so that the hourly roster can tell a unit
// the regain would leave as it is (and let it sleep) from one it would change.
#pragma once

#include "core/fixedpoint.h"

class CSubUnit;
class CUnit;

// The hour's amount before the sub-units' own rules: supplies, infrastructure, officers, a crowded base and the
// modifiers; -1.000 without supplies.
CFixedPoint GetHourlyRegainAmount(const CUnit& unit);
// The skill of the army that commands the unit, by its headquarters' reach; 0 for any other unit.
CFixedPoint GetRegainLeaderBonus(const CUnit& unit);
// Whether the unit regains at all this hour: out of battle, not aboard a fleet at sea, not held in reserve.
bool TakesOrganisationRegain(const CUnit& unit);
// The sub-unit's organisation after a regain of the amount with the leader's bonus.
CFixedPoint RegainedOrganisation(const CSubUnit& subUnit, CFixedPoint amount, CFixedPoint bonus);
// The hour's regain would leave the organisation of every sub-unit as it is.
bool RegainChangesNothing(const CUnit& unit);
