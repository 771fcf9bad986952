// The check of a game's start data for contradictions. A free function, so that the game state's header stays
// as it is for the many files that include it.
#pragma once

class CGameState;

// One Error line for each contradiction: a naval base without a port, an owner and a controller not at war, a
// war beside an alliance or a vassal relation. Nothing is changed.
void CheckConsistency(const CGameState& state);
