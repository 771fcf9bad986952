#include "ingame/politicsentries.h"

#include "country/country.h"
#include "ingame/ingameidler.h"
#include "politics/politicsdatabase.h"

namespace
{
CGui* GuiOf(const CInGameIdler* idler) { return idler != nullptr ? idler->GetGui() : nullptr; }
} // namespace

CMinisterItem::CMinisterItem(const CString& rowType, CInGameIdler* idler, const CCountryTag& country,
                             const CPoliticsGroup* position)
    : CStandardlistboxItem(GuiOf(idler), 0, rowType), m_Idler(idler), m_Country(country), m_Position(position)
{
}

CCountryTag CMinisterItem::GetCountry() const
{
  if (!m_Country.IsNull() || m_Idler == nullptr)
    return m_Country;
  return m_Idler->GetPlayerTag();
}

const CMinister& CMinisterItem::GetMinister() const
{
  const CCountry* country = CCountryDataBase::GetInstance()->GetCountry(GetCountry());
  if (country == nullptr || m_Position == nullptr)
    return CMinister::GetNull();
  const std::vector<const CMinister*>& ministers = country->GetMinisters();
  const auto index = static_cast<size_t>(m_Position->GetIndex());
  return index < ministers.size() && ministers[index] != nullptr ? *ministers[index] : CMinister::GetNull();
}

CGovPolicyEntry::CGovPolicyEntry(const CString& rowType, CInGameIdler* idler, const CPoliticsChoice* policy)
    : CStandardlistboxItem(GuiOf(idler), 0, rowType), m_Policy(policy)
{
}
