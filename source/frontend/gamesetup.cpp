/*
 * Runs the room in which a game is set up: a bookmark or save is chosen, players pick countries,
 * and the host starts. User actions mostly become commands posted to the front end's session, and
 * the outcome comes back through calls such as SelectBookmark, OnPlayerAdded and OnGameReset.
 * Update drives the rest frame by frame: it moves a save transfer along, follows the game state's
 * date, and prepares the launch once a start is requested and CanStart agrees. The flags
 * m_Transferring and m_SaveLoaded tie choosing, sending and loading a save together. Hooks on
 * widgets, session and chat buffer use glues that are members of the room, so they have to come
 * off before it goes.
 */
#include "frontend/gamesetup.h"

#include "app/application.h"
#include "audio/sound.h"
#include "commands/chatmessage.h"
#include "commands/controlcommands.h"
#include "commands/setupcommands.h"
#include "config/defines.h"
#include "config/directorysettings.h"
#include "config/settings.h"
#include "core/exception.h"
#include "core/log.h"
#include "country/country.h"
#include "events/victoryconditions.h"
#include "files/virtualfilesystem.h"
#include "frontend/frontend.h"
#include "frontend/humanitem.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/torgraphics.h"
#include "gui/button.h"
#include "gui/chatmessage.h"
#include "gui/checkbox.h"
#include "gui/editbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/guitype.h"
#include "gui/listbox.h"
#include "gui/packedposition.h"
#include "gui/scrollbar.h"
#include "gui/textbox.h"
#include "gui/tooltipspritebutton.h"
#include "history/bookmarks.h"
#include "history/historydatabase.h"
#include "ingame/idlesession.h"
#include "ingame/saving.h"
#include "ingame/tordialog.h"
#include "log/logcategories.h"
#include "net/session.h"
#include "nuclear/doomsdayclock.h"
#include "province/province.h"
#include "screens/chatlines.h"
#include "script/id.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "state/currentgamestate.h"
#include "state/savereader.h"
#include "system/clock.h"
#include "system/mouse.h"
#include "system/systeminterface.h"
#include "core/random.h"
#include "text/localisedtext.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace
{
constexpr int32_t DISCONNECT_WAIT = 3000;
constexpr const char* LAUNCH_SESSION_NAME = "Launch";
// What the map shows once a save is loaded.
constexpr uint32_t LOADED_LAYER_MASK = 0xFF9A;
constexpr int32_t LOADED_MAP_MODE = 2;

CString Localised(const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

// Puts x in the low 16 bits and y above them. The mask matters for a negative x: -1 and 2 give
// 0x0002FFFF, while without it the sign bits of x would overwrite y.
uint32_t Packed(int32_t x, int32_t y)
{
  return (static_cast<uint32_t>(x) & 0xFFFF) | (static_cast<uint32_t>(y) << 16);
}

// Dereferences without a test, so the game state has to exist. LeaveLobbyGame, which may run after
// the state is gone, asks GetExisting instead.
CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }

// A missing gui, an unknown name and a type that is no position all give the default point, so
// callers need no test of their own.
CPoint<int32_t> PositionOf(CGui* gui, const char* name)
{
  const auto* type = gui != nullptr ? dynamic_cast<const CPositionType*>(gui->GetType(name)) : nullptr;
  return type != nullptr ? type->GetPosition() : CPoint<int32_t>();
}

CCheckBox* CheckBoxOf(const CFixedWindow* window, const char* name)
{
  return window != nullptr ? dynamic_cast<CCheckBox*>(window->GetCheckBox(name)) : nullptr;
}

// Does nothing when the window or the text box is missing, so a layout may leave a label out.
void SetText(const CFixedWindow* window, const char* name, const CString& text)
{
  if (CTextBox* box = window != nullptr ? window->GetTextBox(name) : nullptr)
    box->SetText(text);
}
} // namespace

// --- Bookmark rows ---

CBookmarkEntry::CBookmarkEntry(CGui* gui, CBookmark* bookmark, CGameSetup* room)
    : CStandardlistboxItem(gui, 0, TEMPLATE), m_Bookmark(bookmark), m_Room(room),
      m_Observer(this, &CBookmarkEntry::OnClick)
{
  if (CButton* button = GetButton())
  {
    // The glue is a member of the row, so the destructor has to take it off the button again.
    button->AddObserver(&m_Observer);
    // A bookmark without an icon keeps the sprite of the row's template.
    if (!bookmark->GetIcon().IsEmpty())
      button->SetSpriteType(bookmark->GetIcon());
  }
  SetText(GetWindow(), "title", bookmark->GetName());
  SetText(GetWindow(), "date", bookmark->GetDate().ToLongText());
}

CBookmarkEntry::~CBookmarkEntry()
{
  if (CButton* button = GetButton())
    button->RemoveObserver(&m_Observer);
}

CButton* CBookmarkEntry::GetButton() const { return GetWindow() != nullptr ? GetWindow()->GetButton("bookmark") : nullptr; }

// Changes nothing in the room itself: the click only posts the choice to the session, and without
// a session it has no effect. The row keeps a bare pointer to its bookmark, which has to outlive
// the row.
void CBookmarkEntry::OnClick()
{
  if (CSession* session = m_Room->GetSession())
    session->PostCommand(std::make_unique<CSelectBookmark>(*m_Bookmark));
}

// --- Save rows ---

CSavegameItem::CSavegameItem(CGui* gui, const CString& fileName, CGameSetup* room)
    : CStandardlistboxItem(gui, 0, TEMPLATE), m_FileName(fileName), m_Room(room),
      m_Observer(this, &CSavegameItem::Select)
{
  // Cuts at the first place the extension occurs, even if that is in the middle of the name. The
  // uncut name stays in m_FileName, which is what paths are built from and what is compared with
  // m_ChosenSave.
  const size_t cut = fileName.GetStdString().find(CGameSetup::SAVE_EXTENSION);
  m_Title = cut == std::string::npos ? fileName : CString(fileName.GetStdString().substr(0, cut).c_str());
  // The prefix goes into the text box only; m_Title stays plain.
  SetText(GetWindow(), "title", CString("\xA7I") + m_Title);
  ReadHead(GetSavePath(fileName));
}

CSavegameItem::~CSavegameItem()
{
  if (m_Hooked)
    if (CButton* shield = GetWindow() != nullptr ? GetWindow()->GetButton("shield") : nullptr)
      shield->RemoveObserver(&m_Observer);
}

// Fills in as much of the row as the save's head gives. Without a date the row shows its title
// alone; with a date but no country tag it shows both, and the shield is left without an observer.
// A read failure is logged, and the row stays in the list either way.
void CSavegameItem::ReadHead(const CString& path)
{
  SSaveHead head;
  CString failure;
  ReadSaveHead(path, head, &failure);
  if (!failure.IsEmpty())
    KLOG(LOG_ERROR) << "Save game " << path << " cannot be read: " << failure << std::endl;
  if (!head.hasDate)
    return;
  m_Date = head.date;
  SetText(GetWindow(), "date", m_Date.ToLongText());
  if (head.tag.IsEmpty())
    return;
  m_Country = CCountryDataBase::GetInstance()->GetCountryByTag(head.tag.GetCharPtr());
  // The shield shows no flag yet: the flags come with the country shields of the interface.
  if (CButton* shield = GetWindow() != nullptr ? GetWindow()->GetButton("shield") : nullptr)
  {
    shield->AddObserver(&m_Observer);
    // Remembered so that the destructor takes the glue off only where it was put on.
    m_Hooked = true;
  }
}

CCheckBox* CSavegameItem::GetCheckBox() const { return CheckBoxOf(GetWindow(), "save_game"); }

void CSavegameItem::SetSelected(bool selected)
{
  CStandardlistboxItem::SetSelected(selected);
  // Decides which way Select goes the next time it is called.
  m_Chosen = selected;
}

