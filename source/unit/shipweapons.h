// The weapons a ship's slot components give it in a naval battle: which one fires at a target and how, the
// ammunition a salvo spends, the anti-air the components add, and a component knocked out by a hit. Free
// functions over the ship until the ship's weapon record holds the choice itself.
#pragma once

#include "core/fixedpoint.h"
#include "core/string.h"

#include <cstdint>

class CSubUnit;

// The weapon the ship chose: its attack, the mode (0 none, 1 naval guns, 2 a salvo of an ammunition weapon,
// 3 an anti-submarine weapon without salvoes), the salvo size and the index of the slot component; -1 none.
struct SShipWeaponChoice
{
  CFixedPoint attack;
  int32_t mode = 0;
  int32_t salvoes = 0;
  int32_t component = -1;
};

// The sum of the attacks of the intact components that fire at the target from the distance; the first salvo
// weapon that can fire ends the choice. A ship's weapon mode follows the choice.
SShipWeaponChoice ComputeWeaponAttack(CSubUnit& ship, CFixedPoint distance, const CSubUnit* target);
// Every naval component whose range reaches the distance spends one salvo of its store, or what is left.
void ConsumeSalvo(CSubUnit& ship, CFixedPoint distance);
// An intact component of the kind ("naval" or "ASW") with no salvoes or a whole missile in its store; without
// components, the ship type's own sea or sub attack.
bool HasUsableWeapon(const CSubUnit& ship, int32_t kind);
// One slot component drawn and knocked out; its name. Empty for a ship without components.
CString DamageRandomComponent(CSubUnit& ship);
// The intact anti-air components' air defence; the ship type's own without components.
CFixedPoint GetShipAirDefence(const CSubUnit& ship);
// What the intact medium-range anti-air complexes lend an escorted ship; 0 without components.
CFixedPoint GetEscortAirDefence(const CSubUnit& ship);
// The first intact component of the weapon category "AEW"; null for none.
const CSubUnit* FindEarlyWarningComponent(const CSubUnit& ship);
// The intact components of the type named.
int32_t CountComponents(const CSubUnit& ship, const char* key);
// The ship's whole missiles in the component type's store.
int32_t GetWholeAmmunition(const CSubUnit& ship, const CSubUnit& component);
