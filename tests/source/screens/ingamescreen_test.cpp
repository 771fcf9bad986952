// The in-game screen on the sample world: what its construction does on the single player's launch from the
// setup room and over a loaded game, its music list, what Stop and the destructor leave behind, its services,
// a layout without its right-click menu, and the map camera that its frames move by the keys the window gets.
#include "screens/ingamescreen.h"

#include "application/gamereset.h"
#include "commands/commandprototypes.h"
#include "config/settings.h"
#include "core/assert.h"
#include "country/country.h"
#include "diplomacy/diplomessagehandler.h"
#include "diplomacy/war.h"
#include "economy/building.h"
#include "frontend/gamesetup.h"
#include "gl/gldirect3d.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/torgraphics.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/inputevent.h"
#include "history/bookmarks.h"
#include "history/historydatabase.h"
#include "ingame/mapcamera.h"
#include "log/logcategories.h"
#include "map/map.h"
#include "net/session.h"
#include "net/sessionconnection.h"
#include "province/province.h"
#include "scene/graphics.h"
#include "screens/country/countryview.h"
#include "screens/sidemenu/sidemenu.h"
#include "script/id.h"
#include "source/screens/screenfixture.h"
#include "state/currentgamestate.h"
#include "state/player.h"
#include "support/bareidler.h"
#include "support/countingassertdialog.h"
#include "support/eglplatform.h"
#include "support/glsampledata.h"
#include "support/goldenimage.h"
#include "support/recordingbackend.h"
#include "support/scriptio.h"
#include "support/sdlapplication.h"
#include "unit/leader.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A country screen without windows that notes what the in-game screen asks of it.
class CTestCountryView : public CCountryView
{
public:
  CTestCountryView(CInGameScreen* screen, int32_t index, std::vector<std::string>* journal)
      : CCountryView(screen, CString(), CString(), index), m_Name(std::to_string(index)), m_Journal(journal)
  {
  }
  bool IsShown() const override { return m_Shown; }
  void Show() override
  {
    m_Shown = true;
    Note("show");
  }
  void Hide() override
  {
    m_Shown = false;
    Note("hide");
  }
  void OnLeave() override { Note("leave"); }
  void PrepareWindows() override { Note("prepare"); }
  void Update() override { Note("update"); }

private:
  void Note(const char* what) { m_Journal->push_back(std::string(what) + " " + m_Name); }

  std::string m_Name;
  std::vector<std::string>* m_Journal;
  bool m_Shown = false;
};

class CTestSideMenu : public CSideMenu
{
public:
  bool IsOpen() const override { return open; }
  void Show() override { open = true; }
  void Hide() override { open = false; }
  void BringToFront() override { ++raised; }

  bool open = false;
  int raised = 0;
};

// Counts its deletions.
class CCountedDialog : public CTorDialog
{
public:
  CCountedDialog(CInGameIdler* idler, int* deleted) : CTorDialog(idler, CString("no_such_window")), m_Deleted(deleted)
  {
  }
  ~CCountedDialog() override { ++*m_Deleted; }

private:
  int* m_Deleted;
};

class CCountedUpdateable : public CUpdateable
{
public:
  explicit CCountedUpdateable(int* deleted) : m_Deleted(deleted) {}
  ~CCountedUpdateable() override { ++*m_Deleted; }
  bool Update() override { return true; }

private:
  int* m_Deleted;
};

// The objects of the name that the GUI still keeps.
int32_t LiveObjects(const char* name)
{
  int32_t count = 0;
  for (const CGuiObject* object : g_Gui->GetObjects())
    if (!object->IsPendingDeletion() && object->GetName() == name)
      ++count;
  return count;
}
int32_t LiveRightClickMenus() { return LiveObjects(CInGameScreen::RIGHT_CLICK_MENU); }
} // namespace

