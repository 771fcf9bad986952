// Whether the units standing in a province may hold one hostile to it, answered from its count of units by
// country before any unit is read.
#pragma once

class CProvince;

// False only where no unit standing in the province can be hostile to it (CUnit::IsHostileTo): a unit is hostile
// only when its country is an enemy of the controller, and each country with units here is asked once.
bool MayHoldUnitHostileTo(const CProvince& province);
