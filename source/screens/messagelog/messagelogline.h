// CMessageListboxItem: one line of the message log, from the template "logtext": its "messagelogbutton" carries the
// line's text and, clicked, runs the message's answer (a message with a callback calls it; a plain one nothing).
// Each line owns its own copy of the message.
#pragma once

#include "gui/listbox.h"
#include "gui/observers.h"

#include <memory>

class CButton;
class CGui;
class CMessage;

class CMessageListboxItem : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "logtext";

  CMessageListboxItem(CGui* gui, const CMessage& message);
  ~CMessageListboxItem() override;

  void SetLineText(const CString& text);
  CButton* GetLineButton() const { return m_Button; }
  const CMessage& GetMessage() const { return *m_Message; }
  void OnClicked();

private:
  CGui* m_Gui;
  std::unique_ptr<CMessage> m_Message;
  CButton* m_Button = nullptr;
  CButtonObserverGlue<CMessageListboxItem> m_Glue{this, &CMessageListboxItem::OnClicked};
};
