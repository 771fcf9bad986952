// CMultiplayerMenuView: the front end's network menu: host a game here, join one by its address or from the
// games found on the local network, or go to the lobby. It makes the game sessions, keeps the game to play as
// the front end's pending game and shows how a connection went in its connect window. CGameNameMember: one
// found game in its list.
#pragma once

#include "config/settings.h"
#include "frontend/frontendview.h"
#include "gui/listbox.h"
#include "gui/observers.h"
#include "net/session.h"
#include "net/sessionconfiguration.h"

#include <array>
#include <cstdint>
#include <vector>

class CEditBox;
class CGui;
class CGuiListbox;

class CGameNameMember : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "local_game_entry";

  // Its check box "game" shows the game's display name and selects or deselects the row.
  CGameNameMember(const CSessionConfiguration& configuration, CGui* gui);
  ~CGameNameMember() override;

  const CSessionConfiguration& GetConfiguration() const { return m_Configuration; }

private:
  void OnChecked() { Select(); }
  void OnUnchecked() { Deselect(); }

  CSessionConfiguration m_Configuration;
  CCheckBoxObserverGlue<CGameNameMember> m_BoxObserver;
};

class CMultiplayerMenuView : public CFrontEndView, public CSessionInfoObserver
{
public:
  static constexpr const char* NAMING_WINDOW = "naming_window";
  static constexpr const char* SESSION_NAME = "LobbySession";
  // The port of its sessions when the command line names none (CSettings::GetGamePort).
  static constexpr int32_t PORT = CSettings::DEFAULT_GAME_PORT;
  // The session types of a hosted game and of a joining client; a scan looks for hosted games.
  static constexpr int32_t HOSTED_GAME_TYPE = 6;
  static constexpr int32_t CLIENT_TYPE = 7;
  // How long a connection is waited for, in units of five seconds.
  static constexpr int32_t CONNECT_WAIT = 1;
  // What the screens give a disconnect to finish.
  static constexpr int32_t DISCONNECT_WAIT = 3000;

  // The two windows are sub-windows of the front end's main window; the naming window is the view's own.
  CMultiplayerMenuView(CFrontEnd* frontEnd, CFixedWindow* mainWindow, CFixedWindow* connectWindow);
  // Unhooks the buttons, stops observing the game session and releases the naming window.
  ~CMultiplayerMenuView() override;

  void Activate() override {}
  // The main window with the last player's name; coming from the lobby it connects at once.
  void Show() override;
  void Hide() override;
  // The found games into the "games" list, and "join" enabled for a selected game that is up.
  void Update() override;
  // The host's game information arrived: the game setup room, unless the player's name is taken there.
  void OnSessionInfo(int32_t event) override;

  // The buttons' handlers.
  void OnHost();
  void OnJoinDirect();
  void OnConfirmHost();
  void OnConfirmJoin();
  void OnJoin();
  void OnScan();
  void OnBack();
  void OnLobby();
  void OnConnectBack();
  void OnNamingBack();

  // A new game session hosts the game on the game port, the player's pending game, and the setup room opens.
  // False when the host could not listen there (another program holds the port): the idle session is back and
  // no room opens.
  static bool HostGame(CFrontEnd* frontEnd, const CString& player, const CString& gameName);

  // The games a scan found now, into the list: rows of games still found stay, the others go, new ones come
  // last.
  void TakeFoundGames(std::vector<CSessionConfiguration> found);

  CFixedWindow* GetNamingWindow() const { return m_NamingWindow; }
  const std::vector<CSessionConfiguration>& GetFoundGames() const { return m_FoundGames; }

private:
  // Connects to the pending game: the lines of the connect window tell how it went; a refused or failed
  // connection returns to the idle session.
  void Connect();
  // The idle session again, unless it is the game session already.
  void ResetSession();
  // A scan that runs is stopped and the idle session comes back.
  void StopScan();
  void AddInfoLine(const char* key);
  void ShowNamingWindow(const char* title, const char* button, bool host);
  void Observe(bool on);
  CSession* GameSession() const;
  CString PlayerName() const;
  CEditBox* NamingEdit() const;
  CGuiListbox* Games() const;
  CButton* Button(CFixedWindow* window, const char* name) const;
  // The hooks of every button, in one order both ways.
  void Hook(bool on);

  CFixedWindow* m_MainWindow;
  CFixedWindow* m_ConnectWindow;
  CFixedWindow* m_NamingWindow = nullptr;
  CSession* m_Observed = nullptr;
  std::array<CButtonObserverGlue<CMultiplayerMenuView>, 10> m_Observers;
  std::vector<CSessionConfiguration> m_FoundGames;
};
