// The game setup room: the single player's road from the main menu to the launch, the play button's checks, the
// save list and leaving the room.
#include "frontend/gamesetup.h"

#include "commands/chatmessage.h"
#include "commands/commandprototypes.h"
#include "commands/setupcommands.h"
#include "core/random.h"
#include "country/country.h"
#include "files/virtualfilesystem.h"
#include "frontend/humanitem.h"
#include "gl/gldirect3d.h"
#include "gui/chatmessage.h"
#include "gui/checkbox.h"
#include "gui/editbox.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/inputevent.h"
#include "gui/listbox.h"
#include "gui/packedposition.h"
#include "gui/textbox.h"
#include "gui/textbuffer.h"
#include "gui/tooltipspritebutton.h"
#include "history/bookmarks.h"
#include "ingame/mapcamera.h"
#include "log/logcategories.h"
#include "net/largefile.h"
#include "net/session.h"
#include "net/tcpsocket.h"
#include "politics/faction.h"
#include "politics/ideology.h"
#include "politics/minister.h"
#include "province/province.h"
#include "script/id.h"
#include "script/keywords.h"
#include "script/version.h"
#include "source/frontend/frontendfixture.h"
#include "state/currentgamestate.h"
#include "state/player.h"
#include "support/buttoncentre.h"
#include "support/eglplatform.h"
#include "support/glsampledata.h"
#include "support/goldenimage.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "text/localisedtext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
class GameSetupTest : public FrontEndGameTest
{
protected:
  // The front end started and the main menu's single-player button pressed.
  CGameSetup& EnterRoom()
  {
    StartFrontEnd();
    SClickAccess::Click(MenuButton("single_player_button"));
    m_Room = dynamic_cast<CGameSetup*>(m_FrontEnd->GetView(CFrontEnd::VIEW_GAME_SETUP));
    EXPECT_NE(m_Room, nullptr);
    return *m_Room;
  }
  CFixedWindow* Menu() const { return m_FrontEnd->GetMainWindow()->GetWindow(CFrontEnd::MAIN_MENU); }
  CButton* MenuButton(const char* name) const { return Menu()->GetButton(name); }
  CButton* RoomButton(const char* name) const { return m_Room->GetLobbyWindow()->GetButton(name); }
  // The types of the control commands the game session executed, in order, from the index-th on.
  std::vector<int32_t> Executed(size_t first = 0) const
  {
    std::vector<int32_t> types;
    const CommandList& commands = m_FrontEnd->GetGameSession()->GetControlCommands();
    for (size_t index = first; index < commands.size(); ++index)
      types.push_back(commands[index]->GetType());
    return types;
  }
  size_t ExecutedCount() const { return m_FrontEnd->GetGameSession()->GetControlCommands().size(); }
  static CCountryTag Tag(const char* letters) { return CCountryDataBase::GetInstance()->GetCountryByTag(letters); }
  // A left click of the mouse at the point, as the frame takes it.
  void ClickAt(CPoint<int32_t> point)
  {
    Mouse().SetPosition(point);
    CInputEvent click;
    click.InitMouseButton(&Mouse(), CInputEvent::ACTION_BUTTON_DOWN, CInputEvent::BUTTON_LEFT);
    m_FrontEnd->AddInputEvent(click);
    m_FrontEnd->Update(true);
  }
  // The effects, fonts and pictures that drawing needs besides the world.
  void CopyDrawingData()
  {
    std::filesystem::create_directories(m_Root / "data" / "gfx");
    for (const char* folder : {"FX", "fonts", "interface", "models"})
      std::filesystem::copy(std::filesystem::path(KESTREL_DATA_DIR) / "gfx" / folder,
                            m_Root / "data" / "gfx" / folder, std::filesystem::copy_options::recursive);
  }
  std::string Tooltip() const
  {
    return m_Room->GetToolTip(RoomButton("play_button")).title.GetStdString();
  }

  CGameSetup* m_Room = nullptr;
};
} // namespace

TEST_F(GameSetupTest, TheSinglePlayerRoadChoosesABookmarkAndANationAndLaunches)
{
  CGameSetup& room = EnterRoom();
  CFrontEnd& frontEnd = *m_FrontEnd;
  EXPECT_EQ(frontEnd.GetCurrentView(), CFrontEnd::VIEW_GAME_SETUP);
  EXPECT_TRUE(room.GetLobbyWindow()->IsVisible());
  EXPECT_FALSE(Menu()->IsVisible());
  ASSERT_EQ(room.GetBookmarkList()->GetItemCount(), 2);
  // The first frame joins the player and chooses the first bookmark, the next runs its history.
  const size_t before = ExecutedCount();
  frontEnd.Update(true);
  frontEnd.Update(true);
  EXPECT_EQ(Executed(before),
            (std::vector<int32_t>{KEYWORD_SELECTBOOKMARK, KEYWORD_ADDPLAYER, KEYWORD_SETHISTORICALDATE}));
  EXPECT_EQ(room.GetStartName(), "The Gathering Storm");
  EXPECT_EQ(room.GetShields().size(), 2u);

  // The second bookmark's row.
  auto* crossing = dynamic_cast<CBookmarkEntry*>(room.GetBookmarkList()->GetItem(1));
  ASSERT_NE(crossing, nullptr);
  EXPECT_EQ(crossing->GetWindow()->GetTextBox("title")->GetText(), "The Crossing");
  const size_t chosen = ExecutedCount();
  SClickAccess::Click(crossing->GetButton());
  frontEnd.Update(true);
  frontEnd.Update(true);
  EXPECT_EQ(Executed(chosen), (std::vector<int32_t>{KEYWORD_SELECTBOOKMARK, KEYWORD_SETHISTORICALDATE}));
  EXPECT_EQ(room.GetStartName(), "The Crossing");
  EXPECT_EQ(CCurrentGameState::GetInstance()->GetCurrentDate(), CTorDate::FromText("1938.3.12"));
  // Three shields centred under the screen's middle: x = 4 + 1024 / 2 - (136 * 3) / 2, y = -300 + 768, 136 apart.
  ASSERT_EQ(room.GetShields().size(), 3u);
  const uint32_t expected[] = {312u | (468u << 16), 448u | (468u << 16), 584u | (468u << 16)};
  for (size_t index = 0; index < 3; ++index)
  {
    EXPECT_EQ(room.GetShields()[index]->GetPosition(), expected[index]) << index;
    EXPECT_TRUE(room.GetShields()[index]->IsVisible());
  }
  // No nation yet: play waits.
  EXPECT_TRUE(RoomButton("play_button")->IsDisabledState() || RoomButton("play_button")->IsDisabled());
  EXPECT_EQ(Tooltip(), "Choose a nation on the map.");

  // A click on Eastgate picks its owner.
  frontEnd.GetCamera()->SetPosition(64.0f, -30.0f);
  frontEnd.GetCamera()->SetHeight(60.0f);
  frontEnd.Update(true);
  const CPoint<int32_t> eastgate = ScreenPointOver(frontEnd, 6);
  ASSERT_NE(eastgate.x, -1);
  const size_t picked = ExecutedCount();
  ClickAt(eastgate);
  frontEnd.Update(true);
  EXPECT_EQ(Executed(picked), std::vector<int32_t>{KEYWORD_SET_CONTROLLER});
  const CCurrentGameState& state = *CCurrentGameState::GetInstance();
  EXPECT_EQ(state.GetPlayers().GetHeadData().GetCountry(), Tag("EGT"));
  EXPECT_EQ(state.GetLocalCountry(), Tag("EGT"));
  EXPECT_FALSE(RoomButton("play_button")->IsDisabled());
  EXPECT_EQ(Tooltip(), "");

  // Play: the seed and the start; the next frame prepares the launch, the one after launches.
  // The setup's session gives way to the launch's in the frame that executes them.
  SClickAccess::Click(RoomButton("play_button"));
  m_Log.Clear();
  frontEnd.Update(true);
  EXPECT_EQ(GetRandomCount(), 0);
  EXPECT_EQ(state.GetChecksums()[1], GetRandomSeed());
  EXPECT_TRUE(frontEnd.IsStartRequested());
  EXPECT_TRUE(frontEnd.IsLaunchRequested());
  EXPECT_EQ(frontEnd.GetGameSession()->GetName(), "Launch");
  frontEnd.Update(true);
  std::vector<std::string> game;
  for (const SLoggedLine& line : m_Log.Lines())
    if (line.category == LOG_GAME)
      game.push_back(line.text);
  ASSERT_EQ(game.size(), 1u);
  EXPECT_EQ(game[0], "\n\n\t\t[[ Launching SINGLEPLAYER-game ]]\n\tStart-date: " +
                         CTorDate::FromText("1938.3.12").ToText().GetStdString() + "\n\tCountry: EGT\n\n");
}

