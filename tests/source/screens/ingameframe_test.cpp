// The in-game screen's frames on the sample world, on clocks the test sets: the game clock and the pause, the
// frames after the device came back, the arcade mode's button, the map redrawn after a conquest and an annexation,
// the order of a frame's drawing, and the debug overlays and notices.
#include "screens/ingamescreen.h"

#include "audio/music.h"
#include "audio/sound.h"
#include "commands/provincecommands.h"
#include "config/settings.h"
#include "country/country.h"
#include "app/reloadregistry.h"
#include "events/musicmanager.h"
#include "frontend/frontend.h"
#include "graphics/provincegraphics.h"
#include "graphics/provincemanager.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/torgraphics.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "ingame/mapcamera.h"
#include "map/map.h"
#include "log/logcategories.h"
#include "politics/faction.h"
#include "politics/ideology.h"
#include "province/province.h"
#include "recording/recordingdirect3d.h"
#include "scene/2dobject.h"
#include "scene/2dobjecttype.h"
#include "screens/topbar.h"
#include "source/screens/screenfixture.h"
#include "state/currentgamestate.h"
#include "support/recordinglog.h"
#include "support/scriptedclock.h"
#include "system/systeminterface.h"
#include "system/windowmessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The game launched from the setup room on clocks that read the seconds the test sets.
class InGameFrameTest : public InGameScreenTest
{
protected:
  // The base set-up runs first and the scripted clock goes in after it, so Launch and every later
  // pass read m_Clocks instead of the real time.
  void SetUp() override
  {
    InGameScreenTest::SetUp();
    SetSystem(&m_Clocks);
  }
  // The base tears the game down while the scripted clock still answers. The pointer to m_Clocks
  // is withdrawn afterwards, because that member dies with the fixture and must not stay installed
  // for the next test.
  void TearDown() override
  {
    InGameScreenTest::TearDown();
    SetSystem(nullptr);
  }
  // One pass of the main loop, the seconds later.
  void Frame(double seconds = 0.1)
  {
    // The clock moves before the pass, so the pass itself sees the new time: Frame(0.25) is a
    // frame whose span since the previous one is 0.25 seconds.
    m_Clocks.now += seconds;
    EXPECT_TRUE(m_Application->RunPass());
  }
  // The cast is unchecked. It holds only while the fixture's graphics run on the recording device.
  CRecordingDevice& Device() const { return *static_cast<CRecordingDevice*>(GetTorGraphics()->GetDevice()); }
  static CMapRenderingOptions& Options() { return GetSettings()->GetMapRenderingOptions(); }

  ScriptedSystem m_Clocks;
};

// Writes what it is told into a list; it plays from Start until Stop, and its song ends when the test says.
class RecordingMusic : public CNullMusic
{
public:
  // The list is held by reference, so it has to outlive the device. The fixture owns it and clears
  // the device in TearDown.
  explicit RecordingMusic(std::vector<std::string>& calls) : m_Calls(calls) {}
  bool Play(CString file) override
  {
    m_Calls.push_back("play " + file.GetStdString());
    return true;
  }
  bool Start() override
  {
    m_Calls.push_back("start");
    m_Playing = true;
    return true;
  }
  bool Stop() override
  {
    m_Calls.push_back("stop");
    m_Playing = false;
    return true;
  }
  bool IsPlaying() override { return m_Playing; }
  // Reports an end once and resets the flag in the same step, so setting m_Ended gives exactly one
  // end however many frames poll afterwards.
  bool PollEvents() override { return std::exchange(m_Ended, false); }

  // Set by the test to end the song. It leaves m_Playing alone, so IsPlaying still answers true
  // until a Stop.
  bool m_Ended = false;

private:
  std::vector<std::string>& m_Calls;
  bool m_Playing = false;
};

