#include "province/province.h"

#include "country/country.h"
#include "economy/economybuildings.h"
#include "map/map.h"
#include "map/provincetemplate.h"

CString CProvince::GetName() const { return m_Template != nullptr ? m_Template->GetName() : m_Name; }

namespace
{
void MoveBetweenLists(int32_t id, CList<int32_t>* from, CList<int32_t>* to)
{
  if (from != nullptr)
    from->Remove(id);
  if (to != nullptr && !to->Contains(id))
    to->Append(id);
}
} // namespace

void CProvince::SetOwner(const CCountryTag& tag)
{
  CCountry* old = m_Owner.GetCountry();
  CCountry* now = tag.GetCountry();
  MoveBetweenLists(m_Id, old != nullptr && !m_Owner.IsNull() ? &old->GetOwnedProvinces() : nullptr,
                   now != nullptr && !tag.IsNull() ? &now->GetOwnedProvinces() : nullptr);
  m_Owner = tag;
}

void CProvince::SetController(const CCountryTag& tag)
{
  CCountry* old = m_Controller.GetCountry();
  CCountry* now = tag.GetCountry();
  MoveBetweenLists(m_Id, old != nullptr && !m_Controller.IsNull() ? &old->GetControlledProvinces() : nullptr,
                   now != nullptr && !tag.IsNull() ? &now->GetControlledProvinces() : nullptr);
  m_Controller = tag;
}

CEconomyBuilding* CProvince::GetSpecialBuilding() const
{
  CEconomyBuilding* building = m_Economy.GetSpecialBuilding();
  if (building == nullptr || building->GetTemplate() == nullptr ||
      building->GetTemplate()->GetKind() != KEYWORD_SPECIAL_BUILDING || !(building->GetCountry() == m_Controller))
    return nullptr;
  return building;
}

CMapProvince::CMapProvince(int32_t id) : CProvince(id, CString())
{
  CMap* map = GetMap();
  m_Template = map != nullptr ? map->GetTemplate(id) : nullptr;
  if (m_Template != nullptr)
    m_Template->SetProvince(this);
}
