#include "technology/technology.h"

#include "modifier/flexiblemodifier.h"

CTechnologyDataBase* CTechnologyDataBase::GetInstance()
{
  static CTechnologyDataBase* const instance = []
  {
    static CTechnologyDataBase database;
    // Flexible modifier texts name technologies and folders by their display names.
    SetFlexibleModifierNameLookup(EFlexibleNameKind::TECHNOLOGY, [](const CString& key) -> const CString*
    {
      const CTechnology* technology = GetInstance()->GetTechnology(key);
      return technology != nullptr ? &technology->GetName() : nullptr;
    });
    SetFlexibleModifierNameLookup(EFlexibleNameKind::TECHNOLOGY_FOLDER, [](const CString& key) -> const CString*
    {
      const CTechnologyFolder* folder = GetInstance()->GetFolder(key);
      return folder != nullptr ? &folder->GetName() : nullptr;
    });
    return &database;
  }();
  return instance;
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

CTechnology* CTechnologyDataBase::GetTechnology(int32_t index) const
{
  if (index < 0 || index >= GetTechnologyCount())
    return nullptr;
  return m_TechnologyOrder[static_cast<size_t>(index)];
}

void CTechnologyDataBase::AddTechnology(std::unique_ptr<CTechnology> technology)
{
  const CString key = technology->GetKey();
  std::unique_ptr<CTechnology>& slot = m_Technologies[key];
  if (slot != nullptr)
    technology->SetIndex(slot->GetIndex());
  else
  {
    technology->SetIndex(GetTechnologyCount());
    m_TechnologyOrder.push_back(nullptr);
  }
  m_TechnologyOrder[static_cast<size_t>(technology->GetIndex())] = technology.get();
  slot = std::move(technology);
}

void CTechnologyDataBase::AddFolder(std::unique_ptr<CTechnologyFolder> folder)
{
  const CString key = folder->GetKey();
  std::unique_ptr<CTechnologyFolder>& slot = m_Folders[key];
  folder->SetIndex(slot != nullptr ? slot->GetIndex() : static_cast<int32_t>(m_Folders.size()) - 1);
  slot = std::move(folder);
}

void CTechnologyDataBase::Clear()
{
  m_Technologies.clear();
  m_TechnologyOrder.clear();
  m_Folders.clear();
}