class InGameMusicTest : public InGameFrameTest
{
protected:
  // The music device writes into m_Calls and is cleared before the rest of the game goes down.
  void TearDown() override
  {
    ClearMusicDevice();
    InGameFrameTest::TearDown();
  }
  // The launched game with the sample world's music and the recording device; the song list's picks start from a
  // given seed.
  CInGameScreen& LaunchWithMusic()
  {
    // The music has to be in the data folder before Launch, since the start reads the song list.
    // Files the fixture already put there are kept, where a plain copy would fail on them.
    std::filesystem::copy(std::filesystem::path(KESTREL_DATA_DIR) / "music", m_Root / "data" / "music",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
    // Opened before the launch, because the line about the loaded songs is written during it.
    RecordingLog log({LOG_SETUP});
    CInGameScreen& screen = Launch();
    const std::vector<std::string> lines = log.FirstLines(LOG_SETUP);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Loaded 3 songs."), 1) << "the start read the song list once";
    // The device is swapped in after the launch, so m_Calls holds nothing from the start itself.
    // The fixture keeps the plain pointer only to set m_Ended and never deletes it.
    m_Music = new RecordingMusic(m_Calls);
    SetMusicDevice(m_Music);
    // Seeded after the launch, so picks drawn during the start cannot shift the ones the test
    // sees.
    GetMusicManager()->SeedPicks(5);
    return screen;
  }
  // The calls of the frames since the last look.
  std::vector<std::string> Calls() { return std::exchange(m_Calls, {}); }

  std::vector<std::string> m_Calls;
  RecordingMusic* m_Music = nullptr;
};
} // namespace

// Five paused frames of one second come before the first running one. If the clock took the time
// since it last ran, the first step would add more than five seconds instead of 0.25.
TEST_F(InGameFrameTest, TheClockRunsOnlyUnpausedAndTheFirstSpanAfterAPauseIsOneFrame)
{
  CInGameScreen& screen = Launch();
  CCurrentGameState& state = State();
  ASSERT_TRUE(screen.IsPaused());
  Frame();
  Frame();
  const float before = state.GetClockSeconds();
  for (int frame = 0; frame < 5; ++frame)
    Frame(1.0);
  EXPECT_EQ(state.GetClockSeconds(), before) << "paused frames feed nothing";
  // The frame's own span is still measured while paused; only the game clock ignores it.
  EXPECT_FLOAT_EQ(screen.GetFrameDelta(), 1.0f);
  screen.SetPaused(false);
  Frame(0.25);
  EXPECT_FLOAT_EQ(state.GetClockSeconds(), before + 0.25f) << "one frame's span, not the pause's";
  Frame(0.25);
  EXPECT_FLOAT_EQ(state.GetClockSeconds(), before + 0.5f);
}

// Walks the device through loss, reset and hold-off. The frame delta stays zero through all of it,
// so neither the lost time nor the held frames reach anything that moves by the delta.
TEST_F(InGameFrameTest, AfterTheDeviceCameBackTenFramesHoldInputOffAndTheLastReleasesTheCamera)
{
  CInGameScreen& screen = Launch();
  Frame();
  Frame();
  CMapCamera& camera = *screen.GetMapCamera();
  ASSERT_FALSE(camera.IsHeld());
  // Lost: the frame draws nothing, the camera is held and suspended.
  Device().SimulateLoss();
  Frame();
  EXPECT_FALSE(screen.IsRenderingActive());
  EXPECT_TRUE(camera.IsHeld());
  EXPECT_TRUE(camera.IsSuspended());
  EXPECT_FALSE(GetSoundDevice()->IsEnabled());
  Frame();
  EXPECT_EQ(screen.GetFrameDelta(), 0.0f) << "no time passes while the device is lost";
  // The device can be reset: the frame's check resets it, and the frames after it hold the input off.
  Device().AllowReset();
  // The first of these two frames resets the device and the second is the first held one, which is
  // why the counter below is already one under HOLD_OFF_FRAMES.
  Frame();
  Frame();
  EXPECT_TRUE(GetSoundDevice()->IsEnabled()) << "the sound comes back with the device";
  EXPECT_EQ(CInGameScreen::GetInputHoldOff(), CInGameScreen::HOLD_OFF_FRAMES - 1);
  EXPECT_EQ(screen.GetFrameDelta(), 0.0f);
  // Starts at 2 because the first held frame ran above. On the last round the counter reaches 0
  // and the camera is released, yet that frame's delta is still zero.
  for (int frame = 2; frame <= CInGameScreen::HOLD_OFF_FRAMES; ++frame)
  {
    SCOPED_TRACE(frame);
    Frame();
    EXPECT_TRUE(screen.IsRenderingActive());
    EXPECT_EQ(screen.GetFrameDelta(), 0.0f);
    EXPECT_EQ(CInGameScreen::GetInputHoldOff(), CInGameScreen::HOLD_OFF_FRAMES - frame);
    EXPECT_EQ(camera.IsSuspended(), frame < CInGameScreen::HOLD_OFF_FRAMES);
    EXPECT_EQ(camera.IsHeld(), frame < CInGameScreen::HOLD_OFF_FRAMES);
  }
  // The first frame after the hold-off measures only from the frame before it, so it reads 0.5 and
  // none of the time held back.
  Frame(0.5);
  EXPECT_FLOAT_EQ(screen.GetFrameDelta(), 0.5f);
}

