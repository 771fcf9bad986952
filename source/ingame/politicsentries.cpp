#include "ingame/politicsentries.h"

#include "country/country.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/textbox.h"
#include "ingame/ingameidler.h"
#include "politics/politicsdatabase.h"
#include "politics/politicstexts.h"

namespace
{
CGui* GuiOf(const CInGameIdler* idler) { return idler != nullptr ? idler->GetGui() : nullptr; }

// Text boxes and instant text boxes alike: the popup's row has the one, the screen's the other.
void SetText(const CFixedWindow* window, const char* name, const CString& text)
{
  if (CInstantTextBox* instant = window->GetInstantTextBox(name))
    instant->SetText(text);
  else if (CTextBox* box = window->GetTextBox(name))
    box->SetText(text);
}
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

CGovPolicyEntry::CGovPolicyEntry(const CString& rowType, CInGameIdler* idler, const CPoliticsChoice* policy,
                                 bool replaceMode)
    : CStandardlistboxItem(GuiOf(idler), 0, rowType), m_Idler(idler), m_Policy(policy), m_ReplaceMode(replaceMode)
{
  Refresh();
  if (CFixedWindow* window = GetWindow(); window != nullptr && !replaceMode)
    if (CButton* select = window->GetButton("select_button"))
      select->DisableState();
}

void CGovPolicyEntry::Refresh()
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr || m_Policy == nullptr)
    return;
  const CCountryTag player = m_Idler != nullptr ? m_Idler->GetPlayerTag() : CCountryTag();
  SetText(window, "which", GetChoiceName(*m_Policy, player));
  const CPoliticsGroup* group = FindChoiceGroup(CPoliticsDataBase::POLICY_GROUPS, *m_Policy);
  CString category = group != nullptr ? GetPoliticsText(group->GetKey()) : CString();
  category.ToUpper();
  SetText(window, "category", category);
  SetText(window, "info", m_Policy->GetModifier().BuildTooltip(3));
}

SToolTipText CGovPolicyEntry::GetToolTip(const CGuiObject* element) const
{
  SToolTipText tip;
  if (element == nullptr || m_Policy == nullptr)
    return tip;
  const CString name = element->GetName();
  if (name == "which" || name == "info" || name == "select_button" || name == "govphoto")
    tip.title = m_Policy->GetModifier().BuildFullTooltip();
  else if (name == "info_policy_button")
  {
    tip.title = GetPoliticsText(m_Policy->GetKey() + "_desc");
    tip.text = GetPoliticsText("PRESS_TO_WIKI");
  }
  return tip;
}
