// The blockade of a port by enemy ships in its sea zone.
#include "province/province.h"

#include "core/log.h"
#include "province/blockadeshares.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "map/map.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"
#include "unit/unit.h"

void CProvince::SetBlockaded(bool blockaded)
{
  // A sea zone with ships updates its ports every hour: the map hears only of a change.
  if (m_Blockaded == blockaded)
    return;
  m_Blockaded = blockaded;
  if (CMap* map = GetMap())
    map->OnBlockadeChanged(*this);
}

void CProvince::UpdateBlockade()
{
  if (m_Owner.IsNull() || m_Port == nullptr || GetNavalBaseLevel() <= 0)
  {
    SetBlockaded(false);
    return;
  }
  const CProvince* sea = CCurrentGameState::GetInstance()->GetProvince(GetPortSeaZone());
  int32_t ships = 0;
  if (sea != nullptr)
    for (const CUnit* unit : sea->GetUnits())
      if (unit->IsHostileTo(this))
        ships += unit->GetSubUnitCount();
  SetBlockaded(ships >= 1);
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
    CBlockadeShareScope::UpdateShareOf(*owner);
}

namespace
{
CBlockadeShareScope* s_OpenShareScope = nullptr;
} // namespace

CBlockadeShareScope::CBlockadeShareScope() : m_Open(s_OpenShareScope == nullptr)
{
  if (m_Open)
    s_OpenShareScope = this;
}

CBlockadeShareScope::~CBlockadeShareScope()
{
  if (!m_Open)
    return;
  s_OpenShareScope = nullptr;
  // By tag: a country's record may have gone since its port was updated.
  for (const CCountryTag& tag : m_Owners)
    if (CCountry* owner = tag.GetCountry())
      owner->UpdateBlockadedPortShare();
}

void CBlockadeShareScope::UpdateShareOf(CCountry& owner)
{
  CBlockadeShareScope* scope = s_OpenShareScope;
  const int32_t index = owner.GetCountryTag().GetIndex();
  if (scope == nullptr || index < 0)
  {
    owner.UpdateBlockadedPortShare();
    return;
  }
  const auto at = static_cast<size_t>(index);
  if (at >= scope->m_Noted.size())
    scope->m_Noted.resize(at + 1, false);
  if (scope->m_Noted[at])
    return;
  scope->m_Noted[at] = true;
  scope->m_Owners.push_back(owner.GetCountryTag());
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
