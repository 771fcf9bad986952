#include "diplomacy/relation.h"

#include "country/country.h"

void CCasusBelli::Apply()
{
  CCountry* first = GetFirst().GetCountry();
  if (first == nullptr || GetSecond().GetCountry() == nullptr)
    return;
  first->GetRelation(GetSecond()).AddCasusBelli(this);
}
