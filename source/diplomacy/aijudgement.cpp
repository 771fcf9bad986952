/*
 * Turns a script function's name and up to three tags into one acceptance score. Both entry points
 * log the call and then leave it to Score, which looks for a judging AI and runs the script. The
 * variant with an action can answer before the script is reached.
 */
#include "diplomacy/aijudgement.h"

#include "ai/consoleswitches.h"
#include "ai/scriptcalls.h"
#include "core/log.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "state/currentgamestate.h"


namespace
{
const char* Letters(const CCountryTag* tag) { return tag != nullptr ? tag->GetTag() : "---"; }

// Answers null for a missing tag, a tag without a country and a country without an AI alike, so
// Score can simply try the next tag.
CTorAI* AIOf(const CCountryTag* tag)
{
  const CCountry* country = tag != nullptr ? tag->GetCountry() : nullptr;
  return country != nullptr ? country->GetAI() : nullptr;
}

void LogCall(const CCountryTag& owner, const char* function, const CCountryTag* first)
{
  KLOG(LOG_AI) << "CallCountryAI " << owner.GetTag() << " " << Letters(first) << " " << function << std::endl;
}

int32_t Score(const CCountryTag& owner, const char* function, const CCountryTag* first, const CCountryTag* second,
              const CCountryTag* third, const CDiplomaticAction* action)
{
  CTorAI* judge = AIOf(&owner);
  if (judge == nullptr)
    judge = AIOf(first);
  if (judge == nullptr)
    judge = AIOf(second);
  int32_t score = 0;
  // The score counts only when the call reports success; after a failure the answer is 0, whatever
  // was written to the variable.
  return GetScriptCalls().scoreDiplomaticAction(function, judge, first, second, third, action, score) ? score : 0;
}
} // namespace

int32_t CallCountryAI(const CCountryTag& owner, const char* function, const CCountryTag* first,
                      const CCountryTag* second, const CCountryTag* third)
{
  LogCall(owner, function, first);
  return Score(owner, function, first, second, third, nullptr);
}

int32_t CallCountryAIWithAction(const CCountryTag& owner, const char* function, const CCountryTag* first,
                                const CCountryTag* second, const CCountryTag* third, const CDiplomaticAction* action)
{
  LogCall(owner, function, first);
  // Tested after the logging, so a proposal that this switch answers still shows up in the log.
  if (IsYesMenOn() && first != nullptr && IsLocalPlayersCountry(*first))
    return 100;
  return Score(owner, function, first, second, third, action);
}
