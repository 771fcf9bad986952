/*
 * Turns the network menu's buttons into game sessions and leads them to the setup room or back to
 * the idle session. Both ways of joining store a pending game on the front end and end in Connect,
 * which reads it back; hosting goes through HostGame. Hosting, joining and scanning share the
 * front end's one game session, so starting one replaces what was there, after the view has
 * stopped observing it. A join is complete only in OnSessionInfo, once the host's information has
 * come. Update polls a running scan and keeps the list and the join button current.
 */
#include "frontend/multiplayermenu.h"

#include "app/application.h"
#include "audio/sound.h"
#include "config/settings.h"
#include "frontend/frontend.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/editbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/textbox.h"
#include "ingame/idlesession.h"
#include "state/currentgamestate.h"
#include "state/player.h"
#include "system/mouse.h"
#include "text/localisedtext.h"

#include <algorithm>

namespace
{
constexpr int32_t NORMAL_CURSOR = 0;
const char* const CONNECTION_LINE = "connection_log_text";
const char* const NONE_FOUND = "FE_NONE_FOUND";

CString Localised(const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

void SetButtonText(CButton* button, const CString& text)
{
  if (button != nullptr)
    button->SetText(text);
}
} // namespace

CGameNameMember::CGameNameMember(const CSessionConfiguration& configuration, CGui* gui)
    : CStandardlistboxItem(gui, 0, TEMPLATE), m_Configuration(configuration),
      m_BoxObserver(this, nullptr, &CGameNameMember::OnChecked, &CGameNameMember::OnUnchecked, nullptr, nullptr,
                    nullptr)
{
  auto* box = GetWindow() != nullptr ? dynamic_cast<CCheckBox*>(GetWindow()->GetCheckBox("game")) : nullptr;
  if (box == nullptr)
    return;
  box->SetText(configuration.GetGameName());
  box->AddObserver(&m_BoxObserver);
}

// The row's window can be gone before the row, so it is looked up in the GUI before it is touched;
// without a GUI there is nothing left to detach from.
CGameNameMember::~CGameNameMember()
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr || g_Gui == nullptr || !g_Gui->IsKnownObject(window))
    return;
  if (auto* box = dynamic_cast<CCheckBox*>(window->GetCheckBox("game")))
    box->RemoveObserver(&m_BoxObserver);
}

// The order of m_Observers is fixed: Hook and ShowNamingWindow pick handlers by index. "scan", for
// example, is hooked with 7 and so reaches OnScan; inserting an entry in the middle would shift
// the buttons behind it to wrong handlers.
CMultiplayerMenuView::CMultiplayerMenuView(CFrontEnd* frontEnd, CFixedWindow* mainWindow, CFixedWindow* connectWindow)
    : CFrontEndView(frontEnd), m_MainWindow(mainWindow), m_ConnectWindow(connectWindow),
      m_Observers{{{this, &CMultiplayerMenuView::OnConfirmHost},
                   {this, &CMultiplayerMenuView::OnConfirmJoin},
                   {this, &CMultiplayerMenuView::OnNamingBack},
                   {this, &CMultiplayerMenuView::OnHost},
                   {this, &CMultiplayerMenuView::OnJoin},
                   {this, &CMultiplayerMenuView::OnBack},
                   {this, &CMultiplayerMenuView::OnLobby},
                   {this, &CMultiplayerMenuView::OnScan},
                   {this, &CMultiplayerMenuView::OnJoinDirect},
                   {this, &CMultiplayerMenuView::OnConnectBack}}}
{
  if (CGui* gui = frontEnd != nullptr ? frontEnd->GetGui() : nullptr)
    m_NamingWindow = gui->CreateWindow(NAMING_WINDOW);
  if (m_NamingWindow != nullptr)
    m_NamingWindow->Hide();
  // After the naming window is made, since Hook looks up that window's back button too.
  Hook(true);
  SetButtonText(Button(m_MainWindow, "scan"), Localised("SCAN"));
}

