/*
 * Supplies the iterators' current call number and turns a recorded conversion failure into a Lua
 * error.
 */
#include "iteratorpolicy.h"

#include "lua/luainterface.h"

namespace kestrel_lua
{
uint32_t GetIteratorCallNumber() { return LuaInterface::GetCallNumber(); }

int RaiseElementError(lua_State* state, const SElementError& error)
{
  return luaL_error(state, "an element could not be handed to the script: %s", error.text);
}
} // namespace kestrel_lua
