// The unit arrows the map makes from province paths: a unit's route (the in-game screen's arrows of units),
// and a unit's supply line from the province that supplies it. Each arrow
// comes in the map's arrow layer, placed at its first province and registered there, shown with its progress
// full; the caller owns it. Null without the arrow type, or for a path too short to give an arrow.
#pragma once

#include "core/string.h"

#include <cstdint>
#include <vector>

class CConvoy;
class CProvince;
class CTorGraphicalMap;
class CUnit;
class CUnitArrow;

// The layer of the graphical map that holds the arrows: drawn below the far height after the counters, from the
// queue the provinces' placement fills, so that overlapping arrows come in the same order every time.
inline constexpr int32_t UNIT_ARROW_LAYER = 19;

// From the unit's spot in its province through the centres of the path's further provinces (the first is the
// unit's own); a fleet or a carried army ends at the last province's port, an air unit or an air-carried
// army at its air base when it has one. Each end is drawn out by 5 along its segment. Two provinces at least.
CUnitArrow* CreateUnitPathArrow(CTorGraphicalMap& map, const CUnit& unit, const std::vector<int32_t>& provinces,
                                const CString& type);
// Through the centres of the provinces (the wrap crossed the short way) and on by a quarter of the last segment,
// in whole map units: the battle plans' automation paths. The caller's list owns it, not the layer, and must go
// before the map. Two provinces at least.
CUnitArrow* CreateProvincePathArrow(CTorGraphicalMap& map, const std::vector<int32_t>& provinces, const CString& type);
// From the supplier's unit spot, shifted by 2 × index on both axes so that lines leaving one province lie
// apart, in ten equal whole steps to the centre of the unit's province: "moveArrow" while supplied in full,
// "attackArrow" without supplies, "SupplyWarningArrow" between. Bold, placed at the supplier.
CUnitArrow* CreateUnitSupplyArrow(CTorGraphicalMap& map, const CUnit& unit, const CProvince* supplier, int32_t index);
// A convoy's sea path from its start: one arrow, and one more after each step across the map's seam, each placed
// at the province it leaves from, `drop` under the ground and owned by the caller; a supply convoy's lie 3 apart
// from the others. "moveArrow" for a convoy that is no supply convoy or whose daily deliveries reach what its
// destination holds, "SupplyWarningArrow" for one that reaches a fiftieth of it, else "attackArrow". None for a
// convoy without a path.
std::vector<CUnitArrow*> CreateConvoyArrows(CTorGraphicalMap& map, const CConvoy& convoy, float drop);