CMultiplayerMenuView::~CMultiplayerMenuView()
{
  // Before the naming window is destroyed, because its buttons are looked up through it.
  // Observe(false) then keeps the session from notifying a view that is gone.
  Hook(false);
  Observe(false);
  if (m_NamingWindow != nullptr && g_Gui != nullptr && g_Gui->IsKnownObject(m_NamingWindow))
  {
    m_NamingWindow->Hide();
    m_NamingWindow->Destroy();
  }
}

CButton* CMultiplayerMenuView::Button(CFixedWindow* window, const char* name) const
{
  return window != nullptr ? window->GetButton(name) : nullptr;
}

void CMultiplayerMenuView::Hook(bool on)
{
  // The confirm button takes host-confirm or join-confirm as the naming window opens.
  const struct
  {
    CFixedWindow* window;
    const char* name;
    size_t observer;
  } hooks[] = {{m_NamingWindow, "back_button", 2}, {m_MainWindow, "host", 3},   {m_MainWindow, "join", 4},
               {m_MainWindow, "back", 5},          {m_MainWindow, "metaserver", 6}, {m_MainWindow, "scan", 7},
               {m_MainWindow, "join_direct", 8},   {m_ConnectWindow, "back", 9}};
  const bool alive = g_Gui != nullptr;
  for (const auto& hook : hooks)
    if (CButton* button = Button(hook.window, hook.name))
    {
      if (on)
        button->AddObserver(&m_Observers[hook.observer]);
      else if (alive && g_Gui->IsKnownObject(button))
        button->RemoveObserver(&m_Observers[hook.observer]);
    }
  // Which of the two confirm handlers is attached depends on how the naming window was last
  // opened, so both are taken off.
  if (CButton* confirm = on ? nullptr : Button(m_NamingWindow, "ok_host_button"))
    if (alive && g_Gui->IsKnownObject(confirm))
    {
      confirm->RemoveObserver(&m_Observers[0]);
      confirm->RemoveObserver(&m_Observers[1]);
    }
}

CSession* CMultiplayerMenuView::GameSession() const
{
  return GetFrontEnd() != nullptr ? GetFrontEnd()->GetGameSession() : nullptr;
}

CEditBox* CMultiplayerMenuView::NamingEdit() const
{
  return m_NamingWindow != nullptr ? m_NamingWindow->GetEditBox("edit") : nullptr;
}

CGuiListbox* CMultiplayerMenuView::Games() const
{
  return m_MainWindow != nullptr ? m_MainWindow->GetListbox("games") : nullptr;
}

CString CMultiplayerMenuView::PlayerName() const
{
  CEditBox* name = m_MainWindow != nullptr ? m_MainWindow->GetEditBox("playername") : nullptr;
  return name != nullptr ? name->GetText() : CString();
}

// The remembered pointer is compared with the current game session before it is used, so a session
// that was replaced is not touched. Observing again first removes the earlier entry, so the view
// is not entered twice in one session.
void CMultiplayerMenuView::Observe(bool on)
{
  // A session replaced meanwhile went with its observers.
  if (m_Observed != nullptr && m_Observed == GameSession())
    m_Observed->RemoveObserver(this);
  m_Observed = on ? GameSession() : nullptr;
  if (m_Observed != nullptr)
    m_Observed->AddObserver(this);
}

void CMultiplayerMenuView::Show()
{
  if (m_MainWindow != nullptr)
    m_MainWindow->Show();
  if (m_ConnectWindow != nullptr)
    m_ConnectWindow->Hide();
  const CString& last = GetSettings()->GetLastPlayer();
  if (CEditBox* name = m_MainWindow != nullptr ? m_MainWindow->GetEditBox("playername") : nullptr)
    if (!last.IsEmpty())
    {
      name->Clear(last);
      name->UpdateDisplay();
    }
  // From the lobby: the game to join is the pending one already.
  if (GetFrontEnd() != nullptr && GetFrontEnd()->GetSecondSession() != nullptr)
    Connect();
}

