// SToolTipText: what a tooltip builder hands the screen: the title (the main text), the text shown as a
// second block, a third text, the point it is shown at (packed, x low and y high) and a placement flag (0 puts
// the tooltip above the point).
#pragma once

#include "core/string.h"

#include <cstdint>

struct SToolTipText
{
  CString title;
  CString text;
  CString third;
  int32_t number = 0;
  int32_t flag = 1;
};
