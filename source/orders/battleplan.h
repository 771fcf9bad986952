// CBattlePlan: a plan of arrows and objectives a player draws on the map. So far only what the game state
// keeps of it: the plans it owns and deletes with the game.
#pragma once

class CBattlePlan
{
public:
  CBattlePlan() = default;
  CBattlePlan(const CBattlePlan&) = delete;
  CBattlePlan& operator=(const CBattlePlan&) = delete;
  virtual ~CBattlePlan() = default;
};