void CMultiplayerMenuView::Hide()
{
  if (m_MainWindow != nullptr)
    m_MainWindow->Hide();
  if (m_ConnectWindow != nullptr)
    m_ConnectWindow->Hide();
}

void CMultiplayerMenuView::Update()
{
  CSession* session = GameSession();
  if (session != nullptr && session->IsSearchingLocalGames())
    TakeFoundGames(session->UpdateLocalGameSearch());
  CGuiListbox* games = Games();
  if (games == nullptr)
    return;
  // Nothing found: one row that says so and cannot be joined.
  if (m_FoundGames.empty() && games->GetItemCount() == 0)
  {
    const CSessionConfiguration none(CString(), CString(), 0, Localised(NONE_FOUND), 0, 0, SESSION_KIND_LOCAL, 0,
                                     CVersion());
    games->AddItem(std::make_unique<CGameNameMember>(none, GetFrontEnd()->GetGui()), true);
  }
  bool joinable = false;
  const CList<CStandardlistboxItem*>& selected = games->GetSelectedOptions();
  // Only the first selected row counts, as in OnJoin.
  if (selected.GetSize() > 0)
    if (const auto* game = dynamic_cast<const CGameNameMember*>(*selected.begin()))
      joinable = game->GetConfiguration().HasStatus();
  if (CButton* join = Button(m_MainWindow, "join"))
  {
    if (joinable)
      join->Enable();
    else
      join->Disable();
  }
}

// Works in two passes: rows without a found game go, then games without a row are added. With rows
// A, B and found games B, C, row B marks listed[0], row A is removed, and C, still unmarked, is
// appended: B, C. Row B stays the same object, so it need not be selected again.
void CMultiplayerMenuView::TakeFoundGames(std::vector<CSessionConfiguration> found)
{
  m_FoundGames = std::move(found);
  CGuiListbox* games = Games();
  if (games == nullptr)
    return;
  std::vector<bool> listed(m_FoundGames.size(), false);
  // Backwards, so that removing a row does not shift the indices still to be visited.
  for (int32_t index = games->GetItemCount() - 1; index >= 0; --index)
  {
    auto* row = dynamic_cast<CGameNameMember*>(games->GetItem(index));
    bool stays = false;
    // The search goes on after a match, so that two found entries of the same game are both marked
    // and neither is added beside the existing row.
    for (size_t game = 0; row != nullptr && game < m_FoundGames.size(); ++game)
      if (row->GetConfiguration().IsSameGame(m_FoundGames[game]))
        stays = listed[game] = true;
    if (stays)
      continue;
    // The list gives the row up to this function, so its window is taken down here before the row
    // is deleted at the end of the pass.
    std::unique_ptr<CStandardlistboxItem> gone = games->RemoveItem(games->GetItem(index), false);
    gone->Hide();
    gone->DestroyWindow();
  }
  for (size_t game = 0; game < m_FoundGames.size(); ++game)
    if (!listed[game])
      games->AddItem(std::make_unique<CGameNameMember>(m_FoundGames[game], GetFrontEnd()->GetGui()), false);
  // One new layout for all the changes, and only while the window can be seen.
  if (m_MainWindow != nullptr && m_MainWindow->IsVisible())
    games->Relayout();
}

// Hosting and joining by address share this window; the title, the button's text and the confirm
// handler tell them apart.
void CMultiplayerMenuView::ShowNamingWindow(const char* title, const char* button, bool host)
{
  if (m_NamingWindow == nullptr)
    return;
  if (CTextBox* text = m_NamingWindow->GetTextBox("Title"))
    text->SetText(Localised(title));
  if (CButton* confirm = Button(m_NamingWindow, "ok_host_button"))
  {
    SetButtonText(confirm, Localised(button));
    // Both handlers come off before one goes on. Otherwise a window opened for hosting and then
    // for joining would run OnConfirmHost and OnConfirmJoin on one click, and opening it twice the
    // same way could enter a handler twice.
    confirm->RemoveObserver(&m_Observers[host ? 1 : 0]);
    confirm->RemoveObserver(&m_Observers[host ? 0 : 1]);
    confirm->AddObserver(&m_Observers[host ? 0 : 1]);
  }
  m_NamingWindow->Show();
  if (CEditBox* edit = NamingEdit())
  {
    // The last address is offered only for joining; OnConfirmJoin stores it.
    if (!host)
      edit->Clear(GetSettings()->GetLastHost());
    GetFrontEnd()->GetGui()->SetFocus(edit);
  }
  if (m_MainWindow != nullptr)
    m_MainWindow->Hide();
}