TEST_F(InGameFrameTest, TheArcadeModeKeepsTheEighthMapModeButtonDisabled)
{
  CInGameScreen& screen = Launch();
  CButton* button = screen.GetMenuBar()->GetButton("mapmode_8");
  ASSERT_NE(button, nullptr);
  // On first and off second, so the test also shows that the button is enabled again when the mode
  // is left.
  for (const int32_t mode : {1, 0})
  {
    SCOPED_TRACE(mode);
    // SetValues takes the values as a list, so the current difficulty is passed back unchanged
    // beside the mode.
    State().GetGamePlaySettings().SetValues({State().GetGamePlaySettings().GetDifficulty(), mode});
    Frame();
    EXPECT_EQ(button->IsDisabled(), mode > 0);
  }
}

TEST_F(InGameFrameTest, AConqueredProvinceTakesItsOwnersColourInTheNextFrameAndAnAnnexationRedrawsAtOnce)
{
  CInGameScreen& screen = Launch();
  // The owners' colours alone: without the fog of war no province is dimmed by what the player knows of it.
  State().SetFogOfWar(false);
  Frame();
  screen.SelectMapMode(1);
  Frame();
  CTorGraphicalMap& map = *screen.GetGraphicalMap();
  CCurrentGameState& state = State();
  // A province of Westmarch, and one that Eastgate owns and controls.
  const CCountryTag eastgate = Tag("EGT");
  const CCountryTag westmarch = Tag("WMA");
  int32_t conquered = 0;
  int32_t own = 0;
  // Takes the first province of Westmarch and the last one that Eastgate both owns and controls.
  // Later Westmarch provinces fall through to the second condition and fail it by their owner.
  for (const CProvince* province : state.GetProvinces())
    if (province != nullptr && province->GetOwner() == westmarch && conquered == 0)
      conquered = province->GetId();
    else if (province != nullptr && province->GetOwner() == eastgate && province->GetController() == eastgate)
      own = province->GetId();
  // Zero means that none was found.
  ASSERT_NE(conquered, 0);
  ASSERT_NE(own, 0);
  // The expected colour is read from a province Eastgate already holds, so the test depends on no
  // fixed colour value. The two must differ at the start or the later checks would prove nothing.
  const uint32_t colour = map.GetProvinceObject(own)->GetMapColor();
  ASSERT_NE(map.GetProvinceObject(conquered)->GetMapColor(), colour);
  state.GetProvince(conquered)->Conquer(eastgate, state.GetCurrentDate(), true, true, false);
  EXPECT_NE(map.GetProvinceObject(conquered)->GetMapColor(), colour) << "the map waits for the frame";
  Frame();
  EXPECT_EQ(map.GetProvinceObject(conquered)->GetMapColor(), colour);

  // The rest of Westmarch goes with an annexation, which redraws the map itself.
  std::vector<int32_t> annexed;
  // Listed before the annexation, because afterwards the owner no longer tells which provinces
  // were Westmarch's.
  for (const CProvince* province : state.GetProvinces())
    if (province != nullptr && province->GetOwner() == westmarch)
      annexed.push_back(province->GetId());
  ASSERT_FALSE(annexed.empty());
  // No Frame follows before the colours are compared, so the redraw has to happen inside Annex.
  eastgate.GetCountry()->Annex(westmarch, true);
  for (const int32_t id : annexed)
    EXPECT_EQ(map.GetProvinceObject(id)->GetMapColor(), colour) << id;
}

