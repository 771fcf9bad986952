/*
 * Keeps a multiplayer game waiting until the players listed in the game state have arrived or been
 * removed. The constructor gives each of them a row and an entry in the list of awaited names;
 * arrivals, departures and kicks change that list, and the host's start button works only while it
 * is empty. The host announces itself at once, while a client's Update tries to connect at timed
 * intervals. Arrivals and departures are posted to the session as commands that carry the lobby's
 * pointer. A session the lobby makes is its own until HandOver passes it to the application; after
 * that m_Session is only borrowed, and a watch object clears it when the session dies.
 */
#include "screens/ingamelobby/ingamelobby.h"

#include "commands/chatmessage.h"
#include "commands/commandshape.h"
#include "commands/setupcommands.h"
#include "commands/startaicommand.h"
#include "core/log.h"
#include "app/application.h"
#include "config/settings.h"
#include "country/country.h"
#include "gui/button.h"
#include "gui/chatmessage.h"
#include "gui/editbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "gui/textbox.h"
#include "gui/textbuffer.h"
#include "ingame/idlesession.h"
#include "ingame/localplayersetup.h"
#include "ingame/toridler.h"
#include "log/logcategories.h"
#include "screens/chatlines.h"
#include "state/currentgamestate.h"
#include "state/player.h"
#include "system/clock.h"
#include "text/localisedtext.h"
#include "types/flagshield.h"

#include <algorithm>
#include <utility>

namespace
{
// The shield's look while its player is awaited, and once he is here.
constexpr int32_t SHIELD_AWAITED = 3;
constexpr int32_t SHIELD_HERE = 0;

// Does nothing for a missing button, or for one whose sprite is not a flag shield.
void SetShieldCountry(CButton* shield, int32_t country)
{
  if (auto* flag = shield != nullptr ? dynamic_cast<IFlagShield*>(shield->GetSprite()) : nullptr)
    flag->SetFlag(country, false);
}

// The country a player of the game state plays, found by name: rows keep no pointer to an entry that a command may
// remove.
CCountryTag CountryOfPlayer(const CString& name)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state != nullptr)
    for (const CPlayer& player : state->GetPlayers())
      if (player.GetName() == name)
        return player.GetCountry();
  // No game state or an unknown name ends here. HandOverCountries drops tags that are not valid,
  // so callers may queue the result unchecked.
  return CCountryTag();
}

// What a game's host answers a joining machine's query with: the type of the network menu's hosted games.
constexpr int32_t HOSTED_GAME_TYPE = 6;

CVersion ApplicationVersion()
{
  const CApplication* application = ::GetApplication();
  return application != nullptr ? application->GetBuildVersion() : CVersion();
}

// A session that has taken this machine into the game.
bool IsRunning(const CSession& session)
{
  // Asked only about a session the lobby did not make itself: TryToConnect does not connect such a
  // session but waits for it to reach one of these states.
  switch (session.GetState())
  {
  case SESSION_RUNNING:
  case SESSION_IN_GAME:
  case SESSION_JOINED_RUNNING_GAME:
  case SESSION_RUNNING_QUIETLY:
    return true;
  default:
    return false;
  }
}
} // namespace

// --- A player's row ---

CLobbyHumanItem::CLobbyHumanItem(CGui* gui, bool hideKick, const CPlayer& player)
    : CStandardlistboxItem(gui, 0, TEMPLATE), m_HideKick(hideKick), m_Name(player.GetName()),
      m_MachineId(player.GetMachineId())
{
  // Without a window the row still carries its name, so FindRow can find it; the getters below
  // then return null, which their callers test for.
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  if (CTextBox* name = window->GetTextBox("name"))
    name->SetText(player.GetName());
  if (CButton* shield = GetShield())
  {
    const CCountryTag& tag = player.GetCountry();
    int32_t index = tag.GetIndex();
    // A country index of 0 is replaced by that of the tag REB, so the shield shows that flag;
    // without a country database the 0 stays.
    if (index == 0)
      if (const CCountryDataBase* countries = CCountryDataBase::GetInstance())
        index = countries->GetCountryByTag("REB").GetIndex();
    SetShieldCountry(shield, index);
    shield->SetState(SHIELD_AWAITED);
  }
  if (CButton* kick = GetKickButton(); kick != nullptr && m_HideKick)
    kick->Hide();
}

