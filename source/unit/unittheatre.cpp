// The theatre a unit belongs to through the top of its tree.
#include "ai/aistrategy.h"
#include "country/country.h"
#include "map/theatre.h"
#include "unit/unit.h"

CTheatre* CUnit::GetOwnerTheatre()
{
  CCountry* owner = m_Owner.GetCountry();
  if (owner == nullptr)
    return nullptr;
  const CID& top = GetRootUnit()->GetId();
  // A walk may have flagged an entry for removal: such a theatre is gone.
  for (auto node = owner->GetAIStrategy().GetTheatres().GetHead(); node != nullptr; node = node->next)
    if (!node->removed && node->value->GetUnitId() == top)
      return node->value;
  return nullptr;
}