TEST_F(InGameScreenTest, TheSinglePlayerLaunchHandsTheHistoryOverTiesTheGameAndTheMapAndStartsTheAI)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  CCurrentGameState& state = State();

  // The controller's timing lines, in order, each with the seconds of its stage: four of the construction, then
  // those of a new game's start.
  std::vector<std::string> timing;
  for (const SLoggedLine& line : m_Log.TrimmedLines())
    if (line.category == LOG_TIMING && line.file == "toridler")
      timing.push_back(line.text);
  const std::vector<std::string> labels = {
      "Moving History to Gamestate<", "Knowledge refreshment<", "AI Started<", "Final idler initialisation<",
      "Countries initialized<", "provinces initialised<", "information caches setup<", "supply logic defined<",
      " processed weather <", " processed intel setup <", " processed supplies <", " processed time init <",
      "graphics objects setup<", " intel update<", "skin loading<"};
  ASSERT_EQ(timing.size(), labels.size());
  for (size_t index = 0; index < labels.size(); ++index)
  {
    SCOPED_TRACE(labels[index]);
    ASSERT_EQ(timing[index].rfind(labels[index], 0), 0u) << timing[index];
    ASSERT_EQ(timing[index].back(), '>');
    const std::string seconds = timing[index].substr(labels[index].size(), timing[index].size() - labels[index].size() - 1);
    EXPECT_GE(std::stod(seconds), 0.0) << seconds;
  }

  // The game, its map and the graphical map are the screen's.
  EXPECT_EQ(state.GetInGameIdler(), &screen);
  EXPECT_EQ(GetMap()->GetIdler(), &screen);
  EXPECT_EQ(state.GetProvince(6)->GetIdler(), &screen);
  EXPECT_EQ(screen.GetGraphicalMap(), m_Application->GetGraphicalMap());
  EXPECT_EQ(m_Application->GetGraphicalMap()->GetCamera(), screen.GetMapCamera());
  EXPECT_EQ(screen.GetGui(), m_Application->GetGui());
  EXPECT_EQ(screen.GetLocalPlayerSetup().name, m_PlayerName);
  EXPECT_FALSE(screen.IsMultiplayer());
  EXPECT_FALSE(state.IsMultiplayer());

  // Map mode 0 with every layer; every building type's factor 1.
  EXPECT_EQ(screen.GetMapMode(), 0);
  EXPECT_EQ(GetMap()->GetMapMode(), 0);
  const CMapRenderingOptions& options = GetSettings()->GetMapRenderingOptions();
  EXPECT_EQ(options.GetLayerMask(), 0xFFFFu);
  EXPECT_EQ(options.GetMode(), 0);
  EXPECT_FALSE(options.IsMapModeFlag());
  const CBuildingDataBase& buildings = *CBuildingDataBase::GetInstance();
  ASSERT_GT(buildings.GetBuildingCount(), 1);
  for (int32_t index = 0; index < buildings.GetBuildingCount(); ++index)
    EXPECT_EQ(buildings.GetBuildingFromIndex(index)->GetFactor(), 1.0f) << buildings.GetBuildingFromIndex(index)->GetKey();

  // A new game: the whole history is the game's, every war dated today, the leaders with their countries.
  EXPECT_TRUE(GetHistoryDatabase()->IsHandedOver());
  ASSERT_FALSE(state.GetActiveWars().IsEmpty());
  for (const CWar* war : state.GetActiveWars())
    EXPECT_EQ(war->GetDate(), state.GetCurrentDate()) << war->GetName();
  EXPECT_TRUE(AreLeadersWithTheirCountries());

  // Every computer country has its AI, and the player's country one for the player's automation.
  int32_t computers = 0;
  for (const CCountry* country : state.GetCountries())
    if (country != nullptr && country->GetCountryTag().GetIndex() != 0 && state.IsAIControlled(country->GetCountryTag()))
    {
      ++computers;
      EXPECT_TRUE(country->HasAI()) << country->GetCountryTag().GetTag();
    }
  EXPECT_GT(computers, 0);
  EXPECT_FALSE(state.IsAIControlled(Tag("EGT")));
  EXPECT_TRUE(Tag("EGT").GetCountry()->HasAI());

  // Current: the front end went with its right-click menu, the screen keeps its own hidden, and runs.
  ASSERT_NE(screen.GetRightClickMenu(), nullptr);
  EXPECT_FALSE(screen.GetRightClickMenu()->IsVisible());
  EXPECT_EQ(LiveRightClickMenus(), 1);
  EXPECT_TRUE(m_Application->RunPass());
}

