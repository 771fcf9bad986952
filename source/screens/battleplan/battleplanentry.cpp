#include "screens/battleplan/battleplanentry.h"

#include "country/country.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/textbox.h"
#include "ingame/ingameidler.h"
#include "orders/battleplan.h"
#include "screens/battleplan/battleplanwindow.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"
#include "types/flagshield.h"

namespace
{
CString Localised(const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

int32_t LocalCountryIndex()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetLocalCountry().GetIndex() : -1;
}
} // namespace

CBattlePlanEntry::CBattlePlanEntry(CInGameIdler* idler, CBattlePlan* plan, CBattlePlanWindow* window, bool saved)
    : CStandardlistboxItem(idler != nullptr ? idler->GetGui() : nullptr, 0, saved ? SAVED_TEMPLATE : TEMPLATE),
      m_Idler(idler), m_Plan(plan), m_Manager(window)
{
  CFixedWindow* row = GetWindow();
  if (row == nullptr)
    return;
  m_Background = dynamic_cast<CCheckBox*>(row->GetCheckBox("background_button"));
  if (m_Background != nullptr)
    m_Background->AddObserver(&m_BackgroundGlue);
  if (CInstantTextBox* file = row->GetInstantTextBox("file_path"); file != nullptr && !m_Plan->IsCurrent())
    file->SetText(ShownFileName(m_Plan->GetFilePath()));
  m_Visibility = row->GetButton("visibility");
  m_Share = row->GetButton("share_with_allies");
  if (m_Visibility != nullptr)
    m_Visibility->AddObserver(&m_VisibilityGlue);
  if (m_Share != nullptr)
    m_Share->AddObserver(&m_ShareGlue);
}

CBattlePlanEntry::~CBattlePlanEntry()
{
  // The row's elements die with the GUI manager, which may have gone first.
  const CGui* gui = m_Idler != nullptr ? m_Idler->GetGui() : nullptr;
  if (gui == nullptr)
    return;
  if (m_Background != nullptr && gui->IsKnownObject(m_Background))
    m_Background->RemoveObserver(&m_BackgroundGlue);
  if (m_Visibility != nullptr && gui->IsKnownObject(m_Visibility))
    m_Visibility->RemoveObserver(&m_VisibilityGlue);
  if (m_Share != nullptr && gui->IsKnownObject(m_Share))
    m_Share->RemoveObserver(&m_ShareGlue);
}

CString CBattlePlanEntry::ShownFileName(const CString& path)
{
  const std::string text = path.GetStdString();
  const size_t slash = text.rfind('/');
  std::string name = slash == std::string::npos ? text : text.substr(slash + 1);
  const size_t dot = name.find('.');
  if (dot != std::string::npos)
    name.resize(dot);
  return CString(name.c_str());
}

void CBattlePlanEntry::Refresh()
{
  CFixedWindow* row = GetWindow();
  if (row == nullptr || m_Plan == nullptr)
    return;
  const bool own = m_Plan->GetCountry().GetIndex() == LocalCountryIndex();
  if (m_Background != nullptr)
  {
    if (own)
      m_Background->Enable();
    else if (!m_Background->IsDisabled())
      m_Background->Disable();
  }
  if (CInstantTextBox* title = row->GetInstantTextBox("title"))
    title->SetText(m_Plan->GetName());
  if (CIcon* flag = row->GetIcon("flag"))
    if (auto* shield = dynamic_cast<IFlagShield*>(flag->GetSprite()))
      shield->SetFlag(m_Plan->GetCountry().GetIndex(), false);
  if (m_Visibility != nullptr)
  {
    if (m_Plan->IsCurrent())
    {
      if (!m_Visibility->IsVisible())
        m_Visibility->Show();
      m_Visibility->SetFrame(m_Plan->IsVisible() ? 2 : 1);
    }
    else
      m_Visibility->Hide();
  }
  if (m_Share != nullptr)
  {
    const bool player = m_Manager != nullptr && m_Plan->GetCountry().GetIndex() == m_Manager->GetPlayerCountry().GetIndex();
    if (m_Plan->IsCurrent() && player)
    {
      m_Share->Show();
      m_Share->SetFrame(m_Plan->IsShared() ? 2 : 1);
    }
    else
      m_Share->Hide();
  }
}

void CBattlePlanEntry::SetSelected(bool selected)
{
  CStandardlistboxItem::SetSelected(selected);
  OnSelectionSet(selected);
}

void CBattlePlanEntry::OnSelectionSet(bool selected)
{
  if (m_Background != nullptr)
    m_Background->ClearSilently();
  if (m_Manager == nullptr)
    return;
  m_Manager->SetTool(CBattlePlanToolSettings::TOOL_SELECT);
  if (CBattlePlan* current = m_Manager->GetCurrentPlan(); current != nullptr && current->IsCurrent())
  {
    current->DeselectAll();
    current->CancelIcon();
    current->CancelText();
  }
  m_Manager->SelectCurrentPlan();
  m_Manager->OnSavedPlanPicked(m_Plan);
}

void CBattlePlanEntry::OnBackgroundClicked()
{
  if (m_Background != nullptr && m_Background->IsDisabled())
    return;
  if (m_Manager != nullptr)
    m_Manager->PickEntry(this);
  else
    SetSelected(true);
  if (m_Background != nullptr)
    m_Background->SetSilently();
}

void CBattlePlanEntry::OnVisibilityClicked()
{
  if (m_Plan != nullptr)
    m_Plan->SetVisible(!m_Plan->IsVisible());
  Refresh();
}

void CBattlePlanEntry::OnShareClicked()
{
  if (m_Plan == nullptr || m_Manager == nullptr || !m_Plan->IsCurrent() ||
      m_Plan->GetCountry().GetIndex() != m_Manager->GetPlayerCountry().GetIndex())
    return;
  m_Plan->SetShared(!m_Plan->IsShared());
  Refresh();
}

SToolTipText CBattlePlanEntry::GetTooltip(const CGuiObject* element) const
{
  SToolTipText tip;
  if (element == nullptr || m_Plan == nullptr)
    return tip;
  if (element == m_Share)
  {
    tip.title = Localised("BP_TOOLTIP_SHARE_PLAN");
    if (m_Plan->IsShared())
    {
      CString text = Localised("BP_SHARED_WITH");
      const CList<CCountryTag> allies = m_Plan->GetSharedAllies();
      for (const CCountryTag& ally : allies)
      {
        const CCountry* country = ally.GetCountry();
        text = text + "\n- @" + CString(ally.GetTag()) + " " + (country != nullptr ? country->GetName() : CString());
      }
      if (allies.IsEmpty())
        text = text + "\n- \xA7Y" + Localised("NONE") + "\xA7W";
      tip.text = text;
    }
  }
  else if (element == m_Visibility)
    tip.title = Localised("BP_TOOLTIP_VISIBILITY");
  return tip;
}
