// The country names drawn over the map. A country whose provinces change has its name placed afresh; until
// the map draws names, the invalidations are only recorded.
#pragma once

#include "types/countrytag.h"

#include <cstdint>
#include <vector>

// The name of the tag's country is placed afresh before it is drawn again.
void InvalidateMapName(const CCountryTag& tag);
// The country indexes invalidated, the latest at most 4096 in order; the game state's reset empties the
// record.
const std::vector<int32_t>& GetInvalidatedMapNames();
void ClearInvalidatedMapNames();
