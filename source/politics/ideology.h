// The ideology database as far as the game state asks of it so far: the ideology groups, each with the
// faction it may have. The groups themselves come with the politics subsystem; until then the database is
// empty unless a group is added by hand.
#pragma once

#include "core/string.h"
#include "politics/faction.h"

#include <memory>
#include <vector>

class CIdeologyGroup
{
public:
  // A group with a faction of the given name, or without one when the name is empty.
  CIdeologyGroup(const CString& key, const CString& factionName);

  const CString& GetKey() const { return m_Key; }
  // Null for a group without a faction.
  CFaction* GetFaction() const { return m_Faction.get(); }

private:
  CString m_Key;
  std::unique_ptr<CFaction> m_Faction;
};

class CIdeologyDataBase
{
public:
  // Created empty on first use.
  static CIdeologyDataBase* GetInstance();
  static void DestroyInstance();

  // In the order they were made.
  const std::vector<std::unique_ptr<CIdeologyGroup>>& GetIdeologyGroups() const { return m_Groups; }
  CIdeologyGroup* AddIdeologyGroup(const CString& key, const CString& factionName);
  void Clear() { m_Groups.clear(); }

private:
  CIdeologyDataBase() = default;

  std::vector<std::unique_ptr<CIdeologyGroup>> m_Groups;
};
