// The Lua face of an engine class: its Lua name and the members a script may use, each with what it does
// in Lua. The Lua binding registers the classes from these lists.
#pragma once

#include <cstddef>

struct SLuaMember
{
  const char* name;
  // Arguments as Lua passes them, and the C++ operation that answers.
  const char* signature;
  const char* meaning;
};

struct SLuaClass
{
  const char* name;
  const SLuaMember* members;
  size_t memberCount;
};
