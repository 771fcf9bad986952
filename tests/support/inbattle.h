// Battles of no province that tests put a unit into when all they need is a unit that fights: the unit is in a
// battle of its own kind (land, naval or air), fights in no province and stands on no side.
#pragma once

#include "combat/combat.h"
#include "unit/unit.h"

inline CCombat& GetStandInBattle(const CUnit& unit)
{
  static CLandCombat land;
  static CNavalCombat naval;
  static CAirCombat air;
  if (unit.IsNavy())
    return naval;
  return unit.IsAir() ? static_cast<CCombat&>(air) : land;
}

// Into the stand-in battle, or out of it.
inline void SetFighting(CUnit& unit, bool fighting)
{
  if (fighting)
    unit.AddCombat(&GetStandInBattle(unit));
  else
    unit.RemoveCombat(&GetStandInBattle(unit));
}
