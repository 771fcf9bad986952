/*
 * Checks that the settings read their numbers by position, judge each one separately, and come
 * back unchanged after being written and read in text and in binary form.
 */
#include "state/gameplaysettings.h"

#include "log/logcategories.h"
#include "script/keywords.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
TEST(GamePlaySettingsTest, ValuesOutsideTheirRangesAreRefusedOneByOne)
{
  CGamePlaySettings settings;
  EXPECT_EQ(settings.GetValues(), (std::vector<int32_t>{2, 0}));
  RecordingLog log({LOG_ERROR});
  settings.SetValues({});
  EXPECT_EQ(settings.GetValues(), (std::vector<int32_t>{2, 0})) << "an empty list changes nothing";
  // The first number is the difficulty and the second the mode; the 9 has no place to go and is
  // dropped without a log line.
  settings.SetValues({4, 1, 9});
  EXPECT_EQ(settings.GetValues(), (std::vector<int32_t>{4, 1}));
  EXPECT_TRUE(settings.IsArcade());
  EXPECT_TRUE(log.Lines().empty()) << "further numbers are ignored";
  // The 5 is refused, so the difficulty stays 4 from the call before, while the 0 beside it is in
  // range and still replaces mode 1.
  settings.SetValues({5, 0});
  EXPECT_EQ(settings.GetValues(), (std::vector<int32_t>{4, 0}));
  settings.SetValues({-1, 2});
  EXPECT_EQ(settings.GetValues(), (std::vector<int32_t>{4, 0}));
  EXPECT_EQ(log.TrimmedTexts(), (std::vector<std::string>{
                                    "Game-play settings: difficulty 5 is outside 0 to 4 and is ignored",
                                    "Game-play settings: difficulty -1 is outside 0 to 4 and is ignored",
                                    "Game-play settings: mode 2 is outside 0 to 1 and is ignored"}));
}

TEST(GamePlaySettingsTest, WrittenAndReadBackInBothForms)
{
  for (const bool binary : {false, true})
  {
    CGamePlaySettings settings;
    // All three values differ from the defaults 2, 0 and on, so a member lost on the way would
    // show up in the copy.
    settings.SetValues({3, 1});
    settings.SetStatisticsCompression(false);
    MemoryWriter out(binary);
    out.Writer().WriteMember(KEYWORD_GAMEPLAYSETTINGS, settings);
    if (!binary)
    {
      // The key is looked for by its spelling in the text form only.
      EXPECT_NE(out.Bytes().find("setgameplayoptions"), std::string::npos);
    }
    CGamePlaySettings copy;
    auto reader = MakeReader(out.Bytes(), binary);
    reader->NextToken();
    reader->ReadObject(copy);
    EXPECT_EQ(copy.GetValues(), (std::vector<int32_t>{3, 1})) << binary;
    EXPECT_FALSE(copy.IsStatisticsCompression()) << binary;
  }
  EXPECT_TRUE(CGamePlaySettings().IsStatisticsCompression()) << "on unless the host turns it off";
}
} // namespace
