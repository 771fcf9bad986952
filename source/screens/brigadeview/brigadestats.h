// The label/value rows the details view of one brigade, ship or air wing lists: its statistics by kind, its
// components, its adjusters by situation and terrain, and its technology slots. Built once when the view opens.
#pragma once

#include "core/string.h"

#include <vector>

class CSubUnit;
class CUnitAdjuster;

namespace brigadeview
{
struct SStatRow
{
  CString label;
  CString value;
};

// The header, the values every sub-unit has and those of its kind (land, naval, air tested in turn), a ship's
// components after the count of them.
std::vector<SStatRow> BuildStatRows(const CSubUnit& subUnit);
// An empty row, the night, fort, river and amphibious adjusters, one per terrain of the map, an empty row, the
// models header and one row per technology slot.
std::vector<SStatRow> BuildAdjusterAndModelRows(const CSubUnit& subUnit);
// A row per value other than zero, attack, defence, movement then attrition: "prefix kind" and the signed percentage
// (attrition as it is, not times 100), two decimals.
void AddAdjusterRows(std::vector<SStatRow>& rows, const CString& prefix, const CUnitAdjuster& adjuster);
} // namespace brigadeview
