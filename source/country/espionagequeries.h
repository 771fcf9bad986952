// What a country's spies and missions answer the espionage view, the ledger and the scripts: surveillance of
// another country, the regions it holds, and the player's cancelling of its active mission.
#pragma once

#include "core/fixedpoint.h"
#include "core/list.h"
#include "types/countrytag.h"

#include <cstdint>

class CCountry;
class CRegion;

// The value the country's global modifier holds under "country_surveillance_" and the other's letters; 0 for
// the null tag.
CFixedPoint GetSurveillance(const CCountry& country, const CCountryTag& other);
// The most whole days left of a timed modifier that carries a positive surveillance of the other; 0 for none,
// for the null tag, and for modifiers already ended.
int32_t GetSurveillanceDaysLeft(const CCountry& country, const CCountryTag& other);
// The first region of each owned province that lies in one, in the owned list's order, each region once.
CList<CRegion*> GetRegions(const CCountry& country);
// The active mission is given up: its key becomes the last mission and the mission kept out of the choice
// for five years from today; the country is left with the null mission.
void CancelMission(CCountry& country);
