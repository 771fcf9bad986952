/*
 * Turns a list of values into slices and finds the slice under a point by summing the shares in
 * order, so HitTest needs shares of 100, as Normalise makes them.
 */
#include "gui/piechart.h"

#include <cmath>
#include <numbers>

void CPieChart::SetSlices(const std::vector<SChartSlice>& entries, bool normalise)
{
  m_Slices.clear();
  for (const SChartSlice& entry : entries)
    m_Slices.push_back({entry.value, entry.colour, static_cast<int32_t>(m_Slices.size())});
  if (normalise)
    Normalise();
}

void CPieChart::Normalise()
{
  float sum = 0.0f;
  for (SSlice& slice : m_Slices)
  {
    if (slice.value < 0.4f)
      slice.value = 0.0f;
    sum += slice.value;
  }
  if (m_Slices.empty() || sum == 0.0f)
    return;
  // Values 0.3, 1 and 3 become 0, 1 and 3 with sum 4, then 0, 25 and the rest, 75.
  float before = 0.0f;
  for (size_t i = 0; i + 1 < m_Slices.size(); ++i)
  {
    m_Slices[i].value = m_Slices[i].value / sum * 100.0f;
    before += m_Slices[i].value;
  }
  const float rest = 100.0f - before;
  m_Slices.back().value = rest < 0.0f ? 0.0f : rest;
}

bool CPieChart::HitTest(float dx, float dy, float radius, int32_t& index, float& value) const
{
  if (radius <= std::sqrt(dx * dx + dy * dy))
    return false;
  constexpr float PI = std::numbers::pi_v<float>;
  float angle = std::atan2(std::fabs(dy), std::fabs(dx));
  // The first-quadrant angle is unfolded by sign: (-1, -1) gives 45, then 225 degrees, a share of
  // 62.5.
  if (dx < 0.0f)
    angle = dy >= 0.0f ? PI - angle : PI + angle;
  else if (dy < 0.0f)
    angle = 2.0f * PI - angle;
  const float share = angle / (2.0f * PI) * 100.0f;
  float sum = 0.0f;
  for (const SSlice& slice : m_Slices)
  {
    sum += slice.value;
    // Strictly greater, so a slice of 0 is never hit.
    if (sum > share)
    {
      index = slice.index;
      value = slice.value;
      return true;
    }
  }
  return false;
}
