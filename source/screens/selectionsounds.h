// The sound of each unit that joined the player's selection since the last frame, by its class.
#pragma once

#include <cstdint>
#include <vector>

class CSelection;

// "army_selected", "navy_selected" or "air_selected" for each unit selected now whose id is not in last, unless
// that sound is playing already; last then holds the ids of the units selected now.
void PlaySelectionSounds(const CSelection& selection, std::vector<uint32_t>& last);
