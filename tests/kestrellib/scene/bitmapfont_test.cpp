// Bitmap fonts: their entries in description files, the ".fnt" reader, the shared colour codes, measuring and
// fitting text.
#include "kestrellib/scene/meshfixture.h"
#include "scene/bitmapfont.h"
#include "scene/graphics.h"
#include "script/lexer.h"
#include "script/scriptreader.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The header of a description, of the exact shape the reader walks.
const std::string HEADER = "info face=\"Test\" size=14 bold=0 italic=0 charset=\"ANSI\" unicode=0 stretchH=100 smooth=1 "
                           "padding=0,0,0,0 spacing=1,1\n"
                           "common lineHeight=16 base=12 scaleW=256 scaleH=128 pages=1\n";

// One glyph line with its fields in the order the reader expects. The y of 2, the offsets 1 and 3
// and page 0 are fixed, so tests can compare against them.
std::string Glyph(int code, int x, int width, int height, int advance)
{
  return "char id=" + std::to_string(code) + " x=" + std::to_string(x) + " y=2 width=" + std::to_string(width) +
         " height=" + std::to_string(height) + " xoffset=1 yoffset=3 xadvance=" + std::to_string(advance) +
         " page=0\n";
}

// Every printable character 8 wide, the space 4.
std::string EvenDescription()
{
  // The uniform advances let expected sizes be worked out by hand: "aaaa bbbb" is 4 * 8 + 4 + 4 *
  // 8 = 68 wide.
  std::string text = HEADER + Glyph(32, 0, 0, 0, 4);
  for (int code = 33; code < 127; ++code)
    text += Glyph(code, 0, 8, 10, 8);
  return text;
}

// Colour codes live in one table shared by the fonts, where the first definition wins. It is reset
// on both sides of a test, or a code left by an earlier test would decide the colour in a later
// one.
class BitmapFontTest : public MeshFixture
{
protected:
  void SetUp() override
  {
    MeshFixture::SetUp();
    ColorCodeTable::Reset();
  }
  void TearDown() override
  {
    ColorCodeTable::Reset();
    MeshFixture::TearDown();
  }
  // The bitmap fonts of description text, read and loaded as the graphics object reads a file.
  void ReadGfx(const std::string& text)
  {
    // The name given here is the one that a malformed entry is reported under in the log.
    auto reader = MakeReader(text, false, "interface/test.gfx");
    m_Graphics->ReadFile(*reader);
  }
  // Searches everything logged since the last Clear, so a test with several cases has to clear the
  // log between them.
  bool Logged(const std::string& part) const
  {
    for (const std::string& text : m_Log.Texts())
      if (text.find(part) != std::string::npos)
        return true;
    return false;
  }
  // Null when the name is unknown or belongs to a font of another class.
  CBitmapFont* Font(const char* name) const { return dynamic_cast<CBitmapFont*>(m_Graphics->FindFont(name)); }
  // A font of the description under "gfx/fonts/<file>.fnt".
  CBitmapFont* FontOf(const std::string& file, const std::string& description)
  {
    // The description has to be in place before the entry is read, because the font opens its file
    // during that read. The file name serves as the font's name too, so each call in a test needs
    // a new one.
    Put("gfx/fonts/" + file + ".fnt", description);
    ReadGfx("bitmapfonts = { bitmapfont = { name = \"" + file + "\" fontName = \"" + file + "\" } }");
    return Font(file.c_str());
  }
};
} // namespace

