#include "lua/luainterface.h"

#include "core/byteblob.h"
#include "core/exception.h"
#include "core/log.h"
#include "core/random.h"
#include "core/string.h"
#include "files/safename.h"
#include "files/virtualfilesystem.h"
#include "lua/luablockpool.h"

#include <lua.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

namespace
{
LuaRegistration s_Registration = nullptr;
CString (*s_AIStartScript)() = nullptr;
// The only reference to the thread's AI state.
thread_local LuaInterface* t_AIState = nullptr;
LuaScriptPathResolver s_PathResolver = nullptr;
// A call number names a script call of one thread's states.
thread_local uint32_t t_CallNumber = 0;
thread_local int32_t t_CallDepth = 0;

// load and loadstring with the mode forced to "t": a binary chunk could break the interpreter.
int LoadTextOnly(lua_State* state)
{
  // load(chunk [, chunkname [, mode [, env]]]): an env given (even nil) must stay given.
  int count = lua_gettop(state);
  if (count > 4)
    lua_settop(state, count = 4);
  if (count < 3)
    lua_settop(state, 3);
  lua_pushliteral(state, "t");
  lua_replace(state, 3);
  lua_pushvalue(state, lua_upvalueindex(1));
  lua_insert(state, 1);
  lua_call(state, lua_gettop(state) - 1, LUA_MULTRET);
  return lua_gettop(state);
}

// The function of a Lua closure made by RegisterFunction, kept in its first upvalue.
template <typename TFunction>
TFunction UpvalueFunction(lua_State* state)
{
  return *static_cast<TFunction*>(lua_touserdata(state, lua_upvalueindex(1)));
}

int CallBoolFunction(lua_State* state)
{
  lua_pushboolean(state, UpvalueFunction<bool (*)()>(state)() ? 1 : 0);
  return 1;
}

int CallIntegerFunction(lua_State* state)
{
  lua_pushinteger(state, UpvalueFunction<int32_t (*)()>(state)());
  return 1;
}

int CallTextFunction(lua_State* state)
{
  lua_pushstring(state, UpvalueFunction<CString (*)()>(state)().GetCharPtr());
  return 1;
}

template <typename TFunction>
void RegisterClosure(lua_State* state, const char* name, TFunction function, lua_CFunction call)
{
  *static_cast<TFunction*>(lua_newuserdata(state, sizeof(TFunction))) = function;
  lua_pushcclosure(state, call, 1);
  lua_setglobal(state, name);
}

void ReplaceWithTextOnlyLoad(lua_State* state, const char* name)
{
  lua_getglobal(state, "load");
  lua_pushcclosure(state, LoadTextOnly, 1);
  lua_setglobal(state, name);
}

// Each state draws from a generator of its own (the closures' upvalue), never from the C library's one
// process-wide rand(): no state's draws depend on another's or on anything else the process does. The
// arguments and results are those of the library's math.random and math.randomseed.
SMersenneState& StateRandom(lua_State* state)
{
  return *static_cast<SMersenneState*>(lua_touserdata(state, lua_upvalueindex(1)));
}

int MathRandom(lua_State* state)
{
  // From 0 up to, not including, 1.
  const uint32_t draw = static_cast<uint32_t>(StateRandom(state).Draw()) & 0x7FFFFFFFu;
  const lua_Number r = static_cast<lua_Number>(draw) / 2147483648.0;
  switch (lua_gettop(state))
  {
  case 0:
    lua_pushnumber(state, r);
    return 1;
  case 1:
  {
    const lua_Number upper = luaL_checknumber(state, 1);
    luaL_argcheck(state, upper >= 1.0, 1, "interval is empty");
    lua_pushnumber(state, std::floor(r * upper) + 1.0);
    return 1;
  }
  case 2:
  {
    const lua_Number lower = luaL_checknumber(state, 1);
    const lua_Number upper = luaL_checknumber(state, 2);
    luaL_argcheck(state, lower <= upper, 2, "interval is empty");
    lua_pushnumber(state, std::floor(r * (upper - lower + 1.0)) + lower);
    return 1;
  }
  default:
    return luaL_error(state, "wrong number of arguments");
  }
}

int MathRandomSeed(lua_State* state)
{
  StateRandom(state).Seed(static_cast<int32_t>(luaL_checkunsigned(state, 1)));
  return 0;
}

void InstallStateRandom(lua_State* state)
{
  lua_getglobal(state, LUA_MATHLIBNAME);
  auto* random = static_cast<SMersenneState*>(lua_newuserdata(state, sizeof(SMersenneState)));
  new (random) SMersenneState();
  // As the C library's generator starts: every new state draws the same sequence.
  random->Seed(1);
  lua_pushvalue(state, -1);
  lua_pushcclosure(state, MathRandom, 1);
  lua_setfield(state, -3, "random");
  lua_pushcclosure(state, MathRandomSeed, 1);
  lua_setfield(state, -2, "randomseed");
  lua_pop(state, 1);
}

// Reads the chunk of a data path, text only, named by the path; a refused or unreadable path leaves an
// error message on the stack instead. Lua errors are raised by the caller, after every C++ object is gone.
bool LoadDataChunk(lua_State* state, const char* path)
{
  CString name(path);
  name.ReplaceAll("\\", "/");
  if (!IsSafeRelativePath(name))
  {
    luaL_where(state, 1);
    lua_pushfstring(state, "dofile: the path '%s' leaves the data directory", path);
    lua_concat(state, 2);
    return false;
  }
  bool read = false;
  CString failure;
  CByteBlob blob;
  try
  {
    VirtualFile file(s_PathResolver != nullptr ? s_PathResolver(name) : name, FileStream::TYPE_BINARY, false);
    read = file.ReadAll(blob);
  }
  catch (const CException& e)
  {
    failure = e.GetDescription().c_str();
  }
  if (!read)
  {
    luaL_where(state, 1);
    lua_pushfstring(state, "dofile: cannot read '%s': %s", path, failure.GetCharPtr());
    lua_concat(state, 2);
    return false;
  }
  return luaL_loadbufferx(state, reinterpret_cast<const char*>(blob.GetData()), blob.GetSize(), path, "t") == LUA_OK;
}

// dofile(path): runs the data file in the caller's call and answers its results.
int SafeDoFile(lua_State* state)
{
  const char* path = luaL_checkstring(state, 1);
  lua_settop(state, 1);
  if (!LoadDataChunk(state, path))
    return lua_error(state);
  lua_call(state, 0, LUA_MULTRET);
  return lua_gettop(state) - 1;
}

void WriteError(CString message, const CString& stack)
{
  const int script = message.Find("script/");
  if (script < 0 || message.Find(".lua", script + 7) < 0)
    message += " - no script source to reload";
  KLOG(LOG_KERNEL_RELEASE) << "\nLUA Error: " << message << "\n" << stack << std::endl;
}

// --- Limits ---

// What one state may use: the bytes it holds and the instructions of one call from the program. A script that
// loops or grows for ever fails with a clear error instead of hanging the game or taking all its memory; both
// counts depend on the script and the game alone, so every machine stops it at the same point.
struct SStateLimits
{
  size_t held = 0;
  size_t ceiling = LuaInterface::DEFAULT_MEMORY_CEILING;
  bool refused = false;
  uint64_t instructionLimit = LuaInterface::DEFAULT_INSTRUCTION_LIMIT;
  uint64_t instructions = 0;
  // The program's call the instructions count for.
  uint32_t call = 0;
  // Set once the state stands: from then on the last block it frees ends it, and the limits with it.
  bool open = false;
  CLuaBlockPool pool;
};

// The instructions between two looks at the count.
constexpr int HOOK_INSTRUCTIONS = 1000;

// Lua's allocator with the ceiling: a block that would take the state beyond it is refused, which Lua reports as
// a memory error after a full collection found nothing more to free. Shrinking and freeing never fail.
void* LimitedAllocate(void* data, void* block, size_t oldSize, size_t newSize)
{
  auto* limits = static_cast<SStateLimits*>(data);
  // Without a block the old size names the kind of object, not a size.
  const size_t old = block != nullptr ? oldSize : 0;
  if (newSize == 0)
  {
    limits->pool.Resize(block, old, 0);
    limits->held -= old;
    if (limits->open && limits->held == 0)
      delete limits;
    return nullptr;
  }
  if (newSize > old && newSize - old > limits->ceiling - std::min(limits->held, limits->ceiling))
  {
    limits->refused = true;
    return nullptr;
  }
  void* grown = limits->pool.Resize(block, old, newSize);
  if (grown != nullptr)
    limits->held = limits->held - old + newSize;
  return grown;
}

SStateLimits* LimitsOf(lua_State* state)
{
  void* data = nullptr;
  return lua_getallocf(state, &data) == LimitedAllocate ? static_cast<SStateLimits*>(data) : nullptr;
}

void CountInstructions(lua_State* state, lua_Debug* /*record*/)
{
  SStateLimits* limits = LimitsOf(state);
  if (limits == nullptr)
    return;
  if (limits->call != t_CallNumber)
  {
    limits->call = t_CallNumber;
    limits->instructions = 0;
    lua_sethook(state, CountInstructions, LUA_MASKCOUNT, HOOK_INSTRUCTIONS);
    return;
  }
  limits->instructions += HOOK_INSTRUCTIONS;
  if (limits->instructions <= limits->instructionLimit)
    return;
  // Over, the count looks at every instruction, so that the error is raised again at the first one after a
  // pcall of the script's own caught it: the call ends, whatever the script catches.
  lua_sethook(state, CountInstructions, LUA_MASKCOUNT, 1);
  // Named by the running function's line: within a hook that is level 0.
  luaL_where(state, 0);
  lua_pushfstring(state, "the script ran more than %d instructions in one call",
                  static_cast<int>(std::min<uint64_t>(limits->instructionLimit, INT32_MAX)));
  lua_concat(state, 2);
  lua_error(state);
}

int Panic(lua_State* state)
{
  KLOG(LOG_KESTREL_ERROR) << "Lua: unprotected error: " << (lua_isstring(state, -1) ? lua_tostring(state, -1) : "?")
                          << std::endl;
  return 0;
}

// Calls the global without arguments and results; a failure is printed.
int CallGlobal(lua_State* state, const CString& name)
{
  lua_getglobal(state, name.GetCharPtr());
  const LuaInterface::CCallScope call;
  const int status = lua_pcall(state, 0, 0, 0);
  if (status != LUA_OK)
    LuaInterface::PrintError(state);
  return status;
}
} // namespace

