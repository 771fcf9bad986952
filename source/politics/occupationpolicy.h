// COccupationPolicy: how a country rules the provinces it occupies from another, held in the relation toward
// that country: a modifier whose values apply while it is in force, allowed under its "allow" condition.
// COccupationPolicyDataBase: the policies of "occupation_policies.txt" in file order; index 0 is always the null
// policy "no_occupation". The condition is read and tested with the game state (state/occupationpolicies.cpp),
// as this folder sees no conditions.
#pragma once

#include "core/string.h"
#include "modifier/modifier.h"

#include <cstdint>
#include <memory>
#include <vector>

class CAndTrigger;
class ScriptReader;
struct CEventScope;

class COccupationPolicy : public CModifier
{
public:
  COccupationPolicy(const CString& key, int32_t index);
  ~COccupationPolicy() override;

  const CString& GetKey() const { return m_Key; }
  int32_t GetKeyToken() const { return m_KeyToken; }
  int32_t GetIndex() const { return m_Index; }
  // The localised key.
  CString GetName() const override;
  // The localised key + "_desc".
  CString GetDescription() const;
  // False only for the null policy.
  virtual bool IsValid() const { return m_Index != 0; }
  // The "allow" block; null for none, which allows the policy everywhere.
  const CAndTrigger* GetCondition() const { return m_Condition.get(); }
  // Whether the "allow" condition holds on the scope.
  bool IsTriggered(const CEventScope& scope) const;
  // "allow", else a modifier key.
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  CString m_Key;
  int32_t m_KeyToken = 0;
  int32_t m_Index;
  std::shared_ptr<CAndTrigger> m_Condition;
};

class CNullOccupationPolicy : public COccupationPolicy
{
public:
  static CNullOccupationPolicy* GetInstance();
  bool IsValid() const override { return false; }

private:
  CNullOccupationPolicy();
};

class COccupationPolicyDataBase
{
public:
  // Created on first use, with the null policy alone.
  static COccupationPolicyDataBase* GetInstance();

  // The file's policies after the null one, whose value slots grow first to the modifier keys known now.
  // A file without "civil_war" or without policies is reported with one error line.
  void Load(ScriptReader& reader);
  int32_t GetCount() const { return static_cast<int32_t>(m_Entries.size()); }
  // Null outside the table.
  const COccupationPolicy* GetPolicyByIndex(int32_t index) const;
  // The null policy outside the table.
  const COccupationPolicy* GetPolicyFromIndex(int32_t index) const;
  // Null for a key no policy has.
  const COccupationPolicy* FindPolicy(const CString& key) const;
  // The null policy for a key no policy has.
  const COccupationPolicy* GetPolicy(const CString& key) const;
  // Every policy, the null policy first.
  const std::vector<const COccupationPolicy*>& GetPolicies() const { return m_Entries; }
  // Whether the file gave a "civil_war" policy and one policy or more: the default of a controller change
  // needs both.
  bool IsComplete() const;
  // Appends a policy with the next index; a key already present answers the existing policy.
  const COccupationPolicy* AddPolicy(const CString& key);
  // Back to the null policy alone.
  void Clear();

private:
  COccupationPolicyDataBase();
  std::vector<std::unique_ptr<COccupationPolicy>> m_Owned;
  std::vector<const COccupationPolicy*> m_Entries;
};
