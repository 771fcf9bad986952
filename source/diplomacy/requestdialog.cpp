/*
 * Fills the dialog from a proposal and turns the player's reply into a command: both replies go
 * through Answer, which sets the type on the kept clone and posts it.
 */
#include "diplomacy/requestdialog.h"

#include "ingame/ingameidler.h"
#include "net/session.h"

CRequestDialog::CRequestDialog(CInGameIdler* idler, const CDiplomaticAction& proposal)
    : CTorDialog(idler, CString(TEMPLATE)), m_Proposal(proposal.Clone())
{
  SetTitle(proposal.GetTitle());
  SetDescription(proposal.GetRequestText());
  SetLeftShield(proposal.GetActor());
  SetRightShield(proposal.GetRecipient());
}

void CRequestDialog::Answer(CDiplomaticAction::EType type)
{
  if (!m_Answered)
  {
    // Set before posting, so an Answer reached again, as through Close, posts nothing more.
    m_Answered = true;
    m_Proposal->SetType(type);
    PostDiplomaticAction(GetIdler(), *m_Proposal);
  }
  Close();
}

void PostDiplomaticAction(CInGameIdler* idler, CDiplomaticAction& action)
{
  std::unique_ptr<CCommand> command = action.CreateCommand();
  CSession* session = idler != nullptr ? idler->GetSession() : nullptr;
  if (session != nullptr && command != nullptr)
    session->PostCommand(std::move(command));
}
