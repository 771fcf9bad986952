// The intelligence scale a country sees a province at under the fog of war: 0 knows nothing, 1 its
// structures, 2 its units, 9 what an early-warning aircraft sees, 10 everything. The levels themselves are the
// province's (CProvince::GetIntelLevel); these are the texts, the map's test and the developer's fog switch.
#pragma once

#include "core/string.h"

#include <cstdint>

class CCurrentGameState;
class CProvince;

// The level's text in the current language; empty outside 0 to 10.
CString GetIntelLevelText(int32_t level);

// Whether the map leaves out the province's units for the local player: with the fog on, a level below 2.
bool HidesUnitsFromPlayer(const CProvince& province);

// The developer's "fow" switch: turns the fog of war off or on again and answers the line to show. Combat and
// the intelligence levels read the switch in synchronised steps, so while the game has other machines it
// stays as it is and the answer says so.
CString SwitchFogOfWar(CCurrentGameState& state);