TEST_F(InGameScreenTest, OverALoadedGameTheWarsKeepTheirDatesAndTheLeadersStayAsTheSavePutThem)
{
  StartFrontEnd();
  CCurrentGameState& state = State();
  HistoryDatabase& history = *GetHistoryDatabase();
  // A game that ran: its history handed over, its wars dated apart from today, a serving leader promoted and
  // another gone from play; then saved.
  history.TransferToGame(state.GetCurrentDate());
  const CTorDate warDate = CTorDate::FromText("1935.9.1");
  ASSERT_FALSE(state.GetActiveWars().IsEmpty());
  for (CWar* war : state.GetActiveWars())
    war->SetDate(warDate);
  std::vector<CLeader*> serving;
  for (const std::unique_ptr<CLeader>& leader : history.GetLeaders())
    if (leader->GetCountryTag().GetCountry()->GetActiveLeaders().Contains(leader.get()))
      serving.push_back(leader.get());
  ASSERT_GE(serving.size(), 2u);
  const uint32_t promoted = serving[0]->GetId().GetNumber();
  const int32_t rank = serving[0]->GetRank() + 1;
  serving[0]->SetRank(rank);
  const uint32_t gone = serving[1]->GetId().GetNumber();
  serving[1]->GetCountryTag().GetCountry()->RemoveLeader(serving[1]);
  MemoryWriter writer(false);
  writer.Writer().WriteGameState(state);
  ASSERT_TRUE(writer.Writer().HasNoErrors()) << writer.Writer().GetErrorText();
  const std::string save = writer.Bytes();

  // The world set up afresh, its history not handed over, then the save loaded over it.
  ResetGameToStartDate(true);
  ASSERT_TRUE(state.LoadSaveGame(*MakeReader(save, false, "save")));
  ASSERT_TRUE(state.IsLoadedFromSave());
  ASSERT_FALSE(history.IsHandedOver());

  std::unique_ptr<CInGameScreen> screen = Build();
  EXPECT_FALSE(history.IsHandedOver()) << "the rest of the history came with the save";
  ASSERT_FALSE(state.GetActiveWars().IsEmpty());
  for (const CWar* war : state.GetActiveWars())
    EXPECT_EQ(war->GetDate(), warDate) << war->GetName();
  CLeader* leader = CLeader::Find(promoted);
  ASSERT_NE(leader, nullptr);
  EXPECT_EQ(leader->GetRank(), rank) << "what play changed stays";
  EXPECT_TRUE(leader->GetCountryTag().GetCountry()->GetActiveLeaders().Contains(leader));
  CLeader* left = CLeader::Find(gone);
  ASSERT_NE(left, nullptr);
  const CCountry& country = *left->GetCountryTag().GetCountry();
  EXPECT_FALSE(country.GetActiveLeaders().Contains(left) || country.GetPendingLeaders().Contains(left))
      << "a leader gone from play stays gone";
  EXPECT_EQ(state.GetInGameIdler(), screen.get());
  // Deleted, it leaves the game naming no controller.
  screen.reset();
  EXPECT_EQ(state.GetInGameIdler(), nullptr);
  EXPECT_EQ(GetMap()->GetIdler(), nullptr);
  EXPECT_EQ(m_Application->GetGraphicalMap()->GetCamera(), nullptr);
}

TEST_F(InGameScreenTest, TheMusicListHoldsTheMp3FilesOfTheMusicFolderInListingOrder)
{
  StartFrontEnd();
  struct SCase
  {
    const char* name;
    std::vector<std::string> files;
    std::vector<std::string> music;
  };
  const SCase cases[] = {
      {"no .mp3 file", {"music/notes.txt"}, {}},
      {"two files among others", {"music/zeta.mp3", "music/alpha.mp3", "music/notes.txt"},
       {"music/alpha.mp3", "music/zeta.mp3"}},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    for (const std::string& file : c.files)
      Put(file, "");
    std::unique_ptr<CInGameScreen> screen = Build();
    std::vector<std::string> music;
    for (const CString& path : screen->GetMusicFiles())
      music.push_back(path.GetStdString());
    EXPECT_EQ(music, c.music);
  }
}

