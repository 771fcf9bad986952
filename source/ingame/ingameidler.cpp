#include "ingame/ingameidler.h"

#include "net/session.h"

int32_t CInGameIdler::GetMachineId() const { return CSession::FIRST_MACHINE_ID; }

void CInGameIdler::ClearUnitSelection()
{
  std::vector<CSelectable*> units;
  for (CSelectable* object : m_Selection.GetList())
  {
    const int32_t kind = object->GetSelectionKind();
    if (kind == SELECTION_ARMY || kind == SELECTION_NAVY || kind == SELECTION_AIR)
      units.push_back(object);
  }
  for (CSelectable* unit : units)
    m_Selection.Remove(*unit);
}

void CInGameIdler::RequestUpdate(uint32_t kinds, int32_t provinceId)
{
  for (const SUpdateRequest& request : m_Requests)
    if (request.kinds == kinds && request.provinceId == provinceId)
      return;
  m_Requests.push_back({kinds, provinceId});
}
