// Program-wide espionage switches and the spies' missions in a country's modifiers.
#pragma once

#include "types/countrytag.h"

class CModifier;

// Every spy card action succeeds while on (the developer console's "superspy"); off at start.
void SetSpiesAlwaysSucceed(bool on);
bool GetSpiesAlwaysSucceed();

// Every living country's presence in the target with a level above 0 adds its mission's modifier to the
// target's set, in country-table order; the copies of the last call leave the set first.
void ApplySpyMissionModifiers(const CCountryTag& target, CModifier& set);
