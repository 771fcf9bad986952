/*
 * Ties one log line's button to a private clone of its message: the constructor builds the row
 * from its template and starts to listen, and a click then reaches the clone's callback or its
 * type's settings window.
 */
#include "screens/messagelog/messagelogline.h"

#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "ingame/ingameidler.h"
#include "messages/messagehandler.h"
#include "messages/messagevalue.h"

CMessageListboxItem::CMessageListboxItem(CInGameIdler* idler, const CMessage& message)
    : CStandardlistboxItem(idler != nullptr ? idler->GetGui() : nullptr, 0, TEMPLATE), m_Idler(idler),
      m_Gui(idler != nullptr ? idler->GetGui() : nullptr), m_Message(message.Clone())
{
  // Without a window or button the line still stands: m_Button stays null, and SetLineText and the
  // destructor skip it.
  if (CFixedWindow* row = GetWindow())
    m_Button = row->GetButton("messagelogbutton");
  if (m_Button != nullptr)
    m_Button->AddObserver(&m_Glue);
}

CMessageListboxItem::~CMessageListboxItem()
{
  // The row's elements die with the GUI manager, which may have gone first.
  if (m_Button != nullptr && m_Gui != nullptr && m_Gui->IsKnownObject(m_Button))
    m_Button->RemoveObserver(&m_Glue);
}

void CMessageListboxItem::SetLineText(const CString& text)
{
  if (m_Button != nullptr)
    m_Button->SetText(text);
}

void CMessageListboxItem::OnClicked() { m_Message->CallCallback(); }

void CMessageListboxItem::OnRightClicked(CButton*) { OpenMessageSettingWindow(m_Idler, m_Message->GetType()); }
