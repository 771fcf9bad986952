// Which of the game's switched log categories are written: the debug, combat, income, logistics, AI and
// revolt lines follow the yes/no log settings of "settings.txt" (all no by default); every other category
// is always written. Writers ask before they open a line of a switched category.
#pragma once

#include <cstdint>

bool IsLogCategoryEnabled(uint32_t category);

// While one is open on the thread, the switches are those read when the first one opened: a game day asks
// tens of thousands of times, and the settings change only between the game's steps.
class CLogSwitchesScope
{
public:
  CLogSwitchesScope();
  ~CLogSwitchesScope();
  CLogSwitchesScope(const CLogSwitchesScope&) = delete;
  CLogSwitchesScope& operator=(const CLogSwitchesScope&) = delete;
};
