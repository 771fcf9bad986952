// CMultiUnitPanel: while two or more units are selected, the window "multiunit_panel" lists a view of each in the
// compact layout, in the selection's order, whose buttons take it out of the selection or keep it alone; its own
// controls act on the whole selection by command: merging, the reorganisation panel for two, loading onto a fleet
// in port, and the five flags, set on every unit as the first unit's opposite. Its check boxes follow the first
// unit without telling their observers, so a refresh posts nothing.
#pragma once

#include "gui/observers.h"
#include "ingame/tooltiptext.h"
#include "screens/country/buttonbindings.h"
#include "screens/unitpanel/checkboxbindings.h"
#include "commands/unitordercommands.h"
#include "script/id.h"

#include <cstdint>
#include <vector>

class CFixedWindow;
class CGuiListbox;
class CGuiObject;
class CInGameIdler;
class CUnit;
class CUnitView;

class CMultiUnitPanel
{
public:
  static constexpr const char* TEMPLATE = "multiunit_panel";

  explicit CMultiUnitPanel(CInGameIdler& owner);
  CMultiUnitPanel(const CMultiUnitPanel&) = delete;
  CMultiUnitPanel& operator=(const CMultiUnitPanel&) = delete;
  ~CMultiUnitPanel();

  // The frame's step: with two or more units selected the rows follow the selection and refresh; else hidden.
  void Update();
  void Hide();
  bool IsVisible() const;
  CFixedWindow* GetWindow() const { return m_Window; }
  CGuiListbox* GetList() const;
  int32_t GetViewCount() const;
  CUnitView* GetView(int32_t index) const;

  // The title, the controls' enabled states and the check boxes from the selection.
  void RefreshControls();
  bool OwnsElement(const CGuiObject* element) const;
  SToolTipText BuildToolTip(const CGuiObject* element) const;
  // The fleet in the units' port with room for all of them that may take the last; null for none.
  const CUnit* FindTransportFleet() const;

  // Nothing while a selected unit or one above it is automated.
  void OnMerge();
  void OnReorganise();
  void OnLoadOntoFleet();
  void OnClose();
  void OnTogglePrioritize() { ToggleFlag(UNIT_FLAG_PRIORITIZED); }
  void OnToggleReinforce() { ToggleFlag(UNIT_FLAG_REINFORCE); }
  void OnToggleUpgrade() { ToggleFlag(UNIT_FLAG_UPGRADE); }
  void OnToggleVictoryOrWalhalla() { ToggleFlag(UNIT_FLAG_VICTORY_OR_WALHALLA); }
  void OnToggleScorchedEarth() { ToggleFlag(UNIT_FLAG_SCORCHED_EARTH); }

private:
  // The selected units' ids in the selection's order.
  std::vector<CID> SelectedUnits() const;
  std::vector<CUnit*> SelectedUnitObjects() const;
  // The flag's toggle for each selected unit whose flag is the first unit's.
  void ToggleFlag(EUnitFlag flag);

  CInGameIdler& m_Owner;
  CFixedWindow* m_Window = nullptr;
  std::vector<CID> m_Shown;
  CButtonObserverGlue<CMultiUnitPanel> m_Merge{this, &CMultiUnitPanel::OnMerge};
  CButtonObserverGlue<CMultiUnitPanel> m_Reorganise{this, &CMultiUnitPanel::OnReorganise};
  CButtonObserverGlue<CMultiUnitPanel> m_Load{this, &CMultiUnitPanel::OnLoadOntoFleet};
  CButtonObserverGlue<CMultiUnitPanel> m_Close{this, &CMultiUnitPanel::OnClose};
  CCheckBoxObserverGlue<CMultiUnitPanel> m_Prioritize{this, nullptr, &CMultiUnitPanel::OnTogglePrioritize,
                                                      &CMultiUnitPanel::OnTogglePrioritize, nullptr, nullptr, nullptr};
  CCheckBoxObserverGlue<CMultiUnitPanel> m_Reinforce{this, nullptr, &CMultiUnitPanel::OnToggleReinforce,
                                                     &CMultiUnitPanel::OnToggleReinforce, nullptr, nullptr, nullptr};
  CCheckBoxObserverGlue<CMultiUnitPanel> m_Upgrade{this, nullptr, &CMultiUnitPanel::OnToggleUpgrade,
                                                   &CMultiUnitPanel::OnToggleUpgrade, nullptr, nullptr, nullptr};
  CCheckBoxObserverGlue<CMultiUnitPanel> m_Walhalla{this, nullptr, &CMultiUnitPanel::OnToggleVictoryOrWalhalla,
                                                    &CMultiUnitPanel::OnToggleVictoryOrWalhalla, nullptr, nullptr,
                                                    nullptr};
  CCheckBoxObserverGlue<CMultiUnitPanel> m_ScorchedEarth{this, nullptr, &CMultiUnitPanel::OnToggleScorchedEarth,
                                                         &CMultiUnitPanel::OnToggleScorchedEarth, nullptr, nullptr,
                                                         nullptr};
  CButtonBindings m_Bindings;
  CCheckBoxBindings m_Boxes;
};
