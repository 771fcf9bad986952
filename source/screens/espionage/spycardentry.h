// Where a deployed spy card works and since when: its entry among its owner's entries in the target's record.
#pragma once

#include "core/date.h"

#include <cstdint>

class CCountry;
class CSpyCard;

struct SSpyCardEntry
{
  int32_t province = -1;
  CTorDate start;
  bool found = false;
};

// The card's place among the owner's entries in the card's target; a card the entries do not list has none.
SSpyCardEntry FindSpyCardEntry(const CCountry& owner, const CSpyCard& card);
