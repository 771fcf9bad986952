// CTradeRoute: a standing exchange of goods from one country to another, held by the game state's diplomacy
// and listed in the statuses of both countries toward each other. So far its two parties; the goods, prices
// and the convoy that carries them come with the trade rules.
#pragma once

#include "diplomacy/relation.h"

class CTradeRoute : public CRelation
{
public:
  // The from-country is the first party, the to-country the second.
  const CCountryTag& GetFrom() const { return GetFirst(); }
  const CCountryTag& GetTo() const { return GetSecond(); }

  // A route ends by agreement or war, never by time.
  bool IsExpired() const override { return false; }
  int32_t GetRelationType() const override;
  // Enters the route in the statuses of both countries toward each other; nothing for a party outside the
  // country table.
  void Apply() override;
  // Takes it out of both statuses.
  void Revoke() override;
};
