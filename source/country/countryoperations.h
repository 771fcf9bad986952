// Small operations on a country that the screens, the production view and the developer console ask for.
#pragma once

#include "core/fixedpoint.h"
#include "core/list.h"
#include "core/string.h"
#include "types/countrytag.h"

#include <cstdint>

#include <vector>

class CCountry;
class CSubUnitDefinition;
class CUnit;

// The country's armies (land units from divisions up), in the unit list's order.
CList<CUnit*> GetArmies(const CCountry& country);
// The fog of war over the target lifts for the days from today. The target is its entry's key: a second removal for
// one target moves the date of its entry, which keeps its place.
void RemoveFogOfWar(CCountry& country, const CCountryTag& target, int32_t days);
// The localised text of the tag's letters followed by "_map": the country's name on the map.
CString GetMapName(const CCountry& country);
// The messages' text variables of the country emptied.
void ClearTextVariables(CCountry& country);
// The localised name of the country's government; a puppet's in the "_vassal" form where the texts hold one.
CString GetGovernmentName(const CCountry& country);
// The men one of each type costs at the country's present technology levels (the reserve penalty with reserve,
// the cost never below 0.050 of the type's), times the factor rounded to thousandths.
CFixedPoint GetManpowerCost(const CCountry& country, const std::vector<const CSubUnitDefinition*>& types, bool reserve,
                            float factor);
// Writes the country's colour into the write folder's copy of its definition file: the lines of the file as
// read, each whose key is exactly "color" replaced by the colour's three components times 255. The data folder
// is never written. False when the country has no definition file or it cannot be read or written.
bool SaveColorToFile(const CCountry& country);
