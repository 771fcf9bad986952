// CRebelFaction: rebels of one cause rising in a group of provinces. So far only what the game state keeps
// of it: the factions it owns and deletes with the game; the rest comes with the rebels.
#pragma once

class CRebelFaction
{
public:
  CRebelFaction() = default;
  CRebelFaction(const CRebelFaction&) = delete;
  CRebelFaction& operator=(const CRebelFaction&) = delete;
  virtual ~CRebelFaction() = default;
};
