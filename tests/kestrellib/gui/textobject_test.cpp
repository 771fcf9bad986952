// The text object: where its orientation places it, its size and hit area, fitting its text, and a font it
// cannot find.
#include "kestrellib/scene/meshfixture.h"
#include "gui/guitype.h"
#include "gui/textobject.h"
#include "scene/bitmapfont.h"
#include "script/lexer.h"
#include "script/scriptreader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Every object these tests use sits at position (10, 20) in an area of 400 × 300, so an expected
// anchor or hit edge can be worked out from those numbers and the box size passed to Make.
class TextObjectTest : public MeshFixture
{
protected:
  void SetUp() override
  {
    // The base set-up runs before the colour table is touched and the base tear-down after it, so
    // both resets of the shared table fall within the base fixture's lifetime.
    MeshFixture::SetUp();
    ColorCodeTable::Reset();
    ScriptReader reader(new TextLexer("interface/fonts.gfx"), ScriptReader::FALLBACK_FILE_NAME, true);
    // The font script has to be read before a test makes an object, since Make hands over the font
    // by name.
    m_Graphics->ReadFile(reader);
  }
  void TearDown() override
  {
    ColorCodeTable::Reset();
    MeshFixture::TearDown();
  }
  // The box defaults to 100 × 20, neither wrapping nor transparent. The fixed name "test_box" is
  // what the error line about a missing font quotes.
  std::unique_ptr<CTextObject> Make(int32_t orientation, int32_t alignment, int32_t width = 100, int32_t height = 20,
                                    bool wrap = false, bool transparent = false, const char* text = "Text",
                                    const char* font = "ui_font")
  {
    return std::make_unique<CTextObject>(m_Graphics.get(), font, CPoint<int32_t>(10, 20), CPoint<int32_t>(0, 0),
                                         width, height, alignment, orientation, CPoint<int32_t>(400, 300), wrap,
                                         transparent, text, "test_box");
  }
};
} // namespace

TEST_F(TextObjectTest, TheOrientationPlacesTheBoxInItsArea)
{
  // For ORIENTATION_CENTER the anchor is 10 + 400 / 2 = 210 across and 20 + 300 / 2 = 170 down; a
  // centred text then loses 100 / 2 and lands at 160. The height of 20 is not halved off, and
  // ORIENTATION_CENTER_UP keeps 210 even for a centred text. The number 17 gives the same place as
  // the upper left.
  struct SCase
  {
    int32_t orientation;
    int32_t alignment;
    CPoint<int32_t> anchor;
  };
  // Position (10, 20) in an area of 400 × 300; the box is 100 wide.
  const std::vector<SCase> cases = {
      {ORIENTATION_UPPER_LEFT, TEXT_FORMAT_LEFT, {10, 20}},
      {ORIENTATION_UPPER_RIGHT, TEXT_FORMAT_LEFT, {410, 20}},
      {ORIENTATION_LOWER_LEFT, TEXT_FORMAT_LEFT, {10, 320}},
      {ORIENTATION_LOWER_RIGHT, TEXT_FORMAT_RIGHT, {410, 320}},
      // Only a centred text moves left by half its box.
      {ORIENTATION_CENTER, TEXT_FORMAT_LEFT, {210, 170}},
      {ORIENTATION_CENTER, TEXT_FORMAT_CENTRE, {160, 170}},
      {ORIENTATION_CENTER, TEXT_FORMAT_RIGHT, {210, 170}},
      {ORIENTATION_CENTER_UP, TEXT_FORMAT_CENTRE, {210, 20}},
      {ORIENTATION_CENTER_DOWN, TEXT_FORMAT_LEFT, {210, 320}},
      {17, TEXT_FORMAT_LEFT, {10, 20}},
  };
  for (const SCase& test : cases)
  {
    const auto object = Make(test.orientation, test.alignment);
    EXPECT_EQ(object->GetAnchor(), test.anchor) << test.orientation << " " << test.alignment;
  }
}

