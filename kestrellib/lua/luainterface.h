// The engine's Lua states. Data scripts come from modders and mods, so a state offers only the base,
// table, string and math libraries: no os, io, package or debug, no dofile or loadfile, and load takes
// text chunks only. Scripts are read through the virtual file system.
#pragma once

#include "core/string.h"

#include <cstdint>
#include <utility>
#include <vector>

struct lua_State;

// A value handed to a script function: nil, a boolean, a number, a text, a table of named numbers (in the
// order given), or an object of the program as a userdata without methods (nil for none).
struct SLuaValue
{
  enum EKind
  {
    NIL,
    BOOLEAN,
    NUMBER,
    TEXT,
    FIELDS,
    OBJECT,
  };
  EKind kind = NIL;
  bool boolean = false;
  double number = 0.0;
  CString text;
  std::vector<std::pair<const char*, double>> fields;
  const void* object = nullptr;

  static SLuaValue Nil() { return {}; }
  static SLuaValue Boolean(bool value)
  {
    SLuaValue v;
    v.kind = BOOLEAN;
    v.boolean = value;
    return v;
  }
  static SLuaValue Number(double value)
  {
    SLuaValue v;
    v.kind = NUMBER;
    v.number = value;
    return v;
  }
  static SLuaValue Text(const CString& value)
  {
    SLuaValue v;
    v.kind = TEXT;
    v.text = value;
    return v;
  }
  static SLuaValue Object(const void* pointer)
  {
    SLuaValue v;
    v.kind = pointer != nullptr ? OBJECT : NIL;
    v.object = pointer;
    return v;
  }
  static SLuaValue Fields(std::vector<std::pair<const char*, double>> values)
  {
    SLuaValue v;
    v.kind = FIELDS;
    v.fields = std::move(values);
    return v;
  }
};

class LuaInterface
{
public:
  // A new state with the safe libraries; the caller closes it with lua_close or CloseState.
  static lua_State* CreateState();
  // Closes the state; null is allowed.
  static void CloseState(lua_State* state);
  // Reads the script through the virtual file system and runs it as a text chunk named after the path.
  // A missing file or a Lua error is logged; false then.
  static bool RunFile(lua_State* state, const CString& path);
  // Runs a text chunk; errors are logged as for RunFile.
  static bool RunText(lua_State* state, const CString& text, const CString& chunkName);
  // Makes name a global Lua function that answers what the function answers at the time of the call;
  // arguments are ignored.
  static void RegisterFunction(lua_State* state, const char* name, bool (*function)());
  static void RegisterFunction(lua_State* state, const char* name, int32_t (*function)());
  static void RegisterFunction(lua_State* state, const char* name, CString (*function)());
  // Calls the global function of that name with the arguments, in a protected call, and drops its results. A
  // Lua error (a missing function among them) is printed through PrintError; false then. The stack is left
  // as it was.
  static bool CallFunction(lua_State* state, const char* name, const std::vector<SLuaValue>& arguments);
  // The same call answering its first result as a whole number: a fraction is truncated toward zero and a
  // number beyond 32 bits clamped. No result, one that is no number, NaN or an infinity is printed like a
  // Lua error; false then, and the result is left as it was.
  static bool CallFunctionForInteger(lua_State* state, const char* name, const std::vector<SLuaValue>& arguments,
                                     int32_t& result);
  // The same keeping the first result as it is: it must be a Lua number (a text is not), finite, whose integer
  // part lies within -limit to limit; any other result is printed like a Lua error; false then, and the
  // result is left as it was.
  static bool CallNumberFunction(lua_State* state, const char* name, const std::vector<SLuaValue>& arguments,
                                 double limit, double& result);
  // Logs "\nLUA Error: ", the message on top of the stack, and the rest of the stack slot by slot; pops the
  // message.
  static void PrintError(lua_State* state);
  // One incremental step of the garbage collector of that size.
  static void StepCollector(lua_State* state, int size);
};

// Registers the Lua-visible API of the program on a new AI state, after the libraries were opened.
using LuaRegistration = void (*)(lua_State* state);
void SetLuaRegistration(LuaRegistration registration);

// A new state with the safe libraries and the program's registration; the caller closes it (CloseState).
// Scripts whose results every machine must agree on (the defines, the slider scripts) run in states of
// their own made here, never in the AI's, which runs on one machine and holds what its scripts left.
lua_State* CreateRegisteredLuaState();

// The script that every new AI state runs once, after the registration: the function answers its path (null:
// none). A missing script or an error in it is logged, and the state stays in use.
void SetLuaAIStartScript(CString (*path)());

// The AI Lua state of the game, created with the safe libraries and the registration on first use, then
// running the start script. Main thread only.
lua_State* GetLuaAIState();
// Closes the AI state; the next GetLuaAIState creates a new one.
void CloseLuaAIState();