// The button is hidden after the base class has shown the row, so that showing it cannot bring
// back a kick button this row must not offer.
void CLobbyHumanItem::Show()
{
  CStandardlistboxItem::Show();
  if (CButton* kick = GetKickButton(); kick != nullptr && m_HideKick)
    kick->Hide();
}

CButton* CLobbyHumanItem::GetKickButton() const
{
  return GetWindow() != nullptr ? GetWindow()->GetButton("button_kick") : nullptr;
}

CButton* CLobbyHumanItem::GetShield() const
{
  return GetWindow() != nullptr ? GetWindow()->GetButton("player_shield") : nullptr;
}

// --- The lobby ---

// Tells the lobby when the session that keeps it is deleted: once handed over, the application deletes the lobby's
// session when it replaces it, at a time of its own.
class CIngameLobby::CSessionWatch : public CSessionOwnedObject
{
public:
  explicit CSessionWatch(CIngameLobby* lobby) : m_Lobby(lobby) {}
  // Runs while the session is being deleted, so OnSessionGone may only clear pointers and must not
  // call the session.
  ~CSessionWatch() override
  {
    if (m_Lobby != nullptr)
      m_Lobby->OnSessionGone();
  }
  // Called by the lobby's destructor: a session that outlives the lobby would otherwise report its
  // end to a deleted object.
  void Forget() { m_Lobby = nullptr; }

private:
  CIngameLobby* m_Lobby;
};


// The order matters: the session is settled before the host role is read, the rows exist before
// the local player's arrival is posted, and the session is observed before the host connects.
CIngameLobby::CIngameLobby(CTorIdler* controller, CGui* gui, CGraphics* graphics, CSession* session,
                           CChatBuffer* chat, const CString& localName, std::unique_ptr<CClock> timer,
                           CLocalPlayerSetup* pending, std::function<void(CSession*)> setGameSession)
    : m_Controller(controller), m_Gui(gui), m_Graphics(graphics), m_Session(session),
      m_SetGameSession(std::move(setGameSession)), m_Chat(chat),
      m_LocalName(localName), m_Timer(std::move(timer)), m_ChatObserver(this, &CIngameLobby::AddChatLine),
      m_EntryObserver(this, nullptr, nullptr, &CIngameLobby::OnChatEnter),
      m_KickObserver(this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &CIngameLobby::OnKick),
      m_StartObserver(this, &CIngameLobby::OnStart), m_BackObserver(this, &CIngameLobby::OnBack)
{
  if (m_Gui != nullptr)
    m_Window = m_Gui->CreateWindow(WINDOW);
  if (m_Window != nullptr)
    m_Window->Hide();
  // Only a pending host or client setup, with a setter to hand the session to, makes a session of
  // the lobby's own. Otherwise the given session is used and m_OwnSession stays null, which is how
  // TryToConnect tells the two cases apart.
  if (pending != nullptr && m_SetGameSession && (pending->configuration.GetBasicType() == SESSION_KIND_HOST ||
                             pending->configuration.GetBasicType() == SESSION_KIND_CLIENT))
  {
    pending->configuration.SetPort(GetSettings() != nullptr ? GetSettings()->GetIngamePort()
                                                            : CSettings::DEFAULT_INGAME_PORT);
    pending->configuration.SetSessionName(SESSION_NAME);
    // Kept for the lobby's lifetime, because a client builds a new session from it after a failed
    // attempt.
    m_Configuration = std::make_unique<CSessionConfiguration>(pending->configuration);
    MakeOwnSession();
  }
  ObserveChat(true);
  // Read only now, since MakeOwnSession may just have replaced m_Session.
  const bool host = IsHost();
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  CGuiListbox* list = GetPlayerList();
  if (state != nullptr)
    for (const CPlayer& player : state->GetPlayers())
    {
      // The local player is awaited too, and is struck off when his own arrival is handled. With
      // three players in the state, the start button stays disabled until all three names have
      // gone from the list.
      m_Awaited.push_back(player.GetName());
      // The kick button is hidden in every row on a client, and on the host in the host's own row.
      auto row = std::make_unique<CLobbyHumanItem>(m_Gui, !host || player.GetName() == m_LocalName, player);
      if (CButton* kick = row->GetKickButton())
        kick->AddObserver(&m_KickObserver);
      if (list != nullptr)
        list->AddItem(std::move(row), true);
      KLOG(LOG_GAME) << "Adding player " << player.GetName() << " to list" << std::endl;
    }
  // A client's first attempt comes once this clock has passed ATTEMPT_SECONDS; with no clock,
  // Update tries at each call.
  if (m_Timer != nullptr)
    m_Timer->Start();
  if (CEditBox* edit = m_Window != nullptr ? m_Window->GetEditBox("lobby_chat_edit") : nullptr)
    edit->GetBuffer().AddObserver(&m_EntryObserver);
  ObserveSession(true);
  if (host)
  {
    // The host connects its own session and then gives it away. m_Session keeps pointing at it, so
    // the command below goes to the session the application now owns.
    if (m_OwnSession != nullptr)
    {
      m_Session->Connect(0);
      HandOver(m_Session);
    }
    m_Connected = true;
    m_Session->PostCommand(std::make_unique<CPlayerConnected>(m_LocalName, m_Session->GetMachineId(), true, this));
    KLOG(LOG_GAME) << "constr: Local player is " << LocalLogText() << std::endl;
    if (CButton* start = GetStartButton())
      start->AddObserver(&m_StartObserver);
    AddStatus("WAITING_FOR_PLAYERS");
  }
  else
    AddStatus("CONNECTING");
  if (CButton* back = m_Window != nullptr ? m_Window->GetButton("back_button") : nullptr)
    back->AddObserver(&m_BackObserver);
}

