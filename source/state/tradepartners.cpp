#include "state/tradepartners.h"

#include "core/assert.h"
#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/organisation.h"
#include "state/gamestate.h"
#include "types/countrytag.h"

#include <algorithm>
#include <memory>

namespace
{
// Each organisation shared with the reference country counts as much relation as this.
constexpr int64_t SHARED_ORGANISATION_BONUS = 5000;
} // namespace

void CTradeRelations::Read(const std::vector<CCountry*>& countries)
{
  m_Count = 0;
  m_Relations.clear();
  m_Read.clear();
  for (size_t position = 0; position < countries.size(); ++position)
    if (countries[position] == nullptr ||
        static_cast<size_t>(countries[position]->GetCountryTag().GetIndex()) != position)
      return;
  const size_t count = countries.size();
  m_Read.resize(count);
  for (size_t position = 0; position < count; ++position)
    m_Read[position] = {countries[position], IsRebelTag(countries[position]->GetCountryTag())};
  m_Relations.assign(count * count, SRelation());
  // Each partner's row mirrors its statuses' values and embargoes by the reference's index, which is the
  // reference's place here. A reference past the end of the row has no relation, as GetRelation gives.
  std::vector<const CRelationFlags::STrade*> rows(count);
  std::vector<size_t> known(count);
  for (size_t partner = 0; partner < count; ++partner)
  {
    const CRelationFlags& row = countries[partner]->GetRelationFlags();
    rows[partner] = row.GetTradeRow();
    known[partner] = std::min(row.GetSize(), count);
  }
  for (size_t reference = 0; reference < count; ++reference)
  {
    SRelation* const relations = &m_Relations[reference * count];
    for (size_t partner = 0; partner < count; ++partner)
      if (reference < known[partner])
      {
        const CRelationFlags::STrade& trade = rows[partner][reference];
        relations[partner] = {trade.value, trade.embargo};
#ifndef NDEBUG
        const CDiplomacyStatus& status = *countries[partner]->GetDiplomacyList()[reference];
        KESTREL_ASSERT(trade.value == status.GetValue().GetRaw() && trade.embargo == status.HasEmbargo());
#endif
      }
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

// Sorted by key from the order the list came in. The day's trade hands each country its previous day's order,
// which a day's few changes of relation leave nearly sorted; a list far from its order (more than two moves an
// entry) is sorted whole instead. The keys differ by index, so the result is the one every sort gives.
template <typename Entry, typename KeyOf> void SortFromGivenOrder(std::vector<Entry>& keyed, KeyOf keyOf)
{
  const size_t budget = 2 * keyed.size();
  size_t moves = 0;
  for (size_t at = 1; at < keyed.size(); ++at)
  {
    const Entry entry = keyed[at];
    size_t to = at;
    for (; to > 0 && keyOf(entry) < keyOf(keyed[to - 1]); --to)
      keyed[to] = keyed[to - 1];
    keyed[to] = entry;
    moves += at - to;
    if (moves > budget)
    {
      std::sort(keyed.begin(), keyed.end(), [&keyOf](const Entry& a, const Entry& b) { return keyOf(a) < keyOf(b); });
      return;
    }
  }
}

// The key GetKey gives the country read at the index, from the relations read for the day: the same rules
// without a call for each partner. False for a key that does not pack.
bool PackIndexKey(const CTradeRelations& relations, const std::vector<const CDiplomaticOrganisation*>& organisations,
                  int32_t index, int32_t reference, uint64_t& packed)
{
  CountryPreference::SKey key;
  key.index = index;
  if (relations.IsRebels(index))
    key.rank = 3;
  else if (index != reference)
  {
    const CTradeRelations::SRelation* relation = relations.Find(index, reference);
    if (relation == nullptr)
      return false;
    if (relation->embargo)
      key.rank = 2;
    else
    {
      key.rank = 1;
      int64_t value = relation->value;
      for (const CDiplomaticOrganisation* organisation : organisations)
        if (organisation->IsMember(index))
          value += SHARED_ORGANISATION_BONUS;
      key.value = -value;
    }
  }
  return PackKey(key, packed);
}

// The same for a partner that must be the country read at its index (false otherwise).
bool PackReadKey(const CTradeRelations& relations, const std::vector<const CDiplomaticOrganisation*>& organisations,
                 const CCountry& partner, int32_t reference, uint64_t& packed)
{
  const int32_t index = partner.GetCountryTag().GetIndex();
  return relations.IsRead(&partner, index) && PackIndexKey(relations, organisations, index, reference, packed);
}

void CollectShared(const CGameState& state, const std::vector<uint32_t>& organisations,
                   std::vector<const CDiplomaticOrganisation*>& shared)
{
  shared.clear();
  for (const uint32_t id : organisations)
    if (const CDiplomaticOrganisation* organisation = state.GetDiplomaticOrganisation(id))
      shared.push_back(organisation);
}

void SortTradePartners(const CGameState& state, const CTradeRelations* relations, std::vector<CCountry*>& partners,
                       const CCountry& country, const std::vector<uint32_t>& organisations)
{
  const SOrganisationsOf of{organisations, &country.GetCountryTag()};
  if (relations != nullptr && relations->GetCount() > 0)
  {
    // Every country orders its partners every day: the buffers stay with the thread.
    thread_local std::vector<const CDiplomaticOrganisation*> shared;
    thread_local std::vector<std::pair<uint64_t, CCountry*>> keyed;
    CollectShared(state, organisations, shared);
    keyed.resize(partners.size());
    const int32_t reference = country.GetCountryTag().GetIndex();
    bool fits = true;
    for (size_t position = 0; position < partners.size() && fits; ++position)
    {
      keyed[position].second = partners[position];
      fits = PackReadKey(*relations, shared, *partners[position], reference, keyed[position].first);
    }
    if (fits)
    {
      SortFromGivenOrder(keyed, [](const std::pair<uint64_t, CCountry*>& entry) { return entry.first; });
      for (size_t position = 0; position < keyed.size(); ++position)
        partners[position] = keyed[position].second;
      return;
    }
  }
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

bool OrderTradePartnerIndexes(const CGameState& state, const CTradeRelations& relations, std::vector<int32_t>& order,
                              const CCountry& country, const std::vector<uint32_t>& organisations)
{
  const int32_t reference = country.GetCountryTag().GetIndex();
  const size_t count = relations.GetCount();
  if (count == 0 || order.size() != count || reference < 0 || static_cast<size_t>(reference) >= count)
    return false;
  // Every country orders its partners every day: the buffers stay with the thread.
  thread_local std::vector<const CDiplomaticOrganisation*> shared;
  thread_local std::vector<uint64_t> keys;
  CollectShared(state, organisations, shared);
  keys.resize(count);
  for (size_t place = 0; place < count; ++place)
  {
    const int32_t index = order[place];
    if (index < 0 || static_cast<size_t>(index) >= count || !PackIndexKey(relations, shared, index, reference, keys[place]))
      return false;
  }
  // The index is the key's last bits: the keys alone sort.
  SortFromGivenOrder(keys, [](uint64_t key) { return key; });
  for (size_t place = 0; place < count; ++place)
    order[place] = static_cast<int32_t>(keys[place] & ((uint64_t{1} << INDEX_BITS) - 1));
  return true;
}
