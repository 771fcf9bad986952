#include "map/port.h"

#include "map/areas.h"
#include "map/selectionpick.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "state/player.h"
#include "text/localisedtext.h"
#include "unit/unit.h"

#include <vector>

namespace
{
// One decimal, rounded half away from zero.
CString OneDecimal(CFixedPoint value)
{
  const int64_t raw = value.GetRaw();
  const int64_t tenths = raw < 0 ? -((-raw + 50) / 100) : (raw + 50) / 100;
  const int64_t magnitude = tenths < 0 ? -tenths : tenths;
  return CString(tenths < 0 ? "-" : "") + CString(static_cast<int32_t>(magnitude / 10)) + "." +
         CString(static_cast<int32_t>(magnitude % 10));
}

CString Label(const char* key) { return GetText(TEXT_TAG, CString(key)).ToString(GetDisplayGrammar()); }
} // namespace

bool CPort::CanSelect() const { return !m_Units.IsEmpty() && m_Units.GetHeadData()->CanSelect(); }

CString CPort::GetTooltip() const
{
  if (!m_Units.IsEmpty())
    return m_Units.GetHeadData()->GetTooltip();
  const COwnerArea* area = m_Province->GetOwnerArea();
  const int32_t controller = m_Province->GetController().GetIndex();
  return Label("PORT") + "\n" + Label("CONVOY_AREA_EFFICIENCY") +
         area->GetConvoyAreaEfficiency(controller).ToScriptText() + "\n" + Label("CONVOY_USED_EFFICIENCY") +
         OneDecimal(area->GetUsedConvoyEfficiency(controller));
}

void CPort::OnSelect(CSelection& selection)
{
  selection.Forget(*this);
  SetSelected(false);
  const CGameState* state = CCurrentGameState::GetExisting();
  if (m_Units.IsEmpty() || state == nullptr)
    return;
  const int32_t player = state->GetLocalPlayer().GetCountry().GetIndex();
  std::vector<CUnit*> candidates;
  for (CUnit* unit : m_Units)
    if (unit->GetOwner().GetIndex() == player)
      candidates.push_back(unit);
  if (candidates.empty())
    for (CUnit* unit : m_Units)
      candidates.push_back(unit);
  // As if the list turned on each click, its first fleet to the end and the others' behind the player's: the
  // first click passes over the fleet at the head when it is a candidate.
  SelectNextPick(selection, candidates, candidates.front() == m_Units.GetHeadData(), m_LastPicked);
}
