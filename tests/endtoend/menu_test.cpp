// The program as a person meets it: started on the sample world with a new user's settings, under an X server of its
// own (with a window manager and without), driven through the server's pointer and keyboard. Play opens the setup
// room, Back returns to the menu, F11 saves a screenshot, Exit ends the program with status 0, and the first start
// leaves no error in the logs, on the sample world and on a large generated one. A layout file changed while the
// program runs is read again from the reload line of the menu that Shift and the right button open. A game of
// Eastgate shows its units' counters on its first day, and a division selected by a click and by a drag box and
// ordered by a right click into the next province moves there.
#include "programonscreen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
// The buttons, in the picture's pixels (interface/temp_frontend.gui): the menu's panel stands at (448, 200) and its
// buttons are 128 x 32; the screens' shared places are in programonscreen.h.
constexpr SRect CREDITS_BUTTON{448, 376, 128, 32};
constexpr SRect SETUP_BACK_BUTTON{16, 704, 128, 32};
// The world map behind the lower buttons, where the menu's camera shows the sample world: its sea and its two islands
// in their owners' colours. Its land is too small a share of the whole picture for the golden's tolerance to see a
// wrong texture on it.
constexpr SRect MENU_MAP{304, 392, 416, 88};

// A point of the map behind the setup room over a province with an owner.
constexpr int ROOM_NATION_X = 470;
constexpr int ROOM_NATION_Y = 450;
// The game's top bar and its date (ingame.gui).
constexpr SRect TOPBAR{0, 0, 1024, 96};
constexpr SRect TOPBAR_DATE{720, 30, 180, 40};

// The program under an X server of the screen's size, in a test of its own.
class ProgramTest : public CProgramScreenTest
{
protected:
  explicit ProgramTest(const SScreen& screen) : CProgramScreenTest(screen, "menu_test") {}

  // The program started, Play in its menu, the nation at the room's map point, Play: the game stands paused under its
  // start's popup. menu, room, start: the window's pictures of the menu, the room and the game's start.
  void PlayFromTheRoom(int nationX, int nationY, SImage& menu, SImage& room, SImage& start)
  {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_NO_FATAL_FAILURE(WaitForTheMenu(std::chrono::seconds(40), menu));
    menu = ExpectWindowBecomes("endtoend/main_menu_" + ScreenSize() + ".png");
    ASSERT_NO_FATAL_FAILURE(ClickButton(PLAY_BUTTON, "Play", Crop(menu, PLAY_BUTTON)));
    ASSERT_NO_FATAL_FAILURE(ExpectTheSetupRoom(room));
    ClickAt(nationX, nationY);
    m_Display->MovePointer(ScreenX(IDLE_X), ScreenY(IDLE_Y));
    ASSERT_TRUE(WaitForChange(SETUP_PLAY_BUTTON, room)) << "no nation was chosen: Play stays disabled";
    const SImage chosen = CaptureWindow();
    ASSERT_NO_FATAL_FAILURE(ClickButton(SETUP_PLAY_BUTTON, "Play", Crop(chosen, SETUP_PLAY_BUTTON)));
    m_Display->MovePointer(ScreenX(GAME_IDLE_X), ScreenY(GAME_IDLE_Y));
    const std::string popupGolden = "endtoend/game_popup_ok_" + ScreenSize() + ".png";
    const std::string closeGolden = "endtoend/game_popup_close_" + ScreenSize() + ".png";
    const auto startsPopup = [&] { return MatchesGoldenImage(popupGolden, CaptureRect(POPUP_OK_BUTTON)); };
    const auto anyPopup = [&] { return MatchesGoldenImage(closeGolden, CaptureRect(POPUP_CLOSE_BUTTON)); };
    const bool started = WaitUntil([&] { return startsPopup() || anyPopup(); }, LOADING);
    ExpectGoldenImage(closeGolden, CaptureRect(POPUP_CLOSE_BUTTON));
    ASSERT_TRUE(started) << "the game did not start";
    // A computer country's event of the start's first days may stand above the start's popup, in a popup of two
    // buttons that hides its OK: closed by its close button, as a player would. A popup whose close button is
    // drawn before its OK is given the time to draw the rest before it counts as another.
    for (int closed = 0; !WaitUntil(startsPopup, std::chrono::seconds(5)); ++closed)
    {
      ASSERT_LT(closed, 16) << "the popups keep coming";
      ASSERT_TRUE(anyPopup()) << "neither the start's popup nor another stands over the game";
      const SImage open = CaptureWindow();
      ClickAt(POPUP_CLOSE_BUTTON.x + POPUP_CLOSE_BUTTON.width / 2, POPUP_CLOSE_BUTTON.y + POPUP_CLOSE_BUTTON.height / 2);
      m_Display->MovePointer(ScreenX(GAME_IDLE_X), ScreenY(GAME_IDLE_Y));
      ASSERT_TRUE(WaitForChange(POPUP_TEXTS, open)) << "the popup's close button did not close it";
    }
    ExpectGoldenImage(popupGolden, CaptureRect(POPUP_OK_BUTTON));
    start = CaptureWindow();
  }

  // Each popup still open over the game closed by its close button, as a player would: the start may leave more
  // than its own, stacked where it stood. They tell of the computer countries' events of the days the start runs
  // through, as their picks are run: how many comes of the game's seed, when of the machine's load. start: the
  // window's picture under the start's popup, whose close button every popup shares.
  void CloseTheStartsPopups(const SImage& start)
  {
    const SImage closeButton = Crop(start, POPUP_CLOSE_BUTTON);
    for (int closed = 0; LooksLike(CaptureRect(POPUP_CLOSE_BUTTON), closeButton); ++closed)
    {
      ASSERT_LT(closed, 16) << "the popups keep coming";
      const SImage open = CaptureWindow();
      ClickAt(POPUP_CLOSE_BUTTON.x + POPUP_CLOSE_BUTTON.width / 2, POPUP_CLOSE_BUTTON.y + POPUP_CLOSE_BUTTON.height / 2);
      m_Display->MovePointer(ScreenX(GAME_IDLE_X), ScreenY(GAME_IDLE_Y));
      ASSERT_TRUE(WaitForChange(POPUP_TEXTS, open)) << "the popup's close button did not close it";
    }
  }

