// What the technology screen says of a technology: its description (per country and level, with fall-backs),
// whether a country has researched it or what it still needs, and what a level gives. Free functions beside
// the technology, whose header much of the game includes.
#pragma once

#include "core/string.h"

#include <cstdint>

class CCountryTag;
class CTechnology;

// The country's name of the technology at a level: the text of "<tag>_<key>_<level>", else of "<key>_<level>",
// else the technology's name, with ": <level>" for one of several levels. A mod may so name a level per country.
CString GetTechnologyName(const CTechnology& technology, const CCountryTag& tag, int32_t level);
// "<tag>_<key>_<level>_desc", else "<key>_<level>_desc", else "<key>_desc" as it stands.
CString GetTechnologyDescription(const CTechnology& technology, const CCountryTag& tag, int32_t level);
// "ALREADY_RESEARCHED" once done; else the condition of the country's next level (at level 0 the research
// condition first).
CString GetResearchedText(const CTechnology& technology, const CCountryTag& tag, int32_t countryIndex);
// What level n gives: at n of -1, 0 or 1 the unit types and buildings it enables; the unit-type changes; the
// local player's next level's changes and statistics; the technology's own statistics over n levels.
CString GetEnablesText(const CTechnology& technology, const CCountryTag& tag, int32_t level);
