// The daily walks of every country over all the others read each other's tag and province list and the walker's
// relation toward it, three lines in three places for each of some 300 countries. The walk's lines are asked for
// in two stages: the other countries' own lines further on, their relations nearer. The walk and what it reads
// stay those of the plain loop; the stages only name addresses.
#pragma once

#include "core/prefetch.h"
#include "country/country.h"
#include "state/gamestate.h"

// With flags, a relation is asked for only where the walker's row of relation flags holds one of them: the walks
// that read only such statuses.
inline void PrefetchPartnersAhead(const CCountry& walker, const CGameState& state, int32_t index, int32_t relationLines = 1,
                                  uint8_t flags = 0)
{
  constexpr int32_t COUNTRY_DISTANCE = 16;
  constexpr int32_t RELATION_DISTANCE = 8;
  // Read off the lists themselves: the walks call this for every pair of countries.
  const std::vector<CCountry*>& countries = state.GetCountries();
  const int32_t count = static_cast<int32_t>(countries.size());
  if (index + COUNTRY_DISTANCE < count)
    if (const CCountry* far = countries[static_cast<size_t>(index + COUNTRY_DISTANCE)])
    {
      PrefetchForRead(&far->GetCountryTag());
      PrefetchForRead(&far->GetOwnedProvinces());
    }
  // The countries lie in the order of their tags' indices: the relation is named by the place alone.
  const std::vector<std::unique_ptr<CDiplomacyStatus>>& relations = walker.GetDiplomacyList();
  if (const int32_t at = index + RELATION_DISTANCE; at < count && static_cast<size_t>(at) < relations.size() &&
                                                    (flags == 0 || (walker.GetRelationFlags().Get(at) & flags) != 0))
  {
    const char* status = reinterpret_cast<const char*>(relations[static_cast<size_t>(at)].get());
    for (int32_t line = 0; line < relationLines; ++line)
      PrefetchForRead(status + 64 * line);
  }
}
