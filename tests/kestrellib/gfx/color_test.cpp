/*
 * Checks how CColor reads, writes, packs and mixes its four float components, and how the hue
 * conversion and the list of arrow colours behave. Text cases go through a script reader or the
 * Written helper, the others compare components or packed integers directly. The opaque-white flag
 * is tested after the different ways of setting a colour, as it has to follow the components.
 * ArrowColorList is shared by the whole process, so its test clears it before and after use.
 */
#include "gfx/color.h"

#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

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
  // Each number picks its own scale: up to 1 it is taken as it is, above 1 it is divided by 255.
  // So "1 2 1" is full red, 2/255 green and full blue. A word or a missing number counts as one
  // error and leaves that component at the default of 1, and a fifth number is an error too.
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
    // Moves onto the key "color", which must be the current token before ReadObject takes the
    // block behind it.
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
  // The limit itself doesn't count as white; a component has to be above it.
  EXPECT_FALSE(CColor(1.0f, 1.0f, 0.999f, 1.0f).IsOpaqueWhite());
  EXPECT_TRUE(CColor(1.0f, 1.0f, 0.9991f, 1.0f).IsOpaqueWhite());
  CColor colour;
  // Set has to work the flag out again, since the colour was white before the call.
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
  // The packed order from the top byte down is alpha, red, green, blue. Products are cut, not
  // rounded: 0.999 × 255 = 254.7 gives 0xFE.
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

