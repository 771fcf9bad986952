// CCombatManager: the game state's running combats, saved with it. So far empty: the combats come with the
// combat subsystem.
#pragma once

#include "script/persistent.h"

class CCombatManager : public CPersistent
{
public:
  // Deletes every combat (a new game).
  void Reset() {}
};
