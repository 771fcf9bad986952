#include "province/unitbaseprovince.h"

#include "map/selectionpick.h"
#include "state/currentgamestate.h"
#include "state/player.h"
#include "unit/unit.h"

#include <vector>

CString CUnitBaseProvince::GetTooltip() const
{
  return GetUnits().IsEmpty() ? CString() : GetUnits().GetHeadData()->GetTooltip();
}

void CUnitBaseProvince::OnSelect(CSelection& selection)
{
  selection.Remove(*this);
  const CGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr)
    return;
  const int32_t player = state->GetLocalPlayer().GetCountry().GetIndex();
  std::vector<CUnit*> own;
  for (CUnit* unit : GetUnits())
    if (unit->GetOwner().GetIndex() == player)
      own.push_back(unit);
  if (own.empty())
    return;
  // The rotation as if the list turned: each click moves the first based unit to the end and the other
  // countries' units behind the player's, and picks the first. The list itself keeps its order on every machine,
  // so the turn is followed by the unit picked last: the one after it comes next, and the first click, or one
  // after that unit left, picks the second of the player's units when the list starts with one of them and the
  // first otherwise.
  SelectNextPick(selection, own, GetUnits().GetHeadData()->GetOwner().GetIndex() == player, m_LastPicked);
}
