#include "unit/subunitdefinition.h"

CSubUnitDataBase* CSubUnitDataBase::GetInstance()
{
  static CSubUnitDataBase instance;
  return &instance;
}

CSubUnitDefinition* CSubUnitDataBase::GetDefinition(int32_t index) const
{
  if (index < 0 || index >= GetCount())
    return nullptr;
  return m_Definitions[static_cast<size_t>(index)].get();
}

CSubUnitDefinition* CSubUnitDataBase::GetDefinition(const CString& key) const
{
  for (const auto& definition : m_Definitions)
    if (definition->GetKey() == key)
      return definition.get();
  return nullptr;
}

CSubUnitDefinition* CSubUnitDataBase::AddDefinition(const CString& key)
{
  if (CSubUnitDefinition* existing = GetDefinition(key))
    return existing;
  m_Definitions.push_back(std::make_unique<CSubUnitDefinition>(key, GetCount()));
  return m_Definitions.back().get();
}
