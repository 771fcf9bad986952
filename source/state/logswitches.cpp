#include "state/logswitches.h"

#include "log/logcategories.h"
#include "config/settings.h"

bool IsLogCategoryEnabled(uint32_t category)
{
  const CSystemSettings& settings = GetCurrentSettings();
  switch (category)
  {
  case LOG_WORKFORCE:
  case LOG_DISSENT:
  case LOG_TECHNOLOGY:
  case LOG_VAK_DEBUG:
    return settings.IsDebugLog();
  case LOG_COMBAT:
  case LOG_NAVAL_COMBAT:
    return settings.IsCombatLog();
  case LOG_INCOME:
    return settings.IsIncomeLog();
  case LOG_SUPPLY_FUEL:
    return settings.IsLogisticsLog();
  case LOG_AI:
    return settings.IsAiLog();
  case LOG_REVOLT_RANDOM:
    return settings.IsRevoltLog();
  default:
    return true;
  }
}
