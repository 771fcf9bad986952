// The air groups a fleet's carriers hold when their country's starting units are read: each carrier air group
// slot of a carrier's model becomes an air group of one wing below the fleet, based on that carrier.
#pragma once

#include <cstdint>

class CNavy;
class CUnit;

// For each ship of a carrier type, its model (by its model index, in the lists of the fleet's controlling
// country): each slot of a carrier air group type gives a wing of that type (the slot's model of the type
// applied, its name the model's, else one of the country's names) in a new air group of the fleet's owner,
// attached below the fleet, based on the ship, in the province of the fleet's base (where the fleet stands
// when it has none), which the country lists. Ids are the game's next unit ids. The new air groups.
int32_t CreateCarrierAirGroups(CNavy& fleet);