// The observers are members of the lobby, so each must be taken off whatever may outlive it: the
// chat buffer, the session and the window's controls.
CIngameLobby::~CIngameLobby()
{
  ObserveChat(false);
  ObserveSession(false);
  // Must come before the members are destroyed: if the lobby still owns its session, deleting that
  // would otherwise call OnSessionGone on a half-destroyed lobby.
  if (m_Watch != nullptr)
    m_Watch->Forget();
  if (m_Window == nullptr)
    return;
  if (CEditBox* edit = m_Window->GetEditBox("lobby_chat_edit"))
    edit->GetBuffer().RemoveObserver(&m_EntryObserver);
  for (const char* name : {"start_button", "back_button"})
    if (CButton* button = m_Window->GetButton(name))
    {
      button->RemoveObserver(&m_StartObserver);
      button->RemoveObserver(&m_BackObserver);
    }
  if (CGuiListbox* list = GetPlayerList())
    for (int32_t index = 0; index < list->GetItemCount(); ++index)
      if (auto* row = dynamic_cast<CLobbyHumanItem*>(list->GetItem(index)))
        if (CButton* kick = row->GetKickButton())
          kick->RemoveObserver(&m_KickObserver);
}

// False without a session, so code that has found IsHost true may use m_Session without a null
// test.
bool CIngameLobby::IsHost() const { return m_Session != nullptr && m_Session->IsServer(); }

void CIngameLobby::ObserveSession(bool on)
{
  // The flag makes repeated calls harmless and speaks for the current m_Session only. Switch
  // observing off before replacing the pointer: with a null session this returns early and the
  // flag would stay on.
  if (m_Session == nullptr || on == m_ObservingSession)
    return;
  if (on)
    m_Session->AddObserver(this);
  else
    m_Session->RemoveObserver(this);
  m_ObservingSession = on;
}

void CIngameLobby::OnSessionGone()
{
  // No RemoveObserver here, as the session is already going; clearing the flag lets a later
  // session be observed.
  m_Session = nullptr;
  m_ObservingSession = false;
  m_Watch = nullptr;
}

