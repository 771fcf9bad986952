// kestrel_lua::CallScript: the one way the program calls a script function by name. The global is looked up
// at every call, so a script run again replaces a function by the next call; the arguments are pushed in
// order (game objects by reference and null as nil, value records as copies that Lua owns, numbers, booleans
// and texts as Lua values); the call is protected, without a message handler. After a failure the message is
// printed (LuaInterface::PrintError) and the caller keeps its default; after success the result is taken,
// the stack is left as it was and the collector takes one incremental step.
//
// A call made while a script of the same state runs (a bound function calling back into the scripts) does
// not print its failure: it throws luabind::error with the message on the stack, which the binding raises
// as the calling script's own Lua error, so it is reported once, where the outermost call catches it. Such a
// call must come from a function bound through luabind.
#pragma once

#include "core/string.h"

#include <luabind/back_reference.hpp>
#include <luabind/detail/convert_to_lua.hpp>
#include <luabind/detail/policy.hpp>
#include <lua.hpp>

#include <cstdint>
#include <cstring>
#include <exception>
#include <type_traits>

namespace kestrel_lua
{
// A value record handed as a copy, or nil when there is none.
template <typename T>
struct TCopyOrNil
{
  const T* value;
};

template <typename T>
TCopyOrNil<T> CopyOrNil(const T* value)
{
  return {value};
}

inline void PushArgument(lua_State* state, int32_t value) { lua_pushinteger(state, value); }
inline void PushArgument(lua_State* state, float value) { lua_pushnumber(state, value); }
inline void PushArgument(lua_State* state, double value) { lua_pushnumber(state, value); }
inline void PushArgument(lua_State* state, bool value) { lua_pushboolean(state, value ? 1 : 0); }
inline void PushArgument(lua_State* state, const char* value) { lua_pushstring(state, value); }
inline void PushArgument(lua_State* state, const CString& value)
{
  lua_pushlstring(state, value.GetCharPtr(), static_cast<size_t>(value.GetLength()));
}

// Throws when the state has no binding: an object pushed there would find no class table at all.
void RequireBinding(lua_State* state);

// A game object: the script sees the live object, which the game keeps owning.
template <typename T>
void PushArgument(lua_State* state, T* object)
{
  if (object == nullptr)
    lua_pushnil(state);
  else
  {
    RequireBinding(state);
    luabind::detail::convert_to_lua(state, object);
  }
}

// A value record: Lua gets a copy of its own.
template <typename T>
void PushArgument(lua_State* state, const T& value)
{
  RequireBinding(state);
  luabind::detail::convert_to_lua(state, value);
}

template <typename T>
void PushArgument(lua_State* state, TCopyOrNil<T> value)
{
  if (value.value == nullptr)
    lua_pushnil(state);
  else
    PushArgument(state, *value.value);
}

// No result wanted: whatever the function answers is dropped.
struct SNoResult
{
};

// The steps around the pushes, each leaving the stack at the given height when it answers false.
namespace call
{
// The failure whose message is on top: printed, or raised in the calling script (see above). Answers false.
bool Fail(lua_State* state, int top, const char* name);
// The protected call of what was pushed above top; its failure goes to Fail.
bool Run(lua_State* state, int top, int arguments, int results, const char* name);
// The conversion of the result on top; a result of the wrong kind goes to Fail. An integer is a Lua number
// truncated toward zero and clamped to 32 bits; NaN and the infinities are refused. A text is a Lua string.
bool Take(lua_State* state, int top, const char* name, SNoResult& result);
bool Take(lua_State* state, int top, const char* name, int32_t& result);
bool Take(lua_State* state, int top, const char* name, CString& result);
// After a call that gave its result: the stack back to top and one collector step.
void Finish(lua_State* state, int top);
// A C++ exception of a push, as the message of a failure.
bool FailPush(lua_State* state, int top, const char* name, const char* what);
} // namespace call

template <typename TResult, typename... TArguments>
bool CallScriptFor(lua_State* state, const char* name, TResult& result, const TArguments&... arguments)
{
  if (state == nullptr)
    return false;
  const int top = lua_gettop(state);
  lua_getglobal(state, name);
  // A C++ exception must not meet the interpreter's long jumps: a failed conversion is reported after it,
  // with its text kept beyond the exception.
  char failure[160] = "";
  try
  {
    (PushArgument(state, arguments), ...);
  }
  catch (const std::exception& e)
  {
    std::strncpy(failure, e.what(), sizeof(failure) - 1);
  }
  catch (...)
  {
    std::strncpy(failure, "unknown error", sizeof(failure) - 1);
  }
  if (failure[0] != '\0')
    return call::FailPush(state, top, name, failure);
  constexpr int RESULTS = std::is_same_v<TResult, SNoResult> ? 0 : 1;
  if (!call::Run(state, top, static_cast<int>(sizeof...(TArguments)), RESULTS, name) ||
      !call::Take(state, top, name, result))
    return false;
  call::Finish(state, top);
  return true;
}

template <typename... TArguments>
bool CallScript(lua_State* state, const char* name, const TArguments&... arguments)
{
  SNoResult none;
  return CallScriptFor(state, name, none, arguments...);
}
} // namespace kestrel_lua
