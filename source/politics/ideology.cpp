#include "politics/ideology.h"

namespace
{
CIdeologyDataBase* g_IdeologyDataBase = nullptr;
} // namespace

CIdeologyGroup::CIdeologyGroup(const CString& key, const CString& factionName) : m_Key(key)
{
  if (!factionName.IsEmpty())
    m_Faction = std::make_unique<CFaction>(factionName);
}

CIdeologyDataBase* CIdeologyDataBase::GetInstance()
{
  if (g_IdeologyDataBase == nullptr)
    g_IdeologyDataBase = new CIdeologyDataBase;
  return g_IdeologyDataBase;
}

void CIdeologyDataBase::DestroyInstance()
{
  delete g_IdeologyDataBase;
  g_IdeologyDataBase = nullptr;
}

CIdeologyGroup* CIdeologyDataBase::AddIdeologyGroup(const CString& key, const CString& factionName)
{
  m_Groups.push_back(std::make_unique<CIdeologyGroup>(key, factionName));
  return m_Groups.back().get();
}
