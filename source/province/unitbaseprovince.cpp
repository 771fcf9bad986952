#include "province/unitbaseprovince.h"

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
  // The player's units in the list's order, from the second on; a lone unit is picked at once.
  m_Cursor = (m_Cursor + 1) % static_cast<int32_t>(own.size());
  CUnit* unit = own[static_cast<size_t>(m_Cursor)];
  if (selection.CanAdd(*unit))
    selection.Add(*unit);
}
