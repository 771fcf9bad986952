// CPoint: a pair of coordinates.
#pragma once

template <typename T>
class CPoint
{
public:
  constexpr CPoint() = default;
  constexpr CPoint(T px, T py) : x(px), y(py) {}
  constexpr bool operator==(const CPoint& other) const = default;

  T x{};
  T y{};
};
