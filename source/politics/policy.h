// The government policies of "policies.txt": a country holds one policy of each policy group, by the group's
// index. A policy is a modifier with a cost, a picture, an upkeep range and a condition. The file is read
// twice: the first pass makes everything but the conditions, the second (after the laws' second pass) reads
// the conditions, which may name anything loaded before it, policies included.
#pragma once

#include "core/fixedpoint.h"
#include "core/string.h"
#include "modifier/modifier.h"
#include "politics/groupeddatabase.h"
#include "politics/politicscondition.h"
#include "types/countrytag.h"

#include <cstdint>
#include <memory>
#include <vector>

class CPolicyGroup;

class CPolicy : public CModifier
{
public:
  // Registers the key as a keyword of the data language.
  CPolicy(const CPolicyGroup& group, const CString& key, int32_t index);

  const CString& GetKey() const { return m_Key; }
  int32_t GetKeyToken() const { return m_KeyToken; }
  // Counted across the groups.
  int32_t GetIndex() const { return m_Index; }
  const CPolicyGroup& GetGroup() const { return *m_Group; }
  // False only for the null policy.
  virtual bool IsValid() const { return true; }
  CFixedPoint GetCost() const { return m_Cost; }
  const CString& GetPicture() const { return m_Picture; }
  CFixedPoint GetMinUpkeep() const { return m_MinUpkeep; }
  CFixedPoint GetMaxUpkeep() const { return m_MaxUpkeep; }
  const CString& GetWikiPage() const { return m_WikiPage; }
  bool ValidFor(const CCountryTag& tag) const { return m_Allow.IsTrueFor(tag); }
  bool HasCondition() const { return !m_Allow.IsEmpty(); }

  // The localised key; "<key>_<suffix>" when it is localised, else the name; the localised key with "_desc".
  CString GetName() const override { return GetLocalisedName(); }
  CString GetLocalisedName() const;
  CString GetNameForSuffix(const CString& suffix) const;
  CString GetDescription() const;

  // First pass: "wikipage", "cost", "picture", "minupkeep", "maxupkeep"; "allow" waits for the second; every
  // other key is a modifier key.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // Second pass: the condition, the plain values again, the modifier values read into nothing.
  void ReadConditionMember(ScriptReader& reader, int32_t key);

private:
  // The members both passes read alike; false for any other.
  bool ReadPlainMember(ScriptReader& reader, int32_t key);

  const CPolicyGroup* m_Group;
  CString m_Key;
  int32_t m_KeyToken;
  int32_t m_Index;
  CPoliticsCondition m_Allow;
  CFixedPoint m_Cost;
  CString m_Picture{"GFX_empty_position_minister"};
  CFixedPoint m_MinUpkeep;
  CFixedPoint m_MaxUpkeep;
  CString m_WikiPage;
};

class CPolicyGroup
{
public:
  // Registers the key as a keyword; the name is the localised key ("noPolicygroup" has none).
  CPolicyGroup(const CString& key, int32_t index);
  virtual ~CPolicyGroup() = default;
  CPolicyGroup(const CPolicyGroup&) = delete;
  CPolicyGroup& operator=(const CPolicyGroup&) = delete;

  const CString& GetKey() const { return m_Key; }
  const CString& GetName() const { return m_Name; }
  int32_t GetIndex() const { return m_Index; }
  int32_t GetKeyToken() const { return m_KeyToken; }
  virtual bool IsValid() const { return true; }
  // "<key>_<suffix>" when it is localised, else the name.
  CString GetNameForSuffix(const CString& suffix) const;
  // The group's policies in file order.
  const std::vector<CPolicy*>& GetPolicies() const { return m_Policies; }

  // A policy group has no flags: every member is a policy.
  bool ReadFlag(ScriptReader&, int32_t) { return false; }
  void Append(CPolicy* policy) { m_Policies.push_back(policy); }

private:
  CString m_Key;
  CString m_Name;
  int32_t m_Index;
  int32_t m_KeyToken;
  std::vector<CPolicy*> m_Policies;
};

// "noPolicygroup".
class CNullPolicyGroup : public CPolicyGroup
{
public:
  static CNullPolicyGroup* GetInstance();
  bool IsValid() const override { return false; }

private:
  CNullPolicyGroup();
};

// "noPolicy", of the null group.
class CNullPolicy : public CPolicy
{
public:
  static CNullPolicy* GetInstance();
  bool IsValid() const override { return false; }

private:
  CNullPolicy();
};

class CPolicyDataBase
{
public:
  static CPolicyDataBase* GetInstance();
  static void DestroyInstance();

  // The first pass (right after the national ideas); logs "Gov Policy #n tag = ... name = ... group = ...".
  void Load(std::unique_ptr<ScriptReader> reader);
  // The second pass over the same file.
  void ReadConditions(std::unique_ptr<ScriptReader> reader);

  // Null when no policy or group has the key; the later of two of one key.
  CPolicy* GetPolicyByKey(const CString& key) const { return m_Table.FindDefinition(key); }
  CPolicyGroup* GetPolicyGroupByKey(const CString& key) const { return m_Table.FindGroup(key); }
  // Null outside the tables.
  CPolicy* GetPolicyByIndex(int32_t index) const { return m_Table.GetDefinition(index); }
  CPolicyGroup* GetPolicyGroupByIndex(int32_t index) const { return m_Table.GetGroup(index); }
  // The null entries included.
  int32_t GetNumberOfPolicies() const { return m_Table.GetDefinitionCount(); }
  int32_t GetNumberOfPolicyGroups() const { return m_Table.GetGroupCount(); }
  // The null entries first.
  const std::vector<CPolicy*>& GetPolicyList() const { return m_Table.GetDefinitions(); }
  const std::vector<CPolicyGroup*>& GetGroups() const { return m_Table.GetGroups(); }

private:
  CPolicyDataBase();

  TGroupedDataBase<CPolicyGroup, CPolicy> m_Table;
};
