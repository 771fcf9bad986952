#include "diplomacy/proposalanswers.h"

#include "country/country.h"
#include "diplomacy/diplomaticaction.h"
#include "ingame/ingameidler.h"
#include "net/session.h"
#include "state/currentgamestate.h"

namespace
{
constexpr int32_t PLAYER_AREA_DIPLOMACY = 0;
} // namespace

void AskLocalPlayerAboutProposals(CInGameIdler& idler)
{
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const CPlayer& player = state.GetLocalPlayer();
  if (player.GetAutomation(PLAYER_AREA_DIPLOMACY) == 1)
    return;
  CCountry* country = state.GetLocalCountry().GetCountry();
  if (country == nullptr || country->GetPendingActions().IsEmpty())
    return;
  for (CDiplomaticAction* action : country->GetPendingActions())
    action->AskRecipient(&idler);
  country->ClearPendingActions();
}
