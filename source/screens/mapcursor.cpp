// The in-game screen's cursor: what a drag, the target picking, or the selection and the province under the mouse
// call for. The indices are those of the application's cursor set.
#include "screens/ingamescreen.h"

#include "orders/battleplanmanager.h"
#include "orders/battleplantools.h"
#include "province/province.h"
#include "screens/battleplan/battleplanwindow.h"
#include "screens/provincetester.h"
#include "system/mouse.h"
#include "unit/unit.h"

#include <vector>

namespace
{
// The values are passed straight to SetCursor and compared with GetCursorIndex, so each must stay
// the index of its cursor in the set. The gaps are indices not used here.
enum ECursor : int32_t
{
  CURSOR_NORMAL = 0,
  CURSOR_DRAG = 3,
  CURSOR_SELECTED = 4,
  CURSOR_NO_MOVE = 5,
  CURSOR_MOVE = 6,
  CURSOR_TARGET_VALID = 10,
  CURSOR_TARGET_NOT_VALID = 11,
  CURSOR_EMBARK = 12,
};

bool IsUnitKind(int32_t kind) { return kind == SELECTION_ARMY || kind == SELECTION_NAVY || kind == SELECTION_AIR; }

// An army of the selection that a fleet of its own country in the province would take aboard.
bool MayEmbark(const std::vector<const CUnit*>& units, const CProvince& province)
{
  // One matching pair of army and fleet is enough. The fleet's owner is compared with the army's
  // owner, not with the player, and CanLoadUnit decides whether it takes the army.
  for (const CUnit* army : units)
    if (army->IsArmy())
      for (const CUnit* unit : province.GetUnits())
        if (const CNavy* fleet = unit->AsNavy();
            fleet != nullptr && fleet->GetOwner() == army->GetOwner() && fleet->CanLoadUnit(*army))
          return true;
  return false;
}
} // namespace

void CInGameScreen::UpdateCursor()
{
  if (m_Mouse == nullptr)
    return;
  const CSelection& selection = GetSelection();
  const CSelectable* first = selection.IsEmpty() ? nullptr : selection.GetList().GetHeadData();
  int32_t cursor = CURSOR_NORMAL;
  // The order of the branches is the priority: a drag wins over target picking, and picking wins
  // over whatever is selected.
  if (IsDragging())
    cursor = CURSOR_DRAG;
  else if (first == nullptr || !m_TargetTesters.empty())
  {
    if (!m_TargetTesters.empty())
    {
      // Starting from the hovered check keeps the && chain from dereferencing a null province. One
      // null or refusing tester makes the target invalid, the same rule DeployToTargetProvince
      // applies to the click.
      bool accepted = m_HoveredProvince != nullptr;
      for (const std::unique_ptr<CProvinceTester>& tester : m_TargetTesters)
        accepted = accepted && tester != nullptr && tester->Accepts(*m_HoveredProvince);
      cursor = accepted ? CURSOR_TARGET_VALID : CURSOR_TARGET_NOT_VALID;
    }
  }
  else if (IsUnitKind(first->GetSelectionKind()))
  {
    std::vector<const CUnit*> units;
    for (const CSelectable* object : selection.GetList())
      if (const auto* unit = dynamic_cast<const CUnit*>(object))
        units.push_back(unit);
    // The open check comes first because it guards the use of m_BattlePlanWindow.
    const bool toolHeld = IsBattlePlanWindowOpen() &&
                          m_BattlePlanWindow->GetManager().GetToolSettings().GetTool() !=
                              CBattlePlanToolSettings::TOOL_SELECT;
    // The first unit's owner stands for the whole selection.
    const bool own = !units.empty() && units.front()->GetOwner() == GetPlayerTag();
    if (toolHeld)
      cursor = CURSOR_SELECTED;
    else if (own && m_HoveredProvince != nullptr && MayEmbark(units, *m_HoveredProvince))
      cursor = CURSOR_EMBARK;
    else if (!own || m_HoveredProvince == nullptr)
      cursor = CURSOR_SELECTED;
    else
    {
      cursor = CURSOR_NO_MOVE;
      // One unit that can enter is enough: if one of three can, the move cursor shows.
      for (const CUnit* unit : units)
        if (unit->CanMoveInto(m_HoveredProvince))
          cursor = CURSOR_MOVE;
    }
  }
  if (cursor != m_Mouse->GetCursorIndex())
    m_Mouse->SetCursor(cursor);
}
