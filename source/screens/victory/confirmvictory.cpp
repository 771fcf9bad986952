/*
 * Builds the end-of-game dialog around the faction with the greatest share: the constructor looks
 * it up once, words the title from the player's side, then centres and shows the window. Agreeing
 * asks the idler to leave the game before the base dialog handles the click.
 */
#include "screens/victory/confirmvictory.h"

#include "country/country.h"
#include "gui/fixedwindow.h"
#include "ingame/ingameidler.h"
#include "politics/faction.h"
#include "screens/victory/victoryview.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

CConfirmVictoryConditionResign::CConfirmVictoryConditionResign(CInGameIdler* idler)
    : CTorDialog(idler, CString(TEMPLATE)), m_Owner(idler)
{
  if (const CFaction* leader = FindLeadingFaction())
  {
    const CCountry* player = idler != nullptr ? idler->GetPlayerTag().GetCountry() : nullptr;
    // A player without a faction, or no idler at all, gets the defeat title.
    const bool ours = player != nullptr && player->GetFaction() == leader;
    SetTitle(GetText(TEXT_TAG, CString(ours ? "CONFIRM_VC_VICTORY" : "CONFIRM_VC_DEFEAT")).ToString(GetDisplayGrammar()));
    LocalisedText description = GetText(TEXT_TAG, CString("CONFIRM_VC_TEXT"));
    description.SetArgument("FACTION", leader->GetName());
    SetDescription(description.ToString(GetDisplayGrammar()));
  }
  if (idler != nullptr)
    CentreOnScreen(idler->GetScreenSize());
  Show();
  BringToFront();
}

void CConfirmVictoryConditionResign::OnAgree()
{
  if (m_Owner != nullptr)
    m_Owner->RequestLeaveGame();
  CTorDialog::OnAgree();
}

const CFaction* CConfirmVictoryConditionResign::FindLeadingFaction()
{
  const CFaction* leader = nullptr;
  CFixedPoint best;
  for (const CFaction* faction : CCurrentGameState::GetInstance()->GetFactions())
  {
    if (faction == nullptr || !faction->IsValid())
      continue;
    const CFixedPoint share = CVictoryConditionsView::FactionShare(faction->GetKey());
    // Strictly greater, so a tie keeps the earlier faction: shares of 0.3, 0.4 and 0.4 give the
    // second.
    if (share > best)
    {
      best = share;
      leader = faction;
    }
  }
  return leader;
}