TEST_F(BitmapFontTest, TheDescriptionIsReadByPosition)
{
  CBitmapFont* font = FontOf("exact", HEADER + Glyph(65, 10, 8, 14, 9) + Glyph(66, 20, 7, 14, 8) + Glyph(32, 0, 3, 12, 4) +
                                          "kerning first=65 second=66 amount=-2\n");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->GetLineHeight(), 16);
  EXPECT_EQ(font->GetBase(), 12);
  const BitmapGlyph* a = font->GetGlyph('A');
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->x, 10);
  EXPECT_EQ(a->y, 2);
  EXPECT_EQ(a->width, 8);
  EXPECT_EQ(a->height, 14);
  EXPECT_EQ(a->xOffset, 1);
  EXPECT_EQ(a->yOffset, 3);
  EXPECT_EQ(a->xAdvance, 9);
  // The space is blank whatever its line says.
  EXPECT_EQ(font->GetGlyph(' ')->height, 0);
  // Kerning applies to the pair alone.
  EXPECT_EQ(font->GetTextWidth("AB", -1), 9 - 2 + 8);
  EXPECT_EQ(font->GetTextWidth("BA", -1), 8 + 9);
  EXPECT_EQ(font->GetTextWidth("A B", -1), 9 + 4 + 8);

  // A code above 255 is left out; a second line for a code replaces the first; a kerning line for a
  // character without glyph changes nothing.
  CBitmapFont* odd = FontOf("odd", HEADER + Glyph(300, 0, 8, 8, 8) + Glyph(67, 0, 8, 8, 8) + Glyph(67, 0, 5, 8, 6) +
                                      "kerning first=68 second=67 amount=-3\nkerning first=67 second=67 amount=1\n");
  ASSERT_NE(odd, nullptr);
  // The first line for 'C' gave an advance of 8, the second 6.
  EXPECT_EQ(odd->GetGlyph('C')->xAdvance, 6);
  EXPECT_EQ(odd->GetGlyph('D'), nullptr);
  // 13 in all: the kerning of 'C' with itself is kept, while the line that starts with the missing
  // 'D' adds nothing.
  EXPECT_EQ(odd->GetTextWidth("CC", -1), 6 + 1 + 6);
  // Every other slot must be empty. Code 300 cut to a byte would have landed in slot 44, the
  // comma.
  for (int code = 0; code < 256; ++code)
    if (code != 'C')
      EXPECT_EQ(odd->GetGlyph(static_cast<uint8_t>(code)), nullptr) << code;

  // A header whose glyph lines do not follow "char" gives a font without glyphs: every text 0 wide.
  CBitmapFont* none = FontOf("none", HEADER + "chars count=1\n" + Glyph(65, 0, 8, 8, 8));
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->GetGlyph('A'), nullptr);
  EXPECT_EQ(none->GetTextWidth("AAA", -1), 0);
  CPoint<int16_t> size;
  none->MeasureText("AAA", 100, 0, CPoint<int32_t>(1, 1), size);
  // No glyph adds width, so only the border of 1 on either side is left. The height is still one
  // line of 16 plus the two borders.
  EXPECT_EQ(size, CPoint<int16_t>(2, 16 + 2));

  // Cut short, the reader keeps what it read.
  CBitmapFont* cut = FontOf("cut", HEADER + "char id=65 x=1 y=2");
  ASSERT_NE(cut, nullptr);
  // The text ends before the advance is reached, so 'A' adds no width.
  EXPECT_EQ(cut->GetTextWidth("A", -1), 0);
}

