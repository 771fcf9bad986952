// The engine's Lua states. Data scripts come from modders and mods, so a state offers only the base,
// table, string and math libraries: no os, io, package or debug, no loadfile, and load takes text chunks
// only. Scripts are read through the virtual file system; dofile reads relative paths within the data
// directory only.
#pragma once

#include "core/string.h"

#include <cstddef>
#include <cstdint>

struct lua_State;

// One Lua state of the program. The constructor makes a sandboxed state (CreateState); the destructor leaves
// it open, since a state lives until the process ends: Close or Reset end it. The statics work on any state,
// so code that holds a bare state uses the same operations.
class LuaInterface
{
public:
  LuaInterface();
  ~LuaInterface();
  LuaInterface(const LuaInterface&) = delete;
  LuaInterface& operator=(const LuaInterface&) = delete;

  lua_State* GetState() const { return m_State; }

  // Runs the script and then, when it ran and function is not empty, that global function (whose failure is
  // printed, not returned). Lua's status: 0, or the error of compiling or running the chunk, printed.
  int RunFile(const CString& path, const CString& function = CString());
  // Calls the global function without arguments and results in a protected call; a failure is printed.
  int CallFunction(const CString& name);
  // Calls the global function with the text as its one argument and one result, in a protected call, then steps
  // the collector once. False when the call fails (the failure printed) or its result is no string (a number is
  // none); the result is then left as it was.
  bool CallStringFunction(const CString& name, const CString& argument, CString& result);
  // Compiles the text as a chunk and runs it; a failure of either is printed.
  void RunString(const CString& text);
  // Pushes the global (nil when unset).
  void GetGlobal(const CString& name);
  // Pops the top value into the global.
  void SetGlobal(const CString& name);
  // Prints the error on top of the stack; the second form answers the default, for callers that must
  // produce a result after a failure.
  void ReportError();
  template <typename T>
  T ReportError(T defaultValue)
  {
    ReportError();
    return defaultValue;
  }
  // Closes the state and makes a new sandboxed one.
  void Reset();
  void Close();

  // What one state made here may use: the instructions of one call from the program (an outermost protected
  // call, see GetCallNumber) and the bytes it holds. Beyond either the script fails with an error that says so.
  // The sample scripts' longest call runs below 100,000 instructions and their largest state holds below 1 MiB.
  static constexpr uint64_t DEFAULT_INSTRUCTION_LIMIT = 10000000;
  static constexpr size_t DEFAULT_MEMORY_CEILING = size_t{256} << 20;

  // A new state with the safe libraries and the default limits; the caller closes it with lua_close or CloseState.
  static lua_State* CreateState();
  // Other limits for a state made by CreateState; nothing for another state.
  static void SetLimits(lua_State* state, uint64_t instructions, size_t bytes);
  // Closes the state; null is allowed.
  static void CloseState(lua_State* state);
  // Reads the script through the virtual file system and runs it as a text chunk named by the path exactly
  // (Lua quotes it as [string "path"]:line:). A file that cannot be opened throws the file layer's
  // exception to the caller. Answers Lua's status, as the member does.
  static int RunFile(lua_State* state, const CString& path, const CString& function = CString());
  // Runs a text chunk; a failure is printed. True when it ran.
  static bool RunText(lua_State* state, const CString& text, const CString& chunkName);
  // Makes name a global Lua function that answers what the function answers at the time of the call;
  // arguments are ignored.
  static void RegisterFunction(lua_State* state, const char* name, bool (*function)());
  static void RegisterFunction(lua_State* state, const char* name, int32_t (*function)());
  static void RegisterFunction(lua_State* state, const char* name, CString (*function)());
  // Pops the error value on top of the stack and writes one "Kernel Release" entry: "\nLUA Error: ", the
  // message, "\n" and the call stack. A message that names no file of the script folder ("script/", later
  // ".lua") gets " - no script source to reload"; a value that is no text names its Lua type.
  static void PrintError(lua_State* state);
  // The same entry for a failure found outside Lua (a result that its caller cannot use), without a stack.
  static void PrintError(const CString& message);
  // The running Lua call levels, outermost first, one line each and one tab more per level: the name and
  // " - " when the level has one, the chunk name, ":" and the current line. Empty when nothing runs.
  static CString GetCallStack(lua_State* state);
  // Logs the locals and upvalues of the call level on "Kernel Debug"; false when the level does not exist.
  static bool PrintLocals(lua_State* state, int level);
  // The number of running call levels (0 when no Lua function runs).
  static int GetStackDepth(lua_State* state);
  // One incremental step of the garbage collector of that size.
  static void StepCollector(lua_State* state, int size);

  // The number of the outermost script call running now on this thread, or of its last one: every call into
  // Lua from the program that is not made from inside another gets the next number. What a script keeps that
  // points into the program (an iterator) is valid within its own call only.
  static uint32_t GetCallNumber();

  // Held around every protected call into Lua from the program (a Lua error must not jump past it).
  class CCallScope
  {
  public:
    CCallScope();
    ~CCallScope();
    CCallScope(const CCallScope&) = delete;
    CCallScope& operator=(const CCallScope&) = delete;
  };

private:
  lua_State* m_State;
};

// The pool of sandboxed states without the program's registration, made on first request and never closed.
// Only index 0 exists; another gives null and an error line.
LuaInterface* GetLuaState(int32_t index);
int32_t GetLuaStateCount();

// Where the dofile of the scripts finds a data path (the game resolves its mod's files here); unset, the path
// as given.
using LuaScriptPathResolver = CString (*)(const CString& path);
void SetLuaScriptPathResolver(LuaScriptPathResolver resolver);

// Registers the Lua-visible API of the program on a new AI state, after the libraries were opened.
using LuaRegistration = void (*)(lua_State* state);
void SetLuaRegistration(LuaRegistration registration);

// A new state with the safe libraries and the program's registration; the caller closes it (CloseState).
// Scripts whose results every machine must agree on (the defines, the slider scripts) run in states of
// their own made here, never in the AI's, which runs on one machine and holds what its scripts left.
lua_State* CreateRegisteredLuaState();

// The script that every new AI state runs once, after the registration: the function answers its path (null:
// none). The game resolves it among its data and its mod's.
void SetLuaAIStartScript(CString (*path)());
// Runs that script in the state (none set: nothing), as a new AI state does: a script error is printed, a
// script that cannot be opened throws the file layer's exception. For the states that must hold what the AI's
// scripts define without being the AI's (the slider state).
void RunLuaAIStartScript(lua_State* state);

// The calling thread's AI Lua state, every thread its own, made on the thread's first request: the safe
// libraries, the program's registration, then the start script. An error in the script is logged and the
// state serves with what the script defined. A start script that cannot be opened throws the file layer's
// exception out of this first call only: the state is kept with its registration and the script is never
// tried again. Never null.
LuaInterface* GetLuaAIState();
// Closes the calling thread's AI state; the next GetLuaAIState on the thread makes a new one. A new game and
// every test start from a fresh state.
void ReleaseLuaAIState();
