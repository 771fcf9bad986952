// CGreatBattle: the record of a great battle of the game. So far only what the game state keeps of it: the
// records it owns and deletes with the game.
#pragma once

class CGreatBattle
{
public:
  CGreatBattle() = default;
  CGreatBattle(const CGreatBattle&) = delete;
  CGreatBattle& operator=(const CGreatBattle&) = delete;
  virtual ~CGreatBattle() = default;
};