// Who may start: every player with a country that owns a province at the date.
TEST_F(GameSetupTest, PlayWaitsForEveryPlayersNationAndTheTooltipNamesTheFirstReason)
{
  CGameSetup& room = EnterRoom();
  m_FrontEnd->Update(true);
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  // A country of the table that owns no province at the date.
  CCountryTag empty;
  for (CCountry* country : state.GetCountries())
    if (country != nullptr && country->GetCountryTag().IsValid() && !country->Exists())
      empty = country->GetCountryTag();
  ASSERT_TRUE(empty.IsValid());
  struct SCase
  {
    const char* what;
    std::vector<CCountryTag> countries;
    bool start;
    std::string tooltip;
  };
  const SCase cases[] = {
      {"no players", {}, false, ""},
      {"a player without a country", {Tag("EGT"), CCountryTag()}, false, "Choose a nation on the map."},
      {"a country that owns no province", {Tag("WMA"), empty}, false,
       empty.GetName().GetStdString() + " does not exist at this date."},
      {"all good", {Tag("WMA"), Tag("EGT")}, true, ""},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.what);
    state.ResetPlayers();
    int32_t machine = 1;
    for (const CCountryTag& tag : c.countries)
    {
      CPlayer player("P", machine++);
      player.SetCountry(tag);
      state.AddPlayer(player);
    }
    EXPECT_EQ(room.CanStart(), c.start);
    EXPECT_EQ(Tooltip(), c.tooltip);
    m_FrontEnd->Update(true);
    EXPECT_EQ(RoomButton("play_button")->IsDisabled(), !c.start);
  }
}

TEST_F(GameSetupTest, TheSaveListShowsTheSavesOfItsFolderAndKeepsOneChosen)
{
  CGameSetup& room = EnterRoom();
  m_FrontEnd->Update(true);
  m_FrontEnd->Update(true);
  // Saves written by the save code: this game, its country set to Eastgate.
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  state.SetController(Tag("EGT"), 1);
  MemoryWriter writer(false);
  state.WriteMembers(writer.Writer());
  const std::string save = writer.Bytes();
  const std::filesystem::path folder = m_Root / "data" / "save games";
  std::filesystem::create_directories(folder);
  const auto write = [&folder](const char* name, const std::string& bytes)
  { std::ofstream(folder / name, std::ios::binary) << bytes; };
  write("autumn.vak", save);
  write("twice.vak.vak", save);
  write("noplayer.vak", "date = 1937.5.1.0\r\nrebel = 3\r\n");
  write("truncated.vak", save.substr(0, 6));
  write("other.txt", save);
  SClickAccess::Click(RoomButton("savedgame_tab"));
  CGuiListbox* list = room.GetSaveList();
  ASSERT_EQ(list->GetItemCount(), 4);
  std::vector<std::string> titles;
  std::vector<std::string> countries;
  for (int32_t index = 0; index < list->GetItemCount(); ++index)
  {
    auto* item = dynamic_cast<CSavegameItem*>(list->GetItem(index));
    titles.push_back(item->GetTitle().GetStdString());
    countries.push_back(item->GetCountry().GetTag());
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"autumn", "noplayer", "truncated", "twice"}));
  EXPECT_EQ(countries, (std::vector<std::string>{"EGT", "---", "---", "EGT"}));
  EXPECT_EQ(dynamic_cast<CSavegameItem*>(list->GetItem(1))->GetDate(), CTorDate::FromText("1937.5.1"));

  // Checking one save chooses it and clears the bookmark; checking another unchecks the first.
  auto* autumn = dynamic_cast<CSavegameItem*>(list->GetItem(0));
  auto* twice = dynamic_cast<CSavegameItem*>(list->GetItem(3));
  autumn->Select();
  EXPECT_EQ(room.GetChosenSaveFile(), "autumn.vak");
  EXPECT_TRUE(autumn->IsChosen());
  twice->Select();
  EXPECT_EQ(room.GetChosenSaveFile(), "twice.vak.vak");
  EXPECT_FALSE(autumn->GetCheckBox()->IsChecked());
  EXPECT_FALSE(autumn->IsChosen());
  EXPECT_TRUE(twice->GetCheckBox()->IsChecked());
  const size_t before = ExecutedCount();
  m_FrontEnd->Update(true);
  EXPECT_EQ(Executed(before), (std::vector<int32_t>{KEYWORD_CLEARBOOKMARK, KEYWORD_CLEARBOOKMARK}));
  EXPECT_TRUE(room.GetShields().empty());
  EXPECT_EQ(room.GetStartName(), "Saved game");
  // The chosen save clicked again picks its country and moves the camera to its capital.
  const CProvince* capital = state.GetProvince(Tag("EGT").GetCountry()->GetCapitalId());
  ASSERT_NE(capital, nullptr);
  twice->Select();
  m_FrontEnd->Update(true);
  EXPECT_EQ(state.FindPlayerByMachine(1).GetCountry(), Tag("EGT"));
  // A save without its player's country only checks.
  auto* noPlayer = dynamic_cast<CSavegameItem*>(list->GetItem(1));
  noPlayer->Select();
  noPlayer->Select();
  EXPECT_EQ(room.GetChosenSaveFile(), "noplayer.vak");
}

TEST_F(GameSetupTest, BackLeavesThePlayerBeforeTheSessionAndEnteringAgainBuildsTheRowsAnew)
{
  CGameSetup& room = EnterRoom();
  m_FrontEnd->Update(true);
  m_FrontEnd->Update(true);
  ASSERT_EQ(CCurrentGameState::GetInstance()->GetPlayers().GetSize(), 1);
  const size_t objects = g_Gui->GetObjects().size();
  for (int round = 0; round < 2; ++round)
  {
    SCOPED_TRACE(round);
    const size_t before = ExecutedCount();
    CSession* session = m_FrontEnd->GetGameSession();
    SClickAccess::Click(RoomButton("back_button"));
    // The options are applied on the way out, as on the way into play.
    EXPECT_EQ(Executed(before), (std::vector<int32_t>{KEYWORD_SETGAMEPLAYOPTIONS, KEYWORD_ADDPLAYER}));
    EXPECT_TRUE(CCurrentGameState::GetInstance()->GetPlayers().IsEmpty());
    EXPECT_EQ(session->GetState(), SESSION_NOT_CONNECTED);
    EXPECT_EQ(m_FrontEnd->GetCurrentView(), CFrontEnd::VIEW_MAIN_MENU);
    EXPECT_TRUE(Menu()->IsVisible());
    EXPECT_FALSE(room.GetLobbyWindow()->IsVisible());
    SClickAccess::Click(MenuButton("single_player_button"));
    m_FrontEnd->Update(true);
    m_FrontEnd->Update(true);
    EXPECT_EQ(room.GetBookmarkList()->GetItemCount(), 2);
    EXPECT_EQ(room.GetShields().size(), 2u);
    EXPECT_EQ(g_Gui->GetObjects().size(), objects);
  }
}