TEST_F(BitmapFontTest, KeysOfTheEntryAndTheColourValue)
{
  Put("gfx/fonts/even.fnt", EvenDescription());
  const struct
  {
    // Eight digits are alpha, red, green, blue. Six digits, or an alpha of 00, give an opaque
    // colour. "12zz" is read up to the first character that is no hex digit, so 0x12 remains and
    // becomes opaque too.
    const char* value;
    uint32_t argb;
    bool malformed;
  } cases[] = {
      {"80FF0000", 0x80FF0000u, false},
      {"FF0000", 0xFFFF0000u, false},
      {"00FF0000", 0xFFFF0000u, false},
      {"12zz", 0xFF000012u, true},
  };
  int index = 0;
  for (const auto& c : cases)
  {
    // Without this, the malformed line of one case would be found again in the next.
    m_Log.Clear();
    const std::string name = "font" + std::to_string(index++);
    // The line breaks matter: the colour stands on the fourth line, which is the line number the
    // message must name.
    ReadGfx("bitmapfonts = {\n  bitmapfont = {\n    name = \"" + name + "\" effect = no fontName = \"even\"\n    color = " +
            c.value + "\n  }\n}\n");
    CBitmapFont* font = Font(name.c_str());
    ASSERT_NE(font, nullptr) << c.value;
    EXPECT_EQ(font->GetDefaultArgb(), c.argb) << c.value;
    EXPECT_EQ(font->GetArgb(), c.argb) << c.value;
    EXPECT_FALSE(font->IsFormatted());
    EXPECT_EQ(font->GetFontFileName(), CString("even"));
    EXPECT_EQ(Logged("Malformed"), c.malformed) << c.value;
    if (c.malformed)
    {
      EXPECT_TRUE(Logged("interface/test.gfx"));
      EXPECT_TRUE(Logged("near line: 4"));
    }
    // The font loads all the same.
    EXPECT_EQ(font->GetTextWidth("ab", -1), 16) << c.value;
  }

  CBitmapFont* font = Font("font0");
  font->SetColor(CColor(1.0f, 0.5f, 0.0f, 1.0f));
  // Channels are cut, not rounded: 0.5 * 255 = 127.5 becomes 127, or 7F. The default colour stays
  // untouched, so ResetColor can bring it back.
  EXPECT_EQ(font->GetArgb(), 0xFFFF7F00u);
  EXPECT_FLOAT_EQ(font->GetColor().GetGreen(), 127.0f / 255.0f);
  font->ResetColor();
  EXPECT_EQ(font->GetArgb(), 0x80FF0000u);
}

TEST_F(BitmapFontTest, TheFirstFontToDefineAColourCodeDecidesIt)
{
  Put("gfx/fonts/even.fnt", EvenDescription());
  ReadGfx("bitmapfonts = {\n"
          "  bitmapfont = { name = \"one\" fontName = \"even\" colorcodes = { Y = { 255 255 0 } R = { 1 0 0 0.5 } } }\n"
          "  bitmapfont = { name = \"two\" fontName = \"even\" colorcodes = { Y = { 0 0 255 } G = { 0 255 0 } } }\n"
          "}\n");
  // Three numbers give an opaque colour, and a fourth is the alpha. 'Y' keeps the yellow of font
  // "one" although "two" defines it as blue. In the colour for 'R', 1 stands for full red and 0.5
  // becomes 7F.
  uint32_t argb = 0;
  ASSERT_TRUE(CBitmapFont::GetColorCode('Y', argb));
  EXPECT_EQ(argb, 0xFFFFFF00u);
  ASSERT_TRUE(CBitmapFont::GetColorCode('R', argb));
  EXPECT_EQ(argb, 0x7FFF0000u);
  ASSERT_TRUE(CBitmapFont::GetColorCode('G', argb));
  EXPECT_EQ(argb, 0xFF00FF00u);
  // Neither font defines 'W', and the table was emptied before the test.
  EXPECT_FALSE(CBitmapFont::GetColorCode('W', argb));
}

TEST_F(BitmapFontTest, MissingFilesAreNamedAndTheFontMeasuresNothing)
{
  ReadGfx("bitmapfonts = { bitmapfont = { name = \"lost\" fontName = \"nowhere\" } }");
  CBitmapFont* font = Font("lost");
  // The font exists even though both of its files are missing, so callers get an object that
  // measures 0 and not a null.
  ASSERT_NE(font, nullptr);
  EXPECT_TRUE(Logged("gfx/fonts/nowhere.tga"));
  EXPECT_TRUE(Logged("Could not open file: gfx/fonts/nowhere.fnt"));
  EXPECT_EQ(font->GetPageSize(), CPoint<int32_t>(0, 0));
  EXPECT_EQ(font->GetTextWidth("abc", -1), 0);
  CString out;
  // Every character is 0 wide here, so nothing overflows the width of 10 and the text comes back
  // without a break.
  font->WrapText("abc def", out, 10, 10, CPoint<int32_t>(0, 0), false, true);
  EXPECT_EQ(out, CString("abc def"));
}

