// The daily walks of every country over all the others read each other's tag and province list and the walker's
// relation toward it, three lines in three places for each of some 300 countries. The walk's lines are asked for
// in two stages: the other countries' own lines further on, their relations nearer. The walk and what it reads
// stay those of the plain loop; the stages only name addresses.
#pragma once

#include "core/prefetch.h"
#include "country/country.h"
#include "state/gamestate.h"

inline void PrefetchPartnersAhead(const CCountry& walker, const CGameState& state, int32_t index, int32_t relationLines = 1)
{
  constexpr int32_t COUNTRY_DISTANCE = 16;
  constexpr int32_t RELATION_DISTANCE = 8;
  const int32_t count = state.GetCountryCount();
  if (index + COUNTRY_DISTANCE < count)
    if (const CCountry* far = state.GetCountry(index + COUNTRY_DISTANCE))
    {
      PrefetchForRead(&far->GetCountryTag());
      PrefetchForRead(&far->GetOwnedProvinces());
    }
  // The countries lie in the order of their tags' indices: the relation is named by the place alone.
  if (index + RELATION_DISTANCE < count)
    walker.PrefetchRelation(index + RELATION_DISTANCE, relationLines);
}
