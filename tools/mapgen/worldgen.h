// Writes the map of the sample world, or of a world of scale x scale copies of it, into a data folder:
// map/default.map with every file it names, the countries in common/, the region colours in
// interface/colors.txt, and localisation/map.csv and localisation/countries.csv. The output is the same on
// every run.
#pragma once

#include <filesystem>

// Province ids must fit the 16-bit province-id bitmap.
constexpr int MAX_WORLD_SCALE = 70;

// Answers the province count (ids 0 to count - 1); throws std::runtime_error when a file cannot be written.
int WriteWorld(const std::filesystem::path& target, int scale);
// The size of the map in pixels.
int GetWorldWidth(int scale);
int GetWorldHeight(int scale);