TEST_F(GameSetupTest, AProvinceWithoutAnOwnerAndAShieldWithoutANationDoNothing)
{
  CGameSetup& room = EnterRoom();
  m_FrontEnd->Update(true);
  m_FrontEnd->Update(true);
  const CPoint<float> camera = m_FrontEnd->GetCamera()->GetPosition();
  SClickAccess::Click(room.GetLobbyWindow()->GetWindow("singleplayer")->GetButton("player_shield"));
  EXPECT_EQ(m_FrontEnd->GetCamera()->GetPosition(), camera);
  CProvince* sea = CCurrentGameState::GetInstance()->GetProvince(11);
  ASSERT_NE(sea, nullptr);
  ASSERT_TRUE(sea->GetOwner().IsNull());
  const size_t before = ExecutedCount();
  room.OnProvinceClicked(sea);
  m_FrontEnd->Update(true);
  EXPECT_EQ(Executed(before).size(), 0u);
  // A bookmark shield picks its country.
  SClickAccess::Click(room.GetShields()[1]);
  m_FrontEnd->Update(true);
  EXPECT_EQ(CCurrentGameState::GetInstance()->FindPlayerByMachine(1).GetCountry(), Tag("LKL"));
  // The nation's shield then centres the camera on its capital.
  SClickAccess::Click(room.GetLobbyWindow()->GetWindow("singleplayer")->GetButton("player_shield"));
  EXPECT_NE(m_FrontEnd->GetCamera()->GetPosition(), camera);
}

namespace
{
// The same room drawn by the real front end on the OpenGL back end (Mesa under EGL).
class GameSetupGLTest : public GameSetupTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(GameSetupTest::SetUp());
    ASSERT_NO_FATAL_FAILURE(DrawWithOpenGL());
  }
};
} // namespace

TEST_F(GameSetupGLTest, TheRoomShowsTheChosenBookmarkItsShieldsAndTheNationPicked)
{
  CopyDrawingData();
  CGameSetup& room = EnterRoom();
  m_FrontEnd->Update(true);
  m_FrontEnd->Update(true);
  SClickAccess::Click(dynamic_cast<CBookmarkEntry*>(room.GetBookmarkList()->GetItem(1))->GetButton());
  m_FrontEnd->Update(true);
  m_FrontEnd->Update(true);
  m_FrontEnd->GetCamera()->SetPosition(64.0f, -30.0f);
  m_FrontEnd->GetCamera()->SetHeight(60.0f);
  m_FrontEnd->Update(true);
  const CPoint<int32_t> eastgate = ScreenPointOver(*m_FrontEnd, 6);
  ASSERT_NE(eastgate.x, -1);
  ClickAt(eastgate);
  Mouse().SetPosition({0, 0});
  m_FrontEnd->Update(true);
  m_FrontEnd->Update(true);
  ASSERT_EQ(room.GetShields().size(), 3u);
  ASSERT_FALSE(RoomButton("play_button")->IsDisabled());
  ExpectGoldenImage("frontend/gamesetup.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
}

// A shortcut shield under the map, pressed and released with the mouse, picks its nation: held over frames, or
// pressed and released within one frame as a quick click is.
TEST_F(GameSetupGLTest, AShortcutShieldPressedWithTheMousePicksItsNation)
{
  CopyDrawingData();
  CGameSetup& room = EnterRoom();
  m_FrontEnd->Update(true);
  m_FrontEnd->Update(true);
  ASSERT_EQ(room.GetShields().size(), 2u);
  const CCountryTag nations[] = {Tag("WMA"), Tag("LKL")};
  for (const bool quick : {false, true})
    for (size_t index = 0; index < 2; ++index)
    {
      SCOPED_TRACE(testing::Message() << (quick ? "quick click" : "held click") << " on shield " << index);
      Mouse().SetPosition(ButtonCentre(*room.GetShields()[index]));
      m_FrontEnd->Update(true);
      for (const int32_t action : {CInputEvent::ACTION_BUTTON_DOWN, CInputEvent::ACTION_BUTTON_UP})
      {
        Mouse().leftDown = action == CInputEvent::ACTION_BUTTON_DOWN && !quick;
        CInputEvent event;
        event.InitMouseButton(&Mouse(), action, CInputEvent::BUTTON_LEFT);
        m_FrontEnd->AddInputEvent(event);
        if (!quick || action == CInputEvent::ACTION_BUTTON_UP)
          m_FrontEnd->Update(true);
      }
      m_FrontEnd->Update(true);
      EXPECT_EQ(CCurrentGameState::GetInstance()->FindPlayerByMachine(1).GetCountry(), nations[index]);
      EXPECT_FALSE(RoomButton("play_button")->IsDisabled());
    }
}

// A chosen save is read at once and loaded by the next update, play waiting in between; saved again it gives the
// same bytes. A file that is no save takes the room back to its start date with nothing chosen.
TEST_F(GameSetupTest, AChosenSaveLoadsOnTheNextUpdateAndOneThatDoesNotLoadLeavesTheStartDate)
{
  CGameSetup& room = EnterRoom();
  m_FrontEnd->Update(true);
  m_FrontEnd->Update(true);
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const CTorDate start = state.GetCurrentDate();
  const CTorDate later = CTorDate::FromText("1936.8.14.5");
  // The game as a running one stands on a later date: its countries' figures refreshed.
  state.SetController(Tag("EGT"), 1);
  state.SetCurrentDate(later);
  state.RefreshAllCountries();
  MemoryWriter writer(false);
  writer.Writer().WriteGameState(state);
  ASSERT_TRUE(writer.Writer().HasNoErrors()) << writer.Writer().GetErrorText();
  const std::string save = writer.Bytes();
  state.SetCurrentDate(start);
  const std::filesystem::path folder = m_Root / "data" / "save games";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "summer.vak", std::ios::binary) << save;
  std::ofstream(folder / "junk.vak", std::ios::binary) << std::string("\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR\x00\x00\x04", 19);
  SClickAccess::Click(RoomButton("savedgame_tab"));
  CGuiListbox* list = room.GetSaveList();
  ASSERT_EQ(list->GetItemCount(), 2);
  auto* junk = dynamic_cast<CSavegameItem*>(list->GetItem(0));
  auto* summer = dynamic_cast<CSavegameItem*>(list->GetItem(1));
  ASSERT_EQ(summer->GetFileName(), "summer.vak");

  m_Log.Clear();
  summer->Select();
  EXPECT_TRUE(room.IsTransferring());
  EXPECT_FALSE(room.CanStart()) << "play waits for the load";
  EXPECT_EQ(Lines(LOG_MESSAGING_DEBUG, "File save loaded in ").size(), 1u);
  m_FrontEnd->Update(true);
  EXPECT_FALSE(room.IsTransferring());
  EXPECT_TRUE(room.IsSaveLoaded());
  EXPECT_TRUE(state.IsLoadedFromSave());
  EXPECT_EQ(state.GetCurrentDate(), later);
  EXPECT_EQ(room.GetChosenSaveFile(), "summer.vak");
  EXPECT_TRUE(summer->IsChosen());
  EXPECT_EQ(Lines(LOG_KERNEL_RELEASE, "The sav"),
            (std::vector<std::string>{"The save is read.", "The saved game is loaded."}));
  // Reading a country scales its parties' figures to a whole, which the room's world from the history has not
  // done yet: the loaded game's own save is the one that must come back unchanged.
  MemoryWriter loaded(false);
  loaded.Writer().WriteGameState(state);
  const std::string saved = loaded.Bytes();
  std::ofstream(folder / "winter.vak", std::ios::binary) << saved;
  SClickAccess::Click(RoomButton("savedgame_tab"));
  ASSERT_EQ(list->GetItemCount(), 3);
  auto* winter = dynamic_cast<CSavegameItem*>(list->GetItem(2));
  ASSERT_EQ(winter->GetFileName(), "winter.vak");
  winter->Select();
  m_FrontEnd->Update(true);
  ASSERT_EQ(room.GetChosenSaveFile(), "winter.vak");
  MemoryWriter again(false);
  again.Writer().WriteGameState(state);
  EXPECT_TRUE(again.Bytes() == saved) << "saved again at once, the loaded game gives the same bytes";
  junk = dynamic_cast<CSavegameItem*>(list->GetItem(0));

  m_Log.Clear();
  junk->Select();
  m_FrontEnd->Update(true);
  EXPECT_EQ(Lines(LOG_KERNEL_RELEASE, "The save junk.vak"),
            (std::vector<std::string>{"The save junk.vak does not load: the game starts from the calendar"}));
  EXPECT_EQ(room.GetChosenSaveFile(), "");
  EXPECT_FALSE(junk->GetCheckBox()->IsChecked());
  EXPECT_FALSE(room.IsTransferring());
  EXPECT_EQ(state.GetCurrentDate(), start);
}

