#include "technology/technology.h"

CTechnologyDataBase* CTechnologyDataBase::GetInstance()
{
  static CTechnologyDataBase instance;
  return &instance;
}

CTechnology* CTechnologyDataBase::GetTechnology(const CString& key) const
{
  const auto it = m_Technologies.find(key);
  return it != m_Technologies.end() ? it->second.get() : nullptr;
}

CTechnologyFolder* CTechnologyDataBase::GetFolder(const CString& key) const
{
  const auto it = m_Folders.find(key);
  return it != m_Folders.end() ? it->second.get() : nullptr;
}

void CTechnologyDataBase::AddTechnology(std::unique_ptr<CTechnology> technology)
{
  const CString key = technology->GetKey();
  m_Technologies[key] = std::move(technology);
}

void CTechnologyDataBase::AddFolder(std::unique_ptr<CTechnologyFolder> folder)
{
  const CString key = folder->GetKey();
  m_Folders[key] = std::move(folder);
}

void CTechnologyDataBase::Clear()
{
  m_Technologies.clear();
  m_Folders.clear();
}
