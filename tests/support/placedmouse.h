// Test helper: a mouse at a settable place, with the left button and a wheel turn of the test's choosing.
#pragma once

#include "system/mouse.h"

class CPlacedMouse : public CNullMouse
{
public:
  CPoint<int32_t> GetPosition() override { return position; }
  bool IsLeftDown() override { return left; }
  int32_t GetWheel() override { return wheel; }

  CPoint<int32_t> position;
  bool left = false;
  int32_t wheel = 0;
};
