/*
 * Reads map text types from script through the graphics and looks them up by name, checking a
 * fully specified type, the defaults of a sparse one and the report for a bad text block. The
 * recording log is in place before the first read, so that a clean read can be told from a faulty
 * one.
 */
#include "scene/animatedmaptexttype.h"

#include "core/log.h"
#include "kestrellib/scene/meshfixture.h"
#include "scene/graphics.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class AnimatedMapTextTypeTest : public MeshFixture
{
protected:
  // The name given to the reader is the one that the error report quotes.
  void Read(const std::string& text)
  {
    auto reader = MakeReader(text, false, "interface/maptexts.gfx");
    m_Graphics->ReadFile(*reader);
  }
};
} // namespace

TEST_F(AnimatedMapTextTypeTest, TheGraphicsMakeItForItsKeywordWithItsTextBlock)
{
  RecordingLog log{LOG_KESTREL_ERROR};
  Read("objectTypes = { animatedmaptext = { name = \"MessageMapText\" speed = 0.5 position = { 1 2 3 } scale = 2\n"
       "textblock = { font = \"AnimatedMapText\" color = { 255 255 0 } format = centre } } }");
  auto* type = dynamic_cast<CAnimatedMapTextType*>(m_Graphics->FindObjectType("MessageMapText"));
  ASSERT_NE(type, nullptr);
  EXPECT_FLOAT_EQ(type->GetSpeed(), 0.5f);
  EXPECT_FLOAT_EQ(type->GetPosition()[2], 3.0f);
  EXPECT_FLOAT_EQ(type->GetScale(), 2.0f);
  EXPECT_EQ(type->GetTextBlock().GetFont(), "AnimatedMapText");
  EXPECT_EQ(type->GetTextBlock().GetFormat(), CTextBlock::FORMAT_CENTRE);
  // The type is only a description: asking it for an instance gives null.
  EXPECT_EQ(type->CreateInstance(), nullptr);
  EXPECT_TRUE(log.Lines().empty());

  // Defaults, and a text block read with errors named with its file.
  Read("objectTypes = { animatedmaptext = { name = \"Plain\" textblock = { size = { x = wide y = 2 } } } }");
  auto* plain = dynamic_cast<CAnimatedMapTextType*>(m_Graphics->FindObjectType("Plain"));
  ASSERT_NE(plain, nullptr);
  EXPECT_FLOAT_EQ(plain->GetSpeed(), 0.01f);
  EXPECT_FLOAT_EQ(plain->GetScale(), 1.0f);
  bool reported = false;
  // The report is searched for among the lines, so other messages about the same bad value do not
  // matter.
  for (const std::string& line : log.TrimmedTexts())
    reported = reported || line == "Error reading textblock in file interface/maptexts.gfx";
  EXPECT_TRUE(reported) << ::testing::PrintToString(log.TrimmedTexts());
}
