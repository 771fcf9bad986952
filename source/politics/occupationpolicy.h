// COccupationPolicy: how a country rules the provinces it occupies from another, held in the relation toward
// that country. COccupationPolicyDataBase: the policies in load order; index 0 is always the null policy
// "no_occupation". Until the policy file is read the database holds what its owners put in.
#pragma once

#include "core/string.h"

#include <cstdint>
#include <memory>
#include <vector>

struct CEventScope;

class COccupationPolicy
{
public:
  COccupationPolicy(const CString& name, int32_t index) : m_Name(name), m_Index(index) {}

  const CString& GetName() const { return m_Name; }
  int32_t GetIndex() const { return m_Index; }
  // False only for the null policy.
  bool IsValid() const { return m_Index != 0; }
  // Whether the policy's trigger holds for the scope; false until triggers are evaluated.
  bool IsTriggered(const CEventScope&) const { return false; }

private:
  CString m_Name;
  int32_t m_Index;
};

class COccupationPolicyDataBase
{
public:
  // Created on first use, with the null policy alone.
  static COccupationPolicyDataBase* GetInstance();

  int32_t GetCount() const { return static_cast<int32_t>(m_Policies.size()); }
  // The null policy outside the table.
  const COccupationPolicy* GetPolicyFromIndex(int32_t index) const;
  // The null policy for a name no policy has.
  const COccupationPolicy* GetPolicy(const CString& name) const;
  // Appends a policy with the next index; a name already present answers the existing policy.
  const COccupationPolicy* AddPolicy(const CString& name);
  // Back to the null policy alone.
  void Clear();

private:
  COccupationPolicyDataBase();
  std::vector<std::unique_ptr<COccupationPolicy>> m_Policies;
};
