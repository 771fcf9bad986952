// The blockade of a port by enemy ships in its sea zone.
#include "province/province.h"

#include "core/log.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"
#include "unit/unit.h"

void CProvince::UpdateBlockade()
{
  if (m_Owner.IsNull() || m_Port == nullptr || GetNavalBaseLevel() <= 0)
  {
    m_Blockaded = false;
    return;
  }
  const CProvince* sea = CCurrentGameState::GetInstance()->GetProvince(GetPortSeaZone());
  int32_t ships = 0;
  if (sea != nullptr)
    for (const CUnit* unit : sea->GetUnits())
      if (unit->IsHostileTo(this))
        ships += unit->GetSubUnitCount();
  m_Blockaded = ships >= 1;
  m_Blockaders.RemoveAll();
  if (m_Blockaded)
  {
    // No setting names the blockade log; the lines go to the debug category when it is on.
    const bool log = IsLogCategoryEnabled(LOG_VAK_DEBUG);
    if (log)
      KLOG(LOG_VAK_DEBUG) << "  blockaded by:" << std::endl;
    for (const CUnit* unit : sea->GetUnits())
    {
      if (!unit->IsHostileTo(this) || m_Blockaders.Contains(unit->GetOwner()))
        continue;
      m_Blockaders.Append(unit->GetOwner());
      if (log)
        KLOG(LOG_VAK_DEBUG) << "  " << unit->GetOwner().GetTag() << std::endl;
    }
  }
  if (CCountry* owner = m_Owner.GetCountry())
    owner->UpdateBlockadedPortShare();
}

void CProvince::UpdateBlockadesOf(const CCountryTag& tag)
{
  const CCountry* country = tag.GetCountry();
  if (country == nullptr)
    return;
  const CGameState& state = *CCurrentGameState::GetInstance();
  for (const int32_t id : country->GetOwnedProvinces())
    if (CProvince* province = state.GetProvince(id))
      province->UpdateBlockade();
}