namespace
{
// The room of a host (the local session stands in for the network's): another machine's player joins by a command
// the host posts, and the players, kick, ban and chat are seen through the room's lists.
class GameSetupPlayersTest : public GameSetupTest
{
protected:
  CGameSetup& EnterAsHost()
  {
    CGameSetup& room = EnterRoom();
    m_FrontEnd->Update(true);
    m_FrontEnd->Update(true);
    SetMultiplayerMode(1);
    // As the room's entry does for a network game.
    ChatEdit()->Enable();
    ChatEdit()->Show();
    return room;
  }
  void Post(std::unique_ptr<CCommand> command)
  {
    m_FrontEnd->GetGameSession()->PostCommand(std::move(command));
    m_FrontEnd->Update(true);
  }
  void PostChat(const char* text, const char* user)
  {
    m_FrontEnd->GetGameSession()->PostCommand(std::make_unique<CChatMessageCommand>(
        std::make_unique<CStandardChatMessage>(text, user), &CCurrentGameState::GetInstance()->GetChatBuffer(),
        CString()));
  }
  CHumanItem* Entry(int32_t index) const { return dynamic_cast<CHumanItem*>(m_Room->GetPlayerList()->GetItem(index)); }
  // The chat log's rows, as their text boxes show them.
  std::vector<std::string> ChatRows() const
  {
    std::vector<std::string> rows;
    const CGuiListbox* chat = m_Room->GetChatLog();
    for (int32_t index = 0; index < chat->GetItemCount(); ++index)
      rows.push_back(chat->GetItem(index)->GetWindow()->GetTextBox("messagelogtext")->GetText().GetStdString());
    return rows;
  }
  std::string LastChatRow() const
  {
    const std::vector<std::string> rows = ChatRows();
    return rows.empty() ? std::string() : rows.back();
  }
  std::string PlayerCount() const
  {
    return m_Room->GetLobbyWindow()->GetWindow("multiplayer")->GetTextBox("num_players")->GetText().GetStdString();
  }
  // Characters typed into the focused box, as the frame takes them.
  void Type(const std::string& text)
  {
    for (const char c : text)
    {
      CInputEvent key;
      key.InitKey(static_cast<unsigned char>(c), CTextBuffer::CHARACTER_MESSAGE);
      m_FrontEnd->AddInputEvent(key);
    }
    // The frame that takes the keys posts the line; the next executes it.
    m_FrontEnd->Update(true);
    m_FrontEnd->Update(true);
  }
  CEditBox* ChatEdit() const { return m_Room->GetLobbyWindow()->GetEditBox("lobby_chat_edit"); }
  // A click on the chat's edit box gives it the keys.
  void FocusChat()
  {
    ChatEdit()->RequestFocus();
    m_FrontEnd->Update(true);
  }
  static std::string Shown(const char* text) { return std::string("\xA7" "F") + text; }
};
} // namespace

TEST_F(GameSetupPlayersTest, TheHostsEntryOfAnotherPlayerKicksAndBansAndTheCountFollows)
{
  CGameSetup& room = EnterAsHost();
  ASSERT_EQ(room.GetPlayerList()->GetItemCount(), 1);
  EXPECT_EQ(PlayerCount(), "Players: 1");
  EXPECT_TRUE(room.IsConnected());
  EXPECT_EQ(ChatRows().front(), Shown("Connected."));
  Post(std::make_unique<CAddPlayer>("Bea", 2, true));
  Post(std::make_unique<CAddPlayer>("Cid", 3, true));
  ASSERT_EQ(room.GetPlayerList()->GetItemCount(), 3);
  EXPECT_EQ(PlayerCount(), "Players: 3");
  EXPECT_EQ(LastChatRow(), Shown("Cid has joined."));
  // The host's own entry is plain; the others' carry the two buttons and their tooltips.
  EXPECT_EQ(Entry(0)->GetKickButton(), nullptr);
  EXPECT_EQ(Entry(0)->GetBanButton(), nullptr);
  ASSERT_NE(Entry(1)->GetKickButton(), nullptr);
  ASSERT_NE(Entry(2)->GetBanButton(), nullptr);
  EXPECT_EQ(Entry(1)->GetWindow()->GetTextBox("name")->GetText(), Shown("Bea").c_str());
  EXPECT_EQ(room.GetToolTip(Entry(1)->GetKickButton()).title, "Kick this player");
  EXPECT_EQ(room.GetToolTip(Entry(2)->GetBanButton()).title, "Ban this player");

  SClickAccess::Click(Entry(1)->GetKickButton());
  m_FrontEnd->Update(true);
  ASSERT_EQ(room.GetPlayerList()->GetItemCount(), 2);
  EXPECT_EQ(Entry(1)->GetPlayer().GetName(), "Cid");
  EXPECT_EQ(PlayerCount(), "Players: 2");
  EXPECT_EQ(CCurrentGameState::GetInstance()->GetPlayers().GetSize(), 2);
  const std::vector<std::string> rows = ChatRows();
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[rows.size() - 2], Shown("Bea has left."));
  EXPECT_EQ(rows.back(), Shown("Bea was kicked."));

  // The sample transport knows no address to ban: the player still goes.
  SClickAccess::Click(Entry(1)->GetBanButton());
  m_FrontEnd->Update(true);
  EXPECT_EQ(room.GetPlayerList()->GetItemCount(), 1);
  EXPECT_EQ(LastChatRow(), Shown("Cid was banned."));
  // A removal of a machine without an entry removes nothing.
  Post(std::make_unique<CAddPlayer>("Cid", 3, false));
  EXPECT_EQ(room.GetPlayerList()->GetItemCount(), 1);
  EXPECT_EQ(PlayerCount(), "Players: 1");
}

TEST_F(GameSetupPlayersTest, AClientNeitherKicksNorSpeaksForTheGame)
{
  CGameSetup& room = EnterAsHost();
  Post(std::make_unique<CAddPlayer>("Bea", 2, true));
  SetMultiplayerMode(2);
  Post(std::make_unique<CAddPlayer>("Cid", 3, true));
  // On a client every entry is plain.
  EXPECT_EQ(Entry(2)->GetKickButton(), nullptr);
  // What a client's machine would send for others: its player's removal of the host, a message of the game
  // itself. Every machine refuses both.
  CAddPlayer removal("Player", CSession::FIRST_MACHINE_ID, false);
  removal.SetSenderMachineId(2);
  EXPECT_FALSE(removal.IsValid());
  CChatMessageCommand notice(std::make_unique<CSystemChatMessage>("PLAYER_KICKED"),
                             &CCurrentGameState::GetInstance()->GetChatBuffer(), CString());
  notice.SetSenderMachineId(2);
  EXPECT_FALSE(notice.IsValid());
  notice.SetSenderMachineId(CSession::FIRST_MACHINE_ID);
  EXPECT_TRUE(notice.IsValid());
  EXPECT_EQ(room.GetPlayerList()->GetItemCount(), 3);
}

TEST_F(GameSetupPlayersTest, ALineTypedIntoTheChatReachesTheLogAndABlankLineStays)
{
  CGameSetup& room = EnterAsHost();
  FocusChat();
  Type("Hello there\r");
  const std::string name = room.GetLocalPlayer().GetName().GetStdString();
  EXPECT_EQ(LastChatRow(), Shown(("\xA7Y" + name + "\xA7!: Hello there").c_str()));
  EXPECT_EQ(ChatEdit()->GetBuffer().GetRawText(), "");
  // A tab is never typed into the box; a pasted one stays with the blanks.
  const size_t rows = ChatRows().size();
  ChatEdit()->GetBuffer().InsertText(" \t ");
  Type(" \r");
  EXPECT_EQ(ChatRows().size(), rows);
  EXPECT_EQ(ChatEdit()->GetBuffer().GetRawText(), " \t  ");
  // A paste of 10,000 characters is posted as one chat buffer line of 250.
  ChatEdit()->Clear(CString());
  ChatEdit()->GetBuffer().InsertText(CString(std::string(10000, 'w').c_str()));
  Type("\r");
  const auto& items = CCurrentGameState::GetInstance()->GetChatBuffer().GetItems();
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items.back()->text.GetLength(), CChatBuffer::TARGET_CAPACITY);
}