void CIngameLobby::MakeOwnSession()
{
  if (m_Configuration == nullptr)
    return;
  ObserveSession(false);
  // The old one leaves the session registry before the new one enters under the same name.
  m_OwnSession.reset();
  // Deleting the old session has run its watch, which cleared m_Session and m_Watch through
  // OnSessionGone. Both are therefore set only after that reset. The new session is not observed
  // yet; the caller sees to that.
  m_OwnSession = std::make_unique<CSession>(*m_Configuration);
  m_OwnSession->SetVersion(ApplicationVersion());
  auto watch = std::make_unique<CSessionWatch>(this);
  // The session owns the watch; this plain pointer serves only to reach Forget, and OnSessionGone
  // clears it.
  m_Watch = watch.get();
  m_OwnSession->SetOwnedObject(std::move(watch));
  m_Session = m_OwnSession.get();
}

void CIngameLobby::HandOver(CSession* session)
{
  // Ownership is given up before the setter receives the pointer, so the session never has two
  // owners. A session that is not the lobby's own, such as the idle one, is simply passed on.
  if (session == m_OwnSession.get())
    m_OwnSession.release();
  m_SetGameSession(session);
}

void CIngameLobby::ObserveChat(bool on)
{
  // Lets Finish and the destructor both switch the observer off: the second call finds nothing to
  // do.
  if (m_Chat == nullptr || on == m_ObservingChat)
    return;
  if (on)
    m_Chat->AddObserver(&m_ChatObserver);
  else
    m_Chat->RemoveObserver(&m_ChatObserver);
  m_ObservingChat = on;
}

CGuiListbox* CIngameLobby::GetPlayerList() const
{
  return m_Window != nullptr ? m_Window->GetListbox("multiplayer_list") : nullptr;
}

CButton* CIngameLobby::GetStartButton() const
{
  return m_Window != nullptr ? m_Window->GetButton("start_button") : nullptr;
}

void CIngameLobby::Open()
{
  if (m_Window == nullptr)
    return;
  m_Window->Show();
  if (CIcon* background = m_Window->GetIcon("background"))
    background->Show();
  m_Window->BringToFront();
  if (CEditBox* edit = m_Window->GetEditBox("lobby_chat_edit"))
    edit->RequestFocus();
}

// Only hides the window; the rows, observers and session stay until the lobby is destroyed.
void CIngameLobby::Close()
{
  if (m_Window == nullptr)
    return;
  m_Window->Hide();
  if (CIcon* background = m_Window->GetIcon("background"))
    background->Hide();
}

void CIngameLobby::Finish()
{
  // Only marks the end: the in-game screen asks IsFinished in its own update and then calls Close.
  m_Finished = true;
  ObserveChat(false);
}

const CString& CIngameLobby::LocalLogText()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  // The text is kept in a member because a reference is returned, and the next call overwrites it.
  // Without a session the id reads -1.
  m_LocalLog = (state != nullptr ? state->GetLocalPlayer().GetName() : CString()) + " session id is " +
               CString(m_Session != nullptr ? m_Session->GetMachineId() : -1);
  return m_LocalLog;
}

void CIngameLobby::AddStatus(const char* key)
{
  // Shown on this machine only, since it does not pass through the session. The notice lives on
  // the stack, so AddChatLine must not keep its pointer.
  CSystemChatMessage notice(GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()));
  AddChatLine(&notice);
}

bool CIngameLobby::IsAwaited(const CString& name) const
{
  return std::find(m_Awaited.begin(), m_Awaited.end(), name) != m_Awaited.end();
}

void CIngameLobby::ForgetAwaited(const CString& name)
{
  // Removes one entry at most, which is enough as long as a name is never listed twice; PlayerLeft
  // checks for that before adding.
  const auto found = std::find(m_Awaited.begin(), m_Awaited.end(), name);
  if (found != m_Awaited.end())
    m_Awaited.erase(found);
}

CLobbyHumanItem* CIngameLobby::FindRow(const CString& name) const
{
  CGuiListbox* list = GetPlayerList();
  for (int32_t index = 0; list != nullptr && index < list->GetItemCount(); ++index)
    if (auto* row = dynamic_cast<CLobbyHumanItem*>(list->GetItem(index)); row != nullptr && row->GetPlayerName() == name)
      return row;
  return nullptr;
}

