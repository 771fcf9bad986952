/*
 * Shows itself as soon as it is built, with the kind's texts. Agreeing asks the idler to leave the
 * game for RESIGN, or to quit for any other kind, before the base class handles the agreement.
 */
#include "screens/quitdialog.h"

#include "ingame/ingameidler.h"
#include "text/localisedtext.h"

CQuitDialog::CQuitDialog(CInGameIdler* idler, const CString& kind)
    : CTorDialog(idler, CString(TEMPLATE)), m_Owner(idler), m_Kind(kind)
{
  SetTitle(GetText(TEXT_TAG, kind + "_TITLE").ToString(GetDisplayGrammar()));
  SetDescription(GetText(TEXT_TAG, kind + "_DESC").ToString(GetDisplayGrammar()));
  Show();
  BringToFront();
}

void CQuitDialog::OnAgree()
{
  if (m_Owner != nullptr)
  {
    if (m_Kind == RESIGN)
      m_Owner->RequestLeaveGame();
    else
      m_Owner->RequestQuit();
  }
  CTorDialog::OnAgree();
}