  // With the in-game menu open (opened, its picture): Resign, back to the main menu (menu), Play, the setup
  // room's saved games (room), the first save loaded and played.
  void ResignAndPlayTheFirstSaveFrom(const SImage& opened, const SImage& menu, const SImage& room)
  {
    ASSERT_NO_FATAL_FAILURE(ClickButton(MENU_RESIGN_BUTTON, "Resign", Crop(opened, MENU_RESIGN_BUTTON)));
    ASSERT_NO_FATAL_FAILURE(AgreeToTheQuitDialog(opened));
    m_Display->MovePointer(ScreenX(IDLE_X), ScreenY(IDLE_Y));
    ASSERT_TRUE(WaitUntil([&] { return SameImage(CaptureRect(PLAY_BUTTON), Crop(menu, PLAY_BUTTON)); }, LOADING))
        << "Resign did not return to the main menu";
    ASSERT_NO_FATAL_FAILURE(ClickButton(PLAY_BUTTON, "Play", Crop(menu, PLAY_BUTTON)));
    ASSERT_TRUE(WaitUntil([&] { return SameImage(CaptureRect(SAVED_GAMES_TAB), Crop(room, SAVED_GAMES_TAB)); }))
        << "the setup room did not open";
    // The tab has no look of its own under the pointer.
    ClickAt(SAVED_GAMES_TAB.x + SAVED_GAMES_TAB.width / 2, SAVED_GAMES_TAB.y + SAVED_GAMES_TAB.height / 2);
    m_Display->MovePointer(ScreenX(IDLE_X), ScreenY(IDLE_Y));
    ASSERT_TRUE(WaitForChange(FIRST_SAVE_BOX, room)) << "the saved games list shows no row";
    ClickAt(FIRST_SAVE_BOX.x + FIRST_SAVE_BOX.width / 2, FIRST_SAVE_BOX.y + FIRST_SAVE_BOX.height / 2);
    ASSERT_TRUE(WaitUntil([&] { return LogHas("system.log", "The saved game is loaded."); }, LOADING))
        << "the save did not load";
    m_Display->MovePointer(ScreenX(IDLE_X), ScreenY(IDLE_Y));
    ASSERT_TRUE(WaitForChange(SETUP_PLAY_BUTTON, room)) << "Play stays disabled after the load";
    const SImage loaded = CaptureWindow();
    ASSERT_NO_FATAL_FAILURE(ClickButton(SETUP_PLAY_BUTTON, "Play", Crop(loaded, SETUP_PLAY_BUTTON)));
  }
};

class MenuTest : public ProgramTest, public ::testing::WithParamInterface<SScreen>
{
protected:
  MenuTest() : ProgramTest(GetParam()) {}
};

// A large generated world laid over a copy of the sample world, as the map generator's notes tell a person to start
// one: some eleven thousand provinces and three hundred countries.
class LargeWorldTest : public ProgramTest
{
protected:
  static constexpr int SCALE = 29;

  LargeWorldTest() : ProgramTest(SScreen{"Large", 1280, 1024, false}) {}

  void SetUp() override
  {
#if defined(__SANITIZE_ADDRESS__)
    // Its first start draws the caches of some eleven thousand provinces: minutes in the release build, far more
    // under the sanitizers.
    GTEST_SKIP() << "the large world's first start is checked in the release build";
#endif
    ProgramTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
      return;
    const fs::path generator = fs::absolute("kestrel_mapgen");
    if (!fs::exists(generator))
      GTEST_SKIP() << "the map generator is not built";
    m_World = m_Home / "world";
    fs::copy(KESTREL_DATA_DIR, m_World, fs::copy_options::recursive);
    const pid_t test = getpid();
    const pid_t child = fork();
    if (child == 0)
    {
      EndWithTheTest(test);
      const int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, STDOUT_FILENO);
      const std::string scale = std::to_string(SCALE);
      execl(generator.c_str(), generator.c_str(), "--scale", scale.c_str(), m_World.c_str(), nullptr);
      _exit(127);
    }
    ASSERT_GT(child, 0);
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the map generator failed: " << status;
  }

  fs::path m_World;
};
} // namespace

TEST_P(MenuTest, PlayBackScreenshotAndExitAnswerThePointerAndTheKeys)
{
  ASSERT_NO_FATAL_FAILURE(StartGame());
  SImage menu;
  ASSERT_NO_FATAL_FAILURE(WaitForTheMenu(std::chrono::seconds(40), menu));
  // The menu over the world map, and the map behind its buttons on its own.
  menu = ExpectWindowBecomes("endtoend/main_menu_" + ScreenSize() + ".png");
  ExpectWindowBecomes("endtoend/main_menu_map_" + ScreenSize() + ".png", &MENU_MAP);
  const SImage menuPlay = Crop(menu, PLAY_BUTTON);

  ASSERT_NO_FATAL_FAILURE(ClickButton(PLAY_BUTTON, "Play", menuPlay));
  // The setup room replaces the menu: the wait ends on its golden picture, not on one that stopped changing for a
  // while (the menu's last frame does, while a loaded machine builds the room).
  SImage room;
  ASSERT_NO_FATAL_FAILURE(ExpectTheSetupRoom(room));

  ASSERT_NO_FATAL_FAILURE(ClickButton(SETUP_BACK_BUTTON, "Back", Crop(room, SETUP_BACK_BUTTON)));
  ASSERT_TRUE(WaitUntil([&] { return SameImage(CaptureRect(PLAY_BUTTON), menuPlay); }))
      << "Back did not return to the menu";

  m_Display->TapKey(XK_F11);
  const fs::path shot = UserFolder() / "Screenshots" / "Vak_1.png";
  ASSERT_TRUE(WaitUntil([&] { return LogHas("system.log", "Screenshot taken: Screenshots/Vak_1.png"); }))
      << "F11 wrote no screenshot";
  SImage picture;
  ASSERT_TRUE(ReadPng(shot, picture)) << shot;
  EXPECT_EQ(picture.width, static_cast<uint32_t>(PICTURE_WIDTH));
  EXPECT_EQ(picture.height, static_cast<uint32_t>(PICTURE_HEIGHT));

  ASSERT_NO_FATAL_FAILURE(ExitWithStatusZero(menu));
  ExpectCleanLogs();
}

