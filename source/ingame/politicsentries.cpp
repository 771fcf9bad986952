/*
 * Fills two kinds of list row, one for a minister in a government position and one for a policy.
 * Both constructors build the row's window from the template named by rowType and then call
 * Refresh, which writes the texts that depend on game state. Tooltips are worked out on request
 * from the hovered element's name. The rows look their data up again through the pointers they
 * were given, so the position, minister and policy must outlive them.
 */
#include "ingame/politicsentries.h"

#include "country/country.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/textbox.h"
#include "ingame/ingameidler.h"
#include "politics/ideology.h"
#include "politics/minister.h"
#include "politics/ministertype.h"
#include "politics/politicstexts.h"

namespace
{
// Used while the base class is being built, so a row made without a screen gets a null GUI instead
// of a crash.
CGui* GuiOf(const CInGameIdler* idler) { return idler != nullptr ? idler->GetGui() : nullptr; }

// Text boxes and instant text boxes alike: the popup's row has the one, the screen's the other.
void SetText(const CFixedWindow* window, const char* name, const CString& text)
{
  // A name the window has in neither form is skipped, so a template may leave out boxes.
  if (CInstantTextBox* instant = window->GetInstantTextBox(name))
    instant->SetText(text);
  else if (CTextBox* box = window->GetTextBox(name))
    box->SetText(text);
}
} // namespace

CMinisterItem::CMinisterItem(const CString& rowType, CInGameIdler* idler, const CCountryTag& country,
                             const CGovernmentPosition* position, const CMinister* fixed, bool replaceMode)
    : CStandardlistboxItem(GuiOf(idler), 0, rowType), m_Idler(idler), m_Country(country), m_Position(position),
      m_Fixed(fixed), m_ReplaceMode(replaceMode), m_Template(rowType)
{
  if (CFixedWindow* window = GetWindow())
  {
    // Title and button label depend only on constructor arguments, so they are set here and not in
    // Refresh.
    if (position != nullptr)
      SetText(window, "title", GetPoliticsText(position->GetKey()));
    if (CButton* replace = window->GetButton("replace_minister"))
      replace->SetText(GetPoliticsText(replaceMode ? "REPLACE_MINISTER_B" : "SELECT"));
  }
  Refresh();
}

CCountryTag CMinisterItem::GetCountry() const
{
  // A row without a country of its own asks for the player's tag on each call, and so follows it
  // if it changes.
  if (!m_Country.IsNull() || m_Idler == nullptr)
    return m_Country;
  return m_Idler->GetPlayerTag();
}

const CMinister& CMinisterItem::GetMinister() const
{
  // With no country or position the null minister is returned, so callers test IsReal instead of a
  // pointer.
  const CCountry* country = CCountryDataBase::GetInstance()->GetCountry(GetCountry());
  if (country == nullptr || m_Position == nullptr)
    return CMinister::GetNull();
  return country->GetMinister(m_Position->GetIndex());
}

const CMinister& CMinisterItem::GetShownMinister() const { return m_Fixed != nullptr ? *m_Fixed : GetMinister(); }

bool CMinisterItem::HasReplacement(const CCountry& country, const CGovernmentPosition& position)
{
  // The holder is excluded by address, so ministers must be compared as the same objects and not
  // as copies. One other minister with an allowed ideology who can take the position is enough.
  const CMinister& holder = country.GetMinister(position.GetIndex());
  for (const CMinister* minister : country.GetPossibleMinisters())
    if (minister != nullptr && minister != &holder && minister->GetIdeology() != nullptr &&
        country.GetGovernment().AllowsIdeology(minister->GetIdeology()) && minister->CanTakePosition(position.GetIndex()))
      return true;
  return false;
}