TEST_F(InGameScreenTest, StopAndTheDestructorFreeWhatTheScreenMadeAndTakeBackItsRegistrations)
{
  StartFrontEnd();
  CGraphics& graphics = *g_Graphics;
  const size_t devices = graphics.GetLostDeviceInterfaces().size();
  struct SCase
  {
    const char* name;
    bool started;
  };
  for (const SCase& c : {SCase{"never started", false}, SCase{"started, then replaced", true}})
  {
    SCOPED_TRACE(c.name);
    // The front end's own menu goes when the screen replaces it.
    const int32_t menus = LiveRightClickMenus() - (c.started ? 1 : 0);
    std::unique_ptr<CInGameScreen> built = Build();
    CInGameScreen* screen = built.get();
    EXPECT_EQ(ReloadRegistry::GetCount(CInGameScreen::MENU_BAR_FILE), 1);
    EXPECT_EQ(ReloadRegistry::GetCount(CInGameScreen::UNIT_PANEL_FILE), 1);
    EXPECT_EQ(graphics.GetLostDeviceInterfaces().size(), devices + 1);
    EXPECT_EQ(LiveRightClickMenus(), menus + 1 + (c.started ? 1 : 0));
    int updateables = 0;
    int dialogs = 0;
    screen->AddUpdateable(std::make_unique<CCountedUpdateable>(&updateables));
    CPlayer player("player", screen->GetMachineId());
    player.SetFirst(true);
    State().AddPlayer(player);
    screen->QueueRequestDialog(std::make_unique<CCountedDialog>(screen, &dialogs), 9, Tag("WMA"));
    ASSERT_EQ(screen->GetDiploMessages().GetIcons().size(), 1u);
    // The start's objects types register and unregister with the device: the count taken when the screen goes.
    size_t registered = devices + 1;
    if (c.started)
    {
      // The application starts the screen, which builds its HUD, and stops the screen it replaces, then
      // deletes it.
      m_Application->SetIdler(built.release());
      ASSERT_TRUE(m_Application->RunPass());
      ASSERT_EQ(m_Application->GetIdler(), screen);
      EXPECT_TRUE(State().IsGameStarted());
      for (const char* window : {"menubar", "menu", "chat_list", "diplomessageicons_window", "bg_main_menus"})
        EXPECT_EQ(LiveObjects(window), 1) << window;
      // No hour passes from here on: the messages of one would be measured in line windows that the GUI deletes
      // only at its next update, which the bare idler never runs.
      screen->SetPaused(true);
      ASSERT_TRUE(m_Application->RunPass());
      // The start's events, and those their options fire, run out first: each message measures its lines.
      for (int32_t pass = 0; pass < 20; ++pass)
      {
        CommandList queued;
        m_Application->GetSession()->GetConnection()->CopyQueuedCommands(queued);
        if (queued.empty())
          break;
        ASSERT_TRUE(m_Application->RunPass());
      }
      registered = graphics.GetLostDeviceInterfaces().size();
      m_Application->SetIdler(new CBareIdler);
      ASSERT_TRUE(m_Application->RunPass());
      EXPECT_FALSE(State().IsGameStarted());
    }
    else
      built.reset();
    EXPECT_EQ(updateables, 1);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(ReloadRegistry::GetCount(CInGameScreen::MENU_BAR_FILE), 0);
    EXPECT_EQ(ReloadRegistry::GetCount(CInGameScreen::UNIT_PANEL_FILE), 0);
    EXPECT_EQ(graphics.GetLostDeviceInterfaces().size(), registered - 1);
    EXPECT_EQ(LiveRightClickMenus(), menus);
    for (const char* window : {"menubar", "menu", "chat_list", "diplomessageicons_window", "bg_main_menus"})
      EXPECT_EQ(LiveObjects(window), 0) << window;
    EXPECT_EQ(State().GetInGameIdler(), nullptr);
    EXPECT_EQ(GetMap()->GetIdler(), nullptr);
    // A change of the menu bar's file reaches nothing of the screen.
    EXPECT_TRUE(ReloadChangedFile(CInGameScreen::MENU_BAR_FILE));
    State().ResetPlayers();
  }
}

