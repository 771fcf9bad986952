// One question or request of the scripted tutorial to the in-game screen: what is asked, of which tutorial
// subject (a view, a kind of selection, a map mode), with a province id or a unit name.
#pragma once

#include "core/string.h"

#include <cstdint>

struct STutorialRequest
{
  int32_t kind = 0;
  int32_t subject = 0;
  // A province id (conditions).
  int32_t number = 0;
  // A province id (actions).
  int32_t value = 0;
  // A unit name.
  CString text;
};
