// Test helper: the screen point at the middle of a button's drawn sprite, where a test's mouse clicks it.
#pragma once

#include "core/point.h"
#include "gui/button.h"

#include <cstdint>

inline CPoint<int32_t> ButtonCentre(const CButton& button)
{
  const uint32_t at = button.GetDrawnPosition();
  const uint32_t size = button.GetSpriteSize();
  return {static_cast<int16_t>(at & 0xFFFF) + static_cast<int32_t>(size & 0xFFFF) / 2,
          static_cast<int16_t>(at >> 16) + static_cast<int32_t>(size >> 16) / 2};
}