void CMinisterItem::Refresh()
{
  CFixedWindow* window = GetWindow();
  const CMinister& shown = GetShownMinister();
  if (window == nullptr)
    return;
  // Showing the row's window shows every child: the colour is hidden again on each refresh.
  CIcon* legend = window->GetIcon("legend_color");
  const bool coloured = shown.IsReal() && shown.GetIdeology() != nullptr;
  if (legend != nullptr && coloured != legend->IsVisible())
  {
    if (coloured)
      legend->Show();
    else
      legend->Hide();
  }
  // Texts and button are redone only when a different minister object is shown. The legend must be
  // handled before this return, because it needs hiding even when the minister is unchanged.
  if (&shown == m_LastShown)
    return;
  m_LastShown = &shown;
  if (!shown.IsReal())
  {
    // With no real minister, only the list template gets the regency text and blank boxes; rows of
    // other templates keep their texts, and the button is left alone.
    if (m_Template == LIST_TEMPLATE)
    {
      SetText(window, "name", GetPoliticsText("REGENCY_COUNCIL"));
      SetText(window, "personality", CString());
      SetText(window, "ability", CString());
    }
    return;
  }
  CString name = shown.GetName();
  name.ToUpper();
  // The literal is split because a hex escape takes every hex digit that follows: "\xA7C" would be
  // read as one character code. The prefix is added after the upper-casing, which therefore
  // touches only the name.
  SetText(window, "name", CString("\xA7") + "C" + name);
  // The personality belongs to a position, so without a position, or with an invalid type, its box
  // is blanked.
  const CMinisterType* personality = m_Position != nullptr ? shown.GetPersonality(m_Position->GetIndex()) : nullptr;
  if (personality != nullptr && !personality->IsValid())
    personality = nullptr;
  SetText(window, "personality", personality != nullptr ? personality->GetName() : CString());
  if (legend != nullptr && coloured)
    legend->SetHighlight(shown.GetIdeology()->GetColor());
  if (m_Position != nullptr)
    SetText(window, "ability", personality != nullptr ? personality->BuildTooltip(2) : CString());
  CButton* replace = window->GetButton("replace_minister");
  if (!m_ReplaceMode || replace == nullptr)
    return;
  // A shown minister who is not the holder is a candidate, so the button is on. For the holder it
  // is off if he is a moral leader, and otherwise on only if somebody could replace him.
  const CCountry* country = CCountryDataBase::GetInstance()->GetCountry(GetCountry());
  bool enable = false;
  // Positions carry no "changeable" flag yet: every one is.
  if (m_Position == nullptr || country == nullptr)
    enable = false;
  else if (&shown != &GetMinister())
    enable = true;
  else if (shown.IsMoralLeader())
    enable = false;
  else
    enable = HasReplacement(*country, *m_Position);
  if (enable)
    replace->EnableState();
  else
    replace->DisableState();
}

SToolTipText CMinisterItem::GetToolTip(const CGuiObject* element) const
{
  SToolTipText tip;
  if (element == nullptr)
    return tip;
  // Unlike GetShownMinister, a fixed minister that is not real gives way to the position's holder.
  // The result may be the null minister, which is why the ideology is tested below.
  const CMinister* about = m_Fixed != nullptr && m_Fixed->IsReal() ? m_Fixed
                           : m_Position != nullptr                  ? &GetMinister()
                                                                    : nullptr;
  const CString name = element->GetName();
  if (name == "legend_color")
  {
    if (about != nullptr && about->GetIdeology() != nullptr)
      tip.title = about->GetIdeology()->GetPartyNameWithIdeology(GetCountry());
  }
  else if (name == "replace_minister")
  {
    // An enabled button gets no title; a disabled one explains why it cannot be used.
    const auto* button = dynamic_cast<const CButton*>(element);
    if (button != nullptr && button->IsDisabledState())
      tip.title = GetPoliticsText(about != nullptr && about->IsMoralLeader() ? "MORAL_LEADER" : "NO_REPLACE_MINISTER");
  }
  else if (about != nullptr)
  {
    if (name == "name" && m_Position != nullptr)
    {
      tip.title = GetPoliticsText(m_Position->GetKey());
      tip.text = GetPoliticsText(m_Position->GetKey() + "_desc");
    }
    else if (about->IsMoralLeader())
      tip.title = GetPoliticsText("MORAL_LEADER");
  }
  // The picture name goes on a new line below whatever text was set, for each element of the row.
  if (about != nullptr)
    tip.text = tip.text + "\n" + about->GetPictureName();
  return tip;
}

CGovPolicyEntry::CGovPolicyEntry(const CString& rowType, CInGameIdler* idler, const CPoliticsChoice* policy,
                                 bool replaceMode)
    : CStandardlistboxItem(GuiOf(idler), 0, rowType), m_Idler(idler), m_Policy(policy), m_ReplaceMode(replaceMode)
{
  Refresh();
  // Outside replace mode the row only displays the policy, so its select button is switched off.
  if (CFixedWindow* window = GetWindow(); window != nullptr && !replaceMode)
    if (CButton* select = window->GetButton("select_button"))
      select->DisableState();
}

void CGovPolicyEntry::Refresh()
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr || m_Policy == nullptr)
    return;
  // Without a screen the choice is named for a default tag. Unlike the minister row, this one
  // rewrites its texts on each refresh.
  const CCountryTag player = m_Idler != nullptr ? m_Idler->GetPlayerTag() : CCountryTag();
  SetText(window, "which", GetChoiceName(*m_Policy, player));
  // A policy that belongs to no group gets an empty category.
  const CPoliticsGroup* group = FindChoiceGroup(*m_Policy);
  CString category = group != nullptr ? GetPoliticsText(group->GetKey()) : CString();
  category.ToUpper();
  SetText(window, "category", category);
  SetText(window, "info", m_Policy->BuildTooltip(3));
}

SToolTipText CGovPolicyEntry::GetToolTip(const CGuiObject* element) const
{
  SToolTipText tip;
  if (element == nullptr || m_Policy == nullptr)
    return tip;
  // Elements not named below get an empty tooltip.
  const CString name = element->GetName();
  if (name == "which" || name == "info" || name == "select_button" || name == "govphoto")
    tip.title = m_Policy->BuildFullTooltip();
  else if (name == "info_policy_button")
  {
    tip.title = GetPoliticsText(m_Policy->GetKey() + "_desc");
    tip.text = GetPoliticsText("PRESS_TO_WIKI");
  }
  return tip;
}
