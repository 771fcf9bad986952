// The program as a person meets it: started on the sample world with a new user's settings, under an X server of its
// own (with a window manager and without), driven through the server's pointer and keyboard. Play opens the setup
// room, Back returns to the menu, F11 saves a screenshot, Exit ends the program with status 0, and the first start
// leaves no error in the logs, on the sample world and on a large generated one. A layout file changed while the
// program runs is read again from the reload line of the menu that Shift and the right button open.
#include "support/goldenimage.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/xdisplay.h"

namespace fs = std::filesystem;

namespace
{
constexpr int PICTURE_WIDTH = 1024;
constexpr int PICTURE_HEIGHT = 768;

// The buttons, in the picture's pixels (interface/temp_frontend.gui): the menu's panel stands at (448, 200) and its
// buttons are 128 x 32.
struct SRect
{
  int x, y, width, height;
};
constexpr SRect PLAY_BUTTON{448, 200, 128, 32};
// The Play button's face, inset from its edges: the window's scaling blends the menu's background into the border
// pixels, and the background differs from world to world.
constexpr SRect PLAY_BUTTON_FACE{454, 206, 116, 20};
constexpr SRect CREDITS_BUTTON{448, 376, 128, 32};
constexpr SRect EXIT_BUTTON{448, 464, 128, 32};
constexpr SRect SETUP_BACK_BUTTON{16, 704, 128, 32};
// The world map behind the lower buttons, where the menu's camera shows the sample world: its sea and its two islands
// in their owners' colours. Its land is too small a share of the whole picture for the golden's tolerance to see a
// wrong texture on it.
constexpr SRect MENU_MAP{304, 392, 416, 88};
// A point over nothing in the menu and in the setup room.
constexpr int IDLE_X = 1000;
constexpr int IDLE_Y = 400;

// The setup room (the lobby window of temp_frontend.gui): its Play button, its saved games tab, the box of the first
// row of its save list, and a point of the map behind the room over a province with an owner.
constexpr SRect SETUP_PLAY_BUTTON{880, 704, 128, 32};
constexpr SRect SAVED_GAMES_TAB{152, 16, 128, 32};
constexpr SRect FIRST_SAVE_BOX{17, 70, 12, 12};
constexpr int ROOM_NATION_X = 470;
constexpr int ROOM_NATION_Y = 450;
// The game's screen (ingame.gui, messagepopups.gui): the top bar, its menu button and date, the in-game menu's resign and
// save buttons (the menu stands at (412, 200)), the save page's save button where resign was, the popup's OK button
// (the popup centred), and a point over nothing.
constexpr SRect TOPBAR{0, 0, 1024, 96};
constexpr SRect TOPBAR_MENU_BUTTON{980, 6, 16, 16};
constexpr SRect TOPBAR_DATE{720, 30, 180, 40};
constexpr SRect MENU_RESIGN_BUTTON{448, 248, 128, 32};
constexpr SRect MENU_SAVE_BUTTON{448, 328, 128, 32};
constexpr SRect SAVE_PAGE_SAVE_BUTTON{448, 248, 128, 32};
constexpr SRect POPUP_OK_BUTTON{462, 474, 64, 32};
constexpr int GAME_IDLE_X = 900;
constexpr int GAME_IDLE_Y = 200;

std::string ReadFile(const fs::path& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool SameImage(const SImage& a, const SImage& b) { return a.width == b.width && a.height == b.height && a.pixels == b.pixels; }

struct SScreen
{
  const char* name;
  int width;
  int height;
  bool windowManager;
};

// The program under an X server of the screen's size, with a window manager when the screen asks for one, in a home
// folder of its own.
class ProgramTest : public ::testing::Test
{
protected:
  explicit ProgramTest(const SScreen& screen) : m_Screen(screen) {}

  void SetUp() override
  {
    // The tests run in the build folder, beside the program.
    m_Program = fs::absolute("kestrel");
    if (!fs::exists(m_Program))
      GTEST_SKIP() << "the program is not built";
    m_Home = fs::absolute(fs::path(testing::TempDir()) / ("menu_test_" + std::to_string(getpid())));
    fs::remove_all(m_Home);
    fs::create_directories(m_Home);
    // The video system's D-Bus library keeps a buffer for the life of the process.
    std::ofstream(m_Home / "lsan.supp") << "leak:libdbus-1.so\n";
    ASSERT_NO_FATAL_FAILURE(StartServer());
    if (m_Screen.windowManager)
      ASSERT_NO_FATAL_FAILURE(StartWindowManager());
  }

  void TearDown() override
  {
    if (HasFailure())
    {
      const std::string errors = ReadFile(m_Home / "stderr.txt");
      if (!errors.empty())
        std::cerr << "standard error of the program:\n" << errors << "\n";
    }
    // The display goes before its server; the programs a failed test left behind go with the server.
    m_Display.reset();
    for (pid_t* child : {&m_Game, &m_WindowManager, &m_Server})
      if (*child > 0)
      {
        kill(*child, SIGKILL);
        waitpid(*child, nullptr, 0);
        *child = 0;
      }
    if (!m_Home.empty())
      fs::remove_all(m_Home);
  }

  fs::path UserFolder() const { return m_Home / "Quillon" / "Project Halyard"; }
  fs::path Logs() const { return UserFolder() / "logs"; }

  // An X server of the case's size; it names its display once it takes connections.
  void StartServer()
  {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const std::string size = std::to_string(m_Screen.width) + "x" + std::to_string(m_Screen.height) + "x24";
    m_Server = fork();
    if (m_Server == 0)
    {
      close(ready[0]);
      const int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, STDOUT_FILENO);
      dup2(quiet, STDERR_FILENO);
      const std::string fd = std::to_string(ready[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", size.c_str(), "-nolisten", "tcp", nullptr);
      _exit(127);
    }
    close(ready[1]);
    ASSERT_GT(m_Server, 0);
    std::string number;
    pollfd wait{ready[0], POLLIN, 0};
    char c = 0;
    while (poll(&wait, 1, 20000) > 0 && read(ready[0], &c, 1) == 1 && c != '\n')
      number += c;
    close(ready[0]);
    ASSERT_FALSE(number.empty()) << "the X server did not start";
    m_DisplayName = ":" + number;
    m_Display = std::make_unique<CXDisplay>(m_DisplayName);
    ASSERT_TRUE(m_Display->IsUsable()) << "no test extension on " << m_DisplayName;
  }

  // A window manager that carries full screen out; it has taken the screen once it names itself on the root.
  void StartWindowManager()
  {
    m_WindowManager = fork();
    if (m_WindowManager == 0)
    {
      setenv("DISPLAY", m_DisplayName.c_str(), 1);
      setenv("XDG_CONFIG_HOME", (m_Home / "config").c_str(), 1);
      const int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, STDOUT_FILENO);
      dup2(quiet, STDERR_FILENO);
      execlp("openbox", "openbox", "--sm-disable", nullptr);
      _exit(127);
    }
    ASSERT_GT(m_WindowManager, 0);
    const Atom check = XInternAtom(m_Display->Get(), "_NET_SUPPORTING_WM_CHECK", False);
    ASSERT_TRUE(WaitUntil([&]
    {
      Atom type = 0;
      int format = 0;
      unsigned long count = 0, left = 0;
      unsigned char* data = nullptr;
      const bool there = XGetWindowProperty(m_Display->Get(), m_Display->Root(), check, 0, 1, False, AnyPropertyType,
                                            &type, &format, &count, &left, &data) == Success && count == 1;
      if (data != nullptr)
        XFree(data);
      return there;
    })) << "the window manager did not start";
  }

  void StartGame(const fs::path& data = KESTREL_DATA_DIR)
  {
    const std::string errors = (m_Home / "stderr.txt").string();
    m_Game = fork();
    if (m_Game == 0)
    {
      setenv("DISPLAY", m_DisplayName.c_str(), 1);
      setenv("XDG_DATA_HOME", m_Home.c_str(), 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      setenv("KESTREL_UNATTENDED", "1", 1);
      setenv("LSAN_OPTIONS", ("suppressions=" + (m_Home / "lsan.supp").string()).c_str(), 1);
      // As in the program tests: the leak check misreads a TLS block's bounds without this.
      const char* sanitizer = std::getenv("ASAN_OPTIONS");
      const std::string options = sanitizer != nullptr && sanitizer[0] != '\0' ? std::string(sanitizer) + ":" : "";
      setenv("ASAN_OPTIONS", (options + "intercept_tls_get_addr=0").c_str(), 1);
      const int errorFile = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(errorFile, STDERR_FILENO);
      const std::string program = m_Program.string();
      execl(program.c_str(), program.c_str(), data.c_str(), nullptr);
      _exit(127);
    }
    ASSERT_GT(m_Game, 0);
  }

  bool LogHas(const std::string& log, const std::string& text) const
  {
    return ReadFile(Logs() / log).find(text) != std::string::npos;
  }

  // A point of the picture on the screen, through the window's place there.
  int ScreenX(int x) const { return m_Window.x + x * m_Window.width / PICTURE_WIDTH; }
  int ScreenY(int y) const { return m_Window.y + y * m_Window.height / PICTURE_HEIGHT; }
  SImage CaptureRect(const SRect& rect) const
  {
    const int left = ScreenX(rect.x);
    const int top = ScreenY(rect.y);
    return m_Display->Capture(left, top, ScreenX(rect.x + rect.width) - left, ScreenY(rect.y + rect.height) - top);
  }
  SImage CaptureWindow() const { return m_Display->Capture(m_Window); }
  // The rectangle CaptureRect takes, cut from a picture of the window.
  SImage Crop(const SImage& picture, const SRect& rect) const
  {
    const int left = ScreenX(rect.x) - m_Window.x;
    const int top = ScreenY(rect.y) - m_Window.y;
    SImage part;
    part.width = static_cast<uint32_t>(ScreenX(rect.x + rect.width) - m_Window.x - left);
    part.height = static_cast<uint32_t>(ScreenY(rect.y + rect.height) - m_Window.y - top);
    for (uint32_t y = 0; y < part.height; ++y)
      for (uint32_t x = 0; x < part.width; ++x)
        part.pixels.push_back(picture.At(static_cast<uint32_t>(left) + x, static_cast<uint32_t>(top) + y));
    return part;
  }
  std::string ScreenSize() const { return std::to_string(m_Screen.width) + "x" + std::to_string(m_Screen.height); }

  // A person's click: the pointer goes onto the button, which lights up under it, and the button goes down there.
  // away: the button's look with the pointer elsewhere, cut from a picture known to show the whole screen; a change
  // from it is then the program's answer to the pointer, not a frame a loaded machine was slow to replace.
  void ClickButton(const SRect& button, const char* name, const SImage& away)
  {
    m_Display->MovePointer(ScreenX(IDLE_X), ScreenY(IDLE_Y));
    ASSERT_TRUE(WaitUntil([&] { return SameImage(CaptureRect(button), away); })) << name << " is not drawn";
    m_Display->MovePointer(ScreenX(button.x + button.width / 2), ScreenY(button.y + button.height / 2));
    ASSERT_TRUE(WaitUntil([&] { return !SameImage(CaptureRect(button), away); }))
        << name << " does not light up under the pointer";
    m_Display->Click();
  }

  // The front end has started and the new user's full-screen window covers the screen, with a window manager or
  // without; the menu is drawn: its Play button's face, the pointer away, is the golden one. A picture that merely
  // stops changing would not do: a loaded machine can spend seconds on one frame, and the loading screen before the
  // menu would pass for it.
  void WaitForTheMenu(std::chrono::milliseconds startBound, SImage& menu)
  {
    ASSERT_TRUE(WaitUntil([&] { return LogHas("system.log", "done frontend"); }, startBound))
        << "the front end did not start";
    std::optional<Window> window;
    ASSERT_TRUE(WaitUntil([&]
    {
      window = m_Display->FindWindowOfClass("kestrel");
      if (!window)
        return false;
      m_Window = m_Display->PlaceOf(*window);
      return m_Window.viewable && m_Window.x == 0 && m_Window.y == 0 && m_Window.width == m_Screen.width &&
             m_Window.height == m_Screen.height;
    })) << "the window is " << m_Window.width << "x" << m_Window.height << " at (" << m_Window.x << ", "
        << m_Window.y << ")";
    m_Display->MovePointer(ScreenX(IDLE_X), ScreenY(IDLE_Y));
    const std::string golden = "endtoend/menu_play_" + ScreenSize() + ".png";
    const bool drawn = WaitUntil([&]
    {
      menu = CaptureWindow();
      return MatchesGoldenImage(golden, Crop(menu, PLAY_BUTTON_FACE));
    }, startBound);
    if (!drawn)
      ExpectGoldenImage(golden, Crop(menu, PLAY_BUTTON_FACE));
    ASSERT_TRUE(drawn) << "the menu is not drawn";
  }

  // Waits until the window, or the rectangle of it, is the golden picture, and answers the window's picture then
  // (the last one taken on a failure): on the large world the map behind the buttons is drawn a few frames after them.
  SImage ExpectWindowBecomes(const std::string& golden, const SRect* rect = nullptr)
  {
    SImage window, picture;
    WaitUntil([&]
    {
      window = CaptureWindow();
      picture = rect != nullptr ? Crop(window, *rect) : window;
      return MatchesGoldenImage(golden, picture);
    });
    ExpectGoldenImage(golden, picture);
    return window;
  }

  // menu: the picture WaitForTheMenu took.
  void ExitWithStatusZero(const SImage& menu)
  {
    ASSERT_NO_FATAL_FAILURE(ClickButton(EXIT_BUTTON, "Exit", Crop(menu, EXIT_BUTTON)));
    int status = -1;
    ASSERT_TRUE(WaitUntil([&] { return waitpid(m_Game, &status, WNOHANG) == m_Game; }, std::chrono::seconds(40)))
        << "Exit did not end the program";
    m_Game = 0;
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }

  // Waits for the setup room's golden picture, the pointer away from its buttons; room: the window's last picture.
  void ExpectTheSetupRoom(SImage& room)
  {
    m_Display->MovePointer(ScreenX(IDLE_X), ScreenY(IDLE_Y));
    const std::string roomGolden = "endtoend/setup_room_" + ScreenSize() + ".png";
    const bool opened = WaitUntil([&]
    {
      room = CaptureWindow();
      return MatchesGoldenImage(roomGolden, room);
    });
    ExpectGoldenImage(roomGolden, room);
    ASSERT_TRUE(opened) << "the setup room did not open";
  }

  // The pointer onto the point, and a click.
  void ClickAt(int x, int y)
  {
    m_Display->MovePointer(ScreenX(x), ScreenY(y));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    m_Display->Click();
  }
  // Waits until the rectangle no longer shows what it showed in the picture.
  bool WaitForChange(const SRect& rect, const SImage& picture, std::chrono::milliseconds bound = std::chrono::seconds(20))
  {
    return WaitUntil([&] { return !SameImage(CaptureRect(rect), Crop(picture, rect)); }, bound);
  }
  // The window looks as the picture within the golden images' tolerance.
  static bool LooksLike(const SImage& window, const SImage& picture)
  {
    SImage difference;
    return window.width == picture.width && window.height == picture.height &&
           CountDifferentPixels(window, picture, 2, difference) * 200 <= window.pixels.size();
  }

  // A clean first start: nothing in the error log, and of the system's errors only the screen's missing mode.
  void ExpectCleanLogs() const
  {
    EXPECT_EQ(ReadFile(Logs() / "error.log"), "");
    std::istringstream errors(ReadFile(Logs() / "system_error.log"));
    for (std::string line; std::getline(errors, line);)
      if (!line.empty() && line != "\r")
        EXPECT_NE(line.find("isn't supported by your screen"), std::string::npos) << line;
  }

  const SScreen m_Screen;
  fs::path m_Program;
  fs::path m_Home;
  std::string m_DisplayName;
  std::unique_ptr<CXDisplay> m_Display;
  SWindowPlace m_Window;
  pid_t m_Server = 0;
  pid_t m_WindowManager = 0;
  pid_t m_Game = 0;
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
    const pid_t child = fork();
    if (child == 0)
    {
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
  // A game's start, its load and the frames of a sanitized build on a loaded machine take their time.
  constexpr auto LOADING = std::chrono::minutes(5);
  ASSERT_NO_FATAL_FAILURE(StartGame());
  SImage menu;
  ASSERT_NO_FATAL_FAILURE(WaitForTheMenu(std::chrono::seconds(40), menu));
  menu = ExpectWindowBecomes("endtoend/main_menu_" + ScreenSize() + ".png");
  ASSERT_NO_FATAL_FAILURE(ClickButton(PLAY_BUTTON, "Play", Crop(menu, PLAY_BUTTON)));
  SImage room;
  ASSERT_NO_FATAL_FAILURE(ExpectTheSetupRoom(room));
  ClickAt(ROOM_NATION_X, ROOM_NATION_Y);
  m_Display->MovePointer(ScreenX(IDLE_X), ScreenY(IDLE_Y));
  ASSERT_TRUE(WaitForChange(SETUP_PLAY_BUTTON, room)) << "no nation was chosen: Play stays disabled";
  const SImage chosen = CaptureWindow();
  ASSERT_NO_FATAL_FAILURE(ClickButton(SETUP_PLAY_BUTTON, "Play", Crop(chosen, SETUP_PLAY_BUTTON)));

  // The start's popup, which holds the game paused, then a few of the game's hours.
  m_Display->MovePointer(ScreenX(GAME_IDLE_X), ScreenY(GAME_IDLE_Y));
  const std::string popupGolden = "endtoend/game_popup_ok_" + ScreenSize() + ".png";
  const bool started = WaitUntil([&] { return MatchesGoldenImage(popupGolden, CaptureRect(POPUP_OK_BUTTON)); }, LOADING);
  ExpectGoldenImage(popupGolden, CaptureRect(POPUP_OK_BUTTON));
  ASSERT_TRUE(started) << "the game did not start";
  const SImage start = CaptureWindow();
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
  for (int key = 0; key < 40; ++key)
    m_Display->TapKey(XK_BackSpace);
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
  const SImage again = CaptureWindow();
  ASSERT_NO_FATAL_FAILURE(ClickButton(MENU_RESIGN_BUTTON, "Resign", Crop(again, MENU_RESIGN_BUTTON)));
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

INSTANTIATE_TEST_SUITE_P(Screens, MenuTest,
                         ::testing::Values(SScreen{"Bare", 1600, 1000, false}, SScreen{"Managed", 1280, 1024, true}),
                         [](const ::testing::TestParamInfo<SScreen>& info) { return std::string(info.param.name); });
