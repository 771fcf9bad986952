// What a ship's slot components reach by weapon kind ("naval", "ASW", "AEW", "air", "land", "nukes" as keyword
// tokens): the summed sensor range, the longest weapon range, the name of the weapon it would fire at a range,
// and whether a salvo weapon still has missiles for it. Any other kind counts nothing. Then the attack sums.
#pragma once

#include "core/fixedpoint.h"
#include "core/string.h"

#include <cstdint>

class CSubUnit;

// Over the intact components: surface radar ("naval"), sonar ("ASW"), air detection ("AEW"), air radar ("air").
CFixedPoint GetSensorRange(const CSubUnit& ship, int32_t kind);
// The longest range from the start value on among the intact components of the kind: naval types ("naval"),
// submarine types ("ASW"), land-category types ("land"), nuclear types ("nukes").
CFixedPoint GetMaxWeaponRange(const CSubUnit& ship, int32_t kind, CFixedPoint start);
// The intact component of the kind (naval with sea attack, or with sub attack for "ASW") that can fire and
// reaches furthest from the minimum range on, the later of equals; empty for none.
CString GetBestWeaponName(const CSubUnit& ship, int32_t kind, CFixedPoint minimumRange);
// A naval salvo component, knocked out or not, reaches the range and its store holds a whole missile.
bool HasAmmunitionForRange(const CSubUnit& ship, CFixedPoint range);

// The attack sums a ship's stats show; a ship without slot components gives its own type's value. Sea attack
// over the naval components, knocked out or not: of the salvo weapons (times the salvo) or of the others.
CFixedPoint GetSeaAttackOfWeapons(const CSubUnit& ship, bool salvoWeapons);
// Air, submarine and strategic attack of the intact components.
CFixedPoint GetAirAttackOfWeapons(const CSubUnit& ship);
CFixedPoint GetSubAttackOfWeapons(const CSubUnit& ship);
CFixedPoint GetStrategicAttackOfWeapons(const CSubUnit& ship);
