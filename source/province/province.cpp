#include "province/province.h"

#include "map/map.h"
#include "map/provincetemplate.h"

CString CProvince::GetName() const { return m_Template != nullptr ? m_Template->GetName() : m_Name; }

CMapProvince::CMapProvince(int32_t id) : CProvince(id, CString())
{
  CMap* map = GetMap();
  m_Template = map != nullptr ? map->GetTemplate(id) : nullptr;
  if (m_Template != nullptr)
    m_Template->SetProvince(this);
}
