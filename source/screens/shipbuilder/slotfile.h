// The player's own layout of a hull's slots, one file per country and hull type in the save folder: the ship's
// name, then one "slotdata" line per slot (CR LF lines).
#pragma once

#include "core/point.h"
#include "core/string.h"

#include <vector>

class CCountry;
class CCountryTag;
class CHistoricalModel;
class CSubUnitDefinition;

// "save games/" + tag + "_" + hull key + "_userslot.txt".
CString GetSlotFilePath(const CCountryTag& country, const CSubUnitDefinition& hull);
// The name line and the design's slots. A double quote in the name is dropped: the file could not be read back.
// False, with one error line naming the path, when the file cannot be written.
bool WriteSlotFile(const CString& path, const CString& name, const CHistoricalModel& design);
// The file's slot lines into the design's slots in order, as many as the design has (its other slots keep theirs);
// a component the country cannot build leaves its slot empty at level 0, a level beyond the country's current model
// of the component becomes that model's. The name read, empty without a name line or a file; false without a file.
bool ReadSlotFile(const CString& path, const CCountry& country, CHistoricalModel& design, CString& name);
// The design's first slots (as many as positions are given) take the positions, and their lines are written to
// the file: the layout a hull's slot icons were moved to. False, with one error line naming the path, when the
// file cannot be written.
bool WriteSlotLayoutFile(const CString& path, CHistoricalModel& design, const std::vector<CPoint<int32_t>>& positions);
