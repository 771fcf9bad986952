#include "diplomacy/diplomacy.h"

void CDiplomacy::AddRelation(std::unique_ptr<CRelation> relation)
{
  if (relation != nullptr)
    m_Relations.Append(relation.release());
}

std::unique_ptr<CRelation> CDiplomacy::RemoveRelation(CRelation* relation)
{
  if (relation == nullptr || !m_Relations.Remove(relation))
    return nullptr;
  return std::unique_ptr<CRelation>(relation);
}

void CDiplomacy::EndRelation(CRelation* relation)
{
  if (relation == nullptr)
    return;
  const std::unique_ptr<CRelation> held = RemoveRelation(relation);
  relation->Revoke();
}

void CDiplomacy::Reset()
{
  const CList<CRelation*> relations = m_Relations;
  m_Relations.RemoveAll();
  for (CRelation* relation : relations)
    delete relation;
}
