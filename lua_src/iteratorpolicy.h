// kestrel_iterator_policy: a result policy of the Lua binding that hands a script a returned engine list or
// array as an iterator for a generic for loop. The iterator is a closure over one userdata, the cursor, which
// holds plain addresses into the container (no metatable, no copy of the container); each call hands out one
// element, pointers by reference (null as nil) and values as copies, and nil once the end is reached.
//
// A script must not change a container while it walks it. A cursor is valid within the script call that
// made it only: kept in a global into a later call, it answers nil and reads nothing, since its container
// may be gone by then.
#pragma once

#include "core/array.h"
#include "core/list.h"

#include <luabind/detail/convert_to_lua.hpp>
#include <luabind/detail/policy.hpp>
#include <lua.hpp>

#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <vector>

namespace kestrel_lua
{
// The number of the script call running now (LuaInterface::GetCallNumber).
uint32_t GetIteratorCallNumber();
// Why an element could not be handed to the script.
struct SElementError
{
  char text[160] = "";
};

// Raises the Lua error of an element that could not be handed to the script.
int RaiseElementError(lua_State* state, const SElementError& error);

// Pushes one element as luabind converts it; false, with the reason, when the conversion threw. A C++
// exception must not cross the interpreter, which unwinds by long jumps: the error is raised after it.
template <typename T>
bool PushElement(lua_State* state, const T& element, SElementError& error)
{
  try
  {
    luabind::detail::convert_to_lua(state, element);
    return true;
  }
  catch (const std::exception& e)
  {
    std::strncpy(error.text, e.what(), sizeof(error.text) - 1);
  }
  catch (...)
  {
    std::strncpy(error.text, "unknown error", sizeof(error.text) - 1);
  }
  return false;
}

template <typename T>
struct SListCursor
{
  const typename CList<T>::Node* node;
  uint32_t call;
};

template <typename T>
int NextListElement(lua_State* state)
{
  auto* cursor = static_cast<SListCursor<T>*>(lua_touserdata(state, lua_upvalueindex(1)));
  if (cursor->call != GetIteratorCallNumber())
    cursor->node = nullptr;
  if (cursor->node == nullptr)
  {
    lua_pushnil(state);
    return 1;
  }
  const T& element = cursor->node->value;
  cursor->node = cursor->node->next;
  SElementError error;
  return PushElement(state, element, error) ? 1 : RaiseElementError(state, error);
}

template <typename T>
struct SArrayCursor
{
  const T* current;
  const std::vector<T>* array;
  uint32_t call;
};

template <typename T>
int NextArrayElement(lua_State* state)
{
  auto* cursor = static_cast<SArrayCursor<T>*>(lua_touserdata(state, lua_upvalueindex(1)));
  // Nothing of the array is read past its call; within it the bounds are read at every call, so storage
  // that moved stops the walk.
  const std::less<const T*> below;
  if (cursor->call != GetIteratorCallNumber() || below(cursor->current, cursor->array->data()) ||
      !below(cursor->current, cursor->array->data() + cursor->array->size()))
  {
    lua_pushnil(state);
    return 1;
  }
  const T& element = *cursor->current++;
  SElementError error;
  return PushElement(state, element, error) ? 1 : RaiseElementError(state, error);
}

// Owned elements reach the script as the pointers they hold.
template <typename T>
int NextOwnedElement(lua_State* state)
{
  auto* cursor = static_cast<SArrayCursor<std::unique_ptr<T>>*>(lua_touserdata(state, lua_upvalueindex(1)));
  const std::less<const std::unique_ptr<T>*> below;
  if (cursor->call != GetIteratorCallNumber() || below(cursor->current, cursor->array->data()) ||
      !below(cursor->current, cursor->array->data() + cursor->array->size()))
  {
    lua_pushnil(state);
    return 1;
  }
  T* element = (cursor->current++)->get();
  SElementError error;
  return PushElement(state, element, error) ? 1 : RaiseElementError(state, error);
}

struct SIteratorConverter
{
  typedef SIteratorConverter type;

  template <typename T>
  void apply(lua_State* state, const CList<T>& list)
  {
    new (lua_newuserdata(state, sizeof(SListCursor<T>))) SListCursor<T>{list.GetHead(), GetIteratorCallNumber()};
    lua_pushcclosure(state, NextListElement<T>, 1);
  }

  // Engine arrays, and the game's standard vectors (the game state's countries).
  template <typename T>
  void apply(lua_State* state, const std::vector<T>& array)
  {
    new (lua_newuserdata(state, sizeof(SArrayCursor<T>)))
        SArrayCursor<T>{array.data(), &array, GetIteratorCallNumber()};
    lua_pushcclosure(state, NextArrayElement<T>, 1);
  }

  template <typename T>
  void apply(lua_State* state, const std::vector<std::unique_ptr<T>>& array)
  {
    new (lua_newuserdata(state, sizeof(SArrayCursor<std::unique_ptr<T>>)))
        SArrayCursor<std::unique_ptr<T>>{array.data(), &array, GetIteratorCallNumber()};
    lua_pushcclosure(state, NextOwnedElement<T>, 1);
  }
};

struct SIteratorPolicy : luabind::conversion_policy<0>
{
  static void precall(lua_State*, const luabind::index_map&) {}
  static void postcall(lua_State*, const luabind::index_map&) {}

  template <typename T, typename Direction>
  struct apply
  {
    typedef SIteratorConverter type;
  };
};
} // namespace kestrel_lua

// Given to a registration in place of a container result: def("GetCountries", &GetCountries,
// kestrel_iterator_policy).
const luabind::detail::policy_cons<kestrel_lua::SIteratorPolicy, luabind::detail::null_type> kestrel_iterator_policy =
    {};
