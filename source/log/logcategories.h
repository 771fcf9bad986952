// The game's own log categories (the engine's are in core/log.h).
#pragma once

#include <cstdint>

enum : uint32_t
{
  LOG_SETUP = 65536,
  LOG_AI = 65537,
  LOG_GAME = 65538,
  LOG_COMBAT = 65539,
  LOG_ERROR = 65540,
  LOG_MEMORY = 65541,
  LOG_REVOLT_RANDOM = 65542,
  LOG_SUPPLY_FUEL = 65543,
  LOG_SPIES_HISTORY = 65544,
  LOG_INCOME = 65545,
  LOG_NAVAL_COMBAT = 65546,
  LOG_TIMING = 65547,
  LOG_WORKFORCE = 65548,
  LOG_DISSENT = 65549,
  LOG_TECHNOLOGY = 65550,
  LOG_VAK_DEBUG = 65551,
};

// Registers the named game categories once; further ids are bound to files without a name.
void RegisterGameLogCategories();
