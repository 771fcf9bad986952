/*
 * Routes each script call through one replaceable function pointer, which starts out as the call
 * into the AI Lua state.
 */
#include "ai/countryaiscript.h"

namespace
{
bool RunInAIState(const char* function, const std::vector<SLuaValue>& arguments, int32_t& result)
{
  lua_State* state = GetLuaAIState()->GetState();
  if (!LuaInterface::CallFunctionForInteger(state, function, arguments, result))
    return false;
  LuaInterface::StepCollector(state, 1);
  return true;
}

CountryAIScriptHook s_Hook = RunInAIState;
} // namespace

void SetCountryAIScriptHook(CountryAIScriptHook hook) { s_Hook = hook != nullptr ? hook : RunInAIState; }

int32_t CallCountryAIScript(const char* function, const std::vector<SLuaValue>& arguments)
{
  int32_t result = 0;
  // A hook may write a number and still fail, so its answer decides whether that number counts.
  return s_Hook(function, arguments, result) ? result : 0;
}
