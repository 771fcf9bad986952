// What the declaration files of the Lua API share. Each class group declares its classes in a file of its own,
// so that the heavy luabind templates compile in parallel; the registration chains them in the fixed order.
#pragma once

#include "luaconstants.h"

#include <luabind/class.hpp>
#include <luabind/scope.hpp>

#include <cstddef>
#include <cstring>

namespace kestrel_lua
{
// The API's 142 classes and the project's war target value of the AI strategy.
inline constexpr size_t LUA_CLASS_COUNT = 143;

// The Lua class names in registration order: a base always before the classes that derive from it, since a
// derived class takes its base's members over when it is registered.
extern const char* const LUA_CLASS_ORDER[LUA_CLASS_COUNT];

class CLuaDeclarations
{
public:
  // Takes the class with its constants; a name outside the order, or given twice, is kept as a fault.
  template <class Class>
  void Add(Class declaration)
  {
    for (const SLuaConstantBlock& block : GetLuaConstantBlocks())
      if (std::strcmp(block.luaClass, declaration.name()) == 0)
      {
        luabind::value_vector values;
        for (const auto& [name, value] : block.values)
          values.push_back(luabind::value(name, value));
        declaration.enum_(block.block)[values];
      }
    const char* name = declaration.name();
    Put(name, declaration);
  }

  // The declared names in registration order; null where a class is missing.
  const char* GetName(size_t index) const { return m_Names[index]; }
  // Whether every class of the order was declared once and nothing else.
  bool IsComplete() const;
  // The classes chained in registration order.
  luabind::scope Chain();

private:
  void Put(const char* name, const luabind::scope& declaration);

  luabind::scope m_Classes[LUA_CLASS_COUNT];
  const char* m_Names[LUA_CLASS_COUNT] = {};
  bool m_Fault = false;
};

// One function per class group, in the files named after the groups.
void DeclareValueClasses(CLuaDeclarations& declarations);
void DeclareCountryAIClasses(CLuaDeclarations& declarations);
void DeclareCountryClasses(CLuaDeclarations& declarations);
void DeclareWorldClasses(CLuaDeclarations& declarations);
void DeclarePoliticsClasses(CLuaDeclarations& declarations);
void DeclareEconomyClasses(CLuaDeclarations& declarations);
void DeclareDiplomacyClasses(CLuaDeclarations& declarations);
void DeclareCommandClasses(CLuaDeclarations& declarations);

// Every group's classes.
void DeclareAll(CLuaDeclarations& declarations);
} // namespace kestrel_lua
