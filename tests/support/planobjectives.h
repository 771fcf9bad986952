// Test helper: a plan's objectives as one line, "province/priority/hold or free/invasion " each, in order.
#pragma once

#include "unit/unitplan.h"

#include <string>

inline std::string ObjectivesText(const CUnitPlan& plan)
{
  std::string text;
  for (const CObjective& objective : plan.GetObjectives())
    text += std::to_string(objective.GetProvince()) + "/" + std::to_string(objective.GetPriority()) + "/" +
            (objective.IsHold() ? "hold" : "free") + "/" + std::to_string(objective.GetInvasion()) + " ";
  return text;
}
