/*
 * Shows one message type's four settings as boxes and writes the boxes back into the type. One
 * table ties each box to its tooltip text and to the type's getter and setter, and every pass over
 * the boxes walks that table. ShowSettings carries values from type to box silently, OnIconChanged
 * carries them from box to type, and both invert them, since a checked box means off.
 */
#include "screens/messagesettings/messagesettingsitem.h"

#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/textbox.h"
#include "messages/messagehandler.h"
#include "text/localisedtext.h"

namespace
{
// Member pointers let the same loop read or write whichever setting a box stands for.
struct SIcon
{
  const char* box;
  const char* tooltip;
  bool (CMessageType::*get)() const;
  void (CMessageType::*set)(bool);
};
constexpr SIcon ICONS[] = {
    {"messageicon_log", "MESSAGE_IS_LOG", &CMessageType::IsLogged, &CMessageType::SetLogged},
    {"messageicon_dialog", "MESSAGE_IS_POPUP", &CMessageType::IsPopup, &CMessageType::SetPopup},
    {"messageicon_map", "MESSAGE_IS_ONMAP", &CMessageType::IsOnMap, &CMessageType::SetOnMap},
    {"messageicon_pause", "MESSAGE_IS_PAUSE", &CMessageType::IsPausePopup, &CMessageType::SetPausePopup}};
} // namespace

CMessageSettingsItem::CMessageSettingsItem(CGui* gui, CMessageType* type, CButtonObserver* entryObserver)
    : CStandardlistboxItem(gui, 0, TEMPLATE), m_Gui(gui), m_Type(type), m_EntryObserver(entryObserver)
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr || m_Type == nullptr)
    return;
  for (const SIcon& icon : ICONS)
    if (CCheckBox* box = GetBox(icon.box))
      box->AddObserver(&m_Glue);
  // The boxes are filled after the observer is attached, so the silent setters matter: a
  // notification from the first box would make OnIconChanged write all four, three of them not yet
  // filled.
  ShowSettings();
  window->SetScope(CString(SCOPE));
  if (CTextBox* text = window->GetTextBox("text"))
    text->SetText(GetText(TEXT_TAG, m_Type->GetName() + "_SETUP").ToString(GetDisplayGrammar()));
  m_Button = window->GetButton("message");
  if (m_Button != nullptr && m_EntryObserver != nullptr)
    m_Button->AddObserver(m_EntryObserver);
}

CMessageSettingsItem::~CMessageSettingsItem()
{
  // The row's elements die with the GUI manager, which may have gone first.
  if (m_Gui == nullptr || GetWindow() == nullptr || !m_Gui->IsKnownObject(GetWindow()))
    return;
  for (const SIcon& icon : ICONS)
    if (CCheckBox* box = GetBox(icon.box))
      box->RemoveObserver(&m_Glue);
  if (m_Button != nullptr && m_EntryObserver != nullptr)
    m_Button->RemoveObserver(m_EntryObserver);
}

CCheckBox* CMessageSettingsItem::GetBox(const char* name) const
{
  return GetWindow() != nullptr ? dynamic_cast<CCheckBox*>(GetWindow()->GetCheckBox(CString(name))) : nullptr;
}

void CMessageSettingsItem::ShowSettings()
{
  if (m_Type == nullptr)
    return;
  for (const SIcon& icon : ICONS)
    if (CCheckBox* box = GetBox(icon.box))
    {
      // Logged true clears the log box, logged false checks it.
      if ((m_Type->*icon.get)())
        box->ClearSilently();
      else
        box->SetSilently();
    }
}

void CMessageSettingsItem::OnIconChanged(CCheckBox*)
{
  if (m_Type == nullptr)
    return;
  for (const SIcon& icon : ICONS)
    if (CCheckBox* box = GetBox(icon.box))
      (m_Type->*icon.set)(!box->IsChecked());
}

bool CMessageSettingsItem::OwnsGuiObject(const CGuiObject* element) const
{
  // The null test matters because GetBox returns null for a missing box, which a null element
  // would otherwise match.
  for (const SIcon& icon : ICONS)
    if (element != nullptr && element == GetBox(icon.box))
      return true;
  return false;
}

SToolTipText CMessageSettingsItem::GetTooltip(const CGuiObject* element) const
{
  SToolTipText tip;
  if (m_Type == nullptr || element == nullptr)
    return tip;
  for (const SIcon& icon : ICONS)
    if (element == GetBox(icon.box))
    {
      LocalisedText text = GetText(TEXT_TAG, CString(icon.tooltip));
      // TRUTH names the setting, not the tick: a checked log box reads MESSAGE_SETTING_FALSE.
      text.SetArgument(CString("TRUTH"),
                       GetText(TEXT_TAG, CString((m_Type->*icon.get)() ? "MESSAGE_SETTING_TRUE" : "MESSAGE_SETTING_FALSE")));
      tip.title = text.ToString(GetDisplayGrammar());
    }
  return tip;
}
