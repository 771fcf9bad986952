// The provinces a country hands over in a peace with an enemy: those the enemy's side occupies and holds cores of,
// each with the country it goes to written on it.
#pragma once

#include <vector>

class CCountry;
class CCountryTag;
class CProvince;

// Empty without a war with the enemy. A province can come more than once, once for each of its cores that hands it
// on; the tag it carries is the last one written.
std::vector<CProvince*> GetProvincesToHandOver(const CCountry& country, const CCountryTag& enemy);
