// CMapPoint: a point on the map in map pixels (x to the right, y downwards; y is z in 3D), written in the
// data language as "x" and "y" in thousandths.
#pragma once

#include "core/point.h"
#include "gfx/vectormath.h"
#include "script/persistent.h"

class CMapPoint : public CPersistent
{
public:
  CMapPoint() = default;
  CMapPoint(float px, float py) : x(px), y(py) {}
  explicit CMapPoint(const CPoint<int32_t>& point) { SetFromInts(point); }
  CMapPoint(const CMapPoint&) = default;
  CMapPoint& operator=(const CMapPoint&) = default;

  void Assign(const CMapPoint& other)
  {
    x = other.x;
    y = other.y;
  }
  void SetFromInts(const CPoint<int32_t>& point)
  {
    x = static_cast<float>(point.x);
    y = static_cast<float>(point.y);
  }
  // Both coordinates exactly equal.
  bool operator==(const CMapPoint& other) const { return x == other.x && y == other.y; }
  // Truncated towards zero (saturating at the ends of the 32-bit range).
  CPoint<int32_t> ToIntPoint() const;
  // The point lifted to the map's fixed height: (x, 0.52, y).
  Vector3 ToVector() const { return {x, 0.52f, y}; }

  // "x" and "y" as fixed-point values: floor(v × 1000 + 0.5) in single precision.
  void WriteMembers(ScriptWriter& writer) const override;
  // "x" and "y" as floats; any other key goes to the base.
  void ReadMember(ScriptReader& reader, int32_t key) override;

  float x = 0.0f;
  float y = 0.0f;
};

// floor(v × 1000 + 0.5) computed in single precision, as thousandths (saturating at the 32-bit range).
int32_t MapCoordinateToThousandths(float value);
// Truncation towards zero, saturating at the 32-bit range; NaN gives 0.
int32_t TruncateMapCoordinate(float value);