// Its first start takes longer than the sample world's (a minute and a half on an idle machine, many more on a
// loaded one: the bound only ends a start that hangs), and ends as clean.
TEST_F(LargeWorldTest, AFirstStartShowsTheMenuExitsWithStatusZeroAndLeavesTheLogsClean)
{
  ASSERT_NO_FATAL_FAILURE(StartGame(m_World));
  SImage menu;
  ASSERT_NO_FATAL_FAILURE(WaitForTheMenu(std::chrono::minutes(15), menu));
  // Behind the buttons the screen is full of the generated world's map: copies of the sample world's islands, each
  // country in its own colour.
  menu = ExpectWindowBecomes("endtoend/large_world_menu_map_1280x1024.png", &MENU_MAP);
  ASSERT_NO_FATAL_FAILURE(ExitWithStatusZero(menu));
  ExpectCleanLogs();
}

namespace
{
// A copy of the sample world, whose layout the test changes while the program runs.
class ReloadTest : public ProgramTest
{
protected:
  ReloadTest() : ProgramTest(SScreen{"Reload", 1280, 1024, false}) {}

  void SetUp() override
  {
    ProgramTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
      return;
    m_World = m_Home / "world";
    fs::copy(KESTREL_DATA_DIR, m_World, fs::copy_options::recursive);
  }

  fs::path m_World;
};
} // namespace

// The main menu's panel moved in the file shows moved once the reload line is clicked, and not before: the program
// reads the file only when asked.
TEST_F(ReloadTest, TheReloadLineOfTheRightClickMenuShowsTheChangedLayout)
{
  ASSERT_NO_FATAL_FAILURE(StartGame(m_World));
  SImage menu;
  ASSERT_NO_FATAL_FAILURE(WaitForTheMenu(std::chrono::seconds(40), menu));
  menu = ExpectWindowBecomes("endtoend/main_menu_" + ScreenSize() + ".png");

  const fs::path layout = m_World / "interface" / "temp_frontend.gui";
  std::string text = ReadFile(layout);
  const std::string panel = "position = { x = 448 y = 200 }";
  const size_t at = text.find(panel);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, panel.size(), "position = { x = 96 y = 200 }");
  std::ofstream(layout, std::ios::binary | std::ios::trunc) << text;

  // Shift held and the right button down over the Exit button: the menu opens at the pointer, its reload line the
  // second of its three lines of 20 pixels.
  const SImage exitAway = Crop(menu, EXIT_BUTTON);
  m_Display->MovePointer(ScreenX(EXIT_BUTTON.x + EXIT_BUTTON.width / 2), ScreenY(EXIT_BUTTON.y + 16));
  ASSERT_TRUE(WaitUntil([&] { return !SameImage(CaptureRect(EXIT_BUTTON), exitAway); }))
      << "Exit does not light up under the pointer";
  constexpr SRect MENU_LINES{512, 480, 460, 60};
  const SImage linesBefore = CaptureRect(MENU_LINES);
  m_Display->PressKey(XK_Shift_L, true);
  m_Display->PressButton(3, true);
  const bool opened = WaitUntil([&] { return !SameImage(CaptureRect(MENU_LINES), linesBefore); });
  m_Display->PressButton(3, false);
  m_Display->PressKey(XK_Shift_L, false);
  ASSERT_TRUE(opened) << "Shift and the right button opened no menu";
  ExpectWindowBecomes("endtoend/reload_menu_" + ScreenSize() + ".png");
  EXPECT_TRUE(SameImage(Crop(CaptureWindow(), PLAY_BUTTON), Crop(menu, PLAY_BUTTON)))
      << "the changed file was read before the reload line was clicked";

  m_Display->MovePointer(ScreenX(MENU_LINES.x + 200), ScreenY(MENU_LINES.y + 30));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  m_Display->Click();
  m_Display->MovePointer(ScreenX(IDLE_X), ScreenY(IDLE_Y));
  ExpectWindowBecomes("endtoend/reload_moved_menu_" + ScreenSize() + ".png");
  EXPECT_EQ(ReadFile(Logs() / "error.log"), "");
}

// The pointer rests on Credits, then goes onto Play and clicks at once: the move and the click reach the program in one
// frame. The click is the button's where it went down, so Play opens the setup room.
TEST_P(MenuTest, AClickInTheFrameOfThePointersMoveGoesToTheButtonUnderTheClick)
{
  ASSERT_NO_FATAL_FAILURE(StartGame());
  SImage menu;
  ASSERT_NO_FATAL_FAILURE(WaitForTheMenu(std::chrono::seconds(40), menu));
  menu = ExpectWindowBecomes("endtoend/main_menu_" + ScreenSize() + ".png");
  m_Display->MovePointer(ScreenX(CREDITS_BUTTON.x + CREDITS_BUTTON.width / 2),
                         ScreenY(CREDITS_BUTTON.y + CREDITS_BUTTON.height / 2));
  ASSERT_TRUE(WaitUntil([&] { return !SameImage(CaptureRect(CREDITS_BUTTON), Crop(menu, CREDITS_BUTTON)); }))
      << "Credits does not light up under the pointer";
  m_Display->MoveAndClick(ScreenX(PLAY_BUTTON.x + PLAY_BUTTON.width / 2), ScreenY(PLAY_BUTTON.y + PLAY_BUTTON.height / 2));
  SImage room;
  ASSERT_NO_FATAL_FAILURE(ExpectTheSetupRoom(room));
  ExpectCleanLogs();
}

// A person's game saved by hand and played again: Play, a nation on the map, Play; the start's popup closed, the game
// run a while and paused; the top bar's menu, its save page, the proposed name erased and "Rome" typed, Save; resign to
// the main menu; Play, the saved games tab, "Rome", Play. The game is back as it was saved: the top bar shows the same
// date, the player's shield and figures, and the game log names the same country at the save's date. The map behind
// is left out of the pictures: its water moves from frame to frame, paused or not.
class HandSaveTest : public ProgramTest
{
protected:
  HandSaveTest() : ProgramTest(SScreen{"Managed", 1280, 1024, true}) {}

  // The top bar once it holds still: two pictures a second apart alike.
  SImage StillTopBar(std::chrono::milliseconds bound)
  {
    SImage bar = CaptureRect(TOPBAR);
    const bool still = WaitUntil([&]
    {
      std::this_thread::sleep_for(std::chrono::seconds(1));
      const SImage now = CaptureRect(TOPBAR);
      const bool same = SameImage(now, bar);
      bar = now;
      return same;
    }, bound);
    EXPECT_TRUE(still) << "the top bar does not hold still: the game does not pause";
    return bar;
  }
};