// Works in two stages. On a row not yet chosen it checks the box, whose observer leads to
// OnSaveGameChecked and so to loading the save. On a chosen row with a valid country it acts as a
// click on that country's capital, so the nation asked for is whoever owns the capital now.
// LoadReadSave calls it for this second stage after a single-player load.
void CSavegameItem::Select()
{
  const CCountry* country = m_Country.GetCountry();
  CProvince* capital = country != nullptr ? State().GetProvince(country->GetCapitalId()) : nullptr;
  if (m_Chosen && m_Country.IsValid())
  {
    if (capital != nullptr)
    {
      m_Room->OnProvinceClicked(capital);
      m_Room->GetFrontEnd()->CenterOnProvince(capital);
    }
    return;
  }
  // Also reached by a chosen row without a valid country; its box is normally checked already, and
  // then nothing happens.
  CCheckBox* box = GetCheckBox();
  if (box != nullptr && !box->IsChecked())
    box->Check();
}

// --- The room ---

CGameSetup::CGameSetup(CFrontEnd* frontEnd, CFixedWindow* lobbyWindow)
    : CFrontEndView(frontEnd), m_LobbyWindow(lobbyWindow), m_BackObserver(this, &CGameSetup::OnBack),
      m_PlayObserver(this, &CGameSetup::OnPlay), m_SavedTabObserver(this, &CGameSetup::OnSavedGameTab),
      m_NewTabObserver(this, &CGameSetup::OnNewGameTab), m_PlayerShieldObserver(this, &CGameSetup::OnShieldClicked),
      m_ShortcutShieldObserver(this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               &CGameSetup::OnShortcutShieldClicked),
      m_SaveCheckObserver(this, nullptr, nullptr, nullptr, nullptr, nullptr, &CGameSetup::OnSaveGameChecked),
      m_KickObserver(this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &CGameSetup::OnKickClicked),
      m_BanObserver(this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &CGameSetup::OnBanClicked),
      m_ChatReturnObserver(this, nullptr, nullptr, &CGameSetup::OnChatReturn),
      m_ChatObserver(this, &CGameSetup::OnChatMessage)
{
  // The lobby window's own file is the front end's layout, whose reload rebuilds every view, this one too.
  ReloadRegistry::Add(OPTIONS_FILE, this);
  // The session is reached through the front end and may be absent, in which case the first
  // machine id stands in. Activate builds this record again, because name and session can change
  // between construction and entry.
  const CSession* session = GetSession();
  m_LocalPlayer = CPlayer(frontEnd->GetPendingGame().playerName,
                          session != nullptr ? session->GetMachineId() : CSession::FIRST_MACHINE_ID);
  // Without defines both dates keep their default values. They bound the date a bookmark may set,
  // and the start date is the one ResetWorld returns to.
  if (const CDefines* defines = GetDefines())
  {
    m_StartDate = defines->GetStartDate();
    m_EndDate = defines->GetEndDate();
  }
  Hook();
  m_Options.CreateWindow();
  m_Options.RefreshOptionTexts();
}

CGameSetup::~CGameSetup()
{
  // Session, chat buffer, shields and window all hold pointers to this room or its glues, so each
  // is released here before the members are destroyed.
  LeaveLobbyGame();
  ReloadRegistry::Remove(OPTIONS_FILE, this);
  ReleaseShields();
  Unhook();
}

// Asked for afresh each time, because PrepareLaunch and ResetSession replace the front end's
// session. A pointer taken before either call must not be used after it.
CSession* CGameSetup::GetSession() const { return GetFrontEnd()->GetGameSession(); }

CButton* CGameSetup::Button(const char* name) const
{
  return m_LobbyWindow != nullptr ? m_LobbyWindow->GetButton(name) : nullptr;
}

CFixedWindow* CGameSetup::Window(const char* name) const
{
  return m_LobbyWindow != nullptr ? m_LobbyWindow->GetWindow(name) : nullptr;
}

CGuiListbox* CGameSetup::GetBookmarkList() const
{
  const CFixedWindow* bookmarks = Window("bookmarks");
  return bookmarks != nullptr ? bookmarks->GetListbox("bookmarks_list") : nullptr;
}

CGuiListbox* CGameSetup::GetSaveList() const
{
  const CFixedWindow* saves = Window("save_games");
  return saves != nullptr ? saves->GetListbox("save_games_list") : nullptr;
}

// Puts the glues on the current lobby window. Unhook mirrors it widget by widget, so anything
// hooked here has to be released there as well. It runs at construction and again when
// OnFileChanged has built a new window.
void CGameSetup::Hook()
{
  if (m_LobbyWindow == nullptr)
    return;
  for (const auto& [name, glue] : {std::pair{"back_button", &m_BackObserver}, std::pair{"play_button", &m_PlayObserver},
                                   std::pair{"savedgame_tab", &m_SavedTabObserver},
                                   std::pair{"newgame_tab", &m_NewTabObserver}})
    if (CButton* button = Button(name))
      button->AddObserver(glue);
  m_LobbyWindow->SetScope(SCOPE);
  if (const CFixedWindow* single = Window("singleplayer"))
    if (CButton* shield = single->GetButton("player_shield"))
      shield->AddObserver(&m_PlayerShieldObserver);
  if (CEditBox* edit = GetChatEdit())
    edit->GetBuffer().AddObserver(&m_ChatReturnObserver);
}

void CGameSetup::Unhook()
{
  // The interface may have destroyed the window before the room goes. The pointer is only compared
  // with the known objects first, and the widgets are looked up if it is still among them.
  if (m_LobbyWindow == nullptr || g_Gui == nullptr || !g_Gui->IsKnownObject(m_LobbyWindow))
    return;
  for (const auto& [name, glue] : {std::pair{"back_button", &m_BackObserver}, std::pair{"play_button", &m_PlayObserver},
                                   std::pair{"savedgame_tab", &m_SavedTabObserver},
                                   std::pair{"newgame_tab", &m_NewTabObserver}})
    if (CButton* button = Button(name))
      button->RemoveObserver(glue);
  if (const CFixedWindow* single = Window("singleplayer"))
    if (CButton* shield = single->GetButton("player_shield"))
      shield->RemoveObserver(&m_PlayerShieldObserver);
  if (CEditBox* edit = GetChatEdit())
    edit->GetBuffer().RemoveObserver(&m_ChatReturnObserver);
  // The rows hook the room's glues and point at the room: they go with it.
  for (CGuiListbox* list : {GetBookmarkList(), GetSaveList(), GetPlayerList()})
    if (list != nullptr)
      list->DeleteAllItems();
}

// Each shield is checked against the interface's known objects before it is touched, since it may
// have been destroyed elsewhere. The list is emptied in any case, so no stale pointer stays
// behind.
void CGameSetup::ReleaseShields()
{
  for (CTooltipSpriteButton* shield : m_Shields)
    if (g_Gui != nullptr && g_Gui->IsKnownObject(shield))
    {
      shield->RemoveObserver(&m_ShortcutShieldObserver);
      shield->Hide();
      shield->Destroy();
    }
  m_Shields.clear();
}

// Rebuilds the room's lists for a new game. A client leaves the world alone and waits for the
// host's commands; a host or single player goes on to ResetWorld, which sets the date and posts
// the first bookmark.
void CGameSetup::Reset()
{
  m_StartName = CString();
  if (CGuiListbox* players = GetPlayerList())
  {
    players->DeleteAllItems();
    players->Hide();
  }
  if (CGuiListbox* chat = GetChatLog())
    chat->DeleteAllItems();
  if (CGuiListbox* list = GetBookmarkList())
  {
    list->DeleteAllItems();
    // The rows keep the address of each bookmark, hence the loop by reference: the address of a
    // copy would be dead as soon as the row was built.
    for (CBookmark& bookmark : ::GetBookmarkList())
    {
      auto entry = std::make_unique<CBookmarkEntry>(GetFrontEnd()->GetGui(), &bookmark, this);
      // Clients follow the host's choice.
      if (GetMultiplayerMode() == 2)
        if (CButton* button = entry->GetButton())
          button->Disable();
      entry->Deselect();
      list->AddItem(std::move(entry), true);
    }
  }
  ClearBookmark();
  if (m_LobbyWindow != nullptr)
  {
    m_LobbyWindow->Hide();
    m_LobbyWindow->SetScope(SCOPE);
  }
  m_ChosenSave = CString();
  if (GetMultiplayerMode() != 2)
    ResetWorld();
}

