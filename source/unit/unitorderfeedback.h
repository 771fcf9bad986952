// What the map shows of an order given on it: a projection at the target ("legal_selection_projection",
// "illegal_selection_projection") that fades away by itself. The screen that shows the map sets the hook and
// takes it away when it goes; without one nothing is shown. The unit code sits below the map's graphics.
#pragma once

#include <functional>

class CProvince;
class CUnit;

using UnitOrderProjectionHook = std::function<void(const CUnit& unit, const CProvince& target, const char* type)>;

// The owner names who set the hook: only it takes it away again.
void SetUnitOrderProjectionHook(const void* owner, UnitOrderProjectionHook hook);
void ClearUnitOrderProjectionHook(const void* owner);
void ShowUnitOrderProjection(const CUnit& unit, const CProvince& target, const char* type);
