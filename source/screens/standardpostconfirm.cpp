#include "screens/standardpostconfirm.h"

#include "gui/fixedwindow.h"
#include "ingame/ingameidler.h"
#include "net/command.h"
#include "net/session.h"
#include "text/localisedtext.h"

CStandardPostConfirm::CStandardPostConfirm(CInGameIdler* idler, const CString& windowTemplate, const CString& titleKey,
                                           const CString& descriptionKey, std::unique_ptr<CCommand> command)
    : CTorDialog(idler, windowTemplate), m_Owner(idler), m_Command(std::move(command))
{
  SetTitle(GetText(TEXT_TAG, titleKey).ToString(GetDisplayGrammar()));
  SetDescription(GetText(TEXT_TAG, descriptionKey).ToString(GetDisplayGrammar()));
  if (const CFixedWindow* window = GetWindow(); window != nullptr && idler != nullptr)
  {
    const CPoint<int32_t> screen = idler->GetScreenSize();
    const CPoint<int16_t> size = window->GetSize();
    SetPosition(static_cast<int16_t>(screen.x / 2 - size.x / 2), static_cast<int16_t>(screen.y / 2 - size.y / 2));
  }
  Show();
  BringToFront();
}

CStandardPostConfirm::~CStandardPostConfirm() = default;

void CStandardPostConfirm::OnAgree()
{
  if (CSession* session = m_Owner != nullptr ? m_Owner->GetSession() : nullptr; session != nullptr && m_Command)
    session->PostCommand(std::move(m_Command));
  CTorDialog::OnAgree();
}
