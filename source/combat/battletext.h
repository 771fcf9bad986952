// The text pieces the battles' messages, info lines and views are made of: lists joined with ", " and the
// localised "AND" before the last entry, the countries of units, and a modifier's line.
#pragma once

#include "core/fixedpoint.h"
#include "core/list.h"
#include "core/string.h"

#include <initializer_list>
#include <utility>
#include <vector>

class CCombat;
class CSubUnit;
class CUnit;

// The localised text of the key, each argument set by its name, in the display grammar.
CString BattleText(const char* key, std::initializer_list<std::pair<const char*, CString>> arguments = {});
// That text as an info line of the battle; nothing without a battle.
void AddBattleInfoLine(CCombat* battle, const char* key,
                       std::initializer_list<std::pair<const char*, CString>> arguments = {});

// "a", "a AND b", "a, b AND c".
CString JoinBattleList(const std::vector<CString>& entries);
// Each sub-unit as its owner's flag, its type's sprite and its name in yellow; the plain list without colour.
CString FormatSubUnitList(const CList<CSubUnit*>& subUnits);
CString FormatSubUnitListPlain(const CList<CSubUnit*>& subUnits);
// The names of the units' distinct owner countries in the units' order, the rebels under their own name.
CString FormatCountryNames(const CList<CUnit*>& units);
// label + ": ", red, yellow or green by the sign of value × weight, "+" before a positive value, the value with
// two decimals and "§W%".
CString FormatModifierLine(const CString& label, CFixedPoint value, CFixedPoint weight);
// A manpower strength as men, 100 a point: in full below 100,000 ("12,045"), then thousands ("150K"), from
// 2,000,000 millions with two decimals ("2.50M").
CString FormatManpower(CFixedPoint strength);
