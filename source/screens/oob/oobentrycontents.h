// What a row of the order-of-battle browser shows of its unit or sub-unit: the plate and name, the standing flags
// of an army, the strength bars, the supply and nuclear icons placed by the unit's kind, a theatre's objectives
// held, a navy's or air unit's mission, a division's combat values, the activity and the counter. The refresh
// only reads the unit and runs for every row shown in every frame.
#pragma once

#include <cstdint>

class CFixedWindow;
class CSubUnit;
class CUnit;

namespace oob
{
// The window template of a row's contents.
inline constexpr const char* ENTRY_TEMPLATE = "oob_actual_entry";

// The plate by the unit's kind and the name, then the details.
void FillOOBUnitEntryWindow(CFixedWindow* window, const CUnit& unit);
// A dragged sub-unit's name and counter.
void FillOOBSubUnitEntryWindow(CFixedWindow* window, const CSubUnit& subUnit);
// Everything but the plate and the name.
void UpdateOOBEntryDetails(CFixedWindow* window, const CUnit& unit);

// The whole per cent of the plan's objective provinces that the unit's country controls; -1 without objectives.
int32_t ObjectivesHeldPercent(const CUnit& unit);
} // namespace oob
