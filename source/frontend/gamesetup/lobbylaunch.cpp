/*
 * Launches a lobby game in two steps. Launch posts the command to the second session and raises
 * m_Sent; OnGameLaunched passes a confirmation on to the room only while that flag is up. Lobby
 * looks the window up anew at each call, so no pointer to it is kept here.
 */
#include "frontend/gamesetup/lobbylaunch.h"

#include "core/log.h"
#include "frontend/frontend.h"
#include "frontend/gamesetup.h"
#include "frontend/lobbyclient/metaserverinterface.h"
#include "lobby/metaservergame.h"
#include "net/session.h"

#include <memory>

CMetaserverInterface* CLobbyLaunch::Lobby() const
{
  return dynamic_cast<CMetaserverInterface*>(m_Room->GetFrontEnd()->GetView(CFrontEnd::VIEW_LOBBY_CLIENT));
}

bool CLobbyLaunch::Launch()
{
  CSession* lobbySession = m_Room->GetFrontEnd()->GetSecondSession();
  const CMetaserverInterface* lobby = Lobby();
  const CMetaserverGame* game = lobby != nullptr ? lobby->GetLobbyGame() : nullptr;
  if (lobbySession == nullptr || game == nullptr)
  {
    KLOG(LOG_METASERVER) << "The lobby's game cannot be launched: no lobby session or game" << std::endl;
    return false;
  }
  // A game was found, so lobby is not null here either.
  lobbySession->PostCommand(
      std::make_unique<CLaunchGame>(game->GetIdentity(), nullptr, lobby->GetUserName(), lobby->GetPassword()));
  m_Sent = true;
  return true;
}

void CLobbyLaunch::KeepAlive()
{
  if (m_Room->GetFrontEnd()->GetSecondSession() == nullptr)
    return;
  if (CMetaserverInterface* lobby = Lobby())
    lobby->Update();
}

void CLobbyLaunch::OnGameLaunched()
{
  // Only the launch this room asked for starts its game.
  if (!m_Sent)
  {
    KLOG(LOG_METASERVER) << "A launch confirmation that was not asked for is ignored" << std::endl;
    return;
  }
  // Lowered first, so a second confirmation is ignored until Launch is called again.
  m_Sent = false;
  m_Room->OnGameLaunched();
}
