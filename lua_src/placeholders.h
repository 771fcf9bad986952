// Stand-ins for the Lua classes whose game class does not exist yet: each gives its Lua class a type of its own
// until the real one lands and takes its place in the declaration. They add nothing to what they derive from.
#pragma once

#include "diplomacy/allianceaction.h"
#include "diplomacy/debtaction.h"
#include "diplomacy/diplomaticactions.h"
#include "diplomacy/embargoaction.h"
#include "diplomacy/factionaction.h"
#include "diplomacy/guaranteeaction.h"
#include "diplomacy/influenceaction.h"
#include "diplomacy/licenceaction.h"
#include "diplomacy/militaryaccessaction.h"
#include "diplomacy/napaction.h"
#include "net/command.h"
#include "types/countrytag.h"

namespace kestrel_lua
{
// The tag a script passes where no country is meant.
struct CNullTag : CCountryTag
{
  CNullTag() : CCountryTag(NULL_COUNTRY_TAG) {}
};

// The model look-ups are free functions of the unit folder.
struct CModelDatabase
{
};

// The action kinds that still share the game's placeholder record, one type per Lua class.
} // namespace kestrel_lua
