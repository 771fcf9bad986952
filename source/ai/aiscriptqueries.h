// What the computer players' scripts ask of their AI object beyond the trade questions: how far apart two
// countries' alignments lie, how close a country stands to a faction and whether it keeps clear of every other,
// whether a declaration of war would be allowed, and the request queue of sub-unit types kept in priority order.
#pragma once

#include "core/fixedpoint.h"
#include "core/list.h"
#include "types/countrytag.h"

#include <cstdint>

class CCountry;
class CFaction;
class CSubUnitDefinition;
struct CSubUnitConstructionEntry;

namespace ai
{
// The straight distance between the two alignments, to the nearest thousandth.
CFixedPoint GetCountryAlignmentDistance(const CCountry& a, const CCountry& b);
// The squared distance to the faction's group over the squared joining distance: 1 or less lies within it;
// -0.001 while the joining distance is 0, and for no faction.
CFixedPoint GetNormalizedAlignmentDistance(const CCountry& country, const CFaction* faction);
// No real faction but the given one lies within 25 (normalised) of the country.
bool CalculateFriendOfFaction(const CCountry& country, const CFaction* faction);
// A declaration of war of the actor's on the target would be allowed (level 2 or more); nothing is posted.
bool CanDeclareWar(const CCountryTag& actor, const CCountryTag& target);
// The request stands after the last one of at least its priority, or first.
void RequestSubUnit(CList<CSubUnitConstructionEntry>& queue, const CSubUnitDefinition* type, int32_t priority,
                    int32_t sequence);
} // namespace ai