void CIngameLobby::Update()
{
  if (!IsHost() && !m_Connected && (m_Timer == nullptr || m_Timer->GetTime() > ATTEMPT_SECONDS))
    TryToConnect();
  // The list is emptied before the loop starts, so a name added during a removal waits for the
  // next update and cannot disturb the iteration.
  for (const CString& name : std::exchange(m_Kicked, {}))
    RemovePlayer(name);
  if (IsHost())
    HandOverCountries();
  CButton* start = GetStartButton();
  if (start == nullptr)
    return;
  if (!IsHost())
    start->Hide();
  if (m_Awaited.empty())
  {
    // Only a disabled button is reset, so that any other state it is in while usable is not
    // overwritten every frame.
    if (IsHost() && start->GetState() == BUTTON_DISABLED)
      start->SetState(BUTTON_NORMAL);
  }
  else
    start->SetState(BUTTON_DISABLED);
}

void CIngameLobby::HandOverCountries()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr || m_Session == nullptr)
    return;
  // The host acts for a country only once the removal or departure that freed it has run.
  std::erase_if(m_HandOver,
                [this, state](const CCountryTag& country)
                {
                  // The predicate's answer decides what stays queued: true drops the country,
                  // false keeps it for the next update. A kicked player's country thus stays,
                  // frame after frame, until the host may act for it, then gets one
                  // CStartAICommand and leaves the list.
                  if (!country.IsValid())
                    return true;
                  if (!MayMachineActForCountry(*state, m_Session->GetMachineId(), country))
                    return false;
                  m_Session->PostCommand(std::make_unique<CStartAICommand>(country));
                  return true;
                });
}

void CIngameLobby::TryToConnect()
{
  // Stopped during the attempt; RestartTimer sets it going again from zero.
  if (m_Timer != nullptr)
    m_Timer->Pause();
  if (m_Session == nullptr)
    return;
  if (m_OwnSession == nullptr)
  {
    // A game session that is not the lobby's: it runs once it has reached the host.
    if (m_Session->GetState() == SESSION_BANNED)
    {
      AddStatus("BANNED");
      // Here m_Connected means that no further attempt is to be made, not that the machine is in
      // the game.
      m_Connected = true;
    }
    else if (!IsRunning(*m_Session))
      AddStatus("LOOKING_FOR_HOST");
    else
    {
      // Posted again at each attempt until it ran here: the host's lobby may not have existed for the first.
      KLOG(LOG_GAME) << "ConSucsess: Session id is " << m_Session->GetMachineId() << std::endl;
      // m_Connected stays false here; PlayerArrived sets it once this machine's own arrival is
      // handled, and that ends the repeats.
      m_Session->PostCommand(std::make_unique<CPlayerConnected>(m_LocalName, m_Session->GetMachineId(), true, this));
    }
    RestartTimer();
    return;
  }
  // Blocks the frame until the host answers, or for the attempt's seconds.
  const int32_t answer = m_Session->ConnectAndWait(1);
  AddStatus("LOOKING_FOR_HOST");
  // Three outcomes: a hosted game of a fitting version is joined, any other answer leads to a new
  // session, and a hosted game of a differing version keeps this session for the next attempt.
  if (answer == HOSTED_GAME_TYPE && m_Session->GetState() != SESSION_VERSION_DIFFERS)
  {
    CSession* session = m_Session;
    // Handed over before connecting, so a refusal below has to replace the application's session
    // as well as the lobby's.
    HandOver(session);
    AddStatus("CONNECTING");
    if (session->Connect(0) && session->GetState() != SESSION_BANNED)
    {
      // The synch is requested before the arrival is posted.
      session->RequestSynch();
      KLOG(LOG_GAME) << "ConSucsess: Session id is " << session->GetMachineId() << std::endl;
      session->PostCommand(std::make_unique<CPlayerConnected>(m_LocalName, session->GetMachineId(), true, this));
      AddStatus("CONNECTED");
      m_Connected = true;
    }
    else if (session->GetState() == SESSION_BANNED)
    {
      AddStatus("BANNED");
      m_Connected = true;
    }
    else
    {
      KLOG(LOG_GAME) << "The host did not take this machine: trying again" << std::endl;
      session->Disconnect(DISCONNECT_WAIT);
      // Has to precede the null assignment: ObserveSession ignores a null session, so the flag
      // would stay set and the new session would never be observed.
      ObserveSession(false);
      // The application deletes the lobby's session as it takes the idle one.
      m_Session = nullptr;
      // m_OwnSession is already empty at this point, so the idle session goes straight to the
      // application, which becomes its owner.
      HandOver(MakeIdleSession().release());
      MakeOwnSession();
      ObserveSession(true);
    }
  }
  else if (answer != HOSTED_GAME_TYPE)
  {
    // A fresh transport for the next attempt: a late answer to this one, from a host that was held up, cannot then
    // end the next.
    KLOG(LOG_GAME) << "No host found: trying again" << std::endl;
    // Also ends the observing of the old session, hence the call after it.
    MakeOwnSession();
    ObserveSession(true);
  }
  RestartTimer();
}

