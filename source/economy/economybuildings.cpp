#include "economy/economybuildings.h"

#include "modifier/flexiblemodifier.h"

CEconomyBuildingTemplateDataBase* CEconomyBuildingTemplateDataBase::GetInstance()
{
  static CEconomyBuildingTemplateDataBase* const instance = []
  {
    static CEconomyBuildingTemplateDataBase database;
    // Flexible modifier texts name production templates by their display names.
    SetFlexibleModifierNameLookup(EFlexibleNameKind::ECONOMY_BUILDING, [](const CString& key) -> const CString*
    {
      const CEconomyBuildingTemplate* buildingTemplate = GetInstance()->FindTemplate(key);
      return buildingTemplate != nullptr ? &buildingTemplate->GetName() : nullptr;
    });
    return &database;
  }();
  return instance;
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
