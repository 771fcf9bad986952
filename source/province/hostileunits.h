// Whether the units standing in a province hold one hostile to it, and whether they may, answered from its count of
// units by country before any unit is read.
#pragma once

class CProvince;

// False only where no unit standing in the province can be hostile to it (CUnit::IsHostileTo): a unit is hostile
// only when its country is an enemy of the controller, and each country with units here is asked once.
bool MayHoldUnitHostileTo(const CProvince& province);
// Whether a unit standing in the province is hostile to it (CUnit::IsHostileTo), by a walk of its units.
bool HasUnitHostileTo(const CProvince& province);
