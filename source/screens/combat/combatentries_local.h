// The arithmetic that the combat view's entries share: thousandths ratios, bars in whole percent and the two
// strength parts weighed by softness.
#pragma once

#include "core/fixedpoint.h"

#include <cmath>
#include <cstdint>

namespace combatview
{
// a × 1000 / b in thousandths, -1 for a maximum of 0.
inline int32_t Ratio(CFixedPoint a, CFixedPoint b)
{
  if (b.GetRaw() == 0)
    return -1;
  return static_cast<int32_t>(int64_t{a.GetRaw()} * 1000 / b.GetRaw());
}

// A thousandths ratio as a bar's whole percent: 1000 gives 100.
inline int32_t Bar(int32_t ratio) { return static_cast<int32_t>(int64_t{ratio} * 100000 / 1000 / 1000); }

// The manpower part of a combined bar in thousandths of a percent.
inline int64_t ManpowerPart(int32_t manpowerRatio, int32_t softness)
{
  return int64_t{manpowerRatio} * (int64_t{softness} * 100) / 1000;
}

// The land entry's equipment part: the rest of the softness.
inline int64_t EquipmentPart(int32_t equipmentRatio, int32_t softness)
{
  return int64_t{equipmentRatio} * ((1000 - int64_t{softness}) * 100) / 1000;
}

// The ships' and wings' equipment weight, worked out in single precision as the view always has.
inline int32_t FloatEquipmentWeight(int32_t softness)
{
  const float weight = static_cast<float>((1.0F - static_cast<float>(softness) / 1000.0F) * 100.0F) + 0.0005F;
  return static_cast<int32_t>(std::floor(weight * 1000.0F));
}
} // namespace combatview

#include "gui/fixedwindow.h"
#include "gui/icon.h"

namespace combatview
{
inline void SetIconFrame(const CFixedWindow* window, const char* name, int32_t frame)
{
  if (CIcon* icon = window != nullptr ? window->GetIcon(name) : nullptr)
    icon->SetFrame(frame);
}
} // namespace combatview
