// The start-up's localisation step: the ".csv" tables of the localisation folders (the game's files that
// the mod does not replace, then the mod's) joined into one blob and loaded for the chosen language.
#pragma once

#include <cstdint>

class CDirectorySettings;

// What the start-up shows before it ends when no table holds a byte.
inline constexpr const char* LOCALISATION_MISSING_TEXT = "The working directory doesn't seem to be correct.";
inline constexpr const char* LOCALISATION_MISSING_CAPTION = "Error";

// The seconds the start-up's timing lines report.
struct SLocalisationTimes
{
  // Reading the tables into the blob.
  float files = 0.0f;
  // Building the text database from it.
  float blob = 0.0f;
};

// False, with nothing loaded, when the joined tables hold no byte: the program cannot go on.
bool LoadLocalisation(const CDirectorySettings& settings, int32_t language, SLocalisationTimes* times = nullptr);
