// Which of the game's switched log categories are written: the debug, combat, income, logistics, AI and
// revolt lines follow the yes/no log settings of "settings.txt" (all no by default); every other category
// is always written. Writers ask before they open a line of a switched category.
#pragma once

#include <cstdint>

bool IsLogCategoryEnabled(uint32_t category);
