// CTorGameLauncher: where the lobby server's confirmation of an announced game reaches the lobby window, which
// then hosts the game.
#pragma once

#include "lobby/gamecommands.h"

class CMetaserverInterface;

class CTorGameLauncher : public CGameLaunchInterface
{
public:
  // The lobby window is not owned. One launcher at a time: it is entered under the launcher id.
  CTorGameLauncher(CMetaserverInterface* lobby, bool offline) : m_Lobby(lobby), m_Offline(offline) {}
  // The lobby window hosts the game.
  void OnAnnounceDone(const CMetaserverGame& game) override;
  // Made after a login of the offline account.
  bool IsOffline() const { return m_Offline; }

private:
  CMetaserverInterface* m_Lobby;
  bool m_Offline;
};
