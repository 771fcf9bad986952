/*
 * Finds where and since when a card works by matching its id in one list and reading two parallel
 * lists at the same index.
 */
#include "screens/espionage/spycardentry.h"

#include "country/country.h"
#include "espionage/spycard.h"
#include "espionage/spypresence.h"

#include <algorithm>
#include <vector>

SSpyCardEntry FindSpyCardEntry(const CCountry& owner, const CSpyCard& card)
{
  SSpyCardEntry entry;
  const CSpyPresence* presence = owner.GetSpyPresence(card.GetTarget());
  if (presence == nullptr)
    return entry;
  const std::vector<int32_t> cards = presence->GetCards();
  const auto found = std::find(cards.begin(), cards.end(), card.GetID());
  const auto at = static_cast<size_t>(found - cards.begin());
  const std::vector<int32_t> provinces = presence->GetCardProvinces();
  const std::vector<CTorDate> starts = presence->GetCardStartDates();
  // With ids 7, 12 and 9, card 12 reads index 1 of each list; a missing id or a shorter list
  // leaves the default entry.
  if (found != cards.end() && at < provinces.size() && at < starts.size())
  {
    entry.province = provinces[at];
    entry.start = starts[at];
    entry.found = true;
  }
  return entry;
}
