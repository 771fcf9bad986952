#include "diplomacy/proposalanswers.h"

#include "country/country.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/diplomaticaction.h"
#include "diplomacy/diplomessagehandler.h"
#include "ingame/ingameidler.h"
#include "net/session.h"
#include "state/currentgamestate.h"

#include <memory>
#include <vector>

namespace
{
constexpr int32_t PLAYER_AREA_DIPLOMACY = 0;

bool IsPending(const CCountry& country, const CDiplomaticAction& proposal)
{
  for (const CDiplomaticAction* action : country.GetPendingActions())
    if (action->GetKindKeyword() == proposal.GetKindKeyword() && action->GetType() == proposal.GetType() &&
        action->GetActor() == proposal.GetActor())
      return true;
  return false;
}

// The proposals still open to the country that its list no longer holds: those a row made earlier (or the
// unsaved row of the game a save was made in) had asked about. Asked through clones: an answer posted at once
// may close a proposal.
void AskAboutOpenProposals(CInGameIdler& idler, const CCountry& country, CCurrentGameState& state)
{
  std::vector<std::unique_ptr<CDiplomaticAction>> open;
  for (const std::unique_ptr<CDiplomaticAction>& proposal : state.GetDiplomacy().GetOpenProposals())
    if (proposal->GetType() == CDiplomaticAction::PROPOSE && proposal->GetRecipient() == country.GetCountryTag() &&
        !IsPending(country, *proposal))
      open.push_back(proposal->Clone());
  for (const std::unique_ptr<CDiplomaticAction>& proposal : open)
    proposal->AskRecipient(&idler);
}
} // namespace

void AskLocalPlayerAboutProposals(CInGameIdler& idler)
{
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const CPlayer& player = state.GetLocalPlayer();
  if (player.GetAutomation(PLAYER_AREA_DIPLOMACY) == 1)
    return;
  CCountry* country = state.GetLocalCountry().GetCountry();
  if (country == nullptr)
    return;
  if (CDiploMessageHandler& icons = idler.GetDiploMessages(); !icons.HasAskedOpenProposals())
  {
    icons.SetAskedOpenProposals();
    AskAboutOpenProposals(idler, *country, state);
  }
  if (country->GetPendingActions().IsEmpty())
    return;
  for (CDiplomaticAction* action : country->GetPendingActions())
    action->AskRecipient(&idler);
  country->ClearPendingActions();
}
