#include "ai/sliderscript.h"

namespace
{
bool RunInAIState(const char* function, const std::vector<SLuaValue>& arguments)
{
  lua_State* state = GetLuaAIState();
  if (state == nullptr)
    return false;
  const bool ran = LuaInterface::CallFunction(state, function, arguments);
  LuaInterface::StepCollector(state, 1);
  return ran;
}

SliderScriptHook s_Hook = RunInAIState;
} // namespace

void SetSliderScriptHook(SliderScriptHook hook) { s_Hook = hook != nullptr ? hook : RunInAIState; }

bool CallSliderScript(const char* function, const std::vector<SLuaValue>& arguments)
{
  return s_Hook(function, arguments);
}
