// The calls of the AI script's slider functions ("BalanceProductionSliders", "BalanceStockSliders"). Until the
// Lua binding registers the game's classes, each call goes through one hook, by the function's name with its
// arguments as plain values; the hook runs the script function in the AI Lua state and then one incremental
// collector step. Tests put a hook of their own in its place to watch the calls.
#pragma once

#include "lua/luainterface.h"

#include <vector>

// Answers whether the script ran without error.
using SliderScriptHook = bool (*)(const char* function, const std::vector<SLuaValue>& arguments);

// Null puts the hook that runs the script back.
void SetSliderScriptHook(SliderScriptHook hook);
// Calls the function through the hook. A script error is logged and answered false; it never escapes.
bool CallSliderScript(const char* function, const std::vector<SLuaValue>& arguments);
