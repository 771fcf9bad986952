/*
 * Reads short pieces of technology script into statistics and compares the coloured text that
 * describes them for a given number of levels. The fixture loads two combat events before each
 * test and destroys their table afterwards, so that a script can name ambush like any other value.
 * One table of cases then covers scaling, signs, rounding and the order of the lines.
 */
#include "technology/techeffecttexts.h"

#include "combat/combatevent.h"
#include "support/scopedtexts.h"
#include "support/scriptio.h"
#include "technology/techstatistics.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class TechEffectTextTest : public ::testing::Test
{
protected:
  void SetUp() override { CCombatEventTable::Get().Load(MakeReader("shock = { } ambush = { }")); }
  void TearDown() override { CCombatEventTable::Destroy(); }

  static std::string Describe(const std::string& text, int32_t levels)
  {
    CTechStatistics statistics;
    MakeReader(text, false, "stats.txt")->ReadObject(statistics);
    return DescribeEffects(statistics, levels).GetCharPtr();
  }
};

TEST_F(TechEffectTextTest, EachValueGivesItsColouredLineTimesTheLevels)
{
  // Keys given no text here, such as INTERCEPT, come out as themselves. The leading space of the
  // two ORD texts parts them from the name before.
  ScopedTexts texts{"AD_HOURS;hours;\nORD_EFF; efficiency;\nORD_RED; reduction;\n"};
  struct SCase
  {
    const char* stats;
    int32_t levels;
    // The colour tells gain or loss, not the sign: a transfer cost of -0.1 at two levels is a
    // green -0.20, one of 0.1 a red +0.20. Radio strength is rounded to whole percent (1.5 gives
    // 2), and the prestige gain is not multiplied: 0.5 stays 0.50 at four levels.
    const char* text;
  } cases[] = {
      {"", 3, ""},
      {"allow_escorts = no", 1, ""},
      {"supply_throughput = 0.05", 3, "SUPPLY_THROUGHPUT_TECH: \xA7G+15.00%\xA7W\n"},
      {"supply_transfer_cost = -0.1", 2, "SUPPLY_TRANSFER_COST_TECH: \xA7G-0.20\xA7W\n"},
      {"supply_transfer_cost = 0.1", 2, "SUPPLY_TRANSFER_COST_TECH: \xA7R+0.20\xA7W\n"},
      {"maximum_attrition = 0.02", 1, "MAX_ATTRITION_TECH: \xA7R+2.00%\xA7W\n"},
      {"attack_delay = 6", 2, "ATTACK_DELAY_FROM_TECH: \xA7G12 hours\xA7W\n"},
      {"radio_strength = 0.4", 1, "RADIO_STRENGTH_TECH: \xA7G+0%\xA7W\n"},
      {"radio_strength = 1.5", 1, "RADIO_STRENGTH_TECH: \xA7G+2%\xA7W\n"},
      {"prestige_gain = 0.5", 4, "PRESTIGE_GAIN_TECH: \xA7G+0.50\xA7W\n"},
      {"ground_defence_effiency = -0.05", 1, "GDE_FROM_TECH: \xA7G-5.00%\xA7W\n"},
      {"decryption = 2", 0, "DECRYPTION_TECH: \xA7G+0.0\xA7W\n"},
      {"allow_escorts = yes listening_station = yes", 1, "ALLOW_ESCORTS_TECH\xA7W\nLISTENING_STATION_TECH\xA7W\n"},
      // A combat event is green with "+" whatever its sign.
      {"ambush = -0.5", 2, "ambush: \xA7G+-1%\xA7W\n"},
      {"air_intercept = { efficiency = 0.1 reduction_modifier = 0.1 }", 1,
       "INTERCEPT efficiency \xA7G+10.0%\xA7W\nINTERCEPT reduction \xA7R+10.0%\xA7W\n"},
      {"escort_efficiency = 0.1 supply_throughput = 0.1 casualty_trickleback = 0.1", 1,
       "SUPPLY_THROUGHPUT_TECH: \xA7G+10.00%\xA7W\nESCORT_EFFICIENCY_TECH: \xA7G+10.00%\xA7W\n"
       "CASUALTY_TRICKLEBACK_TECH: \xA7G+10.00%\xA7W\n"},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(Describe(c.stats, c.levels), c.text) << c.stats << " x " << c.levels;
}
} // namespace
