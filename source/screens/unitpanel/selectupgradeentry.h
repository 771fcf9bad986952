// CSelectUpgradeEntry: a row of the upgrade list a sub-unit row opened: a type the sub-unit may be upgraded to, or
// the cancel row (index -1). Choosing either closes the list; a type posts the upgrade.
#pragma once

#include "gui/listbox.h"
#include "gui/observers.h"
#include "screens/country/buttonbindings.h"
#include "script/id.h"

#include <cstdint>

class CInGameIdler;
class CSingleUnitPanel;

class CSelectUpgradeEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "select_upgrade_entry";
  static constexpr int32_t CANCEL = -1;

  CSelectUpgradeEntry(CInGameIdler& controller, CSingleUnitPanel& panel, int32_t target, const CID& subUnit);
  ~CSelectUpgradeEntry() override;

  // A target still in the type's list and available to the player posts the sub-unit's upgrade; then the list
  // closes.
  void Choose();
  int32_t GetTarget() const { return m_Target; }

private:
  CInGameIdler& m_Controller;
  CSingleUnitPanel& m_Panel;
  int32_t m_Target;
  CID m_SubUnit;
  CButtonObserverGlue<CSelectUpgradeEntry> m_Choose{this, &CSelectUpgradeEntry::Choose};
  CButtonBindings m_Bindings;
};
