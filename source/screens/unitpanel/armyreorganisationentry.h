// CArmyReorganisationEntry: a row of the reorganisation window for one unit under the list's unit; its
// "transferbutton" hangs that unit under the unit on the other side. Held by ids like CReorgEntry.
#pragma once

#include "gui/listbox.h"
#include "gui/observers.h"
#include "screens/country/buttonbindings.h"
#include "script/id.h"

class CInGameIdler;
class CUnit;

class CArmyReorganisationEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "reorg_army_entry";

  CArmyReorganisationEntry(CInGameIdler& controller, const CUnit& unit, const CUnit& other);
  ~CArmyReorganisationEntry() override;

  // The detach, then the attach under the other unit, when both ids still resolve.
  void OnTransfer();
  const CID& GetUnitId() const { return m_Unit; }
  const CID& GetDestinationId() const { return m_Destination; }

private:
  CInGameIdler& m_Controller;
  CID m_Unit;
  CID m_Destination;
  CButtonObserverGlue<CArmyReorganisationEntry> m_Transfer{this, &CArmyReorganisationEntry::OnTransfer};
  CButtonBindings m_Bindings;
};
