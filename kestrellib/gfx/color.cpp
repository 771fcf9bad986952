#include "gfx/color.h"

#include "script/scriptreader.h"
#include "script/scripttoken.h"

namespace
{
float ScaledComponent(float value) { return value > 1.0f ? value / 255.0f : value; }

uint32_t ToByte(float value)
{
  if (!(value > 0.0f)) // NaN as well
    return 0;
  if (value >= 1.0f)
    return 255;
  return static_cast<uint32_t>(value * 255.0f);
}

bool IsNumber(const ScriptToken& token) { return token.IsType(TOKEN_INTEGER) || token.IsType(TOKEN_DECIMAL); }
} // namespace

CColor::CColor(float red, float green, float blue, float alpha) { Set(red, green, blue, alpha); }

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
  m_Alpha = 1.0f;
  int count = 0;
  while (!reader.AtBlockEnd())
  {
    reader.NextToken();
    const ScriptToken& token = reader.GetKeyToken();
    float value = 0.0f;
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
  UpdateFlag();
  if (reader.GetErrorCount() > firstError)
    reader.ReportErrors(firstError);
}
