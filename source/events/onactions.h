// COnActionTable: the on-actions by name. Until "on_actions.txt" is read there are no events to fire, so the
// table keeps a record of what was fired, which the callers' tests read.
#pragma once

#include "core/string.h"
#include "events/eventscope.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class COnActionTable
{
public:
  // Created on first use.
  static COnActionTable* Get();

  struct SFired
  {
    CString name;
    // FireAll (every event whose trigger holds) or Fire (the first).
    bool all;
    CEventScope scope;
  };
  void FireAll(const CString& name, const CEventScope& scope) { Record({name, true, scope}); }
  void Fire(const CString& name, const CEventScope& scope) { Record({name, false, scope}); }
  // The latest firings, at most RECORD_LIMIT of them.
  const std::vector<SFired>& GetFired() const { return m_Fired; }
  static constexpr size_t RECORD_LIMIT = 4096;
  // The game state's reset empties the record.
  void ClearFired() { m_Fired.clear(); }

private:
  COnActionTable() = default;
  // A long game changes hands often: the oldest half of the record goes when it is full.
  void Record(SFired fired)
  {
    if (m_Fired.size() >= RECORD_LIMIT)
      m_Fired.erase(m_Fired.begin(), m_Fired.begin() + RECORD_LIMIT / 2);
    // The record outlives the caller's scope.
    fired.scope.MakeOwnRoot();
    m_Fired.push_back(std::move(fired));
  }

  std::vector<SFired> m_Fired;
};
