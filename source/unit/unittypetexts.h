// The texts of a unit type that the screens show: its short name and description, its stat table, its name cut
// to a width, the short form of a stat value and the name of its weapon category. Free functions beside the
// unit type, whose header much of the game includes. Every key is looked up when called; a key without a text
// shows as itself.
#pragma once

#include "core/fixedpoint.h"
#include "core/string.h"

#include <cstdint>

class CFont;
class CSubUnitDefinition;

// The text of the key followed by "_short", and by "DESCR".
CString GetShortName(const CSubUnitDefinition& type);
CString GetTypeDescription(const CSubUnitDefinition& type);
// The text of any key.
CString GetKeyText(const CString& key);
// One line of a stat table, or the empty text for a value of 0: prefix, label, colour (yellow when neutral,
// else green when good for the unit, red when not), "+" for a positive value with showPlus, the value,
// "§W ", the suffix and " \n".
CString AppendStatLine(const CString& prefix, bool showPlus, const char* label, CFixedPoint value, bool positiveIsGood,
                       int32_t decimals, const CString& suffix, bool neutral);
// The type's 42 stat lines that are not 0, then its night, fort, river and amphibious adjusters, then one line
// per terrain of the map whose adjuster says something.
CString BuildToolTip(const CSubUnitDefinition& type, const CString& prefix, bool showPlus);
// The name, cut until it is narrower than the width in the font, with ".." after a cut.
CString GetNameFittingWidth(const CSubUnitDefinition& type, const CFont& font, int32_t width);
// No decimals from 2.000 on, or within 0.090 of a whole number; else two.
CString FormatStatValue(CFixedPoint value);
CString GetSpeedText(const CSubUnitDefinition& type);
// "CATEGORY_WING", "_LAND", "_NAVAL", "_ASW", "_AEW"; empty for any other category.
CString GetWeaponCategoryName(const CSubUnitDefinition& type);
