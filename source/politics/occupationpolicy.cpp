#include "politics/occupationpolicy.h"

COccupationPolicyDataBase* COccupationPolicyDataBase::GetInstance()
{
  static COccupationPolicyDataBase database;
  return &database;
}

COccupationPolicyDataBase::COccupationPolicyDataBase() { Clear(); }

const COccupationPolicy* COccupationPolicyDataBase::GetPolicyFromIndex(int32_t index) const
{
  if (index < 0 || index >= GetCount())
    return m_Policies.front().get();
  return m_Policies[static_cast<size_t>(index)].get();
}

const COccupationPolicy* COccupationPolicyDataBase::GetPolicy(const CString& name) const
{
  for (const std::unique_ptr<COccupationPolicy>& policy : m_Policies)
    if (policy->GetName() == name)
      return policy.get();
  return m_Policies.front().get();
}

const COccupationPolicy* COccupationPolicyDataBase::AddPolicy(const CString& name)
{
  for (const std::unique_ptr<COccupationPolicy>& policy : m_Policies)
    if (policy->GetName() == name)
      return policy.get();
  m_Policies.push_back(std::make_unique<COccupationPolicy>(name, GetCount()));
  return m_Policies.back().get();
}

void COccupationPolicyDataBase::Clear()
{
  m_Policies.clear();
  m_Policies.push_back(std::make_unique<COccupationPolicy>(CString("no_occupation"), 0));
}
