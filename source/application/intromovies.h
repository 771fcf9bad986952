// The intro movies played at start, each by an outside player program that the start waits for. The player
// is named by the environment (the settings are read later); without one the movies are skipped.
#pragma once

#include <functional>
#include <string>
#include <vector>

// The variable naming the player program.
inline constexpr const char* MOVIE_PLAYER_VARIABLE = "KESTREL_MOVIE_PLAYER";

// Runs the program with the arguments to its end; a program that cannot start is passed over.
using ProgramRunner = std::function<void(const std::string& program, const std::vector<std::string>& arguments)>;

// Plays the movies one after the other with the player; an empty player plays none.
void PlayIntroMovies(const std::string& player, const ProgramRunner& run);
