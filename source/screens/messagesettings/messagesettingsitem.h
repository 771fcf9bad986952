// CMessageSettingsItem: a row of the in-game menu's message settings page, from the template "message_entry": the
// type's "_SETUP" text, its "message" button, and four boxes for the log, the popup, the text on the map and the
// pause. A checked box turns its setting off; a change of any box writes all four into the type at once.
#pragma once

#include "gui/listbox.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"

class CButton;
class CCheckBox;
class CGui;
class CGuiObject;
class CMessageType;

class CMessageSettingsItem : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "message_entry";
  static constexpr const char* SCOPE = "message_setting_item";

  // The type is the message handler's, kept for the whole run. The entry observer hears the "message" button.
  CMessageSettingsItem(CGui* gui, CMessageType* type, CButtonObserver* entryObserver);
  ~CMessageSettingsItem() override;

  // The four boxes from the type, without notifications.
  void ShowSettings();
  void OnIconChanged(CCheckBox*);
  bool OwnsGuiObject(const CGuiObject* element) const;
  SToolTipText GetTooltip(const CGuiObject* element) const;
  CMessageType* GetType() const { return m_Type; }
  CButton* GetMessageButton() const { return m_Button; }
  CCheckBox* GetBox(const char* name) const;

private:
  CGui* m_Gui;
  CMessageType* m_Type;
  CButtonObserver* m_EntryObserver;
  CButton* m_Button = nullptr;
  CCheckBoxObserverGlue<CMessageSettingsItem> m_Glue{this,    nullptr, nullptr, nullptr, nullptr, nullptr,
                                                     &CMessageSettingsItem::OnIconChanged};
};