TEST_F(BitmapFontTest, MeasuringAndFitting)
{
  CBitmapFont* font = FontOf("even", EvenDescription());
  ASSERT_NE(font, nullptr);
  const CPoint<int32_t> noBorder(0, 0);

  // Colour codes and icons take their own widths; the widest line counts.
  const struct
  {
    // A colour code is two characters of no width. "@" and three letters make a flag of 24. The
    // name after "£" runs up to the blank and adds 0 here, leaving 4 + 8. "\xA4" and "a" are
    // separate literals because 'a' is a hex digit and would be taken into the escape.
    const char* text;
    int32_t width;
    // "¤" is a plain character to the fitting operations, and "{" takes three characters with it there.
    int32_t measured;
  } widths[] = {
      {"", 0, 0},
      {"ab", 16, 16},
      {"\xA7Yab\xA7!", 16, 16},
      {"ab\ncdef\ng", 32, 32},
      {"@GERab", 24 + 16, 24 + 16},
      {"\xA4" "a", 8 + 8, 8},
      {"{12a", 8 + 8, 8},
      {"\xA3money a", 0 + 4 + 8, 0 + 4 + 8},
  };
  for (const auto& c : widths)
  {
    EXPECT_EQ(font->GetTextWidth(c.text, -1), c.width) << c.text;
    CPoint<int16_t> size;
    // The width of 1000 is beyond every case, so wrapping cannot affect the result.
    font->MeasureText(c.text, 1000, 0, noBorder, size);
    EXPECT_EQ(size.x, c.measured) << c.text;
  }
  EXPECT_EQ(font->GetCharWidth(), 8);

  CPoint<int16_t> size;
  font->MeasureText("", 100, 0, CPoint<int32_t>(3, 2), size);
  // An empty text still takes one line of 16, and the border counts on both sides: 2 * 3 wide, 16
  // + 2 * 2 high.
  EXPECT_EQ(size, CPoint<int16_t>(6, 16 + 4));
  // Twenty words of 44 pixels: a max width of 0 wraps at 320, seven words to a line.
  std::string words;
  for (int i = 0; i < 20; ++i)
    words += "aaaaa ";
  font->MeasureText(words.c_str(), 0, 0, noBorder, size);
  // Seven words take 308 of the 320 pixels and an eighth would need 352. Twenty words therefore
  // fill lines of 7, 7 and 6.
  EXPECT_EQ(size, CPoint<int16_t>(7 * 44, 3 * 16));
  // All twenty words are 880 wide and stay on one line.
  font->MeasureText(words.c_str(), 1000, 0, noBorder, size);
  EXPECT_EQ(size, CPoint<int16_t>(20 * 44, 16));

  const struct
  {
    // The text is 96 wide. In one line of 80 it is cut to five letters, a blank and three dots: 40
    // + 4 + 24 = 68. At 16 the dots alone are returned although they need 24. With a height of 100
    // a second line fits, so nothing is cut.
    int32_t maxWidth;
    int32_t maxHeight;
    const char* out;
  } truncated[] = {
      {80, 16, "abcde ..."},
      {16, 16, "..."},
      {80, 100, "abcdefghijkl"},
  };
  for (const auto& c : truncated)
  {
    CString out;
    font->TruncateText("abcdefghijkl", out, c.maxWidth, c.maxHeight, noBorder);
    EXPECT_EQ(out, CString(c.out)) << c.maxWidth << " " << c.maxHeight;
  }

  const struct
  {
    // Two words take 68 of the 80 pixels and a third would make 104, so it goes to a second line,
    // its blank replaced by the break. A height of 16 has no room for that line: the text then
    // ends at a whole word, or is cut inside one and given dots. With room and no breaks wanted it
    // comes back unchanged.
    int32_t maxHeight;
    bool cutAtSpace;
    bool insertBreaks;
    const char* out;
  } wrapped[] = {
      {100, false, true, "aaaa bbbb\ncccc"},
      {16, true, false, "aaaa bbbb"},
      {16, false, false, "aaaa b ..."},
      {100, false, false, "aaaa bbbb cccc"},
  };
  for (const auto& c : wrapped)
  {
    CString out;
    font->WrapText("aaaa bbbb cccc", out, 80, c.maxHeight, noBorder, c.cutAtSpace, c.insertBreaks);
    EXPECT_EQ(out, CString(c.out)) << c.maxHeight << " " << c.cutAtSpace << " " << c.insertBreaks;
  }
  // A word longer than the line breaks before the character that overflows it.
  CString out;
  font->WrapText("abcdefghijkl", out, 40, 100, noBorder, false, true);
  // Five letters would be exactly 40 wide, and reaching the limit already counts as overflow, so
  // four stay on a line.
  EXPECT_EQ(out, CString("abcd\nefgh\nijkl"));
}