TEST_F(GameSetupPlayersTest, AChatBurstKeepsTheLastHundredRows)
{
  CGameSetup& room = EnterAsHost();
  const std::string name = room.GetLocalPlayer().GetName().GetStdString();
  for (int32_t line = 0; line < 150; ++line)
    PostChat(("line " + std::to_string(line)).c_str(), name.c_str());
  m_FrontEnd->Update(true);
  std::vector<std::string> rows = ChatRows();
  ASSERT_EQ(rows.size(), static_cast<size_t>(CGameSetup::CHAT_ROWS));
  EXPECT_EQ(rows.back(), Shown(("\xA7Y" + name + "\xA7!: line 149").c_str()));
  EXPECT_EQ(rows.front(), Shown(("\xA7Y" + name + "\xA7!: line 50").c_str()));
}

TEST_F(GameSetupPlayersTest, TheSessionsNoticesOfALostHostAndOfBeingRemoved)
{
  CGameSetup& room = EnterAsHost();
  RecordingLog log{LOG_ERROR};
  const struct
  {
    int32_t code;
    const char* row;
    size_t added;
  } notices[] = {
      {SESSION_EVENT_CONNECTION_LOST, "The connection to the host is lost.", 1},
      // Told once per connection.
      {SESSION_EVENT_CONNECTION_LOST, "The connection to the host is lost.", 0},
      {SESSION_EVENT_DISCONNECTED, "You were removed from the game.", 1},
      {SESSION_EVENT_CONNECTION_LOST, "You were removed from the game.", 0},
  };
  for (const auto& notice : notices)
  {
    SCOPED_TRACE(notice.code);
    const size_t rows = ChatRows().size();
    room.OnSessionInfo(notice.code);
    EXPECT_EQ(LastChatRow(), Shown(notice.row));
    EXPECT_FALSE(room.IsConnected());
    EXPECT_EQ(ChatRows().size(), rows + notice.added);
  }
  // The host hears of a machine the network lost: its player leaves on every machine, with one chat line, and a
  // machine without a player is passed over.
  Post(std::make_unique<CAddPlayer>("Bea", 2, true));
  m_FrontEnd->GetGameSession()->AddLostMachine(2);
  m_FrontEnd->GetGameSession()->AddLostMachine(7);
  room.OnSessionInfo(SESSION_EVENT_CLIENT_LEFT);
  m_FrontEnd->Update(true);
  m_FrontEnd->Update(true);
  EXPECT_EQ(room.GetPlayerList()->GetItemCount(), 1);
  EXPECT_EQ(LastChatRow(), Shown("Connection lost to Bea"));
  const std::vector<std::string> rows = ChatRows();
  EXPECT_EQ(std::count(rows.begin(), rows.end(), Shown("Connection lost to Bea")), 1);
  EXPECT_TRUE(m_FrontEnd->GetGameSession()->TakeLostMachines().empty());
  // The removed player's dialog: its agree button leaves the room.
  m_FrontEnd->Update(true);
  CGuiObject* agree = nullptr;
  for (CGuiObject* object : g_Gui->GetObjects())
    if (object->GetName() == "AgreeButton" && object->IsVisible())
      agree = object;
  ASSERT_NE(agree, nullptr);
  SClickAccess::Click(static_cast<CButton*>(agree));
  EXPECT_EQ(m_FrontEnd->GetCurrentView(), CFrontEnd::VIEW_MAIN_MENU);
  // What the room leaves to others is no error (a newcomer accepted, the second notice of a lost host); an
  // unknown notice is.
  for (const int32_t quiet : {SESSION_EVENT_STARTED, SESSION_EVENT_AWAITING_GAME_STATE, SESSION_EVENT_CLIENT_ACCEPTED,
                              SESSION_EVENT_CONNECTION_LOST_AFTER})
    room.OnSessionInfo(quiet);
  room.OnSessionInfo(42);
  EXPECT_EQ(log.TrimmedTexts(LOG_ERROR), std::vector<std::string>{"Unhandled network notification 42"});
}

// The nation panel follows this machine's player's pick on the same update; another player's pick changes his
// list entry alone.
TEST_F(GameSetupPlayersTest, TheNationPanelFollowsThisMachinesPickAndTheListEveryPlayers)
{
  CGameSetup& room = EnterAsHost();
  Post(std::make_unique<CAddPlayer>("Bea", 2, true));
  const CFixedWindow* panel = room.GetLobbyWindow()->GetWindow("singleplayer");
  const auto text = [panel](const char* name) { return panel->GetTextBox(name)->GetText().GetStdString(); };
  EXPECT_FALSE(panel->IsVisible());
  EXPECT_EQ(text("selected_nation_label"), "");

  const int32_t machine = room.GetLocalPlayer().GetMachineId();
  Post(std::make_unique<CSetCountryControllerCommand>(Tag("EGT"), CCountryTag(), machine));
  EXPECT_TRUE(panel->IsVisible());
  EXPECT_EQ(text("selected_nation_label"), Tag("EGT").GetName().GetStdString());
  EXPECT_FALSE(text("head_of_state").empty());
  EXPECT_EQ(text("population_value_label").rfind("\xA7Y", 0), 0u);
  // The sample world's Eastgate is at war with Dunmere and in no alliance since their pact ended.
  EXPECT_EQ(room.GetNationPanel().GetWars(), std::vector<int32_t>{Tag("DUN").GetIndex()});
  EXPECT_EQ(panel->GetListbox("wars_box")->GetItemCount(), 1);
  EXPECT_TRUE(room.GetNationPanel().GetAllies().empty());
  EXPECT_EQ(panel->GetListbox("allies_box")->GetItemCount(), 0);

  EXPECT_EQ(room.GetNationPanel().GetHighlightedCountry(), Tag("EGT"));
  const auto selected = [](const char* tag)
  {
    int32_t count = 0;
    for (const int32_t id : Tag(tag).GetCountry()->GetOwnedProvinces())
      count += CCurrentGameState::GetInstance()->GetProvince(id)->IsSelected() ? 1 : 0;
    return count;
  };
  EXPECT_EQ(selected("EGT"), Tag("EGT").GetCountry()->GetOwnedProvinces().GetSize());
  const std::string hostName = room.GetLocalPlayer().GetName().GetStdString();
  EXPECT_EQ(Entry(0)->GetWindow()->GetTextBox("name")->GetText().GetStdString(),
            Shown((hostName + " (" + Tag("EGT").GetName().GetStdString() + ")").c_str()));

  // Bea's pick: her entry alone; the panel and the map keep the host's nation.
  Post(std::make_unique<CSetCountryControllerCommand>(Tag("WMA"), CCountryTag(), 2));
  EXPECT_EQ(Entry(1)->GetWindow()->GetTextBox("name")->GetText().GetStdString(),
            Shown(("Bea (" + Tag("WMA").GetName().GetStdString() + ")").c_str()));
  EXPECT_EQ(Entry(1)->GetPlayer().GetCountry(), Tag("WMA"));
  EXPECT_EQ(text("selected_nation_label"), Tag("EGT").GetName().GetStdString());
  EXPECT_EQ(selected("WMA"), 0);
  // The host's next pick moves the highlight.
  Post(std::make_unique<CSetCountryControllerCommand>(Tag("LKL"), Tag("EGT"), machine));
  EXPECT_EQ(selected("EGT"), 0);
  EXPECT_EQ(selected("LKL"), Tag("LKL").GetCountry()->GetOwnedProvinces().GetSize());
  EXPECT_EQ(text("selected_nation_label"), Tag("LKL").GetName().GetStdString());

  // The bookmark's shields: the tooltip names the nation.
  ASSERT_FALSE(room.GetShields().empty());
  EXPECT_EQ(room.GetToolTip(room.GetShields()[0]).title.GetStdString(),
            "Play " + Tag("WMA").GetName().GetStdString());
}

