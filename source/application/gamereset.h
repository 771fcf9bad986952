// Putting the world back to the scenario's start before a new game: the game state reset, the id counters
// restarted, the history read again and applied up to the defines' start date.
#pragma once

// Also empties the player list and gives every country to the AI when clearPlayers is set.
void ResetGameToStartDate(bool clearPlayers);
// Empties the owner-area bookkeeping: every province back in the null area, every country's areas gone.
void ClearOwnerAreas();
