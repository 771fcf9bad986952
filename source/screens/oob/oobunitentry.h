// COOBUnitEntry: one row of the order-of-battle browser: a list item bound to a unit of the player's country and
// a depth in the tree. Its plate selects the unit and centres the map on it, its expand button opens or closes
// the unit's children, and an army's five boxes toggle its standing flags by command; each box then shows the
// flag the command left, so a refused one reverts on the next frame. The browser's pool keeps rows for reuse.
#pragma once

#include "gui/listbox.h"
#include "gui/observers.h"
#include "script/id.h"

#include <cstdint>

class CFixedWindow;
class CInGameIdler;
class COOBBrowserView;
class CUnit;

class COOBUnitEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "oob_unit_entry";
  static constexpr int32_t INDENT = 10;

  COOBUnitEntry(CInGameIdler& owner, COOBBrowserView& browser);
  ~COOBUnitEntry() override;

  // Bound to the unit (none for null) at the depth; the next visible frame places and fills the row.
  void SetUnit(const CUnit* unit, int32_t depth);
  // The contents indented by the depth and filled.
  void Reposition();
  // A visible row's frame: placed when it must be, the plate highlighted for the selected unit, the details
  // refilled while the unit exists.
  void Update(const CUnit* selected);
  // The expand button's frame; shown only for a unit with children.
  void SetExpanded(bool expanded);

  // The row's unit looked up by its id: null once it has gone.
  CUnit* GetUnit() const;
  const CID& GetUnitId() const { return m_Unit; }
  int32_t GetDepth() const { return m_Depth; }
  CFixedWindow* GetActualEntry() const { return m_Actual; }

  void OnExpand();
  void OnSelect();
  void OnPrioritize();
  void OnReinforce();
  void OnUpgrade();
  void OnVictoryOrWalhalla();
  void OnScorchedEarth();

private:
  CInGameIdler& m_Owner;
  COOBBrowserView& m_Browser;
  CFixedWindow* m_Actual = nullptr;
  CID m_Unit;
  int32_t m_Depth = 0;
  bool m_NeedsRepositioning = false;
  CButtonObserverGlue<COOBUnitEntry> m_ExpandObserver;
  CButtonObserverGlue<COOBUnitEntry> m_PlateObserver;
  CCheckBoxObserverGlue<COOBUnitEntry> m_PrioObserver;
  CCheckBoxObserverGlue<COOBUnitEntry> m_ReinforceObserver;
  CCheckBoxObserverGlue<COOBUnitEntry> m_UpgradeObserver;
  CCheckBoxObserverGlue<COOBUnitEntry> m_WalhallaObserver;
  CCheckBoxObserverGlue<COOBUnitEntry> m_ScorchedObserver;
};