// The head of state's portrait is his own DDS, else his own TGA, else the DDS name, and none for a minister without
// a picture; the faction icon shows the country's faction and goes when it leaves. The sample world's politics have
// no head of state: the null minister stands for him, without a picture, and without an ideology the legend is hidden.
TEST_F(GameSetupPlayersTest, TheNationPanelShowsTheHeadOfStatesPortraitAndTheFaction)
{
  CGameSetup& room = EnterAsHost();
  const CFixedWindow* panel = room.GetLobbyWindow()->GetWindow("singleplayer");
  CCountry* country = Tag("DUN").GetCountry();

  Post(std::make_unique<CSetCountryControllerCommand>(Tag("DUN"), CCountryTag(), room.GetLocalPlayer().GetMachineId()));
  EXPECT_EQ(panel->GetTextBox("head_of_state")->GetText().GetStdString(),
            GetText(TEXT_TAG, "REGENCY_COUNCIL").ToString(GetDisplayGrammar()).GetStdString());
  EXPECT_EQ(room.GetNationPanel().GetPortrait().GetStdString(), "") << "the null minister has no picture";
  EXPECT_FALSE(panel->GetIcon("photo_head_of_state")->IsVisible());
  EXPECT_FALSE(panel->GetIcon("legend_color")->IsVisible()) << "no ideology, no colour";
  EXPECT_FALSE(panel->GetIcon("icon_factions")->IsVisible()) << "Dunmere starts in no faction";

  // A picture's DDS name while neither file is there, its TGA while only that is, its DDS once both are.
  const std::string picture = "gfx/pictures/portraits/minister_7";
  EXPECT_EQ(CNationPanel::PortraitFile("minister_7").GetStdString(), picture + ".dds");
  const std::filesystem::path folder = std::filesystem::path(VirtualFileSystem::GetWriteFolder().GetStdString());
  const std::filesystem::path tga = folder / (picture + ".tga");
  std::filesystem::create_directories(tga.parent_path());
  { std::ofstream(tga) << "x"; }
  EXPECT_EQ(CNationPanel::PortraitFile("minister_7").GetStdString(), picture + ".tga");
  { std::ofstream(folder / (picture + ".dds")) << "x"; }
  EXPECT_EQ(CNationPanel::PortraitFile("minister_7").GetStdString(), picture + ".dds");

  // The faction the country joins shows its icon; leaving it hides the icon.
  CFaction* allies = CIdeologyDataBase::GetInstance()->GetFactionByKey("allies");
  ASSERT_TRUE(allies->IsValid());
  country->SetFaction(allies);
  m_FrontEnd->Update(true);
  EXPECT_TRUE(panel->GetIcon("icon_factions")->IsVisible());
  EXPECT_EQ(panel->GetIcon("icon_factions")->GetFrame(), allies->GetIcon());
  country->SetFaction(nullptr);
  m_FrontEnd->Update(true);
  EXPECT_FALSE(panel->GetIcon("icon_factions")->IsVisible());
}

namespace
{
// A network game started from a save: the host's room sends it, a client's takes what the transfer layer hands it.
class GameSetupTransferTest : public GameSetupPlayersTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(GameSetupPlayersTest::SetUp());
    // Any free port for the stream endpoint, not the game's.
    CTcpLargefileHandler::SetTcpPort(0);
  }
  void TearDown() override
  {
    GameSetupPlayersTest::TearDown();
    CTcpLargefileHandler::SetTcpPort(CTcpSocket::DEFAULT_PORT);
  }
  // The room's game on a later day, written as a save; the game goes back to its start.
  std::string LaterSave()
  {
    CCurrentGameState& state = *CCurrentGameState::GetInstance();
    const CTorDate start = state.GetCurrentDate();
    state.SetCurrentDate(Later());
    state.RefreshAllCountries();
    MemoryWriter writer(false);
    writer.Writer().WriteGameState(state);
    state.SetCurrentDate(start);
    return writer.Bytes();
  }
  static CTorDate Later() { return CTorDate::FromText("1936.8.14.5"); }
  std::filesystem::path SaveFolder() const
  {
    const std::filesystem::path folder = m_Root / "data" / "save games";
    std::filesystem::create_directories(folder);
    return folder;
  }
  static CByteBlob Compressed(const std::string& bytes)
  {
    CByteBlob compressed;
    EXPECT_TRUE(CompressBlob(CByteBlob(bytes.data(), static_cast<uint32_t>(bytes.size())), compressed));
    return compressed;
  }
  // What the start of a transfer of the data under the name and checksum hands the room, the data all there.
  void Receive(const char* name, int32_t checksum, const CByteBlob& data)
  {
    auto handler = std::make_unique<CLargefileHandler>(CID(), m_Room->GetLocalPlayer().GetMachineId());
    handler->SetNameAndChecksum(name, checksum);
    handler->SetExpected(1);
    handler->ReceiveChunk(data);
    m_Room->GetSaveTransfer().OnTransferStarted(handler.release());
  }
  static std::string Read(const std::filesystem::path& path)
  {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};
} // namespace

// A client checks what arrived before it loads it: data that does not unpack, or unpacks to no save, or comes
// under a name that would leave the save folder, is neither loaded nor kept, and the chat says so.
TEST_F(GameSetupTransferTest, AClientLoadsAndKeepsAReceivedSaveAndRefusesOneThatIsNone)
{
  EnterAsHost();
  SetMultiplayerMode(2);
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const CTorDate start = state.GetCurrentDate();
  const std::string save = LaterSave();
  const std::string png("\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR", 16);
  const struct
  {
    const char* what;
    const char* name;
    CByteBlob data;
    const char* logged;
  } refused[] = {
      {"no bzip2 stream", "broken.vak", CByteBlob("not packed at all", 17),
       "compression the received save broken.vak does not decompress"},
      {"an empty stream", "empty.vak", CByteBlob(), "compression the received save empty.vak does not decompress"},
      {"no save", "picture.vak", Compressed(png), "compression the received save picture.vak is no save"},
      {"a name out of the folder", "../../settings.vak", Compressed(save),
       "compression the save's name ../../settings.vak is refused"},
  };
  for (const auto& test : refused)
  {
    SCOPED_TRACE(test.what);
    RecordingLog log{LOG_RANDOM};
    Receive(test.name, 77, test.data);
    EXPECT_TRUE(m_Room->IsTransferring());
    EXPECT_FALSE(m_Room->CanStart());
    m_FrontEnd->Update(true);
    EXPECT_EQ(LastChatRow(), Shown("The saved game could not be packed or unpacked."));
    EXPECT_EQ(log.TrimmedTexts(LOG_RANDOM), std::vector<std::string>{test.logged});
    EXPECT_FALSE(m_Room->IsTransferring());
    EXPECT_FALSE(state.IsLoadedFromSave());
    EXPECT_EQ(state.GetCurrentDate(), start);
    EXPECT_EQ(m_Room->GetChosenSaveFile(), "");
  }
  for (const char* name : {"broken.vak", "empty.vak", "picture.vak", "settings.vak"})
    EXPECT_FALSE(VirtualFileSystem::Exists(CString("save games/") + name)) << name << ": nothing refused is kept";

  // A save arrives: loaded, kept under its name, the chat told.
  Receive("summer", 77, Compressed(save));
  EXPECT_EQ(LastChatRow(), Shown("Sending the saved game..."));
  m_FrontEnd->Update(true);
  EXPECT_FALSE(m_Room->IsTransferring());
  EXPECT_TRUE(m_Room->IsSaveLoaded());
  EXPECT_TRUE(state.IsLoadedFromSave());
  EXPECT_EQ(state.GetCurrentDate(), Later());
  EXPECT_EQ(LastChatRow(), Shown("The save is read."));
  EXPECT_TRUE(Read(VirtualFileSystem::GetRealPath("save games/summer.vak").GetStdString()) == save);
  EXPECT_EQ(m_Room->GetChosenSaveFile(), "summer.vak");

  // The same name and checksum again: this machine's own copy is loaded, whatever the data.
  const int32_t checksum = FileChecksum("save games/summer.vak");
  Receive("summer.vak", checksum, CByteBlob("anything", 8));
  EXPECT_EQ(LastChatRow(), Shown("Loading this machine's copy of the saved game."));
  m_FrontEnd->Update(true);
  EXPECT_FALSE(m_Room->IsTransferring());
  EXPECT_EQ(state.GetCurrentDate(), Later());
}

