/*
 * Sends each named call through one replaceable function pointer, whose default runs it in a Lua
 * state made on first request and kept until it is closed.
 */
#include "ai/sliderscript.h"

namespace
{
lua_State* s_SliderState = nullptr;

bool RunInSliderState(const char* function, const std::vector<SLuaValue>& arguments)
{
  lua_State* state = GetSliderScriptState();
  if (state == nullptr)
    return false;
  const bool ran = LuaInterface::CallFunction(state, function, arguments);
  // Taken whether the call succeeded or not, so a failing function's garbage is worked off too.
  LuaInterface::StepCollector(state, 1);
  return ran;
}

SliderScriptHook s_Hook = RunInSliderState;
} // namespace

void SetSliderScriptHook(SliderScriptHook hook) { s_Hook = hook != nullptr ? hook : RunInSliderState; }

bool CallSliderScript(const char* function, const std::vector<SLuaValue>& arguments)
{
  return s_Hook(function, arguments);
}

lua_State* GetSliderScriptState()
{
  if (s_SliderState == nullptr)
    s_SliderState = CreateRegisteredLuaState();
  return s_SliderState;
}

void CloseSliderScriptState()
{
  LuaInterface::CloseState(s_SliderState);
  s_SliderState = nullptr;
}
