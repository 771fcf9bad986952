// CTradeRoute: a standing exchange of goods from one country to another, held by the game state's diplomacy
// and listed in the relation records of both countries. So far its two parties; the goods, prices and the
// convoy that carries them come with the trade rules.
#pragma once

#include "diplomacy/relation.h"

class CTradeRoute : public CRelation
{
public:
  // The from-country is the first party, the to-country the second.
  const CCountryTag& GetFrom() const { return GetFirst(); }
  const CCountryTag& GetTo() const { return GetSecond(); }

  // Enters the route in the records of both countries toward each other; nothing for a party outside the
  // country table.
  void Apply() override;
};
