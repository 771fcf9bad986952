/*
 * Puts an already built command behind an agree/decline dialog: the constructor fills, centres and
 * raises the window, and agreeing moves the command into the session before the base class
 * finishes.
 */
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
  if (idler != nullptr)
    CentreOnScreen(idler->GetScreenSize());
  Show();
  BringToFront();
}

CStandardPostConfirm::~CStandardPostConfirm() = default;

void CStandardPostConfirm::OnAgree()
{
  // Without an owner or session the command stays here and dies with the dialog. Once moved,
  // m_Command is null, so a second agreement posts nothing.
  if (CSession* session = m_Owner != nullptr ? m_Owner->GetSession() : nullptr; session != nullptr && m_Command)
    session->PostCommand(std::move(m_Command));
  CTorDialog::OnAgree();
}
