/*
 * Leads the player through the lobby client, from the login window to a hosted or joined game.
 * OnLoginButton connects a session and starts a CLoginHandler, whose result returns in OnLogin;
 * EnterLobby then builds the game list, the chat and, for some user types, the admin panel on that
 * session. These helpers are given the session as a raw pointer, so OnBack and the destructor
 * release them before dropping it. A new game is announced in AnnounceGame and hosted when
 * HostGame is called with the answer; a join runs from OnJoinGame to JoinGame, by way of the
 * password window if the game has a password.
 */
#include "frontend/lobbyclient/metaserverinterface.h"

#include "config/settings.h"
#include "core/exception.h"
#include "frontend/frontend.h"
#include "frontend/multiplayermenu.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/editbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/textbox.h"
#include "ingame/tordialog.h"
#include "lobby/keepalive.h"
#include "log/logcategories.h"
#include "net/sessionconfiguration.h"
#include "system/clock.h"
#include "system/systeminterface.h"
#include "text/localisedtext.h"

namespace
{
CString Localised(const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

// The text each login result shows; null for a result that changes nothing.
const char* ResultText(int32_t result)
{
  switch (result)
  {
  case LOGIN_DONE:
  case LOGIN_OFFLINE:
    return "Login Successfull";
  case LOGIN_WRONG_PASSWORD:
    return "Bad password!";
  case LOGIN_NO_SUCH_USER:
    return "Bad username!";
  case LOGIN_BANNED:
    return "You have been banned!";
  case LOGIN_ALREADY_LOGGED_IN:
    return "User allready logged in.";
  // OnLogin returns on null: the text already in the window stays and the lobby does not open.
  default:
    return nullptr;
  }
}

// The values index m_Glues and must follow the order of the constructor's initialiser: GLUE_CREATE
// is 3, and the fourth entry there is OnCreateGameButton. One glue can serve several buttons; Bind
// gives GLUE_BACK to four.
enum EGlue
{
  GLUE_BACK,
  GLUE_LOGIN,
  GLUE_FAILED_OK,
  GLUE_CREATE,
  GLUE_START,
  GLUE_CLOSE,
  GLUE_JOIN_PASSWORD,
};

// A missing window or box reads as empty text, just like a box left blank.
CString EditText(CFixedWindow* window, const char* name)
{
  CEditBox* box = window != nullptr ? window->GetEditBox(name) : nullptr;
  return box != nullptr ? box->GetText() : CString();
}

void ShowInFront(CFixedWindow* window)
{
  if (window == nullptr)
    return;
  window->Show();
  window->BringToFront();
}
} // namespace

// The lobby destroys this handler during the call, so no member may be used after it.
void CServerMessagehandler::OnNotConnected() { m_Lobby->OnNotConnected(); }

CMetaserverInterface::CMetaserverInterface(CFrontEnd* frontEnd)
    : CFrontEndView(frontEnd),
      m_Glues{{{this, &CMetaserverInterface::OnBack},
               {this, &CMetaserverInterface::OnLoginButton},
               {this, &CMetaserverInterface::OnConnectionFailedOk},
               {this, &CMetaserverInterface::OnCreateGameButton},
               {this, &CMetaserverInterface::OnStartGameButton},
               {this, &CMetaserverInterface::OnCloseGameWindow},
               {this, &CMetaserverInterface::OnJoinWithPassword}}}
{
  m_Gui = frontEnd != nullptr ? frontEnd->GetGui() : nullptr;
  if (SystemInterface* system = GetSystem())
    m_Clock.reset(system->CreateClock());
  // Update, OnLogin and others use m_Clock without a null test; the null clock stands in when the
  // system gives none.
  if (m_Clock == nullptr)
    m_Clock = std::make_unique<CNullClock>();
  m_Clock->Start();
  // The loop index is the window's W_ number, so the names must stand in that order. GetWindow
  // holds the same table and has to be changed with it.
  static constexpr const char* NAMES[W_COUNT] = {MAIN_LOGIN_WINDOW, LOGIN_WINDOW,  MAIN_WINDOW, CREATE_WINDOW,
                                                 PASSWORD_WINDOW,   FAILED_WINDOW, INFO_WINDOW};
  if (m_Gui != nullptr)
    for (int32_t i = 0; i < W_COUNT; ++i)
      m_Windows[static_cast<size_t>(i)] = m_Gui->CreateWindow(NAMES[i]);
  // The two login windows come before W_MAIN in the table, so this loop passes them over and the
  // next one shows them.
  for (int32_t i = W_MAIN; i < W_COUNT; ++i)
    if (CFixedWindow* window = m_Windows[static_cast<size_t>(i)])
      window->Hide();
  for (int32_t i : {W_MAIN_LOGIN, W_LOGIN})
    if (CFixedWindow* window = m_Windows[static_cast<size_t>(i)])
      window->Show();
  Bind(true);
}

CMetaserverInterface::~CMetaserverInterface()
{
  // Unbinding comes first, while the windows are still there to give their buttons. The panel goes
  // before the channel handler it points to, and the helpers and the login handler go before the
  // session they were given.
  Bind(false);
  m_Admin.reset();
  m_ChannelHandler.reset();
  m_GameList.reset();
  m_Launcher.reset();
  if (m_LoginHandler != nullptr)
    m_LoginHandler->RemoveObserver(this);
  m_LoginHandler.reset();
  DropSession();
  m_ServerHandler.reset();
  for (CFixedWindow*& window : m_Windows)
  {
    // The GUI may be gone, or may have removed the window itself, before this view ends; a window
    // it no longer knows is not touched, only forgotten.
    if (window != nullptr && g_Gui != nullptr && g_Gui->IsKnownObject(window))
    {
      window->Hide();
      window->Destroy();
    }
    window = nullptr;
  }
}

void CMetaserverInterface::Bind(bool on)
{
  // Attaching and detaching share this one table, so a button added here is also released in the
  // destructor. A window or button that does not exist is skipped.
  const struct
  {
    EWindow window;
    const char* name;
    EGlue glue;
  } bindings[] = {{W_MAIN_LOGIN, "BackButton", GLUE_BACK},     {W_LOGIN, "LoginButton", GLUE_LOGIN},
                  {W_LOGIN, "BackButton", GLUE_BACK},          {W_MAIN, "Backbutton", GLUE_BACK},
                  {W_FAILED, "OK_Button", GLUE_FAILED_OK},     {W_INFO, "OK_Button", GLUE_BACK},
                  {W_MAIN, "CreateGame", GLUE_CREATE},         {W_CREATE, "StartGameButton", GLUE_START},
                  {W_CREATE, "BackButton", GLUE_CLOSE},        {W_PASSWORD, "JoinGameButton", GLUE_JOIN_PASSWORD},
                  {W_PASSWORD, "BackButton", GLUE_CLOSE}};
  const bool alive = g_Gui != nullptr;
  for (const auto& binding : bindings)
  {
    CFixedWindow* window = m_Windows[binding.window];
    CButton* button = window != nullptr ? window->GetButton(binding.name) : nullptr;
    if (button == nullptr)
      continue;
    if (on)
      button->AddObserver(&m_Glues[binding.glue]);
    else if (alive && g_Gui->IsKnownObject(button))
      button->RemoveObserver(&m_Glues[binding.glue]);
  }
}

CFixedWindow* CMetaserverInterface::GetWindow(const char* name) const
{
  static constexpr const char* NAMES[W_COUNT] = {MAIN_LOGIN_WINDOW, LOGIN_WINDOW,  MAIN_WINDOW, CREATE_WINDOW,
                                                 PASSWORD_WINDOW,   FAILED_WINDOW, INFO_WINDOW};
  for (int32_t i = 0; i < W_COUNT; ++i)
    if (CString(NAMES[i]) == CString(name))
      return m_Windows[static_cast<size_t>(i)];
  return nullptr;
}

// The clock must not be null, as it is started at once. The keep-alive time is read anew because a
// time taken from the old clock cannot be compared with the new one's.
void CMetaserverInterface::SetClock(std::unique_ptr<CClock> clock)
{
  m_Clock = std::move(clock);
  m_Clock->Start();
  m_LastKeepAlive = m_Clock->GetTime();
}

void CMetaserverInterface::Hide()
{
  HideAll();
  if (m_GameList != nullptr)
    m_GameList->Hide();
  if (m_ChannelHandler != nullptr)
    m_ChannelHandler->Hide();
}

void CMetaserverInterface::HideAll()
{
  // W_INFO is not in the list and stays as it is; OnBack hides it by itself. The game list and the
  // chat are not covered either, so callers that want them gone hide or release them separately.
  for (int32_t i : {W_MAIN_LOGIN, W_LOGIN, W_MAIN, W_CREATE, W_FAILED, W_PASSWORD})
    if (CFixedWindow* window = m_Windows[static_cast<size_t>(i)])
      window->Hide();
  if (m_Admin != nullptr)
    m_Admin->Hide();
}

void CMetaserverInterface::SetResultText(const CString& text)
{
  if (CTextBox* box = m_Windows[W_LOGIN] != nullptr ? m_Windows[W_LOGIN]->GetTextBox("LoginResultText") : nullptr)
    box->SetText(text);
}

// A null key clears the message left by an earlier attempt.
void CMetaserverInterface::ShowLoginWindow(const char* resultKey)
{
  if (m_Windows[W_LOGIN] != nullptr)
    m_Windows[W_LOGIN]->Show();
  SetResultText(resultKey != nullptr ? Localised(resultKey) : CString());
}

void CMetaserverInterface::Show()
{
  HideAll();
  // A player who is still logged in returns straight to the lobby. An offline login does not count
  // here: its result is LOGIN_OFFLINE, not LOGIN_DONE, so the login window comes up again.
  if (m_Session != nullptr && m_LoginHandler != nullptr && m_LoginHandler->GetResult() == LOGIN_DONE)
  {
    EnterLobby();
    return;
  }
  ShowLoginWindow(nullptr);
  if (CEditBox* name = m_Windows[W_LOGIN] != nullptr ? m_Windows[W_LOGIN]->GetEditBox("LoginNameEditbox") : nullptr)
  {
    name->Clear(GetSettings() != nullptr ? GetSettings()->GetLastPlayer() : CString());
    name->UpdateDisplay();
    // Typing goes to the name at once; made here rather than at construction, when another view is current.
    if (m_Gui != nullptr)
      m_Gui->SetFocus(name);
  }
}

void CMetaserverInterface::Update()
{
  if (m_Offline || m_LoginHandler == nullptr || m_Session == nullptr ||
      m_LoginHandler->GetResult() != LOGIN_DONE)
    return;
  const double now = m_Clock->GetTime();
  // Exactly KEEP_ALIVE_SECONDS is not yet enough; the first update after that sends. The wait then
  // restarts from now, not from the time it was due, so a long pause between updates leads to one
  // keep-alive and not to a burst.
  if (now - m_LastKeepAlive <= KEEP_ALIVE_SECONDS)
    return;
  const CLobbyAccount& user = m_LoginHandler->GetUser();
  m_Session->PostCommand(std::make_unique<CKeepAlive>(user.GetName(), SPasswordDigest{user.GetPasswordDigest()}));
  m_LastKeepAlive = now;
}

void CMetaserverInterface::SetSession(std::unique_ptr<CSession> session)
{
  // The old session withdraws its pointer from the front end before the new one is entered there.
  // The front end gets only the raw pointer; the session is owned here.
  DropSession();
  m_Session = std::move(session);
  if (CFrontEnd* frontEnd = GetFrontEnd())
    frontEnd->SetSecondSession(m_Session.get());
}

void CMetaserverInterface::DropSession()
{
  if (m_Session == nullptr)
    return;
  m_Session->RemoveObserver(this);
  CFrontEnd* frontEnd = GetFrontEnd();
  // The front end's pointer is cleared only if it is still this session, so one entered by other
  // code stays. It has to happen before the reset below, or the front end would keep a pointer to
  // a destroyed session.
  if (frontEnd != nullptr && frontEnd->GetSecondSession() == m_Session.get())
    frontEnd->SetSecondSession(nullptr);
  m_Session.reset();
}

void CMetaserverInterface::OnLoginButton()
{
  CFixedWindow* login = m_Windows[W_LOGIN];
  CEditBox* nameBox = login != nullptr ? login->GetEditBox("LoginNameEditbox") : nullptr;
  CEditBox* passBox = login != nullptr ? login->GetEditBox("LoginPassEditbox") : nullptr;
  // Both texts are trimmed before they are compared with the offline account, stored or sent, so
  // stray spaces around them do not matter.
  const CString name = Trimmed(nameBox != nullptr ? nameBox->GetText() : CString());
  const CString password = Trimmed(passBox != nullptr ? passBox->GetText() : CString());
  if (CSettings* settings = GetSettings())
    settings->SetLastPlayer(name);

  const bool offline = name == CString(OFFLINE_ACCOUNT) && password == CString(OFFLINE_ACCOUNT);
  if (offline)
  {
    // The handler is released before the new one is made below; no connection is tried on this
    // path, and OnLogin sets up the local session.
    if (m_LoginHandler != nullptr)
      m_LoginHandler->RemoveObserver(this);
    m_LoginHandler.reset();
  }
  else
  {
    const CSettings* settings = GetSettings();
    const CString address = settings != nullptr ? settings->GetServerAddress() : CString();
    // The game's port unless the command line gives the lobby one of its own.
    const int32_t port = settings != nullptr ? settings->GetLobbyPort() : PORT;
    try
    {
      SetSession(std::make_unique<CSession>(
          CSessionConfiguration(SESSION_NAME, address, port, CString(), 1, SESSION_KIND_CLIENT, ApplicationVersion())));
    }
    catch (const CException&)
    {
      KLOG(LOG_KERNEL_RELEASE) << "The lobby session could not be made" << std::endl;
      // The new session is built before SetSession is entered, so if its constructor throws, the
      // session of an earlier attempt is still held; it is dropped here.
      DropSession();
      SetResultText(Localised("MS_CONNECTION_FAILED"));
      return;
    }
    // The id is the handler's: the one of an earlier attempt leaves it first.
    m_ServerHandler.reset();
    m_ServerHandler = std::make_unique<CServerMessagehandler>(this);
    // One wait of five seconds; a server that does not answer fails the login at once.
    if (m_Session->ConnectAndWait(1) == 0)
    {
      // This path ends before the session is observed, so the message comes from here and not from
      // OnSessionInfo.
      SetResultText(Localised("MS_CONNECTION_FAILED"));
      DropSession();
      return;
    }
    const bool connected = m_Session->Connect(0);
    m_Session->AddObserver(this);
    // Unlike after the failed wait, the session is kept here; the next login replaces it through
    // SetSession. On a bad version the other side's version is put under the message, which needs
    // the session still alive.
    if (!connected || m_Session->GetState() == BAD_VERSION_STATE)
    {
      if (m_Session->GetState() == BAD_VERSION_STATE)
        SetResultText(Localised("MS_BAD_VERSION") + "\n" + m_Session->GetPeerVersion().ToString());
      else
        SetResultText(Localised("MS_CONNECTION_FAILED"));
      return;
    }
    if (m_LoginHandler != nullptr)
      m_LoginHandler->RemoveObserver(this);
  }
  // The handler must be stored and observed before Login is called: for the offline pair OnLogin
  // runs inside that call and reads m_LoginHandler.
  m_LoginHandler = std::make_unique<CLoginHandler>(m_Session.get(), OFFLINE_ACCOUNT);
  m_LoginHandler->AddObserver(this);
  m_LoginHandler->Login(name, password);
}

void CMetaserverInterface::OnLogin()
{
  const int32_t result = m_LoginHandler->GetResult();
  const char* text = ResultText(result);
  if (text == nullptr)
    return;
  SetResultText(Localised(text));
  if (result != LOGIN_DONE && result != LOGIN_OFFLINE)
    return;
  if (result == LOGIN_OFFLINE)
  {
    // Offline play gets a session too, of the local kind and without an address, because the game
    // list and the chat are built on m_Session. SetSession also drops a session left from an
    // earlier attempt.
    SetSession(std::make_unique<CSession>(CSessionConfiguration(OFFLINE_SESSION_NAME, CString(), 0, CString(), 1,
                                                                SESSION_KIND_LOCAL, ApplicationVersion())));
    m_Offline = true;
    m_UserName = OFFLINE_DISPLAY_NAME;
    m_Password = SPasswordDigest{MakePasswordDigest(OFFLINE_DISPLAY_NAME)};
  }
  else
  {
    m_Offline = false;
    m_UserName = m_LoginHandler->GetUser().GetName();
    m_Password = SPasswordDigest{m_LoginHandler->GetUser().GetPasswordDigest()};
    if (CSettings* settings = GetSettings())
      settings->SetLastPlayer(m_UserName);
    // The login counts as the last sign of life, so the first keep-alive is due a full interval
    // from now.
    m_LastKeepAlive = m_Clock->GetTime();
  }
  // The ids are the launcher's and the list's: the old ones leave them first.
  m_Admin.reset();
  m_ChannelHandler.reset();
  m_GameList.reset();
  m_Launcher.reset();
  // The launcher takes m_Offline when it is made, so the flag has to be set above first.
  m_Launcher = std::make_unique<CTorGameLauncher>(this, m_Offline);
  EnterLobby();
}

void CMetaserverInterface::EnterLobby()
{
  HideAll();
  if (m_Windows[W_MAIN] != nullptr)
    m_Windows[W_MAIN]->Show();
  // Only helpers that are missing are built. Coming back through Show therefore finds the same
  // list and chat, while OnLogin releases them beforehand so that they are made for the new
  // account and session.
  if (m_GameList == nullptr)
    m_GameList = std::make_unique<CGameList>(this, m_Session.get(), m_Gui, m_UserName, m_Password, m_Offline);
  m_GameList->Show();
  // The channel handler has to exist before the admin panel below, which is given a pointer to it.
  if (m_ChannelHandler == nullptr)
  {
    const int32_t userId = m_LoginHandler != nullptr ? m_LoginHandler->GetUser().GetId() : 0;
    m_ChannelHandler = std::make_unique<CChannelHandler>(m_Session.get(), m_Gui, GetFrontEnd(),
                                                         CLobbyAccount(m_UserName, m_Password, userId), m_Offline);
  }
  m_ChannelHandler->Show();
  // The panel is offered to the staff and administrators the server named at the login; the server checks each
  // ban again against the account itself.
  const uint8_t type = m_LoginHandler != nullptr && !m_Offline ? m_LoginHandler->GetUserType() : 0;
  // An offline lobby has type 0 and gets no panel. A panel that already exists is shown again
  // rather than rebuilt.
  if (m_Admin == nullptr && (type == 1 || type == 2))
    m_Admin = std::make_unique<CMetaserverAdmin>(m_Session.get(), m_Gui, m_ChannelHandler.get(), m_UserName, m_Password);
  if (m_Admin != nullptr)
    m_Admin->Show();
}

void CMetaserverInterface::OnBack()
{
  HideAll();
  m_Admin.reset();
  m_ChannelHandler.reset();
  m_GameList.reset();
  // Only an online login is ended with a logout; an offline session has no server to tell.
  if (m_Session != nullptr && m_LoginHandler != nullptr && !m_Offline)
  {
    const CLobbyAccount& user = m_LoginHandler->GetUser();
    m_Session->PostCommand(std::make_unique<CLogout>(user.GetName(), SPasswordDigest{user.GetPasswordDigest()}));
  }
  if (m_Session != nullptr)
  {
    // The logout was only posted so far. This pass lets it be carried out before DropSession
    // destroys the session and whatever is still queued in it.
    m_Session->ExecuteCommands();
    DropSession();
  }
  if (m_Windows[W_INFO] != nullptr)
    m_Windows[W_INFO]->Hide();
  m_ServerHandler.reset();
  if (CFrontEnd* frontEnd = GetFrontEnd())
    frontEnd->SetView(CFrontEnd::VIEW_MULTIPLAYER);
}

void CMetaserverInterface::OnConnectionFailedOk()
{
  if (m_Windows[W_FAILED] != nullptr)
    m_Windows[W_FAILED]->Hide();
}

void CMetaserverInterface::OnSessionInfo(int32_t event)
{
  // Other session events are ignored. After a loss the helpers are released and the login window
  // returns, but the session is not dropped: it is the one making this call. The next login or
  // OnBack disposes of it.
  if (event != SESSION_EVENT_CONNECTION_LOST_AFTER)
    return;
  HideAll();
  m_Admin.reset();
  m_ChannelHandler.reset();
  m_GameList.reset();
  m_ServerHandler.reset();
  ShowLoginWindow("MS_CONNECTION_LOST");
}

void CMetaserverInterface::OnNotConnected()
{
  // The same teardown as in OnSessionInfo, reached through CServerMessagehandler; the session is
  // kept here as well.
  HideAll();
  m_Admin.reset();
  m_ChannelHandler.reset();
  m_GameList.reset();
  ShowLoginWindow("MS_CONNECTION_LOST");
  // Last: the handler that called here goes.
  m_ServerHandler.reset();
}

void CMetaserverInterface::OnCreateGameButton()
{
  HideAll();
  // HideAll leaves the list and the chat alone, so they are hidden here; OnCloseGameWindow shows
  // them again.
  if (m_GameList != nullptr)
    m_GameList->Hide();
  if (m_ChannelHandler != nullptr)
    m_ChannelHandler->Hide();
  CFixedWindow* create = m_Windows[W_CREATE];
  if (CEditBox* name = create != nullptr ? create->GetEditBox("HostEditBox") : nullptr)
  {
    // Each opening proposes the name afresh: the user "Guest" gets "Guest's Game", and a name
    // typed earlier is overwritten.
    name->Clear(m_UserName + "'s Game");
    name->UpdateDisplay();
  }
  ShowInFront(create);
}

void CMetaserverInterface::AnnounceGame()
{
  CFixedWindow* create = m_Windows[W_CREATE];
  // Offline, or without a session, there is nobody to announce to: the window closes and
  // m_LobbyGame stays unchanged.
  if (m_Offline || m_Session == nullptr)
  {
    if (create != nullptr)
      create->Hide();
    return;
  }
  auto* box = create != nullptr ? dynamic_cast<CCheckBox*>(create->GetCheckBox("UsePasswordCheckBox")) : nullptr;
  // The password counts only while the box is checked; text left in the field with the box
  // unchecked is ignored.
  const CString password = box != nullptr && box->IsChecked() ? EditText(create, "HostPassEditBox") : CString();
  // The server puts in the address and port it sees the announcement come from.
  auto game = std::make_unique<CMetaserverGame>(LOBBY_GAME_TYPE, 0, CMetaserverGame::DEFAULT_PORT,
                                                EditText(create, "HostEditBox"), m_UserName, false,
                                                MakeGamePasswordDigest(password), CLobbyDateTime());
  // The copy has to be taken before the next line, which moves the game into the command and
  // leaves the pointer null.
  m_LobbyGame = std::make_unique<CMetaserverGame>(*game);
  m_Session->PostCommand(std::make_unique<CAnnounceGame>(std::move(game), true, m_UserName, m_Password));
}

void CMetaserverInterface::OnCloseGameWindow()
{
  for (int32_t i : {W_CREATE, W_PASSWORD})
    if (CFixedWindow* window = m_Windows[static_cast<size_t>(i)])
      window->Hide();
  if (m_Windows[W_MAIN] != nullptr)
    m_Windows[W_MAIN]->Show();
  if (m_GameList != nullptr)
    m_GameList->Show();
  if (m_ChannelHandler != nullptr)
    m_ChannelHandler->Show();
}

void CMetaserverInterface::OnJoinGame(const CMetaserverGame* game)
{
  // No game is joined offline: the password window opens, but no waiting game is stored and
  // OnJoinWithPassword returns at once.
  if (m_Offline)
  {
    ShowInFront(m_Windows[W_PASSWORD]);
    return;
  }
  if (game == nullptr)
    return;
  if (game->GetPassword().IsEmpty())
  {
    JoinGame(*game);
    return;
  }
  // A copy is kept because the game passed in belongs to a row of the list, and a refresh can
  // replace the rows while the password is being typed.
  m_WaitingGame = std::make_unique<CMetaserverGame>(*game);
  ShowInFront(m_Windows[W_PASSWORD]);
}

void CMetaserverInterface::OnJoinWithPassword()
{
  // The waiting game is moved out below, so it serves one attempt: a second press finds null and
  // does nothing.
  if (m_WaitingGame == nullptr || m_Offline)
    return;
  // The list shows only that the game has a password: the server checks what was typed.
  const std::unique_ptr<CMetaserverGame> game = std::move(m_WaitingGame);
  // The password window's field is also named "HostEditBox"; here it holds the password, in the
  // create window the game's name.
  JoinGame(*game, EditText(m_Windows[W_PASSWORD], "HostEditBox"));
}

void CMetaserverInterface::JoinGame(const CMetaserverGame& game) { JoinGame(game, CString()); }

void CMetaserverInterface::JoinGame(const CMetaserverGame& game, const CString& password)
{
  HideAll();
  m_LobbyGame = std::make_unique<CMetaserverGame>(game);
  // The request names the game by its creator, not by its title. It is posted before the view
  // changes, and the session stays up afterwards.
  if (m_Session != nullptr && !m_Offline)
    m_Session->PostCommand(std::make_unique<CJoinGame>(game.GetCreator(), true, password, m_UserName, m_Password));
  CFrontEnd* frontEnd = GetFrontEnd();
  if (frontEnd == nullptr)
    return;
  const int32_t port = GetSettings() != nullptr ? GetSettings()->GetGamePort() : PORT;
  const CSessionConfiguration join(CMultiplayerMenuView::SESSION_NAME, CString(), port, game.GetName(),
                                   game.GetAddress(), CMultiplayerMenuView::CLIENT_TYPE, SESSION_KIND_CLIENT, 1,
                                   ApplicationVersion());
  // The pending game must be in place before SetView, since the multiplayer menu takes it from the
  // front end.
  frontEnd->SetPendingGame({m_UserName, join, false});
  SetMultiplayerMode(2);
  // The multiplayer menu connects to the pending game while the lobby session is up.
  frontEnd->SetView(CFrontEnd::VIEW_MULTIPLAYER);
}

void CMetaserverInterface::HostGame(const CMetaserverGame& game)
{
  // The answer to an announcement made again while the first was on its way: the game is hosted already, and a
  // second session could not take the port.
  CFrontEnd* frontEnd = GetFrontEnd();
  if (frontEnd == nullptr || frontEnd->GetCurrentView() != CFrontEnd::VIEW_LOBBY_CLIENT)
    return;
  HideAll();
  m_LobbyGame = std::make_unique<CMetaserverGame>(game);
  // Hiding the create window does not clear it, so the game's name can still be read from its
  // field.
  if (!CMultiplayerMenuView::HostGame(frontEnd, m_UserName, EditText(m_Windows[W_CREATE], "HostEditBox")))
  {
    // Back to the game's window, so that another port or a later try can follow.
    m_LobbyGame.reset();
    if (m_Windows[W_CREATE] != nullptr)
      m_Windows[W_CREATE]->Show();
    // The front end takes over the dialog, so it lives on after this call returns.
    auto alert = std::make_unique<CTorDialog>(frontEnd, "DefaultInfoDialog");
    alert->SetTitle(Localised("SM_ALERT"));
    alert->SetDescription(Localised("CONNECTION_FAILED"));
    frontEnd->AddUpdateable(std::move(alert));
  }
  // Run once unless this is the lobby session's own pass, where the server's answer arrived.
  if (m_Session != nullptr && !m_Session->IsExecuting())
    m_Session->ExecuteCommands();
}
