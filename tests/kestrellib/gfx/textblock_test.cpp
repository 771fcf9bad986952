/*
 * Reads text blocks from script text and checks the resulting rectangle, format, names and colour.
 * Read parses a string of members into a block and returns it, so a case is one line of script and
 * its outcome. The order of members in the text matters for the rectangle, and a captured log
 * shows that unknown keys are reported.
 */
#include "gfx/textblock.h"

#include "core/log.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
CTextBlock Read(const std::string& members, CTextBlock block = CTextBlock())
{
  auto reader = MakeReader(members);
  block.ReadFile(*reader);
  return block;
}
} // namespace

TEST(TextBlockTest, APositionKeepsTheFarCornerOfASizeReadBeforeIt)
{
  // A size sets the far corner's values as they stand, and a position then takes its own x and y
  // off them: 100 - 10 is 90 and 20 - 5 is 15. Read the other way round, the size overwrites them
  // and stays whole. With no size, 0 - -4 gives 4.
  const struct
  {
    const char* members;
    CTextBlock::SRectangle rectangle;
  } cases[] = {
      {"size = { x = 100 y = 20 } position = { x = 10 y = 5 }", {10, 5, 90, 15}},
      {"position = { x = 10 y = 5 } size = { x = 100 y = 20 }", {10, 5, 100, 20}},
      {"position = { x = -4 y = 0 }", {-4, 0, 4, 0}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Read(c.members).GetPosition(), c.rectangle) << c.members;
}

TEST(TextBlockTest, TheFormatIsOneOfThreeWordsAndAnotherLeavesIt)
{
  // The last case sets right first, so that a refused word falling back to the default, left,
  // would show.
  const struct
  {
    const char* members;
    int32_t format;
  } cases[] = {
      {"format = left", CTextBlock::FORMAT_LEFT},       {"format = right", CTextBlock::FORMAT_RIGHT},
      {"format = centre", CTextBlock::FORMAT_CENTRE},   {"format = \"right\"", CTextBlock::FORMAT_RIGHT},
      {"format = right format = middle", CTextBlock::FORMAT_RIGHT},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Read(c.members).GetFormat(), c.format) << c.members;
}

TEST(TextBlockTest, ItReadsItsNamesAndColourAndACopyTakesANewTextAlone)
{
  RecordingLog log;
  const CTextBlock block =
      Read("font = \"AnimatedMapText\" text = \"HELLO\" color = { 255 0 0 } shadow = { a = b } format = centre");
  EXPECT_EQ(block.GetFont(), "AnimatedMapText");
  EXPECT_EQ(block.GetText(), "HELLO");
  // The script gives three channels; the alpha is filled in as 255.
  EXPECT_EQ(block.GetColor().ToArgb(), 0xFFFF0000u);
  EXPECT_EQ(block.GetFormat(), CTextBlock::FORMAT_CENTRE) << "an unknown key's block is skipped whole";
  bool unexpected = false;
  for (const std::string& line : log.TrimmedTexts())
    unexpected = unexpected || line.find("Unexpected") != std::string::npos;
  EXPECT_TRUE(unexpected);

  CTextBlock copy(block);
  copy.SetText("Battle at Lyon");
  EXPECT_EQ(copy.GetText(), "Battle at Lyon");
  EXPECT_EQ(block.GetText(), "HELLO");
  EXPECT_EQ(copy.GetFont(), block.GetFont());
  EXPECT_EQ(copy.GetFormat(), block.GetFormat());

  // The defaults that hold when a script leaves a member out.
  const CTextBlock fresh;
  EXPECT_TRUE(fresh.GetColor().IsOpaqueWhite());
  EXPECT_EQ(fresh.GetPosition(), CTextBlock::SRectangle());
  EXPECT_EQ(fresh.GetFormat(), CTextBlock::FORMAT_LEFT);
}
