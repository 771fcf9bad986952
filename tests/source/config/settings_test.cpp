#include "config/settings.h"

#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
TEST(SettingsTest, StatisticsCompressionIsOnUnlessTheFileTurnsItOffAndIsWrittenBack)
{
  struct SCase
  {
    const char* text;
    bool on;
  };
  for (const SCase& c : {SCase{"", true}, SCase{"statistics_compression = no\n", false},
                         SCase{"statistics_compression = yes\n", true},
                         SCase{"statistics_compression = no\nmaster_volume = 50\n", false}})
  {
    for (const bool binary : {false, true})
    {
      CSettings settings;
      ASSERT_TRUE(settings.IsStatisticsCompression());
      settings.ReadFile(*MakeReader(c.text));
      EXPECT_EQ(settings.IsStatisticsCompression(), c.on) << c.text;

      MemoryWriter out(binary);
      settings.WriteMembers(out.Writer());
      CSettings again;
      again.SetStatisticsCompression(!c.on);
      again.ReadFile(*MakeReader(out.Bytes(), binary));
      EXPECT_EQ(again.IsStatisticsCompression(), c.on) << c.text << (binary ? " binary" : " text");
    }
  }
}
} // namespace
