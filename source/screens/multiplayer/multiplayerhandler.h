// CMultiplayerHandler: what a network game does when machines drop out. On the host, players whose machine left
// are taken out of the game and their countries freed by commands, the game paused and everybody told in the chat;
// on a client that lost its host the game is held paused. Either way "player_lost_window" opens: continue (not
// after the host was lost), save, or hand the lost players' countries to the computer.
#pragma once

#include "gui/observers.h"
#include "net/session.h"
#include "state/player.h"
#include "types/countrytag.h"

#include <functional>
#include <vector>

class CFixedWindow;
class CGui;
class CInGameIdler;

class CMultiplayerHandler : public CSessionInfoObserver
{
public:
  static constexpr const char* WINDOW = "player_lost_window";

  // Registers with the controller's session; the GUI may be null (no window then). The save hook opens the
  // in-game menu's save page.
  CMultiplayerHandler(CInGameIdler& controller, CGui* gui, std::function<void()> openSaveMenu = nullptr);
  ~CMultiplayerHandler() override;
  CMultiplayerHandler(const CMultiplayerHandler&) = delete;
  CMultiplayerHandler& operator=(const CMultiplayerHandler&) = delete;

  // Players lost (on the host) and the host lost; other events are not this handler's.
  void OnSessionInfo(int32_t event) override;

  // The pause lifted when the game is paused; the window closes, the countries keep waiting for the computer.
  void OnContinueButton();
  void OnSaveButton();
  // Every country waiting is handed to the computer, in the order its player was lost; the window closes.
  void OnAIButton();

  CFixedWindow* GetWindow() const { return m_Window; }
  bool IsShown() const { return m_Shown; }
  bool IsHostLost() const { return m_HostLost; }
  const std::vector<CCountryTag>& GetAICountries() const { return m_AICountries; }
  // The session the handler listens to goes: it stops listening.
  void ForgetSession();

private:
  void OnPlayersLost();
  void OnHostLost();
  void Show(bool shown);
  void SetText(const char* box, const CString& text);

  CInGameIdler& m_Controller;
  CSession* m_Session;
  CFixedWindow* m_Window = nullptr;
  std::function<void()> m_OpenSaveMenu;
  CButtonObserverGlue<CMultiplayerHandler> m_ContinueObserver{this, &CMultiplayerHandler::OnContinueButton};
  CButtonObserverGlue<CMultiplayerHandler> m_SaveObserver{this, &CMultiplayerHandler::OnSaveButton};
  CButtonObserverGlue<CMultiplayerHandler> m_AIObserver{this, &CMultiplayerHandler::OnAIButton};
  std::vector<CPlayer> m_LostPlayers;
  std::vector<CCountryTag> m_AICountries;
  bool m_Shown = false;
  bool m_HostLost = false;
};
