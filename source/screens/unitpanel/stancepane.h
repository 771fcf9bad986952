// CStancePane: the single-unit panel's block "unitpanel_stances" of a top-level unit run by this machine's military
// AI: the land, air and naval stances of its plan on three buttons, each opening its stance window, the share of
// its objectives the player holds, and the unit types its AI still wants. The stance windows are the pane's.
#pragma once

#include "gui/observers.h"
#include "screens/country/buttonbindings.h"
#include "screens/unitpanel/stancewindow.h"
#include "screens/unitpanel/unitviewbaseentry.h"

#include <array>
#include <memory>
#include <vector>

class CInGameIdler;

class CStancePane : public CUnitViewBaseEntry
{
public:
  static constexpr const char* TEMPLATE = "unitpanel_stances";
  // Types of a needs row.
  static constexpr int32_t TYPES_PER_ROW = 8;

  CStancePane(CInGameIdler& controller, const CUnit& unit);
  ~CStancePane() override;

  // The stances' names, the buttons enabled unless an agent above the unit runs it, the objective share.
  void Refresh() override;
  void BuildToolTip(SToolTipText& result, const CGuiObject* element) override;
  // The needs list made anew, then the window shown.
  void Show() override;
  // The open stance window closed first.
  void Hide() override;
  // An open stance window claims every element.
  bool OwnsElement(const CGuiObject* element) const override;

  // The open windows closed, then the one of the kind opened at "unit_stance".
  void OpenStanceWindow(EStanceKind kind);
  // A land stance goes to the unit's own agent, which posts it; an air or naval one is posted for the unit. The
  // window of the kind closes either way.
  void ChooseStance(EStanceKind kind, int32_t stance);
  CStanceWindow* GetStanceWindow(EStanceKind kind) const { return m_Windows[kind].get(); }
  CGuiListbox* GetNeedsList() const;
  // The player's wanted count of each type after the queue's orders for the unit, as last shown.
  const std::vector<int32_t>& GetNeeds() const { return m_Needs; }
  CUnit* GetUnit() const { return m_Unit.Resolve(); }

private:
  void OnLandStance() { OpenStanceWindow(STANCE_LAND); }
  void OnAirStance() { OpenStanceWindow(STANCE_AIR); }
  void OnNavalStance() { OpenStanceWindow(STANCE_NAVAL); }
  // A window is closed from its own row's button: it is hidden then and deleted at the pane's next step.
  void CloseStanceWindow(EStanceKind kind);
  void FillNeedsList();

  std::vector<int32_t> m_Needs;
  std::array<std::unique_ptr<CStanceWindow>, STANCE_KINDS> m_Windows;
  std::vector<std::unique_ptr<CStanceWindow>> m_Closed;
  CButtonObserverGlue<CStancePane> m_Land{this, &CStancePane::OnLandStance};
  CButtonObserverGlue<CStancePane> m_Air{this, &CStancePane::OnAirStance};
  CButtonObserverGlue<CStancePane> m_Naval{this, &CStancePane::OnNavalStance};
  SUnitReference m_Unit;
  CInGameIdler& m_Controller;
  CButtonBindings m_Bindings;
};
