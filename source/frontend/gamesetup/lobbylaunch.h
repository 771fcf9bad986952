// CLobbyLaunch: the start of a game arranged through the lobby server. The host's play button sends "launch" for
// the lobby's game; the server records it and answers "gamelaunched", which reaches the room through this object,
// entered under the id the answer looks for, and only then does the game start on every machine.
#pragma once

#include "lobby/gamelaunch.h"

class CGameSetup;
class CMetaserverInterface;

class CLobbyLaunch : public TLaunchedGameInterface
{
public:
  explicit CLobbyLaunch(CGameSetup* room) : m_Room(room) {}

  // Posts "launch" to the lobby session for the lobby's game; false, sending nothing, without a lobby session, a
  // lobby window or a game of the lobby's.
  bool Launch();
  bool IsLaunchSent() const { return m_Sent; }
  // While the room is current the lobby window is not: its keep-alive goes on from here, on the lobby's clock.
  void KeepAlive();
  // The room starts the game.
  void OnGameLaunched() override;

private:
  CMetaserverInterface* Lobby() const;

  CGameSetup* m_Room;
  bool m_Sent = false;
};
