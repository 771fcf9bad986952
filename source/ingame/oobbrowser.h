// COOBBrowser: what game logic tells the order-of-battle browser: the units whose rows must be refilled and the
// units whose rows must move under their current parent. The references wait in two queues until the browser of
// the in-game screen takes them in its next update, open or closed; without such a browser nothing is kept.
#pragma once

#include "script/id.h"
#include "unit/unit.h"

#include <utility>
#include <vector>

class COOBBrowser
{
public:
  COOBBrowser(const COOBBrowser&) = delete;
  COOBBrowser& operator=(const COOBBrowser&) = delete;
  virtual ~COOBBrowser()
  {
    if (s_Current == this)
      s_Current = nullptr;
  }

  // The in-game screen's browser; null while there is none.
  static COOBBrowser* GetCurrent() { return s_Current; }

  // A null unit queues an empty reference, which the browser skips. The same unit may be queued again.
  void QueueUnitUpdate(const CUnit* unit) { m_Updates.push_back(unit != nullptr ? unit->GetId() : CID()); }
  void QueueUnitPlacement(const CUnit* unit) { m_Placements.push_back(unit != nullptr ? unit->GetId() : CID()); }

protected:
  // The newest browser is the one game logic reaches.
  COOBBrowser() { s_Current = this; }
  std::vector<CID> TakeUpdates() { return std::exchange(m_Updates, {}); }
  std::vector<CID> TakePlacements() { return std::exchange(m_Placements, {}); }

private:
  std::vector<CID> m_Updates;
  std::vector<CID> m_Placements;
  static inline COOBBrowser* s_Current = nullptr;
};
