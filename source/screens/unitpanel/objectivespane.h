// CObjectivesPane: the single-unit panel's block "unitpanel_objectives": the unit's objectives as text, handing an
// army or a theatre to this machine's military AI and back, letting that AI reorganise headquarters (by command),
// and the move of a division to the pool, or of a fleet or air unit to the reserve, through the demobilise question.
// Its "paint_checkbox" switches the map into picking the automated unit's objectives; leaving that mode replaces
// the plan's objectives with the picked provinces by command.
#pragma once

#include "gui/observers.h"
#include "screens/country/buttonbindings.h"
#include "screens/unitpanel/checkboxbindings.h"
#include "screens/unitpanel/unitviewbaseentry.h"

#include <cstdint>
#include <memory>
#include <vector>

class CInGameIdler;
class CUnitArrow;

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
  // Entering: the map's tool collects clicked provinces in grey. Leaving: with any province picked, the plan's
  // objectives deleted and each picked province toggled on by command (nothing posted for none picked); the
  // tool released either way.
  void ToggleObjectiveMode();
  bool IsInObjectiveMode() const { return m_ObjectiveMode; }
  // What leaving the mode posts for the picked provinces: the plan's objectives deleted, then each province
  // toggled on; nothing for none.
  static void PostPickedObjectives(const CInGameIdler& controller, const CUnit& unit, const std::vector<int32_t>& picked);
  // While picking: the plan's land objectives as arrows, one main arrow for each group of objectives reachable
  // from a province the player controls, between the group's two provinces farthest apart, and a branch to every
  // other member from the main path's province nearest to it.
  void DrawObjectiveArrows();
  const std::vector<std::unique_ptr<CUnitArrow>>& GetObjectiveArrows() const { return m_ObjectiveArrows; }

  // Whether automation may be switched for the unit.
  static bool CanToggleAutomation(const CUnit& unit);
  CUnit* GetUnit() const { return m_Unit.Resolve(); }

private:
  // The map's tool released, the objective arrows gone and the map recoloured; nothing posted.
  void ReleaseMapTool();

  CInGameIdler& m_Controller;
  SUnitReference m_Unit;
  CCheckBoxObserverGlue<CObjectivesPane> m_Automate{this, nullptr, &CObjectivesPane::OnToggleAutomation,
                                                    &CObjectivesPane::OnToggleAutomation, nullptr, nullptr, nullptr};
  CCheckBoxObserverGlue<CObjectivesPane> m_HqReorg{this, nullptr, &CObjectivesPane::OnToggleHqReorg,
                                                   &CObjectivesPane::OnToggleHqReorg, nullptr, nullptr, nullptr};
  CCheckBoxObserverGlue<CObjectivesPane> m_Paint{this, nullptr, &CObjectivesPane::ToggleObjectiveMode,
                                                 &CObjectivesPane::ToggleObjectiveMode, nullptr, nullptr, nullptr};
  CButtonObserverGlue<CObjectivesPane> m_MoveToPool{this, &CObjectivesPane::OnMoveToPool};
  bool m_ObjectiveMode = false;
  std::vector<std::unique_ptr<CUnitArrow>> m_ObjectiveArrows;
  CButtonBindings m_Bindings;
  CCheckBoxBindings m_Boxes;
};
