#include "diplomacy/traderoute.h"

#include "country/country.h"

void CTradeRoute::Apply()
{
  CCountry* from = GetFrom().GetCountry();
  CCountry* to = GetTo().GetCountry();
  if (from == nullptr || to == nullptr)
    return;
  from->GetRelation(GetTo()).AddTradeRoute(this);
  to->GetRelation(GetFrom()).AddTradeRoute(this);
}
