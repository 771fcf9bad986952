// The steps of the live strategy's recalculation that work out the country itself: the personality (from the
// event and hard strategies, else from the ideologies its government allows), the force mix, the cap on
// wanted sub-units and whose military access it needs to reach its other areas. Free functions of the strategy, so that the strategy's header (which the country's
// includes) stays as it is.
#pragma once

#include <cstdint>

class CAIStrategy;
class CCountry;
class CCountryValueList;

// The event strategy's personality, else the hard strategy's, else balanced; a strategy that is not static then
// weighs the group positions of the allowed ideologies (the ruling one twice) into militarist, industrialist and
// diplomat shares, and takes the first of them that reaches 0.4.
void ChoosePersonality(CAIStrategy& strategy, CCountry& country);
// Land, naval, air and armour shares from the country's coasts and overseas areas, its standing, wars and
// desperation.
void CalcForceMix(CAIStrategy& strategy, const CCountry& country);
// Five sub-units for each whole economy rating, never fewer than one.
void CalcMaxSubUnits(CAIStrategy& strategy, const CCountry& country);
// For each area away from the capital's, the owners of the areas on the way there (by the military-access area
// search) that are listed for no access yet: their area's provinces, 100, 50 for a neighbour and 200 when
// either end is landlocked.
void CalcMilitaryAccess(CAIStrategy& strategy, const CCountry& country);
// Caps the list's first value at the maximum and divides the rest by the same ratio, rounded; a list whose
// first value is within the maximum stays as it is.
void ScaleToMaximum(CCountryValueList& list, int32_t maximum);
