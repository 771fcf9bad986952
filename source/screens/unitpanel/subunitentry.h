// CSubUnitEntry: a row of the sub-unit list for one brigade, ship or air wing of the shown unit: its name, model
// level, strength, type, combat-width class, experience stars and bars, a ship's ammunition stores and whether it
// may carry nuclear weapons; a brigade's "upgrade_button" opens the panel's upgrade list, an air wing's
// "nuke_option" arms or disarms it by command. The sub-unit is named by id and looked up at each use.
#pragma once

#include "gui/observers.h"
#include "screens/country/buttonbindings.h"
#include "screens/unitpanel/checkboxbindings.h"
#include "screens/unitpanel/unitviewbaseentry.h"
#include "script/id.h"

class CInGameIdler;
class CSingleUnitPanel;
class CSubUnit;

class CSubUnitEntry : public CUnitViewBaseEntry
{
public:
  static constexpr const char* TEMPLATE = "subunit_entry";

  CSubUnitEntry(CInGameIdler& controller, const CSubUnit& subUnit, CSingleUnitPanel* panel);
  ~CSubUnitEntry() override;

  // The window shown, the elements that do not apply hidden, then the contents.
  void Show() override;
  void UpdateContents() override;
  void BuildToolTip(SToolTipText& result, const CGuiObject* element) override;

  // The sub-unit's details view opened, unless one is open for it already.
  void Choose();
  // The row pressed: the order-of-battle browser takes the sub-unit as dragged.
  void OnPress();
  // The button disabled and the panel's upgrade list opened for this row.
  void OnUpgradeButton();
  // The list closed when it is open for this row's sub-unit, the button enabled again.
  void CloseUpgrade();
  void EnableUpgradeButton();
  // Both notifications of "nuke_option": the wing's nuclear option set as the box now stands, by command.
  void OnNuclearOption();

  CSubUnit* GetSubUnit() const;
  const CID& GetSubUnitId() const { return m_SubUnit; }
  CInGameIdler& GetController() const { return m_Controller; }

  // The frames the row's strips show: the combat width's class, and the experience's stars.
  static int32_t CombatWidthFrame(CFixedPoint width);
  static int32_t ExperienceFrame(CFixedPoint experience);

private:
  CInGameIdler& m_Controller;
  CID m_SubUnit;
  CSingleUnitPanel* m_Panel;
  CButtonObserverGlue<CSubUnitEntry> m_Select{this, &CSubUnitEntry::Choose, &CSubUnitEntry::OnPress};
  CButtonObserverGlue<CSubUnitEntry> m_Upgrade{this, &CSubUnitEntry::OnUpgradeButton};
  CCheckBoxObserverGlue<CSubUnitEntry> m_Nuclear{this, nullptr, &CSubUnitEntry::OnNuclearOption,
                                                  &CSubUnitEntry::OnNuclearOption, nullptr, nullptr, nullptr};
  CButtonBindings m_Bindings;
  CCheckBoxBindings m_Boxes;
};
