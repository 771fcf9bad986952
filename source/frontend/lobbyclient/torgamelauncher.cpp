/*
 * Hands a confirmed game on to the lobby window, if any.
 */
#include "frontend/lobbyclient/torgamelauncher.h"

#include "frontend/lobbyclient/metaserverinterface.h"

void CTorGameLauncher::OnAnnounceDone(const CMetaserverGame& game)
{
  if (m_Lobby != nullptr)
    m_Lobby->HostGame(game);
}