TEST_F(InGameFrameTest, ARenamedProvincesMapLabelTakesTheNameInTheNextFrameWithItsAreaRedrawn)
{
  CInGameScreen& screen = Launch();
  Frame();
  const CProvinceManager& provinces = screen.GetGraphicalMap()->GetProvinceManager();
  const CString before = provinces.GetProvinceLabelText(4);
  ASSERT_EQ(before, State().GetProvince(4)->GetName());
  // The command is executed directly instead of being sent through the session, so the province
  // has its new name at once while the label still shows the old one.
  CChangeProvinceNameCommand rename(CString("Saltmarsh"), 4);
  rename.SetSenderMachineId(screen.GetSession()->GetMachineId());
  ASSERT_TRUE(rename.IsValid());
  rename.Execute();
  EXPECT_EQ(State().GetProvince(4)->GetName(), CString("Saltmarsh"));
  EXPECT_EQ(provinces.GetProvinceLabelText(4), before) << "the map waits for the frame";
  Frame();
  EXPECT_EQ(provinces.GetProvinceLabelText(4), CString("Saltmarsh"));
  EXPECT_EQ(provinces.GetProvinceLabelText(5), State().GetProvince(5)->GetName()) << "another province keeps its own";
  bool all = false;
  // The expected area comes from the same manager's calculation for province 4 alone, so a redraw
  // of the whole map or of other provinces as well would fail here.
  EXPECT_EQ(provinces.GetLastRefreshedRectangles(), provinces.DirtyRectangles({4}, all));

  // The player resigns and starts another game on the same map: the province and its label have the map's name.
  SClickAccess::Click(screen.GetTopBar()->GetWindow()->GetButton("topbar_menubutton"));
  ASSERT_NO_FATAL_FAILURE(ChooseAndAgree(screen, "menu_resign_button"));
  ASSERT_TRUE(m_Application->RunPass());
  auto* frontEnd = dynamic_cast<CFrontEnd*>(m_Application->GetIdler());
  ASSERT_NE(frontEnd, nullptr);
  CInGameScreen& second = LaunchFrom(*frontEnd);
  // Both games share one province manager, so the reference taken earlier is still good. The old
  // label text therefore has to be put back in it; it does not come from a newly built map.
  ASSERT_EQ(&second.GetGraphicalMap()->GetProvinceManager(), &provinces);
  EXPECT_EQ(State().GetProvince(4)->GetName(), before);
  EXPECT_EQ(provinces.GetProvinceLabelText(4), before);
}

// Past the limit a request stays in the list but loses its province. Requests 1 to 110 keep their
// ids, while the 111th, at index 110, and the 112th, at index 111, have province 0 and only their
// kinds.
TEST_F(InGameFrameTest, OneFrameQueuesAtMost110ProvincesAndKeepsTheKindsOfTheRest)
{
  CInGameScreen& screen = Launch();
  Frame();
  ASSERT_TRUE(screen.GetUpdateRequests().empty());
  for (int32_t id = 1; id <= 111; ++id)
    screen.RequestUpdate(0x001, id);
  screen.RequestUpdate(0x004, 112);
  const std::vector<CTorIdler::SUpdateRequest>& requests = screen.GetUpdateRequests();
  ASSERT_EQ(requests.size(), 112u);
  EXPECT_EQ(std::count_if(requests.begin(), requests.end(), [](const auto& request) { return request.provinceId > 0; }),
            110);
  EXPECT_EQ(requests[110].kinds, 0x001u);
  EXPECT_EQ(requests[110].provinceId, 0);
  EXPECT_EQ(requests[111].kinds, 0x004u) << "a kind of its own is kept though its province is not";
  EXPECT_EQ(requests[111].provinceId, 0);
  Frame();
  EXPECT_TRUE(screen.GetUpdateRequests().empty()) << "the frame redrew the map";
}

TEST_F(InGameFrameTest, AColourRequestForOneProvinceRedrawsItsAreaAloneAndMoreThan100TheWholeMap)
{
  CInGameScreen& screen = Launch();
  Frame();
  const CProvinceManager& provinces = screen.GetGraphicalMap()->GetProvinceManager();
  const CMap& map = *GetMap();
  // Two provinces of the map, and the area of each as the map's refresh takes it.
  std::vector<int32_t> ids;
  // Ids without a template are skipped, and the search stops at the second id found.
  for (int32_t id = 1; id < map.GetProvinceCount() && ids.size() < 2; ++id)
    if (map.GetTemplate(id) != nullptr)
      ids.push_back(id);
  ASSERT_EQ(ids.size(), 2u);
  // Gives the one rectangle that a refresh of a single province covers; more than one would break
  // the comparisons below.
  const auto area = [&provinces](int32_t id)
  {
    bool all = false;
    const std::deque<CBorderManager::SDirtyRect> rectangles = provinces.DirtyRectangles({id}, all);
    EXPECT_EQ(rectangles.size(), 1u);
    return rectangles.front();
  };
  // The whole-map rectangle leaves out a border of one pixel: it starts at 1, 1 and ends one short
  // of the width and the height.
  const CBorderManager::SDirtyRect whole{1, 1, map.GetWidth() - 1, map.GetHeight() - 1};
  ASSERT_NE(area(ids[0]), whole);
  // 101 is one over the limit for redrawing single areas and still under the queue's limit of 110,
  // so each request keeps its id and only the count turns the redraw into a whole one.
  std::vector<int32_t> many;
  for (int32_t id = 1; id <= 101; ++id)
    many.push_back(id);

  // Each case follows one that redrew something else, so each frame's redraw shows.
  const struct
  {
    const char* what;
    // The ids go to RequestUpdate one at a time; -1 asks for the whole map.
    std::vector<int32_t> requested;
    // Compared in order, so two provinces must give their areas in the order they were requested.
    std::deque<CBorderManager::SDirtyRect> redrawn;
  } cases[] = {
      {"one province", {ids[0]}, {area(ids[0])}},
      {"the whole map", {-1}, {whole}},
      {"two provinces", {ids[0], ids[1]}, {area(ids[0]), area(ids[1])}},
      {"101 provinces", many, {whole}},
      {"the other province", {ids[1]}, {area(ids[1])}},
  };
  for (const auto& test : cases)
  {
    SCOPED_TRACE(test.what);
    for (const int32_t id : test.requested)
      screen.RequestUpdate(0x001, id);
    Frame();
    EXPECT_EQ(provinces.GetLastRefreshedRectangles(), test.redrawn);
    EXPECT_TRUE(screen.GetUpdateRequests().empty());
  }
}

