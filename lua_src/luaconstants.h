// The named integer constants of the Lua classes, each group an enum block of one class. Where the game has
// the enumeration, the values are its own.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace kestrel_lua
{
struct SLuaConstantBlock
{
  const char* luaClass;
  // The game's enumeration the values belong to; luabind does not hand it to scripts.
  const char* block;
  std::vector<std::pair<const char*, int32_t>> values;
};

// In declaration order of the classes.
const std::vector<SLuaConstantBlock>& GetLuaConstantBlocks();
} // namespace kestrel_lua
