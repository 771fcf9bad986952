#include "politics/rebeltype.h"

CRebelTypeDataBase* CRebelTypeDataBase::GetInstance()
{
  static CRebelTypeDataBase database;
  return &database;
}

CRebelType* CRebelTypeDataBase::GetRebelType(const CString& key) const
{
  for (const std::unique_ptr<CRebelType>& type : m_Types)
    if (type->GetKey() == key)
      return type.get();
  return nullptr;
}

CRebelType* CRebelTypeDataBase::AddRebelType(const CString& key)
{
  if (CRebelType* known = GetRebelType(key))
    return known;
  m_Types.push_back(std::make_unique<CRebelType>(key));
  return m_Types.back().get();
}
