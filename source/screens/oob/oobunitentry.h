// COOBUnitEntry: one row of the order-of-battle browser: a list item bound to a unit of the player's country and
// a depth in the tree. Its plate selects the unit and centres the map on it, its expand button opens or closes
// the unit's children, and an army's five boxes toggle its standing flags by command; each box then shows the
// flag the command left, so a refused one reverts on the next frame. The browser's pool keeps rows for reuse.
#pragma once

#include "core/point.h"
#include "gui/listbox.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"
#include "script/id.h"

#include <array>
#include <cstdint>

class CFixedWindow;
class CInGameIdler;
class CLeader;
class COOBBrowserView;
class CSubUnit;
class CUnit;

// The units under the unit's command at every depth, counted by kind (5 for any other).
std::array<int32_t, 6> CountChildUnitsByKind(const CUnit& unit);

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
  // A visible row's frame: placed when it must be; during a drag the hover feedback of what is dragged, else the
  // plate highlighted for the selected unit and the details refilled while the unit exists.
  void Update(const CPoint<int32_t>& mouse, const CUnit* draggedUnit, const CUnit* selected,
              const CSubUnit* draggedSubUnit, const CLeader* draggedLeader, float seconds);
  // The row's window strictly holds the point.
  bool IsMouseOver(const CPoint<int32_t>& mouse) const;
  // Over the row: the unit's leader, name, place and own sub-units by type in the first text, what it commands
  // in the second (nothing for a gone unit); false off the row.
  bool GetToolTip(const CPoint<int32_t>& mouse, SToolTipText& tip) const;
  // The plate highlighted where the dragged object could go; a row rested on for over a second opens.
  void UpdateUnitDragHover(const CPoint<int32_t>& mouse, const CUnit& dragged, float seconds);
  void UpdateSubUnitDragHover(const CPoint<int32_t>& mouse, const CSubUnit& dragged, float seconds);
  void UpdateLeaderDragHover(const CPoint<int32_t>& mouse, const CLeader& dragged, float seconds);
  // The expand button's frame; shown only for a unit with children.
  void SetExpanded(bool expanded);

  // The row's unit looked up by its id: null once it has gone.
  CUnit* GetUnit() const;
  const CID& GetUnitId() const { return m_Unit; }
  int32_t GetDepth() const { return m_Depth; }
  CFixedWindow* GetActualEntry() const { return m_Actual; }

  void OnExpand();
  void OnSelect();
  // The plate pressed: the unit's drag begins.
  void OnDrag();
  void OnPrioritize();
  void OnReinforce();
  void OnUpgrade();
  void OnVictoryOrWalhalla();
  void OnScorchedEarth();
  // A theatre's "ai_chkbox": the unit handed to this machine's military AI or taken back from it, no command; the
  // box follows on the next refresh.
  void OnAIControl();

private:
  // The expand button's, the plate's and the five flag boxes' observers on their elements, or off them.
  void BindObservers(bool bind);
  // The hover time while the mouse is over the row during a drag; over a second it opens a collapsed row.
  void RestOn(bool over, float seconds);

  CInGameIdler& m_Owner;
  COOBBrowserView& m_Browser;
  CFixedWindow* m_Actual = nullptr;
  CID m_Unit;
  int32_t m_Depth = 0;
  bool m_NeedsRepositioning = false;
  float m_HoverTime = 0.0f;
  CButtonObserverGlue<COOBUnitEntry> m_ExpandObserver;
  CButtonObserverGlue<COOBUnitEntry> m_PlateObserver;
  CCheckBoxObserverGlue<COOBUnitEntry> m_PrioObserver;
  CCheckBoxObserverGlue<COOBUnitEntry> m_ReinforceObserver;
  CCheckBoxObserverGlue<COOBUnitEntry> m_UpgradeObserver;
  CCheckBoxObserverGlue<COOBUnitEntry> m_WalhallaObserver;
  CCheckBoxObserverGlue<COOBUnitEntry> m_ScorchedObserver;
  CCheckBoxObserverGlue<COOBUnitEntry> m_AIObserver;
};
