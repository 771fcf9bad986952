// The game's databases loaded from the definition files in their fixed order: each stage may name what the
// stages before it loaded. Subsystems that are not built yet have a stand-in stage, which reads its files
// through (syntax faults are still reported) and drops them, so that the order, the files the game needs
// and the log lines already hold.
#pragma once

#include "core/string.h"

#include <cstdint>
#include <functional>

class CTorGraphics;

// The 27 definition files of the common data folder, in the order they are resolved.
enum EDatabaseFile : int32_t
{
  DB_TECHNOLOGY,
  DB_STATIC_MODIFIERS,
  DB_EVENT_MODIFIERS,
  DB_BUILDINGS,
  DB_GOVERNMENTS,
  DB_COUNTRIES,
  DB_COUNTRY_COLORS,
  DB_TRIGGERED_MODIFIERS,
  DB_ON_ACTIONS,
  DB_REBEL_TYPES,
  DB_FACTION_AIMS,
  DB_UNIT_UPGRADES,
  DB_MINISTER_TYPES,
  DB_GOVERNMENT_POSITIONS,
  DB_IDEOLOGIES,
  DB_LAWS,
  DB_TRAITS,
  DB_COMBAT_EVENTS,
  DB_OCCUPATION_POLICIES,
  DB_ECONOMY_BUILDINGS,
  DB_GOODS,
  DB_POPULATION_TEMPLATES,
  DB_POPULATION_DEMANDS,
  DB_NATIONAL_IDEAS,
  DB_POLICIES,
  DB_ORGANISATION_ACTIONS,
  DB_ORGANISATIONS,
  DB_FILE_COUNT,
};

// The file's name in the common data folder.
const char* GetDatabaseFileName(EDatabaseFile file);

// What the loading asks of its surroundings: the application's clock and memory, and its loading screen.
struct SDatabaseLoadHooks
{
  // Seconds; null reads 0.
  std::function<double()> clock;
  // The working set in KB; null reads 0.
  std::function<uint64_t()> memory;
  // Shows the localised text of the key on the loading screen; null shows nothing.
  std::function<void(const char* key)> loadingScreen;
  // Told after each stage with its number (1 to DATABASE_STAGE_COUNT), for measurements; null for none.
  std::function<void(int32_t stage)> stageDone;
  // Handed to the map for its own loading screens; not owned.
  CTorGraphics* graphics = nullptr;
};

inline constexpr int32_t DATABASE_STAGE_COUNT = 40;
// The stage that creates the map.
inline constexpr int32_t DATABASE_MAP_STAGE = 18;
// The technology database's two phases: categories and folders, then the technology files.
inline constexpr int32_t DATABASE_TECHNOLOGY_PHASE_1_STAGE = 6;
inline constexpr int32_t DATABASE_TECHNOLOGY_PHASE_2_STAGE = 21;
// The historical models and their slots.
inline constexpr int32_t DATABASE_MODELS_STAGE = 30;

// Every stage in order, with its Setup, Memory and Timing lines. A file that cannot be opened or read, and
// a map that cannot be loaded, throw CFileException; what was loaded before stays.
void LoadGameDatabases(const SDatabaseLoadHooks& hooks);

// Deletes what the stages filled: the country table, the map, the building types, the static modifiers, the
// history, and the modifier keys when the loading made them.
void DestroyGameDatabases();