void CIngameLobby::RestartTimer()
{
  // The next attempt a full spell after this one ended: a blocking attempt would otherwise leave no frame between.
  if (m_Timer == nullptr)
    return;
  m_Timer->Reset();
  m_Timer->Start();
}

// Sorts an arrival into three cases: an awaited player is bound to the machine and struck off, a
// repeated announcement is ignored, and anyone else is a stranger whom the host turns away.
void CIngameLobby::PlayerArrived(const CString& name, int32_t machineId)
{
  KLOG(LOG_GAME) << "Player arrived " << name << " " << machineId << " arrived" << std::endl;
  KLOG(LOG_GAME) << "PlrArrived: Local player is " << LocalLogText() << std::endl;
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  const int32_t own = m_Session != nullptr ? m_Session->GetMachineId() : -1;
  if (IsAwaited(name))
  {
    CGuiListbox* list = GetPlayerList();
    for (int32_t index = 0; list != nullptr && index < list->GetItemCount(); ++index)
    {
      auto* row = dynamic_cast<CLobbyHumanItem*>(list->GetItem(index));
      if (row == nullptr || row->GetPlayerName() != name)
        continue;
      KLOG(LOG_GAME) << "Found " << name << std::endl;
      if (state != nullptr)
      {
        // The machine is this player's alone; the state offers its list only as a whole.
        for (const CPlayer& player : state->GetPlayers())
          if (player.GetMachineId() == machineId && player.GetName() != name)
            const_cast<CPlayer&>(player).SetMachineId(-1);
        // Done after the other players have lost this id, so that looking a player up by machine
        // finds this one. If machine 4 was noted for another name, that entry is now -1 and this
        // one 4.
        for (const CPlayer& player : state->GetPlayers())
          if (player.GetName() == name)
            const_cast<CPlayer&>(player).SetMachineId(machineId);
      }
      ForgetAwaited(name);
      // A client learns from its own arrival that it has been accepted; this is where its
      // connection attempts stop when it uses a session it was given.
      if (machineId == own)
      {
        const CCountryTag tag = CountryOfPlayer(name);
        KLOG(LOG_GAME) << "PlrArrived2: Local player is " << tag.GetTag() << std::endl;
        if (!IsHost() && !m_Connected)
        {
          m_Connected = true;
          AddStatus("CONNECTED");
        }
      }
      if (CButton* shield = row->GetShield())
        shield->SetState(SHIELD_HERE);
    }
    if (m_Awaited.empty())
      AddStatus("ALL_PLAYERS_HERE");
    // The machine that arrived has its lobby: the host tells it of its own arrival, which it may have missed.
    if (IsHost() && machineId != own)
      m_Session->PostCommand(std::make_unique<CPlayerConnected>(m_LocalName, own, true, this));
  }
  else if (const CLobbyHumanItem* here = FindRow(name);
           here != nullptr && state != nullptr && state->FindPlayerByMachine(machineId).GetName() == name)
  {
    // The same machine again (its announcement repeated): not a stranger.
  }
  else
  {
    KLOG(LOG_GAME) << "Not valid player " << name << " " << machineId << " arrived" << std::endl;
    if (IsHost())
    {
      // Only the host acts; a client just logs the stranger. The ban comes first, so the machine
      // is already barred when it is cut off.
      m_Session->BanMachine(machineId);
      m_Session->KickMachine(machineId);
    }
  }
  KLOG(LOG_GAME) << "PlrArrived3: Local player is " << LocalLogText() << std::endl;
}

