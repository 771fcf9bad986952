#include "diplomacy/aijudgement.h"

#include "ai/consoleswitches.h"
#include "ai/countryaiscript.h"
#include "core/log.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "state/currentgamestate.h"

#include <vector>

namespace
{
const char* Letters(const CCountryTag* tag) { return tag != nullptr ? tag->GetTag() : "---"; }

const CTorAI* AIOf(const CCountryTag* tag)
{
  const CCountry* country = tag != nullptr ? tag->GetCountry() : nullptr;
  return country != nullptr ? country->GetAI() : nullptr;
}

void LogCall(const CCountryTag& owner, const char* function, const CCountryTag* first)
{
  KLOG(LOG_AI) << "CallCountryAI " << owner.GetTag() << " " << Letters(first) << " " << function << std::endl;
}

std::vector<SLuaValue> Arguments(const CCountryTag& owner, const CCountryTag* first, const CCountryTag* second,
                                 const CCountryTag* third)
{
  const CTorAI* judge = AIOf(&owner);
  if (judge == nullptr)
    judge = AIOf(first);
  if (judge == nullptr)
    judge = AIOf(second);
  return {LuaArgument(judge), LuaArgument(first), LuaArgument(second), LuaArgument(third)};
}
} // namespace

SLuaValue LuaArgument(const CTorAI* ai) { return SLuaValue::Object(ai); }
SLuaValue LuaArgument(const CCountryTag* tag) { return SLuaValue::Object(tag); }
SLuaValue LuaArgument(const CDiplomaticAction* action) { return SLuaValue::Object(action); }

int32_t CallCountryAI(const CCountryTag& owner, const char* function, const CCountryTag* first,
                      const CCountryTag* second, const CCountryTag* third)
{
  LogCall(owner, function, first);
  return CallCountryAIScript(function, Arguments(owner, first, second, third));
}

int32_t CallCountryAIWithAction(const CCountryTag& owner, const char* function, const CCountryTag* first,
                                const CCountryTag* second, const CCountryTag* third, const CDiplomaticAction* action)
{
  LogCall(owner, function, first);
  if (IsYesMenOn() && first != nullptr && IsLocalPlayersCountry(*first))
    return 100;
  std::vector<SLuaValue> arguments = Arguments(owner, first, second, third);
  arguments.push_back(LuaArgument(action));
  return CallCountryAIScript(function, arguments);
}