lua_State* LuaInterface::CreateState()
{
  auto* limits = new SStateLimits;
  lua_State* state = lua_newstate(LimitedAllocate, limits);
  if (state == nullptr)
  {
    // A state that failed while it was made freed whatever it took, the limits not.
    delete limits;
    return nullptr;
  }
  limits->open = true;
  lua_atpanic(state, Panic);
  lua_sethook(state, CountInstructions, LUA_MASKCOUNT, HOOK_INSTRUCTIONS);
  static const luaL_Reg LIBRARIES[] = {
      {"_G", luaopen_base},
      {LUA_TABLIBNAME, luaopen_table},
      {LUA_STRLIBNAME, luaopen_string},
      {LUA_MATHLIBNAME, luaopen_math},
  };
  for (const luaL_Reg& library : LIBRARIES)
  {
    luaL_requiref(state, library.name, library.func, 1);
    lua_pop(state, 1);
  }
  InstallStateRandom(state);
  // loadstring first: it is wrapped around the original load.
  ReplaceWithTextOnlyLoad(state, "loadstring");
  ReplaceWithTextOnlyLoad(state, "load");
  lua_pushnil(state);
  lua_setglobal(state, "loadfile");
  lua_register(state, "dofile", SafeDoFile);
  return state;
}

bool LuaInterface::RunText(lua_State* state, const CString& text, const CString& chunkName)
{
  int status =
      luaL_loadbufferx(state, text.GetCharPtr(), static_cast<size_t>(text.GetLength()), chunkName.GetCharPtr(), "t");
  if (status == LUA_OK)
  {
    const CCallScope call;
    status = lua_pcall(state, 0, 0, 0);
  }
  if (status == LUA_OK)
    return true;
  PrintError(state);
  return false;
}