void CGameSetup::ResetWorld()
{
  m_StartName = CString();
  m_ChosenDate = m_StartDate;
  CCurrentGameState& state = State();
  // History is run from the date the state holds now to the start date, so this has to come before
  // SetCurrentDate overwrites the first of the two.
  GetHistoryDatabase()->ExecuteHistory(state.GetCurrentDate(), m_ChosenDate);
  state.SetCurrentDate(m_ChosenDate);
  state.RefreshAllCountries();
  if (CTorGraphicalMap* map = GetFrontEnd()->GetGraphicalMap())
  {
    map->ResetMapMode();
    map->RefreshAll();
    map->RefreshMapColors(true);
  }
  // Puts back the front end's own layers and map mode, which RefreshAfterLoad replaces once a save
  // is loaded.
  CMapRenderingOptions& options = GetSettings()->GetMapRenderingOptions();
  options.SetLayerMask(CFrontEnd::LAYER_MASK);
  options.SetMode(CFrontEnd::MAP_MODE);
  CSession* session = GetSession();
  // The emptiness test guards GetHeadData. With no bookmarks the world simply stays at the start
  // date.
  if (session != nullptr && !::GetBookmarkList().IsEmpty())
    session->PostCommand(std::make_unique<CSelectBookmark>(::GetBookmarkList().GetHeadData()));
}

void CGameSetup::Activate()
{
  m_StartName = CString();
  m_LobbySession = GetFrontEnd()->GetSecondSession();
  if (const CApplication* application = ::GetApplication())
    SetText(m_LobbyWindow, "checksum", application->GetVersion().ToString());
  RefreshWorldYear();
  CSession* session = GetSession();
  CEditBox* edit = m_LobbyWindow != nullptr ? m_LobbyWindow->GetEditBox("lobby_chat_edit") : nullptr;
  if (GetMultiplayerMode() == 0)
  {
    // Only single player connects here. A network game arrives with a session that was set up
    // before the room is entered.
    if (session != nullptr)
      session->Connect(0);
    if (edit != nullptr)
    {
      edit->Disable();
      edit->Hide();
    }
  }
  else if (edit != nullptr)
  {
    edit->Enable();
    edit->Show();
  }
  // Has to come before JoinAsPlayer, which announces the player under the name in this record.
  m_LocalPlayer = CPlayer(GetFrontEnd()->GetPendingGame().playerName,
                          session != nullptr ? session->GetMachineId() : CSession::FIRST_MACHINE_ID);
  JoinAsPlayer();
  m_Options.RefreshOptions();
}

void CGameSetup::Show()
{
  if (CFixedWindow* main = GetFrontEnd()->GetMainWindow())
    main->Hide();
  if (m_LobbyWindow == nullptr)
    return;
  m_LobbyWindow->Show();
  if (GetMultiplayerMode() == 0)
    if (CEditBox* edit = m_LobbyWindow->GetEditBox("lobby_chat_edit"))
      edit->Hide();
  if (CGuiListbox* chat = GetChatLog())
    chat->ScrollToEnd();
  // The nation panel that shows the list alone is still to come: a network game shows it with the room.
  if (CGuiListbox* players = GetPlayerList(); players != nullptr && GetMultiplayerMode() != 0)
    players->Show();
  // Each showing begins on the bookmarks tab. For a host with a save still chosen, this call also
  // posts a reset of the game.
  OnNewGameTab();
  for (const char* name : {"savedgame_tab", "newgame_tab"})
    if (CButton* tab = Button(name))
    {
      // A client follows the host's choice between a save and a new game, so both tabs are dead
      // for him.
      if (GetMultiplayerMode() == 2)
        tab->Disable();
      else
        tab->Enable();
    }
  // The shortcut shields are not part of the lobby window, so they are shown here and hidden in
  // Hide separately.
  for (CTooltipSpriteButton* shield : m_Shields)
    shield->Show();
  m_Options.Show();
}

void CGameSetup::Hide()
{
  if (m_LobbyWindow != nullptr)
    m_LobbyWindow->Hide();
  GetFrontEnd()->RestoreMenuScreen();
  for (CTooltipSpriteButton* shield : m_Shields)
    shield->Hide();
  m_Options.Hide();
}

// Replaces the lobby window after its layout has changed. The old one is hidden and unhooked while
// it still exists, then destroyed, and the new one is hooked in its place. False means there is no
// interface or the window could not be created; m_LobbyWindow is then null, which the lookups in
// this class accept.
bool CGameSetup::OnFileChanged()
{
  CGui* gui = GetFrontEnd()->GetGui();
  if (gui == nullptr)
    return false;
  Hide();
  Unhook();
  if (m_LobbyWindow != nullptr && gui->IsKnownObject(m_LobbyWindow))
    m_LobbyWindow->Destroy();
  m_LobbyWindow = gui->CreateWindow(CFrontEnd::LOBBY_WINDOW);
  // The front end keeps a pointer to the window too and would otherwise go on using the destroyed
  // one. A null is passed on as well.
  GetFrontEnd()->SetLobbyWindow(m_LobbyWindow);
  if (m_LobbyWindow == nullptr)
    return false;
  if (GetMultiplayerMode() == 0)
    if (CEditBox* edit = m_LobbyWindow->GetEditBox("lobby_chat_edit"))
      edit->Hide();
  Hook();
  m_StartName = CString();
  m_LobbySession = GetFrontEnd()->GetSecondSession();
  if (const CApplication* application = ::GetApplication())
    SetText(m_LobbyWindow, "checksum", application->GetVersion().ToString());
  RefreshWorldYear();
  m_LobbyWindow->Show();
  m_Options.CreateWindow();
  m_Options.RefreshOptions();
  return true;
}

void CGameSetup::RefreshWorldYear()
{
  LocalisedText text = GetText(TEXT_TAG, "WORLD_YEAR");
  text.SetArgument("YEAR", m_ChosenDate.GetYear());
  // The day of the month counts from 0, so the first day is shown as 1.
  text.SetArgument("DAY", m_ChosenDate.GetDayOfMonth() + 1);
  text.SetArgument("MONTH", m_ChosenDate.GetMonthName(false));
  text.SetArgument("NAME", GetStartName());
  SetText(m_LobbyWindow, "year_label", text.ToString(GetDisplayGrammar()));
  // The frames run against the clock: a value of 5 shows frame 12, and a value of 6 shows frame
  // 11.
  if (CIcon* clock = m_LobbyWindow != nullptr ? m_LobbyWindow->GetIcon("front_doomsday_clock") : nullptr)
    clock->SetFrame(17 - CDoomsdayClock::Get());
  m_NationPanelDirty = true;
}

void CGameSetup::RefreshOptionTexts() { m_Options.RefreshOptionTexts(); }

void CGameSetup::Update()
{
  // Keeps the lobby server's launch alive only for games that were arranged through it.
  if (m_LobbySession != nullptr)
    m_LobbyLaunch.KeepAlive();
  // Goes before the date and the start test. A save that finishes loading in this frame then shows
  // its own date at once, and CanStart sees the present state of the transfer.
  UpdateTransfer();
  m_ChosenDate = State().GetCurrentDate();
  RefreshWorldYear();
  // The world-year step raises the flag on every update, so the panel follows the game state frame by frame.
  if (m_NationPanelDirty)
  {
    m_NationPanelDirty = false;
    RefreshNationPanel();
  }
  const CSession* session = GetSession();
  // One answer serves both the button and the start below. The button also needs this machine to
  // be the server, whereas a requested start goes ahead on any machine. The test for a launch
  // already requested keeps PrepareLaunch from running again in later frames.
  const bool start = CanStart();
  if (CButton* play = Button("play_button"))
  {
    if (start && session != nullptr && session->IsServer())
      play->Enable();
    else
      play->Disable();
  }
  // The request stays raised until the start can go ahead.
  if (GetFrontEnd()->IsStartRequested() && start && !GetFrontEnd()->IsLaunchRequested())
    PrepareLaunch();
}