// The host packs the chosen save and sends it to every other player's machine, shows each one's progress, and
// loads its own copy once all have it. A save that does not pack is not sent and play is not held.
TEST_F(GameSetupTransferTest, TheHostSendsTheChosenSaveToEveryOtherPlayerAndLoadsItOnceAllHaveIt)
{
  EnterAsHost();
  Post(std::make_unique<CAddPlayer>("Bea", 2, true));
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  std::ofstream(SaveFolder() / "summer.vak", std::ios::binary) << LaterSave();
  std::ofstream(SaveFolder() / "empty.vak", std::ios::binary);
  SClickAccess::Click(RoomButton("savedgame_tab"));
  CGuiListbox* list = m_Room->GetSaveList();
  ASSERT_EQ(list->GetItemCount(), 2);
  auto* empty = dynamic_cast<CSavegameItem*>(list->GetItem(0));
  auto* summer = dynamic_cast<CSavegameItem*>(list->GetItem(1));

  {
    RecordingLog log{LOG_RANDOM};
    empty->GetCheckBox()->Check();
    EXPECT_EQ(LastChatRow(), Shown("The saved game could not be packed or unpacked."));
    EXPECT_EQ(log.TrimmedTexts(LOG_RANDOM),
              std::vector<std::string>{"compression the save empty.vak does not compress"});
    EXPECT_FALSE(m_Room->IsTransferring());
    EXPECT_EQ(Entry(1)->GetTransfer(), nullptr);
  }

  summer->GetCheckBox()->Check();
  // The test's machine has no sockets: the stream endpoint's error is shown once, after the notice.
  const std::vector<std::string> rows = ChatRows();
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[rows.size() - 2], Shown("Sending the saved game..."));
  EXPECT_EQ(rows.back().find(Shown("TCP Error")), 0u);
  EXPECT_TRUE(m_Room->IsTransferring());
  EXPECT_EQ(Entry(0)->GetTransfer(), nullptr) << "the host holds the file";
  ASSERT_NE(Entry(1)->GetTransfer(), nullptr);
  EXPECT_EQ(Entry(1)->GetTransfer()->GetName(), "summer.vak");
  EXPECT_EQ(Entry(1)->GetTransfer()->GetChecksum(), FileChecksum("save games/summer.vak"));
  const auto progress = [this] { return Entry(1)->GetWindow()->GetTextBox("save_progress")->GetText().GetStdString(); };
  EXPECT_EQ(progress(), "\xA7Y0 %\xA7W");
  m_FrontEnd->Update(true);
  EXPECT_TRUE(m_Room->IsTransferring()) << "Bea has not the save yet";
  EXPECT_FALSE(state.IsLoadedFromSave());

  m_Room->GetSaveTransfer().OnProgress(2, 0.999f, false);
  EXPECT_EQ(progress(), "\xA7Y99 %\xA7W");
  m_Room->GetSaveTransfer().OnProgress(2, 1.0f, true);
  EXPECT_EQ(progress(), "\xA7G100 %\xA7W");
  m_FrontEnd->Update(true);
  EXPECT_FALSE(m_Room->IsTransferring());
  EXPECT_TRUE(state.IsLoadedFromSave());
  EXPECT_EQ(state.GetCurrentDate(), Later());
  EXPECT_EQ(LastChatRow(), Shown("The saved game is loaded."));

  // A player who joins later gets his own copy, and the host waits for him without loading again.
  Post(std::make_unique<CAddPlayer>("Cid", 3, true));
  ASSERT_NE(Entry(2)->GetTransfer(), nullptr);
  EXPECT_TRUE(m_Room->IsTransferring());
  m_Room->GetSaveTransfer().OnProgress(3, 1.0f, true);
  m_FrontEnd->Update(true);
  EXPECT_FALSE(m_Room->IsTransferring());
}

// The lobby server's "gamelaunched" starts a game from a save with the save's generator as it stood, as Play does:
// a clock seed would part the launched game from the saved one on its first draw.
TEST_F(GameSetupTransferTest, AGameLaunchedByTheLobbyFromASaveKeepsTheSavesGenerator)
{
  EnterAsHost();
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  for (int draw = 0; draw < 5; ++draw)
    NextRandom(CString("lobby launch test"));
  const int32_t seed = GetRandomSeed();
  const int32_t count = GetRandomCount();
  ASSERT_GT(count, 0);
  std::ofstream(SaveFolder() / "summer.vak", std::ios::binary) << LaterSave();
  SClickAccess::Click(RoomButton("savedgame_tab"));
  dynamic_cast<CSavegameItem*>(m_Room->GetSaveList()->GetItem(0))->GetCheckBox()->Check();
  m_Room->GetSaveTransfer().OnProgress(2, 1.0f, true);
  m_FrontEnd->Update(true);
  ASSERT_TRUE(state.IsLoadedFromSave());
  ASSERT_EQ(GetRandomSeed(), seed);
  ASSERT_EQ(GetRandomCount(), count);
  m_Room->OnGameLaunched();
  m_FrontEnd->Update(true);
  EXPECT_TRUE(m_FrontEnd->IsStartRequested());
  EXPECT_EQ(GetRandomSeed(), seed);
  EXPECT_EQ(GetRandomCount(), count);
}

// Back on the new game's tab, the host's "resetgame" puts every machine back at the calendar's start: the save is
// forgotten (a later joiner gets none), the players stay, and the chat says so; a client may not reset.
TEST_F(GameSetupTransferTest, TheNewGameTabAfterASaveResetsTheGameAndKeepsThePlayers)
{
  EnterAsHost();
  Post(std::make_unique<CAddPlayer>("Bea", 2, true));
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const CTorDate start = state.GetCurrentDate();
  std::ofstream(SaveFolder() / "summer.vak", std::ios::binary) << LaterSave();
  SClickAccess::Click(RoomButton("savedgame_tab"));
  dynamic_cast<CSavegameItem*>(m_Room->GetSaveList()->GetItem(0))->GetCheckBox()->Check();
  m_Room->GetSaveTransfer().OnProgress(2, 1.0f, true);
  m_FrontEnd->Update(true);
  ASSERT_TRUE(state.IsLoadedFromSave());

  // A client's reset is refused on every machine.
  auto foreign = std::make_unique<CResetGame>(false);
  foreign->SetSenderMachineId(2);
  EXPECT_FALSE(foreign->IsValid());

  SClickAccess::Click(RoomButton("newgame_tab"));
  m_FrontEnd->Update(true);
  EXPECT_FALSE(state.IsLoadedFromSave());
  EXPECT_EQ(state.GetCurrentDate(), start);
  EXPECT_EQ(m_Room->GetChosenSaveFile(), "");
  EXPECT_FALSE(m_Room->IsTransferring());
  EXPECT_TRUE(m_Room->GetSaveTransfer().GetCompressedSave().IsEmpty());
  EXPECT_EQ(LastChatRow(), Shown("The saved game was dropped: the game starts from the calendar."));
  EXPECT_TRUE(state.HasPlayerOfMachine(2));
  EXPECT_EQ(m_Room->GetPlayerList()->GetItemCount(), 2);

  Post(std::make_unique<CAddPlayer>("Cid", 3, true));
  EXPECT_EQ(Entry(2)->GetTransfer(), nullptr) << "no save to send";
  EXPECT_FALSE(m_Room->IsTransferring());
  // Without a chosen save the tab posts nothing: the world stands at the start already.
  SClickAccess::Click(RoomButton("newgame_tab"));
  m_FrontEnd->Update(true);
  EXPECT_NE(LastChatRow(), Shown("The saved game was dropped: the game starts from the calendar.")) << "no second reset";
}

namespace
{
// The option window's buttons and boxes.
class GameSetupOptionsTest : public GameSetupPlayersTest
{
protected:
  CFixedWindow* Options() const { return m_Room->GetOptions().GetWindow(); }
  CButton* OptionButton(const char* name) const { return Options()->GetButton(name); }
  std::string Box(const char* name) const { return Options()->GetTextBox(name)->GetText().GetStdString(); }
  void Press(const char* name) { SClickAccess::Click(OptionButton(name)); }
  static const CGamePlaySettings& Settings() { return CCurrentGameState::GetInstance()->GetGamePlaySettings(); }
};
} // namespace

