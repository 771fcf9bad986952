/*
 * Decides whether a log category is wanted by mapping it to a switch and then asking either the
 * live settings or a copy kept per thread. The first scope opened on a thread fills that copy,
 * nested scopes only raise a depth count, and the live settings answer again once the count is
 * back to 0.
 */
#include "state/logswitches.h"

#include "log/logcategories.h"
#include "config/settings.h"

#include <array>
#include <cstddef>

namespace
{
// The settings' switches, and the categories no switch holds.
enum ESwitch : size_t
{
  SWITCH_DEBUG,
  SWITCH_COMBAT,
  SWITCH_INCOME,
  SWITCH_LOGISTICS,
  SWITCH_AI,
  SWITCH_REVOLT,
  SWITCH_COUNT,
  // Equal to the count and so no index of the kept array: IsLogCategoryEnabled must return before
  // it indexes with this.
  ALWAYS_WRITTEN = SWITCH_COUNT,
};

ESwitch SwitchOf(uint32_t category)
{
  switch (category)
  {
  case LOG_WORKFORCE:
  case LOG_DISSENT:
  case LOG_TECHNOLOGY:
  case LOG_VAK_DEBUG:
    return SWITCH_DEBUG;
  case LOG_COMBAT:
  case LOG_NAVAL_COMBAT:
    return SWITCH_COMBAT;
  case LOG_INCOME:
    return SWITCH_INCOME;
  case LOG_SUPPLY_FUEL:
    return SWITCH_LOGISTICS;
  case LOG_AI:
    return SWITCH_AI;
  case LOG_REVOLT_RANDOM:
    return SWITCH_REVOLT;
  default:
    return ALWAYS_WRITTEN;
  }
}

// What this machine's settings say of the switch.
bool IsSwitchedOn(ESwitch which)
{
  const CSystemSettings& settings = GetCurrentSettings();
  switch (which)
  {
  case SWITCH_DEBUG: return settings.IsDebugLog();
  case SWITCH_COMBAT: return settings.IsCombatLog();
  case SWITCH_INCOME: return settings.IsIncomeLog();
  case SWITCH_LOGISTICS: return settings.IsLogisticsLog();
  case SWITCH_AI: return settings.IsAiLog();
  case SWITCH_REVOLT: return settings.IsRevoltLog();
  default: return true;
  }
}

struct SKeptSwitches
{
  int32_t depth = 0;
  std::array<bool, SWITCH_COUNT> on{};
};

thread_local SKeptSwitches t_Kept;
} // namespace

bool IsLogCategoryEnabled(uint32_t category)
{
  const ESwitch which = SwitchOf(category);
  if (which == ALWAYS_WRITTEN)
    return true;
  const SKeptSwitches& kept = t_Kept;
  return kept.depth != 0 ? kept.on[which] : IsSwitchedOn(which);
}

CLogSwitchesScope::CLogSwitchesScope()
{
  SKeptSwitches& kept = t_Kept;
  // The depth rises before the early return because the destructor lowers it unconditionally; a
  // second scope takes it from 1 to 2 and leaves the copy alone.
  if (kept.depth++ != 0)
    return;
  for (size_t which = 0; which < SWITCH_COUNT; ++which)
    kept.on[which] = IsSwitchedOn(static_cast<ESwitch>(which));
}

CLogSwitchesScope::~CLogSwitchesScope() { --t_Kept.depth; }
