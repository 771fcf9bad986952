// The order in which a country's provinces look for trade partners: the country itself, then the others by
// relation and shared organisations, countries under embargo after them, the rebels last.
#pragma once

#include "core/fixedpoint.h"

#include <cstdint>
#include <vector>

class CCountry;
class CCountryTag;
class CGameState;

// The reference country and the ids of the diplomatic organisations it belongs to, in table order.
struct SOrganisationsOf
{
  std::vector<uint32_t> organisations;
  const CCountryTag* reference = nullptr;
};

class CDiplomaticOrganisation;

// Every country's relation towards every other as the order reads it, its value and whether it is under embargo,
// by tag index. The day's trade reads it once, country by country, and orders every country's partners from it
// once for both passes: nothing in the trade changes a relation.
class CTradeRelations
{
public:
  struct SRelation
  {
    int32_t value = 0;
    bool embargo = false;
  };
  // The countries' relations towards each other; a list whose places are not its tag indexes leaves the table
  // empty, and the order then reads the countries' own records.
  void Read(const std::vector<CCountry*>& countries);
  // The countries read; 0 when the table is empty.
  size_t GetCount() const { return m_Count; }
  // Whether the country is the one read at its index, and whether that one is the rebels, as its tag was then.
  bool IsRead(const CCountry* country, int32_t index) const
  {
    return index >= 0 && static_cast<size_t>(index) < m_Count && m_Read[static_cast<size_t>(index)].country == country;
  }
  bool IsRebels(int32_t index) const { return m_Read[static_cast<size_t>(index)].rebels; }
  // The partner's relation towards the reference; null for a pair outside the table.
  const SRelation* Find(int32_t partner, int32_t reference) const
  {
    if (partner < 0 || reference < 0 || static_cast<size_t>(partner) >= m_Count ||
        static_cast<size_t>(reference) >= m_Count)
      return nullptr;
    return &m_Relations[static_cast<size_t>(reference) * m_Count + static_cast<size_t>(partner)];
  }

private:
  size_t m_Count = 0;
  // By reference, then partner: one reference's partners lie together.
  std::vector<SRelation> m_Relations;
  struct SRead
  {
    const CCountry* country = nullptr;
    bool rebels = false;
  };
  // By index.
  std::vector<SRead> m_Read;
};

// True when a comes before b as the reference country's partner. Every pair is decided (equal values by tag
// index), so the order is the same on every machine whatever the sort does with ties. Relations given are read
// in place of the countries' records.
class CountryPreference
{
public:
  CountryPreference(const CGameState& state, const SOrganisationsOf& of, const CTradeRelations* relations = nullptr);
  bool operator()(const CCountry* a, const CCountry* b) const;

  // What the order compares, smaller first: the rank (reference 0, others 1, under embargo 2, rebels 3), the
  // negated adjusted relation and the tag index.
  struct SKey
  {
    int32_t rank = 0;
    int64_t value = 0;
    int32_t index = 0;
    bool operator<(const SKey& other) const
    {
      if (rank != other.rank)
        return rank < other.rank;
      if (value != other.value)
        return value < other.value;
      return index < other.index;
    }
  };
  SKey GetKey(const CCountry& country) const;

private:
  const SOrganisationsOf& m_Of;
  const CTradeRelations* m_Relations;
  // The reference's organisations, looked up once for every partner.
  std::vector<const CDiplomaticOrganisation*> m_Organisations;
};

// The partners in the order the country prefers them, by the relations read for the day. Any order may come in;
// one near the result (the country's order of the day before) is the quickest.
void OrderTradePartners(const CGameState& state, const CTradeRelations& relations, std::vector<CCountry*>& partners,
                        const CCountry& country, const std::vector<uint32_t>& organisations);
// The same order of the countries read, as their indexes: `order` holds every index read once (the country's order
// of the day before is the quickest). False, with `order` as it came, where the relations were not read or a key
// does not fit; OrderTradePartners then decides.
bool OrderTradePartnerIndexes(const CGameState& state, const CTradeRelations& relations, std::vector<int32_t>& order,
                              const CCountry& country, const std::vector<uint32_t>& organisations);
