// The texts a country builds of its diplomatic situation: the status tooltip as the local player's country sees
// it, the reasons why entering a war against another country moves neutrality, the party-modifier lines of an
// ideology and a single coloured value line. Display only: nothing here changes the game.
#pragma once

#include "core/fixedpoint.h"
#include "core/string.h"
#include "types/countrytag.h"

#include <vector>

class CCountry;
class CIdeology;

// The tooltip's lines in their order: recognition, wars, limited wars, the per-country agreements, the mission.
std::vector<CString>& GetDiplomaticStatusLines(const CCountry& country, std::vector<CString>& lines);
// Those lines, each followed by "\n".
CString GetDiplomaticStatusText(const CCountry& country);
// Threat, claims, another continent and the faction's progress, one text after the other.
CString GetWarEntryText(const CCountry& country, const CCountryTag& other);
// The ruling party's modifiers, its room below the maximum size and its size or popularity bonus.
CString GetPartyModifierText(const CCountry& country, const CIdeology& ideology);
// "§G+", "§R" or "§Y" by the sign, the amount with two decimals, "§W: ", the localised key and "\n".
CString GetValueLine(CFixedPoint amount, const char* key);
