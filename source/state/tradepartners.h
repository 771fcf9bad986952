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

// True when a comes before b as the reference country's partner. Every pair is decided (equal values by tag
// index), so the order is the same on every machine whatever the sort does with ties.
class CountryPreference
{
public:
  CountryPreference(const CGameState& state, const SOrganisationsOf& of) : m_State(state), m_Of(of) {}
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
  const CGameState& m_State;
  const SOrganisationsOf& m_Of;
};
