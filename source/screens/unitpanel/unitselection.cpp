/*
 * Replaces the current selection by one unit and moves the camera to it, adding the units below it
 * when Ctrl is held and it is a land unit.
 */
#include "screens/unitpanel/unitselection.h"

#include "ingame/ingameidler.h"
#include "province/province.h"
#include "system/keyboard.h"
#include "unit/unit.h"

namespace unitpanel
{
bool IsBranchRequested(const CInGameIdler& controller)
{
  CKeyboard* keyboard = controller.GetKeyboard();
  return keyboard != nullptr && keyboard->IsCtrlDown();
}

void CollectBranch(CUnit& unit, std::vector<CUnit*>& branch)
{
  // The unit goes in before its children: A with children B and D, and C below B, gives A, B, C,
  // D.
  branch.push_back(&unit);
  for (CUnit* child : unit.GetChildren())
    if (child != nullptr)
      CollectBranch(*child, branch);
}

void SelectOnly(CInGameIdler& controller, CUnit& unit)
{
  controller.Deselect(nullptr);
  controller.Select(&unit);
  if (const CProvince* location = unit.GetLocation())
    controller.CenterOnProvinceIndex(location->GetId());
  if (!IsBranchRequested(controller) || !unit.IsArmy())
    return;
  std::vector<CUnit*> branch;
  CollectBranch(unit, branch);
  for (CUnit* member : branch)
    controller.Select(member);
}
} // namespace unitpanel
