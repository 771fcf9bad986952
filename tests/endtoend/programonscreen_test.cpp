// The end-to-end tests' programs end with the test process that started them, however it ends: a test process
// killed by a time limit, or ended by Xlib's exit on an X error, runs none of its handles' destructors, and the
// programs it left running held the test runner's output open.
#include "programonscreen.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace
{
// No such process, or one that ended and waits for its new parent to take its status.
bool HasEnded(pid_t process)
{
  if (kill(process, 0) != 0 && errno == ESRCH)
    return true;
  const std::string stat = ReadFile(fs::path("/proc") / std::to_string(process) / "stat");
  const size_t name = stat.rfind(')');
  return name == std::string::npos || stat.compare(name, 3, ") Z") == 0 || stat.compare(name, 3, ") X") == 0;
}

struct SEnd
{
  const char* name;
  void (*end)();
};

TEST(ProgramOnScreenTest, TheXServerAndTheProgramEndWithTheTestProcessHoweverItEnds)
{
  const SEnd ends[] = {{"killed", [] { raise(SIGKILL); }}, {"ended by exit", [] { std::exit(1); }}};
  for (const SEnd& end : ends)
  {
    SCOPED_TRACE(end.name);
    int pids[2];
    ASSERT_EQ(pipe(pids), 0);
    const pid_t test = fork();
    if (test == 0)
    {
      close(pids[0]);
      // The program's start need not get far: it ends with this process at any point of it.
      CProgramOnScreen program{SScreen{"Ends", 640, 480, false}, "ends_with_the_test"};
      program.Open();
      if (program.FindProgram() && program.m_Server > 0)
        program.StartGame();
      const pid_t started[2] = {program.m_Server, program.m_Game};
      if (write(pids[1], started, sizeof started) != static_cast<ssize_t>(sizeof started))
        _exit(2);
      end.end();
      _exit(3);
    }
    ASSERT_GT(test, 0);
    close(pids[1]);
    pid_t started[2] = {0, 0};
    const ssize_t got = read(pids[0], started, sizeof started);
    close(pids[0]);
    int status = 0;
    ASSERT_EQ(waitpid(test, &status, 0), test);
    ASSERT_EQ(got, static_cast<ssize_t>(sizeof started)) << "the test process started nothing";
    ASSERT_GT(started[0], 0) << "no X server";
    if (started[1] <= 0)
      GTEST_SKIP() << "the program is not built";
    for (const pid_t process : started)
      if (!WaitUntil([&] { return HasEnded(process); }))
      {
        ADD_FAILURE() << "process " << process << " is still running";
        kill(process, SIGKILL);
      }
    fs::remove_all(fs::path(testing::TempDir()) / ("ends_with_the_test_" + std::to_string(test)));
  }
}

struct SStanding
{
  const char* name;
  int signal; // sent once the child waits; 0: none
  const char* told;
};

// A failed test says how each program stands: a hang, a hold and an end read differently, and the description leaves
// an ended program for the test to take.
TEST(ProgramOnScreenTest, AProgramIsDescribedAsWaitingHeldOrEndedAndAnEndedOneIsLeftToBeTaken)
{
  const SStanding cases[] = {{"waiting", 0, "state S"},
                             {"held", SIGSTOP, "state T"},
                             {"ended", SIGUSR1, "ended with status 3"},
                             {"killed", SIGKILL, "ended by signal 9"}};
  for (const SStanding& standing : cases)
  {
    SCOPED_TRACE(standing.name);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0)
    {
      close(ready[0]);
      signal(SIGUSR1, [](int) { _exit(3); });
      if (write(ready[1], "r", 1) != 1)
        _exit(2);
      for (;;)
        pause();
    }
    ASSERT_GT(child, 0);
    close(ready[1]);
    char byte = 0;
    const bool waiting = read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    if (waiting && standing.signal != 0)
      kill(child, standing.signal);
    std::string told;
    EXPECT_TRUE(waiting && WaitUntil([&]
    {
      told = DescribeProcess(child);
      return told.find(standing.told) != std::string::npos;
    })) << told;
    kill(child, SIGKILL);
    EXPECT_EQ(waitpid(child, nullptr, 0), child);
  }
}
} // namespace
