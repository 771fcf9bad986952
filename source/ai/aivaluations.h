// How a country's live strategy values every other country: the threat it sees, whom it antagonises and rivals,
// whom it befriends or would take as a vassal, and whom it protects. Each pass adds to the strategy's country
// lists, over the country table in index order. Free functions of the strategy, so that the strategy's header
// (which the country's includes) stays as it is.
#pragma once

#include <cstdint>
#include <vector>

class CAIStrategy;
class CCountry;
class CCountryTag;
class CProvince;

// While one lives (on this thread), the passes take each country's regiments from it: counted once and counted
// again only when the country's units have changed since, where the passes would count them for every pair of
// countries. The first of nested ones serves; it keeps nothing beyond its life.
class CValuationCensus
{
public:
  CValuationCensus();
  ~CValuationCensus();
  CValuationCensus(const CValuationCensus&) = delete;
  CValuationCensus& operator=(const CValuationCensus&) = delete;

  int32_t GetRegiments(const CCountry& country);

private:
  struct SCount
  {
    // 0, which no roster's version is, for none yet.
    uint64_t version = 0;
    int32_t regiments = 0;
  };
  std::vector<SCount> m_Counts;
};

// The four passes in the order the strategy's recalculation runs them; the country is the strategy's own.
void CalcThreats(CAIStrategy& strategy, const CCountry& country);
void CalcAntagonismAndRivals(CAIStrategy& strategy, const CCountry& country);
// By index, the countries of the table the threat and antagonism passes leave out for the country: the rebels, the
// null country, the country itself and those without land, fellow members of its faction and those it depends on.
// Nothing either pass adds changes them, so the recalculation finds them once for both.
std::vector<bool> FindExcludedRivals(const CCountry& country);
void CalcThreats(CAIStrategy& strategy, const CCountry& country, const std::vector<bool>& excluded);
void CalcAntagonismAndRivals(CAIStrategy& strategy, const CCountry& country, const std::vector<bool>& excluded);
void CalcFriendsAndVassals(CAIStrategy& strategy, const CCountry& country);
void CalcProtection(CAIStrategy& strategy, const CCountry& country);

// The tag is one of the country's "historical_friends".
bool IsHistoricalFriend(const CCountry& country, const CCountryTag& other);
// A neighbour of the province (land or sea) is owned by the tag's country.
bool IsAdjacentToCountry(const CProvince& province, const CCountryTag& tag);
