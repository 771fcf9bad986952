// The unit type table's change serial: it moves on with every change of which type a key names (the table
// cleared, a type read into it), so that a reader keeping the types it looked up by key tells when to look again.
#pragma once

#include <cstdint>

// Never goes back, not even between games.
uint64_t GetSubUnitTypesSerial();
