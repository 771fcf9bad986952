// The engine's Lua states. Data scripts come from modders and mods, so a state offers only the base,
// table, string and math libraries: no os, io, package or debug, no dofile or loadfile, and load takes
// text chunks only. Scripts are read through the virtual file system.
#pragma once

class CString;
struct lua_State;

class LuaInterface
{
public:
  // A new state with the safe libraries; the caller closes it with lua_close.
  static lua_State* CreateState();
  // Reads the script through the virtual file system and runs it as a text chunk named after the path.
  // A missing file or a Lua error is logged; false then.
  static bool RunFile(lua_State* state, const CString& path);
  // Runs a text chunk; errors are logged as for RunFile.
  static bool RunText(lua_State* state, const CString& text, const CString& chunkName);
  // Makes name a global Lua function that answers what the function answers at the time of the call;
  // arguments are ignored.
  static void RegisterFunction(lua_State* state, const char* name, bool (*function)());
  static void RegisterFunction(lua_State* state, const char* name, CString (*function)());
};

// Registers the Lua-visible API of the program on a new AI state, after the libraries were opened.
using LuaRegistration = void (*)(lua_State* state);
void SetLuaRegistration(LuaRegistration registration);

// The AI Lua state of the game, created with the safe libraries and the registration on first use. Main
// thread only.
lua_State* GetLuaAIState();
// Closes the AI state; the next GetLuaAIState creates a new one.
void CloseLuaAIState();