int LuaInterface::RunFile(lua_State* state, const CString& path, const CString& function)
{
  // A file that cannot be opened throws to the caller.
  VirtualFile file(path, FileStream::TYPE_BINARY, false);
  CByteBlob blob;
  file.ReadAll(blob);
  int status = luaL_loadbufferx(state, reinterpret_cast<const char*>(blob.GetData()), blob.GetSize(),
                                path.GetCharPtr(), "t");
  if (status == LUA_OK)
  {
    const CCallScope call;
    status = lua_pcall(state, 0, 0, 0);
  }
  if (status == LUA_OK && !function.IsEmpty())
    CallGlobal(state, function);
  if (status != LUA_OK)
    PrintError(state);
  return status;
}

void LuaInterface::RegisterFunction(lua_State* state, const char* name, bool (*function)())
{
  RegisterClosure(state, name, function, CallBoolFunction);
}

void LuaInterface::RegisterFunction(lua_State* state, const char* name, int32_t (*function)())
{
  RegisterClosure(state, name, function, CallIntegerFunction);
}

void LuaInterface::RegisterFunction(lua_State* state, const char* name, CString (*function)())
{
  RegisterClosure(state, name, function, CallTextFunction);
}

void LuaInterface::SetLimits(lua_State* state, uint64_t instructions, size_t bytes)
{
  if (SStateLimits* limits = LimitsOf(state))
  {
    limits->instructionLimit = instructions;
    limits->ceiling = bytes;
  }
}