TEST_F(InGameFrameTest, ReloadingTheMenuBarsLayoutWithTheMenuOpenRebuildsTheBarAndKeepsThePause)
{
  // The layout in the game's own data folder from the start, so that a reload finds the file changed.
  std::ifstream in(std::filesystem::path(KESTREL_DATA_DIR) / "interface" / "menubar.gui", std::ios::binary);
  // Read and written back as binary, so the copy has the same bytes and line ends as the original.
  const std::string layout((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::filesystem::path file = m_Root / "data" / "interface" / "menubar.gui";
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << layout;
  CInGameScreen& screen = Launch();
  Frame();
  ASSERT_NE(screen.GetMenuBar()->GetButton("menubar_plans_toggle"), nullptr);
  // Reloaded twice: the second time without the plans toggle.
  std::string without = layout;
  const size_t toggle = without.find("name = \"menubar_plans_toggle\"");
  ASSERT_NE(toggle, std::string::npos);
  // Cuts the whole line that holds the toggle. With line breaks at 10 and 50 around it, it erases
  // 40 characters from 11, which takes the closing break too and leaves no empty line.
  without.erase(without.rfind('\n', toggle) + 1, without.find('\n', toggle) - without.rfind('\n', toggle));

  // The first round reloads the full layout and the second the one without the toggle, so running
  // also says whether the toggle is expected in the new bar.
  for (const bool running : {true, false})
  {
    SCOPED_TRACE(running ? "opened in a running game" : "opened in a paused game");
    // Toggles only when the game is not yet in the state wanted, since TogglePause flips whatever
    // it finds.
    if (running != !screen.IsPaused())
      screen.TogglePause(false, CString());
    ASSERT_EQ(screen.IsPaused(), !running);
    // Both rounds start from mode 0, as the first leaves mode 1 selected. Button names count from
    // one, so mode 0 belongs to mapmode_1 and mode 1 to mapmode_2.
    screen.SelectMapMode(0);
    screen.ShowMainMenu();
    ASSERT_TRUE(screen.IsMainMenuOpen());
    ASSERT_TRUE(screen.IsPaused());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << (running ? layout : without);
    ASSERT_TRUE(ReloadChangedFile("interface/menubar.gui"));
    Frame();
    // The bar is fetched again after the reload, because the rebuild replaces the window and its
    // buttons. Pointers taken before it must not be used.
    CFixedWindow* bar = screen.GetMenuBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsVisible());
    EXPECT_EQ(bar->GetButton("menubar_plans_toggle") != nullptr, running) << "the bar is built from the file as read";
    EXPECT_TRUE(screen.IsMainMenuOpen());
    EXPECT_TRUE(screen.IsPaused());
    // The new bar's buttons are bound: a map-mode button selects its mode and lights.
    ASSERT_NE(bar->GetButton("mapmode_1"), nullptr);
    // Frame 2 is the lit picture of a button and frame 1 the unlit one.
    EXPECT_EQ(bar->GetButton("mapmode_1")->GetFrame(), 2) << "the current mode's button";
    CButton* political = bar->GetButton("mapmode_2");
    ASSERT_NE(political, nullptr);
    SClickAccess::Click(political);
    EXPECT_EQ(screen.GetMapMode(), 1);
    EXPECT_EQ(political->GetFrame(), 2);
    EXPECT_EQ(bar->GetButton("mapmode_1")->GetFrame(), 1);
    screen.CloseMainMenu();
    EXPECT_FALSE(screen.IsMainMenuOpen());
    // The menu remembers whether it caused the pause, and the reload must not lose that: a game
    // paused beforehand stays paused when the menu closes.
    EXPECT_EQ(screen.IsPaused(), !running) << "the menu lets run only a game it paused";
  }
}

TEST_F(InGameFrameTest, TheMapModeHistoryGoesBackToTheModeLeftAndToTheTerrainFromModesOfTheirOwn)
{
  CInGameScreen& screen = Launch();
  Frame();
  screen.SelectMapMode(2);
  screen.PopMapMode();
  EXPECT_EQ(screen.GetMapMode(), 2) << "an empty history does nothing";
  // Push stores the mode now shown, 2. The later pop returns to it from 9 and takes the entry off
  // the history.
  screen.PushMapMode();
  screen.SelectMapMode(9);
  screen.PopMapMode();
  EXPECT_EQ(screen.GetMapMode(), 2);
  EXPECT_TRUE(screen.GetMapModeHistory().empty());
  // These modes are not returned to: pushing 14, going to 1 and popping gives 0, the terrain, and
  // not 14.
  for (const int32_t own : {14, 15, 17, 21})
  {
    screen.SetMapMode(own);
    screen.PushMapMode();
    screen.SelectMapMode(1);
    screen.PopMapMode();
    EXPECT_EQ(screen.GetMapMode(), 0) << own;
  }
}

TEST_F(InGameFrameTest, EachPauseWritesOneTimingLineWithTheSecondsTheGameRanBeforeIt)
{
  CInGameScreen& screen = Launch();
  // Gathers only the lines that begin with the timer text, so other timing lines do not upset the
  // counts.
  const auto lines = [this]
  {
    std::vector<std::string> found;
    for (const std::string& line : Logged(LOG_TIMING))
      if (line.rfind("Timer check for ", 0) == 0)
        found.push_back(line);
    return found;
  };
  // Drops what the launch logged, so the count starts with the first paused frame.
  m_Log.Clear();
  ASSERT_TRUE(screen.IsPaused());
  Frame();
  Frame();
  ASSERT_EQ(lines().size(), 1u) << "the first pause after the start";
  screen.TogglePause(false, CString());
  // The first running frame falls 0.25 seconds after the toggle and the first paused one 1.5
  // seconds after it, which makes the 1.25 seconds in the line. The second paused frame must add
  // no line.
  for (int frame = 0; frame < 5; ++frame)
    Frame(0.25);
  EXPECT_EQ(lines().size(), 1u) << "no line while the game runs";
  screen.TogglePause(false, CString());
  Frame(0.25);
  Frame(0.25);
  const std::vector<std::string> written = lines();
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[1], "Timer check for " + std::string(State().GetCurrentDate().ToText().GetCharPtr()) + " at 1.25 seconds.")
      << "from the first running frame to the first paused one";
}

