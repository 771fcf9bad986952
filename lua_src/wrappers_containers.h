// The wrappers of the engine's arrays and lists that scripts reach: the four arrays' checked element access,
// the AI's request queue's removals, and the sub-unit list a script fills for a construction command.
#pragma once

#include "ai/ai.h"
#include "core/array.h"
#include "core/list.h"
#include "wrappers_checks.h"

#include <cstdint>

class CSubUnitDefinition;

// A script fills it and hands it to a unit construction command.
using SubUnitList = CList<const CSubUnitDefinition*>;

namespace kestrel_lua
{
// CArrayFloat, CArrayFix, CArrayFix64, CArrayInt: "GetAt" and "SetAt" with the index checked.
template <typename T>
const T& GetArrayElement(const CArray<T>& array, uint32_t index)
{
  CheckWrapperIndex("GetAt", index, static_cast<int64_t>(array.size()));
  return array[index];
}

template <typename T>
void SetArrayElement(CArray<T>& array, uint32_t index, const T& value)
{
  CheckWrapperIndex("SetAt", index, static_cast<int64_t>(array.size()));
  array[index] = value;
}

// CList_CSubUnitConstructionEntry "RemoveHead", "RemoveTail": the first or last element not removed yet.
// While the list is locked (walked) it is only flagged and stays linked. False when none is left.
bool RemoveFirstRequest(CList<CSubUnitConstructionEntry>& list);
bool RemoveLastRequest(CList<CSubUnitConstructionEntry>& list);
// "Remove": the first element of the entry's sub-unit type and priority; the sequence number does not count.
bool RemoveRequest(CList<CSubUnitConstructionEntry>& list, const CSubUnitConstructionEntry& entry);

// "GetHeadData", "GetTailData": the first or last element; an empty list raises the script's error.
CSubUnitConstructionEntry& GetFirstRequest(CList<CSubUnitConstructionEntry>& list);
CSubUnitConstructionEntry& GetLastRequest(CList<CSubUnitConstructionEntry>& list);

// SubUnitList "Append" and "RemoveAll".
void AppendSubUnit(SubUnitList& list, const CSubUnitDefinition* type);
void RemoveAllSubUnits(SubUnitList& list);
} // namespace kestrel_lua
