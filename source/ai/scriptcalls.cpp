#include "ai/scriptcalls.h"

#include "core/exception.h"
#include "core/log.h"
#include "log/logcategories.h"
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
  if (s_SliderState != nullptr)
    return s_SliderState;
  s_SliderState = CreateRegisteredLuaState();
  // Once per game: a state without the script stays, with its registration only, until the game's reset.
  try
  {
    RunLuaAIStartScript(s_SliderState);
  }
  catch (const CException& exception)
  {
    KLOG(LOG_ERROR) << "Lua: the slider state's start script could not be run (" << exception.GetDescription()
                    << "); no slider function is defined." << std::endl;
  }
  return s_SliderState;
}

void CloseSliderScriptState()
{
  LuaInterface::CloseState(s_SliderState);
  s_SliderState = nullptr;
}
