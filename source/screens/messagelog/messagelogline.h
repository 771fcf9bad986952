// CMessageListboxItem: one line of the message log, from the template "logtext": its "messagelogbutton" carries the
// line's text and, clicked, runs the message's answer (a message with a callback calls it; a plain one nothing);
// right-clicked, it opens the settings window of the message's type at the mouse. Each line owns its own copy of
// the message.
#pragma once

#include "gui/listbox.h"
#include "gui/observers.h"

#include <memory>

class CButton;
class CGui;
class CInGameIdler;
class CMessage;

class CMessageListboxItem : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "logtext";

  // The controller is not owned; without one the right click opens nothing.
  CMessageListboxItem(CInGameIdler* idler, const CMessage& message);
  ~CMessageListboxItem() override;

  void SetLineText(const CString& text);
  CButton* GetLineButton() const { return m_Button; }
  const CMessage& GetMessage() const { return *m_Message; }
  void OnClicked();
  void OnRightClicked(CButton*);

private:
  CInGameIdler* m_Idler;
  CGui* m_Gui;
  std::unique_ptr<CMessage> m_Message;
  CButton* m_Button = nullptr;
  CButtonObserverGlue<CMessageListboxItem> m_Glue{
      this, &CMessageListboxItem::OnClicked, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
      &CMessageListboxItem::OnRightClicked};
};
