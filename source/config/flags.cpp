#include "config/flags.h"

#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

#include <iterator>
#include <utility>

CFlags::~CFlags() { Clear(); }

bool CFlags::IsFlagSet(const CString& name) const
{
  const CFlag* flag = Find(name);
  return flag != nullptr && flag->IsSet();
}

CFlag* CFlags::Put(const CString& name, bool set, bool rename)
{
  if (name.IsEmpty())
    return nullptr;
  if (CFlag* flag = Find(name))
  {
    if (rename)
      flag->SetName(name);
    flag->SetState(set);
    return flag;
  }
  CFlag* flag = new CFlag(name, set);
  Insert(name, flag);
  return flag;
}

CFlag* CFlags::SetFlag(const CString& name) { return Put(name, true, false); }

CFlag* CFlags::ClearFlag(const CString& name)
{
  CFlag* flag = Find(name);
  if (flag != nullptr)
    flag->SetState(false);
  return flag;
}

void CFlags::Clear()
{
  DeleteValues();
  CTernary<CFlag*>::Clear();
}

bool CFlags::HasSetFlags() const
{
  bool any = false;
  ForEachValue([&any](const CFlag* flag) { any = any || flag->IsSet(); });
  return any;
}

void CFlags::WriteMembers(ScriptWriter& writer) const
{
  ForEachValue(
      [&writer](const CFlag* flag)
      {
        if (flag->IsSet())
          writer.WriteNamedToken(flag->GetName(), KEYWORD_YES);
      });
}

void CFlags::ReadMember(ScriptReader& reader, int32_t key)
{
  bool yes = false;
  const bool set = reader.GetValueToken().ToBool(yes) && yes;
  Put(reader.GetKeyToken().GetString(), set, true);
}

namespace
{
const SLuaMember FLAGS_LUA_MEMBERS[] = {
    {"IsFlagSet", "(name)", "CFlags::IsFlagSet"},
};
} // namespace

const SLuaClass& GetFlagsLuaClass()
{
  static const SLuaClass luaClass = {"CFlags", FLAGS_LUA_MEMBERS, std::size(FLAGS_LUA_MEMBERS)};
  return luaClass;
}