TEST_F(HandSaveTest, AGameSavedByHandResignedAndLoadedInTheRoomIsBackAsItWasSaved)
{
  SImage menu, room, start;
  ASSERT_NO_FATAL_FAILURE(PlayFromTheRoom(ROOM_NATION_X, ROOM_NATION_Y, menu, room, start));
  // The start's popup, which holds the game paused, then a few of the game's hours.
  ClickAt(POPUP_OK_BUTTON.x + POPUP_OK_BUTTON.width / 2, POPUP_OK_BUTTON.y + POPUP_OK_BUTTON.height / 2);
  m_Display->MovePointer(ScreenX(GAME_IDLE_X), ScreenY(GAME_IDLE_Y));
  ASSERT_TRUE(WaitForChange(POPUP_OK_BUTTON, start)) << "the popup did not close";
  m_Display->TapKey(XK_space);
  ASSERT_TRUE(WaitForChange(TOPBAR_DATE, start, LOADING)) << "the game's clock does not run";
  m_Display->TapKey(XK_space);
  const SImage saved = StillTopBar(LOADING);
  ASSERT_FALSE(HasFailure());
  const SImage paused = CaptureWindow();

  ASSERT_NO_FATAL_FAILURE(ClickButton(TOPBAR_MENU_BUTTON, "the top bar's menu button", Crop(paused, TOPBAR_MENU_BUTTON)));
  ASSERT_TRUE(WaitForChange(MENU_SAVE_BUTTON, paused)) << "the in-game menu did not open";
  const SImage opened = CaptureWindow();
  ASSERT_NO_FATAL_FAILURE(ClickButton(MENU_SAVE_BUTTON, "Save", Crop(opened, MENU_SAVE_BUTTON)));
  ASSERT_TRUE(WaitForChange(SAVE_PAGE_SAVE_BUTTON, opened)) << "the save page did not open";
  m_Display->EraseBackwards(40);
  m_Display->TypeText("Rome");
  const SImage page = CaptureWindow();
  ASSERT_NO_FATAL_FAILURE(ClickButton(SAVE_PAGE_SAVE_BUTTON, "the page's Save", Crop(page, SAVE_PAGE_SAVE_BUTTON)));
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(UserFolder() / "save games" / "Rome.vak"); })) << "no Rome.vak";
  m_Display->MovePointer(ScreenX(GAME_IDLE_X), ScreenY(GAME_IDLE_Y));
  ASSERT_TRUE(WaitUntil([&] { return SameImage(CaptureRect(MENU_SAVE_BUTTON), Crop(paused, MENU_SAVE_BUTTON)); }))
      << "the save did not close the menu";
  EXPECT_TRUE(SameImage(CaptureRect(TOPBAR), saved)) << "the game ran on after the save";

  ASSERT_NO_FATAL_FAILURE(ClickButton(TOPBAR_MENU_BUTTON, "the top bar's menu button", Crop(paused, TOPBAR_MENU_BUTTON)));
  ASSERT_TRUE(WaitForChange(MENU_RESIGN_BUTTON, paused)) << "the in-game menu did not open";
  ASSERT_NO_FATAL_FAILURE(ResignAndPlayTheFirstSaveFrom(CaptureWindow(), menu, room));

  // The loaded game starts paused, as a new one does.
  m_Display->MovePointer(ScreenX(GAME_IDLE_X), ScreenY(GAME_IDLE_Y));
  SImage back;
  const bool same = WaitUntil([&]
  {
    back = CaptureRect(TOPBAR);
    return LooksLike(back, saved);
  }, LOADING);
  if (!same)
  {
    fs::create_directories("golden/endtoend");
    WritePng("golden/endtoend/hand_save_saved.png", saved);
    WritePng("golden/endtoend/hand_save_loaded.png", back);
  }
  EXPECT_TRUE(same) << "the loaded game's top bar is not the saved one's: both pictures are in golden/endtoend/";
  // Both launches name the same country; the second starts at the save's hour, not the first's.
  std::vector<std::string> countries;
  std::vector<std::string> dates;
  std::istringstream game(ReadFile(Logs() / "game.log"));
  for (std::string line; std::getline(game, line);)
  {
    if (line.rfind("\tCountry: ", 0) == 0)
      countries.push_back(line);
    if (line.rfind("\tStart-date: ", 0) == 0)
      dates.push_back(line);
  }
  ASSERT_EQ(countries.size(), 2u);
  EXPECT_EQ(countries[0], countries[1]);
  ASSERT_EQ(dates.size(), 2u);
  EXPECT_NE(dates[0], dates[1]);
  ExpectCleanLogs();
}

namespace
{
// The game of Eastgate on the map, in the picture's pixels: Eastgate on the setup room's map; the point the wheel
// zooms in over, the east island's land with Eastgate's counters; a division's counter in its province (Greywall),
// the army's province next to it (Eastgate), a part of it below the army's counter, and a point of the sky over no
// province.
constexpr int ROOM_EASTGATE_X = 545;
constexpr int ROOM_EASTGATE_Y = 440;
constexpr int ZOOM_X = 530;
constexpr int ZOOM_Y = 510;
constexpr int ZOOM_STEPS = 6;
constexpr SRect EAST_ISLAND{440, 520, 215, 240};
constexpr SRect DIVISION{585, 562, 78, 48};
constexpr SRect ARMY_PROVINCE{440, 560, 160, 200};
constexpr int TARGET_X = 540;
constexpr int TARGET_Y = 718;
constexpr int SKY_X = 150;
constexpr int SKY_Y = 200;
// The single-unit panel of a selected division: the blocks of its theatre and its army and its view's name line,
// which the hours that pass before the first pause leave as they are (its figures below may change with them).
constexpr SRect UNIT_PANEL{8, 320, 304, 62};
// The window of an event of the player's country (dialogs.gui: centred, its option buttons from (448, 422), 36 pixels
// apart): the face of its background left of the options and below the texts, and its second option.
constexpr SRect EVENT_FACE{316, 430, 128, 88};
constexpr SRect EVENT_SECOND_OPTION{448, 458, 126, 30};

class MapPlayTest : public ProgramTest
{
protected:
  MapPlayTest() : ProgramTest(SScreen{"Managed", 1280, 1024, true}) {}

