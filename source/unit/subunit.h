// CSubUnit: a regiment, ship or wing of a unit. So far only what the game state keeps of it: the ships
// sunk during a game, which it owns and deletes with the game.
#pragma once

class CSubUnit
{
public:
  CSubUnit() = default;
  CSubUnit(const CSubUnit&) = delete;
  CSubUnit& operator=(const CSubUnit&) = delete;
  virtual ~CSubUnit() = default;
};
