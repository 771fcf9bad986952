// CSupportPane: the single-unit panel's block "unitpanel_support" of the organisational actions on the unit:
// attach or detach, a higher headquarters, splitting off a new unit, disbanding, loading and unloading, and the five
// switches kept on the unit. Every change goes out as a command; the pane only mirrors the unit in its controls,
// setting its check boxes without telling their observers, so that a refresh never posts anything.
#pragma once

#include "gui/observers.h"
#include "screens/country/buttonbindings.h"
#include "screens/unitpanel/checkboxbindings.h"
#include "screens/unitpanel/unitattachmentpanel.h"
#include "screens/unitpanel/unitviewbaseentry.h"
#include "script/id.h"

#include <memory>

class CInGameIdler;
class CSingleUnitPanel;
class CUnit;

class CSupportPane : public CUnitViewBaseEntry
{
public:
  static constexpr const char* TEMPLATE = "unitpanel_support";

  CSupportPane(CInGameIdler& controller, const CUnit& unit);
  ~CSupportPane() override;

  // The window shown, the controls that never apply to the unit hidden, then refreshed.
  void Show() override;
  // Each control's visibility, enabled state and check from the unit; then a pending new unit, once it exists, is
  // attached beside the unit and selected with it for the reorganisation panel.
  void Refresh() override;
  void BuildToolTip(SToolTipText& result, const CGuiObject* element) override;

  // A land unit's fleet in its port that can take it, the first of the naval base's units; null for none.
  static const CUnit* FindTransportFleet(const CUnit& unit);
  // The rules of the controls, read from the game's state.
  static bool CanCreateHigher(const CUnit& unit);
  static bool CanDisband(const CUnit& unit);
  // Whether the unit may split off a new one with that many units selected.
  static bool CanSplit(const CUnit& unit, int32_t selected);
  static bool HasOnlyCarrierAirGroups(const CUnit& unit);

  void OnAttach();
  void OnDetach();
  void OnCreateHigher();
  void OnDisband();
  // Nothing while a new unit is awaited; else a new empty unit of the kind, under an id drawn here, is asked for.
  void OnNewUnit();
  void OnLoad();
  void OnUnload();
  void OnEditTheatre();
  void OnTogglePrioritize();
  void OnToggleReinforce();
  void OnToggleUpgrade();
  void OnToggleVictoryOrWalhalla();
  void OnToggleScorchedEarth();

  const CID& GetPendingUnit() const { return m_Pending; }
  // The panel the last "attach_button" opened; null before.
  CUnitAttachmentPanel* GetAttachmentPanel() const { return m_AttachmentPanel.get(); }
  CUnit* GetUnit() const { return m_Unit.Resolve(); }

private:
  void Post(std::unique_ptr<class CCommand> command) const;

  CInGameIdler& m_Controller;
  SUnitReference m_Unit;
  CID m_Pending;
  std::unique_ptr<CUnitAttachmentPanel> m_AttachmentPanel;
  CButtonObserverGlue<CSupportPane> m_Attach{this, &CSupportPane::OnAttach};
  CButtonObserverGlue<CSupportPane> m_Detach{this, &CSupportPane::OnDetach};
  CButtonObserverGlue<CSupportPane> m_Disband{this, &CSupportPane::OnDisband};
  CButtonObserverGlue<CSupportPane> m_NewUnit{this, &CSupportPane::OnNewUnit};
  CButtonObserverGlue<CSupportPane> m_Unload{this, &CSupportPane::OnUnload};
  CButtonObserverGlue<CSupportPane> m_Load{this, &CSupportPane::OnLoad};
  CButtonObserverGlue<CSupportPane> m_CreateHigher{this, &CSupportPane::OnCreateHigher};
  CButtonObserverGlue<CSupportPane> m_EditTheatre{this, &CSupportPane::OnEditTheatre};
  // A box's click checks or unchecks it; either way its toggle is posted.
  CCheckBoxObserverGlue<CSupportPane> m_Prioritize{this, nullptr, &CSupportPane::OnTogglePrioritize,
                                                   &CSupportPane::OnTogglePrioritize, nullptr, nullptr, nullptr};
  CCheckBoxObserverGlue<CSupportPane> m_Reinforce{this, nullptr, &CSupportPane::OnToggleReinforce,
                                                  &CSupportPane::OnToggleReinforce, nullptr, nullptr, nullptr};
  CCheckBoxObserverGlue<CSupportPane> m_Upgrade{this, nullptr, &CSupportPane::OnToggleUpgrade,
                                                &CSupportPane::OnToggleUpgrade, nullptr, nullptr, nullptr};
  CCheckBoxObserverGlue<CSupportPane> m_Walhalla{this, nullptr, &CSupportPane::OnToggleVictoryOrWalhalla,
                                                 &CSupportPane::OnToggleVictoryOrWalhalla, nullptr, nullptr, nullptr};
  CCheckBoxObserverGlue<CSupportPane> m_ScorchedEarth{this, nullptr, &CSupportPane::OnToggleScorchedEarth,
                                                      &CSupportPane::OnToggleScorchedEarth, nullptr, nullptr, nullptr};
  CButtonBindings m_Bindings;
  CCheckBoxBindings m_Boxes;
};
