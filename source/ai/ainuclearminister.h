// CAINuclearMinister: the country AI's minister of the nuclear forces.
#pragma once

#include "ai/aiministers.h"

#include <cstdint>

class CAINuclearMinister : public CAIMinister
{
public:
  explicit CAINuclearMinister(CTorAI& owner) : CAIMinister(owner, {}, START_TICKS) {}

  // Every pass; at the first pass of a game day on which the country has both launch platforms and warheads,
  // the nuclear script is handed the minister and whether the computer runs the country. A day whose script
  // failed counts as done.
  void OnTick() override;

private:
  // The day of the month (from 0) of the last daily run; not saved, so a loaded game runs on its first pass.
  int32_t m_LastDay = -1;
};
