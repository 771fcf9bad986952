/*
 * Keeps each flag in two structures that point to the same CFlag objects: the inherited tree,
 * which gives the saving order and through which the flags are deleted, and an open hash table
 * that answers Find. Insert is where both are kept in step, so new entries must go through it, as
 * Put does for scripts and for reading. Clear empties both together.
 */
#include "config/flags.h"

#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

#include <iterator>
#include <utility>

// The tree holds plain pointers, so the flags have to be deleted here.
CFlags::~CFlags() { Clear(); }

uint32_t CFlags::Hash(const char* name)
{
  // FNV-1a over the folded letters, with the product wrapping at 32 bits. Without the folding,
  // names differing only in case would get different hashes and FindSlot would pass them by.
  uint32_t hash = 2166136261u;
  for (; *name != '\0'; ++name)
    hash = (hash ^ static_cast<unsigned char>(ternary_detail::Fold(*name))) * 16777619u;
  return hash;
}

size_t CFlags::FindSlot(const char* name, uint32_t hash) const
{
  if (m_Slots.empty())
    return NO_SLOT;
  // The loop ends only at a match or a free slot, so the table must never be full. The mask wraps
  // the index: in a table of 8, slot 7 is followed by 8 & 7 = 0.
  for (size_t at = Home(hash);; at = (at + 1) & (m_Slots.size() - 1))
  {
    const SSlot& slot = m_Slots[at];
    if (slot.flag == nullptr)
      return NO_SLOT;
    if (slot.hash != hash)
      continue;
    const char* mine = slot.flag->GetName().GetCharPtr();
    const char* theirs = name;
    while (*mine != '\0' && ternary_detail::Fold(*mine) == ternary_detail::Fold(*theirs))
    {
      ++mine;
      ++theirs;
    }
    // Both must have ended, or "flag" would match "flags".
    if (*mine == '\0' && *theirs == '\0')
      return at;
  }
}

CFlag* CFlags::Find(const char* name) const
{
  if (name == nullptr || *name == '\0')
    return nullptr;
  const size_t at = FindSlot(name, Hash(name));
  return at != NO_SLOT ? m_Slots[at].flag : nullptr;
}

void CFlags::Relist(const CFlag* except)
{
  std::vector<SSlot> old = std::move(m_Slots);
  size_t size = 8;
  // With 4 flags listed, 2 * 5 = 10 exceeds 8, so the size becomes 16.
  while (2 * (m_Listed + 1) > size)
    size *= 2;
  m_Slots.assign(size, SSlot());
  m_Listed = 0;
  for (const SSlot& slot : old)
    if (slot.flag != nullptr && slot.flag != except)
      List(slot.hash, slot.flag);
}

void CFlags::List(uint32_t hash, CFlag* flag)
{
  size_t at = Home(hash);
  while (m_Slots[at].flag != nullptr)
    at = (at + 1) & (m_Slots.size() - 1);
  m_Slots[at] = {hash, flag};
  ++m_Listed;
}

void CFlags::Insert(const CString& name, CFlag* flag)
{
  CTernary<CFlag*>::Insert(name, flag);
  if (name.IsEmpty())
    return;
  // A name entered again takes its place over, as in the tree.
  const uint32_t hash = Hash(name.GetCharPtr());
  if (const size_t at = FindSlot(name.GetCharPtr(), hash); at != NO_SLOT)
  {
    if (flag != nullptr)
    {
      m_Slots[at].flag = flag;
      return;
    }
    // The slot cannot simply be emptied: a search stops at a free slot and would miss flags placed
    // further along.
    Relist(m_Slots[at].flag);
    return;
  }
  if (flag == nullptr)
    return;
  if (2 * (m_Listed + 1) > m_Slots.size())
    Relist(nullptr);
  List(hash, flag);
}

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
    // Only the letter case can change, since Find matched the folded name; hash and tree position
    // stay valid.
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
  // Comes first, while the tree still leads to the flags.
  DeleteValues();
  CTernary<CFlag*>::Clear();
  m_Slots.clear();
  m_Listed = 0;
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
  // A value that is no yes/no, or is "no", still makes an entry, but one that is not set.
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
