// The pick among the units of a place the player clicks (a port, a unit base): machine-local, so that the
// place's own list, which game logic walks, keeps its order on every machine.
#pragma once

#include "map/selectable.h"
#include "script/id.h"

#include <vector>

// The one after the unit picked last, or, when that one is no candidate now, the second when the first candidate
// heads the place's list and the first otherwise; the pick joins the selection when it may.
template <typename TUnit>
void SelectNextPick(CSelection& selection, const std::vector<TUnit*>& candidates, bool headIsFirst, CID& lastPicked)
{
  size_t next = headIsFirst ? 1 % candidates.size() : 0;
  for (size_t index = 0; index < candidates.size(); ++index)
    if (!lastPicked.IsNull() && candidates[index]->GetId() == lastPicked)
      next = (index + 1) % candidates.size();
  TUnit* unit = candidates[next];
  lastPicked = unit->GetId();
  if (selection.CanAdd(*unit))
    selection.Add(*unit);
}