void LuaInterface::PrintError(lua_State* state)
{
  CString message;
  if (lua_gettop(state) == 0)
    message = "(no error object)";
  else if (lua_isstring(state, -1))
    message = lua_tostring(state, -1);
  else
    // Popped as well: left there, the stack would grow with every such error.
    message = CString("(error object is a ") + luaL_typename(state, -1) + " value)";
  if (lua_gettop(state) > 0)
    lua_pop(state, 1);
  // Lua's own text for a refused block would blame the machine.
  if (SStateLimits* limits = LimitsOf(state))
  {
    if (limits->refused && message == "not enough memory")
      message = CString("the script's state went over its memory ceiling of ") +
                CString(static_cast<int32_t>(std::min<size_t>(limits->ceiling / 1024, INT32_MAX))) + " KiB";
    limits->refused = false;
  }
  WriteError(message, GetCallStack(state));
}

void LuaInterface::PrintError(const CString& message) { WriteError(message, CString()); }

int LuaInterface::GetStackDepth(lua_State* state)
{
  lua_Debug record;
  int depth = 0;
  while (lua_getstack(state, depth, &record) != 0)
    ++depth;
  return depth;
}

CString LuaInterface::GetCallStack(lua_State* state)
{
  CString text;
  CString indentation;
  for (int level = GetStackDepth(state) - 1; level >= 0; --level)
  {
    lua_Debug record;
    lua_getstack(state, level, &record);
    lua_getinfo(state, "nSluf", &record);
    lua_pop(state, 1); // the function "f" pushed
    text += indentation;
    if (record.name != nullptr)
      text += CString(record.name) + " - ";
    text += CString(record.source) + ":" + CString(static_cast<int32_t>(record.currentline)) + "\n";
    indentation += "\t";
  }
  return text;
}

bool LuaInterface::PrintLocals(lua_State* state, int level)
{
  lua_Debug record;
  if (lua_getstack(state, level, &record) == 0)
    return false;
  for (int n = 1;; ++n)
  {
    const char* name = lua_getlocal(state, &record, n);
    if (name == nullptr)
      break;
    KLOG(LOG_KERNEL_DEBUG) << "local " << n << " " << name << "\n";
    lua_pop(state, 1);
  }
  lua_getinfo(state, "f", &record);
  for (int n = 1;; ++n)
  {
    const char* name = lua_getupvalue(state, -1, n);
    if (name == nullptr)
      break;
    KLOG(LOG_KERNEL_DEBUG) << "upvalue " << n << " " << name << "\n";
    lua_pop(state, 1);
  }
  lua_pop(state, 1);
  return true;
}

void LuaInterface::StepCollector(lua_State* state, int size)
{
  if (state != nullptr)
    lua_gc(state, LUA_GCSTEP, size);
}

void SetLuaRegistration(LuaRegistration registration) { s_Registration = registration; }

void SetLuaAIStartScript(CString (*path)()) { s_AIStartScript = path; }

