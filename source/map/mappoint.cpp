/*
 * Converts map points between float pixels and integers: writing goes through rounded thousandths,
 * reading takes plain floats, and both integer conversions end in one saturating cast.
 */
#include "map/mappoint.h"

#include "core/fixedpoint.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

#include <cmath>
#include <limits>

namespace
{
// A float beyond the 32-bit range (a point read from a file can hold any number) saturates instead of
// making the conversion undefined.
int32_t SaturatingInt(float value)
{
  // NaN fails both comparisons below and would otherwise reach the cast.
  if (std::isnan(value))
    return 0;
  // INT32_MAX has no exact float, so the bound is 2^31 itself; -2^31 is exact and still fits,
  // hence the strict test below.
  if (value >= 2147483648.0f)
    return std::numeric_limits<int32_t>::max();
  if (value < -2147483648.0f)
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}
} // namespace

int32_t MapCoordinateToThousandths(float value)
{
  // Halves round upwards, also below zero: 0.0625 gives 63, -0.0625 gives -62.
  const float scaled = value * 1000.0f + 0.5f;
  return SaturatingInt(std::floor(scaled));
}

int32_t TruncateMapCoordinate(float value) { return SaturatingInt(value); }

CPoint<int32_t> CMapPoint::ToIntPoint() const { return {TruncateMapCoordinate(x), TruncateMapCoordinate(y)}; }

void CMapPoint::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_X, CFixedPoint::FromRaw(MapCoordinateToThousandths(x)));
  writer.WriteMember(KEYWORD_Y, CFixedPoint::FromRaw(MapCoordinateToThousandths(y)));
}

void CMapPoint::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_X:
    reader.ReadFloat(x);
    break;
  case KEYWORD_Y:
    reader.ReadFloat(y);
    break;
  default:
    CPersistent::ReadMember(reader, key);
    break;
  }
}