  // F11 in the game: the program's own picture, 1024 x 768, once its log names the file. The program numbers its
  // pictures from 1.
  SImage TakeScreenshot()
  {
    const int number = ++m_Screenshots;
    m_Display->TapKey(XK_F11);
    const std::string name = "Screenshots/Vak_" + std::to_string(number) + ".png";
    SImage picture;
    EXPECT_TRUE(WaitUntil([&] { return LogHas("system.log", "Screenshot taken: " + name); })) << "F11 wrote no " << name;
    EXPECT_TRUE(ReadPng(UserFolder() / name, picture)) << name;
    return picture;
  }
  // The rectangle of a picture in the picture's own pixels.
  static SImage CropPicture(const SImage& picture, const SRect& rect)
  {
    SImage part;
    part.width = static_cast<uint32_t>(rect.width);
    part.height = static_cast<uint32_t>(rect.height);
    for (int y = 0; y < rect.height; ++y)
      for (int x = 0; x < rect.width; ++x)
        part.pixels.push_back(picture.At(static_cast<uint32_t>(rect.x + x), static_cast<uint32_t>(rect.y + y)));
    return part;
  }
  // The rectangle holds still: two looks a second apart alike.
  bool HoldsStill(const SRect& rect, std::chrono::milliseconds bound)
  {
    SImage before = CaptureRect(rect);
    return WaitUntil([&]
    {
      std::this_thread::sleep_for(std::chrono::seconds(1));
      const SImage now = CaptureRect(rect);
      const bool same = SameImage(now, before);
      before = now;
      return same;
    }, bound);
  }
  // The wheel over the east island, from the view a game starts with; the pointer away once the map holds still.
  void ZoomInOverTheEastIsland()
  {
    m_Display->MovePointer(ScreenX(ZOOM_X), ScreenY(ZOOM_Y));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Each notch is a step however many come in a frame; waiting for two drawn frames after each (the water moves
    // in every frame, so each change of the picture is one) only keeps the pictures of the steps apart.
    for (int step = 0; step < ZOOM_STEPS; ++step)
    {
      SImage shown = CaptureRect(EAST_ISLAND);
      m_Display->Click(4);
      for (int frame = 0; frame < 2; ++frame)
      {
        const SImage before = shown;
        ASSERT_TRUE(WaitUntil([&] { return !SameImage(shown = CaptureRect(EAST_ISLAND), before); }))
            << "no frame was drawn after the wheel's notch " << step;
      }
    }
    m_Display->MovePointer(ScreenX(GAME_IDLE_X), ScreenY(GAME_IDLE_Y));
    ASSERT_TRUE(HoldsStill(DIVISION, std::chrono::minutes(1))) << "the zoom does not come to rest";
  }
  // The top bar's menu, its save page, the proposed name erased and the name typed, Save; the game stays paused.
  // The pictures wait for the menu's own buttons: the map's water behind them moves, paused or not.
  void SaveByHand(const std::string& name)
  {
    const SImage paused = CaptureWindow();
    ASSERT_NO_FATAL_FAILURE(OpenTheMenu(paused));
    const SImage opened = CaptureWindow();
    ASSERT_NO_FATAL_FAILURE(ClickButton(MENU_SAVE_BUTTON, "Save", Crop(opened, MENU_SAVE_BUTTON)));
    ASSERT_TRUE(WaitForChange(SAVE_PAGE_SAVE_BUTTON, opened)) << "the save page did not open";
    m_Display->EraseBackwards(40);
    m_Display->TypeText(name);
    ASSERT_TRUE(WaitForSteady(SAVE_PAGE_SAVE_BUTTON));
    const SImage page = CaptureWindow();
    ASSERT_NO_FATAL_FAILURE(ClickButton(SAVE_PAGE_SAVE_BUTTON, "the page's Save", Crop(page, SAVE_PAGE_SAVE_BUTTON)));
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(UserFolder() / "save games" / (name + ".vak")); })) << "no save";
    m_Display->MovePointer(ScreenX(GAME_IDLE_X), ScreenY(GAME_IDLE_Y));
    ASSERT_TRUE(WaitUntil([&] { return LooksLike(CaptureRect(MENU_SAVE_BUTTON), Crop(paused, MENU_SAVE_BUTTON)); }))
        << "the save did not close the menu";
  }
  // Resign from the in-game menu to the main menu; Play, the saved games tab, the first save, Play.
  void ResignAndPlayTheFirstSave(const SImage& menu, const SImage& room)
  {
    const SImage paused = CaptureWindow();
    ASSERT_NO_FATAL_FAILURE(OpenTheMenu(paused));
    ASSERT_NO_FATAL_FAILURE(ResignAndPlayTheFirstSaveFrom(CaptureWindow(), menu, room));
    m_Display->MovePointer(ScreenX(GAME_IDLE_X), ScreenY(GAME_IDLE_Y));
  }
  // The top bar's menu button, then the menu drawn: its Save button no longer the map's and holding still.
  void OpenTheMenu(const SImage& paused)
  {
    ASSERT_NO_FATAL_FAILURE(ClickButton(TOPBAR_MENU_BUTTON, "the top bar's menu button", Crop(paused, TOPBAR_MENU_BUTTON)));
    ASSERT_TRUE(WaitUntil([&] { return !LooksLike(CaptureRect(MENU_SAVE_BUTTON), Crop(paused, MENU_SAVE_BUTTON)); }))
        << "the in-game menu did not open";
    ASSERT_TRUE(WaitForSteady(MENU_SAVE_BUTTON)) << "the in-game menu's buttons do not hold still";
    ASSERT_TRUE(WaitForSteady(MENU_RESIGN_BUTTON)) << "the in-game menu's buttons do not hold still";
  }
  // Two looks of the rectangle 300 ms apart alike.
  bool WaitForSteady(const SRect& rect)
  {
    SImage before = CaptureRect(rect);
    return WaitUntil([&]
    {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      const SImage now = CaptureRect(rect);
      const bool same = SameImage(now, before);
      before = now;
      return same;
    });
  }
  size_t CountLogLines(const char* log, const std::string& start) const
  {
    std::istringstream text(ReadFile(Logs() / log));
    size_t count = 0;
    for (std::string line; std::getline(text, line);)
      count += line.rfind(start, 0) == 0 ? 1 : 0;
    return count;
  }
  // The window of the one event that the start's days may fire for Eastgate, "A Good Harvest", under the start's
  // popups: whether it fires comes of the game's seed, which a single-player game takes from the engine clock's whole
  // seconds when Play is pressed, and so of the machine's load. Answered as a player would, by its second option,
  // which fires no other event; the popup that tells of the choice closed, with any other. Left for a later turn
  // while a popup, whose face is the window's, stands over it. start: as for CloseTheStartsPopups.
  void AnswerTheStartsEvent(const SImage& start)
  {
    const std::string faceGolden = "endtoend/event_window_face_" + ScreenSize() + ".png";
    if (LooksLike(CaptureRect(POPUP_CLOSE_BUTTON), Crop(start, POPUP_CLOSE_BUTTON)) ||
        !MatchesGoldenImage(faceGolden, CaptureRect(EVENT_FACE)))
      return;
    // What was taken for the window, and the screen at each later step, for the reader of a failure: the window
    // has been seen gone before its answer under a heavy load.
    const SImage taken = CaptureWindow();
    SImage clicked;
    const auto keep = [&](const char* step)
    {
      fs::create_directories("golden/endtoend");
      WritePng("golden/endtoend/event_window_taken.png", taken);
      if (clicked.width != 0)
        WritePng("golden/endtoend/event_window_clicked.png", clicked);
      WritePng(std::string("golden/endtoend/event_window_") + step + ".png", CaptureWindow());
      return "; the pictures are in golden/endtoend/";
    };
    // Its options take no click for a moment after it opens, nor light up under the pointer: the option's change
    // under the pointer tells that it takes the click.
    m_Display->MovePointer(ScreenX(GAME_IDLE_X), ScreenY(GAME_IDLE_Y));
    ASSERT_TRUE(WaitForSteady(EVENT_SECOND_OPTION))
        << "the event's second option does not hold still" << keep("unsteady");
    const SImage away = CaptureRect(EVENT_SECOND_OPTION);
    m_Display->MovePointer(ScreenX(EVENT_SECOND_OPTION.x + EVENT_SECOND_OPTION.width / 2),
                           ScreenY(EVENT_SECOND_OPTION.y + EVENT_SECOND_OPTION.height / 2));
    ASSERT_TRUE(WaitUntil([&] { return !SameImage(CaptureRect(EVENT_SECOND_OPTION), away); }))
        << "the event's second option does not light up under the pointer" << keep("unlit");
    clicked = CaptureWindow();
    m_Display->Click();
    m_Display->MovePointer(ScreenX(GAME_IDLE_X), ScreenY(GAME_IDLE_Y));
    const std::string closeGolden = "endtoend/game_popup_close_" + ScreenSize() + ".png";
    ASSERT_TRUE(WaitUntil([&] { return MatchesGoldenImage(closeGolden, CaptureRect(POPUP_CLOSE_BUTTON)); }))
        << "no popup tells of the event's choice" << keep("untold");
    ASSERT_NO_FATAL_FAILURE(CloseTheStartsPopups(start));
  }
  // The first day's picture (firstDay) once no popup and no window of the start's event stands over the map. The
  // start's popups come as the commands of the computer countries' picks run, on a loaded machine some of them
  // seconds later; they and the event's window go only by the player's hand, so that when none stands after the
  // picture, none stood in it.
  void TakeTheFirstDaysPicture(const SImage& start, SImage& firstDay)
  {
    const SImage closeButton = Crop(start, POPUP_CLOSE_BUTTON);
    const std::string faceGolden = "endtoend/event_window_face_" + ScreenSize() + ".png";
    for (int taken = 0;; ++taken)
    {
      ASSERT_LT(taken, 8) << "popups keep coming over the first day";
      ASSERT_NO_FATAL_FAILURE(CloseTheStartsPopups(start));
      ASSERT_NO_FATAL_FAILURE(AnswerTheStartsEvent(start));
      firstDay = TakeScreenshot();
      if (!LooksLike(CaptureRect(POPUP_CLOSE_BUTTON), closeButton) &&
          !MatchesGoldenImage(faceGolden, CaptureRect(EVENT_FACE)))
        return;
    }
  }
  // The province number a save's text gives the named unit; empty when it names no such unit.
  static std::string SavedLocation(const std::string& save, const std::string& unit)
  {
    const size_t name = save.find("name=\"" + unit + "\"");
    const std::string key = "location=";
    const size_t location = name == std::string::npos ? name : save.find(key, name);
    if (location == std::string::npos)
      return "";
    const size_t start = location + key.size();
    return save.substr(start, save.find_first_of("\r\n", start) - start);
  }
  void RightClickAt(int x, int y)
  {
    m_Display->MovePointer(ScreenX(x), ScreenY(y));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    m_Display->Click(3);
  }
  void DragFromTo(int x1, int y1, int x2, int y2)
  {
    m_Display->MovePointer(ScreenX(x1), ScreenY(y1));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    m_Display->PressButton(1, true);
    for (int step = 1; step <= 4; ++step)
    {
      m_Display->MovePointer(ScreenX(x1 + (x2 - x1) * step / 4), ScreenY(y1 + (y2 - y1) * step / 4));
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    m_Display->PressButton(1, false);
  }

  // The pictures F11 has taken.
  int m_Screenshots = 0;
};
} // namespace

