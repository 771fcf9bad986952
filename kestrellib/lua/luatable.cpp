/*
 * Looks up fields of a Lua table through a registry reference. Each look-up pushes the field, then
 * either TakeTop turns it into a new reference or ReadField checks its type, reads it and pops it.
 * The Lua state must outlive its table objects, whose destructors release their references in it.
 */
#include "lua/luatable.h"

#include <lua.hpp>

namespace
{
// Pushes table[key] of the table the registry holds under the reference and answers its type.
int PushField(lua_State* state, int reference, const char* key)
{
  lua_rawgeti(state, LUA_REGISTRYINDEX, reference);
  lua_pushstring(state, key);
  // The raw get replaces the key with the value; removing the table beneath leaves one value for
  // the caller to pop.
  lua_rawget(state, -2);
  lua_remove(state, -2);
  return lua_type(state, -1);
}

// Hands the field to read when it has the type; the stack stays as it was.
template <typename TRead>
bool ReadField(lua_State* state, int reference, const char* key, int type, TRead read)
{
  // This also keeps a null state, which GetGlobal pairs with LUA_NOREF, away from the Lua API.
  if (reference == LUA_NOREF)
    return false;
  const bool found = PushField(state, reference, key) == type;
  if (found)
    read();
  lua_pop(state, 1);
  return found;
}
} // namespace

LuaTable::LuaTable(lua_State* state, int reference) : m_State(state), m_Reference(reference) {}

LuaTable::LuaTable(LuaTable&& other) noexcept : m_State(other.m_State), m_Reference(other.m_Reference)
{
  // Otherwise both destructors would release one registry slot, perhaps after its reuse.
  other.m_Reference = LUA_NOREF;
}

LuaTable::~LuaTable()
{
  if (m_Reference != LUA_NOREF)
    luaL_unref(m_State, LUA_REGISTRYINDEX, m_Reference);
}

LuaTable LuaTable::TakeTop(lua_State* state)
{
  if (lua_type(state, -1) != LUA_TTABLE)
  {
    lua_pop(state, 1);
    return LuaTable(state, LUA_NOREF);
  }
  // luaL_ref pops the table, so both paths leave the stack one lower.
  return LuaTable(state, luaL_ref(state, LUA_REGISTRYINDEX));
}

LuaTable LuaTable::GetGlobal(lua_State* state, const char* name)
{
  if (state == nullptr)
    return LuaTable(state, LUA_NOREF);
  // The globals table sits in the registry like a reference.
  PushField(state, LUA_RIDX_GLOBALS, name);
  return TakeTop(state);
}

bool LuaTable::IsTable() const { return m_Reference != LUA_NOREF; }

LuaTable LuaTable::GetTable(const char* key) const
{
  if (!IsTable())
    return LuaTable(m_State, LUA_NOREF);
  PushField(m_State, m_Reference, key);
  return TakeTop(m_State);
}

bool LuaTable::GetString(const char* key, CString& text) const
{
  return ReadField(m_State, m_Reference, key, LUA_TSTRING, [&] {
    size_t length = 0;
    const char* value = lua_tolstring(m_State, -1, &length);
    text = CString(value, length);
  });
}

bool LuaTable::GetNumber(const char* key, double& number) const
{
  return ReadField(m_State, m_Reference, key, LUA_TNUMBER, [&] { number = lua_tonumber(m_State, -1); });
}

bool LuaTable::GetInteger(const char* key, int64_t& number) const
{
  // True only means a number was found: 2.5 passes too, though no integer equals it.
  return ReadField(m_State, m_Reference, key, LUA_TNUMBER, [&] { number = lua_tointeger(m_State, -1); });
}
