// CAIProductionMinister: the country AI's minister of production.
#pragma once

#include "ai/aiministers.h"

class CAIProductionMinister : public CAIMinister
{
public:
  explicit CAIProductionMinister(CTorAI& owner) : CAIMinister(owner, FRONT_CATEGORIES, START_TICKS) {}
};