TEST_F(InGameScreenTest, TheServicesSwitchCountryScreensRefuseUnknownMapModesAndDropDialogsNoOneMaySee)
{
  StartFrontEnd();
  std::unique_ptr<CInGameScreen> screen = Build();
  std::vector<std::string> journal;
  // Screens 0 to 3; 4 and 5 have none yet.
  for (int32_t index = 0; index < 4; ++index)
    screen->SetCountryView(index, std::make_unique<CTestCountryView>(screen.get(), index, &journal));
  auto menu = std::make_unique<CTestSideMenu>();
  CTestSideMenu& side = *menu;
  screen->AddSideMenu(std::move(menu));

  struct SShow
  {
    const char* name;
    int32_t index;
    std::vector<std::string> journal;
    int32_t open;
  };
  const SShow shows[] = {
      {"none open: the screen opens", 1, {"prepare 1", "show 1"}, 1},
      {"another switches", 2, {"leave 1", "hide 1", "prepare 2", "show 2"}, 2},
      {"the open one's index closes it and brings the map back", 2, {"leave 2", "hide 2"}, -1},
      {"an index without a screen leaves the map", 4, {}, -1},
      {"one opened again", 3, {"prepare 3", "show 3"}, 3},
      {"an index without a screen while one is open closes it", 5, {"leave 3", "hide 3"}, -1},
  };
  for (const SShow& show : shows)
  {
    SCOPED_TRACE(show.name);
    journal.clear();
    side.open = true;
    screen->ShowCountryView(show.index);
    EXPECT_EQ(journal, show.journal);
    EXPECT_EQ(screen->GetCurrentCountryView(), show.index);
    EXPECT_EQ(screen->IsAnyCountryViewOpen(), show.open != -1);
    for (int32_t index = 0; index < CInGameScreen::COUNTRY_VIEW_COUNT; ++index)
      EXPECT_EQ(screen->IsCountryViewOpen(index), index == show.open) << index;
    EXPECT_FALSE(side.open) << "the side menus close";
  }
  side.open = true;
  screen->ReopenSideMenus();
  EXPECT_TRUE(side.open);
  EXPECT_EQ(side.raised, 1);

  // Map modes 0 to 23 are flagged; others are refused with the assertion, and nothing is written.
  CountingAssertDialog assertions;
  AssertDialog* previous = GetAssertDialog();
  SetAssertDialog(&assertions);
  ResetAssertSites();
  struct SFlag
  {
    int32_t mode;
    bool known;
  };
  for (const SFlag& flag : {SFlag{6, true}, SFlag{23, true}, SFlag{24, false}, SFlag{-1, false}})
  {
    SCOPED_TRACE(flag.mode);
    assertions.texts.clear();
    screen->FlagCountryRefresh(flag.mode);
    if (flag.known)
    {
      EXPECT_TRUE(assertions.texts.empty());
      EXPECT_TRUE(screen->IsMapModeFlagged(flag.mode));
      continue;
    }
    ASSERT_EQ(assertions.texts.size(), 1u);
    EXPECT_NE(assertions.texts[0].find("mapMode >= 0 && mapMode < MAP_MODE_COUNT"), std::string::npos)
        << assertions.texts[0];
  }
  for (int32_t mode = 0; mode < CTorIdler::MAP_MODE_COUNT; ++mode)
    EXPECT_EQ(screen->IsMapModeFlagged(mode), mode == 6 || mode == 23) << mode;
  SetAssertDialog(previous);
  ResetAssertSites();

  // A request dialog waits only where this machine's player lets popups show; else it goes at once.
  int deleted[2] = {0, 0};
  for (const bool popups : {false, true})
  {
    SCOPED_TRACE(popups);
    State().ResetPlayers();
    CPlayer player("player", screen->GetMachineId());
    player.SetFirst(popups);
    State().AddPlayer(player);
    screen->QueueRequestDialog(std::make_unique<CCountedDialog>(screen.get(), &deleted[popups]), 9, Tag("WMA"));
    EXPECT_EQ(deleted[popups], popups ? 0 : 1);
    EXPECT_EQ(screen->GetDiploMessages().GetIcons().size(), popups ? 1u : 0u);
  }
  screen.reset();
  EXPECT_EQ(deleted[1], 1) << "the queued one goes with the screen";
  State().ResetPlayers();
}

