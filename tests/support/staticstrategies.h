// Countries whose live strategies value nobody: the scripts' and events' goals emptied, the live strategy made
// static and recalculated. Their scripts then offer and accept nothing that a valuation would prompt (a peace
// from an enemy the country fears, a pact against a threat), so that a set-up's war or proposals stay as made.
#pragma once

#include "ai/aistrategy.h"
#include "country/country.h"
#include "types/countrytag.h"

#include <initializer_list>
#include <vector>

inline void MakeStrategiesStatic(std::initializer_list<CCountryTag> tags)
{
  for (const CCountryTag& tag : tags)
    if (CCountry* country = tag.GetCountry())
    {
      country->GetHardStrategy().Clear(false);
      country->GetEventStrategy().Clear(false);
      country->GetAIStrategy().SetStatic(true);
      country->GetAIStrategy().Recalculate();
    }
}

// Every country of the running game.
inline void MakeEveryStrategyStatic(const std::vector<CCountry*>& countries)
{
  for (CCountry* country : countries)
    if (country != nullptr)
      MakeStrategiesStatic({country->GetCountryTag()});
}
