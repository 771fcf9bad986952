// The theatre a unit belongs to through the top of its tree.
#include "ai/aistrategy.h"
#include "country/country.h"
#include "unit/unit.h"

CTheatre* CUnit::GetOwnerTheatre()
{
  CCountry* owner = m_Owner.GetCountry();
  if (owner == nullptr)
    return nullptr;
  return owner->GetAIStrategy().FindTheatreOfUnit(this);
}