void CIngameLobby::PlayerLeft(const CString& name, int32_t machineId)
{
  KLOG(LOG_GAME) << "Player left " << name << " " << machineId << std::endl;
  KLOG(LOG_GAME) << "PlrLeft:Local player is " << LocalLogText() << std::endl;
  CLobbyHumanItem* row = FindRow(name);
  // A kicked player has lost his row in RemovePlayer, so the later departure of his machine ends
  // here and he is not awaited again.
  if (row == nullptr)
  {
    KLOG(LOG_GAME) << "PlrLeft:Local player is " << LocalLogText() << std::endl;
    return;
  }
  KLOG(LOG_GAME) << "Found player " << name << std::endl;
  // Awaited again, which disables the start button at the next update. The test avoids a second
  // entry, of which ForgetAwaited would remove only one.
  if (!IsAwaited(name))
    m_Awaited.push_back(name);
  // A machine that left holds nothing: its player's country may go to the AI, and he may come back.
  if (CCurrentGameState* state = CCurrentGameState::GetExisting())
    for (const CPlayer& player : state->GetPlayers())
      if (player.GetName() == name && player.GetMachineId() == machineId)
        const_cast<CPlayer&>(player).SetMachineId(-1);
  if (CButton* shield = row->GetShield())
    shield->SetState(SHIELD_AWAITED);
}

void CIngameLobby::OnSessionInfo(int32_t code)
{
  switch (code)
  {
  case SESSION_EVENT_CLIENT_LEFT:
  {
    const CCurrentGameState* state = CCurrentGameState::GetExisting();
    if (m_Session == nullptr || state == nullptr)
      break;
    for (const int32_t machine : m_Session->TakeLostMachines())
    {
      const CPlayer& player = state->FindPlayerByMachine(machine);
      // No player holds this machine, as with one turned away as a stranger, so there is no
      // departure to post.
      if (player.GetMachineId() == -1)
        continue;
      AddStatus("LOST_PLAYER");
      m_Session->PostCommand(std::make_unique<CPlayerConnected>(player.GetName(), machine, false, this));
      // Only queued: the country can go to the AI once the departure posted above has run.
      m_HandOver.push_back(player.GetCountry());
    }
    break;
  }
  case SESSION_EVENT_CONNECTION_LOST:
    AddStatus("SERVER_LOST");
    m_Awaited.clear();
    break;
  case SESSION_EVENT_DISCONNECTED:
    AddStatus("BANNED");
    // Stops Update from trying to connect again after the host has cut this machine off.
    m_Connected = true;
    break;
  default:
    break;
  }
}

void CIngameLobby::OnKick(CButton* button)
{
  CGuiListbox* list = GetPlayerList();
  // The rows share one observer, so the kicked player is found by comparing each row's button with
  // the one pressed.
  for (int32_t index = 0; list != nullptr && index < list->GetItemCount(); ++index)
    if (auto* row = dynamic_cast<CLobbyHumanItem*>(list->GetItem(index)); row != nullptr && row->GetKickButton() == button)
    {
      // The row and its button go at the next update, not inside the button's own notice.
      m_Kicked.push_back(row->GetPlayerName());
      return;
    }
}

