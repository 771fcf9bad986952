#include "gfx/graphicssettings.h"

#include "script/keywords.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
CGraphicsSettings Read(const std::string& text)
{
  CGraphicsSettings settings(1920, 1080);
  auto reader = MakeReader(text);
  settings.ReadFile(*reader);
  return settings;
}

std::string Written(const CGraphicsSettings& settings)
{
  MemoryWriter out(false);
  settings.WriteMembers(out.Writer());
  return out.Bytes();
}
} // namespace

TEST(GraphicsSettings, ShadowSizeIsClampedToAPowerOfTwo)
{
  const struct
  {
    const char* text;
    int32_t size;
  } cases[] = {{"shadowSize = 0", 256}, {"shadowSize = 5000", 4096}, {"shadowSize = 1000", 1024},
               {"shadowSize = 2048", 2048}, {"shadowSize = -3", 256}};
  for (const auto& c : cases)
    EXPECT_EQ(Read(c.text).GetShadowSize(), c.size) << c.text;
}

TEST(GraphicsSettings, SmallSizesAreRaisedWithALogLineEach)
{
  BuildKeywordTable(); // its first build logs a line of its own
  RecordingLog log;
  const CGraphicsSettings settings = Read("size = { x = 800 y = 600 }\n");
  EXPECT_EQ(settings.GetWidth(), 1024);
  EXPECT_EQ(settings.GetHeight(), 768);
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0].text, "Resolution width to low. Setting it to 1024.\n");
  EXPECT_EQ(log.Lines()[1].text, "Resolution height to low. Setting it to 768.\n");
  EXPECT_EQ(log.Lines()[0].category, LOG_KESTREL_ERROR);

  log.Clear();
  const CGraphicsSettings desktop(640, 1200);
  EXPECT_EQ(desktop.GetWidth(), 1024);
  EXPECT_EQ(desktop.GetHeight(), 1200);
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(GraphicsSettings, OptionalKeysAreWrittenOnlyWhenTheyDifferFromTheDefault)
{
  const std::string defaults = Written(CGraphicsSettings(1280, 1024));
  EXPECT_EQ(defaults, "size=\n{\nx=1280\ny=1024\n}\n\nrefreshRate=60\nfullScreen=yes\nshadows=no\nshadowSize=2048\n"
                      "multi_sampling=0\nanisotropic_filtering=0\ngamma=50.000000\n");

  const std::string changed = Written(Read("adapter = 1 vsync = no debugmonitor = yes\n"));
  EXPECT_NE(changed.find("adapter=1\nvsync=no\n"), std::string::npos);
  EXPECT_EQ(changed.find("debugmonitor"), std::string::npos); // only with adapter 0
  EXPECT_NE(Written(Read("debugmonitor = yes\n")).find("debugmonitor=yes\n"), std::string::npos);
}

TEST(GraphicsSettings, OldOptionsAreReadAndForgottenAndUnknownKeysReported)
{
  BuildKeywordTable();
  RecordingLog log;
  const CGraphicsSettings settings =
      Read("firstRun = yes\nuserAnisotropy = 4\nmultisampling = 2\nanisotropicFiltering = 2\ngamma = 40\n");
  EXPECT_EQ(settings.GetGamma(), 40.0f);
  EXPECT_EQ(settings.GetMultiSampling(), 0);
  EXPECT_TRUE(log.Lines().empty());

  Read("brightness = 3\n");
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_NE(log.Lines()[0].text.find("Unexpected token: brightness"), std::string::npos);
}
