#include "lua/luainterface.h"

#include "core/byteblob.h"
#include "core/exception.h"
#include "core/log.h"
#include "core/string.h"
#include "files/virtualfilesystem.h"

#include <lua.hpp>

namespace
{
LuaRegistration s_Registration = nullptr;
lua_State* s_AIState = nullptr;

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
} // namespace

lua_State* LuaInterface::CreateState()
{
  lua_State* state = luaL_newstate();
  if (state == nullptr)
    return nullptr;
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
  // loadstring first: it is wrapped around the original load.
  ReplaceWithTextOnlyLoad(state, "loadstring");
  ReplaceWithTextOnlyLoad(state, "load");
  for (const char* name : {"dofile", "loadfile"})
  {
    lua_pushnil(state);
    lua_setglobal(state, name);
  }
  return state;
}

bool LuaInterface::RunText(lua_State* state, const CString& text, const CString& chunkName)
{
  int status =
      luaL_loadbufferx(state, text.GetCharPtr(), static_cast<size_t>(text.GetLength()), chunkName.GetCharPtr(), "t");
  if (status == LUA_OK)
    status = lua_pcall(state, 0, 0, 0);
  if (status == LUA_OK)
    return true;
  const char* message = lua_tostring(state, -1);
  KLOG(LOG_KESTREL_ERROR) << "Lua error: " << (message != nullptr ? message : "(error object is not a string)")
                          << std::endl;
  lua_pop(state, 1);
  return false;
}

bool LuaInterface::RunFile(lua_State* state, const CString& path)
{
  CByteBlob blob;
  try
  {
    VirtualFile file(path, FileStream::TYPE_BINARY, false);
    file.ReadAll(blob);
  }
  catch (const CException& e)
  {
    KLOG(LOG_KESTREL_ERROR) << "Lua error: " << e.GetDescription() << std::endl;
    return false;
  }
  // "@" makes Lua name the file in its messages as "path:line:".
  const CString text(reinterpret_cast<const char*>(blob.GetData()), blob.GetSize());
  return RunText(state, text, "@" + path);
}

void LuaInterface::RegisterFunction(lua_State* state, const char* name, bool (*function)())
{
  RegisterClosure(state, name, function, CallBoolFunction);
}

void LuaInterface::RegisterFunction(lua_State* state, const char* name, CString (*function)())
{
  RegisterClosure(state, name, function, CallTextFunction);
}

void SetLuaRegistration(LuaRegistration registration) { s_Registration = registration; }

lua_State* GetLuaAIState()
{
  if (s_AIState == nullptr)
  {
    s_AIState = LuaInterface::CreateState();
    if (s_AIState != nullptr && s_Registration != nullptr)
      s_Registration(s_AIState);
  }
  return s_AIState;
}

void CloseLuaAIState()
{
  if (s_AIState != nullptr)
    lua_close(s_AIState);
  s_AIState = nullptr;
}
