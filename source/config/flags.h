// CFlags: the named yes/no flags of one holder (a province, a country, the game state), set and tested by
// scripts and saved with the holder as its block "flags". Names match in any letter case (A to Z); a flag
// keeps the letter case it was first given. A cleared flag stays as an entry that is not set.
#pragma once

#include "core/luaclass.h"
#include "core/string.h"
#include "script/persistent.h"
#include "script/ternary.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CFlag
{
public:
  CFlag(const CString& name, bool set) : m_Name(name), m_Set(set) {}

  const CString& GetName() const { return m_Name; }
  void SetName(const CString& name) { m_Name = name; }
  bool IsSet() const { return m_Set; }
  void SetState(bool set) { m_Set = set; }

private:
  CString m_Name;
  bool m_Set;
};

class CFlags : public CTernary<CFlag*>, public CPersistent
{
public:
  CFlags() = default;
  CFlags(const CFlags&) = delete;
  CFlags& operator=(const CFlags&) = delete;
  ~CFlags() override;

  // The entry of the name (in any letter case); null for none.
  CFlag* Find(const CString& name) const override { return Find(name.GetCharPtr()); }
  CFlag* Find(const char* name) const override;
  // Also listed for Find.
  void Insert(const CString& name, CFlag* flag) override;
  // False when the set has no entry of the name.
  bool IsFlagSet(const CString& name) const;
  // Sets the entry, made with the name given when there is none. Null for an empty name, which is never
  // stored.
  CFlag* SetFlag(const CString& name);
  // Clears the entry; null, and nothing made, when there is none.
  CFlag* ClearFlag(const CString& name);
  // Deletes every entry.
  void Clear() override;
  // Whether the set holds an entry that is set: what a write would give lines for.
  bool HasSetFlags() const;

  // One line "name = yes" per set entry, in the order of the folded names (a name before the longer names
  // it begins).
  void WriteMembers(ScriptWriter& writer) const override;
  // Each member is an entry: set exactly when its value is "yes"; a name given before in another letter
  // case takes the later line's name and state.
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  CFlag* Put(const CString& name, bool set, bool rename);

  // Triggers ask for flags of every country day after day, mostly for names it lacks: a walk down the tree reads a
  // node of its own for each letter, where an open table of the entries (by a hash of the folded name, a power of
  // two in size and at most half full) answers from one slot or two.
  struct SSlot
  {
    uint32_t hash = 0;
    CFlag* flag = nullptr;
  };
  static constexpr size_t NO_SLOT = SIZE_MAX;
  static uint32_t Hash(const char* name);
  size_t Home(uint32_t hash) const { return hash & (m_Slots.size() - 1); }
  size_t FindSlot(const char* name, uint32_t hash) const;
  // Into the first free slot from its home.
  void List(uint32_t hash, CFlag* flag);
  // The table made again with room for one more, without the entry given.
  void Relist(const CFlag* except);
  std::vector<SSlot> m_Slots;
  size_t m_Listed = 0;
};

// The Lua class "CFlags": IsFlagSet.
const SLuaClass& GetFlagsLuaClass();
