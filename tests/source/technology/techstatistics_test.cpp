/*
 * Reads a block of technology statistics from script text and checks where each kind of key ends
 * up: named values, yes/no flags, combat events and order types. The fixture fills the shared
 * combat event table before each test, because event keys are resolved against it during reading,
 * and destroys it afterwards.
 */
#include "technology/techstatistics.h"

#include "combat/combatevent.h"
#include "log/logcategories.h"
#include "script/keywords.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

namespace
{
class TechStatisticsTest : public ::testing::Test
{
protected:
  void SetUp() override { CCombatEventTable::Get().Load(MakeReader("shock = { } move_order = { } ambush = { }")); }
  void TearDown() override { CCombatEventTable::Destroy(); }

  static CTechStatistics Read(const std::string& text)
  {
    CTechStatistics statistics;
    MakeReader(text, false, "stats.txt")->ReadObject(statistics);
    return statistics;
  }
};

TEST_F(TechStatisticsTest, KeysFillTheirMembersCombatEventsAndOrderTypes)
{
  RecordingLog log({LOG_ERROR});
  // The unfamiliar key other inside air_intercept passes without an error, unlike an unknown key
  // at the top level.
  const CTechStatistics statistics = Read("ground_defence_effiency = 0.1 prestige_gain = 2 allow_escorts = yes\n"
                                          "listening_station = true ambush = 0.3 move_order = 0.4\n"
                                          "air_intercept = { efficiency = 0.05 reduction_modifier = -0.1 other = 1 }\n");
  EXPECT_EQ(statistics.GetValue(KEYWORD_GROUND_DEFENCE_EFFIENCY), CFixedPoint(0.1));
  EXPECT_EQ(statistics.GetPrestigeGain(), CFixedPoint(2));
  EXPECT_TRUE(statistics.IsAllowEscorts());
  EXPECT_FALSE(statistics.HasListeningStation());
  // Three events were loaded but the count is 4: numbering of the loaded names starts at 1, which
  // puts move_order at 2 and ambush at 3.
  ASSERT_EQ(statistics.GetCombatEventCount(), 4);
  EXPECT_EQ(statistics.GetCombatEventValue(3), CFixedPoint(0.3));
  // A combat event's name before an order type's.
  EXPECT_EQ(statistics.GetCombatEventValue(2), CFixedPoint(0.4));
  EXPECT_EQ(statistics.GetOrderEfficiency(3), CFixedPoint());
  EXPECT_EQ(statistics.GetOrderEfficiency(20), CFixedPoint(0.05));
  EXPECT_EQ(statistics.GetOrderReduction(20), CFixedPoint(-0.1));
  EXPECT_TRUE(log.TrimmedTexts(LOG_ERROR).empty());
}

TEST_F(TechStatisticsTest, UnknownKeysAreLoggedAndBlocksWhereNumbersBelongPassedOver)
{
  RecordingLog log({LOG_ERROR});
  const CTechStatistics statistics = Read("allow_escorts = no\nground_defence_efficiency = 0.1\n"
                                          "radar_efficiency = { 1 2 } decryption = 0.5\n");
  EXPECT_FALSE(statistics.IsAllowEscorts());
  EXPECT_EQ(statistics.GetValue(KEYWORD_RADAR_EFFICIENCY), CFixedPoint());
  EXPECT_EQ(statistics.GetValue(KEYWORD_DECRYPTION), CFixedPoint(0.5));
  EXPECT_EQ(log.TrimmedTexts(LOG_ERROR), std::vector<std::string>{"Unkown token 'ground_defence_efficiency' in stats.txt:2"});
}
} // namespace
