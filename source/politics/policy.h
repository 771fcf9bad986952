// The government policies of "policies.txt": a country holds one policy of each policy group, by the group's
// index. A policy is a modifier with a cost, a picture, an upkeep range and a condition. The file is read
// twice: the first pass makes everything but the conditions, the second (after the laws' second pass) reads
// the conditions, which may name anything loaded before it, policies included.
#pragma once

#include "core/fixedpoint.h"
#include "core/string.h"
#include "politics/groupeddatabase.h"
#include "politics/politicschoice.h"
#include "types/countrytag.h"

#include <cstdint>
#include <memory>
#include <vector>

class CPolicyGroup;

class CPolicy : public CPoliticsChoice
{
public:
  // Registers the key as a keyword of the data language.
  CPolicy(const CPolicyGroup& group, const CString& key, int32_t index);

  const CPolicyGroup& GetGroup() const;
  const CString& GetPicture() const { return m_Picture; }
  CFixedPoint GetMinUpkeep() const { return m_MinUpkeep; }
  CFixedPoint GetMaxUpkeep() const { return m_MaxUpkeep; }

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

  CString m_Picture{"GFX_empty_position_minister"};
  CFixedPoint m_MinUpkeep;
  CFixedPoint m_MaxUpkeep;
};

class CPolicyGroup : public CPoliticsGroup
{
public:
  // Registers the key as a keyword; the name is the localised key ("noPolicygroup" has none).
  CPolicyGroup(const CString& key, int32_t index);

  // "<key>_<suffix>" when it is localised, else the name.
  CString GetNameForSuffix(const CString& suffix) const;
  // The group's policies in file order.
  const std::vector<CPolicy*>& GetPolicies() const { return m_Policies; }

  // A policy group has no flags: every member is a policy.
  bool ReadFlag(ScriptReader&, int32_t) { return false; }
  void Append(CPolicy* policy)
  {
    m_Policies.push_back(policy);
    AddChoice(policy);
  }

private:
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
