// The country and its table.
#include "lua_ai_local.h"

#include "country/country.h"

namespace kestrel_lua
{
void DeclareCountryClasses(CLuaDeclarations& declarations)
{
  using luabind::class_;
  declarations.Add(class_<CCountryDataBase>("CCountryDataBase"));
  declarations.Add(class_<CCountry>("CCountry"));
}
} // namespace kestrel_lua