TEST_F(InGameFrameTest, TheMenuBarsBackgroundFollowsThePlayersFactionInTheNextFrame)
{
  CInGameScreen& screen = Launch();
  Frame();
  CIcon* background = screen.GetMenuBar()->GetIcon("menubar_panel_bg");
  ASSERT_NE(background, nullptr);
  // Names the sprite type the icon shows now. The cast gives null for a missing or different
  // sprite, and the answer is then "(none)" instead of a crash.
  const auto shown = [background]
  {
    const auto* sprite = dynamic_cast<const C2dVisibleObject*>(background->GetSprite());
    const C2dObjectType* type = sprite != nullptr ? sprite->GetSpriteType() : nullptr;
    return type != nullptr ? std::string(type->GetName().GetCharPtr()) : std::string("(none)");
  };
  CCountry& player = *screen.GetPlayerTag().GetCountry();
  // The player's own faction, or null for none, is put back at the end of the test.
  CFaction* before = player.HasFaction() ? player.GetFaction() : nullptr;
  for (const char* key : {"axis", "allies"})
  {
    CFaction* faction = CIdeologyDataBase::GetInstance()->GetFactionByKey(CString(key));
    ASSERT_NE(faction, nullptr) << key;
    player.SetFaction(faction);
    // Shows that SetFaction alone leaves the bar as it was. It also needs the sample's player to
    // start outside the first faction tried.
    EXPECT_NE(shown(), std::string("GFX_menubar_panel_bg_") + key) << "the frame changes it";
    Frame();
    EXPECT_EQ(shown(), std::string("GFX_menubar_panel_bg_") + key);
  }
  player.SetFaction(before);
}

