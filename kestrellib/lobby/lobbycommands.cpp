/*
 * Fills the command prototype table with one default-built object for each lobby command kind
 * listed here. Requests to the server and the replies it sends go into the same table, so both
 * ends can make the same call. Each prototype is handed over by unique_ptr and no longer belongs
 * to this code afterwards.
 */
#include "lobby/lobbycommands.h"

#include "lobby/channelcommands.h"
#include "lobby/banuser.h"
#include "lobby/chatreplies.h"
#include "lobby/gamecommands.h"
#include "lobby/gamelaunch.h"
#include "lobby/gameownership.h"
#include "lobby/gamelistreply.h"
#include "lobby/keepalive.h"
#include "lobby/listrequest.h"
#include "lobby/logincommands.h"
#include "lobby/servernotices.h"
#include "lobby/storedgames.h"
#include "lobby/updategamestatus.h"
#include "lobby/userlists.h"
#include "net/command.h"

#include <memory>

// A new lobby command needs a line here besides its class, or this function leaves it without a
// prototype. Nothing records that the function has run, so a second call registers every kind
// again.
void RegisterLobbyCommandPrototypes()
{
  CCommandPrototypeTable& table = GetCommandPrototypeTable();
  table.Register(std::make_unique<CNotConnected>());
  table.Register(std::make_unique<CMotd>());
  table.Register(std::make_unique<CChannelUserList>());
  table.Register(std::make_unique<CDistributeChat>());
  table.Register(std::make_unique<CChatUsersChange>());
  table.Register(std::make_unique<CRegisterUser>());
  table.Register(std::make_unique<CRegisterResponse>());
  table.Register(std::make_unique<CRequestLogin>());
  table.Register(std::make_unique<CInGameLogin>());
  table.Register(std::make_unique<CLoginResponse>());
  table.Register(std::make_unique<CLogout>());
  table.Register(std::make_unique<CChannelListReply>());
  table.Register(std::make_unique<CJoinChannel>());
  table.Register(std::make_unique<CChannelMessage>());
  table.Register(std::make_unique<CGameListReply>());
  table.Register(std::make_unique<CAnnounceGame>());
  table.Register(std::make_unique<CAnnounceDone>());
  table.Register(std::make_unique<CRemoveGame>());
  table.Register(std::make_unique<CJoinGame>());
  table.Register(std::make_unique<CKeepAlive>());
  // Built with kind 0, which is none of the list kinds. A request that arrives without its "type"
  // member and keeps that default is therefore answered with nothing instead of with some list.
  table.Register(std::make_unique<CRequestUserList>());
  table.Register(std::make_unique<CFindUser>());
  table.Register(std::make_unique<CFindUserResponse>());
  table.Register(std::make_unique<CAllUserList>());
  table.Register(std::make_unique<CBanUser>());
  table.Register(std::make_unique<CUpdateGameStatus>());
  table.Register(std::make_unique<CLaunchGame>());
  table.Register(std::make_unique<CGameLaunched>());
  table.Register(std::make_unique<CUpdateGame>());
  table.Register(std::make_unique<CRequestStartOwnGame>());
  table.Register(std::make_unique<CStartOwnGame>());
  table.Register(std::make_unique<CRequestGame>());
  table.Register(std::make_unique<CSendGame>());
  table.Register(std::make_unique<CChangeOwner>());
  table.Register(std::make_unique<CRequestUsersGames>());
}
