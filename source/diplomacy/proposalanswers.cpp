#include "diplomacy/proposalanswers.h"

#include "ai/consoleswitches.h"
#include "country/country.h"
#include "diplomacy/diplomaticaction.h"
#include "ingame/ingameidler.h"
#include "net/session.h"
#include "state/currentgamestate.h"

namespace
{
constexpr int32_t PLAYER_AREA_DIPLOMACY = 0;
} // namespace

void AnswerProposalsByAI(CCountry& country, CSession* session)
{
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  for (CDiplomaticAction* action : country.GetPendingActions())
  {
    if (!action->RequiresAnswer() || action->GetType() != CDiplomaticAction::PROPOSE)
      continue;
    const int32_t score = IsAcceptActionOn() ? 100 : action->GetAIAcceptance();
    // Only this machine answers: the AI's own generator keeps the game's in step with the other machines.
    const int32_t roll = state.GetAIRandom() % 100;
    action->SetType(roll < score ? CDiplomaticAction::ACCEPT : CDiplomaticAction::DECLINE);
    std::unique_ptr<CCommand> command = action->CreateCommand();
    if (session != nullptr && command != nullptr)
      session->PostCommand(std::move(command));
  }
  country.ClearPendingActions();
}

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
