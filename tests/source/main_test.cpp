// The program as a whole: started on the sample world under a display (Xvfb in the test runs), ended by a
// termination request as the window system would end it.
#include "support/loadbound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace
{
std::string ReadFile(const fs::path& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ProgramTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The tests run in the build folder, beside the program.
    m_Program = fs::absolute("kestrel");
    if (!fs::exists(m_Program))
      GTEST_SKIP() << "the program is not built";
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0')
      GTEST_SKIP() << "no display";
    m_Home = fs::absolute(fs::path(testing::TempDir()) / ("program_test_" + std::to_string(getpid())));
    fs::remove_all(m_Home);
    fs::create_directories(m_Home);
    // The video system's D-Bus library keeps a buffer for the life of the process.
    std::ofstream(m_Home / "lsan.supp") << "leak:libdbus-1.so\n";
  }

  void TearDown() override
  {
    // A program a failed test left behind would hold the test's output open, and its run, for ever.
    for (const pid_t child : m_Children)
      if (waitpid(child, nullptr, WNOHANG) == 0)
      {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
      }
    // What the programs wrote to standard error (the sanitizers' reports among it) explains a failed start or end.
    if (HasFailure())
      for (std::size_t index = 0; index < m_Children.size(); ++index)
      {
        const std::string errors = ReadFile(ErrorOutput(index));
        if (!errors.empty())
          std::cerr << "standard error of program " << index + 1 << ":\n" << errors << "\n";
      }
    if (!m_Home.empty())
      fs::remove_all(m_Home);
  }

  fs::path Logs() const { return m_Home / "Quillon" / "Project Halyard" / "logs"; }
  fs::path ErrorOutput(std::size_t index) const { return m_Home / ("stderr_" + std::to_string(index + 1) + ".txt"); }

  // Starts the program on the sample world; without a display its error boxes go to standard error.
  pid_t Start(const std::vector<std::string>& arguments = {KESTREL_DATA_DIR}, bool display = true)
  {
    const std::string errors = ErrorOutput(m_Children.size()).string();
    const pid_t child = fork();
    if (child == 0)
    {
      // Without a display SDL would fall back to its off-screen EGL driver where Mesa has one; the Mesa driver,
      // unloaded at the end, leaves an allocation the leak check can neither name nor suppress.
      if (!display)
      {
        unsetenv("DISPLAY");
        setenv("SDL_VIDEODRIVER", "x11", 1);
      }
      setenv("XDG_DATA_HOME", m_Home.c_str(), 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      // No one answers a box here: an assertion is logged and the program goes on.
      setenv("KESTREL_UNATTENDED", "1", 1);
      setenv("LSAN_OPTIONS", ("suppressions=" + (m_Home / "lsan.supp").string()).c_str(), 1);
      // The address sanitizer guesses the bounds of a dynamic TLS block from the 16 bytes before it when the
      // block starts 16 bytes into a page; a block from its own heap can, and the leak check at the end then
      // reads garbage bounds and dies. Those blocks stay reachable through the thread's TLS vector anyway.
      const char* sanitizer = std::getenv("ASAN_OPTIONS");
      const std::string options = sanitizer != nullptr && sanitizer[0] != '\0' ? std::string(sanitizer) + ":" : "";
      setenv("ASAN_OPTIONS", (options + "intercept_tls_get_addr=0").c_str(), 1);
      for (const auto& [name, value] : m_Environment)
        setenv(name.c_str(), value.c_str(), 1);
      std::vector<char*> argv;
      const std::string program = m_Program.string();
      argv.push_back(const_cast<char*>(program.c_str()));
      for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
      argv.push_back(nullptr);
      const int errorFile = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(errorFile, STDERR_FILENO);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
    if (child > 0)
      m_Children.push_back(child);
    return child;
  }

  // Waits until the system log says the main loop runs.
  bool WaitUntilRunning(const std::string& log = "system.log") const { return WaitForLine(log, "Run Application..."); }

  bool WaitForLine(const std::string& log, const std::string& text) const
  {
    const auto end = std::chrono::steady_clock::now() + UnderLoad(std::chrono::seconds(60));
    while (std::chrono::steady_clock::now() < end)
    {
      if (ReadFile(Logs() / log).find(text) != std::string::npos)
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  static int Stop(pid_t child)
  {
    kill(child, SIGTERM);
    return Wait(child);
  }

  // The program's status; one that has not ended within the bound is killed, and fails the test.
  static int Wait(pid_t child)
  {
    const std::chrono::milliseconds bound = UnderLoad(END_BOUND);
    const auto end = std::chrono::steady_clock::now() + bound;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0)
    {
      if (std::chrono::steady_clock::now() >= end)
      {
        ADD_FAILURE() << "the program did not end within " << bound.count() / 1000 << " s and was killed";
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return status;
  }

  static constexpr std::chrono::seconds END_BOUND{60};

  fs::path m_Program;
  fs::path m_Home;
  // Set for the program besides its own.
  std::vector<std::pair<std::string, std::string>> m_Environment;
  // Every program started, ended or not.
  std::vector<pid_t> m_Children;
};
} // namespace

TEST_F(ProgramTest, RunsOnTheSampleWorldEndsWithStatusZeroAndChecksumsTheSameEachTime)
{
  // The first start sums the map's cache stamp before its world is built, which writes the stamp: it counts
  // the stamp as written, so that it plays with the machines that started before.
  std::string checksums[3];
  for (std::string& checksum : checksums)
  {
    const pid_t child = Start();
    ASSERT_TRUE(WaitUntilRunning());
    // The front end builds the world, and with it the stamp, on its first frame after the loop starts: a start
    // stopped before that leaves the next one a first start again.
    ASSERT_TRUE(WaitForLine("time.log", "Total loadtime was"));
    const int status = Stop(child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    checksum = ReadFile(Logs() / "checksum.log");
    fs::remove(Logs() / "system.log");
    // The settings are saved at the end.
    EXPECT_TRUE(fs::exists(m_Home / "Quillon" / "Project Halyard" / "settings.txt"));
  }
  EXPECT_NE(checksums[0].find("\"map/default.map: "), std::string::npos) << checksums[0];
  EXPECT_NE(checksums[0].find("\"kestrel: "), std::string::npos) << checksums[0];
  EXPECT_NE(checksums[0].find("\"map/cache/time: 1114180\""), std::string::npos) << checksums[0];
  EXPECT_EQ(checksums[0], checksums[1]);
  EXPECT_EQ(checksums[1], checksums[2]);
}

TEST_F(ProgramTest, ASecondInstanceRunsWithItsOwnLogs)
{
  const pid_t first = Start();
  ASSERT_TRUE(WaitUntilRunning());
  fs::remove(Logs() / "system.log");
  const pid_t second = Start();
  ASSERT_TRUE(WaitUntilRunning());
  EXPECT_TRUE(fs::exists(Logs() / "combat_client.log"));
  EXPECT_TRUE(fs::exists(Logs() / "vakdebug_client.log"));
  EXPECT_FALSE(fs::exists(Logs() / "game_client.log"));
  EXPECT_EQ(WEXITSTATUS(Stop(second)), 0);
  EXPECT_EQ(WEXITSTATUS(Stop(first)), 0);
}

TEST_F(ProgramTest, TheIntroMoviesPlayBeforeTheLogsOpenEachToItsEnd)
{
  // A stand-in player noting its arguments, whether the log files are open yet, and its end.
  const fs::path player = m_Home / "player";
  const fs::path played = m_Home / "played";
  std::ofstream(player) << "#!/bin/sh\necho \"$*\" >> '" << played.string() << "'\n[ -e '"
                        << (Logs() / "system.log").string() << "' ] && echo logs open >> '" << played.string()
                        << "'\nsleep 0.1\necho end >> '" << played.string() << "'\n";
  fs::permissions(player, fs::perms::owner_all);
  m_Environment = {{"KESTREL_MOVIE_PLAYER", player.string()}};
  const pid_t child = Start();
  ASSERT_TRUE(WaitUntilRunning());
  EXPECT_EQ(WEXITSTATUS(Stop(child)), 0);
  EXPECT_EQ(ReadFile(played), "movies/quillon.bik /C /I2 /R /D508 /B2\nend\n"
                              "movies/game_intro.bik /C /I2 /R /D509 /B2\nend\n");
}

TEST_F(ProgramTest, BadStartsEndWithAnErrorStatus)
{
  // An unknown option, a data directory that is not there (its box goes to standard error without a
  // display) and a start without a display at all. (A data folder without texts ends with a box that would
  // wait for an answer here; the start-up's own test covers it.)
  const fs::path empty = m_Home / "empty";
  fs::create_directories(empty);
  const std::vector<std::vector<std::string>> cases = {{"-x"}, {(m_Home / "missing").string()}, {empty.string()}};
  for (const auto& arguments : cases)
  {
    const int status = Wait(Start(arguments, false));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << arguments[0];
  }
}

TEST_F(ProgramTest, CreatesTheDeviceOnItsWindowAndReportsTheTexturesAtTheEnd)
{
  // Windowed at the size of the virtual screen (the test runs' Xvfb screen), the one mode it lists.
  const fs::path folder = m_Home / "Quillon" / "Project Halyard";
  fs::create_directories(folder);
  std::ofstream(folder / "settings.txt") << "graphics = {\r\n\tsize = { x = 1280 y = 1024 }\r\n\tfullScreen = no\r\n}\r\n";
  const pid_t child = Start();
  ASSERT_TRUE(WaitUntilRunning());
  const int status = Stop(child);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::string system = ReadFile(Logs() / "system.log");
  system.erase(std::remove(system.begin(), system.end(), '\r'), system.end());
  for (const char* line : {"Graphic Adapters: \n", "Succeeded to create a device [D3DCREATE_HARDWARE_VERTEXPROCESSING].\n",
                           "Direct3D Created\n", "\tFullscreen=no\n\tResolution=1280x1024\n", "Done creating device.\n"})
    EXPECT_NE(system.find(line), std::string::npos) << line;
  EXPECT_EQ(ReadFile(Logs() / "system_error.log").find("Assertion:"), std::string::npos);
  EXPECT_NE(ReadFile(Logs() / "debug.log").find("Textures still loaded when Graphics exists:"), std::string::npos);
}

TEST_F(ProgramTest, AnAssertionWithNoOneToAnswerIsLoggedAndTheProgramGoesOn)
{
  // A technology with two modifiers for one level asserts when important assertions are on: a copy of the sample
  // world has one. The box the video system would show through its helper program waits for a click, as a real one
  // does (and notes that it was asked).
  const fs::path data = m_Home / "data";
  fs::copy(KESTREL_DATA_DIR, data, fs::copy_options::recursive);
  const fs::path technologies = data / "technologies" / "industry.txt";
  std::string industry = ReadFile(technologies);
  const std::string level = "1 = { modifier = { ic = 0.05 } }";
  ASSERT_NE(industry.find(level), std::string::npos);
  industry.replace(industry.find(level), level.size(), "1 = { modifier = { ic = 0.05 } modifier = { ic = 0.01 } }");
  std::ofstream(technologies, std::ios::binary | std::ios::trunc) << industry;
  // A size the virtual screen lists nothing near: the program falls back to the smallest size, which is no fault of
  // the program and asserts nothing.
  const fs::path folder = m_Home / "Quillon" / "Project Halyard";
  fs::create_directories(folder);
  std::ofstream(folder / "settings.txt") << "important_assert = yes\r\ngraphics = {\r\n\tsize = { x = 4000 y = 3000 }\r\n"
                                            "\tfullScreen = no\r\n}\r\n";
  const fs::path bin = m_Home / "bin";
  const fs::path asked = m_Home / "asked";
  fs::create_directories(bin);
  std::ofstream(bin / "zenity") << "#!/bin/sh\necho \"$*\" >> '" << asked.string()
                                << "'\nexec sleep 90 </dev/null >/dev/null 2>&1\n";
  fs::permissions(bin / "zenity", fs::perms::owner_all);
  const char* path = std::getenv("PATH");
  m_Environment = {{"PATH", bin.string() + ":" + (path != nullptr ? path : "/usr/bin:/bin")}};
  const pid_t child = Start({data.string()});
  ASSERT_TRUE(WaitUntilRunning());
  EXPECT_EQ(WEXITSTATUS(Stop(child)), 0);
  EXPECT_FALSE(fs::exists(asked)) << ReadFile(asked);
  const std::string errors = ReadFile(Logs() / "system_error.log");
  EXPECT_NE(errors.find("Assertion:   Technology already has multiple modifiers for one level."), std::string::npos)
      << errors;
  EXPECT_NE(errors.find("The resolution \"4000x3000\" (or something similar) isn't supported by your screen."),
            std::string::npos)
      << errors;
  EXPECT_EQ(errors.find("Assertion:   The resolution"), std::string::npos) << errors;
  std::string system = ReadFile(Logs() / "system.log");
  system.erase(std::remove(system.begin(), system.end(), '\r'), system.end());
  EXPECT_NE(system.find("\tResolution=1024x768\n"), std::string::npos);
}