void CIngameLobby::RemovePlayer(CString name)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  // Stays -1 for a player who is not connected; he loses his place in the game, but there is no
  // machine to ban or kick.
  int32_t machine = -1;
  if (state != nullptr)
    for (const CPlayer& player : state->GetPlayers())
      if (player.GetName() == name)
        machine = player.GetMachineId();
  KLOG(LOG_GAME) << "Player removed " << name << " " << machine << std::endl;
  KLOG(LOG_GAME) << "RemPlr: Local player is " << LocalLogText() << std::endl;
  // Only the host cuts a machine off, and never its own.
  if (!IsHost() || name == m_LocalName)
    return;
  ForgetAwaited(name);
  // Removing the last missing player completes the party just as his arrival would have done.
  if (m_Awaited.empty())
    AddStatus("ALL_PLAYERS_HERE");
  if (CLobbyHumanItem* row = FindRow(name))
  {
    KLOG(LOG_GAME) << "Player " << name << " found" << std::endl;
    // Taken off while the button still exists, since the row's window is destroyed just below.
    if (CButton* kick = row->GetKickButton())
      kick->RemoveObserver(&m_KickObserver);
    if (std::unique_ptr<CStandardlistboxItem> removed = GetPlayerList()->RemoveItem(row, true))
    {
      removed->Hide();
      removed->DestroyWindow();
    }
    // Read before the removal is posted: the lookup goes through the state's player list, where
    // the name may be gone once the command has run.
    const CCountryTag country = CountryOfPlayer(name);
    if (machine != -1)
    {
      m_Session->BanMachine(machine);
      m_Session->KickMachine(machine);
    }
    m_Session->PostCommand(std::make_unique<CAddPlayer>(name, machine, false));
    m_HandOver.push_back(country);
  }
  KLOG(LOG_GAME) << "RemPlr2: Local player is " << LocalLogText() << std::endl;
}

void CIngameLobby::OnChatEnter()
{
  CEditBox* edit = m_Window != nullptr ? m_Window->GetEditBox("lobby_chat_edit") : nullptr;
  // With a controller its current session is used, even if that is null; m_Session serves only
  // when there is no controller.
  CSession* session = m_Controller != nullptr ? m_Controller->GetSession() : m_Session;
  if (edit == nullptr || session == nullptr || m_Chat == nullptr)
    return;
  const CString line = CString(edit->GetBuffer().GetRawText().c_str()).Trim();
  if (line.IsEmpty())
    return;
  // The line is not added to the chat log here; it travels as a command that carries the chat
  // buffer.
  session->PostCommand(std::make_unique<CChatMessageCommand>(std::make_unique<CStandardChatMessage>(line, m_LocalName),
                                                             m_Chat, CString()));
  edit->Clear(CString());
}

void CIngameLobby::AddChatLine(CChatMessage* message)
{
  KLOG(LOG_GAME) << "Onchat:Local player is " << LocalLogText() << std::endl;
  CGuiListbox* chat = m_Window != nullptr ? m_Window->GetListbox("chatlog") : nullptr;
  if (chat == nullptr || message == nullptr)
    return;
  // One message may fill several rows: a text wrapped into three lines adds three items. Only the
  // text is used, so the message may be gone after the call.
  for (const CString& line : WrapChatLines(m_Gui, m_Graphics, CHAT_ROW_TEMPLATE, message->GetDisplayText()))
  {
    auto row = std::make_unique<CStandardlistboxItem>(m_Gui, 0, CHAT_ROW_TEMPLATE);
    if (CTextBox* box = row->GetWindow() != nullptr ? row->GetWindow()->GetTextBox("messagelogtext") : nullptr)
      box->SetText(line);
    chat->AddItem(std::move(row), true);
  }
  // Once, after the last row, so that the end of a long message is in view.
  chat->ScrollToEnd();
}

void CIngameLobby::OnStart()
{
  // Checked again here because the button's state dates from the last update, and a player may
  // have left since.
  if (!IsHost() || !m_Awaited.empty())
    return;
  m_Session->PostCommand(std::make_unique<CStartGame>());
  // From here on the session's events no longer reach the lobby, so a machine lost during the
  // start is not handled as a departure from it.
  ObserveSession(false);
}

void CIngameLobby::OnBack()
{
  if (m_Controller != nullptr)
    m_Controller->EndGame();
}
