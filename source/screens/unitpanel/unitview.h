// CUnitView: the view of one selected unit, in the full layout "unitpanel" inside the single-unit panel or in the
// compact layout "multiunit_select" while two or more objects are selected: counter, name, strength, bars,
// activity, supplies, order, supply origin, figures and leader, with the buttons that take the unit out of the
// selection or make it the only one, cancel its order, centre the map on it and open its leader selection. Every
// change to the game is a command; the selection goes through the controller.
#pragma once

#include "gui/observers.h"
#include "screens/country/buttonbindings.h"
#include "screens/unitpanel/unitviewbaseentry.h"

#include <memory>

class CInGameIdler;
class CLeaderAssignmentPanel;

class CUnitView : public CUnitViewBaseEntry
{
public:
  static constexpr const char* FULL_TEMPLATE = "unitpanel";
  static constexpr const char* COMPACT_TEMPLATE = "multiunit_select";
  // Below this share of its maximum equipment a unit that is not wholly soft shows its warning.
  static constexpr float LOW_EQUIPMENT = 0.15f;

  // single: the view of the single-unit panel (1) or of the controller's column (0).
  CUnitView(const CUnit& unit, CInGameIdler& owner, bool single);
  // A name edited in the full layout is posted as the unit's new one.
  ~CUnitView() override;

  CUnit* GetUnit() const { return m_Unit.Resolve(); }
  // The layout for the number of selected objects: the full one below 2, the compact one from 2; crossing rebuilds
  // the window, the compact one where the full one stood unless that was (0, 0).
  void SetLayout(int32_t count);
  // Nothing while hidden or once the unit is gone.
  void Refresh() override;
  void BuildToolTip(SToolTipText& result, const CGuiObject* element) override;
  // "unitstrength"'s tooltip: a land unit's total and each sub-unit's men; another unit's hurt ships or wings, or
  // that all are fit.
  static CString StrengthToolTip(const CUnit& unit);
  // The view's own window, which a change of layout replaces: every row operation goes to it.
  CFixedWindow* GetWindow() const { return m_Window; }
  // Shown and refreshed; hidden.
  void Show() override;
  void ShowFrame() override;
  void Hide() override;
  void HideFrame() override;
  void SetScope(const CString& scope) override;
  void SetPosition(uint32_t packed) override;
  void SetDepth(float depth) override;
  void DestroyWindow() override;
  uint32_t GetSize() const override;
  uint32_t GetPosition() const override;
  void SetParentObject(C2dObject* parent) override;
  C2dObject* GetParentObject() const override;
  void BringToFront() override;
  bool Contains(const CGuiObject* object) const override;

  bool IsSingleLayout() const { return m_SingleLayout; }
  int32_t GetShownCount() const { return m_ShownCount; }
  CLeaderAssignmentPanel* GetLeaderPanel() const { return m_LeaderPanel.get(); }
  // The leader button's rule: no lent unit, none retreating or fighting, no fleet at sea, none in an enemy's
  // province and no land unit aboard a fleet.
  bool IsLeaderButtonEnabled(const CUnit& unit) const;

  void OnRemoveFromSelection();
  void OnSelectOnlyThis();
  void OnCancelOrder();
  void OnLeaderButton() { OpenLeaderSelection(); }
  // The open leader selection goes and a new one opens for the unit.
  void OpenLeaderSelection();
  void OnGotoLocation();

private:
  void BindLayout();
  void RefreshFull(const CUnit& unit);
  // The name typed in the full layout, posted when it changed and is not empty.
  void PostRename();

  CFixedWindow* m_Window = nullptr;
  SUnitReference m_Unit;
  CInGameIdler& m_Owner;
  bool m_SingleLayout;
  int32_t m_ShownCount = 2;
  float m_Depth = 0.0f;
  std::unique_ptr<CLeaderAssignmentPanel> m_LeaderPanel;
  CButtonObserverGlue<CUnitView> m_Remove{this, &CUnitView::OnRemoveFromSelection};
  CButtonObserverGlue<CUnitView> m_OnlyThis{this, &CUnitView::OnSelectOnlyThis};
  CButtonObserverGlue<CUnitView> m_CancelOrder{this, &CUnitView::OnCancelOrder};
  CButtonObserverGlue<CUnitView> m_Leader{this, &CUnitView::OnLeaderButton};
  CButtonObserverGlue<CUnitView> m_Location{this, &CUnitView::OnGotoLocation};
  CButtonBindings m_Bindings;
};
