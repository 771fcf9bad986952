// The rows of the side bar's unit browsers: a unit row (its name, place and counter; its frame selects the unit and
// its expand button folds its children in or out) and a base row (a province's naval or air base and its level).
#pragma once

#include "gui/listbox.h"
#include "gui/observers.h"
#include "script/id.h"

#include <cstdint>
#include <set>

class CInGameIdler;
class CProvince;
class CUnit;

// Ids in the order of their type, then their number.
struct SIdOrder
{
  bool operator()(const CID& a, const CID& b) const
  {
    return a.GetType() != b.GetType() ? a.GetType() < b.GetType() : a.GetNumber() < b.GetNumber();
  }
};
// Which units' children the browsers list, by id: this machine's view, shared by the three browsers, kept while they
// rebuild, close and open.
using ExpandedUnits = std::set<CID, SIdOrder>;

class CUnitBrowserEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "unitbrowse_entry";
  static constexpr const char* OFFSET = "browser_offset";

  // indent: the row stands depth steps of "browser_offset" to the right (the army browser's rows).
  CUnitBrowserEntry(CInGameIdler* controller, ExpandedUnits& expanded, const CUnit* unit, int32_t depth, bool indent);
  ~CUnitBrowserEntry() override;

  // The expand button enabled only for a unit with children; the indentation. Nothing once the unit is gone.
  void Update();
  // The unit's children listed or not from the next refresh on.
  void ToggleExpanded();
  // The unit alone in the selection; the map stays where it is.
  void Select();

  const CID& GetUnitId() const { return m_UnitId; }
  int32_t GetDepth() const { return m_Depth; }

private:
  CUnit* Resolve() const;

  CButtonObserverGlue<CUnitBrowserEntry> m_ExpandObserver;
  CButtonObserverGlue<CUnitBrowserEntry> m_SelectObserver;
  CID m_UnitId;
  CInGameIdler* m_Controller;
  ExpandedUnits& m_Expanded;
  int32_t m_Depth;
  bool m_Indent;
};

class CBaseBrowserEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "basebrowse_entry";

  // naval: the naval base's building, else the air base's.
  CBaseBrowserEntry(CInGameIdler* controller, const CProvince& province, bool naval);

  // "<current, 2 decimals>/<maximum, whole, truncated>"; "0.00/0" without the building.
  static CString GetSizeText(const CProvince& province, bool naval);
};
