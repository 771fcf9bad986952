#include "diplomacy/traderoute.h"

#include "country/country.h"
#include "script/keywords.h"

int32_t CTradeRoute::GetRelationType() const { return KEYWORD_TRADE; }

void CTradeRoute::Apply()
{
  CCountry* from = GetFrom().GetCountry();
  CCountry* to = GetTo().GetCountry();
  if (from == nullptr || to == nullptr)
    return;
  from->GetRelation(GetTo()).AddTradeRoute(this);
  to->GetRelation(GetFrom()).AddTradeRoute(this);
}

void CTradeRoute::Revoke()
{
  if (CCountry* from = GetFrom().GetCountry())
    from->GetRelation(GetTo()).RemoveTradeRoute(this);
  if (CCountry* to = GetTo().GetCountry())
    to->GetRelation(GetFrom()).RemoveTradeRoute(this);
}
