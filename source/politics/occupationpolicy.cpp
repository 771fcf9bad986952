/*
 * Keeps the occupation policies in two lists: m_Owned owns those made from keys, while m_Entries
 * gives the order and starts with the static null policy, which is not owned. AddPolicy numbers a
 * policy by the current count, so its index is also its place in m_Entries. Lookups come in pairs,
 * one answering null for a miss and one falling back to the front entry, so the list must never be
 * empty.
 */
#include "politics/occupationpolicy.h"

#include "politics/politicstexts.h"

COccupationPolicy::COccupationPolicy(const CString& key, int32_t index) : m_Key(key), m_Index(index) {}

COccupationPolicy::~COccupationPolicy() = default;

CString COccupationPolicy::GetName() const { return GetPoliticsText(m_Key); }

CString COccupationPolicy::GetDescription() const { return GetPoliticsText(m_Key + "_desc"); }

CNullOccupationPolicy::CNullOccupationPolicy() : COccupationPolicy(CString("no_occupation"), 0) {}

CNullOccupationPolicy* CNullOccupationPolicy::GetInstance()
{
  static CNullOccupationPolicy policy;
  return &policy;
}

COccupationPolicyDataBase* COccupationPolicyDataBase::GetInstance()
{
  static COccupationPolicyDataBase database;
  return &database;
}

// Puts the null policy in at once, which the fallback lookups rely on.
COccupationPolicyDataBase::COccupationPolicyDataBase() { Clear(); }

const COccupationPolicy* COccupationPolicyDataBase::GetPolicyByIndex(int32_t index) const
{
  return index >= 0 && index < GetCount() ? m_Entries[static_cast<size_t>(index)] : nullptr;
}

const COccupationPolicy* COccupationPolicyDataBase::GetPolicyFromIndex(int32_t index) const
{
  const COccupationPolicy* policy = GetPolicyByIndex(index);
  return policy != nullptr ? policy : m_Entries.front();
}

const COccupationPolicy* COccupationPolicyDataBase::FindPolicy(const CString& key) const
{
  for (const COccupationPolicy* policy : m_Entries)
    if (policy->GetKey() == key)
      return policy;
  return nullptr;
}

const COccupationPolicy* COccupationPolicyDataBase::GetPolicy(const CString& key) const
{
  const COccupationPolicy* policy = FindPolicy(key);
  return policy != nullptr ? policy : m_Entries.front();
}

bool COccupationPolicyDataBase::IsComplete() const
{
  const COccupationPolicy* civilWar = FindPolicy(CString("civil_war"));
  // The count includes the null policy, so a count above 1 means that at least one policy was
  // added.
  return GetCount() > 1 && civilWar != nullptr && civilWar->IsValid();
}

const COccupationPolicy* COccupationPolicyDataBase::AddPolicy(const CString& key)
{
  if (const COccupationPolicy* known = FindPolicy(key))
    return known;
  // The count is taken before the push: with only the null policy present, the first added policy
  // gets index 1.
  m_Owned.push_back(std::make_unique<COccupationPolicy>(key, GetCount()));
  m_Entries.push_back(m_Owned.back().get());
  return m_Entries.back();
}

void COccupationPolicyDataBase::Clear()
{
  // Destroys the added policies, so pointers to them kept elsewhere become invalid; the null
  // policy is a static and stays.
  m_Owned.clear();
  m_Entries.clear();
  m_Entries.push_back(CNullOccupationPolicy::GetInstance());
}
