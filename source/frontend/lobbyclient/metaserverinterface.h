// CMetaserverInterface: the front end's lobby view: the login windows, the lobby's main window, the lobby session it
// opens to the lobby server, and the windows that create a lobby game and ask for a game's password. Its game
// launcher hosts a created game once the server lists it; a joined game goes to the multiplayer menu, which connects.
// CServerMessagehandler: where the server's notices reach it.
#pragma once

#include "core/string.h"
#include "frontend/frontendview.h"
#include "frontend/lobbyclient/channelhandler.h"
#include "frontend/lobbyclient/gamelist.h"
#include "frontend/lobbyclient/loginhandler.h"
#include "frontend/lobbyclient/metaserveradmin.h"
#include "frontend/lobbyclient/torgamelauncher.h"
#include "gui/observers.h"
#include "lobby/metaservergame.h"
#include "lobby/servernotices.h"
#include "net/session.h"

#include <array>
#include <cstdint>
#include <memory>

class CClock;
class CGui;
class CMetaserverInterface;

class CServerMessagehandler : public CServerInterface
{
public:
  // Entered under the server-notice id, where the server's notices find it.
  explicit CServerMessagehandler(CMetaserverInterface* lobby) : m_Lobby(lobby) {}
  void OnNotConnected() override;
  // The message of the day is not shown.
  void OnMessageOfTheDay(const CString&) override {}

private:
  CMetaserverInterface* m_Lobby;
};

class CMetaserverInterface : public CLoginObserver, public CSessionInfoObserver, public CFrontEndView
{
public:
  static constexpr const char* MAIN_LOGIN_WINDOW = "MetaseverMainLoginWindow";
  static constexpr const char* LOGIN_WINDOW = "MetaserverLoginWindow";
  static constexpr const char* MAIN_WINDOW = "MetaseverMainWindow";
  static constexpr const char* CREATE_WINDOW = "CreateMetaGameWindow";
  static constexpr const char* PASSWORD_WINDOW = "JoinGamePassword";
  static constexpr const char* FAILED_WINDOW = "ConnectionFailedWindow";
  static constexpr const char* INFO_WINDOW = "NetworkInfoWindow";
  static constexpr const char* SESSION_NAME = "METASERVER_CLIENTSESSION";
  static constexpr const char* OFFLINE_SESSION_NAME = "MetaDummy";
  static constexpr int32_t PORT = 1638;
  // The type of the games this client announces.
  static constexpr int32_t LOBBY_GAME_TYPE = 2;
  // Both the name and the password of the account that plays without a server.
  static constexpr const char* OFFLINE_ACCOUNT = "kwel";
  // The name and password shown for the offline account once it logged in.
  static constexpr const char* OFFLINE_DISPLAY_NAME = "Offline";
  static constexpr double KEEP_ALIVE_SECONDS = 10.0;
  // The session's state when the server refused this game's version.
  static constexpr int32_t BAD_VERSION_STATE = 14;

  // The windows come from the front end's GUI; only the two login windows are shown.
  explicit CMetaserverInterface(CFrontEnd* frontEnd);
  ~CMetaserverInterface() override;

  void Activate() override {}
  // Straight to the lobby for a user still logged in, else the login window with the last player's name.
  void Show() override;
  void Hide() override;
  // The keep-alive, every ten seconds of the clock while logged in to a server.
  void Update() override;

  void OnLogin() override;
  // A lost connection returns to the login window.
  void OnSessionInfo(int32_t event) override;
  void OnNotConnected();

  void HideAll();
  void EnterLobby();
  void OnLoginButton();
  // Logs out, ends the lobby session and returns to the multiplayer menu.
  void OnBack();
  void OnConnectionFailedOk();

  // The create window with the proposed name "<user>'s Game".
  void OnCreateGameButton();
  void OnStartGameButton() { AnnounceGame(); }
  // The game to the lobby server, its password (the digest) only with the box checked; the window stays open
  // until the server answers. Offline the window only closes.
  void AnnounceGame();
  // Back from the create or the password window to the lobby.
  void OnCloseGameWindow();
  // A game chosen in the list (may be null): one with a password asks for it first.
  void OnJoinGame(const CMetaserverGame* game);
  // The typed password goes to the lobby server as its digest, which decides; the client joins.
  void OnJoinWithPassword();
  // Tells the lobby server, hands the game's address to the multiplayer menu and lets it connect.
  void JoinGame(const CMetaserverGame& game);
  // The server listed the announced game: this machine hosts it and the setup room takes over.
  void HostGame(const CMetaserverGame& game);

  CFixedWindow* GetWindow(const char* name) const;
  CSession* GetSession() const { return m_Session.get(); }
  CLoginHandler* GetLoginHandler() const { return m_LoginHandler.get(); }
  CTorGameLauncher* GetLauncher() const { return m_Launcher.get(); }
  // Made at the first entry into the lobby; null outside it.
  CGameList* GetGameList() const { return m_GameList.get(); }
  CChannelHandler* GetChannelHandler() const { return m_ChannelHandler.get(); }
  // Only for a login of the maker's staff or an administrator.
  CMetaserverAdmin* GetAdmin() const { return m_Admin.get(); }
  // The game this client announced or joined last; null before the first.
  const CMetaserverGame* GetLobbyGame() const { return m_LobbyGame.get(); }
  // The game whose password the password window asks for; null when none.
  const CMetaserverGame* GetWaitingGame() const { return m_WaitingGame.get(); }
  bool IsOffline() const { return m_Offline; }
  const CString& GetUserName() const { return m_UserName; }
  // The logged-in account's password digest, which the requests carry.
  const SPasswordDigest& GetPassword() const { return m_Password; }
  // Replaces the clock the keep-alive reads (a test's).
  void SetClock(std::unique_ptr<CClock> clock);

private:
  enum EWindow
  {
    W_MAIN_LOGIN,
    W_LOGIN,
    W_MAIN,
    W_CREATE,
    W_PASSWORD,
    W_FAILED,
    W_INFO,
    W_COUNT
  };
  // password: as typed, empty for a game without one.
  void JoinGame(const CMetaserverGame& game, const CString& password);
  void SetResultText(const CString& text);
  void ShowLoginWindow(const char* resultKey);
  // The application's second session cleared before the session goes.
  void DropSession();
  void SetSession(std::unique_ptr<CSession> session);
  void Bind(bool on);

  CGui* m_Gui = nullptr;
  std::array<CFixedWindow*, W_COUNT> m_Windows{};
  std::array<CButtonObserverGlue<CMetaserverInterface>, 7> m_Glues;
  std::unique_ptr<CClock> m_Clock;
  double m_LastKeepAlive = 0.0;
  std::unique_ptr<CSession> m_Session;
  std::unique_ptr<CLoginHandler> m_LoginHandler;
  std::unique_ptr<CServerMessagehandler> m_ServerHandler;
  std::unique_ptr<CTorGameLauncher> m_Launcher;
  std::unique_ptr<CGameList> m_GameList;
  std::unique_ptr<CChannelHandler> m_ChannelHandler;
  std::unique_ptr<CMetaserverAdmin> m_Admin;
  std::unique_ptr<CMetaserverGame> m_LobbyGame;
  std::unique_ptr<CMetaserverGame> m_WaitingGame;
  bool m_Offline = false;
  CString m_UserName;
  SPasswordDigest m_Password;
};
