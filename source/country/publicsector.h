// The share of a country's economy in public hands, as the "public_sector" effect last set it (none at first);
// kept by country index for the running game, forgotten with the game state and saved with the country.
#pragma once

#include "core/fixedpoint.h"

#include <cstdint>

CFixedPoint GetPublicSector(int32_t country);
void SetPublicSector(int32_t country, CFixedPoint share);
void ForgetPublicSectors();
