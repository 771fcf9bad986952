// The in-game menu: "menu" with its pages "menu_panel", "menu_save" and "menu_message_settings", one shown at a
// time. Opening it pauses a running single-player game, and closing it lets that game run again; a game paused
// before stays paused.
#include "screens/ingamescreen.h"

#include "app/exiting.h"
#include "app/windowinterface.h"
#include "app/application.h"
#include "audio/music.h"
#include "gui/fixedwindow.h"
#include "ingame/idlesession.h"
#include "net/session.h"
#include "screens/gameend/backendidler.h"
#include "screens/ingamelobby/ingamelobby.h"
#include "screens/ingamescreen_local.h"
#include "screens/multiplayer/multiplayerhandler.h"
#include "screens/quitdialog.h"
#include "screens/tutorial/tutorial.h"
#include "screens/messagesettings/messagesettingspage.h"
#include "screens/settings/settingsscreen.h"
#include "state/currentgamestate.h"
#include "state/player.h"

namespace
{
constexpr const char* PAGES[] = {"menu_panel", "menu_save", "menu_message_settings"};
// How long leaving a network game waits for the goodbye to go out.
constexpr int32_t DISCONNECT_MILLISECONDS = 3000;
} // namespace

CString LocalPlayerName()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetLocalPlayer().GetName() : CString();
}

bool CInGameScreen::IsMainMenuOpen() const { return m_InGameMenu != nullptr && m_InGameMenu->IsVisible(); }

void CInGameScreen::ShowMainMenu()
{
  if (m_InGameMenu == nullptr)
    return;
  if (IsMainMenuOpen())
  {
    CloseMainMenu();
    return;
  }
  m_PausedBeforeMenu = IsPaused();
  if (!m_PausedBeforeMenu && !IsMultiplayer())
    TogglePause(false, LocalPlayerName());
  m_InGameMenu->Show();
  for (const char* page : PAGES)
    if (CFixedWindow* window = m_InGameMenu->GetWindow(page))
      window->Hide();
  m_InGameMenu->BringToFront();
  if (CFixedWindow* panel = m_InGameMenu->GetWindow("menu_panel"))
    panel->Show();
  CloseSideMenus();
  if (IsCountryViewOpen(m_CurrentCountryView))
    ShowCountryView(m_CurrentCountryView);
  if (m_MainMenuBackground != nullptr)
    m_MainMenuBackground->Hide();
}

void CInGameScreen::CloseMainMenu()
{
  if (m_InGameMenu == nullptr)
    return;
  for (const char* page : {"menu_save", "menu_message_settings"})
    if (CFixedWindow* window = m_InGameMenu->GetWindow(page); window != nullptr && window->IsVisible())
    {
      // A sub-page goes back to the main page; the pause stays as the menu's opening left it.
      const bool pausedBefore = m_PausedBeforeMenu;
      m_InGameMenu->Hide();
      ShowMainMenu();
      m_PausedBeforeMenu = pausedBefore;
      return;
    }
  if (IsPaused() && !IsMultiplayer() && !m_PausedBeforeMenu)
  {
    TogglePause(false, LocalPlayerName());
    // Not resumed twice.
    m_PausedBeforeMenu = true;
  }
  m_InGameMenu->Hide();
  // The tutorial hid its page while the menu was open.
  if (m_Tutorial != nullptr)
    m_Tutorial->ShowCurrentPage();
}

void CInGameScreen::OnMenuMessages()
{
  if (m_MessageSettingsPage != nullptr)
    m_MessageSettingsPage->Open();
}

void CInGameScreen::OnMenuOptions()
{
  if (m_SettingsScreen == nullptr)
    return;
  if (CFixedWindow* panel = m_InGameMenu != nullptr ? m_InGameMenu->GetWindow("menu_panel") : nullptr)
    panel->Hide();
  m_SettingsScreen->ShowScreen();
}

void CInGameScreen::BackToGameMenu()
{
  if (m_SettingsScreen != nullptr)
    m_SettingsScreen->HideScreen();
  if (CFixedWindow* panel = m_InGameMenu != nullptr && m_InGameMenu->IsVisible() ? m_InGameMenu->GetWindow("menu_panel")
                                                                                : nullptr)
    panel->Show();
}

void CInGameScreen::ReturnToMainMenuPanel()
{
  CloseMainMenu();
  ShowMainMenu();
}

void OpenQuitDialog(CInGameScreen& screen, const char* kind)
{
  auto dialog = std::make_unique<CQuitDialog>(&screen, CString(kind));
  dialog->SetLeftShield(screen.GetPlayerTag());
  dialog->SetRightShield(screen.GetPlayerTag());
  screen.AddUpdateable(std::move(dialog));
}

void CInGameScreen::OnMenuResign() { OpenQuitDialog(*this, CQuitDialog::RESIGN); }

void CInGameScreen::OnMenuQuit() { OpenQuitDialog(*this, CQuitDialog::QUIT); }

void CInGameScreen::ResetNetworkSession()
{
  CSession* session = GetSession();
  if (!IsMultiplayer() || session == nullptr)
    return;
  session->Disconnect(DISCONNECT_MILLISECONDS);
  session->ExecuteCommands();
  if (m_MultiplayerHandler != nullptr)
    m_MultiplayerHandler->ForgetSession();
  // The lobby listens to the session too: it goes before the session does.
  if (m_IngameLobby != nullptr)
  {
    CFixedWindow* lobby = m_IngameLobby->GetWindow();
    m_IngameLobby.reset();
    Kill(lobby);
  }
  if (!m_LeaveHooks.setGameSession)
    return;
  // The application deletes the session it replaces.
  CSession* idle = MakeIdleSession().release();
  m_LeaveHooks.setGameSession(idle);
  SetSession(idle);
}

void CInGameScreen::CheckLeaveGame()
{
  // The game-end screen follows a lost country or the end of the game; a leave asked in the same frame goes to the
  // front end instead.
  if ((m_EndGameRequested || CBackEndIdler::IsCountryLost(GetPlayerTag())) && !m_LeaveRequested && !m_QuitRequested)
  {
    m_EndGameRequested = false;
    ResetNetworkSession();
    if (CMusic* music = GetMusicDevice())
      music->Stop();
    CApplication* application = ::GetApplication();
    if (application != nullptr)
      application->SetIdler(new CBackEndIdler(GetGraphics(), m_Gui, GetApplication(),
                                              {m_LeaveHooks.resetWorld, m_LeaveHooks.createFrontEnd}));
    return;
  }
  if (m_LeaveRequested)
  {
    m_LeaveRequested = false;
    m_QuitRequested = false;
    ResetNetworkSession();
    if (CMusic* music = GetMusicDevice())
      music->Stop();
    if (m_LeaveHooks.resetWorld)
      m_LeaveHooks.resetWorld();
    // The application stops and deletes this screen when it switches to the front end.
    CApplication* application = ::GetApplication();
    if (m_LeaveHooks.createFrontEnd && application != nullptr)
      application->SetIdler(m_LeaveHooks.createFrontEnd());
    return;
  }
  if (!m_QuitRequested)
    return;
  m_QuitRequested = false;
  ResetNetworkSession();
  SetExiting(true);
  if (CMusic* music = GetMusicDevice())
    music->Stop();
  GetWindowInterface()->PostQuitMessage(0);
}