// Eastgate's game through the pointer and the keys: a division picked by a click and by a box, ordered by a right
// click, the clock at top speed until it stands in the next province; then saved by hand, resigned, loaded in the
// setup room and played, where it stands as it did.
TEST_F(MapPlayTest, ADivisionSelectedByAClickAndByABoxAndOrderedByARightClickMovesIntoTheNextProvince)
{
  // Dunmere, at war with Eastgate from the start, takes the field without units in this user's data: its computer
  // player, whose draws a single-player game seeds from the clock, could otherwise send its army from Dunmere, next
  // to both provinces, into the one the division leaves or the one it goes to while the clock runs.
  fs::create_directories(UserFolder() / "units" / "oob");
  std::ofstream(UserFolder() / "units" / "oob" / "DUN.txt") << "\n";
  SImage menu, room, start;
  ASSERT_NO_FATAL_FAILURE(PlayFromTheRoom(ROOM_EASTGATE_X, ROOM_EASTGATE_Y, menu, room, start));
  EXPECT_TRUE(LogHas("game.log", "\tCountry: EGT")) << "the room's click chose another country than Eastgate";
  ClickAt(POPUP_OK_BUTTON.x + POPUP_OK_BUTTON.width / 2, POPUP_OK_BUTTON.y + POPUP_OK_BUTTON.height / 2);
  ASSERT_TRUE(WaitForChange(POPUP_OK_BUTTON, start)) << "the popup did not close";
  ASSERT_NO_FATAL_FAILURE(CloseTheStartsPopups(start));
  ASSERT_NO_FATAL_FAILURE(AnswerTheStartsEvent(start));

  // The first day, paused, the map zoomed in by the wheel over the east island: Eastgate's units each stand as a
  // counter in their provinces; the foreign ones, hidden by the fog of war, do not.
  ASSERT_NO_FATAL_FAILURE(ZoomInOverTheEastIsland());
  SImage firstDay;
  ASSERT_NO_FATAL_FAILURE(TakeTheFirstDaysPicture(start, firstDay));
  ASSERT_EQ(firstDay.width, static_cast<uint32_t>(PICTURE_WIDTH));
  ExpectGoldenImage("endtoend/first_day_counters.png", CropPicture(firstDay, EAST_ISLAND));
  const SImage unselected = CaptureRect(DIVISION);

  // A click on the division's counter selects it, which its counter and its unit panel show; a click on the sky, off
  // every province, takes the selection away; a box drawn round the counter selects it again.
  const SImage noPanel = CaptureRect(UNIT_PANEL);
  ClickAt(DIVISION.x + DIVISION.width / 2, DIVISION.y + DIVISION.height / 2);
  m_Display->MovePointer(ScreenX(GAME_IDLE_X), ScreenY(GAME_IDLE_Y));
  ASSERT_TRUE(WaitUntil([&] { return !LooksLike(CaptureRect(DIVISION), unselected); })) << "the click selected nothing";
  const std::string panelGolden = "endtoend/division_panel_" + ScreenSize() + ".png";
  WaitUntil([&] { return MatchesGoldenImage(panelGolden, CaptureRect(UNIT_PANEL)); }, std::chrono::seconds(20));
  ExpectGoldenImage(panelGolden, CaptureRect(UNIT_PANEL));
  ClickAt(SKY_X, SKY_Y);
  SImage division;
  const bool letGo = WaitUntil([&] { return LooksLike(division = CaptureRect(DIVISION), unselected); });
  if (!letGo)
  {
    fs::create_directories("golden/endtoend");
    WritePng("golden/endtoend/division_unselected.png", unselected);
    WritePng("golden/endtoend/division_still_selected.png", division);
    WritePng("golden/endtoend/division_window.png", CaptureWindow());
  }
  ASSERT_TRUE(letGo) << "the selection stays: the pictures are in golden/endtoend/";
  EXPECT_TRUE(WaitUntil([&] { return LooksLike(CaptureRect(UNIT_PANEL), noPanel); })) << "the unit panel stays";
  DragFromTo(DIVISION.x - 10, DIVISION.y - 10, DIVISION.x + DIVISION.width + 10, DIVISION.y + DIVISION.height + 10);
  m_Display->MovePointer(ScreenX(GAME_IDLE_X), ScreenY(GAME_IDLE_Y));
  ASSERT_TRUE(WaitUntil([&] { return !LooksLike(CaptureRect(DIVISION), unselected); })) << "the box selected nothing";

  // A right click on the army's province orders the division there, and a click on the sky takes the selection
  // away before the clock runs: a selected unit that comes to a stop stands for its new province's stack, so the
  // picture would tell how many hours the machine let pass before the pause. "+" up to the fastest speed and the
  // space bar run the clock until its counter has left its province, and the space bar pauses: one counter stands
  // for the army's province and its units, the division among them, as on every later day.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  RightClickAt(TARGET_X, TARGET_Y);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ClickAt(SKY_X, SKY_Y);
  m_Display->MovePointer(ScreenX(GAME_IDLE_X), ScreenY(GAME_IDLE_Y));
  ASSERT_TRUE(WaitUntil([&] { return LooksLike(CaptureRect(DIVISION), unselected); })) << "the selection stays";
  for (int step = 0; step < 5; ++step)
  {
    m_Display->PressKey(XK_Shift_L, true);
    m_Display->TapKey(XK_equal);
    m_Display->PressKey(XK_Shift_L, false);
  }
  m_Display->TapKey(XK_space);
  const std::string leftGolden = "endtoend/division_left_" + ScreenSize() + ".png";
  const bool left = WaitUntil([&] { return MatchesGoldenImage(leftGolden, CaptureRect(DIVISION)); }, LOADING);
  m_Display->TapKey(XK_space);
  ExpectGoldenImage(leftGolden, CaptureRect(DIVISION));
  if (!left)
  {
    fs::create_directories("golden/endtoend");
    WritePng("golden/endtoend/division_not_left.png", CaptureWindow());
  }
  ASSERT_TRUE(left) << "the division did not leave its province: the window is in golden/endtoend/division_not_left.png";
  ASSERT_TRUE(HoldsStill(DIVISION, std::chrono::minutes(1))) << "the game does not pause";
  const SImage moved = TakeScreenshot();
  ASSERT_EQ(moved.width, static_cast<uint32_t>(PICTURE_WIDTH));
  ExpectGoldenImage("endtoend/division_arrived.png", CropPicture(moved, ARMY_PROVINCE));

  // Saved by hand, resigned and loaded in the setup room: zoomed in as on the first day, the division stands in the
  // army's province as in the game that ran.
  ASSERT_NO_FATAL_FAILURE(SaveByHand("Arrived"));
  // The army's counter looks the same with the division in its stack: the save tells where the division stands.
  EXPECT_EQ(SavedLocation(ReadFile(UserFolder() / "save games" / "Arrived.vak"), "Eastgater 1 Guards"), "6");
  ASSERT_NO_FATAL_FAILURE(ResignAndPlayTheFirstSave(menu, room));
  ASSERT_TRUE(WaitUntil([&] { return CountLogLines("game.log", "\tCountry: EGT") == 2; }, LOADING))
      << "the loaded game did not start";
  // The log names the country while the room still stands, and the room's map takes the wheel: on a loaded machine
  // its notches would go to the room. The wheel waits for the game's top bar.
  const SImage menuButton = Crop(start, TOPBAR_MENU_BUTTON);
  ASSERT_TRUE(WaitUntil([&] { return LooksLike(CaptureRect(TOPBAR_MENU_BUTTON), menuButton); }, LOADING))
      << "the loaded game's screen did not come";
  ASSERT_NO_FATAL_FAILURE(ZoomInOverTheEastIsland());
  const SImage loaded = TakeScreenshot();
  ASSERT_EQ(loaded.width, static_cast<uint32_t>(PICTURE_WIDTH));
  ExpectGoldenImage("endtoend/division_arrived.png", CropPicture(loaded, ARMY_PROVINCE));
  ExpectCleanLogs();
}

