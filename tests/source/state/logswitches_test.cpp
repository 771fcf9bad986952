/*
 * Checks which log categories each setting turns on, and how long an open scope holds on to those
 * answers. One table pairs each setting key with its categories; a second list holds categories
 * that are on under each of these settings. The tests turn on one key at a time and go through the
 * whole table, so a category that follows the wrong key fails just as one that follows none.
 */
#include "state/logswitches.h"

#include "log/logcategories.h"
#include "support/logsettings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace
{
struct SSwitch
{
  const char* key;
  std::vector<uint32_t> categories;
};

// The tests compare entries by address, so their loops take them by reference; a copy would never
// equal the entry that is on.
const SSwitch SWITCHES[] = {
    {"debug_log", {LOG_WORKFORCE, LOG_DISSENT, LOG_TECHNOLOGY, LOG_VAK_DEBUG}},
    {"combat_log", {LOG_COMBAT, LOG_NAVAL_COMBAT}},
    {"income_log", {LOG_INCOME}},
    {"logistics_log", {LOG_SUPPLY_FUEL}},
    {"ai_log", {LOG_AI}},
    {"revolt_log", {LOG_REVOLT_RANDOM}},
};

const std::vector<uint32_t> ALWAYS = {LOG_SETUP, LOG_GAME, LOG_ERROR, LOG_MEMORY, LOG_SPIES_HISTORY, LOG_TIMING, 5};

TEST(LogSwitchesTest, EachSettingSwitchesItsOwnCategoriesAlone)
{
  for (const SSwitch& off : SWITCHES)
    for (const uint32_t category : off.categories)
      EXPECT_FALSE(IsLogCategoryEnabled(category)) << off.key << " is no by default: " << category;
  for (const uint32_t category : ALWAYS)
    EXPECT_TRUE(IsLogCategoryEnabled(category)) << category;

  for (const SSwitch& on : SWITCHES)
  {
    const ScopedLogSettings settings(std::string(on.key) + " = yes");
    for (const SSwitch& other : SWITCHES)
      for (const uint32_t category : other.categories)
        EXPECT_EQ(IsLogCategoryEnabled(category), &other == &on) << on.key << " on: " << category;
    for (const uint32_t category : ALWAYS)
      EXPECT_TRUE(IsLogCategoryEnabled(category)) << on.key << " on: " << category;
  }
  {
    // LOG_VAK_DEBUG follows debug_log, so this key has to leave it off.
    const ScopedLogSettings settings("important_assert = yes");
    EXPECT_FALSE(IsLogCategoryEnabled(LOG_VAK_DEBUG)) << "not consulted";
  }
  EXPECT_FALSE(IsLogCategoryEnabled(LOG_AI)) << "off again";
}

// A scope answers as the settings did when its first opening read them, each switch for its own categories, until
// the last one closes.
TEST(LogSwitchesTest, AScopeKeepsTheSwitchesItOpenedWithUntilItCloses)
{
  for (const SSwitch& on : SWITCHES)
  {
    // The optionals let the test end the settings and the outer scope at chosen points. The
    // settings come first because the scope takes its answers on opening.
    std::optional<ScopedLogSettings> settings(std::in_place, std::string(on.key) + " = yes");
    std::optional<CLogSwitchesScope> outer(std::in_place);
    {
      const CLogSwitchesScope inner;
      settings.reset();
      for (const SSwitch& other : SWITCHES)
        for (const uint32_t category : other.categories)
          EXPECT_EQ(IsLogCategoryEnabled(category), &other == &on) << on.key << " kept: " << category;
      for (const uint32_t category : ALWAYS)
        EXPECT_TRUE(IsLogCategoryEnabled(category)) << category;
    }
    // The inner scope has closed by now; its end must not drop answers the outer one still holds.
    for (const uint32_t category : on.categories)
      EXPECT_TRUE(IsLogCategoryEnabled(category)) << on.key << " kept by the outer scope: " << category;
    outer.reset();
    for (const uint32_t category : on.categories)
      EXPECT_FALSE(IsLogCategoryEnabled(category)) << on.key << " read again once closed: " << category;
  }
}
} // namespace