// Holds when no save is under way, there is at least one player, and each player has a country
// that exists in the current world. The last test matters after a change of date or save, when a
// country picked earlier may be gone.
bool CGameSetup::CanStart() const
{
  if (m_Transferring)
    return false;
  const CList<CPlayer>& players = State().GetPlayers();
  if (players.IsEmpty())
    return false;
  for (const CPlayer& player : players)
  {
    const CCountry* country = player.GetCountry().GetCountry();
    if (player.GetCountry().IsNull() || country == nullptr || !country->Exists())
      return false;
  }
  return true;
}

// Gives the text for the first obstacle found, or an empty one for none. The player count is
// tested first: in a network game a lone player without a country reads MP_FEW_PLAYERS, not
// NOT_SELECT.
CString CGameSetup::FirstFailure() const
{
  const CList<CPlayer>& players = State().GetPlayers();
  if (GetMultiplayerMode() != 0 && players.GetSize() < 2)
    return Localised("MP_FEW_PLAYERS");
  for (const CPlayer& player : players)
  {
    if (player.GetCountry().IsNull())
      return Localised("NOT_SELECT");
    const CCountry* country = player.GetCountry().GetCountry();
    if (country == nullptr || !country->Exists())
    {
      LocalisedText text = GetText(TEXT_TAG, "NOT_EXIST");
      text.SetArgument("TAG", player.GetCountry().GetName());
      return text.ToString(GetDisplayGrammar());
    }
  }
  return CString();
}

SToolTipText CGameSetup::GetToolTip(CGuiObject* element)
{
  SToolTipText result;
  if (element == nullptr)
    return result;
  const CString name = element->GetName();
  if (name == "play_button")
    result.title = FirstFailure();
  else if (name == "button_kick")
    result.title = Localised("TIP_KICK");
  else if (name == "button_ban")
    result.title = Localised("TIP_BAN");
  else if (name == "shield")
  {
    // Other widgets may also be called "shield", as the save rows' are, so the pointer decides.
    // Only one found in m_Shields has a country, at the same index in m_BookmarkCountries.
    const auto found = std::find(m_Shields.begin(), m_Shields.end(), element);
    const size_t index = static_cast<size_t>(found - m_Shields.begin());
    if (found != m_Shields.end() && index < m_BookmarkCountries.size() && m_BookmarkCountries[index].IsValid())
    {
      LocalisedText text = GetText(TEXT_TAG, "SHORTCUT_SHIELD");
      text.SetArgument("TAG", m_BookmarkCountries[index].GetName());
      result.title = text.ToString(GetDisplayGrammar());
    }
  }
  return result;
}

void CGameSetup::RefreshNationPanel() { m_NationPanel.Refresh(); }

void CGameSetup::OnCountryControllerSet(const CPlayer& player) { m_NationPanel.OnCountryControllerSet(player); }

// Gathers what the machines have to agree on and posts it, with the start command last. Seed,
// victory conditions and rules go into the session ahead of the start that relies on them.
void CGameSetup::OnPlay()
{
  // A game arranged through the lobby server starts when the server has recorded its launch ("gamelaunched").
  if (m_LobbySession != nullptr)
  {
    // Ends the click here. OnGameLaunched posts the seed, rules and start when the launch comes
    // back.
    m_LobbyLaunch.Launch();
    return;
  }
  CSession* session = GetSession();
  if (session == nullptr)
    return;
  m_Options.Hide();
  m_Options.ApplyOptions();
  // Alone, the clock's seconds seed the game; in a network game the host hands on its generator as it stands.
  // The AI's seed is the host's choice too, which every machine takes from the command.
  const int32_t clockSeed = ClockSeed();
  int32_t seed = GetRandomSeed();
  int32_t count = GetRandomCount();
  // A loaded game goes on with both generators as its save left them, or it would part from the game that was saved
  // on its first draw.
  if (State().IsLoadedFromSave())
    session->PostCommand(std::make_unique<CSetRandomSeed>(seed, count));
  else
  {
    if (!State().IsMultiplayer())
    {
      seed = clockSeed;
      count = 0;
    }
    session->PostCommand(std::make_unique<CSetRandomSeed>(seed, count, clockSeed));
    // The choice made at the history date may differ between machines that drew before their generators
    // met; the host's holds everywhere.
    if (session->IsServer())
      State().GetVictoryConditions().SendChosenConditions(*session);
  }
  PostGameRules(*session);
  session->PostCommand(std::make_unique<CLobbyStartGame>());
}

// Does the posting that OnPlay leaves out for a lobby game. Unlike OnPlay, a new game here takes
// the clock's seconds although it is a network game, with the draw count at 0.
void CGameSetup::OnGameLaunched()
{
  CSession* session = GetSession();
  if (session == nullptr)
    return;
  // A loaded game goes on with its saved generators, as from Play; a new one takes the clock's seconds.
  if (State().IsLoadedFromSave())
    session->PostCommand(std::make_unique<CSetRandomSeed>(GetRandomSeed(), GetRandomCount()));
  else
  {
    const int32_t clockSeed = ClockSeed();
    session->PostCommand(std::make_unique<CSetRandomSeed>(clockSeed, 0, clockSeed));
    if (session->IsServer())
      State().GetVictoryConditions().SendChosenConditions(*session);
  }
  PostGameRules(*session);
  session->PostCommand(std::make_unique<CLobbyStartGame>());
}

// Going through 64 bits drops the fraction and then wraps, where a direct conversion of a time too
// large for 32 bits would be undefined. So 125.9 gives 125, and 3000000000 gives -1294967296.
int32_t CGameSetup::ClockSeed() { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(GetTime()))); }

void CGameSetup::PostGameRules(CSession& session)
{
  // The host's player's settings become the game's rule on every machine.
  session.PostCommand(std::make_unique<CSetStatisticsCompression>(GetSettings()->IsStatisticsCompression()));
}

// Called from Update when a requested start can go ahead. Single player leaves the room's session
// and gets a fresh local one; a network game keeps the session it has. The launch request comes
// last, when session and multiplayer flag are in place for it.
void CGameSetup::PrepareLaunch()
{
  const int32_t mode = GetMultiplayerMode();
  // A network game's session goes on until the in-game lobby's own session takes its place: a host that left it here
  // could cut off a client that has yet to run the start.
  if (CSession* session = GetSession(); session != nullptr && mode == 0)
    session->Disconnect(DISCONNECT_WAIT);
  if (mode == 0)
    GetFrontEnd()->SetGameSession(new CSession(LAUNCH_SESSION_NAME, INITIAL_SESSION_ADDRESS, SESSION_KIND_LOCAL,
                                               INITIAL_SESSION_PORT, INITIAL_SESSION_CONNECTIONS, 0, 0, CVersion()));
  State().SetMultiplayer(mode != 0);
  GetFrontEnd()->RequestLaunch();
}

// Serves both the back button and the dialog shown to a player who was removed. The room stops
// observing first, so neither its own removal nor the disconnect is reported to it.
void CGameSetup::OnBack()
{
  m_Options.Hide();
  m_Options.ApplyOptions();
  LeaveLobbyGame();
  CSession* session = GetSession();
  if (session != nullptr)
  {
    session->PostCommand(std::make_unique<CAddPlayer>(m_LocalPlayer.GetName(), m_LocalPlayer.GetMachineId(), false));
    // Rebuilt from name and machine id alone, so nothing else from the game being left is carried
    // along.
    m_LocalPlayer = CPlayer(m_LocalPlayer.GetName(), m_LocalPlayer.GetMachineId());
    // The removal is carried out before the session is left.
    session->ExecuteCommands();
    session->Disconnect(DISCONNECT_WAIT);
  }
  if (GetMultiplayerMode() != 0)
    ResetSession();
  GetFrontEnd()->ResetWorld();
  // A game arranged through the lobby server leads back to the lobby client, and any other to the
  // main menu.
  GetFrontEnd()->SetView(m_LobbySession != nullptr ? CFrontEnd::VIEW_LOBBY_CLIENT : CFrontEnd::VIEW_MAIN_MENU);
}

