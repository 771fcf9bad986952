// CCurrentGameState: the single running game state. So far only the in-game screen controller it holds,
// which the map's selectable objects reach through it.
#pragma once

class CInGameIdler;

class CCurrentGameState
{
public:
  // Created on first access.
  static CCurrentGameState* GetInstance();
  // Null while no game state exists; never creates one.
  static CCurrentGameState* GetExisting();
  static void DestroyInstance();

  // Not owned; null while no in-game screen controller runs.
  CInGameIdler* GetInGameIdler() const { return m_InGameIdler; }
  void SetInGameIdler(CInGameIdler* idler) { m_InGameIdler = idler; }

private:
  CInGameIdler* m_InGameIdler = nullptr;
};
