// SToolTipText: what a tooltip builder hands the screen: the title (the main text), the text shown as a
// second block, a third text, a number and a flag.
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
