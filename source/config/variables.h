// CVariables: the named numbers of one holder (a country, the running game), which scripts set, change and
// compare, saved with the holder as its block "variables". Names match in any letter case (A to Z); a
// variable keeps the letter case it was first given. Reading a variable that does not exist creates it
// with 0, and a variable of 0 is never written.
#pragma once

#include "core/fixedpoint.h"
#include "core/luaclass.h"
#include "core/string.h"
#include "script/persistent.h"
#include "script/ternary.h"

class CVariable
{
public:
  CVariable(const CString& name, CFixedPoint value) : m_Name(name), m_Value(value) {}

  const CString& GetName() const { return m_Name; }
  void SetName(const CString& name) { m_Name = name; }
  CFixedPoint GetValue() const { return m_Value; }
  void SetValue(CFixedPoint value) { m_Value = value; }

private:
  CString m_Name;
  CFixedPoint m_Value;
};

class CVariables : public CTernary<CVariable*>, public CPersistent
{
public:
  CVariables() = default;
  CVariables(const CVariables&) = delete;
  CVariables& operator=(const CVariables&) = delete;
  ~CVariables() override;

  // The value; a name without an entry gets one holding 0. An empty name is never stored and reads 0.
  CFixedPoint GetVariable(const CString& name);
  // Replaces the value of the entry, made with the name given when there is none. Null for an empty name.
  CVariable* SetVariable(const CString& name, CFixedPoint value);
  // Deletes every entry.
  void Clear() override;

  // One line "name = value" per entry that is not 0, in the order of the folded names (a name before the
  // longer names it begins).
  void WriteMembers(ScriptWriter& writer) const override;
  // Each member is an entry: its key the name, its value a decimal number. A name given before in another
  // letter case takes the later line's name and value; a value that is no number leaves the set as it was.
  void ReadMember(ScriptReader& reader, int32_t key) override;
};

// The Lua class "CVariables": GetVariable.
const SLuaClass& GetVariablesLuaClass();