// Makes sure an idle session stands in the front end. One that already bears the initial name is
// kept; otherwise the old one is disconnected and replaced.
void CGameSetup::ResetSession()
{
  CSession* session = GetSession();
  if (session != nullptr && session->GetName() == INITIAL_SESSION_NAME)
    return;
  if (session != nullptr)
    session->Disconnect(DISCONNECT_WAIT);
  // The release hands the new session over to the front end, so nothing here may delete it.
  GetFrontEnd()->SetGameSession(MakeIdleSession().release());
}

// Asks for the province's owner on behalf of this machine. The command names the wanted country,
// the one the machine's player holds now, and the machine; nothing changes until it is carried
// out. Provinces without an owner pick nothing.
void CGameSetup::OnProvinceClicked(CProvince* province)
{
  if (province == nullptr || province->GetOwner().IsNull())
    return;
  CSession* session = GetSession();
  if (session == nullptr)
    return;
  const int32_t machine = session->GetMachineId();
  session->PostCommand(std::make_unique<CSetCountryControllerCommand>(
      province->GetOwner(), State().FindPlayerByMachine(machine).GetCountry(), machine));
  // A click sound still playing is not started over when clicks come quickly.
  if (CSound* sound = GetSoundDevice(); sound != nullptr && !sound->IsPlayingByName("click"))
    sound->PlayByName("click");
}

void CGameSetup::OnShieldClicked()
{
  const CSession* session = GetSession();
  // The country is read from the game state's player, because m_LocalPlayer is built without one.
  // It only supplies the machine id when there is no session.
  const CCountryTag& tag =
      State().FindPlayerByMachine(session != nullptr ? session->GetMachineId() : m_LocalPlayer.GetMachineId()).GetCountry();
  const CCountry* country = tag.GetCountry();
  if (tag.IsNull() || country == nullptr)
    return;
  if (CProvince* capital = State().GetProvince(country->GetCapitalId()))
    GetFrontEnd()->CenterOnProvince(capital);
}

void CGameSetup::OnShortcutShieldClicked(CButton* shield)
{
  const auto found = std::find(m_Shields.begin(), m_Shields.end(), shield);
  if (found == m_Shields.end())
    return;
  const size_t index = static_cast<size_t>(found - m_Shields.begin());
  // An index without a country gives an empty tag, which the test below logs and refuses.
  const CCountryTag tag = index < m_BookmarkCountries.size() ? m_BookmarkCountries[index] : CCountryTag();
  if (tag.IsNull())
  {
    KLOG(LOG_ERROR) << "Atempted to select an invalid tag using a shortcut." << std::endl;
    return;
  }
  CSession* session = GetSession();
  if (session == nullptr)
    return;
  const int32_t machine = session->GetMachineId();
  session->PostCommand(
      std::make_unique<CSetCountryControllerCommand>(tag, State().FindPlayerByMachine(machine).GetCountry(), machine));
  // A country without a capital is picked all the same; the camera stays.
  const CCountry* country = tag.GetCountry();
  if (CProvince* capital = country != nullptr ? State().GetProvince(country->GetCapitalId()) : nullptr)
    GetFrontEnd()->CenterOnProvince(capital);
}

// Takes the bookmark's name and date and lays out a row of shields for its countries. The date is
// changed by command and only from the server; clients update the name and shields here and get
// the date from the host.
void CGameSetup::SelectBookmark(CBookmark* bookmark)
{
  if (bookmark == nullptr)
    return;
  m_StartName = bookmark->GetName();
  CTorDate date = bookmark->GetDate();
  // Keeps the date between the start and end dates: a bookmark from before the start begins at the
  // start date, and one after the end at the end date.
  if (date < m_StartDate)
    date = m_StartDate;
  if (m_EndDate < date)
    date = m_EndDate;
  CSession* session = GetSession();
  if (session != nullptr && session->IsServer())
    session->PostCommand(std::make_unique<CSetHistoryDate>(date));
  // The name and description go to the chat once the chat is built.
  ReleaseShields();
  m_BookmarkCountries.clear();
  for (const CCountryTag& tag : bookmark->GetCountries())
    m_BookmarkCountries.push_back(tag);
  CGui* gui = GetFrontEnd()->GetGui();
  CPoint<int32_t> screen;
  if (CTorGraphics* graphics = GetFrontEnd()->GetGraphics())
    graphics->GetScreenSize(screen);
  const CPoint<int32_t> position = PositionOf(gui, "shield_position");
  const CPoint<int32_t> offset = PositionOf(gui, "shield_offset");
  const auto count = static_cast<int32_t>(m_BookmarkCountries.size());
  // Centres the row on the screen. With a width of 1920, a position of 0, an offset of 60 and 8
  // countries, x starts at 960 - 240 = 720 and the last shield stands at 1140.
  int32_t x = position.x + screen.x / 2 - (offset.x * count) / 2;
  int32_t y = position.y + screen.y;
  // Shields are added in the order of the countries, so equal indices belong together. If one
  // cannot be created the loop stops, and the shields are then just fewer than the countries.
  for (size_t index = 0; index < m_BookmarkCountries.size() && gui != nullptr; ++index)
  {
    CTooltipSpriteButton* shield = gui->CreateIconButton("shield");
    if (shield == nullptr)
      break;
    shield->Show();
    shield->SetPosition(Packed(x, y));
    // The shield shows no flag yet: the flags come with the country shields of the interface.
    shield->AddObserver(&m_ShortcutShieldObserver);
    shield->SetScope(SCOPE);
    m_Shields.push_back(shield);
    x += offset.x;
    y += offset.y;
  }
  RefreshWorldYear();
}

// Empties shields and countries together, since the click handler and the tooltip match them by
// index. With the name gone, GetStartName falls back to the text for saved games.
void CGameSetup::ClearBookmark()
{
  m_StartName = CString();
  ReleaseShields();
  m_BookmarkCountries.clear();
}

CString CGameSetup::GetStartName() const { return m_StartName.IsEmpty() ? Localised("SAVED_GAMES") : m_StartName; }

void CGameSetup::OnNewGameTab()
{
  if (CButton* saved = Button("savedgame_tab"))
    saved->SetFrame(1);
  if (CButton* fresh = Button("newgame_tab"))
    fresh->SetFrame(2);
  if (CFixedWindow* bookmarks = Window("bookmarks"))
    bookmarks->Show();
  if (CFixedWindow* saves = Window("save_games"))
    saves->Hide();
  // A network game's host that had chosen a save starts every machine from the calendar again; without a save the
  // world already stands there.
  CSession* session = GetSession();
  if (GetMultiplayerMode() == 1 && session != nullptr && !m_ChosenSave.IsEmpty())
    session->PostCommand(std::make_unique<CResetGame>(false));
}

// Carries out the reset and brings the room back to having no save. With m_SaveLoaded true and
// m_Transferring false nothing is left to wait for, so CanStart depends on the players alone.
void CGameSetup::OnGameReset(bool clear)
{
  SetCursor(1);
  GetFrontEnd()->ResetGame(clear);
  SetCursor(0);
  m_RawSave.reset();
  // OnPlayerAdded sends a newcomer whatever compressed save the transfer still holds, so the
  // host's transfer is reset along with the choice.
  if (GetMultiplayerMode() == 1)
    m_SaveTransfer.Reset();
  m_ChosenSave = CString();
  m_SaveLoaded = true;
  m_Transferring = false;
  // Sets the map options used for a loaded save, so ResetWorld has to follow to put back the front
  // end's. A client does not run ResetWorld here and keeps the former.
  RefreshAfterLoad();
  if (GetMultiplayerMode() != 2)
    ResetWorld();
  ShowNotice(Localised("REVERT_SAVE_CAL"));
}

CString CGameSetup::GetSaveFolder() { return ::GetSaveFolder(); }

// Lists the save folder afresh on each visit, so new files show up and the former rows, with any
// mark on them, are dropped. Without a list the save window is not shown.
void CGameSetup::OnSavedGameTab()
{
  if (CButton* saved = Button("savedgame_tab"))
    saved->SetFrame(2);
  if (CButton* fresh = Button("newgame_tab"))
    fresh->SetFrame(1);
  if (CFixedWindow* bookmarks = Window("bookmarks"))
    bookmarks->Hide();
  CGuiListbox* list = GetSaveList();
  if (list == nullptr)
    return;
  list->DeleteAllItems();
  CArray<CString> files;
  VirtualFileSystem::EnumerateFiles(GetSaveFolder(), files, SAVE_EXTENSION);
  for (const CString& file : files)
  {
    auto item = std::make_unique<CSavegameItem>(GetFrontEnd()->GetGui(), file, this);
    // One glue serves every row; the check box passed to OnSaveGameChecked tells them apart.
    if (CCheckBox* box = item->GetCheckBox())
      box->AddObserver(&m_SaveCheckObserver);
    list->AddItem(std::move(item), true);
  }
  if (CFixedWindow* saves = Window("save_games"))
    saves->Show();
}

