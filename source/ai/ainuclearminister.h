// CAINuclearMinister: the country AI's minister of the nuclear forces.
#pragma once

#include "ai/aiministers.h"

class CAINuclearMinister : public CAIMinister
{
public:
  explicit CAINuclearMinister(CTorAI& owner) : CAIMinister(owner, {}, START_TICKS) {}
};
