#include "state/tradepartners.h"

#include "core/prefetch.h"
#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/organisation.h"
#include "state/gamestate.h"
#include "types/countrytag.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace
{
// Each organisation shared with the reference country counts as much relation as this.
constexpr int64_t SHARED_ORGANISATION_BONUS = 5000;
} // namespace

void CTradeRelations::Read(const std::vector<CCountry*>& countries)
{
  m_Count = 0;
  m_Relations.clear();
  for (size_t position = 0; position < countries.size(); ++position)
    if (countries[position] == nullptr ||
        static_cast<size_t>(countries[position]->GetCountryTag().GetIndex()) != position)
      return;
  const size_t count = countries.size();
  m_Relations.assign(count * count, SRelation());
  // A record's value is on its first line, its embargo on its third; the records are apart in memory. Each is
  // looked up once, AHEAD records before it is read, and asked for then, across the rows too.
  static_assert(sizeof(CDiplomacyStatus) > 128);
  constexpr size_t AHEAD = 16;
  const size_t total = count * count;
  std::array<const CDiplomacyStatus*, AHEAD> ahead{};
  size_t aheadPartner = 0;
  size_t aheadReference = 0;
  const auto lookAhead = [&countries, &ahead, &aheadPartner, &aheadReference, count](size_t slot)
  {
    const CDiplomacyStatus* status =
        &countries[aheadPartner]->GetRelation(countries[aheadReference]->GetCountryTag());
    PrefetchForRead(status);
    PrefetchForRead(reinterpret_cast<const char*>(status) + 128);
    ahead[slot] = status;
    if (++aheadReference == count)
    {
      aheadReference = 0;
      ++aheadPartner;
    }
  };
  for (size_t item = 0; item < AHEAD && item < total; ++item)
    lookAhead(item);
  size_t item = 0;
  for (size_t partner = 0; partner < count; ++partner)
    for (size_t reference = 0; reference < count; ++reference, ++item)
    {
      const size_t slot = item % AHEAD;
      const CDiplomacyStatus& status = *ahead[slot];
      SRelation& relation = m_Relations[reference * count + partner];
      relation.value = status.GetValue().GetRaw();
      relation.embargo = status.HasEmbargo();
      if (item + AHEAD < total)
        lookAhead(slot);
    }
  m_Count = count;
}

CountryPreference::CountryPreference(const CGameState& state, const SOrganisationsOf& of,
                                     const CTradeRelations* relations)
    : m_Of(of), m_Relations(relations)
{
  for (const uint32_t id : of.organisations)
    if (const CDiplomaticOrganisation* organisation = state.GetDiplomaticOrganisation(id))
      m_Organisations.push_back(organisation);
}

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
  CTradeRelations::SRelation relation;
  if (const CTradeRelations::SRelation* read =
          m_Relations != nullptr ? m_Relations->Find(tag.GetIndex(), m_Of.reference->GetIndex()) : nullptr)
    relation = *read;
  else
  {
    const CDiplomacyStatus& status = country.GetRelation(*m_Of.reference);
    relation.value = status.GetValue().GetRaw();
    relation.embargo = status.HasEmbargo();
  }
  if (relation.embargo)
  {
    key.rank = 2;
    return key;
  }
  key.rank = 1;
  int64_t value = relation.value;
  for (const CDiplomaticOrganisation* organisation : m_Organisations)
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

namespace
{
// A key as one number of the same order: the rank on the top two bits, the value offset to stay positive on the
// next 40, the tag index on the last 22. False for a key outside those widths.
constexpr int32_t INDEX_BITS = 22;
constexpr int32_t VALUE_BITS = 40;
bool PackKey(const CountryPreference::SKey& key, uint64_t& packed)
{
  constexpr int64_t valueOffset = int64_t{1} << (VALUE_BITS - 1);
  if (key.rank < 0 || key.rank > 3 || key.index < 0 || key.index >= (1 << INDEX_BITS) || key.value < -valueOffset ||
      key.value >= valueOffset)
    return false;
  packed = static_cast<uint64_t>(key.rank) << (VALUE_BITS + INDEX_BITS) |
           static_cast<uint64_t>(key.value + valueOffset) << INDEX_BITS | static_cast<uint64_t>(key.index);
  return true;
}

template <typename Key> void SortByKey(std::vector<std::pair<Key, CCountry*>>& keyed, std::vector<CCountry*>& partners)
{
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t position = 0; position < keyed.size(); ++position)
    partners[position] = keyed[position].second;
}

void SortTradePartners(const CGameState& state, const CTradeRelations* relations, std::vector<CCountry*>& partners,
                       const CCountry& country, const std::vector<uint32_t>& organisations)
{
  const SOrganisationsOf of{organisations, &country.GetCountryTag()};
  const CountryPreference preference(state, of, relations);
  // Each partner's key once rather than at every comparison, as one number where every key fits (it always does
  // in a game: relations within a few hundred points, a few hundred countries); the order is the one
  // CountryPreference gives. Most partners hold the plain key (no relation, no organisation shared): given by
  // index, as the day's list is, those stay in order, and only the others are sorted and then merged in. The
  // keys differ by index, so the merge gives the order one sort of all would.
  uint64_t plainHigh = 0;
  PackKey(CountryPreference::SKey{1, 0, 0}, plainHigh);
  plainHigh >>= INDEX_BITS;
  // Every country sorts its partners every day: the buffers stay with the thread instead of two blocks of a few
  // kilobytes being taken and given back each time.
  thread_local std::vector<std::pair<uint64_t, CCountry*>> packed;
  thread_local std::vector<std::pair<uint64_t, CCountry*>> plain;
  packed.clear();
  plain.clear();
  packed.reserve(partners.size());
  plain.reserve(partners.size());
  bool plainInOrder = true;
  for (CCountry* partner : partners)
  {
    uint64_t number = 0;
    if (!PackKey(preference.GetKey(*partner), number))
      break;
    if (number >> INDEX_BITS != plainHigh)
      packed.emplace_back(number, partner);
    else
    {
      plainInOrder = plainInOrder && (plain.empty() || plain.back().first < number);
      plain.emplace_back(number, partner);
    }
  }
  if (packed.size() + plain.size() == partners.size())
  {
    if (!plainInOrder)
    {
      packed.insert(packed.end(), plain.begin(), plain.end());
      plain.clear();
    }
    const auto byKey = [](const auto& a, const auto& b) { return a.first < b.first; };
    std::sort(packed.begin(), packed.end(), byKey);
    size_t position = 0;
    auto sorted = packed.begin();
    auto inOrder = plain.begin();
    while (sorted != packed.end() || inOrder != plain.end())
      partners[position++] = (inOrder == plain.end() || (sorted != packed.end() && byKey(*sorted, *inOrder)))
                                 ? (sorted++)->second
                                 : (inOrder++)->second;
    return;
  }
  std::vector<std::pair<CountryPreference::SKey, CCountry*>> keyed;
  keyed.reserve(partners.size());
  for (CCountry* partner : partners)
    keyed.emplace_back(preference.GetKey(*partner), partner);
  SortByKey(keyed, partners);
}
} // namespace

void CGameState::OrderTradePartners(std::vector<CCountry*>& partners, const CCountry& country,
                                    const std::vector<uint32_t>& organisations) const
{
  SortTradePartners(*this, nullptr, partners, country, organisations);
}

void OrderTradePartners(const CGameState& state, const CTradeRelations& relations, std::vector<CCountry*>& partners,
                        const CCountry& country, const std::vector<uint32_t>& organisations)
{
  SortTradePartners(state, &relations, partners, country, organisations);
}