// Makes the check boxes act as a single choice: the row whose box was checked becomes the chosen
// save, and every other row is cleared. Unchecking a box is ignored, so the chosen save stays.
void CGameSetup::OnSaveGameChecked(CCheckBox* box)
{
  if (box == nullptr || !box->IsChecked())
    return;
  // Posted before the save is read, so the bookmark's name and shields do not stay next to a game
  // they do not belong to.
  if (CSession* session = GetSession())
    session->PostCommand(std::make_unique<CClearBookmark>());
  m_ChosenSave = CString();
  CGuiListbox* list = GetSaveList();
  for (int32_t index = 0; list != nullptr && index < list->GetItemCount(); ++index)
  {
    auto* item = dynamic_cast<CSavegameItem*>(list->GetItem(index));
    if (item == nullptr)
      continue;
    if (item->GetCheckBox() == box)
    {
      m_ChosenSave = item->GetFileName();
      item->SetSelected(true);
    }
    else
    {
      item->SetSelected(false);
      if (CCheckBox* other = item->GetCheckBox())
        other->ClearSilently();
    }
  }
  // If the box belonged to no row, m_ChosenSave is still empty and this returns without doing
  // anything.
  LoadChosenSave();
}

void CGameSetup::SetCursor(int32_t index) const
{
  if (CMouse* mouse = GetFrontEnd()->GetMouse())
    mouse->SetCursor(index);
}

// Only reads the file and marks it as under way; the game state is loaded later from
// UpdateTransfer. A second choice is turned away while a transfer runs, and a client cannot start
// one. The cursor is left at 1 on success until LoadReadSave sets it back.
void CGameSetup::LoadChosenSave()
{
  if (m_ChosenSave.IsEmpty() || m_Transferring || GetMultiplayerMode() == 2)
    return;
  const float start = GetTime();
  SetCursor(1);
  m_RawSave = std::make_unique<CByteBlob>();
  try
  {
    VirtualFile file(GetSavePath(m_ChosenSave), FileStream::TYPE_BINARY, false);
    file.ReadAll(*m_RawSave);
  }
  catch (const CFileException& exception)
  {
    SetCursor(0);
    KLOG(LOG_ERROR) << "The save " << m_ChosenSave << " cannot be read: " << exception.GetText() << std::endl;
    // The blob is dropped before the room returns to the calendar, so no partly read data is kept.
    // m_Transferring was never raised on this path.
    m_RawSave.reset();
    AbandonChosenSave();
    return;
  }
  // Means that a save is read but not yet in the game state. UpdateTransfer and LoadReadSave use
  // it to tell a first load from a copy sent to a later player.
  m_SaveLoaded = false;
  KLOG(LOG_MESSAGING_DEBUG) << "File save loaded in " << GetTime() - start << std::endl;
  if (GetMultiplayerMode() != 0 && !m_SaveTransfer.Send(*m_RawSave, m_ChosenSave))
  {
    // Play stays possible, and the same save may be chosen again.
    SetCursor(0);
    m_SaveLoaded = true;
    return;
  }
  // From here CanStart refuses. In single player the next update loads the save; a host first
  // waits for the other machines.
  m_Transferring = true;
}

// Begins the client's side of a transfer. The raised flag keeps CanStart false and lets
// UpdateTransfer poll until the save has arrived or failed.
void CGameSetup::SetReceivedSave(const CString& name)
{
  m_ChosenSave = name;
  m_SaveLoaded = false;
  m_Transferring = true;
}

// Runs once per update and takes one of three ways: single player loads at once, a host waits for
// the sending to end, and a client polls what it receives. Each way lowers m_Transferring when it
// is done, and until then no game can start.
void CGameSetup::UpdateTransfer()
{
  if (!m_Transferring)
    return;
  const CSession* session = GetSession();
  if (GetMultiplayerMode() == 0 || session == nullptr)
  {
    LoadReadSave();
    return;
  }
  if (GetMultiplayerMode() != 2)
  {
    // The host loads its own copy once every other machine holds the save; a later joiner's is only waited for.
    if (!m_SaveTransfer.UpdateSending())
      return;
    // True when the host's own game was loaded before, as when a newcomer was sent a copy. Loading
    // again would throw away what has happened in the room since.
    if (m_SaveLoaded)
      m_Transferring = false;
    else
      LoadReadSave();
    return;
  }
  if (!m_SaveTransfer.IsReceiving())
    return;
  // Set on each update while receiving; the waiting case returns before the cursor is put back.
  SetCursor(1);
  const CSaveTransfer::EReceived received = m_SaveTransfer.UpdateReceiving();
  if (received == CSaveTransfer::WAITING)
    return;
  SetCursor(0);
  m_Transferring = false;
  if (received == CSaveTransfer::FAILED)
  {
    // Nothing half-loaded stays: the room goes back to the calendar's start, as the host's does not.
    m_ChosenSave = CString();
    m_SaveLoaded = true;
    return;
  }
  // Reached only when the transfer neither waits nor failed. The map, countries and options are
  // then refreshed as they are after a local load.
  m_SaveLoaded = true;
  RefreshAfterLoad();
}

void CGameSetup::LoadReadSave()
{
  if (m_SaveLoaded)
  {
    m_Transferring = false;
    return;
  }
  // Commands still waiting were meant for the world as it is now, so they are carried out before
  // the save replaces it.
  if (CSession* session = GetSession())
    session->ExecuteCommands();
  // The game state's reader skips what it does not know, so a file that is no save would read as an empty one:
  // a save begins with its date.
  SSaveHead head;
  // Checked before the state is touched: a file that fails here never reaches LoadSaveFile.
  bool loaded = ReadSaveHead(GetSavePath(m_ChosenSave), head);
  if (loaded)
  {
    // The flag is lowered for the load alone and raised again after it, whether or not the save
    // was accepted.
    SetRandomModeFlag(false);
    loaded = State().LoadSaveFile(VirtualFileSystem::GetRealPath(GetSavePath(m_ChosenSave)));
    SetRandomModeFlag(true);
  }
  // From here on success and failure share the same end: cursor back, transfer over and raw bytes
  // freed. This comes before AbandonChosenSave, which does not touch m_Transferring itself.
  SetCursor(0);
  m_Transferring = false;
  m_RawSave.reset();
  if (!loaded)
  {
    // A half-read game never starts: the world goes back to its start.
    KLOG(LOG_KERNEL_RELEASE) << "The save " << m_ChosenSave << " does not load: the game starts from the calendar"
                             << std::endl;
    AbandonChosenSave();
    return;
  }
  m_SaveLoaded = true;
  for (const char* key : {"SAVE_TRANSFER_DONE", "SAVE_LOADED"})
  {
    KLOG(LOG_KERNEL_RELEASE) << Localised(key) << std::endl;
    ShowNotice(Localised(key));
  }
  RefreshAfterLoad();
  // Alone, the save's row picks its nation again; in a network game each player picks his own.
  CGuiListbox* list = GetMultiplayerMode() == 0 ? GetSaveList() : nullptr;
  // The row was marked as chosen when its box was checked, so Select takes its second way here and
  // asks for the country instead of loading again.
  for (int32_t index = 0; list != nullptr && index < list->GetItemCount(); ++index)
    if (auto* item = dynamic_cast<CSavegameItem*>(list->GetItem(index)); item != nullptr && item->GetFileName() == m_ChosenSave)
      item->Select();
}

