// CCombatManager: the game state's running combats, saved with it. So far empty: the combats and what
// their hourly step does come with the combat subsystem.
#pragma once

#include "script/persistent.h"

class CInGameIdler;
class CProvince;
class CUnit;

class CCombatManager : public CPersistent
{
public:
  // Deletes every combat (a new game).
  void Reset() {}
  // Starts the combats that have not started, fights every combat for the hour and removes those that end.
  void HourlyUpdate(CInGameIdler* idler) {}
  // A unit came into a province of its own accord or off a carrier; the battles it may start come with them.
  void OnUnitEntersProvince(CUnit* unit, CProvince* province) {}
};
