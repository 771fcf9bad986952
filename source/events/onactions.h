// CEventScope: the country, the from-country and the province a script is evaluated for. COnActionTable:
// the on-actions by name. Until "on_actions.txt" is read there are no events to fire, so the table keeps a
// record of what was fired, which the callers' tests read.
#pragma once

#include "core/string.h"
#include "country/countrytag.h"

#include <cstdint>
#include <vector>

struct CEventScope
{
  CCountryTag country;
  CCountryTag fromCountry;
  int32_t province = 0;
};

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
  void FireAll(const CString& name, const CEventScope& scope) { m_Fired.push_back({name, true, scope}); }
  void Fire(const CString& name, const CEventScope& scope) { m_Fired.push_back({name, false, scope}); }
  const std::vector<SFired>& GetFired() const { return m_Fired; }
  // The game state's reset empties the record.
  void ClearFired() { m_Fired.clear(); }

private:
  COnActionTable() = default;
  std::vector<SFired> m_Fired;
};
