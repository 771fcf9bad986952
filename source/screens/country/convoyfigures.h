// The convoy figures the production screen tells: the world's transports in convoys and what a country's
// convoys cost it in leasing a day.
#pragma once

#include "core/fixedpoint.h"

#include <cstdint>

class CConvoy;
class CCountry;
class CInGameScreen;

// Carrying transports: established and not being dissolved.
bool IsConvoyActive(const CConvoy& convoy);
// The transports of every country's convoys, active or not; 0 without a game.
int32_t CountWorldConvoyTransports();
// The provinces of each active convoy's path times the goods its last day moved, summed over the country's
// convoys, at the leasing rate of the defines (0 without them).
CFixedPoint GetDailyConvoyLeasing(const CCountry& country);
// The convoy of that number among the player's country's; null once it is gone (another machine's command may end
// it) or without a player country.
CConvoy* FindPlayerConvoy(const CInGameScreen* controller, int32_t id);