TEST_F(BitmapFontTest, TheSampleWorldsFonts)
{
  ScriptReader reader(new TextLexer("interface/fonts.gfx"), ScriptReader::FALLBACK_FILE_NAME, true);
  m_Graphics->ReadFile(reader);
  // The log must show that every key and value of the sample file was understood.
  EXPECT_FALSE(Logged("Malformed"));
  EXPECT_FALSE(Logged("Unexpected"));
  for (const char* name : {"ui_font", "title_font", "Loading_Font"})
  {
    CBitmapFont* font = Font(name);
    ASSERT_NE(font, nullptr) << name;
    const CPoint<int32_t> page = font->GetPageSize();
    EXPECT_GT(page.x, 0) << name;
    // Every printable character and "§" has a glyph, and each lies inside the page.
    for (int code = 32; code < 127; ++code)
      ASSERT_NE(font->GetGlyph(static_cast<uint8_t>(code)), nullptr) << name << " " << code;
    ASSERT_NE(font->GetGlyph(0xA7), nullptr);
    // All 256 slots are checked, since a font may hold glyphs beyond the printable range.
    for (int code = 0; code < 256; ++code)
      if (const BitmapGlyph* glyph = font->GetGlyph(static_cast<uint8_t>(code)))
      {
        // x + width is the first column after the glyph, so it may equal the page width.
        EXPECT_LE(glyph->x + glyph->width, page.x) << name << " " << code;
        EXPECT_LE(glyph->y + glyph->height, page.y) << name << " " << code;
      }
  }
  CBitmapFont* font = Font("ui_font");
  EXPECT_EQ(font->GetPageSize(), CPoint<int32_t>(256, 128));
  // Taken from the font, so the checks below do not depend on a fixed line height.
  const int32_t line = font->GetLineHeight();
  CPoint<int16_t> size;
  font->MeasureText("", 0, 0, CPoint<int32_t>(3, 2), size);
  EXPECT_EQ(size, CPoint<int16_t>(6, static_cast<int16_t>(line + 4)));
  EXPECT_EQ(font->GetTextWidth("\xA7Ypeace\xA7!", -1), font->GetTextWidth("peace", -1));
  font->MeasureText("\xA7Rwar\xA7!", 0, 0, CPoint<int32_t>(0, 0), size);
  EXPECT_EQ(size.x, font->GetTextWidth("war", -1));
  // A long text measured without a max width wraps at 320.
  const std::string text(60, 'x');
  font->MeasureText(text.c_str(), 0, 0, CPoint<int32_t>(0, 0), size);
  // The text is one unbroken word, and the width reported for it is the limit itself.
  EXPECT_EQ(size.x, 320);
  CString out;
  font->TruncateText(text.c_str(), out, 100, line, CPoint<int32_t>(0, 0));
  // The length is tested first, so that the last four characters are not taken from before the
  // start of a short result.
  EXPECT_EQ(out.GetLength() > 4 ? std::string(out.GetCharPtr() + out.GetLength() - 4) : std::string(), " ...");
  font->TruncateText(text.c_str(), out, 20, line, CPoint<int32_t>(0, 0));
  EXPECT_EQ(out, CString("..."));
  // The table was emptied in SetUp, so these eight codes must come from the sample file.
  for (const char code : {'Y', 'W', 'G', 'R', 'C', 'F', 'H', 'I'})
  {
    uint32_t argb = 0;
    EXPECT_TRUE(CBitmapFont::GetColorCode(static_cast<uint8_t>(code), argb)) << code;
  }
}
