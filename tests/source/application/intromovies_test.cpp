/*
 * Runs the intro movie step against a throwaway shell script instead of a real player, then reads
 * back the log that the script wrote. The log path is written into the script itself, so the two
 * files share one folder, which the test clears before and after.
 */
#include "application/intromovies.h"

#include "posix/childprocess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
std::string ReadFile(const std::filesystem::path& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
} // namespace

TEST(IntroMovies, BothMoviesPlayInOrderWithThePlayersSwitchesEachToItsEnd)
{
  const std::filesystem::path folder =
      std::filesystem::path(testing::TempDir()) / ("intromovies_" + std::to_string(getpid()));
  // The script appends to its log, so lines left by an earlier run would break the exact
  // comparison.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  // A stand-in player that notes its arguments when it starts and its movie when it ends.
  const std::filesystem::path player = folder / "player";
  const std::filesystem::path log = folder / "played";
  // The pause makes overlap visible: if the runner did not wait, the second "start" would land
  // before the first "end".
  std::ofstream(player) << "#!/bin/sh\necho \"start $*\" >> '" << log.string() << "'\nsleep 0.1\necho \"end $1\" >> '"
                        << log.string() << "'\n";
  // A file made by a stream has no execute permission, so the script could not be started without
  // this.
  chmod(player.c_str(), 0755);

  const ProgramRunner run = [](const std::string& program, const std::vector<std::string>& arguments)
  { RunProgramAndWait(program, arguments); };
  PlayIntroMovies(player.string(), run);
  EXPECT_EQ(ReadFile(log), "start movies/quillon.bik /C /I2 /R /D508 /B2\n"
                           "end movies/quillon.bik\n"
                           "start movies/game_intro.bik /C /I2 /R /D509 /B2\n"
                           "end movies/game_intro.bik\n");

  // No player, or one that cannot start: the step passes silently.
  int runs = 0;
  PlayIntroMovies("", [&runs](const std::string&, const std::vector<std::string>&) { ++runs; });
  EXPECT_EQ(runs, 0);
  PlayIntroMovies((folder / "missing").string(), run);
  std::filesystem::remove_all(folder);
}
