// CDiplomacy: the game state's holder of the diplomatic relations made during a game, saved with it. So far
// empty: the relations come with their subsystem.
#pragma once

#include "script/persistent.h"

class CDiplomacy : public CPersistent
{
public:
  // Empties the relations (a new game).
  void Reset() {}
};
