#include "ai/scriptcalls.h"

#include "lua/luainterface.h"

namespace
{
// Until the binding installs its table, every entry keeps the caller's default.
// Constant-initialised, so the binding's installation at start finds them whatever the order of start-up.
constinit const SScriptCalls s_NotInstalled;
constinit const SScriptCalls* s_Installed = &s_NotInstalled;
constinit const SScriptCalls* s_ForTest = nullptr;
// Its own copy: the installer's table need not outlive the call.
constinit SScriptCalls s_InstalledCopy;

lua_State* s_SliderState = nullptr;
} // namespace

const SScriptCalls& GetScriptCalls() { return s_ForTest != nullptr ? *s_ForTest : *s_Installed; }

void InstallScriptCalls(const SScriptCalls& calls)
{
  s_InstalledCopy = calls;
  s_Installed = &s_InstalledCopy;
}

void SetScriptCallsForTest(const SScriptCalls* calls) { s_ForTest = calls; }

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
