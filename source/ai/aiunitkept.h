// What an agent's passes read of its own lists and of the game again and again, kept between passes: each part
// names the version of what it was read from, and a part whose version moved is read afresh. Machine-local, never
// saved: a loaded game's agents read everything at their first pass.
#pragma once

#include "ai/aiunit.h"
#include "core/list.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <memory>
#include <vector>

class CProvince;

struct CAIUnit::SKeptReads
{
  // The enemy border in the list's order, side by side: the estimates of every pass walk it whole, and each list
  // node is a wait of its own. The version moves with every write of the list.
  std::vector<CProvince*> enemyBorder;
  uint64_t enemyBorderVersion = 0;
  // The area of operations the same way, taken again after every write of the list: the force needs, the
  // garrisons, the front weights and the headquarters search walk it, some once for each unit or candidate.
  std::vector<CProvince*> opsArea;
  void NoteOpsArea(const CList<CProvince*>& list) { Refill(opsArea, list); }

  // The copies as the walks read them: a build with assertions checks each against its list, so that a write
  // that missed its copy fails every test that reaches a walk.
  const std::vector<CProvince*>& EnemyBorder(const CList<CProvince*>& list) const
  {
    assert(Matches(enemyBorder, list));
    (void)list;
    return enemyBorder;
  }
  const std::vector<CProvince*>& OpsArea(const CList<CProvince*>& list) const
  {
    assert(Matches(opsArea, list));
    (void)list;
    return opsArea;
  }

  // The front's and the garrison values' records of the last weighing, for the next: each weighing runs again and
  // again, and a record made anew is an allocation.
  std::vector<std::unique_ptr<CFrontRecord>> spareRecords;
  // A record as a new one is, the last spare where one is left.
  std::unique_ptr<CFrontRecord> TakeRecord()
  {
    if (spareRecords.empty())
      return std::make_unique<CFrontRecord>();
    std::unique_ptr<CFrontRecord> record = std::move(spareRecords.back());
    spareRecords.pop_back();
    *record = CFrontRecord();
    return record;
  }

  static void Refill(std::vector<CProvince*>& dense, const CList<CProvince*>& list)
  {
    dense.clear();
    for (CProvince* province : list)
      dense.push_back(province);
  }
  // Contains of the list, on the copy.
  static bool Lists(const std::vector<CProvince*>& dense, const CProvince* province)
  {
    return std::find(dense.begin(), dense.end(), province) != dense.end();
  }
  static bool Matches(const std::vector<CProvince*>& dense, const CList<CProvince*>& list)
  {
    size_t at = 0;
    for (const CProvince* province : list)
      if (at >= dense.size() || dense[at++] != province)
        return false;
    return at == dense.size();
  }
};
