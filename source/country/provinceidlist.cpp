/*
 * Both copies change in the same call, the linked list first, so walks over either see the same
 * entries.
 */
#include "country/provinceidlist.h"

#include <algorithm>

void CProvinceIdList::Append(int32_t id)
{
  m_List.Append(id);
  m_Ids.push_back(id);
}

bool CProvinceIdList::Remove(int32_t id)
{
  if (!m_List.Remove(id))
    return false;
  // The list's success means the array holds the id too; erasing at end() would be undefined.
  m_Ids.erase(std::find(m_Ids.begin(), m_Ids.end(), id));
  return true;
}

void CProvinceIdList::RemoveAll()
{
  m_List.RemoveAll();
  m_Ids.clear();
}

void CProvinceIdList::Assign(const std::vector<int32_t>& ids)
{
  m_List.RemoveAll();
  for (const int32_t id : ids)
    m_List.Append(id);
  m_Ids = ids;
}

bool CProvinceIdList::Contains(int32_t id) const { return std::find(m_Ids.begin(), m_Ids.end(), id) != m_Ids.end(); }
