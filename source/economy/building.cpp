#include "economy/building.h"

CBuildingDataBase* CBuildingDataBase::GetInstance()
{
  static CBuildingDataBase instance;
  return &instance;
}

CBuildingDataBase::CBuildingDataBase() { Clear(); }

CBuilding* CBuildingDataBase::GetBuildingFromIndex(int32_t index) const
{
  if (index < 0 || index >= GetBuildingCount())
    return nullptr;
  return m_Buildings[static_cast<size_t>(index)].get();
}

CBuilding* CBuildingDataBase::GetBuilding(const CString& key) const
{
  for (size_t i = m_Buildings.size(); i-- > 1;)
    if (m_Buildings[i]->GetKey() == key)
      return m_Buildings[i].get();
  return nullptr;
}

CBuilding* CBuildingDataBase::AddBuilding(const CString& key, bool onMap)
{
  m_Buildings.push_back(std::make_unique<CBuilding>(key, GetBuildingCount(), onMap));
  return m_Buildings.back().get();
}

void CBuildingDataBase::Clear()
{
  m_Buildings.clear();
  m_Buildings.push_back(std::make_unique<CBuilding>("nobuilding", 0, false));
  m_NavalBase = m_AirBase = m_Buildings.front().get();
}
