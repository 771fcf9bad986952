// What the unit panel's blocks show of a unit in the same way: the strength and organisation bars and their
// tooltips, the strength value, the counter's pictures and the localised texts they are built from.
#pragma once

#include "core/fixedpoint.h"
#include "core/string.h"

#include <cstdint>

class CFixedWindow;
class CSubUnit;
class CUnit;

namespace unitpanel
{
// The bars' frames, whole percentages: "man_bar", "eqp_bar" (stacked on the manpower part, so its end shows the
// combined strength) and "org_bar".
struct SStrengthBars
{
  int32_t manpower = 0;
  int32_t equipment = 0;
  int32_t organisation = 0;
};
SStrengthBars ComputeStrengthBars(const CUnit& unit);
// Manpower and equipment strength over their maxima; 0 for a maximum of 0.
float ManpowerRatio(const CUnit& unit);
float EquipmentRatio(const CUnit& unit);
// The softness of the unit's aggregate type as a fraction.
float Softness(const CUnit& unit);
// The three bars written into the window's icons.
void WriteStrengthBars(const CFixedWindow* window, const CUnit& unit);

// The same bars of one sub-unit, from its type's softness; a maximum of 0 counts as -1.
SStrengthBars ComputeSubUnitBars(const CSubUnit& subUnit);
void WriteSubUnitBars(const CFixedWindow* window, const CSubUnit& subUnit);
// A regiment's men, a ship's or wing's equipment in per cent, rounded.
CString SubUnitStrengthText(const CSubUnit& subUnit);
// The level of the owner's model that fits the sub-unit best: its index + 1, 1 without one.
int32_t SubUnitModelLevel(const CSubUnit& subUnit);
// The bars' and organisation's tooltips of one sub-unit, as a unit's.
CString SubUnitStrengthBarTooltip(const CSubUnit& subUnit);
CString SubUnitOrganisationTooltip(const CSubUnit& subUnit);
// "counter_type" of the sub-unit's type when the graphics know it, "counter_size" at frame 1.
void WriteSubUnitCounter(const CFixedWindow* window, const CSubUnit& subUnit);

// The tooltip of "man_bar" and "eqp_bar": the manpower line when the unit is soft at all, the equipment line when
// it is not wholly soft.
CString StrengthBarTooltip(const CUnit& unit);
// The tooltip of "org_bar": organisation, morale, default morale and the organisation's change.
CString OrganisationTooltip(const CUnit& unit);
// "§I" and, for a land unit, its men; for another unit its equipment in per cent, rounded.
CString StrengthValue(const CUnit& unit);
// The unit's strength: men for a land unit, its ships or wings otherwise.
CString StrengthText(const CUnit& unit);
// One line per sub-unit: "£" and the type's key (an inline icon), " " and its name.
CString CounterTypeTooltip(const CUnit& unit);
// The size symbols of the unit's counter, as the map counter shows them.
int32_t CounterSizeSymbols(const CUnit& unit);
// The sprite of "counter_type" (that of the first sub-unit's type, when the graphics know it) and the frame of
// "counter_size".
void WriteCounter(const CFixedWindow* window, const CUnit& unit);
// "counter_size"'s tooltip: the kind's name and description, or the brigade's for a counter without symbols.
void CounterSizeTooltip(const CUnit& unit, CString& title, CString& text);

CString Localised(const CString& key);
// Some unit above it has a military AI agent of its own, which then runs this one.
bool HasAgentAbove(const CUnit& unit);
// The localised name of the unit's kind.
CString KindName(const CUnit& unit);
// The fixed-point value with the decimals, rounded half away from zero.
CString Decimals(CFixedPoint value, int decimals);
// Up to three decimals, trailing zeros dropped.
CString Plain(CFixedPoint value);
} // namespace unitpanel
