// The ideology database as far as the game state and the countries ask of it so far: the ideology groups,
// each with the faction it may have, and the ideologies by index, the null ideology first. Both come with
// the politics subsystem; until then they are added by hand.
#pragma once

#include "core/string.h"
#include "politics/faction.h"

#include <cstdint>
#include <memory>
#include <vector>

class CCountry;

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

// A party ideology; the null ideology (index 0, no key) stands for none.
class CIdeology
{
public:
  CIdeology(const CString& key, int32_t index, const CIdeologyGroup* group = nullptr)
      : m_Key(key), m_Index(index), m_Group(group)
  {
  }

  const CString& GetKey() const { return m_Key; }
  int32_t GetIndex() const { return m_Index; }
  // False only for the null ideology.
  bool IsReal() const { return m_Index > 0; }
  // The name of the ideology's party in the country: the localised key until the countries name their
  // parties.
  CString GetPartyName(const CCountry& country) const;
  // The group the ideology belongs to; null for none.
  const CIdeologyGroup* GetGroup() const { return m_Group; }

private:
  CString m_Key;
  int32_t m_Index;
  const CIdeologyGroup* m_Group;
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

  // The ideologies by index, the null ideology at 0.
  int32_t GetIdeologyCount() const { return static_cast<int32_t>(m_Ideologies.size()); }
  // Null outside the database.
  const CIdeology* GetIdeologyByIndex(int32_t index) const;
  // Exact key; null when none has it. The empty key finds the null ideology.
  const CIdeology* GetIdeology(const CString& key) const;
  const CIdeology& GetNullIdeology() const { return *m_Ideologies.front(); }
  // Appends an ideology with the next index in the group (none when null); a key already there gives the
  // existing one.
  const CIdeology* AddIdeology(const CString& key, const CIdeologyGroup* group = nullptr);
  // Leaves the null ideology alone.
  void Clear();

private:
  CIdeologyDataBase();

  std::vector<std::unique_ptr<CIdeologyGroup>> m_Groups;
  std::vector<std::unique_ptr<CIdeology>> m_Ideologies;
};
