// The program as a person meets it, under an X server of its own (with a window manager or without), driven through
// the server's pointer and keyboard, what its window shows read back from the server: the helpers that the end-to-end
// tests share.
#pragma once

#include "support/goldenimage.h"
#include "support/xdisplay.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

inline constexpr int PICTURE_WIDTH = 1024;
inline constexpr int PICTURE_HEIGHT = 768;

// A rectangle of the picture, in its pixels.
struct SRect
{
  int x, y, width, height;
};
// The main menu's Play button's face, inset from its edges: the window's scaling blends the menu's background into
// the border pixels, and the background differs from world to world.
inline constexpr SRect PLAY_BUTTON_FACE{454, 206, 116, 20};
inline constexpr SRect EXIT_BUTTON{448, 464, 128, 32};
// A point over nothing in the menu and in the setup room.
inline constexpr int IDLE_X = 1000;
inline constexpr int IDLE_Y = 400;
// The main menu's Play; the setup room's Play, saved games tab and first save's box (interface/temp_frontend.gui).
inline constexpr SRect PLAY_BUTTON{448, 200, 128, 32};
inline constexpr SRect SETUP_PLAY_BUTTON{880, 704, 128, 32};
inline constexpr SRect SAVED_GAMES_TAB{152, 16, 128, 32};
inline constexpr SRect FIRST_SAVE_BOX{17, 70, 12, 12};
// The game's screen (ingame.gui, messagepopups.gui): the top bar's menu button, the in-game menu's resign and save
// buttons (the menu stands at (412, 200)), the save page's save button where resign was, the start popup's OK (the
// popup centred); every message popup stands where the start's does: its close button, and its texts without the
// buttons; and a point over nothing.
inline constexpr SRect TOPBAR_MENU_BUTTON{980, 6, 16, 16};
inline constexpr SRect MENU_RESIGN_BUTTON{448, 248, 128, 32};
inline constexpr SRect MENU_SAVE_BUTTON{448, 328, 128, 32};
inline constexpr SRect SAVE_PAGE_SAVE_BUTTON{448, 248, 128, 32};
inline constexpr SRect POPUP_OK_BUTTON{462, 474, 64, 32};
inline constexpr SRect POPUP_CLOSE_BUTTON{632, 240, 64, 32};
inline constexpr SRect POPUP_TEXTS{312, 274, 400, 190};
// The dialog the in-game menu's Resign and Quit open (dialogs.gui's "DefaultDialog", centred): its agree button.
inline constexpr SRect QUIT_DIALOG_AGREE_BUTTON{352, 460, 64, 32};
inline constexpr SRect QUIT_DIALOG_TITLE{382, 284, 260, 24};
inline constexpr int GAME_IDLE_X = 900;
inline constexpr int GAME_IDLE_Y = 200;

// In a child just forked from the test process (test: its id): the child, and the program it becomes, end with the
// test process however that ends (killed, or ended by an exit that runs no destructor), never left running with no
// one to stop them. A test process gone before the request took has no one to wait for: the child ends at once.
inline void EndWithTheTest(pid_t test)
{
  if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != test)
    _exit(127);
}

