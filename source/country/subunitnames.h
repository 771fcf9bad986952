// A free name for a sub-unit raised by a rebel faction, which need only differ from the names of its own
// sub-units.
#pragma once

#include "core/string.h"

class CCountry;
class CProvince;
class CRebelFaction;
class CSubUnitDefinition;

// As CCountry::GetSubUnitName; with a faction a numbered candidate is free when no sub-unit of the faction's
// units bears it, whatever the country's other units are named.
CString GetSubUnitName(CCountry& country, const CSubUnitDefinition* type, const CProvince* home,
                       const CRebelFaction* rebels);