void CMultiplayerMenuView::OnHost() { ShowNamingWindow("HOST_TITLE", "HOST_BUTTON", true); }

void CMultiplayerMenuView::OnJoinDirect() { ShowNamingWindow("JOIN_IP_TITLE", "JOIN_BUTTON", false); }

void CMultiplayerMenuView::OnConfirmHost()
{
  CEditBox* edit = NamingEdit();
  const CString gameName = edit != nullptr ? edit->GetText() : CString();
  // HostGame is static and replaces the game session without knowing this view, so observing ends
  // here first.
  Observe(false);
  if (m_NamingWindow != nullptr)
    m_NamingWindow->Hide();
  if (HostGame(GetFrontEnd(), PlayerName(), gameName))
    return;
  if (m_MainWindow != nullptr)
    m_MainWindow->Hide();
  if (m_ConnectWindow != nullptr)
    m_ConnectWindow->Show();
  // The connect window carries the failure; its back button leads to the main window again.
  AddInfoLine("CONNECTION_FAILED");
}

// Needs a front end but no view, so it can be called without this menu. The session belongs to the
// front end from SetGameSession on, which is why the failure path replaces it there instead of
// deleting it. The multiplayer mode is set only after the session is known to listen; the pending
// game is set before and stays after a failure.
bool CMultiplayerMenuView::HostGame(CFrontEnd* frontEnd, const CString& player, const CString& gameName)
{
  const CSessionConfiguration host(SESSION_NAME, "localhost", GetSettings()->GetGamePort(), gameName, 0,
                                   HOSTED_GAME_TYPE, SESSION_KIND_HOST, 1, ApplicationVersion());
  frontEnd->SetPendingGame({player, host, true});
  auto* session = new CSession(host);
  session->SetVersion(ApplicationVersion());
  frontEnd->SetGameSession(session);
  session->Connect(0);
  // A room on a session that cannot listen would say "Connected." and wait for players who cannot come.
  if (session->GetState() == SESSION_OVER)
  {
    frontEnd->SetGameSession(MakeIdleSession().release());
    return false;
  }
  SetMultiplayerMode(1);
  frontEnd->PrepareView(CFrontEnd::VIEW_GAME_SETUP);
  frontEnd->SetView(CFrontEnd::VIEW_GAME_SETUP);
  return true;
}

void CMultiplayerMenuView::OnConfirmJoin()
{
  CEditBox* edit = NamingEdit();
  // The trimmed address serves twice: as the place to connect to and as the game's name, since the
  // real name is not known yet.
  const CString address = Trimmed(edit != nullptr ? edit->GetText() : CString());
  const CSessionConfiguration join(SESSION_NAME, address, GetSettings()->GetGamePort(), address, 0, CLIENT_TYPE,
                                   SESSION_KIND_CLIENT, 1, CVersion(CString()));
  if (m_NamingWindow != nullptr)
    m_NamingWindow->Hide();
  GetSettings()->SetLastHost(address);
  // Before Connect, which takes its configuration from the pending game.
  GetFrontEnd()->SetPendingGame({PlayerName(), join, false});
  SetMultiplayerMode(2);
  Connect();
}

void CMultiplayerMenuView::OnJoin()
{
  CGuiListbox* games = Games();
  if (games == nullptr)
    return;
  const CList<CStandardlistboxItem*>& selected = games->GetSelectedOptions();
  if (selected.GetSize() == 0)
    return;
  const auto* game = dynamic_cast<const CGameNameMember*>(*selected.begin());
  if (game == nullptr)
    return;
  GetFrontEnd()->SetPendingGame({PlayerName(), game->GetConfiguration(), false});
  SetMultiplayerMode(2);
  Connect();
}

