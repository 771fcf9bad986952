/*
 * Gives scripts the removals and end reads of the request queue and the filling of the sub-unit
 * list. The three removals share one walk, which differs in its starting end and in an optional
 * match, and which passes over flagged nodes so that a repeated removal reaches the next live one.
 */
#include "wrappers_containers.h"

namespace kestrel_lua
{
namespace
{
// A flagged node is gone for the script, though it stays linked until the walk ends.
bool RemoveFirstLive(CList<CSubUnitConstructionEntry>& list, bool fromTail,
                     bool (*matches)(const CSubUnitConstructionEntry&, const CSubUnitConstructionEntry&),
                     const CSubUnitConstructionEntry* entry)
{
  for (auto* node = fromTail ? list.GetTail() : list.GetHead(); node != nullptr;
       node = fromTail ? node->previous : node->next)
  {
    // With no matches function the entry is not read, so the head and tail removals may pass null
    // for both.
    if (node->removed || (matches != nullptr && !matches(node->value, *entry)))
      continue;
    list.RemoveAt(node);
    return true;
  }
  return false;
}

bool SameTypeAndPriority(const CSubUnitConstructionEntry& a, const CSubUnitConstructionEntry& b)
{
  return a.pUnit == b.pUnit && a.nPrio == b.nPrio;
}
} // namespace

bool RemoveFirstRequest(CList<CSubUnitConstructionEntry>& list) { return RemoveFirstLive(list, false, nullptr, nullptr); }

bool RemoveLastRequest(CList<CSubUnitConstructionEntry>& list) { return RemoveFirstLive(list, true, nullptr, nullptr); }

bool RemoveRequest(CList<CSubUnitConstructionEntry>& list, const CSubUnitConstructionEntry& entry)
{
  return RemoveFirstLive(list, false, SameTypeAndPriority, &entry);
}

CSubUnitConstructionEntry& GetFirstRequest(CList<CSubUnitConstructionEntry>& list)
{
  // Index 0 is below any size but 0, so just an empty list raises the error.
  CheckWrapperIndex("GetHeadData", 0, list.GetSize());
  return list.GetHeadData();
}

CSubUnitConstructionEntry& GetLastRequest(CList<CSubUnitConstructionEntry>& list)
{
  CheckWrapperIndex("GetTailData", 0, list.GetSize());
  return list.GetTailData();
}

void AppendSubUnit(SubUnitList& list, const CSubUnitDefinition* type) { list.Append(type); }

void RemoveAllSubUnits(SubUnitList& list) { list.RemoveAll(); }
} // namespace kestrel_lua
