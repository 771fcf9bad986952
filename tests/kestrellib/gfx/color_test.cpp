#include "gfx/color.h"

#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

namespace
{
TEST(ColorTest, ReadsThreeOrFourNumbersOnTheirScale)
{
  struct SCase
  {
    const char* block;
    float red, green, blue, alpha;
    bool opaqueWhite;
    int errors;
  };
  const SCase cases[] = {
      {"255 0 0", 1.0f, 0.0f, 0.0f, 1.0f, false, 0},
      {"1 1 1", 1.0f, 1.0f, 1.0f, 1.0f, true, 0},
      {"1 2 1", 1.0f, 2.0f / 255.0f, 1.0f, 1.0f, false, 0},
      {"0.5 0.5 0.5", 0.5f, 0.5f, 0.5f, 1.0f, false, 0},
      {"255 255 255 128", 1.0f, 1.0f, 1.0f, 128.0f / 255.0f, false, 0},
      {"0 grey 0", 0.0f, 1.0f, 0.0f, 1.0f, false, 1},
      {"0 0 0 1 7", 0.0f, 0.0f, 0.0f, 1.0f, false, 1},
      {"0 0", 0.0f, 0.0f, 1.0f, 1.0f, false, 1},
  };
  for (const SCase& c : cases)
  {
    RecordingLog log;
    CColor colour;
    auto reader = MakeReader(std::string("color = { ") + c.block + " } after = 1");
    reader->NextToken();
    reader->ReadObject(colour);
    EXPECT_FLOAT_EQ(colour.GetRed(), c.red) << c.block;
    EXPECT_FLOAT_EQ(colour.GetGreen(), c.green) << c.block;
    EXPECT_FLOAT_EQ(colour.GetBlue(), c.blue) << c.block;
    EXPECT_FLOAT_EQ(colour.GetAlpha(), c.alpha) << c.block;
    EXPECT_EQ(colour.IsOpaqueWhite(), c.opaqueWhite) << c.block;
    EXPECT_EQ(reader->GetTotalErrorCount(), c.errors) << c.block;
    reader->NextToken();
    EXPECT_EQ(reader->GetKeyToken().GetString(), CString("after")) << "the colour's brace ends its block";
  }
}

TEST(ColorTest, TheOpaqueWhiteFlagNeedsEveryComponentAbove0999)
{
  EXPECT_TRUE(CColor().IsOpaqueWhite());
  EXPECT_FALSE(CColor(1.0f, 1.0f, 0.999f, 1.0f).IsOpaqueWhite());
  EXPECT_TRUE(CColor(1.0f, 1.0f, 0.9991f, 1.0f).IsOpaqueWhite());
  CColor colour;
  colour.Set(1.0f, 1.0f, 1.0f, 0.5f);
  EXPECT_FALSE(colour.IsOpaqueWhite());
}
} // namespace

namespace
{
TEST(ColorTest, ToArgbPacksEachComponentTimes255)
{
  struct SCase
  {
    float red, green, blue, alpha;
    uint32_t argb;
  };
  const SCase cases[] = {
      {1.0f, 1.0f, 1.0f, 1.0f, 0xFFFFFFFFu},
      {0.0f, 0.0f, 0.0f, 0.0f, 0x00000000u},
      {1.0f, 0.0f, 0.0f, 0.5f, 0x7FFF0000u}, // 127.5 truncated
      {0.2f, 0.4f, 0.6f, 0.8f, 0xCC336699u},
      {0.999f, 0.0f, 1.0f, 1.0f, 0xFFFE00FFu},
      // Outside 0 to 1 a component takes its nearer end instead of spilling into its neighbours.
      {1.5f, -0.5f, 2.0f, 1.0f, 0xFFFF00FFu},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(CColor(c.red, c.green, c.blue, c.alpha).ToArgb(), c.argb)
        << c.red << " " << c.green << " " << c.blue << " " << c.alpha;
}
} // namespace
