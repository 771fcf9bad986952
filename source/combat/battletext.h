// The text pieces the battles' messages, info lines and views are made of: lists joined with ", " and the
// localised "AND" before the last entry, the countries of units, and a modifier's line.
#pragma once

#include "core/fixedpoint.h"
#include "core/list.h"
#include "core/string.h"

#include <vector>

class CUnit;

// "a", "a AND b", "a, b AND c".
CString JoinBattleList(const std::vector<CString>& entries);
// The names of the units' distinct owner countries in the units' order, the rebels under their own name.
CString FormatCountryNames(const CList<CUnit*>& units);
// label + ": ", red, yellow or green by the sign of value × weight, "+" before a positive value, the value with
// two decimals and "§W%".
CString FormatModifierLine(const CString& label, CFixedPoint value, CFixedPoint weight);