// The host steps the game's options, wrapping at either end: each press is announced at once and shown once the
// command it posted has run.
TEST_F(GameSetupOptionsTest, TheHostsOptionsWrapAreAnnouncedAtOnceAndShownOnceTheirCommandRan)
{
  EnterAsHost();
  ASSERT_NE(Options(), nullptr);
  EXPECT_TRUE(Options()->IsVisible());
  EXPECT_EQ(Box("difficulty_box"), Shown("Normal"));
  EXPECT_EQ(Box("arcade_box"), Shown("Standard"));
  EXPECT_EQ(Box("intel_box"), Shown("Player"));
  Post(std::make_unique<CSetGamePlayOptions>(std::vector<int32_t>{4}));
  EXPECT_EQ(Box("difficulty_box"), Shown("Very hard"));

  const struct
  {
    const char* button;
    const char* announced;
    const char* box;
    const char* shown;
  } presses[] = {
      {"difficulty_next", "Difficulty is now Very easy.", "difficulty_box", "Very easy"},
      {"difficulty_prev", "Difficulty is now Very hard.", "difficulty_box", "Very hard"},
      {"arcade_next", "Game mode is now Arcade.", "arcade_box", "Arcade"},
      {"arcade_next", "Game mode is now Standard.", "arcade_box", "Standard"},
  };
  for (const auto& press : presses)
  {
    SCOPED_TRACE(press.announced);
    const std::string before = Box(press.box);
    const size_t executed = ExecutedCount();
    Press(press.button);
    EXPECT_EQ(LastChatRow(), Shown(press.announced));
    EXPECT_EQ(Box(press.box), before);
    m_FrontEnd->Update(true);
    EXPECT_EQ(Executed(executed), std::vector<int32_t>{KEYWORD_SETGAMEPLAYOPTIONS});
    EXPECT_EQ(Box(press.box), Shown(press.shown));
  }
  EXPECT_EQ(Settings().GetDifficulty(), 4);
  EXPECT_EQ(Settings().GetMode(), 0);

  // Nothing changed: nothing is announced, and the options still go to every machine.
  const size_t rows = ChatRows().size();
  const size_t executed = ExecutedCount();
  m_Room->GetOptions().ApplyOptions();
  m_FrontEnd->Update(true);
  EXPECT_EQ(ChatRows().size(), rows);
  EXPECT_EQ(Executed(executed), std::vector<int32_t>{KEYWORD_SETGAMEPLAYOPTIONS});
}

// A client follows the host's game options and sets its own player's switches, through its machine's command.
TEST_F(GameSetupOptionsTest, AClientSetsOnlyItsOwnSwitchesAndFollowsTheHostsOptions)
{
  EnterAsHost();
  Post(std::make_unique<CAddPlayer>("Bea", 2, true));
  SetMultiplayerMode(2);
  m_Room->GetOptions().RefreshOptionTexts();
  for (const char* name : {"difficulty_prev", "difficulty_next", "arcade_prev", "arcade_next"})
    EXPECT_TRUE(OptionButton(name)->IsDisabled()) << name;
  for (const char* name : {"diplomacy_next", "intel_prev"})
    EXPECT_FALSE(OptionButton(name)->IsDisabled()) << name;

  const int32_t machine = m_Room->GetLocalPlayer().GetMachineId();
  const size_t executed = ExecutedCount();
  Press("diplomacy_next");
  EXPECT_EQ(LastChatRow(), Shown("Diplomacy is now Computer."));
  m_FrontEnd->Update(true);
  EXPECT_EQ(Executed(executed), std::vector<int32_t>{KEYWORD_AI});
  const CCurrentGameState& state = *CCurrentGameState::GetInstance();
  EXPECT_EQ(state.FindPlayerByMachine(machine).GetAutomation(CPlayer::AUTOMATION_FOREIGN_POLICY), 1);
  EXPECT_EQ(state.FindPlayerByMachine(2).GetAutomation(CPlayer::AUTOMATION_FOREIGN_POLICY), 0);
  EXPECT_EQ(Box("diplomacy_box"), Shown("Computer"));
  // Two values: back is forward too.
  Press("diplomacy_prev");
  m_FrontEnd->Update(true);
  EXPECT_EQ(Box("diplomacy_box"), Shown("Player"));

  // Another player's switch is that player's alone; the host's options reach the client's boxes.
  Post(std::make_unique<CSetAutomationCommand>(2, CPlayer::AUTOMATION_ESPIONAGE, 1));
  EXPECT_EQ(Box("intel_box"), Shown("Player"));
  Post(std::make_unique<CSetGamePlayOptions>(std::vector<int32_t>{3, 1}));
  EXPECT_EQ(Box("difficulty_box"), Shown("Hard"));
  EXPECT_EQ(Box("arcade_box"), Shown("Arcade"));
  // Leaving sends the client's switches, never the game's options.
  const size_t leaving = ExecutedCount();
  SClickAccess::Click(RoomButton("back_button"));
  const std::vector<int32_t> left = Executed(leaving);
  EXPECT_EQ(std::count(left.begin(), left.end(), KEYWORD_SETGAMEPLAYOPTIONS), 0);
}

namespace
{
class GameSetupPlayersGLTest : public GameSetupPlayersTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(GameSetupPlayersTest::SetUp());
    ASSERT_NO_FATAL_FAILURE(DrawWithOpenGL());
  }
};
} // namespace

TEST_F(GameSetupPlayersGLTest, TheHostsRoomWithTwoPlayersAndThreeChatLines)
{
  CopyDrawingData();
  CGameSetup& room = EnterAsHost();
  room.Show();
  Post(std::make_unique<CAddPlayer>("Bea", 2, true));
  const std::string name = room.GetLocalPlayer().GetName().GetStdString();
  // A full log: the rows of a long message push out as many old ones.
  for (int32_t line = 0; line < CGameSetup::CHAT_ROWS; ++line)
    PostChat(("line " + std::to_string(line)).c_str(), name.c_str());
  m_FrontEnd->Update(true);
  FocusChat();
  Type("Welcome\r");
  Type("Ready when you are\r");
  // A line too long for one row is wrapped into several, and the log shows its end.
  std::string words = "the";
  for (int32_t word = 0; word < 8; ++word)
    words += " long line";
  Type(words + "\r");
  m_FrontEnd->GetCamera()->SetPosition(64.0f, -30.0f);
  m_FrontEnd->GetCamera()->SetHeight(60.0f);
  Mouse().SetPosition({0, 0});
  m_FrontEnd->Update(true);
  const std::vector<std::string> rows = ChatRows();
  const auto welcome = std::find(rows.begin(), rows.end(), Shown(("\xA7Y" + name + "\xA7!: Welcome").c_str()));
  ASSERT_NE(welcome, rows.end());
  ASSERT_GE(rows.end() - welcome, 4) << "the long line takes two rows at least";
  EXPECT_EQ(*(welcome + 1), Shown(("\xA7Y" + name + "\xA7!: Ready when you are").c_str()));
  EXPECT_EQ(rows.back().find("\xA7Y"), std::string::npos) << "the long line's last row";
  EXPECT_EQ(rows.size(), static_cast<size_t>(CGameSetup::CHAT_ROWS));
  ExpectGoldenImage("frontend/gamesetup_players.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  // The host's click on Bea's kick button, where it is drawn.
  CButton* kick = Entry(1)->GetKickButton();
  ASSERT_NE(kick, nullptr);
  const uint32_t drawn = kick->GetDrawnPosition();
  Mouse().SetPosition({PackedX(drawn) + 6, PackedY(drawn) + 6});
  m_FrontEnd->Update(true);
  for (const int32_t action : {CInputEvent::ACTION_BUTTON_DOWN, CInputEvent::ACTION_BUTTON_UP})
  {
    CInputEvent event;
    event.InitMouseButton(&Mouse(), action, CInputEvent::BUTTON_LEFT);
    m_FrontEnd->AddInputEvent(event);
    m_FrontEnd->Update(true);
  }
  Mouse().SetPosition({0, 0});
  m_FrontEnd->Update(true);
  m_FrontEnd->Update(true);
  EXPECT_EQ(room.GetPlayerList()->GetItemCount(), 1);
  EXPECT_EQ(LastChatRow(), Shown("Bea was kicked."));
}
