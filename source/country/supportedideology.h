// The ideology a country supports abroad (none at first), which a spy's random party support draws; kept by
// country index for the running game and forgotten with the game state.
#pragma once

#include <cstdint>

class CIdeology;

// Null while the country supports none.
const CIdeology* GetSupportedIdeology(int32_t country);
void SetSupportedIdeology(int32_t country, const CIdeology* ideology);
void ForgetSupportedIdeologies();
