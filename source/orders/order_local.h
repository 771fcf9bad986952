// What the orders' files share: the current hour, a unit's base province and the planning of a unit's way.
#pragma once

#include "core/date.h"

class CPathFind;
class CProvince;
class CUnit;

// The game's current date and hour; the start of time while no game exists.
CTorDate GetOrderHour();
// The province of the unit's base; null without a base or for a base in no province.
CProvince* GetBaseProvince(const CUnit& unit);
// The policy's way from where the unit stands to the province becomes its path; false, the path kept, without
// one.
bool PlanUnitPath(const CPathFind& policy, CUnit& unit, CProvince* target);
// The policy's way between the two provinces on the unit's path, in its place with replace, else appended; false,
// the path kept, without one.
bool AddUnitPathLeg(const CPathFind& policy, CUnit& unit, CProvince* from, CProvince* to, bool replace);
// Where the null order sends the air group home: its base province for an idle group away from it, out of
// battle and not moving; null otherwise.
CProvince* IdleAirGroupHome(const CUnit& unit);
// The null order's hourly step for the unit that holds it: an idle air group away from its base takes the plain
// search's way home.
void StepNullOrder(CUnit& unit);
