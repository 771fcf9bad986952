#include "country/country.h"

#include <string_view>

CCountry* CCountryTag::GetCountry() const { return CCountryDataBase::GetInstance()->GetCountry(m_Index); }

CCountryDataBase* CCountryDataBase::GetInstance()
{
  static CCountryDataBase instance;
  return &instance;
}

CCountryDataBase::CCountryDataBase() { Clear(); }

CCountry* CCountryDataBase::GetCountry(int32_t index) const
{
  if (index < 0 || index >= GetCountryCount())
    return nullptr;
  return m_Countries[static_cast<size_t>(index)].get();
}

CCountryTag CCountryDataBase::GetCountryByTag(const CString& text) const
{
  if (text.GetLength() < 3)
    return CCountryTag();
  for (size_t i = 1; i < m_Countries.size(); ++i)
  {
    const CString& tag = m_Countries[i]->GetCountryTag().GetTag();
    if (tag.GetLength() >= 3 &&
        EqualsAsciiCaseFolded(std::string_view(tag.GetBuffer(), 3), std::string_view(text.GetBuffer(), 3)))
      return m_Countries[i]->GetCountryTag();
  }
  return CCountryTag();
}

CCountry* CCountryDataBase::AddCountry(const CString& tag)
{
  m_Countries.push_back(std::make_unique<CCountry>(CCountryTag(tag, GetCountryCount())));
  return m_Countries.back().get();
}

void CCountryDataBase::Clear()
{
  m_Countries.clear();
  m_Countries.push_back(std::make_unique<CCountry>(CCountryTag()));
}