TEST_F(InGameScreenTest, TheSelectionNamesTheOneProvinceOrTheFirstUnitAndDeselectsOneOrAll)
{
  StartFrontEnd();
  std::unique_ptr<CInGameScreen> screen = Build();
  CProvince& eastgate = *State().GetProvince(6);
  CProvince& dunmere = *State().GetProvince(9);
  const std::unique_ptr<CUnit> army = CreateUnit(CUnit::KIND_ARMY, Tag("EGT"));
  const std::unique_ptr<CUnit> second = CreateUnit(CUnit::KIND_ARMY, Tag("EGT"));
  const std::unique_ptr<CUnit> navy = CreateUnit(CUnit::KIND_NAVY, Tag("EGT"));
  const std::unique_ptr<CUnit> air = CreateUnit(CUnit::KIND_AIR, Tag("EGT"));
  struct SCase
  {
    const char* name;
    std::vector<CSelectable*> selected;
    CProvince* province;
    CUnit* unit;
    bool armies;
  };
  const SCase cases[] = {
      {"nothing", {}, nullptr, nullptr, false},
      {"one province", {&eastgate}, &eastgate, nullptr, false},
      {"two provinces", {&eastgate, &dunmere}, nullptr, nullptr, false},
      {"an army alone", {army.get()}, nullptr, army.get(), true},
      {"two armies", {army.get(), second.get()}, nullptr, nullptr, true},
      {"a navy first", {navy.get(), army.get()}, nullptr, navy.get(), true},
      {"an air unit", {air.get()}, nullptr, air.get(), false},
  };
  CSelection& selection = screen->GetSelection();
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    selection.Clear();
    for (CSelectable* object : c.selected)
      selection.Add(*object);
    EXPECT_EQ(screen->GetSelectedProvince(), c.province);
    EXPECT_EQ(screen->GetSelectedUnit(), c.unit);
    EXPECT_EQ(screen->HasSelectionKindZero(), c.armies);
    EXPECT_EQ(screen->GetSelectionCount(), static_cast<int32_t>(c.selected.size()));
  }

  // A unit joins once; deselected alone it leaves the rest; null deselects everything.
  selection.Clear();
  screen->Select(army.get());
  screen->Select(army.get());
  screen->Select(second.get());
  EXPECT_EQ(screen->GetSelectionCount(), 2);
  EXPECT_TRUE(screen->IsSelected(army.get()));
  screen->Deselect(army.get());
  EXPECT_FALSE(screen->IsSelected(army.get()));
  EXPECT_FALSE(army->IsSelected());
  EXPECT_TRUE(screen->IsSelected(second.get()));
  screen->Select(army.get());
  screen->Deselect(nullptr);
  EXPECT_EQ(screen->GetSelectionCount(), 0);
  EXPECT_FALSE(army->IsSelected() || second->IsSelected());
}

