// What an agent's passes read of its own lists and of the game again and again, kept between passes: each part
// names the version of what it was read from, and a part whose version moved is read afresh. Machine-local, never
// saved: a loaded game's agents read everything at their first pass.
#pragma once

#include "ai/aiunit.h"

#include <cstdint>
#include <vector>

class CProvince;

struct CAIUnit::SKeptReads
{
  // The enemy border in the list's order, side by side: the estimates of every pass walk it whole, and each list
  // node is a wait of its own. The version moves with every write of the list.
  std::vector<CProvince*> enemyBorder;
  uint64_t enemyBorderVersion = 0;
};
