// SUnitAIRecord: what the country AI notes of one unit for itself: its attack score and open threats, whether it
// stands in reserve or as a garrison, and an army's objectives as the AI works through them. Kept on the machine
// that runs the AI, by unit id; neither saved nor in any checksum, and read by AI code alone.
#pragma once

#include "unit/unitplan.h"

#include <vector>

struct SUnitAIRecord
{
  float attackScore = 0.0f;
  float openThreats = 0.0f;
  bool reserve = false;
  bool garrison = false;
  std::vector<CObjective> objectives;
};
