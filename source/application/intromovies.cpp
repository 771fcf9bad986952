#include "application/intromovies.h"

namespace
{
// The player's arguments for each movie, in playing order.
const std::vector<std::string> INTRO_MOVIES[] = {
    {"movies/quillon.bik", "/C", "/I2", "/R", "/D508", "/B2"},
    {"movies/game_intro.bik", "/C", "/I2", "/R", "/D509", "/B2"},
};
} // namespace

void PlayIntroMovies(const std::string& player, const ProgramRunner& run)
{
  if (player.empty())
    return;
  for (const std::vector<std::string>& arguments : INTRO_MOVIES)
    run(player, arguments);
}
