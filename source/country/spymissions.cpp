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

void CCountry::UpdateSpyMissions()
{
  const CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const int64_t now = state.GetCurrentDate().GetHours();
  const CSpyCardDatabase& database = CSpyCardDatabase::AccessInstance();
  // Most presences do nothing in their day: the walk visits the places the index of relations lists as acting, in
  // index order, a superset of those that act. The list is read afresh at each step, so a place that a visit lists
  // is visited as the walk over every index would; the places that act no more leave it after the walk.
  const std::vector<int32_t>& acting = m_RelationIndex.GetActing();
#ifndef NDEBUG
  for (size_t at = 0; at < m_SpyPresence.size(); ++at)
    KESTREL_ASSERT(!m_SpyPresence[at].ActsDaily() ||
                   std::binary_search(acting.begin(), acting.end(), static_cast<int32_t>(at)));
#endif
  for (int32_t next = 0;;)
  {
    const auto at = std::lower_bound(acting.begin(), acting.end(), next);
    if (at == acting.end() || *at >= state.GetCountryCount())
      break;
    const int32_t index = *at;
    next = index + 1;
    if (static_cast<size_t>(index) < m_SpyPresence.size() && !m_SpyPresence[static_cast<size_t>(index)].ActsDaily())
      continue;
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

  m_RelationIndex.KeepActing([this](int32_t index)
                              { return static_cast<size_t>(index) < m_SpyPresence.size() &&
                                       m_SpyPresence[static_cast<size_t>(index)].ActsDaily(); });

  CSpyPresence* own = GetSpyPresence(m_Tag);
  if (own != nullptr && own->GetMission() != SPYMISSION_COUNTER_ESPIONAGE)
    own->DetectSpies(m_Tag, m_Tag);
  m_StrategicWarfare.Update(state.GetCurrentDate());
}
