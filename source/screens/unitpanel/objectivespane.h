// CObjectivesPane: the single-unit panel's block "unitpanel_objectives": the unit's objectives as text, handing an
// army or a theatre to this machine's military AI and back, letting that AI reorganise headquarters (by command),
// and the move of a division to the pool, or of a fleet or air unit to the reserve, through the demobilise question.
#pragma once

#include "gui/observers.h"
#include "screens/country/buttonbindings.h"
#include "screens/unitpanel/checkboxbindings.h"
#include "screens/unitpanel/unitviewbaseentry.h"

class CInGameIdler;

class CObjectivesPane : public CUnitViewBaseEntry
{
public:
  static constexpr const char* TEMPLATE = "unitpanel_objectives";

  CObjectivesPane(CInGameIdler& controller, const CUnit& unit);
  ~CObjectivesPane() override;

  // The window shown, "movetopool" hidden until the refresh shows it where it applies.
  void Show() override;
  // The check boxes set silently from the unit's automation and plan, the text, and "movetopool".
  void Refresh() override;
  void BuildToolTip(SToolTipText& result, const CGuiObject* element) override;

  // The topmost agent of the unit's chain removed from the player's country AI, or a new agent made for the unit;
  // this machine's own, no command. Nothing without a country AI.
  void OnToggleAutomation();
  // The same switch for any unit of the player's, as the order-of-battle browser's theatre rows offer it.
  static void ToggleAutomation(const CInGameIdler& controller, CUnit* unit);
  void OnToggleHqReorg();
  void OnMoveToPool();

  // Whether automation may be switched for the unit.
  static bool CanToggleAutomation(const CUnit& unit);
  CUnit* GetUnit() const { return m_Unit.Resolve(); }

private:
  CInGameIdler& m_Controller;
  SUnitReference m_Unit;
  CCheckBoxObserverGlue<CObjectivesPane> m_Automate{this, nullptr, &CObjectivesPane::OnToggleAutomation,
                                                    &CObjectivesPane::OnToggleAutomation, nullptr, nullptr, nullptr};
  CCheckBoxObserverGlue<CObjectivesPane> m_HqReorg{this, nullptr, &CObjectivesPane::OnToggleHqReorg,
                                                   &CObjectivesPane::OnToggleHqReorg, nullptr, nullptr, nullptr};
  CButtonObserverGlue<CObjectivesPane> m_MoveToPool{this, &CObjectivesPane::OnMoveToPool};
  CButtonBindings m_Bindings;
  CCheckBoxBindings m_Boxes;
};
