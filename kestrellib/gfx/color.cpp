/*
 * Implements a colour of four floats with its conversions to packed integers, its reading and
 * writing as a brace block, and the list of battle-arrow colours. Components are stored as given;
 * they are clamped when packed, not when set. The opaque-white flag is a cached result of the
 * components, so code that changes them must go through Set or end with UpdateFlag.
 */
#include "gfx/color.h"

#include "core/random.h"
#include "script/scriptreader.h"
#include "script/scripttoken.h"
#include "script/scriptwriter.h"

#include <algorithm>
#include <cmath>

namespace
{
// Exactly 1 stays full strength and larger numbers count as 0-255: 2 becomes 2/255, and 255
// becomes 1.
float ScaledComponent(float value) { return value > 1.0f ? value / 255.0f : value; }

// c × (2^bits − 1) truncated, c clamped to 0 to 1 (NaN as 0).
uint32_t ToChannel(float value, int32_t bits)
{
  // Shifting a 32-bit value by 32 is undefined, so that width has its own branch.
  const uint32_t top = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1u;
  if (bits <= 0 || !(value > 0.0f))
    return 0;
  // Returns top directly, since top as a float can round up: at 32 bits it becomes 2^32, which no
  // longer fits the result.
  if (value >= 1.0f)
    return top;
  return static_cast<uint32_t>(value * static_cast<float>(top));
}

uint32_t ToByte(float value) { return ToChannel(value, 8); }

// c × 255 truncated toward zero, as the written form keeps a component.
int32_t WrittenComponent(float value)
{
  const double scaled = static_cast<double>(value) * 255.0;
  // Casting NaN or a value beyond int32_t is undefined, so these are written as 0. Negative
  // components within range keep their sign.
  if (!(scaled > -2147483648.0 && scaled < 2147483648.0))
    return 0;
  return static_cast<int32_t>(scaled);
}

bool IsNumber(const ScriptToken& token) { return token.IsType(TOKEN_INTEGER) || token.IsType(TOKEN_DECIMAL); }
} // namespace

CColor::CColor(float red, float green, float blue, float alpha) { Set(red, green, blue, alpha); }

CColor::CColor(const ColorValues& values) { Set(values.red, values.green, values.blue, values.alpha); }

// The copy comes first, so factor 1 changes nothing and the base's keyword comes along. For a
// component of 0.5, factor 2 gives 1 - 0.5 / 2 = 0.75 and factor 0.5 gives 0.25.
CColor::CColor(const CColor& colour, float factor) : CColor(colour)
{
  if (factor > 1.0f)
    Set(1.0f - (1.0f - colour.m_Red) / factor, 1.0f - (1.0f - colour.m_Green) / factor,
        1.0f - (1.0f - colour.m_Blue) / factor, colour.m_Alpha);
  else if (factor < 1.0f)
    Set(colour.m_Red * factor, colour.m_Green * factor, colour.m_Blue * factor, colour.m_Alpha);
}

void CColor::SetArgb(uint32_t argb)
{
  Set(static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
      static_cast<float>(argb & 0xFF) / 255.0f, static_cast<float>(argb >> 24) / 255.0f);
}

bool CColor::IsValid() const { return m_Red > -1.0f && m_Green > -1.0f && m_Blue > -1.0f && m_Alpha > -1.0f; }

uint32_t CColor::Pack(int32_t blueBits, int32_t greenBits, int32_t redBits, int32_t alphaBits) const
{
  uint32_t packed = 0;
  int32_t shift = 0;
  const std::pair<float, int32_t> channels[4] = {
      {m_Blue, blueBits}, {m_Green, greenBits}, {m_Red, redBits}, {m_Alpha, alphaBits}};
  for (const auto& [value, bits] : channels)
  {
    // Channels that would start beyond bit 31 are dropped, as shifting that far is undefined. Red
    // 1, green 0.5 and blue 0 at widths 5, 6, 5 and no alpha give (31 << 11) + (31 << 5) = 0xFBE0.
    if (shift < 32)
      packed += ToChannel(value, bits) << shift;
    shift += std::max(bits, 0);
  }
  return packed;
}

CColor CColor::Scale(float k) const
{
  return CColor(std::min(m_Red * k, 1.0f), std::min(m_Green * k, 1.0f), std::min(m_Blue * k, 1.0f), m_Alpha);
}

CColor CColor::Lerp(const CColor& from, const CColor& to, float fraction)
{
  const float t = std::clamp(fraction, 0.0f, 1.0f);
  return CColor(from.m_Red + (to.m_Red - from.m_Red) * t, from.m_Green + (to.m_Green - from.m_Green) * t,
                from.m_Blue + (to.m_Blue - from.m_Blue) * t, from.m_Alpha + (to.m_Alpha - from.m_Alpha) * t);
}

void CColor::SetRandomHue(int32_t seed)
{
  CSimpleRandom random;
  if (seed > 0)
    random.Seed(seed);
  // Made unsigned so that the remainder cannot be negative. A draw of 480 gives the hue 120 / 360,
  // which ends as green: (0, 0.99, 0).
  const uint32_t drawn = static_cast<uint32_t>(random.GetInteger());
  double red = 0.0;
  double green = 0.0;
  double blue = 0.0;
  HsvToRgb(static_cast<double>(drawn % 360) / 360.0, 1.0, 1.0, red, green, blue);
  Set(static_cast<float>(std::min(red, 0.99)), static_cast<float>(std::min(green, 0.99)),
      static_cast<float>(std::min(blue, 0.99)), m_Alpha);
}