void CMultiplayerMenuView::AddInfoLine(const char* key)
{
  CGuiListbox* info = m_ConnectWindow != nullptr ? m_ConnectWindow->GetListbox("info_list") : nullptr;
  if (info == nullptr)
    return;
  // The text is set while the row is still held here; the move below gives it to the list.
  auto line = std::make_unique<CStandardlistboxItem>(GetFrontEnd()->GetGui(), 0, CONNECTION_LINE);
  if (CTextBox* text = line->GetWindow() != nullptr ? line->GetWindow()->GetTextBox("text") : nullptr)
    text->SetText(Localised(key));
  info->AddItem(std::move(line), true);
}

// Joins in two steps: a query that waits for the host's answer, then the real connection. Only a
// connection that stands leaves by the return in the middle; the other outcomes add their line and
// fall through to ResetSession, so no half-open session remains.
void CMultiplayerMenuView::Connect()
{
  if (CSound* sound = GetSoundDevice())
    if (!sound->IsPlayingByName("ding"))
      sound->PlayDefaultByName("ding");
  if (m_MainWindow != nullptr)
    m_MainWindow->Hide();
  if (m_ConnectWindow != nullptr)
    m_ConnectWindow->Show();
  CFrontEnd* frontEnd = GetFrontEnd();
  // Before the old session is replaced, while it can still be told to forget this view. A scan's
  // session is replaced here as well.
  Observe(false);
  frontEnd->SetGameSession(nullptr);
  auto* session = new CSession(frontEnd->GetPendingGame().configuration);
  frontEnd->SetGameSession(session);
  session->SetVersion(ApplicationVersion());
  // A game's host answers the query with the type its configuration gave its session (HOSTED_GAME_TYPE, not the
  // transport's SESSION_TYPE_HOST); the lobby answers with its own.
  const int32_t answer = session->ConnectAndWait(CONNECT_WAIT);
  AddInfoLine("CONNECTING");
  // An answer of 6 goes on to the version check; any other, such as 7 from a joining client,
  // counts as no game.
  if (answer != HOSTED_GAME_TYPE)
    AddInfoLine("GAME_NOT_FOUND");
  else if (session->GetState() == SESSION_VERSION_DIFFERS)
    AddInfoLine("BAD_VERSION");
  else
  {
    frontEnd->PrepareView(CFrontEnd::VIEW_GAME_SETUP);
    // Before connecting, so that a start event that arrives during the connection is not missed.
    Observe(true);
    // A ban is read from the state, so it is checked even when Connect reports success.
    if (session->Connect(0) && session->GetState() != SESSION_BANNED)
    {
      // The host's game information follows (OnSessionInfo).
      session->RequestSynch();
      return;
    }
    AddInfoLine(session->GetState() == SESSION_BANNED ? "BANNED" : "CONNECTION_FAILED");
  }
  ResetSession();
  if (CMouse* mouse = frontEnd->GetMouse())
    mouse->SetCursor(NORMAL_CURSOR);
}

// Ends a join that Connect began. By now the game state holds the host's players, and the pending
// player's name is compared with theirs exactly: "Anna" and "anna" count as different names.
void CMultiplayerMenuView::OnSessionInfo(int32_t event)
{
  if (event != SESSION_EVENT_STARTED)
    return;
  CFrontEnd* frontEnd = GetFrontEnd();
  const CString& name = frontEnd->GetPendingGame().playerName;
  CMouse* mouse = frontEnd->GetMouse();
  for (const CPlayer& player : CCurrentGameState::GetInstance()->GetPlayers())
    if (player.GetName().GetStdString() == name.GetStdString())
    {
      AddInfoLine("NAME_TAKEN");
      // This runs inside the session's own notice, so the session is disconnected but not
      // replaced; outside the lobby, OnConnectBack does that later.
      if (CSession* session = GameSession())
      {
        session->Disconnect(DISCONNECT_WAIT);
        session->ExecuteCommands();
      }
      if (mouse != nullptr)
        mouse->SetCursor(NORMAL_CURSOR);
      // Prepared but not shown: without SetView the connect window stays, with the line about the
      // taken name.
      frontEnd->PrepareView(CFrontEnd::VIEW_GAME_SETUP);
      return;
    }
  frontEnd->SetView(CFrontEnd::VIEW_GAME_SETUP);
  if (mouse != nullptr)
    mouse->SetCursor(NORMAL_CURSOR);
}

