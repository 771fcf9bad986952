// The calls of the AI scripts' judging functions ("DiploScore_..."), which answer a number. Until the Lua
// binding registers the game's classes, each call goes through one hook, by the function's name with its
// arguments as plain values and userdata; the hook runs the function in the AI Lua state and then one
// incremental collector step. Tests put a hook of their own in its place.
// The AI runs on one machine: what the scripts answer reaches the game only as the commands the AI posts.
#pragma once

#include "lua/luainterface.h"

#include <cstdint>
#include <vector>

// Answers whether the function ran and answered a number, put into result.
using CountryAIScriptHook = bool (*)(const char* function, const std::vector<SLuaValue>& arguments, int32_t& result);

// Null puts the hook that runs the script back.
void SetCountryAIScriptHook(CountryAIScriptHook hook);
// The function's number through the hook; 0 when it failed (the failure is printed, never thrown).
int32_t CallCountryAIScript(const char* function, const std::vector<SLuaValue>& arguments);