inline std::string ReadFile(const fs::path& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// How a process of the test's stands, for a failure's reader: how it ended, or each of its threads as the kernel holds
// it (its state, where it waits, its system call with the stack and instruction pointers), which tell a program that
// hangs from one that is held or only slow. An ended child is left for its parent to take.
inline std::string DescribeProcess(pid_t process)
{
  siginfo_t ended{};
  if (waitid(P_PID, static_cast<id_t>(process), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid == process)
    return (ended.si_code == CLD_EXITED ? "ended with status " : "ended by signal ") + std::to_string(ended.si_status);
  const fs::path tasks = fs::path("/proc") / std::to_string(process) / "task";
  std::vector<long> threads;
  std::error_code error;
  for (const fs::directory_entry& task : fs::directory_iterator(tasks, error))
    threads.push_back(std::atol(task.path().filename().c_str()));
  std::sort(threads.begin(), threads.end());
  std::string text = threads.empty() ? "gone" : "running";
  for (const long thread : threads)
  {
    const fs::path task = tasks / std::to_string(thread);
    // The name stands in parentheses and may hold any character; the state follows them.
    const std::string stat = ReadFile(task / "stat");
    const size_t open = stat.find('(');
    const size_t close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close + 2 >= stat.size())
      continue;
    std::string call = ReadFile(task / "syscall");
    if (!call.empty() && call.back() == '\n')
      call.pop_back();
    text += "\n  thread " + std::to_string(thread) + " " + stat.substr(open, close + 1 - open) + ": state " +
            stat[close + 2] + ", waits in " + ReadFile(task / "wchan") + ", system call " + call;
  }
  return text;
}

// The stack of the process's main thread as a debugger reads it, where one is installed: where a program that hangs
// waits. Empty without a debugger.
inline std::string MainThreadStack(pid_t process)
{
  const std::string command =
      "command -v gdb >/dev/null && timeout 60 gdb -nx -batch -iex \"set print thread-events off\" -p " +
      std::to_string(process) + " -ex bt 2>/dev/null";
  std::string stack;
  if (FILE* pipe = popen(command.c_str(), "r"))
  {
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      stack.append(buffer, got);
    pclose(pipe);
  }
  return stack;
}

inline bool SameImage(const SImage& a, const SImage& b) { return a.width == b.width && a.height == b.height && a.pixels == b.pixels; }

struct SScreen
{
  const char* name;
  int width;
  int height;
  bool windowManager;
};

// The program under an X server of the screen's size, with a window manager when the screen asks for one, in a home
// folder of its own; name: the home folder's, unique among the programs of one test.
class CProgramOnScreen
{
public:
  CProgramOnScreen(const SScreen& screen, std::string name) : m_Screen(screen), m_Name(std::move(name)) {}
  CProgramOnScreen(const CProgramOnScreen&) = delete;
  CProgramOnScreen& operator=(const CProgramOnScreen&) = delete;
  ~CProgramOnScreen() { Close(false); }

  // The tests run in the build folder, beside the program; false when it is not built.
  bool FindProgram()
  {
    m_Program = fs::absolute("kestrel");
    return fs::exists(m_Program);
  }

  // The home folder, the X server and the window manager.
  void Open()
  {
    m_Home = fs::absolute(fs::path(testing::TempDir()) / (m_Name + "_" + std::to_string(getpid())));
    fs::remove_all(m_Home);
    fs::create_directories(m_Home);
    // The video system's D-Bus library keeps a buffer for the life of the process.
    std::ofstream(m_Home / "lsan.supp") << "leak:libdbus-1.so\n";
    ASSERT_NO_FATAL_FAILURE(StartServer());
    if (m_Screen.windowManager)
      ASSERT_NO_FATAL_FAILURE(StartWindowManager());
  }

  // failed: the test failed, and the program's standard error is shown.
  void Close(bool failed)
  {
    if (failed && !m_Home.empty())
    {
      const std::string errors = ReadFile(m_Home / "stderr.txt");
      if (!errors.empty())
        std::cerr << "standard error of " << m_Name << ":\n" << errors << "\n";
      if (m_Game > 0)
      {
        const std::string standing = DescribeProcess(m_Game);
        std::cerr << "the program of " << m_Name << ": " << standing << "\n";
        if (standing.starts_with("running"))
          std::cerr << "the stack of its main thread:\n" << MainThreadStack(m_Game) << "\n";
      }
      // A program that ended or hid its window leaves the screen black, as one that never drew would.
      if (m_Display != nullptr && m_Display->IsUsable())
      {
        const std::optional<Window> window = m_Display->FindWindowOfClass("kestrel");
        std::cerr << "the window of " << m_Name << ": "
                  << (!window ? "none" : m_Display->PlaceOf(*window).viewable ? "shown" : "not shown") << "\n";
      }
      // What the screen showed last and the program's logs, for the failure's reader.
      const fs::path kept = fs::absolute(fs::path("golden") / "endtoend" / (m_Name + "_at_failure"));
      fs::remove_all(kept);
      fs::create_directories(kept);
      if (m_Display != nullptr && m_Display->IsUsable())
        WritePng(kept / "screen.png", m_Display->Capture(0, 0, m_Screen.width, m_Screen.height));
      std::error_code ignored;
      fs::copy(Logs(), kept / "logs", fs::copy_options::recursive, ignored);
      std::cerr << "the last screen and the logs of " << m_Name << " are in " << kept.string() << "\n";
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
    m_Home.clear();
  }

  fs::path UserFolder() const { return m_Home / "Quillon" / "Project Halyard"; }
  fs::path Logs() const { return UserFolder() / "logs"; }

  // An X server of the case's size; it names its display once it takes connections.
  void StartServer()
  {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const std::string size = std::to_string(m_Screen.width) + "x" + std::to_string(m_Screen.height) + "x24";
    const pid_t test = getpid();
    m_Server = fork();
    if (m_Server == 0)
    {
      EndWithTheTest(test);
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
    const int bound = static_cast<int>(UnderLoad(std::chrono::seconds(20)).count());
    while (poll(&wait, 1, bound) > 0 && read(ready[0], &c, 1) == 1 && c != '\n')
      number += c;
    close(ready[0]);
    ASSERT_FALSE(number.empty()) << "the X server did not start";
    m_DisplayName = ":" + number;
    // The program's window comes and goes while the test looks for it.
    CXDisplay::CountErrors();
    m_Display = std::make_unique<CXDisplay>(m_DisplayName);
    ASSERT_TRUE(m_Display->IsUsable()) << "no test extension on " << m_DisplayName;
  }

  // A window manager that carries full screen out; it has taken the screen once it names itself on the root.
  void StartWindowManager()
  {
    const pid_t test = getpid();
    m_WindowManager = fork();
    if (m_WindowManager == 0)
    {
      EndWithTheTest(test);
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

  // options: more of the command line, after the data directory.
  void StartGame(const fs::path& data = KESTREL_DATA_DIR, const std::vector<std::string>& options = {})
  {
    const std::string errors = (m_Home / "stderr.txt").string();
    // A start in a folder used before: the last run's log tells of a front end this run has yet to start, and a
    // loaded machine's new run can take longer to open its log than the window wait allows after that line.
    std::error_code ignored;
    fs::remove(Logs() / "system.log", ignored);
    const pid_t test = getpid();
    m_Game = fork();
    if (m_Game == 0)
    {
      EndWithTheTest(test);
      setenv("DISPLAY", m_DisplayName.c_str(), 1);
      setenv("XDG_DATA_HOME", m_Home.c_str(), 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      // The software renderer starts a drawing thread per core in each program, and beside the suite's other
      // entries those outnumber the cores many times over. Eight draw the same pictures as fast (the large world's
      // first start, the one entry the drawing holds up, needs about that many) for a third less processor time.
      setenv("LP_NUM_THREADS", "8", 0);
      setenv("KESTREL_UNATTENDED", "1", 1);
      setenv("LSAN_OPTIONS", ("suppressions=" + (m_Home / "lsan.supp").string()).c_str(), 1);
      // As in the program tests: the leak check misreads a TLS block's bounds without this.
      const char* sanitizer = std::getenv("ASAN_OPTIONS");
      const std::string earlier = sanitizer != nullptr && sanitizer[0] != '\0' ? std::string(sanitizer) + ":" : "";
      setenv("ASAN_OPTIONS", (earlier + "intercept_tls_get_addr=0").c_str(), 1);
      const int errorFile = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(errorFile, STDERR_FILENO);
      const std::string program = m_Program.string();
      std::vector<std::string> line{program, data.string()};
      line.insert(line.end(), options.begin(), options.end());
      std::vector<char*> arguments;
      for (std::string& argument : line)
        arguments.push_back(argument.data());
      arguments.push_back(nullptr);
      execv(program.c_str(), arguments.data());
      _exit(127);
    }
    ASSERT_GT(m_Game, 0);
  }

  // The program sent the signal and waited for.
  void EndGame(int signal)
  {
    ASSERT_GT(m_Game, 0);
    kill(m_Game, signal);
    int status = -1;
    ASSERT_TRUE(WaitUntil([&] { return waitpid(m_Game, &status, WNOHANG) == m_Game; }, std::chrono::seconds(60)))
        << m_Name << " did not end";
    m_Game = 0;
  }

  // The program held (SIGSTOP) or let go on (SIGCONT): a machine that stops answering for a while.
  void SignalGame(int signal) const
  {
    if (m_Game > 0)
      kill(m_Game, signal);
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

  // The dialog that the in-game menu's Resign or Quit opens, agreed: its title drawn over what before showed there,
  // then its agree button clicked (the button has no look of its own under the pointer). The title, not the button:
  // a proposal that a computer country made to the player, standing open, is a dialog of the same layout whose
  // buttons stand where the new dialog's do, and whose title is empty.
  void AgreeToTheQuitDialog(const SImage& before)
  {
    m_Display->MovePointer(ScreenX(GAME_IDLE_X), ScreenY(GAME_IDLE_Y));
    ASSERT_TRUE(WaitUntil([&] { return !SameImage(CaptureRect(QUIT_DIALOG_TITLE), Crop(before, QUIT_DIALOG_TITLE)); }))
        << "the quit dialog did not open";
    m_Display->MovePointer(ScreenX(QUIT_DIALOG_AGREE_BUTTON.x + QUIT_DIALOG_AGREE_BUTTON.width / 2),
                           ScreenY(QUIT_DIALOG_AGREE_BUTTON.y + QUIT_DIALOG_AGREE_BUTTON.height / 2));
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
  SImage ExpectWindowBecomes(const std::string& golden, const SRect* rect = nullptr,
                             std::chrono::milliseconds bound = std::chrono::seconds(20))
  {
    SImage window, picture;
    WaitUntil([&]
    {
      window = CaptureWindow();
      picture = rect != nullptr ? Crop(window, *rect) : window;
      return MatchesGoldenImage(golden, picture);
    }, bound);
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
  // A line typed into a chat's line, shown there unless blank, and sent with the return key, which empties the line.
  void SayInto(const SRect& line, const std::string& text)
  {
    // A quick click: a press held over the empty line for a frame or more gives it no focus yet.
    m_Display->MoveAndClick(ScreenX(line.x + line.width / 2), ScreenY(line.y + line.height / 2));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const SImage empty = CaptureWindow();
    m_Display->TypeText(text);
    if (text.find_first_not_of(' ') != std::string::npos)
      ASSERT_TRUE(WaitForChange(line, empty)) << "\"" << text << "\" is not shown in the chat line";
    m_Display->TapKey(XK_Return);
    ASSERT_TRUE(WaitUntil([&] { return SameImage(CaptureRect(line), Crop(empty, line)); }))
        << "the return key left \"" << text << "\" in the chat line";
    m_Display->MovePointer(ScreenX(IDLE_X), ScreenY(IDLE_Y));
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
  const std::string m_Name;
  fs::path m_Program;
  fs::path m_Home;
  std::string m_DisplayName;
  std::unique_ptr<CXDisplay> m_Display;
  SWindowPlace m_Window;
  pid_t m_Server = 0;
  pid_t m_WindowManager = 0;
  pid_t m_Game = 0;
};


// A test of its own of the program under an X server of the screen's size, skipped where the program is not built.
class CProgramScreenTest : public ::testing::Test, public CProgramOnScreen
{
protected:
  CProgramScreenTest(const SScreen& screen, const std::string& name) : CProgramOnScreen(screen, name) {}

  void SetUp() override
  {
    if (!FindProgram())
      GTEST_SKIP() << "the program is not built";
    ASSERT_NO_FATAL_FAILURE(Open());
  }
  void TearDown() override { Close(HasFailure()); }

  // A game's start, its load and the frames of a sanitized build on a loaded machine take their time.
  static constexpr auto LOADING = std::chrono::minutes(5);
};
