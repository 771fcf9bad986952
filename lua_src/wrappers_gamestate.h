// The statics that scripts call on the classes CCurrentGameState and CAI, and the AI objects' wrappers.
// Every game-state static goes through the game state's getter, which makes the state on first access.
//
// Bound to members directly, with no wrapper here: CAI "GetReqProdQueue" and "GetReqProdQueueIter"
// (CTorAI::GetRequestQueue), each minister's "GetOwnerAI" (CAIMinister::GetOwnerAI), CAITechMinister
// "GetTechModifers" and "GetFolderModifers" (GetTechWeights, GetFolderWeights).
#pragma once

#include "core/list.h"
#include "core/string.h"

#include <cstdint>
#include <vector>

class CCountry;
class CCountryTag;
class CDiplomacyStatus;
class CFaction;
class CProvince;
class CTorAI;
class CTorDate;

namespace kestrel_lua
{
// CCurrentGameState statics.
const CTorDate& GetCurrentDate();
// Bound with the iterator policy, as are the nuclear powers and the factions.
const std::vector<CCountry*>& GetCountries();
CList<CCountryTag>& GetNuclearPowers();
CList<CFaction*>& GetFactions();
// The game state's faction look-up by name.
CFaction* GetFaction(const char* name);
// The AI's own generator, never the game's: the AI runs on one machine.
int32_t GetAIRand();
// Ids run from 1 to the province count - 1; any other raises the error "GetProvince".
CProvince* GetProvince(int32_t id);
const CCountryTag& GetPlayer();
bool IsGlobalFlagSet(const CString& name);

// CAI statics. Whether the local player's automation of the area is 1 (the AI serves the player there).
bool IsAIControlledForPlayer(int32_t area);
int32_t GetDoomsDayClockMinutes();

// CAI "GetRelation": the first country's status toward the second, read-only; nil when the first names no
// country or the second lies outside the country table.
const CDiplomacyStatus* GetRelation(const CTorAI& ai, const CCountryTag& country, const CCountryTag& other);
} // namespace kestrel_lua
