// The daily step of a country's spies: card actions resolved when due, the standing missions' daily effects,
// resolved entries removed, then the search at home; and the strategic warfare record pruned.
#include "country/country.h"

#include "core/assert.h"
#include "espionage/spycard.h"
#include "espionage/spycarddatabase.h"
#include "espionage/spypresence.h"
#include "province/province.h"
#include "state/currentgamestate.h"

#include <algorithm>
#include <vector>

namespace
{
// Whether a presence without card entries does anything in its day: the missions that
// CSpyPresence::ExecuteDailyMission acts on. The others leave the target unread, which spares a line of every
// country a day.
bool ActsDaily(const CSpyPresence& presence)
{
  if (presence.GetCardCount() > 0)
    return true;
  switch (presence.GetMission())
  {
  case SPYMISSION_COUNTER_ESPIONAGE:
  case SPYMISSION_BOOST_RULING_PARTY:
  case SPYMISSION_BOOST_OUR_PARTY:
  case SPYMISSION_INCREASE_THREAT: return true;
  default: return false;
  }
}
} // namespace

void CCountry::UpdateSpyMissions()
{
  const CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const int64_t now = state.GetCurrentDate().GetHours();
  const CSpyCardDatabase& database = CSpyCardDatabase::AccessInstance();
  for (int32_t index = 0; index < state.GetCountryCount(); ++index)
  {
    // The presences lie in the order of the countries: the one at the index is the target's, read first. Most do
    // nothing in their day: they are passed over in a walk that reads only them, the list and the count held
    // (nothing changes them while it only reads).
    {
      const CSpyPresence* const presences = m_SpyPresence.data();
      const size_t size = m_SpyPresence.size();
      const int32_t count = state.GetCountryCount();
      while (index < count && static_cast<size_t>(index) < size &&
             presences[static_cast<size_t>(index)].GetTarget().GetIndex() == index &&
             !ActsDaily(presences[static_cast<size_t>(index)]))
      {
#ifndef NDEBUG
        KESTREL_ASSERT(state.GetCountry(index) == nullptr ||
                       state.GetCountry(index)->GetCountryTag().GetIndex() == index);
#endif
        ++index;
      }
      if (index >= count)
        break;
    }
#ifndef NDEBUG
    KESTREL_ASSERT(state.GetCountry(index) == nullptr || state.GetCountry(index)->GetCountryTag().GetIndex() == index);
#endif
    CCountry* target = state.GetCountry(index);
    if (target == nullptr || !target->Exists())
      continue;
    CSpyPresence* presence = GetSpyPresence(target->GetCountryTag());
    if (presence == nullptr)
      continue;

    std::vector<int32_t> resolved;
    // Resolving may change the entries (an action's effects), so each is read afresh by its index.
    for (int32_t j = 0; j < presence->GetCardCount(); ++j)
    {
      const int32_t card = presence->GetCards()[static_cast<size_t>(j)];
      const CSpyAction* action = database.FindSpyAction(presence->GetCardActions()[static_cast<size_t>(j)], card);
      if (action == nullptr ||
          now < int64_t{presence->GetCardStartDates()[static_cast<size_t>(j)].GetHours()} + int64_t{action->GetTime()} * 24)
        continue;
      const int32_t province = presence->GetCardProvinces()[static_cast<size_t>(j)];
      presence->ResolveCardAction(j, m_Tag, target->GetCountryTag());
      resolved.push_back(card);
      if (CProvince* spied = state.GetProvince(province))
        spied->GetCountryTagList().Remove(m_Tag);
    }

    if (presence->GetCardCount() == 0 && presence->GetMission() != SPYMISSION_SPY_ACTION)
      presence->ExecuteDailyMission(m_Tag, target->GetCountryTag());

    // An entry an action's effects took away already is skipped.
    for (const int32_t card : resolved)
    {
      const std::vector<int32_t> cards = presence->GetCards();
      const auto found = std::find(cards.begin(), cards.end(), card);
      if (found != cards.end())
        presence->RemoveCardAt(static_cast<int32_t>(found - cards.begin()));
    }
  }

  CSpyPresence* own = GetSpyPresence(m_Tag);
  if (own != nullptr && own->GetMission() != SPYMISSION_COUNTER_ESPIONAGE)
    own->DetectSpies(m_Tag, m_Tag);
  m_StrategicWarfare.Update(state.GetCurrentDate());
}
