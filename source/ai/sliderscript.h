// The calls of the AI script's slider functions ("BalanceProductionSliders", "BalanceStockSliders"). Until the
// Lua binding registers the game's classes, each call goes through one hook, by the function's name with its
// arguments as plain values; the hook runs the script function in the slider Lua state and then one
// incremental collector step. Tests put a hook of their own in its place to watch the calls.
// The daily update makes these calls on every machine, so they run in a state of their own, never in the
// AI's (which runs on one machine): every machine's slider state holds the same, and a new game starts it
// afresh.
#pragma once

#include "lua/luainterface.h"

#include <vector>

// Answers whether the script ran without error.
using SliderScriptHook = bool (*)(const char* function, const std::vector<SLuaValue>& arguments);

// Null puts the hook that runs the script back.
void SetSliderScriptHook(SliderScriptHook hook);
// Calls the function through the hook. A script error is logged and answered false; it never escapes.
bool CallSliderScript(const char* function, const std::vector<SLuaValue>& arguments);
// The slider state, made with the safe libraries and the program's registration on first use; the scripts
// that define the slider functions run in it. Main thread only.
lua_State* GetSliderScriptState();
// Closes the slider state; the next use makes a new one. The game state's reset calls it.
void CloseSliderScriptState();
