// The table of script functions that the program calls by name, installed when the program starts, and the
// steps of the one call helper.
#include "scriptcalls_call.h"

#include "ai/ai.h"
#include "ai/aiforeignminister.h"
#include "ai/aiministers.h"
#include "ai/ainuclearminister.h"
#include "ai/aiproductionminister.h"
#include "ai/scriptcalls.h"
#include "ai/scriptrecords.h"
#include "core/exception.h"
#include "country/country.h"
#include "diplomacy/diplomaticaction.h"
#include "diplomacy/war.h"
#include "events/decision.h"
#include "events/eventscope.h"
#include "lua/luainterface.h"
#include "types/countrytag.h"

#include <luabind/detail/class_registry.hpp>
#include <luabind/error.hpp>

#include <cmath>
#include <stdexcept>

namespace kestrel_lua
{
void RequireBinding(lua_State* state)
{
  if (luabind::detail::class_registry::get_registry(state) == nullptr)
    throw std::runtime_error("the state has no registration of the program's classes");
}

namespace call
{
bool Fail(lua_State* state, int top, const char* name)
{
  // A script of this state is running: the failure belongs to it.
  if (LuaInterface::GetStackDepth(state) > 0)
    throw luabind::error(state);
  LuaInterface::PrintError(state);
  lua_settop(state, top);
  return false;
}

bool Run(lua_State* state, int top, int arguments, int results, const char* name)
{
  int status = LUA_OK;
  {
    const LuaInterface::CCallScope scope;
    status = lua_pcall(state, arguments, results, 0);
  }
  return status == LUA_OK || Fail(state, top, name);
}

namespace
{
bool FailResult(lua_State* state, int top, const char* name, const char* wanted)
{
  const char* found = luaL_typename(state, -1);
  lua_settop(state, top);
  lua_pushfstring(state, "%s: the result is %s, not %s", name, found, wanted);
  return Fail(state, top, name);
}
} // namespace

bool Take(lua_State* state, int top, const char* name, SNoResult& result) { return true; }

bool Take(lua_State* state, int top, const char* name, int32_t& result)
{
  if (lua_type(state, -1) != LUA_TNUMBER)
    return FailResult(state, top, name, "a number");
  const double number = lua_tonumber(state, -1);
  if (!std::isfinite(number))
  {
    lua_settop(state, top);
    lua_pushfstring(state, "%s: the result is not a finite number", name);
    return Fail(state, top, name);
  }
  result = number >= 2147483647.0 ? INT32_MAX : number <= -2147483648.0 ? INT32_MIN : static_cast<int32_t>(number);
  return true;
}

bool Take(lua_State* state, int top, const char* name, CString& result)
{
  if (lua_type(state, -1) != LUA_TSTRING)
    return FailResult(state, top, name, "a string");
  size_t length = 0;
  const char* text = lua_tolstring(state, -1, &length);
  result = CString(text, length);
  return true;
}

void Finish(lua_State* state, int top)
{
  lua_settop(state, top);
  LuaInterface::StepCollector(state, 1);
}

bool FailPush(lua_State* state, int top, const char* name, const char* what)
{
  lua_settop(state, top);
  lua_pushfstring(state, "%s: an argument could not be handed to the script: %s", name, what);
  return Fail(state, top, name);
}
} // namespace call

namespace
{
// A start script missing at a state's first use here (a test's, a game without scripts) was logged by the
// file layer; the state is kept without it.
lua_State* AIState()
{
  try
  {
    return GetLuaAIState()->GetState();
  }
  catch (const CException&)
  {
    return GetLuaAIState()->GetState();
  }
}

// The economy asks for them on every machine: they run in the slider state, which every machine has alike, and
// never in the AI's, which one machine runs and its ministers change.
bool GetFactoryCapacity(int32_t units, int32_t& capacity)
{
  return CallScriptFor(GetSliderScriptState(), "GetFactoryCapacity", capacity, units);
}

bool GetFactoryPrice(int32_t units, int32_t& price)
{
  return CallScriptFor(GetSliderScriptState(), "GetFactoryPrice", price, units);
}

// The slider functions are asked for every country each day: one the slider state lacks (its start script
// missing, failing or without it) is named once in that state's life, then skipped, the sliders kept.
bool DefinesSliderFunction(lua_State* state, const char* name)
{
  if (state == nullptr)
    return false;
  const int top = lua_gettop(state);
  lua_getglobal(state, name);
  const bool defined = lua_isfunction(state, -1);
  lua_settop(state, top);
  if (defined)
    return true;
  // Kept in the state, so that the next game's state names it again.
  const CString key = CString("kestrel.missing.") + name;
  lua_getfield(state, LUA_REGISTRYINDEX, key.GetCharPtr());
  const bool named = lua_toboolean(state, -1) != 0;
  lua_settop(state, top);
  if (!named)
  {
    lua_pushboolean(state, 1);
    lua_setfield(state, LUA_REGISTRYINDEX, key.GetCharPtr());
    LuaInterface::PrintError(CString(name) + " is no function of the slider state; the sliders stay as they are");
  }
  return false;
}

bool BalanceProductionSliders(CTorAI* ai, CCountry* country, float request, const CSliderValues& values,
                              bool reinforcementBonus)
{
  lua_State* state = GetSliderScriptState();
  return DefinesSliderFunction(state, "BalanceProductionSliders") &&
         CallScript(state, "BalanceProductionSliders", ai, country, request, values, reinforcementBonus);
}

bool BalanceStockSliders(CTorAI* ai, CCountry* country, float cost, float costAgain, float price, float priceAgain)
{
  lua_State* state = GetSliderScriptState();
  return DefinesSliderFunction(state, "BalanceStockSliders") &&
         CallScript(state, "BalanceStockSliders", ai, country, cost, costAgain, price, priceAgain);
}

bool ScoreDiplomaticAction(const char* function, CTorAI* ai, const CCountryTag* first, const CCountryTag* second,
                           const CCountryTag* third, const CDiplomaticAction* action, int32_t& score)
{
  if (action == nullptr)
    return CallScriptFor(AIState(), function, score, ai, CopyOrNil(first), CopyOrNil(second), CopyOrNil(third));
  // The script sees the live action with its members, as a game object; a const one would offer only the
  // binding's const members.
  return CallScriptFor(AIState(), function, score, ai, CopyOrNil(first), CopyOrNil(second), CopyOrNil(third),
                       const_cast<CDiplomaticAction*>(action));
}

bool DiploScoreNegotiations(CFixedPoint64 first, CFixedPoint64 second, const CCountryTag& actor,
                            const CCountryTag& recipient, int32_t& score)
{
  return CallScriptFor(AIState(), "DiploScore_Negotiations", score, first, second, actor, recipient);
}

bool ForeignMinisterTick(CAIForeignMinister* minister)
{
  return CallScript(AIState(), "ForeignMinister_Tick", minister);
}

bool ForeignMinisterOnWar(CAIForeignMinister* minister, const CCountryTag& country, const CCountryTag& opponent,
                          CWar* war)
{
  return CallScript(AIState(), "ForeignMinister_OnWar", minister, country, opponent, war);
}

bool ForeignMinisterEvaluateDecision(CAIForeignMinister* minister, CDecision* decision, CEventScope* scope,
                                     int32_t& verdict)
{
  return CallScriptFor(AIState(), "ForeignMinister_EvaluateDecision", verdict, minister, decision, scope);
}

bool PoliticsMinisterTick(CAIPoliticsMinister* minister)
{
  return CallScript(AIState(), "PoliticsMinister_Tick", minister);
}

bool ProductionMinisterTick(CAIProductionMinister* minister, float amount)
{
  return CallScript(AIState(), "ProductionMinister_Tick", minister, amount);
}

bool TechMinisterTick(CAITechMinister* minister, bool first, bool second, float amount, bool third, bool fourth)
{
  return CallScript(AIState(), "TechMinister_Tick", minister, first, second, amount, third, fourth);
}

bool NuclearMinisterTick(CAINuclearMinister* minister, bool flag)
{
  return CallScript(AIState(), "NuclearMinister_Tick", minister, flag);
}

bool SpecialBuildingConstruct(CAIEconomyMinister* minister, CFixedPoint amount)
{
  return CallScript(AIState(), "SpecialBuildingConstruct", minister, amount);
}

bool NuclearBuildingConstruct(CAIEconomyMinister* minister, CFixedPoint amount)
{
  return CallScript(AIState(), "NuclearBuildingConstruct", minister, amount);
}

bool GetBestPriority(CAIEconomyMinister* minister, float amount, int32_t& priority)
{
  return CallScriptFor(AIState(), "GetBestPriority", priority, minister, amount);
}

bool GenerateNonHistoricalRelation(CCountry* country, const CCountryTag& other, int32_t& relation)
{
  return CallScriptFor(AIState(), "AI_GenerateNonHistoricalRelation", relation, country, other);
}

bool BuildNuclearAgainst(int32_t first, const CCountryTag& own, int32_t second, const CCountryTag& target,
                         int32_t third)
{
  return CallScript(AIState(), "BuildNuclearAgainst", first, own, second, target, third);
}

bool IntelInfoRandomize(int32_t value, int32_t spread, int32_t& result)
{
  return CallScriptFor(AIState(), "IntelInfoRandomize", result, value, spread);
}

bool HtmlToText(const CString& html, CString& text) { return CallScriptFor(AIState(), "HTML_ToText", text, html); }

SScriptCalls LuaScriptCalls()
{
  SScriptCalls calls;
  calls.getFactoryCapacity = GetFactoryCapacity;
  calls.getFactoryPrice = GetFactoryPrice;
  calls.balanceProductionSliders = BalanceProductionSliders;
  calls.balanceStockSliders = BalanceStockSliders;
  calls.scoreDiplomaticAction = ScoreDiplomaticAction;
  calls.diploScoreNegotiations = DiploScoreNegotiations;
  calls.foreignMinisterTick = ForeignMinisterTick;
  calls.foreignMinisterOnWar = ForeignMinisterOnWar;
  calls.foreignMinisterEvaluateDecision = ForeignMinisterEvaluateDecision;
  calls.politicsMinisterTick = PoliticsMinisterTick;
  calls.productionMinisterTick = ProductionMinisterTick;
  calls.techMinisterTick = TechMinisterTick;
  calls.nuclearMinisterTick = NuclearMinisterTick;
  calls.specialBuildingConstruct = SpecialBuildingConstruct;
  calls.nuclearBuildingConstruct = NuclearBuildingConstruct;
  calls.getBestPriority = GetBestPriority;
  calls.generateNonHistoricalRelation = GenerateNonHistoricalRelation;
  calls.buildNuclearAgainst = BuildNuclearAgainst;
  calls.intelInfoRandomize = IntelInfoRandomize;
  calls.htmlToText = HtmlToText;
  return calls;
}

} // namespace
} // namespace kestrel_lua

// Every program's link asks for this symbol (CMakeLists.txt), so the table is installed at the start of each.
extern "C" const bool kestrel_script_calls_installed = (InstallScriptCalls(kestrel_lua::LuaScriptCalls()), true);