void CColor::Set(float red, float green, float blue, float alpha)
{
  m_Red = red;
  m_Green = green;
  m_Blue = blue;
  m_Alpha = alpha;
  UpdateFlag();
}

uint32_t CColor::ToArgb() const
{
  return ToByte(m_Alpha) << 24 | ToByte(m_Red) << 16 | ToByte(m_Green) << 8 | ToByte(m_Blue);
}

void CColor::UpdateFlag()
{
  // The threshold is the single-precision 0.999, compared in double precision.
  const double threshold = static_cast<double>(0.999f);
  m_OpaqueWhite = m_Red > threshold && m_Green > threshold && m_Blue > threshold && m_Alpha > threshold;
}

void CColor::ReadFile(ScriptReader& reader)
{
  const int32_t firstError = reader.GetErrorCount();
  float* const components[4] = {&m_Red, &m_Green, &m_Blue, &m_Alpha};
  // Set ahead of the loop, as a block of three numbers never reaches alpha.
  m_Alpha = 1.0f;
  int count = 0;
  while (!reader.AtBlockEnd())
  {
    reader.NextToken();
    const ScriptToken& token = reader.GetKeyToken();
    float value = 0.0f;
    // The count test comes first and guards the index into components. A malformed token still
    // uses up its place: in { 255 x 0 } the 0 goes to blue and green keeps its old value.
    if (count >= 4 || !IsNumber(token) || !reader.GetEqualsToken().IsType(TOKEN_NONE))
      reader.ReportMalformed();
    else if (!token.ToFloat(value))
      reader.ReportMalformed();
    else
      *components[count] = ScaledComponent(value);
    ++count;
    if (reader.HasUnreadBlock())
      reader.SkipBlockTokens();
  }
  reader.Advance(); // the closing brace
  if (count < 3)
    reader.ReportMalformed();
  // The components were written directly, past Set, so the flag has to be refreshed here, after
  // malformed input too.
  UpdateFlag();
  if (reader.GetErrorCount() > firstError)
    reader.ReportErrors(firstError);
}

void CColor::Write(ScriptWriter& writer) const
{
  writer.WriteSpacing(" ");
  writer.WriteToken(ScriptToken(TOKEN_OPEN_BLOCK, "{"));
  const float components[4] = {m_Red, m_Green, m_Blue, m_Alpha};
  // Only an alpha of exactly 1 is left out, the value ReadFile assumes for a missing one. An
  // opaque (1, 0.5, 0) is written as 255 127 0.
  const int count = m_Alpha == 1.0f ? 3 : 4;
  for (int i = 0; i < count; ++i)
  {
    writer.WriteSpacing(" ");
    writer.WriteToken(ScriptToken::FromInt(WrittenComponent(components[i])));
  }
  writer.WriteSpacing("  ");
  writer.WriteToken(ScriptToken(TOKEN_CLOSE_BLOCK, "}"));
  writer.WriteToken(ScriptToken(TOKEN_NEWLINE, "\n"));
}

// Value comes before saturation in the parameters, so take care with the order in calls.
void HsvToRgb(double hue, double value, double saturation, double& red, double& green, double& blue)
{
  if (saturation == 0.0)
  {
    red = green = blue = value;
    return;
  }
  // The whole part picks the sector and f is the position within it. Hue 0.25 at full value and
  // saturation gives 1.5: sector 1 with q = 0.5, so red 0.5, green 1, blue 0.
  const double scaled = hue * 6.0;
  const double whole = std::floor(scaled);
  const double f = scaled - whole;
  const double p = value * (1.0 - saturation);
  const double q = value * (1.0 - f * saturation);
  const double t = value * (1.0 - (1.0 - f) * saturation);
  // A hue of one whole turn or more wraps round.
  switch (static_cast<int64_t>(whole) % 6 < 0 ? static_cast<int64_t>(whole) % 6 + 6 : static_cast<int64_t>(whole) % 6)
  {
  case 0:
    red = value, green = t, blue = p;
    break;
  case 1:
    red = q, green = value, blue = p;
    break;
  case 2:
    red = p, green = value, blue = t;
    break;
  case 3:
    red = p, green = q, blue = value;
    break;
  case 4:
    red = t, green = p, blue = value;
    break;
  default:
    red = value, green = p, blue = q;
    break;
  }
}

const CColor DefaultArrowColor(1.0f, 0.0f, 1.0f, 1.0f);

// Built on first use, so the list can be filled even while other static objects are being
// constructed.
std::vector<CColor>& ArrowColorList::Colors()
{
  static std::vector<CColor> colours;
  return colours;
}

// The reference may point into the list, where a later Add or Clear can make it invalid; copy the
// colour to keep it.
const CColor& ArrowColorList::Get(int32_t position)
{
  const std::vector<CColor>& colours = Colors();
  if (position < 0 || position >= static_cast<int32_t>(colours.size()))
    return DefaultArrowColor;
  return colours[static_cast<size_t>(position)];
}
