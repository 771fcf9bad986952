// The start-up's localisation step: the ".csv" tables of the localisation folders (the game's files that
// the mod does not replace, then the mod's) joined into one blob and loaded for the chosen language.
#pragma once

#include <cstdint>

class CDirectorySettings;

// What the start-up shows before it ends when no table holds a byte.
inline constexpr const char* LOCALISATION_MISSING_TEXT = "The working directory doesn't seem to be correct.";
inline constexpr const char* LOCALISATION_MISSING_CAPTION = "Error";

// False, with nothing loaded, when the joined tables hold no byte: the program cannot go on.
bool LoadLocalisation(const CDirectorySettings& settings, int32_t language);
