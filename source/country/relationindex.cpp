/*
 * Keeps each list sorted by index without duplicates through a binary search on insert, and lists
 * an owner of spies with its target country.
 */
#include "country/relationindex.h"

#include "country/country.h"
#include "espionage/spypresence.h"

#include <algorithm>

void CRelationIndex::Add(std::vector<int32_t>& list, int32_t index)
{
  const auto at = std::lower_bound(list.begin(), list.end(), index);
  if (at == list.end() || *at != index)
    list.insert(at, index);
}

void NoteSpiesRaised(const CCountryTag& target, const CCountryTag& owner)
{
  if (CCountry* country = target.GetCountry())
    country->GetRelationIndex().AddSpying(owner.GetIndex());
}
