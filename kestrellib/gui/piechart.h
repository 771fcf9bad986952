// CPieChart: a circle cut into coloured slices, one per value, which an icon shows in place of its sprite.
// Until it is drawn it keeps its slices and answers which one lies at an angle.
#pragma once

#include "gfx/color.h"

#include <cstdint>
#include <vector>

// One value of a chart and its colour.
struct SChartSlice
{
  float value = 0.0f;
  CColor colour;
};

class CPieChart
{
public:
  struct SSlice
  {
    float value;
    CColor colour;
    // The place in the list it was given in, from 0.
    int32_t index;
  };

  // The chart's slices become the entries, in order; only with normalise are they made shares of 100.
  void SetSlices(const std::vector<SChartSlice>& entries, bool normalise);
  // Values below 0.4 become 0, the others their percentage of the sum, the last the rest to 100 (never below 0).
  // A sum of 0 leaves every value 0.
  void Normalise();
  const std::vector<SSlice>& GetSlices() const { return m_Slices; }
  // The slice at (dx, dy) from the centre (y upwards) of a circle of the radius: the angle from the right,
  // counter-clockwise, against the shares summed in order (100 the full circle). False outside the circle, and
  // where the shares end before the angle.
  bool HitTest(float dx, float dy, float radius, int32_t& index, float& value) const;

private:
  std::vector<SSlice> m_Slices;
};
