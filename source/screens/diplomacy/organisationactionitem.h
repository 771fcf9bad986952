// COrganisationActionItem: a row of the diplomacy screen's action list while an organisation is selected: a button
// titled with one of the organisation's actions, enabled while the player's country may propose it for the
// selected country; a click asks the view to request it.
#pragma once

#include "gui/listbox.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"

class CButton;
class CDiplomacyView;
class CDiplomaticOrganisationActionDefinition;
class CGuiObject;
class CInGameIdler;

class COrganisationActionItem : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "diploactionentry";

  // The controller, the definition (the table's) and the view are not owned.
  COrganisationActionItem(CInGameIdler* controller, const CDiplomaticOrganisationActionDefinition& definition,
                          CDiplomacyView* view);
  ~COrganisationActionItem() override;

  // Enabled for a member while no voting runs, the influence covers the cost, no cooldown is left, "allow" holds
  // for the player's country and "trigger" for the selected country; nothing without a selected organisation.
  void Refresh() override;
  void OnClick();
  bool ContainsElement(const CGuiObject* element) const;
  // The name and cost, the conditions on the proposer and on the selected country; the description with the
  // effect on the selected country (or the hint to select one), and why the button is disabled.
  SToolTipText GetTooltip() const;

  const CDiplomaticOrganisationActionDefinition& GetDefinition() const { return *m_Definition; }
  CButton* GetButton() const;

private:
  CButtonObserverGlue<COrganisationActionItem> m_Glue{this, &COrganisationActionItem::OnClick};
  CInGameIdler* m_Controller;
  const CDiplomaticOrganisationActionDefinition* m_Definition;
  CDiplomacyView* m_View;
};
