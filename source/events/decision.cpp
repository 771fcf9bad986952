#include "events/decision.h"

CDecisionTable& CDecisionTable::Get()
{
  static CDecisionTable table;
  return table;
}

CDecision* CDecisionTable::FindDecision(const CString& key) const
{
  for (const std::unique_ptr<CDecision>& decision : m_Decisions)
    if (decision->GetKey() == key)
      return decision.get();
  return nullptr;
}

CDecision& CDecisionTable::Add(const CString& key)
{
  if (CDecision* known = FindDecision(key))
    return *known;
  m_Decisions.push_back(std::make_unique<CDecision>(key));
  return *m_Decisions.back();
}