TEST_F(InGameScreenTest, ALayoutWithoutTheRightClickMenuIsReportedAndTheScreenStillStartsAndStops)
{
  std::ifstream in(std::string(KESTREL_DATA_DIR) + "/interface/temp_frontend.gui", std::ios::binary);
  std::string layout((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t at = layout.find("name = \"rightClickMenu\"");
  ASSERT_NE(at, std::string::npos);
  layout.replace(at, std::string("name = \"rightClickMenu\"").size(), "name = \"someOtherMenu\"");
  Put("interface/temp_frontend.gui", layout);
  StartFrontEnd();
  m_Log.Clear();

  std::unique_ptr<CInGameScreen> built = Build();
  CInGameScreen* screen = built.get();
  EXPECT_EQ(screen->GetRightClickMenu(), nullptr);
  EXPECT_TRUE(m_Log.Contains("No window type 'rightClickMenu'\n")) << "the GUI names what is missing";
  m_Application->SetIdler(built.release());
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_EQ(m_Application->GetIdler(), screen);
  ASSERT_TRUE(m_Application->RunPass());
  m_Application->SetIdler(new CBareIdler);
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(State().GetInGameIdler(), nullptr);
}

namespace
{
// The screen on an application whose window gets SDL's key events, over an empty game on a 1024 × 768 screen
// of the recording back end; the platform's clocks read the seconds the test sets.
class InGameScreenInputTest : public ::testing::Test, protected SdlApplicationHarness
{
protected:
  void SetUp() override
  {
    m_Graphics = std::make_unique<CGraphics>(nullptr, &m_Screen);
    CSettings& settings = *GetSettings();
    m_ScrollSpeed = settings.GetScrollSpeed();
    m_Options = settings.GetMapRenderingOptions();
    settings.SetScrollSpeed(100.0f);
    m_Cursors.cursor = {512, 384};
    StartApplicationWith(new CBareIdler);
    SetSystem(m_System.get());
    m_InGame = new CInGameScreen(nullptr, nullptr, nullptr, false, CLocalPlayerSetup(), nullptr);
    // The game's clock stays; only the camera is looked at.
    m_InGame->TogglePause(false, CString());
    m_Application->SetIdler(m_InGame);
    Pass16({});
    Pass16({});
  }
  void TearDown() override
  {
    StopApplication();
    SetSystem(nullptr);
    CSettings& settings = *GetSettings();
    settings.SetScrollSpeed(m_ScrollSpeed);
    settings.GetMapRenderingOptions() = m_Options;
    GetHistoryDatabase()->Clear();
    CCurrentGameState::DestroyInstance();
    m_Graphics.reset();
  }
  void Pass16(const std::vector<SDL_Event>& events)
  {
    m_System->now += 0.016;
    Pass(events);
  }

  RecordingBackEnd m_BackEnd;
  CGraphicsSettings m_Screen{1024, 768};
  std::unique_ptr<CGraphics> m_Graphics;
  CInGameScreen* m_InGame = nullptr;

private:
  float m_ScrollSpeed = 0.0f;
  CMapRenderingOptions m_Options;
};
} // namespace

TEST_F(InGameScreenInputTest, TheScreensFramesScrollTheMapCameraWhileAnArrowKeyIsHeld)
{
  ASSERT_EQ(m_Application->GetIdler(), m_InGame);
  CMapCamera& camera = *m_InGame->GetMapCamera();
  const CPoint<float> start = camera.GetPosition();
  // Left held for five frames, repeating: each frame's key event moves x by a frame's step (5 heights a second).
  m_Keys.held = {VK_LEFT};
  for (int frame = 0; frame < 5; ++frame)
    Pass16({SdlKey(SDL_SCANCODE_LEFT, frame > 0)});
  EXPECT_NEAR(camera.GetPosition().x, start.x - 5.0f * 0.016f * 5.0f * 330.0f, 0.01f);
  EXPECT_FLOAT_EQ(camera.GetPosition().y, start.y);
  // Released: the keyboard's poll forgets the key, and the camera stays.
  m_Keys.held.clear();
  const float x = camera.GetPosition().x;
  Pass16({});
  Pass16({});
  EXPECT_FLOAT_EQ(camera.GetPosition().x, x);
}

namespace
{
// The game launched from the setup room and drawn by the real controllers on the OpenGL back end (Mesa under EGL).
class InGameScreenGLTest : public InGameScreenTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(InGameScreenTest::SetUp());
    ASSERT_NO_FATAL_FAILURE(DrawWithOpenGL());
    CopyDrawingData();
  }
};
} // namespace

TEST_F(InGameScreenGLTest, TheFirstFramesShowTheMapAtTheCapitalAndScrollAndZoomByTheCamera)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  Mouse().SetPosition({512, 384});
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_TRUE(m_Application->RunPass());
  // The map in mode 0 round Eastgate's capital, under the menu bar with the first map mode lit; paused.
  ExpectGoldenImage("screens/ingame_start.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  // Scrolled east and zoomed in by the menu bar's button.
  CMapCamera& camera = *screen.GetMapCamera();
  camera.SetPosition(camera.GetPosition().x + 40.0f, camera.GetPosition().y);
  SClickAccess::Click(screen.GetMenuBar()->GetButton("map_zoom_in"));
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/ingame_scrolled.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
}
