#include "politics/ideology.h"

#include "text/localisedtext.h"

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

CIdeologyDataBase::CIdeologyDataBase() { m_Ideologies.push_back(std::make_unique<CIdeology>(CString(), 0)); }

const CIdeology* CIdeologyDataBase::GetIdeologyByIndex(int32_t index) const
{
  return index >= 0 && index < GetIdeologyCount() ? m_Ideologies[static_cast<size_t>(index)].get() : nullptr;
}

const CIdeology* CIdeologyDataBase::GetIdeology(const CString& key) const
{
  for (const std::unique_ptr<CIdeology>& ideology : m_Ideologies)
    if (ideology->GetKey() == key)
      return ideology.get();
  return nullptr;
}

const CIdeology* CIdeologyDataBase::AddIdeology(const CString& key, const CIdeologyGroup* group)
{
  if (const CIdeology* existing = GetIdeology(key))
    return existing;
  m_Ideologies.push_back(std::make_unique<CIdeology>(key, GetIdeologyCount(), group));
  return m_Ideologies.back().get();
}

void CIdeologyDataBase::Clear()
{
  m_Groups.clear();
  m_Ideologies.resize(1);
}

CString CIdeology::GetPartyName(const CCountry&) const
{
  return GetText(TEXT_TAG, m_Key).ToString(GetDisplayGrammar());
}
