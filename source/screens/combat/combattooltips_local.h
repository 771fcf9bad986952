// The blocks that the combat view's row tooltips share.
#pragma once

#include "combat/battlemodifier.h"
#include "core/fixedpoint.h"
#include "core/string.h"

#include <cstdint>
#include <vector>

namespace combatview
{
CString Localised(const char* key);
// The manpower line when the type is soft at all, the equipment line when not wholly soft; parts in thousandths
// of a percent.
CString StrengthBlock(int32_t softness, int64_t manpower, int64_t equipment);
CString OrganisationLine(CFixedPoint organisation);
// The attack and defence totals in percent, then one line per battle modifier coloured by sign.
CString ModifierLines(CFixedPoint attack, CFixedPoint defence, const std::vector<SBattleModifier>& modifiers);
} // namespace combatview