TEST_F(InGameFrameTest, AFrameUpdatesTheMapThenDrawsItsPassesTheSceneAndTheLayersAndPresents)
{
  // The drawing data has to be in place before the launch that loads it.
  CopyDrawingData();
  Launch();
  Frame();
  // Clears the record after a first frame, so the order checked is that of one ordinary frame.
  m_BackEnd.record->Clear();
  Frame();
  std::vector<std::string> order;
  for (const std::string& line : m_BackEnd.LinesStartingWith({"BeginScene", "Clear", "SetTechnique(", "EndScene",
                                                               "Present"}))
  {
    const std::string name = line.substr(0, line.find('('));
    // Runs of the same call shrink to one entry, so the number of passes does not matter. A call
    // that comes back after another kind adds a second entry and fails the comparison.
    if (order.empty() || order.back() != name)
      order.push_back(name);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"BeginScene", "Clear", "SetTechnique", "EndScene", "Present"}));
}

TEST_F(InGameFrameTest, TheOverlaysFollowTheirSwitchesAndTheScreenshotNoticeStaysFifteenFrames)
{
  CInGameScreen& screen = Launch();
  Frame();
  // Every switch below is added to this mask and taken off by setting it again, so the other
  // options stay as they were.
  const uint32_t mask = Options().GetLayerMask();
  const auto profilingLines = [this]
  {
    int32_t count = 0;
    for (const std::string& line : Logged(LOG_APPLICATION_DEBUG))
      count += line.find("PROFILING") != std::string::npos ? 1 : 0;
    return count;
  };
  // Logged once, the switch then off.
  m_Log.Clear();
  Options().SetLayerMask(mask | CInGameScreen::LOG_PROFILING_BIT);
  // The first frame logs the profile and clears the bit, and the second finds it off, which gives
  // one line for two frames.
  Frame();
  Frame();
  EXPECT_EQ(profilingLines(), 1);
  EXPECT_EQ(Options().GetLayerMask(), mask);
  // Shown every frame, never logged.
  Options().SetLayerMask(mask | CInGameScreen::SHOW_PROFILING_BIT);
  for (int frame = 0; frame < 3; ++frame)
  {
    Frame();
    EXPECT_EQ(screen.GetProfilingText().Find("PROFILING"), 20);
  }
  EXPECT_EQ(profilingLines(), 1);
  Options().SetLayerMask(mask);
  Frame();
  EXPECT_TRUE(screen.GetProfilingText().IsEmpty());

  // The figures: a frame of 50 ms after 29 of 10 ms, timed from the end of the frame before.
  Options().SetLayerMask(mask | CInGameScreen::SHOW_DEBUG_INFO_BIT);
  // The last span is 50 ms, shown as 50000 microseconds, while average and peak still read 10000
  // from the shorter frames before it.
  for (int frame = 0; frame < 29; ++frame)
    Frame(0.010);
  Frame(0.050);
  const std::string text = screen.GetDebugText().GetStdString();
  EXPECT_NE(text.find("  Other Time:                  50000   Average: 10000   Peak: 10000\n"), std::string::npos)
      << text;
  // Index 0 of a history is its newest entry.
  EXPECT_EQ(CInGameScreen::GetTimingHistories()[0][0], 50000);
  // Off: the histories stay as they are.
  Options().SetLayerMask(mask);
  // A span of 20 ms, unlike the one stored: had it been recorded, the newest entry would read
  // 20000.
  Frame(0.020);
  EXPECT_EQ(CInGameScreen::GetTimingHistories()[0][0], 50000);
  EXPECT_TRUE(screen.GetDebugText().IsEmpty());

  // A screenshot's notice in exactly fifteen drawn frames.
  m_Log.Clear();
  screen.SetScreenshotDone();
  // Twenty frames are more than the notice lasts, so one that stayed too long would be counted as
  // well.
  for (int frame = 0; frame < 20; ++frame)
    Frame();
  int32_t notices = 0;
  for (const std::string& line : Logged(LOG_KERNEL_RELEASE))
    notices += line == "Load text  Screenshot taken." ? 1 : 0;
  EXPECT_EQ(notices, CInGameScreen::NOTICE_FRAMES);
}

