#include "diplomacy/diplomacy.h"

void CDiplomacy::AddRelation(std::unique_ptr<CRelation> relation, int32_t flag)
{
  if (relation != nullptr)
    m_Relations.Append(relation.release());
}

std::unique_ptr<CRelation> CDiplomacy::RemoveRelation(CRelation* relation, int32_t flag)
{
  if (relation == nullptr || !m_Relations.Remove(relation))
    return nullptr;
  return std::unique_ptr<CRelation>(relation);
}

void CDiplomacy::Reset()
{
  const CList<CRelation*> relations = m_Relations;
  m_Relations.RemoveAll();
  for (CRelation* relation : relations)
    delete relation;
}
