#include "economy/economybuildings.h"

CEconomyBuildingTemplateDataBase* CEconomyBuildingTemplateDataBase::GetInstance()
{
  static CEconomyBuildingTemplateDataBase instance;
  return &instance;
}

CEconomyBuildingTemplate* CEconomyBuildingTemplateDataBase::FindTemplate(const CString& key) const
{
  const auto it = m_Templates.find(key);
  return it != m_Templates.end() ? it->second.get() : nullptr;
}

void CEconomyBuildingTemplateDataBase::AddTemplate(std::unique_ptr<CEconomyBuildingTemplate> buildingTemplate)
{
  const CString key = buildingTemplate->GetKey();
  m_Templates[key] = std::move(buildingTemplate);
}

void CEconomyBuildingTemplateDataBase::Clear() { m_Templates.clear(); }
