// How a country's live strategy values every other country: the threat it sees, whom it antagonises and rivals,
// whom it befriends or would take as a vassal, and whom it protects. Each pass adds to the strategy's country
// lists, over the country table in index order. Free functions of the strategy, so that the strategy's header
// (which the country's includes) stays as it is.
#pragma once

class CAIStrategy;
class CCountry;
class CCountryTag;
class CProvince;

// The four passes in the order the strategy's recalculation runs them; the country is the strategy's own.
void CalcThreats(CAIStrategy& strategy, const CCountry& country);
void CalcAntagonismAndRivals(CAIStrategy& strategy, const CCountry& country);
void CalcFriendsAndVassals(CAIStrategy& strategy, const CCountry& country);
void CalcProtection(CAIStrategy& strategy, const CCountry& country);

// The tag is one of the country's "historical_friends".
bool IsHistoricalFriend(const CCountry& country, const CCountryTag& other);
// A neighbour of the province (land or sea) is owned by the tag's country.
bool IsAdjacentToCountry(const CProvince& province, const CCountryTag& tag);
