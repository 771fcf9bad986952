// CIngameLobby: the window that gathers a network game's players once the in-game screen has set the game up and
// before play begins: a row for each listed player, awaited until his machine announces itself; the host starts the
// game or kicks a player (his country goes to the AI); everybody chats in it and may leave from it.
#pragma once

#include "commands/ingamelobbyinterface.h"
#include "core/string.h"
#include "gui/listbox.h"
#include "gui/observers.h"
#include "net/session.h"
#include "system/clock.h"
#include "types/countrytag.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CButton;
class CChatBuffer;
class CChatMessage;
class CFixedWindow;
class CGraphics;
class CGui;
class CGuiListbox;
class CTorIdler;
class CPlayer;
struct CLocalPlayerSetup;

// A player's row: name, the shield of his country and, on the host's rows of other players, the kick button.
class CLobbyHumanItem : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "ingame_multiplayer_entry";

  CLobbyHumanItem(CGui* gui, bool hideKick, const CPlayer& player);

  // The row shown, its kick button hidden when it has none.
  void Show() override;
  const CString& GetPlayerName() const { return m_Name; }
  int32_t GetMachineId() const { return m_MachineId; }
  // Null without a window.
  CButton* GetKickButton() const;
  CButton* GetShield() const;

private:
  bool m_HideKick;
  CString m_Name;
  int32_t m_MachineId;
};

class CIngameLobby : public CIngameLobbyInterface, public CSessionInfoObserver
{
public:
  static constexpr const char* WINDOW = "ingame_lobby_window";
  static constexpr const char* CHAT_ROW_TEMPLATE = "ingame_lobby_chat_text";
  // Seconds between a joining machine's attempts to reach the host.
  static constexpr double ATTEMPT_SECONDS = 5.0;
  static constexpr const char* SESSION_NAME = "ingame_session";
  static constexpr int32_t DISCONNECT_WAIT = 3000;
  static constexpr int32_t BUTTON_NORMAL = 0;
  static constexpr int32_t BUTTON_DISABLED = 3;

  // The window made hidden under the GUI, a row for each of the game state's players. A network game's lobby makes
  // a session of its own from the pending game, on the in-game port under SESSION_NAME (the record itself takes
  // both): the host's becomes the game session at once and announces its player; a joining machine's when an attempt
  // reaches the host. Without a pending network game (null, or a local session) the given game session serves.
  // The sessions it makes are watched: one the application deletes is forgotten.
  // The chat buffer, the screen and the game session are not owned; the clock is (may be null: then a joining
  // machine tries at each update).
  // setGameSession: the application and the screen take a session as the game's (the application deletes the one it
  // replaces); the lobby makes sessions of its own only with it.
  CIngameLobby(CTorIdler* controller, CGui* gui, CGraphics* graphics, CSession* session, CChatBuffer* chat,
               const CString& localName, std::unique_ptr<CClock> timer, CLocalPlayerSetup* pending = nullptr,
               std::function<void(CSession*)> setGameSession = {});
  // Leaves the session, the chat buffer and the buttons' observer lists; the rows and the window go with the GUI.
  ~CIngameLobby() override;

  void Open();
  void Close();
  // "startgame" ran: the game may be played; no further chat reaches the lobby.
  void Finish();
  bool IsFinished() const { return m_Finished; }
  // Each frame while the lobby exists.
  void Update();

  void PlayerArrived(const CString& name, int32_t machineId) override;
  void PlayerLeft(const CString& name, int32_t machineId) override;
  void OnSessionInfo(int32_t code) override;

  void OnChatEnter();
  void AddChatLine(CChatMessage* message);
  // The row's player is removed at the next update.
  void OnKick(CButton* button);
  // The host's removal of a player (kicked): his machine banned and dropped, his entry gone and his country the AI's
  // on every machine.
  void RemovePlayer(CString name);
  void OnStart();
  // "back_button": this machine alone leaves, through the game-end screen.
  void OnBack();

  CFixedWindow* GetWindow() const { return m_Window; }
  const std::vector<CString>& GetAwaitedNames() const { return m_Awaited; }
  bool IsHost() const;
  bool IsConnected() const { return m_Connected; }
  // The lobby's session: the game's once handed over.
  CSession* GetSession() const { return m_Session; }

private:
  CGuiListbox* GetPlayerList() const;
  CButton* GetStartButton() const;
  CLobbyHumanItem* FindRow(const CString& name) const;
  // A status line: the key's text as a system message.
  void AddStatus(const char* key);
  void ForgetAwaited(const CString& name);
  bool IsAwaited(const CString& name) const;
  // The joining machine's attempt: the host found, its session becomes the game's and it announces its player;
  // banned, it stops trying; otherwise a fresh session waits for the next attempt.
  void TryToConnect();
  // A session of the pending game's configuration, observed, with the application's version.
  void MakeOwnSession();
  void HandOver(CSession* session);
  // The lobby's session was deleted.
  void OnSessionGone();
  void ObserveSession(bool on);
  void RestartTimer();
  const CString& LocalLogText();
  void ObserveChat(bool on);
  void HandOverCountries();

  CTorIdler* m_Controller;
  CGui* m_Gui;
  CGraphics* m_Graphics;
  CSession* m_Session;
  // The lobby's own session until it is handed over.
  std::unique_ptr<CSession> m_OwnSession;
  // The pending game's configuration, when the lobby makes its sessions.
  std::unique_ptr<CSessionConfiguration> m_Configuration;
  std::function<void(CSession*)> m_SetGameSession;
  class CSessionWatch;
  // Kept by the lobby's own session, which deletes it; null once that session is gone.
  CSessionWatch* m_Watch = nullptr;
  CChatBuffer* m_Chat;
  CString m_LocalName;
  std::unique_ptr<CClock> m_Timer;
  CFixedWindow* m_Window = nullptr;
  std::vector<CString> m_Awaited;
  // Rows whose kick button was pressed since the last update.
  std::vector<CString> m_Kicked;
  // Countries of players kicked or lost, handed to the AI once no machine's player holds them any more.
  std::vector<CCountryTag> m_HandOver;
  bool m_Connected = false;
  bool m_Finished = false;
  bool m_ObservingChat = false;
  bool m_ObservingSession = false;
  CString m_LocalLog;
  CChatMessageObserverGlue<CIngameLobby> m_ChatObserver;
  CTextBufferObserverGlue<CIngameLobby> m_EntryObserver;
  CButtonObserverGlue<CIngameLobby> m_KickObserver;
  CButtonObserverGlue<CIngameLobby> m_StartObserver;
  CButtonObserverGlue<CIngameLobby> m_BackObserver;
};
