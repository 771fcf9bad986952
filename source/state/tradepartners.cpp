#include "state/tradepartners.h"

#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/organisation.h"
#include "state/gamestate.h"
#include "types/countrytag.h"

#include <algorithm>
#include <numeric>

namespace
{
// Each organisation shared with the reference country counts as much relation as this.
constexpr int64_t SHARED_ORGANISATION_BONUS = 5000;
} // namespace

CountryPreference::SKey CountryPreference::GetKey(const CCountry& country) const
{
  const CCountryTag& tag = country.GetCountryTag();
  SKey key;
  key.index = tag.GetIndex();
  // Rebels go last even as the reference: first and last at once would leave the order undecided.
  if (IsRebelTag(tag))
  {
    key.rank = 3;
    return key;
  }
  if (tag.GetIndex() == m_Of.reference->GetIndex())
    return key;
  const CDiplomacyStatus& status = country.GetRelation(*m_Of.reference);
  if (status.HasEmbargo())
  {
    key.rank = 2;
    return key;
  }
  key.rank = 1;
  int64_t value = status.GetValue().GetRaw();
  for (const uint32_t id : m_Of.organisations)
    if (const CDiplomaticOrganisation* organisation = m_State.GetDiplomaticOrganisation(id))
      if (organisation->IsMember(tag.GetIndex()))
        value += SHARED_ORGANISATION_BONUS;
  key.value = -value;
  return key;
}

bool CountryPreference::operator()(const CCountry* a, const CCountry* b) const { return GetKey(*a) < GetKey(*b); }

std::vector<uint32_t> CGameState::CollectOrganisationsOf(const CCountry& country) const
{
  std::vector<uint32_t> organisations;
  const int32_t index = country.GetCountryTag().GetIndex();
  for (const auto& [id, organisation] : m_DiplomaticOrganisations)
    if (organisation->IsMember(index))
      organisations.push_back(id);
  return organisations;
}

void CGameState::OrderTradePartners(std::vector<CCountry*>& partners, const CCountry& country,
                                    const std::vector<uint32_t>& organisations) const
{
  const SOrganisationsOf of{organisations, &country.GetCountryTag()};
  const CountryPreference preference(*this, of);
  // Each partner's key once rather than at every comparison; the order is the one CountryPreference gives.
  std::vector<std::pair<CountryPreference::SKey, CCountry*>> keyed;
  keyed.reserve(partners.size());
  for (CCountry* partner : partners)
    keyed.emplace_back(preference.GetKey(*partner), partner);
  std::sort(keyed.begin(), keyed.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t position = 0; position < keyed.size(); ++position)
    partners[position] = keyed[position].second;
}
