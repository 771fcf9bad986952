/*
 * Runs a table of programs through RunProgramAndWait and checks each answer: the exit status, or
 * -1 for a missing program, an empty name or a child killed by a signal.
 */
#include "posix/childprocess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

TEST(ChildProcess, RunsTheProgramWithoutAShellAndAnswersItsExitStatus)
{
  // The process id keeps test runs going on at the same time out of each other's folder.
  const std::filesystem::path folder =
      std::filesystem::path(testing::TempDir()) / ("childprocess_" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string out = (folder / "out").string();

  struct SCase
  {
    std::string program;
    std::vector<std::string> arguments;
    int status;
  };
  const SCase cases[] = {
      {"sh", {"-c", "exit 3"}, 3},
      // No shell: the argument reaches the program as one word, its ";" and "$" untouched.
      {"sh", {"-c", "printf '%s' \"$1\" > \"$2\"", "sh", "a; echo $HOME", out}, 0},
      {(folder / "missing").string(), {}, -1},
      {"", {}, -1},
      {"sh", {"-c", "kill -9 $$"}, -1},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(RunProgramAndWait(c.program, c.arguments), c.status) << c.program;
  // The second case wrote this file, so its text shows how the argument arrived.
  std::ifstream in(out);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "a; echo $HOME");
  std::filesystem::remove_all(folder);
}
