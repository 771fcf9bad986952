// What the unit view tells of a unit's doings and its place under its headquarters: whether its side attacks,
// what it is busy with, how far its headquarters are, and the attrition where it stands.
#pragma once

#include "core/fixedpoint.h"
#include "core/string.h"

class CUnit;

namespace unitpanel
{
// The unit's country attacks in the first battle of its location's kind (land or sea), or, with none there, in
// the first battle of its own; false out of battle.
bool IsAttacking(const CUnit& unit);
// The frame of "unit_activity": 4 attacking, 3 attacked, 2 retreating, 6 delayed, 5 moving, 1 free, 6 held.
int32_t ActivityFrame(const CUnit& unit);
// What "unit_activity" shows the unit doing, and at rest whether a weak or disorganised sub-unit holds it.
CString ActivityTooltip(const CUnit& unit);
// The tooltip of "unitstatus_distance": out of range, a headquarters' own reach, then each headquarters above
// with its distance, coloured by how well it reaches the unit below it.
CString HeadquartersTooltip(const CUnit& unit);
// The attrition its location deals the unit's first sub-unit; false without a location or sub-units.
bool LocationAttrition(const CUnit& unit, CFixedPoint& attrition);
} // namespace unitpanel
