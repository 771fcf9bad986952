#include "country/country.h"

#include "map/areas.h"
#include "province/province.h"
#include "state/currentgamestate.h"

#include <algorithm>
#include <string_view>

CCountry* CCountryTag::GetCountry() const { return CCountryDataBase::GetInstance()->GetCountry(m_Index); }

COwnerArea* CCountry::GetCapitalArea() const
{
  const CProvince* capital = CCurrentGameState::GetInstance()->GetProvince(m_CapitalId);
  if (m_CapitalId == 0 || capital == nullptr || !capital->GetOwnerArea()->IsValid())
    return nullptr;
  return capital->GetOwnerArea();
}

const CDiplomacyStatus& CCountry::GetRelation(const CCountryTag& other) const
{
  static const CDiplomacyStatus none;
  const int32_t index = other.GetIndex();
  if (index < 0 || static_cast<size_t>(index) >= m_Relations.size())
    return none;
  return m_Relations[static_cast<size_t>(index)];
}

CDiplomacyStatus& CCountry::GetRelation(const CCountryTag& other)
{
  const size_t index = static_cast<size_t>(std::max(other.GetIndex(), 0));
  if (index >= m_Relations.size())
    m_Relations.resize(index + 1);
  return m_Relations[index];
}

void CCountry::SetAtWarWith(const CCountryTag& other, bool war)
{
  GetRelation(other).SetWar(war);
  if (CCountry* country = other.GetCountry())
    country->GetRelation(m_Tag).SetWar(war);
}

bool CCountry::IsEnemy(const CCountryTag& other) const
{
  if (IsRebels() || other.GetTag() == "REB")
    return true;
  return other.GetIndex() != m_Tag.GetIndex() && IsAtWarWith(other);
}

bool CCountry::CanEnterProvince(const CProvince& province) const
{
  const CCountryTag& controller = province.GetController();
  return controller.IsNull() || controller.GetIndex() == m_Tag.GetIndex() || IsEnemy(controller) ||
         GetRelation(controller).HasMilitaryAccess();
}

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