TEST_F(TextObjectTest, SizeAndHitArea)
{
  // A box of 0 × 0 stands for 200 × 200: at least as wide, and hit over all of it.
  const auto open = Make(ORIENTATION_UPPER_LEFT, TEXT_FORMAT_LEFT, 0, 0);
  uint16_t width = 0;
  uint16_t height = 0;
  open->GetSize(width, height);
  EXPECT_GE(width, 200);
  // The height does not come from the 200 that stands in for the box.
  EXPECT_EQ(height, 18);
  // The hit area is half open: with a left edge of 10 and a width of 200, 209 is still a hit and
  // 210 is not. The same holds downwards for 219 and 220.
  EXPECT_EQ(open->PickDistance(10.0f, 20.0f, nullptr, 0, 0, 0, nullptr, false), 1.0f);
  EXPECT_EQ(open->PickDistance(209.0f, 219.0f, nullptr, 0, 0, 0, nullptr, false), 1.0f);
  EXPECT_EQ(open->PickDistance(210.0f, 20.0f, nullptr, 0, 0, 0, nullptr, false), 0.0f);
  EXPECT_EQ(open->PickDistance(10.0f, 220.0f, nullptr, 0, 0, 0, nullptr, false), 0.0f);

  // A text wider than its box measures wider; a transparent object is never hit.
  const auto wide = Make(ORIENTATION_UPPER_LEFT, TEXT_FORMAT_LEFT, 30, 20, false, true, "A longer text");
  wide->GetSize(width, height);
  EXPECT_EQ(width, 30);
  // The point (15, 25) lies inside the box that starts at (10, 20), so it is the transparent flag
  // that makes this a miss.
  EXPECT_EQ(wide->PickDistance(15.0f, 25.0f, nullptr, 0, 0, 0, nullptr, false), 0.0f);
}

TEST_F(TextObjectTest, AWrappingObjectFitsItsText)
{
  const auto object = Make(ORIENTATION_UPPER_LEFT, TEXT_FORMAT_LEFT, 100, 20, true);
  // Without a fit argument, a wrapping object shortens a text too long for its box and ends it in
  // " ...".
  object->SetText("This text is far too long for one line");
  EXPECT_EQ(object->GetText().GetStdString().substr(object->GetText().GetLength() - 4), " ...");
  object->SetText("Short");
  EXPECT_EQ(object->GetText(), CString("Short"));
  // FIT_WRAP puts line breaks into the stored text itself. The check asks for a break somewhere,
  // not at a given word.
  object->SetText("one two three", CTextObject::FIT_WRAP);
  EXPECT_NE(object->GetText().GetStdString().find('\n'), std::string::npos);
}

TEST_F(TextObjectTest, AnUnknownFontIsNamedOnceAndNothingIsDrawn)
{
  const auto object = Make(ORIENTATION_UPPER_LEFT, TEXT_FORMAT_LEFT, 100, 20, false, false, "Text", "no_such_font");
  EXPECT_EQ(object->GetFont(), nullptr);
  std::vector<std::string> unknown;
  // Searching backwards from position 0 can match only at the start of the line, so this keeps the
  // lines that begin with "Unknown font" and lets other errors pass.
  for (const std::string& line : m_Log.TrimmedTexts(LOG_KESTREL_ERROR))
    if (line.rfind("Unknown font", 0) == 0)
      unknown.push_back(line);
  EXPECT_EQ(unknown, std::vector<std::string>{"Unknown font no_such_font in test_box"});
  // Whatever was recorded before this point is dropped, so the count below belongs to Render
  // alone.
  m_BackEnd.record->Clear();
  object->Render(m_Graphics.get(), Device(), nullptr, 0.0f, 0, 0);
  EXPECT_EQ(m_BackEnd.record->GetCount(), 0u);
  uint16_t width = 0;
  uint16_t height = 0;
  // Measuring must cope with the null font: the width is then the box's 100.
  object->GetSize(width, height);
  EXPECT_EQ(width, 100);
}
