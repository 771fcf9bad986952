/*
 * Ties nine of the game's log ids to names through function-local statics, so the first call
 * constructs them, later calls change nothing, and they last until the program exits.
 */
#include "log/logcategories.h"

#include "core/log.h"

void RegisterGameLogCategories()
{
  static const LogCategory setup(LOG_SETUP, "Setup");
  static const LogCategory ai(LOG_AI, "AI");
  static const LogCategory game(LOG_GAME, "Game");
  static const LogCategory combat(LOG_COMBAT, "Combat");
  static const LogCategory error(LOG_ERROR, "Error");
  static const LogCategory memory(LOG_MEMORY, "Memory");
  static const LogCategory revoltRandom(LOG_REVOLT_RANDOM, "RevoltRandom");
  static const LogCategory supplyFuel(LOG_SUPPLY_FUEL, "SupplyFuel");
  static const LogCategory timing(LOG_TIMING, "Timing");
}