void CGameSetup::RefreshAfterLoad()
{
  // The countries are brought up to date before the map, whose colours are refreshed next.
  State().RefreshAllCountries();
  if (CTorGraphicalMap* map = GetFrontEnd()->GetGraphicalMap())
  {
    map->RefreshAll();
    map->RefreshMapColors(true);
  }
  CMapRenderingOptions& options = GetSettings()->GetMapRenderingOptions();
  options.SetLayerMask(LOADED_LAYER_MASK);
  options.SetMode(LOADED_MAP_MODE);
  m_Options.RefreshOptions();
}

// Drops the choice after a failed read or load, clears every row, and returns the world to the
// start date. The rows are unmarked as well, so the same save can be chosen again by checking its
// box.
void CGameSetup::AbandonChosenSave()
{
  m_ChosenSave = CString();
  m_SaveLoaded = true;
  CGuiListbox* list = GetSaveList();
  for (int32_t index = 0; list != nullptr && index < list->GetItemCount(); ++index)
    if (auto* item = dynamic_cast<CSavegameItem*>(list->GetItem(index)))
    {
      item->SetSelected(false);
      if (CCheckBox* box = item->GetCheckBox())
        box->ClearSilently();
    }
  GetFrontEnd()->ResetWorld();
  // Follows the front end's own reset, because it sets the date from m_StartDate and posts the
  // first bookmark over that clean world.
  ResetWorld();
}

// --- Players, kick, ban and chat ---

CGuiListbox* CGameSetup::GetPlayerList() const
{
  const CFixedWindow* multiplayer = Window("multiplayer");
  return multiplayer != nullptr ? multiplayer->GetListbox("multiplayer_list") : nullptr;
}

CGuiListbox* CGameSetup::GetChatLog() const
{
  return m_LobbyWindow != nullptr ? m_LobbyWindow->GetListbox("chatlog") : nullptr;
}

CEditBox* CGameSetup::GetChatEdit() const
{
  return m_LobbyWindow != nullptr ? m_LobbyWindow->GetEditBox("lobby_chat_edit") : nullptr;
}

// Registers the room with the session and the chat buffer, then announces the local player. The
// row in the player list is not made here; OnPlayerAdded adds it. Without a session nothing is
// registered.
void CGameSetup::JoinAsPlayer()
{
  CSession* session = GetSession();
  if (session == nullptr)
    return;
  // Activate may run more than once, so an earlier registration is taken off first. Otherwise the
  // room could be hooked twice and handle each event and message twice.
  LeaveLobbyGame();
  session->AddObserver(this);
  m_ObservedSession = session;
  // The game's chat buffer hands every message to the room on every machine.
  m_ObservedChat = &State().GetChatBuffer();
  m_ObservedChat->AddObserver(&m_ChatObserver);
  const int32_t machine = session->GetMachineId();
  session->PostCommand(std::make_unique<CAddPlayer>(m_LocalPlayer.GetName(), machine, true));
  m_LocalPlayer = CPlayer(m_LocalPlayer.GetName(), machine);
  // The lobby server's "joingame" comes with its client.
  ShowNotice(Localised("CONNECTED"));
  m_Connected = true;
  // A counter of 0 would forget the objects entered so far, the chat buffer and this room among them.
  IdRegistry::SetIdBase(std::max(IdRegistry::GetCounter(), 1), machine);
  // Written back with the other settings when the program ends.
  CSettings* settings = GetSettings();
  if (settings == nullptr)
    return;
  if (settings->GetLastPlayer() != m_LocalPlayer.GetName())
    settings->SetLastPlayer(m_LocalPlayer.GetName());
  const CString& host = GetFrontEnd()->GetPendingGame().configuration.GetAddressText();
  // Only a client has connected to an address worth remembering; the stored host is left alone in
  // the other modes.
  if (GetMultiplayerMode() == 2 && settings->GetLastHost() != host)
    settings->SetLastHost(host);
}

// Takes the room off session and chat buffer. Both pointers are cleared at the end, so calling it
// again does nothing; OnBack and the destructor both rely on that.
void CGameSetup::LeaveLobbyGame()
{
  // The front end may have replaced the session since. The remembered pointer is therefore
  // compared with the current one and used only if they match.
  if (m_ObservedSession != nullptr && m_ObservedSession == GetSession())
    m_ObservedSession->RemoveObserver(this);
  m_ObservedSession = nullptr;
  // The game state, and its buffer with it, may have gone before the room.
  if (const CCurrentGameState* state = CCurrentGameState::GetExisting();
      m_ObservedChat != nullptr && state != nullptr && &const_cast<CCurrentGameState*>(state)->GetChatBuffer() == m_ObservedChat)
    m_ObservedChat->RemoveObserver(&m_ChatObserver);
  m_ObservedChat = nullptr;
}

void CGameSetup::RefreshPlayerCount()
{
  const CGuiListbox* players = GetPlayerList();
  LocalisedText text = GetText(TEXT_TAG, "FE_NUM_PLAYERS");
  // Counts the rows, so callers have to add or remove a row before they call this.
  text.SetArgument("NUM", players != nullptr ? players->GetItemCount() : 0);
  if (const CFixedWindow* multiplayer = Window("multiplayer"))
    SetText(multiplayer, "num_players", text.ToString(GetDisplayGrammar()));
}

void CGameSetup::OnPlayerAdded(const CPlayer& player)
{
  CGuiListbox* players = GetPlayerList();
  if (players == nullptr)
    return;
  // The template for the server's rows is used only on the host or in single player, and not for
  // the player's own row.
  const bool plain = GetMultiplayerMode() == 2 || player.GetMachineId() == m_LocalPlayer.GetMachineId();
  auto entry = std::make_unique<CHumanItem>(GetFrontEnd()->GetGui(), this, player,
                                            plain ? CHumanItem::TEMPLATE : CHumanItem::SERVER_TEMPLATE);
  if (CButton* kick = entry->GetKickButton())
    kick->AddObserver(&m_KickObserver);
  if (CButton* ban = entry->GetBanButton())
    ban->AddObserver(&m_BanObserver);
  // The shield shows no flag yet: the flags come with the country shields of the interface.
  SetText(entry->GetWindow(), "name", CString("\xA7" "F") + player.GetName());
  // The list takes over the row in the next step, so its address is kept for the work that
  // follows.
  CHumanItem* added = entry.get();
  players->AddItem(std::move(entry), true);
  if (CFixedWindow* window = added->GetWindow())
    window->SetScope(SCOPE);
  RefreshPlayerCount();
  // A row added while the room or the list is out of sight would otherwise appear over another
  // screen.
  if (m_LobbyWindow == nullptr || !m_LobbyWindow->IsVisible() || !players->IsVisible())
    added->Hide();
  LocalisedText text = GetText(TEXT_TAG, "PLR_CONNECT");
  text.SetArgument("NAME", player.GetName());
  ShowNotice(text.ToString(GetDisplayGrammar()));
  // A player who joins after the save was read gets his own copy; the host waits for him.
  const CSession* session = GetSession();
  if (session != nullptr && GetMultiplayerMode() == 1 && !m_SaveTransfer.GetCompressedSave().IsEmpty())
  {
    m_SaveTransfer.SendTo(*added);
    // Stops the start until the newcomer has his copy. If the host's own save was loaded already,
    // UpdateTransfer then merely lowers the flag again.
    m_Transferring = true;
  }
}

void CGameSetup::OnPlayerRemoved(const CPlayer& player)
{
  const int32_t machine = player.GetMachineId();
  CHumanItem* entry = FindEntry([machine](const CHumanItem& item) { return item.GetPlayer().GetMachineId() == machine; });
  if (entry == nullptr)
    return;
  // Copied before the row is removed, as the player record belongs to the row and is needed for
  // the notice.
  const CString name = entry->GetPlayer().GetName();
  // An entry was found, so the list exists and needs no further test. The row comes back to this
  // scope, and its window is destroyed by hand before the row itself goes.
  if (std::unique_ptr<COption> removed = GetPlayerList()->RemoveItem(entry, true))
  {
    removed->Hide();
    removed->DestroyWindow();
  }
  RefreshPlayerCount();
  LocalisedText text = GetText(TEXT_TAG, "PLR_DISC");
  text.SetArgument("NAME", name);
  ShowNotice(text.ToString(GetDisplayGrammar()));
}

