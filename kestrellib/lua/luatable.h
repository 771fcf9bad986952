// LuaTable: a table of a Lua state as the program reads it, without the Lua API: raw look-ups only, so that
// no metamethod of a script runs outside a protected call. The table is held through the state's registry
// until the object goes, so the state's stack is left as it was.
#pragma once

#include "core/string.h"

#include <cstdint>

struct lua_State;

class LuaTable
{
public:
  // The global variable of that name.
  static LuaTable GetGlobal(lua_State* state, const char* name);

  LuaTable(LuaTable&& other) noexcept;
  LuaTable(const LuaTable&) = delete;
  LuaTable& operator=(const LuaTable&) = delete;
  LuaTable& operator=(LuaTable&&) = delete;
  ~LuaTable();

  // False when what it was taken from is no table: every look-up then fails.
  bool IsTable() const;
  LuaTable GetTable(const char* key) const;
  // Each answers false, and leaves its output as it was, when the field is missing or of another type: a
  // string that reads as a number is no number here, nor a number a string.
  bool GetString(const char* key, CString& text) const;
  bool GetNumber(const char* key, double& number) const;
  // A number converted as Lua converts it to an integer.
  bool GetInteger(const char* key, int64_t& number) const;

private:
  LuaTable(lua_State* state, int reference);
  // Takes the table on the top of the stack (popped) when it is one.
  static LuaTable TakeTop(lua_State* state);

  lua_State* m_State;
  int m_Reference;
};