namespace
{
// Points of the start's view, in the picture's pixels: a west-island province of Lakeland's, and Eastgate.
constexpr int LAKELAND_X = 309;
constexpr int LAKELAND_Y = 439;
constexpr int EASTGATE_X = 501;
constexpr int EASTGATE_Y = 548;

std::string FileText(const fs::path& path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The editing modes' switch, set for the program this test starts.
struct SEditingSwitch
{
  SEditingSwitch() { setenv("KESTREL_EDIT_MODES", "1", 1); }
  ~SEditingSwitch() { unsetenv("KESTREL_EDIT_MODES"); }
};
} // namespace

// With the editing modes switched on, F9 twice is the controller mode; a click with Ctrl held takes a Lakeland
// province's controller into the mode, and a click on Eastgate hands it to Lakeland: the per-user copy of Eastgate's
// history file records the change dated the game's first hour, and the shipped file stays as it was.
TEST_F(MapPlayTest, InTheControllerModeAClickHandsAProvinceToThePickedCountryAndItsHistoryCopyRecordsIt)
{
  const SEditingSwitch editing;
  const fs::path shipped = fs::path(KESTREL_DATA_DIR) / "history/Provinces/6 - Eastgate.txt";
  const std::string shippedText = FileText(shipped);
  ASSERT_FALSE(shippedText.empty());
  SImage menu, room, start;
  ASSERT_NO_FATAL_FAILURE(PlayFromTheRoom(ROOM_EASTGATE_X, ROOM_EASTGATE_Y, menu, room, start));
  ClickAt(POPUP_OK_BUTTON.x + POPUP_OK_BUTTON.width / 2, POPUP_OK_BUTTON.y + POPUP_OK_BUTTON.height / 2);
  ASSERT_TRUE(WaitForChange(POPUP_OK_BUTTON, start)) << "the popup did not close";
  ASSERT_NO_FATAL_FAILURE(CloseTheStartsPopups(start));

  m_Display->TapKey(XK_F9);
  ASSERT_TRUE(WaitUntil([&] { return LogHas("game.log", "Editing mode 1: country EGT"); })) << "F9 left the modes off";
  m_Display->TapKey(XK_F9);
  ASSERT_TRUE(WaitUntil([&] { return LogHas("game.log", "Editing mode 2: country EGT"); }));
  m_Display->MovePointer(ScreenX(LAKELAND_X), ScreenY(LAKELAND_Y));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  m_Display->PressKey(XK_Control_L, true);
  m_Display->Click(1);
  m_Display->PressKey(XK_Control_L, false);
  ASSERT_TRUE(WaitUntil([&] { return LogHas("game.log", "Editing country: LKL"); })) << "the pick took no controller";
  ClickAt(EASTGATE_X, EASTGATE_Y);
  const fs::path copy = UserFolder() / "history/Provinces/6 - Eastgate.txt";
  const std::string entry = "1936.1.1.1=\r\n{\r\ncontroller=\"LKL\"\r\n}";
  EXPECT_TRUE(WaitUntil([&] { return FileText(copy).find(entry) != std::string::npos; })) << FileText(copy);
  EXPECT_EQ(FileText(shipped), shippedText);
  ExpectCleanLogs();
}

namespace
{
// Where the tooltip of a province under the pointer at Eastgate's point stands: beside the pointer, below right.
constexpr SRect EASTGATE_TOOLTIP{EASTGATE_X + 36, EASTGATE_Y + 16, 240, 120};
} // namespace

// The pointer resting on Eastgate shows the province's map tooltip beside it after the tooltip's delay, as the
// program's own picture shows; the pointer moved off the map, onto the sky, takes it away.
TEST_F(MapPlayTest, APointerRestingOnAProvinceShowsItsTooltipUntilItLeavesTheMap)
{
  SImage menu, room, start;
  ASSERT_NO_FATAL_FAILURE(PlayFromTheRoom(ROOM_EASTGATE_X, ROOM_EASTGATE_Y, menu, room, start));
  ClickAt(POPUP_OK_BUTTON.x + POPUP_OK_BUTTON.width / 2, POPUP_OK_BUTTON.y + POPUP_OK_BUTTON.height / 2);
  ASSERT_TRUE(WaitForChange(POPUP_OK_BUTTON, start)) << "the popup did not close";
  ASSERT_NO_FATAL_FAILURE(CloseTheStartsPopups(start));

  const SImage bare = CaptureRect(EASTGATE_TOOLTIP);
  m_Display->MovePointer(ScreenX(EASTGATE_X), ScreenY(EASTGATE_Y));
  ASSERT_TRUE(WaitUntil([&] { return !LooksLike(CaptureRect(EASTGATE_TOOLTIP), bare); })) << "no tooltip came";
  const SImage shown = TakeScreenshot();
  ASSERT_EQ(shown.width, static_cast<uint32_t>(PICTURE_WIDTH));
  ExpectGoldenImage("endtoend/province_tooltip.png", CropPicture(shown, EASTGATE_TOOLTIP));

  m_Display->MovePointer(ScreenX(SKY_X), ScreenY(SKY_Y));
  EXPECT_TRUE(WaitUntil([&] { return LooksLike(CaptureRect(EASTGATE_TOOLTIP), bare); })) << "the tooltip stays";
  ExpectCleanLogs();
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuTest,
                         ::testing::Values(SScreen{"Bare", 1600, 1000, false}, SScreen{"Managed", 1280, 1024, true}),
                         [](const ::testing::TestParamInfo<SScreen>& info) { return std::string(info.param.name); });