void LuaInterface::CloseState(lua_State* state)
{
  if (state != nullptr)
    lua_close(state);
}

lua_State* CreateRegisteredLuaState()
{
  lua_State* state = LuaInterface::CreateState();
  if (state != nullptr && s_Registration != nullptr)
    s_Registration(state);
  return state;
}

void RunLuaAIStartScript(lua_State* state)
{
  const CString path = s_AIStartScript != nullptr ? s_AIStartScript() : CString();
  // A script error is logged by the run itself.
  if (state != nullptr && !path.IsEmpty())
    LuaInterface::RunFile(state, path);
}

LuaInterface* GetLuaAIState()
{
  if (t_AIState != nullptr)
    return t_AIState;
  // Stored before anything runs, so a script that asks for the state, or a missing script's exception,
  // finds it made.
  t_AIState = new LuaInterface;
  if (t_AIState->GetState() != nullptr && s_Registration != nullptr)
    s_Registration(t_AIState->GetState());
  RunLuaAIStartScript(t_AIState->GetState());
  return t_AIState;
}

void ReleaseLuaAIState()
{
  if (t_AIState == nullptr)
    return;
  t_AIState->Close();
  delete t_AIState;
  t_AIState = nullptr;
}

LuaInterface::CCallScope::CCallScope()
{
  if (t_CallDepth++ == 0)
    ++t_CallNumber;
}

LuaInterface::CCallScope::~CCallScope() { --t_CallDepth; }

uint32_t LuaInterface::GetCallNumber() { return t_CallNumber; }

LuaInterface::LuaInterface() : m_State(CreateState()) {}

// The state stays open: states live until the process ends, or until Close.
LuaInterface::~LuaInterface() = default;

int LuaInterface::RunFile(const CString& path, const CString& function) { return RunFile(m_State, path, function); }

int LuaInterface::CallFunction(const CString& name) { return CallGlobal(m_State, name); }

bool LuaInterface::CallStringFunction(const CString& name, const CString& argument, CString& result)
{
  if (m_State == nullptr)
    return false;
  lua_getglobal(m_State, name.GetCharPtr());
  lua_pushlstring(m_State, argument.GetCharPtr(), static_cast<size_t>(argument.GetLength()));
  int status = LUA_OK;
  {
    const CCallScope call;
    status = lua_pcall(m_State, 1, 1, 0);
  }
  if (status != LUA_OK)
  {
    PrintError(m_State);
    return false;
  }
  const bool text = lua_type(m_State, -1) == LUA_TSTRING;
  if (text)
  {
    size_t length = 0;
    const char* bytes = lua_tolstring(m_State, -1, &length);
    result = CString(std::string(bytes, length));
  }
  lua_pop(m_State, 1);
  if (text)
    StepCollector(m_State, 1);
  return text;
}

void LuaInterface::RunString(const CString& text) { RunText(m_State, text, text); }

void LuaInterface::GetGlobal(const CString& name) { lua_getglobal(m_State, name.GetCharPtr()); }

void LuaInterface::SetGlobal(const CString& name) { lua_setglobal(m_State, name.GetCharPtr()); }

void LuaInterface::ReportError() { PrintError(m_State); }

void LuaInterface::Reset()
{
  Close();
  m_State = CreateState();
}

void LuaInterface::Close()
{
  CloseState(m_State);
  m_State = nullptr;
}

namespace
{
// Never freed: the pool's wrappers and their states live until the process ends.
std::vector<LuaInterface*>* s_Pool = nullptr;
} // namespace

LuaInterface* GetLuaState(int32_t index)
{
  if (index < 0 || index >= GetLuaStateCount())
  {
    KLOG(LOG_KESTREL_ERROR) << "Lua: there is no pooled state " << index << "." << std::endl;
    return nullptr;
  }
  if (s_Pool == nullptr)
    s_Pool = new std::vector<LuaInterface*>(static_cast<size_t>(GetLuaStateCount()), nullptr);
  LuaInterface*& entry = (*s_Pool)[static_cast<size_t>(index)];
  if (entry == nullptr)
    entry = new LuaInterface;
  return entry;
}

int32_t GetLuaStateCount() { return 1; }

void SetLuaScriptPathResolver(LuaScriptPathResolver resolver) { s_PathResolver = resolver; }
