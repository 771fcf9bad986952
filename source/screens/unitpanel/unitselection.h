// How the unit panel's blocks select units through the in-game controller.
#pragma once

#include <vector>

class CInGameIdler;
class CUnit;

namespace unitpanel
{
// The branch-selection query: Ctrl held, as on the map.
bool IsBranchRequested(const CInGameIdler& controller);
// The unit and every unit below it, depth first.
void CollectBranch(CUnit& unit, std::vector<CUnit*>& branch);
// The selection cleared, the unit selected and the camera centred on it; with the branch query true a land unit's
// whole branch is selected with it.
void SelectOnly(CInGameIdler& controller, CUnit& unit);
} // namespace unitpanel
