/*
 * Keeps named numbers in a tree of heap-allocated entries that this class owns. Both scripts and
 * loading go through SetVariable, which updates the entry found or inserts a new one, so a name
 * has one entry at a time.
 */
#include "config/variables.h"

#include "script/scriptreader.h"
#include "script/scriptwriter.h"

#include <iterator>

CVariables::~CVariables() { Clear(); }

CFixedPoint CVariables::GetVariable(const CString& name)
{
  if (const CVariable* variable = Find(name))
    return variable->GetValue();
  // For an empty name this stores nothing, and 0 is still returned.
  SetVariable(name, CFixedPoint());
  return CFixedPoint();
}

CVariable* CVariables::SetVariable(const CString& name, CFixedPoint value)
{
  if (name.IsEmpty())
    return nullptr;
  if (CVariable* variable = Find(name))
  {
    variable->SetValue(value);
    return variable;
  }
  CVariable* variable = new CVariable(name, value);
  Insert(name, variable);
  return variable;
}

void CVariables::Clear()
{
  // The tree holds plain pointers, so the entries are deleted before the base call drops the way
  // to them.
  DeleteValues();
  CTernary<CVariable*>::Clear();
}

void CVariables::WriteMembers(ScriptWriter& writer) const
{
  ForEachValue(
      [&writer](const CVariable* variable)
      {
        if (variable->GetValue() != CFixedPoint())
          writer.WriteNamedFixedPoint(variable->GetName(), variable->GetValue());
      });
}

void CVariables::ReadMember(ScriptReader& reader, int32_t key)
{
  CFixedPoint value;
  if (!reader.ReadFixedPoint(value))
    return;
  const CString name = reader.GetKeyToken().GetString();
  // SetVariable leaves the name of an existing entry alone, so the later spelling is set here.
  if (CVariable* variable = SetVariable(name, value))
    variable->SetName(name);
}

namespace
{
const SLuaMember VARIABLES_LUA_MEMBERS[] = {
    {"GetVariable", "(name)", "CVariables::GetVariable: the value, an entry of 0 made for a new name"},
};
} // namespace

const SLuaClass& GetVariablesLuaClass()
{
  static const SLuaClass luaClass = {"CVariables", VARIABLES_LUA_MEMBERS, std::size(VARIABLES_LUA_MEMBERS)};
  return luaClass;
}
