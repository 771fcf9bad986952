// Countries without free leaders: those who command no unit leave the country's list (the history database
// keeps them). The AI then gives its leaderless units nobody, and a set-up whose units' supply draw or whose
// orders are tuned to unled units stays as made.
#pragma once

#include "country/country.h"
#include "types/countrytag.h"
#include "unit/leader.h"

#include <vector>

inline void SetAsideFreeLeaders(CCountry& country)
{
  std::vector<CLeader*> free;
  for (CLeader* leader : country.GetActiveLeaders())
    if (leader != nullptr && leader->GetUnit() == nullptr)
      free.push_back(leader);
  for (CLeader* leader : free)
    country.RemoveLeader(leader);
}

// Every country of the running game: units of one country draw on another's stocks and fight its units.
inline void SetAsideEveryFreeLeader(const std::vector<CCountry*>& countries)
{
  for (CCountry* country : countries)
    if (country != nullptr)
      SetAsideFreeLeaders(*country);
}