TEST_F(InGameFrameTest, TheSpaceBarAndThePauseKeyTogglePauseAndPlusAndMinusStepTheSpeed)
{
  CInGameScreen& screen = Launch();
  Frame();
  // Sends the message straight to the application's handler and runs a frame after it. Characters
  // arrive as WM_CHAR, while the pause key has no character and comes as WM_KEYDOWN.
  const auto send = [this](uint32_t message, WPARAM key)
  {
    m_Application->HandleWindowMessage(m_Application->GetWindow(), message, key, 0);
    Frame();
  };
  ASSERT_TRUE(screen.IsPaused());
  send(WM_CHAR, ' ');
  EXPECT_FALSE(screen.IsPaused());
  send(WM_KEYDOWN, VK_PAUSE);
  EXPECT_TRUE(screen.IsPaused());
  // A speed step is a command, which the next frame runs.
  const int32_t speed = State().GetSpeed();
  send(WM_CHAR, '+');
  // The frame inside send handles the key and this second one runs the speed command it caused.
  Frame();
  EXPECT_EQ(State().GetSpeed(), speed + 1);
  send(WM_CHAR, '-');
  Frame();
  EXPECT_EQ(State().GetSpeed(), speed);
}

TEST_F(InGameMusicTest, TheFramesStopTheMusicOnceThenPlayTheSongListsPicksOneAfterAnotherAsEachEnds)
{
  LaunchWithMusic();
  RecordingLog log({LOG_GAME});
  std::vector<std::string> songs;
  for (const auto& song : GetMusicManager()->GetSongs())
    songs.push_back(song->GetPath().GetStdString());
  ASSERT_EQ(songs.size(), 3u) << "the sample world's song list";
  Frame();
  std::vector<std::string> calls = Calls();
  // One frame makes all three calls, in this order: the stop, the play with its file and the
  // start.
  ASSERT_EQ(calls.size(), 3u) << testing::PrintToString(calls);
  EXPECT_EQ(calls[0], "stop") << "the game's first frame stops the front end's music";
  ASSERT_EQ(calls[1].rfind("play ", 0), 0u);
  // Drops the five characters of "play " to leave the file's path.
  const std::string first = calls[1].substr(5);
  EXPECT_NE(std::find(songs.begin(), songs.end(), first), songs.end()) << first;
  EXPECT_EQ(calls[2], "start");
  EXPECT_EQ(CInGameScreen::GetCurrentSong(), 0);
  EXPECT_EQ(log.FirstLines(LOG_GAME), std::vector<std::string>{"new song " + first});

  for (int frame = 0; frame < 3; ++frame)
    Frame();
  EXPECT_TRUE(Calls().empty()) << "nothing while the song plays";
  // The next frame's poll consumes the end, so one new song follows, without another stop before
  // it.
  m_Music->m_Ended = true;
  Frame();
  calls = Calls();
  ASSERT_EQ(calls.size(), 2u) << testing::PrintToString(calls);
  EXPECT_NE(calls[0], "play " + first) << "a recent song is not picked again";
  EXPECT_EQ(calls[1], "start");
}

TEST_F(InGameMusicTest, WithoutVolumeOrDeviceNothingStartsAndWithoutSongsTheFolderNeverRepeatsAFileInARow)
{
  CInGameScreen& screen = LaunchWithMusic();
  GetSettings()->SetMasterVolume(0.0f);
  Frame();
  // With the volume at zero the first frame still stops the old music but picks no song.
  EXPECT_EQ(Calls(), std::vector<std::string>{"stop"}) << "the stop comes before the volume's check";
  GetSettings()->SetMasterVolume(100.0f);
  Device().SimulateLoss();
  Frame();
  Frame();
  EXPECT_TRUE(Calls().empty()) << "no song while the device is lost";
  Device().AllowReset();
  Frame();
  Frame();
  // Throws away whatever started after the reset, so that the loop below counts only its own
  // calls.
  Calls();

  // Without the manager there is no song list, and the screen picks from its own music files
  // instead.
  DestroyMusicManager();
  std::vector<std::string> files;
  for (const CString& file : screen.GetMusicFiles())
    files.push_back(file.GetStdString());
  // With a single file a repeat could not be avoided, so the test needs at least two.
  ASSERT_GE(files.size(), 2u);
  std::string last;
  for (int song = 0; song < 8; ++song)
  {
    SCOPED_TRACE(song);
    m_Music->m_Ended = true;
    // Whole seconds that would draw the same file again now and then.
    Frame(song % 2 == 0 ? 1.0 : static_cast<double>(files.size()));
    const std::vector<std::string> calls = Calls();
    ASSERT_EQ(calls.size(), 2u) << testing::PrintToString(calls);
    const std::string played = calls[0].substr(5);
    // Here the current song is an index into the screen's music files, so it must lie in their
    // range and name the file just played.
    const int32_t index = CInGameScreen::GetCurrentSong();
    ASSERT_GE(index, 0);
    ASSERT_LT(index, static_cast<int32_t>(files.size()));
    EXPECT_EQ(played, files[static_cast<size_t>(index)]);
    EXPECT_NE(played, last);
    last = played;
  }
}
