/*
 * Walks a fixed table of action kinds and, for each row, has the factory build an action, fills in
 * both countries, the flag and any variant, and keeps the action only if its own IsAllowed answers
 * above 0. Whatever that check reads has to be set before it runs, so the order of steps inside
 * the loop matters. The returned list owns the kept actions, and a rejected one is freed at the
 * end of its pass.
 */
#include "diplomacy/actionstowards.h"

#include "country/country.h"
#include "diplomacy/callallyaction.h"
#include "diplomacy/diplomaticactions.h"
#include "script/keywords.h"

namespace
{
struct SCandidate
{
  int32_t keyword;
  // -1: the kind's own flag, as its factory sets it.
  int32_t value;
  // The expeditionary force's claim variant, -1 for none.
  int32_t variant = -1;
};

constexpr SCandidate CANDIDATES[] = {
    {KEYWORD_RECOGNITION, 0},
    {KEYWORD_DECLAREWAR, 1},
    {KEYWORD_LIMITED_WAR, -1},
    {KEYWORD_LIMITED_DEFENSIVE_WAR, -1},
    {KEYWORD_NEGOTIATIONS, 0},
    {KEYWORD_CALLACTION, 0},
    {KEYWORD_SEND_EXPEDITION, 1},
    {KEYWORD_SEND_EXPEDITION, 0, 1},
    {KEYWORD_SEND_EXPEDITION, 0, 0},
    {KEYWORD_SHARE_TECHNOLOGY, 1},
    {KEYWORD_SHARE_TECHNOLOGY, 0},
    {KEYWORD_PEACE_ACTION, 1},
    {KEYWORD_ALLIANCEACTION, 0},
    {KEYWORD_ALLIANCEACTION, 1},
    {KEYWORD_NAP, 0},
    {KEYWORD_NAP, 1},
    {KEYWORD_GUARANTEEACTION, 1},
    {KEYWORD_MILACCESS, 0},
    {KEYWORD_MILACCESS, 1},
    {KEYWORD_OFFERMILACCESS, 0},
    {KEYWORD_OFFERMILACCESS, 1},
    {KEYWORD_INFLUENCE_LEADERS, 1},
    {KEYWORD_INFLUENCE_LEADERS, 0},
    {KEYWORD_EMBARGO_ACTION, 1},
    {KEYWORD_EMBARGO_ACTION, 0},
};
} // namespace

std::vector<std::unique_ptr<CDiplomaticAction>> GetDiplomaticActionsTowards(const CCountry& actor,
                                                                            const CCountryTag& target)
{
  std::vector<std::unique_ptr<CDiplomaticAction>> actions;
  for (const SCandidate& candidate : CANDIDATES)
  {
    CDiplomaticAction* made = DiplomaticActionFactory(candidate.keyword);
    // The null action is one shared object, so it has to be sorted out before the unique_ptr takes
    // ownership and would delete it.
    if (CNullDiplomaticAction::IsShared(made))
      continue;
    std::unique_ptr<CDiplomaticAction> action(made);
    action->SetActor(actor.GetCountryTag());
    action->SetRecipient(target);
    if (candidate.value >= 0)
      action->SetValue(candidate.value != 0);
    if (candidate.variant >= 0)
      if (auto* expedition = dynamic_cast<CSendExpeditionaryForceAction*>(action.get()))
      {
        // Retrieving or resending lent units: the claim variant says whose.
        expedition->SetClaimType(static_cast<CSendExpeditionaryForceAction::ClaimType>(candidate.variant));
        action->SetType(static_cast<CDiplomaticAction::EType>(CDiplomaticAction::RETRIEVE_OR_RESEND));
      }
    // A call needs its enemy before the check below: while the null tag is left in place, its
    // IsAllowed answers 0 and the row drops out.
    if (auto* call = dynamic_cast<CCallAllyAction*>(action.get()))
      call->ChooseDefaultVersus();
    // Levels below 3 pass too: an alliance break that is held up only by a war of the actor
    // answers 1 and is still listed.
    if (action->IsAllowed(nullptr) > 0)
      actions.push_back(std::move(action));
  }
  return actions;
}
