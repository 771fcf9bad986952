/*
 * Asks for confirmation before a spy card is given up and posts a disband command when the player
 * agrees. The constructor reads all it shows from the card at once, and later only the card's id
 * is used.
 */
#include "screens/spycards/removespycardconfirmdialog.h"

#include "commands/nuclearcommands.h"
#include "espionage/spycard.h"
#include "net/session.h"
#include "screens/ingamescreen.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <memory>

namespace
{
CCountryTag PlayerTag()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetLocalPlayer().GetCountry() : CCountryTag();
}
} // namespace

// Keeps the id and not the card, because the card may be gone by the time the player answers.
CRemoveSpyCardConfirmDialog::CRemoveSpyCardConfirmDialog(CInGameScreen& screen, const CSpyCard& card)
    : CTorDialog(&screen, CString("DefaultDialog")), m_Screen(screen), m_Card(card.GetID())
{
  SetLeftShield(PlayerTag());
  SetRightShield(PlayerTag());
  SetTitle(GetText(TEXT_TAG, CString("CONFIRM_DELETE_SPYCARD_TITLE")).ToString(GetDisplayGrammar()));
  LocalisedText description = GetText(TEXT_TAG, CString("CONFIRM_DELETE_SPYCARD_DESC"));
  description.SetArgument(CString("NAME"), card.GetCardName());
  SetDescription(description.ToString(GetDisplayGrammar()));
  CentreOnScreen(screen.GetScreenSize());
  Show();
  BringToFront();
}

void CRemoveSpyCardConfirmDialog::OnAgree()
{
  // Without a session no command is posted, but the base's handling of the agreement still runs.
  if (CSession* session = m_Screen.GetSession())
    session->PostCommand(std::make_unique<CDisbandSpyCommand>(PlayerTag(), m_Card));
  CTorDialog::OnAgree();
}
