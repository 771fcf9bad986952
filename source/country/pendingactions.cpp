// The diplomatic actions a country waits to see answered, and those the diplomacy screen offers it against
// another country. Pending actions belong to the machine that holds them: nothing of them reaches the game
// except the commands their answers post.
#include "country/country.h"

#include "diplomacy/diplomaticactions.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"

#include <algorithm>
#include <vector>

namespace
{
enum EExtraSetting : int32_t
{
  EXTRA_NONE,
  EXTRA_LIMITED_DEFENSIVE,
  EXTRA_CALL_ALLY,
  EXTRA_EXPEDITION_MODE_1,
  EXTRA_EXPEDITION_MODE_0,
};

struct SOfferedAction
{
  int32_t keyword;
  bool value;
  EExtraSetting extra;
};

// The actions the diplomacy screen offers, in the order it shows them.
constexpr SOfferedAction OFFERED_ACTIONS[] = {
    {KEYWORD_RECOGNITION, false, EXTRA_NONE},
    {KEYWORD_DECLAREWAR, true, EXTRA_NONE},
    {KEYWORD_LIMITED_WAR, false, EXTRA_NONE},
    {KEYWORD_LIMITED_DEFENSIVE_WAR, false, EXTRA_LIMITED_DEFENSIVE},
    {KEYWORD_NEGOTIATIONS, false, EXTRA_NONE},
    {KEYWORD_CALLACTION, false, EXTRA_CALL_ALLY},
    {KEYWORD_SEND_EXPEDITION, true, EXTRA_NONE},
    {KEYWORD_SEND_EXPEDITION, false, EXTRA_EXPEDITION_MODE_1},
    {KEYWORD_SEND_EXPEDITION, false, EXTRA_EXPEDITION_MODE_0},
    {KEYWORD_SHARE_TECHNOLOGY, true, EXTRA_NONE},
    {KEYWORD_SHARE_TECHNOLOGY, false, EXTRA_NONE},
    {KEYWORD_PEACE_ACTION, true, EXTRA_NONE},
    {KEYWORD_ALLIANCEACTION, false, EXTRA_NONE},
    {KEYWORD_ALLIANCEACTION, true, EXTRA_NONE},
    {KEYWORD_NAP, false, EXTRA_NONE},
    {KEYWORD_NAP, true, EXTRA_NONE},
    {KEYWORD_GUARANTEEACTION, true, EXTRA_NONE},
    {KEYWORD_MILACCESS, false, EXTRA_NONE},
    {KEYWORD_MILACCESS, true, EXTRA_NONE},
    {KEYWORD_OFFERMILACCESS, false, EXTRA_NONE},
    {KEYWORD_OFFERMILACCESS, true, EXTRA_NONE},
    {KEYWORD_INFLUENCE_LEADERS, true, EXTRA_NONE},
    {KEYWORD_INFLUENCE_LEADERS, false, EXTRA_NONE},
    {KEYWORD_EMBARGO_ACTION, true, EXTRA_NONE},
    {KEYWORD_EMBARGO_ACTION, false, EXTRA_NONE},
};

// The call to arms picks its enemy before anything else; a limited defensive war takes its flag before its
// value becomes true, and then lists the countries it defends.
void ApplyOffer(CDiplomaticAction& action, const SOfferedAction& offer)
{
  auto* call = dynamic_cast<CCallAllyAction*>(&action);
  if (offer.extra == EXTRA_CALL_ALLY && call != nullptr)
    call->ChooseDefaultVersus();
  action.SetValue(offer.value);
  if (auto* war = dynamic_cast<CDeclareWarAction*>(&action); offer.extra == EXTRA_LIMITED_DEFENSIVE && war != nullptr)
  {
    war->SetLimitedDefensive(true);
    war->SetValue(true);
    war->GenerateLimitedDefendedList();
  }
  auto* expedition = dynamic_cast<CSendExpeditionaryForceAction*>(&action);
  if ((offer.extra == EXTRA_EXPEDITION_MODE_1 || offer.extra == EXTRA_EXPEDITION_MODE_0) && expedition != nullptr)
  {
    expedition->SetClaimType(offer.extra == EXTRA_EXPEDITION_MODE_1 ? CSendExpeditionaryForceAction::SEND
                                                                    : CSendExpeditionaryForceAction::TAKE);
    expedition->SetType(static_cast<CDiplomaticAction::EType>(CDiplomaticAction::RETRIEVE_OR_RESEND));
  }
}
} // namespace

void CCountry::AddPendingAction(std::unique_ptr<CDiplomaticAction> action)
{
  if (action == nullptr)
    return;
  const CCurrentGameState* state = CCurrentGameState::GetInstance();
  // Only this machine's AI and its player answer actions; anyone else's copy would never be handled.
  if (!HasAI() && !IsLocalPlayersCountry(m_Tag))
    return;
  action->SetLastCommandDate(state->GetCurrentDate());
  m_PendingActions.Append(action.release());
}

bool CCountry::HasPendingPeaceFrom(int32_t actorIndex) const
{
  for (const CDiplomaticAction* action : m_PendingActions)
    if (action->GetKindKeyword() == KEYWORD_PEACE_ACTION && action->GetActor().GetIndex() == actorIndex)
      return true;
  return false;
}

void CCountry::ClearPendingActions()
{
  const CList<CDiplomaticAction*> actions = m_PendingActions;
  m_PendingActions.RemoveAll();
  for (CDiplomaticAction* action : actions)
    delete action;
}

void CCountry::KeepPendingActions(const CList<CDiplomaticAction*>& keep)
{
  if (keep.IsEmpty())
  {
    ClearPendingActions();
    return;
  }
  const CList<CDiplomaticAction*> pending = m_PendingActions;
  m_PendingActions.RemoveAll();
  for (CDiplomaticAction* action : pending)
    if (!keep.Contains(action))
      delete action;
  // Each once: a list that named an action twice would otherwise have it deleted twice.
  for (CDiplomaticAction* action : keep)
    if (action != nullptr && !m_PendingActions.Contains(action))
      m_PendingActions.Append(action);
}

std::vector<std::unique_ptr<CDiplomaticAction>>& CCountry::GetDiplomaticActions(
    const CCountryTag& target, std::vector<std::unique_ptr<CDiplomaticAction>>& out) const
{
  for (const SOfferedAction& offer : OFFERED_ACTIONS)
  {
    std::unique_ptr<CDiplomaticAction> action(DiplomaticActionFactory(offer.keyword));
    action->SetActor(m_Tag);
    action->SetRecipient(target);
    ApplyOffer(*action, offer);
    if (action->IsValid())
      out.push_back(std::move(action));
  }
  return out;
}
