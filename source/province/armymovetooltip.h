// The first section of a province's map tooltip while the player has an army selected: why the army cannot or
// should not go there, and when it would arrive. Display code: it reads the game and changes nothing of it.
#pragma once

#include "core/fixedpoint.h"

class CProvince;
class CString;
class CUnit;
struct SProvinceTooltipContext;

// Appends the section to the main text for the army over the province (target: the province the army would make
// for), with the screen's selection and arrows of the context. True when the arrival estimate was written, and
// then the section is the whole tooltip.
bool AppendArmyMovement(const CProvince& province, const CProvince& target, const CUnit& army,
                        const SProvinceTooltipContext& context, CString& main);

// The army's speed for one step from the province to its neighbour (thousandths): the unit's own speed where it
// stands, with the neighbour's terrain, the leaders' terrain traits and a sea or river crossing.
CFixedPoint GetArmyStepSpeed(const CUnit& army, const CProvince& from, const CProvince& to);
