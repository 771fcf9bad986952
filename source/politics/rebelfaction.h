// CRebelFaction: rebels of one cause rising in a group of provinces. So far only what the game state keeps
// of it: the factions it owns and deletes with the game, and their steps, empty until the rebels run.
#pragma once

class CRebelFaction
{
public:
  CRebelFaction() = default;
  CRebelFaction(const CRebelFaction&) = delete;
  CRebelFaction& operator=(const CRebelFaction&) = delete;
  virtual ~CRebelFaction() = default;

  // The faction's daily move.
  virtual void MoveUnits() {}
  // The faction has ended and may be deleted.
  virtual bool IsFinished() const { return false; }
  virtual void MonthlyUpdate() {}
};
