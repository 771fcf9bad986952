// The message that tells the player one of the country's units has arrived where it was sent.
#pragma once

class CUnit;

// "UNITARRIVED_LAND", "UNITARRIVED_NAVAL" or "UNITARRIVED_AIR" from and to the local player's country, about the
// unit's province and carrying its id, for a unit of that country only; an air group only back at its base, and
// none for a unit on patrol, convoy escort or convoy raid. The message handler shows, logs or drops it by the
// player's settings; the game does not change.
void NotifyArrival(const CUnit& unit);