// The idle session is known by its name, so calling this twice does not build a second one. With
// no session at all, an idle one is made.
void CMultiplayerMenuView::ResetSession()
{
  CSession* session = GameSession();
  if (session != nullptr && session->GetName() == INITIAL_SESSION_NAME)
    return;
  Observe(false);
  if (session != nullptr)
    session->Disconnect(DISCONNECT_WAIT);
  GetFrontEnd()->SetGameSession(MakeIdleSession().release());
}

// Does nothing when no scan runs, so OnBack and OnLobby can call it without asking. The found rows
// stay in the list and can still be joined after the scan.
void CMultiplayerMenuView::StopScan()
{
  CSession* session = GameSession();
  if (session == nullptr || !session->IsSearchingLocalGames())
    return;
  session->StopLocalGameSearch();
  SetButtonText(Button(m_MainWindow, "scan"), Localised("SCAN"));
  GetFrontEnd()->SetGameSession(MakeIdleSession().release());
}

// One button starts and stops the scan; the session's own search state decides which.
void CMultiplayerMenuView::OnScan()
{
  CSession* session = GameSession();
  if (session != nullptr && session->IsSearchingLocalGames())
  {
    StopScan();
    return;
  }
  if (CGuiListbox* games = Games())
    games->DeleteAllItems();
  CFrontEnd* frontEnd = GetFrontEnd();
  Observe(false);
  frontEnd->SetGameSession(nullptr);
  // The session takes the client type but searches for hosted games; its blank address is not
  // connected to here.
  const CSessionConfiguration scan(SESSION_NAME, " ", GetSettings()->GetGamePort(), "scaning_session", 0, CLIENT_TYPE,
                                   SESSION_KIND_CLIENT, 1, ApplicationVersion());
  auto* scanning = new CSession(scan);
  scanning->StartLocalGameSearch(HOSTED_GAME_TYPE);
  // Emptied along with the list, so that Update shows the row for no games until the first one is
  // found.
  m_FoundGames.clear();
  frontEnd->SetGameSession(scanning);
  SetButtonText(Button(m_MainWindow, "scan"), Localised("STOP_SCAN"));
}

void CMultiplayerMenuView::OnBack()
{
  StopScan();
  GetFrontEnd()->SetView(CFrontEnd::VIEW_MAIN_MENU);
}

void CMultiplayerMenuView::OnLobby()
{
  StopScan();
  GetFrontEnd()->SetView(CFrontEnd::VIEW_LOBBY_CLIENT);
}

void CMultiplayerMenuView::OnConnectBack()
{
  CFrontEnd* frontEnd = GetFrontEnd();
  // A player from the lobby goes back there, not to this menu.
  if (frontEnd->GetSecondSession() != nullptr)
  {
    frontEnd->SetView(CFrontEnd::VIEW_LOBBY_CLIENT);
    return;
  }
  if (m_MainWindow != nullptr)
    m_MainWindow->Show();
  if (m_ConnectWindow != nullptr)
    m_ConnectWindow->Hide();
  // Players left from the failed join would otherwise still be there for the name check of the
  // next one.
  CCurrentGameState::GetInstance()->ResetPlayers();
  ResetSession();
}

// Leaves the pending game and the session as they were, since only the confirm handlers change
// them.
void CMultiplayerMenuView::OnNamingBack()
{
  if (m_NamingWindow != nullptr)
    m_NamingWindow->Hide();
  if (m_MainWindow != nullptr)
    m_MainWindow->Show();
}
