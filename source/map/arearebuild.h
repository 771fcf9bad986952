// What the last rebuild of every owner area did: a whole build makes every area afresh; an update makes only the
// areas of the countries whose provinces changed hands and keeps the others, ending where a whole build would.
#pragma once

#include <cstdint>

struct SAreaRebuild
{
  bool whole = false;
  // The areas made new.
  int32_t made = 0;
};

SAreaRebuild GetLastAreaRebuild();