// Returns the first matching row, or null if there is none or the list is missing. The pointer is
// good only as long as the row stays in the list.
CHumanItem* CGameSetup::FindEntry(const std::function<bool(const CHumanItem&)>& match) const
{
  CGuiListbox* players = GetPlayerList();
  for (int32_t index = 0; players != nullptr && index < players->GetItemCount(); ++index)
    if (auto* entry = dynamic_cast<CHumanItem*>(players->GetItem(index)); entry != nullptr && match(*entry))
      return entry;
  return nullptr;
}

void CGameSetup::OnKickClicked(CButton* button)
{
  // All rows share one glue, so the button's address is what leads back to the player.
  if (const CHumanItem* entry = FindEntry([button](const CHumanItem& item) { return item.GetKickButton() == button; }))
    KickPlayer(entry->GetPlayer());
}

void CGameSetup::OnBanClicked(CButton* button)
{
  if (const CHumanItem* entry = FindEntry([button](const CHumanItem& item) { return item.GetBanButton() == button; }))
    BanPlayer(entry->GetPlayer());
}

void CGameSetup::KickPlayer(const CPlayer& player) { RemovePlayer(player, "PLAYER_KICKED"); }

void CGameSetup::BanPlayer(const CPlayer& player)
{
  CSession* session = GetSession();
  if (session == nullptr || !session->IsServer())
    return;
  // The ban is set before RemovePlayer cuts the connection, so the machine is already marked when
  // it drops.
  session->BanMachine(player.GetMachineId());
  RemovePlayer(player, "PLAYER_BANNED");
}

// Cuts the connection, then has every remaining machine remove the player and show the notice.
// Once the removal has been carried out, the lost connection finds no player for that machine in
// OnSessionInfo, and so is not announced a second time.
void CGameSetup::RemovePlayer(const CPlayer& player, const char* key)
{
  // Only the host cuts a machine off; every machine refuses a client's "addplayer" for another machine too.
  CSession* session = GetSession();
  if (session == nullptr || !session->IsServer() || player.GetMachineId() == session->GetMachineId())
    return;
  session->KickMachine(player.GetMachineId());
  session->PostCommand(std::make_unique<CAddPlayer>(player.GetName(), player.GetMachineId(), false));
  LocalisedText text = GetText(TEXT_TAG, key);
  text.SetArgument("NAME", player.GetName());
  session->PostCommand(std::make_unique<CChatMessageCommand>(
      std::make_unique<CSystemChatMessage>(text.ToString(GetDisplayGrammar())), &State().GetChatBuffer(), CString()));
}

// Sends the line as a command and shows nothing itself; it appears when the message comes back
// through the chat buffer to OnChatMessage. A blank line is not sent and stays in the box.
void CGameSetup::OnChatReturn()
{
  CEditBox* edit = GetChatEdit();
  CSession* session = GetSession();
  if (edit == nullptr || session == nullptr)
    return;
  // A reference into the edit box's own buffer, so it must not be used after the box is cleared at
  // the end.
  const std::string& raw = edit->GetBuffer().GetRawText();
  CString line(raw.c_str());
  if (line.Trim().IsEmpty())
    return;
  // One paste reaches every machine as one chat buffer line at most.
  if (line.GetLength() > CChatBuffer::TARGET_CAPACITY)
    line = CString(raw.substr(0, CChatBuffer::TARGET_CAPACITY).c_str());
  session->PostCommand(std::make_unique<CChatMessageCommand>(
      std::make_unique<CStandardChatMessage>(line, m_LocalPlayer.GetName()), &State().GetChatBuffer(), CString()));
  edit->Clear(CString());
}

// Shows a line on this machine only, while a message for everyone goes out as a chat command. The
// notice lives on the stack, which is enough because OnChatMessage keeps no pointer to it.
void CGameSetup::ShowNotice(const CString& text)
{
  CSystemChatMessage notice(text);
  OnChatMessage(&notice);
}

void CGameSetup::OnChatMessage(CChatMessage* message)
{
  CGuiListbox* chat = GetChatLog();
  CGui* gui = GetFrontEnd()->GetGui();
  if (chat == nullptr || gui == nullptr || message == nullptr)
    return;
  // One message may give several rows. If it wraps into 3 while the log is full, the 3 oldest rows
  // are removed below.
  for (const CString& line : WrapChatLines(gui, GetFrontEnd()->GetGraphics(), "lobby_chat_text", message->GetDisplayText()))
  {
    auto row = std::make_unique<CStandardlistboxItem>(gui, 0, "lobby_chat_text");
    SetText(row->GetWindow(), "messagelogtext", CString("\xA7" "F") + line);
    chat->AddItem(std::move(row), true);
  }
  // Every row of a long message counts: the log never holds more than the buffer's lines.
  while (chat->GetItemCount() > CHAT_ROWS)
    if (std::unique_ptr<CStandardlistboxItem> oldest = chat->RemoveItem(chat->GetItem(0), true))
    {
      // Removing the row from the list hands it back with its window, so the window is hidden and
      // destroyed here.
      oldest->Hide();
      oldest->DestroyWindow();
    }
  // Messages also arrive while the room is hidden, and the log must not show up over another
  // screen then.
  if (m_LobbyWindow != nullptr && m_LobbyWindow->IsVisible())
    chat->Show();
  // The newest line stays in sight.
  chat->ScrollToEnd();
  if (m_LobbyWindow != nullptr)
    m_LobbyWindow->SetScope(SCOPE);
}

void CGameSetup::OnSessionInfo(int32_t code)
{
  CSession* session = GetSession();
  switch (code)
  {
  case SESSION_EVENT_STARTED:
  case SESSION_EVENT_AWAITING_GAME_STATE:
  // A newcomer's row comes with its "addplayer" command, and a lost host was told by the event before.
  case SESSION_EVENT_CLIENT_ACCEPTED:
  case SESSION_EVENT_CONNECTION_LOST_AFTER:
    break;
  case SESSION_EVENT_CONNECTION_LOST:
    // The loss is announced once: the flag falls with the first notice and rises again only in
    // JoinAsPlayer.
    if (!m_Connected)
      break;
    ShowNotice(Localised("SERVER_LOST"));
    m_Connected = false;
    break;
  case SESSION_EVENT_CLIENT_LEFT:
    if (session == nullptr)
      break;
    // The machines are taken from the session here, and each one that still has a player is
    // removed and announced by command.
    for (int32_t machine : session->TakeLostMachines())
    {
      const CPlayer& player = State().FindPlayerByMachine(machine);
      // An id of -1 means no player is known for the machine, as after a kick or a regular leave,
      // so there is nothing left to remove.
      if (player.GetMachineId() == -1)
        continue;
      const CString name = player.GetName();
      session->PostCommand(std::make_unique<CAddPlayer>(name, machine, false));
      session->PostCommand(std::make_unique<CChatMessageCommand>(
          std::make_unique<CSystemChatMessage>(Localised("LOST_PLR") + " " + name), &State().GetChatBuffer(),
          CString()));
    }
    break;
  case SESSION_EVENT_DISCONNECTED:
    ShowNotice(Localised("YOUKICKED"));
    m_Connected = false;
    // The player is led out by the dialog's button, which runs OnBack; the room is not left from
    // inside this event.
    ShowRemovedDialog();
    break;
  default:
    KLOG(LOG_ERROR) << "Unhandled network notification " << code << std::endl;
  }
}

void CGameSetup::ShowRemovedDialog()
{
  auto dialog = std::make_unique<CTorDialog>(GetFrontEnd(), "DefaultInfoDialog");
  dialog->SetTitle(CString());
  const CSession* session = GetSession();
  // The session's state separates a ban from a kick. Without a session the text is the one for a
  // kick.
  dialog->SetDescription(Localised(session != nullptr && session->GetState() == SESSION_BANNED ? "BANNED" : "YOUKICKED"));
  if (CButton* agree = dialog->GetAgreeButton())
    agree->AddObserver(&m_BackObserver);
  dialog->Show();
  // The front end owns the dialog from here on, so the local pointer is empty and everything has
  // to be set up before this step.
  GetFrontEnd()->AddUpdateable(std::move(dialog));
}