namespace
{
// Carriage returns are dropped, so the expected strings can end in a plain line feed whichever
// line end the writer uses.
std::string Written(const CColor& colour, bool binary = false)
{
  MemoryWriter out(binary);
  colour.Write(out.Writer());
  std::string text;
  for (const char c : out.Bytes())
    if (c != '\r')
      text += c;
  return text;
}

TEST(ColorTest, PackedFormsAndTheirWrittenText)
{
  CColor red;
  // The reverse of ToArgb: each byte is divided by 255, so the alpha byte 0x80 becomes 128/255 and
  // not exactly 0.5.
  red.SetArgb(0x80FF0000u);
  EXPECT_FLOAT_EQ(red.GetRed(), 1.0f);
  EXPECT_FLOAT_EQ(red.GetGreen(), 0.0f);
  EXPECT_FLOAT_EQ(red.GetAlpha(), 128.0f / 255.0f);
  EXPECT_FALSE(red.IsOpaqueWhite());
  CColor white(0.0f, 0.0f, 0.0f, 0.0f);
  white.SetArgb(0xFFFFFFFFu);
  EXPECT_TRUE(white.IsOpaqueWhite());

  struct SCase
  {
    CColor colour;
    int blue, green, red, alpha;
    uint32_t packed;
  };
  // The widths are given as blue, green, red, alpha, with blue in the lowest bits. For 5, 6, 5, 0:
  // red 31 << 11 is 0xF800, green 0.5 × 63 cut to 31 and << 5 is 0x03E0, together 0xFBE0. A width
  // of 0 leaves alpha out.
  const SCase cases[] = {
      {CColor(1.0f, 0.5f, 0.0f, 1.0f), 5, 6, 5, 0, 0xFBE0u},
      // Beyond 1 a component stays in its own bits instead of wrapping into another colour.
      {CColor(1.5f, 0.0f, 0.0f, 1.0f), 5, 6, 5, 0, 0xF800u},
      {CColor(0.2f, 0.4f, 0.6f, 0.8f), 8, 8, 8, 8, CColor(0.2f, 0.4f, 0.6f, 0.8f).ToArgb()},
      {CColor(1.0f, 1.0f, 1.0f, 0.5f), 4, 4, 4, 4, 0x7FFFu},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(c.colour.Pack(c.blue, c.green, c.red, c.alpha), c.packed) << c.blue << c.green << c.red << c.alpha;
  EXPECT_EQ(CColor(0.3f, 0.6f, 0.9f, 1.0f).GetPacked(), CColor(0.3f, 0.6f, 0.9f, 1.0f).ToArgb());

  // Alpha is left out when the colour is opaque, and reading gives it back as the default 1.
  // Components are cut as in ToArgb, so 0.5 is written as 127.
  EXPECT_EQ(Written(CColor(1.0f, 0.5f, 0.0f, 1.0f)), " { 255 127 0  }\n");
  EXPECT_EQ(Written(CColor(1.0f, 1.0f, 1.0f, 128.0f / 255.0f)), " { 255 255 255 128  }\n");
  // What is written reads back within 1/255.
  CColor back(0.0f, 0.0f, 0.0f, 0.0f);
  auto reader = MakeReader("color =" + Written(CColor(0.25f, 0.5f, 0.75f, 0.5f)));
  reader->NextToken();
  reader->ReadObject(back);
  EXPECT_NEAR(back.GetRed(), 0.25f, 1.0f / 255.0f);
  EXPECT_NEAR(back.GetBlue(), 0.75f, 1.0f / 255.0f);
  EXPECT_NEAR(back.GetAlpha(), 0.5f, 1.0f / 255.0f);
  // The binary form carries the same numbers.
  EXPECT_EQ(Written(CColor(1.0f, 0.5f, 0.0f, 1.0f), true).find(' '), std::string::npos);
}

TEST(ColorTest, LighterDarkerAndBetween)
{
  const CColor base(0.5f, 0.2f, 1.0f, 0.4f);
  // Above 1 the factor divides the distance to white: at 2, red 0.5 becomes 1 - 0.5 / 2 = 0.75 and
  // green 0.2 becomes 1 - 0.8 / 2 = 0.6. Below 1 it multiplies the components, and alpha stays the
  // same in both directions.
  const CColor lighter(base, 2.0f);
  EXPECT_FLOAT_EQ(lighter.GetRed(), 0.75f);
  EXPECT_FLOAT_EQ(lighter.GetGreen(), 0.6f);
  EXPECT_FLOAT_EQ(lighter.GetBlue(), 1.0f);
  EXPECT_FLOAT_EQ(lighter.GetAlpha(), 0.4f);
  const CColor darker(base, 0.5f);
  EXPECT_FLOAT_EQ(darker.GetRed(), 0.25f);
  EXPECT_FLOAT_EQ(darker.GetBlue(), 0.5f);
  EXPECT_FLOAT_EQ(darker.GetAlpha(), 0.4f);
  EXPECT_EQ(CColor(CColor(), 1.0f).ToArgb(), 0xFFFFFFFFu);
  EXPECT_TRUE(CColor(CColor(), 1.0f).IsOpaqueWhite());

  const CColor black(0.0f, 0.0f, 0.0f, 0.0f);
  const CColor white;
  struct SCase
  {
    float fraction;
    float expected;
  };
  // Fractions outside 0 to 1 give the nearer end colour, and alpha is mixed like the other
  // components.
  for (const SCase& c : {SCase{-1.0f, 0.0f}, SCase{0.25f, 0.25f}, SCase{1.0f, 1.0f}, SCase{7.0f, 1.0f}})
  {
    const CColor between = CColor::Lerp(black, white, c.fraction);
    EXPECT_FLOAT_EQ(between.GetGreen(), c.expected) << c.fraction;
    EXPECT_FLOAT_EQ(between.GetAlpha(), c.expected) << c.fraction;
  }
  EXPECT_TRUE(CColor::Lerp(black, white, 2.0f).IsOpaqueWhite());

  EXPECT_TRUE(CColor().IsValid());
  EXPECT_FALSE(CColor(-1.0f, -1.0f, -1.0f, -1.0f).IsValid());
  EXPECT_FALSE(CColor(0.0f, 0.0f, 0.0f, -1.0f).IsValid());
  const ColorValues values = CColor(ColorValues{0.1f, 0.2f, 0.3f, 0.4f}).GetComponents();
  EXPECT_FLOAT_EQ(values.red, 0.1f);
  EXPECT_FLOAT_EQ(values.alpha, 0.4f);
}

TEST(ColorTest, HueToRedGreenBlueOverItsSixSectors)
{
  struct SCase
  {
    double hue;
    double red, green, blue;
  };
  // Value 1, saturation 0.5: p = 0.5, and q or t half-way at the middle of a sector.
  const SCase cases[] = {
      {0.5 / 6.0, 1.0, 0.75, 0.5}, {1.5 / 6.0, 0.75, 1.0, 0.5}, {2.5 / 6.0, 0.5, 1.0, 0.75},
      {3.5 / 6.0, 0.5, 0.75, 1.0}, {4.5 / 6.0, 0.75, 0.5, 1.0}, {5.5 / 6.0, 1.0, 0.5, 0.75},
  };
  for (const SCase& c : cases)
  {
    double red = 0.0, green = 0.0, blue = 0.0;
    // Value comes before saturation in the arguments, unlike the order in the function's name. Hue
    // runs from 0 to 1, so a sector is 1/6 wide: at 0.5 / 6 the rising component is 1 - 0.5 × (1 -
    // 0.5) = 0.75.
    HsvToRgb(c.hue, 1.0, 0.5, red, green, blue);
    EXPECT_NEAR(red, c.red, 1e-12) << c.hue;
    EXPECT_NEAR(green, c.green, 1e-12) << c.hue;
    EXPECT_NEAR(blue, c.blue, 1e-12) << c.hue;
  }
  double red = 0.0, green = 0.0, blue = 0.0;
  // Without saturation the hue has no effect and the components equal the value, here 0.6.
  HsvToRgb(0.3, 0.6, 0.0, red, green, blue);
  EXPECT_EQ(red, 0.6);
  EXPECT_EQ(blue, 0.6);

  // A seed gives its own hue again; the components stay below 1 and alpha is kept.
  CColor first(0.0f, 0.0f, 0.0f, 0.5f);
  CColor second;
  first.SetRandomHue(7);
  second.SetRandomHue(7);
  EXPECT_EQ(first.GetRed(), second.GetRed());
  EXPECT_EQ(first.GetGreen(), second.GetGreen());
  // Staying at 0.99 or below also keeps a random colour under the 0.999 limit, so it never counts
  // as opaque white.
  EXPECT_LE(std::max({first.GetRed(), first.GetGreen(), first.GetBlue()}), 0.99f);
  EXPECT_FLOAT_EQ(first.GetAlpha(), 0.5f);
  EXPECT_FALSE(second.IsOpaqueWhite());
  CColor unseeded;
  // For seed 0 just the flag is checked, no particular hue or repetition.
  unseeded.SetRandomHue(0);
  EXPECT_FALSE(unseeded.IsOpaqueWhite());
}

TEST(ColorTest, ArrowGroupsBeyondThePaletteAreMagenta)
{
  // Entries added elsewhere in the process would otherwise shift the indices. An empty list, an
  // index past the end and a negative one all give the same fallback.
  ArrowColorList::Clear();
  EXPECT_EQ(ArrowColorList::Get(0).ToArgb(), 0xFFFF00FFu);
  EXPECT_FALSE(DefaultArrowColor.IsOpaqueWhite());
  ArrowColorList::Add(CColor(0.0f, 1.0f, 0.0f, 1.0f));
  EXPECT_EQ(ArrowColorList::GetCount(), 1);
  EXPECT_EQ(ArrowColorList::Get(0).ToArgb(), 0xFF00FF00u);
  EXPECT_EQ(ArrowColorList::Get(1).ToArgb(), 0xFFFF00FFu);
  EXPECT_EQ(ArrowColorList::Get(-1).ToArgb(), 0xFFFF00FFu);
  ArrowColorList::Clear();
  EXPECT_EQ(ArrowColorList::GetCount(), 0);
}
} // namespace

// Scaling dims or brightens the colour, never past 1, and leaves its opacity alone.
TEST(ColorTest, TheColourIsScaledAndCappedAtOneWithItsAlphaKept)
{
  // Plain multiplication, unlike the lightening constructor: 0.8 × 1.5 = 1.2 is capped at 1, 0.4
  // becomes 0.6 and 0 stays 0, where lightening would move it towards white.
  const CColor scaled = CColor(0.8f, 0.4f, 0.0f, 0.6f).Scale(1.5f);
  EXPECT_FLOAT_EQ(scaled.GetRed(), 1.0f);
  EXPECT_FLOAT_EQ(scaled.GetGreen(), 0.6f);
  EXPECT_FLOAT_EQ(scaled.GetBlue(), 0.0f);
  EXPECT_FLOAT_EQ(scaled.GetAlpha(), 0.6f);
  const CColor doubled = CColor(0.6f, 0.2f, 0.4f, 0.5f).Scale(2.0f);
  EXPECT_FLOAT_EQ(doubled.GetRed(), 1.0f);
  EXPECT_FLOAT_EQ(doubled.GetGreen(), 0.4f);
  EXPECT_FLOAT_EQ(doubled.GetBlue(), 0.8f);
  EXPECT_FLOAT_EQ(doubled.GetAlpha(), 0.5f);
  EXPECT_EQ(CColor(0.8f, 0.4f, 0.2f, 1.0f).Scale(0.5f).ToArgb(), CColor(0.4f, 0.2f, 0.1f, 1.0f).ToArgb());
}
