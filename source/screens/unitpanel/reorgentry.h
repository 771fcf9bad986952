// CReorgEntry: a row of the reorganisation window for one sub-unit of the list's unit; its "transferbutton" moves the
// sub-unit to the unit on the other side. The row keeps ids: a sub-unit or unit gone by another machine's command
// makes the click do nothing.
#pragma once

#include "gui/listbox.h"
#include "gui/observers.h"
#include "screens/country/buttonbindings.h"
#include "script/id.h"

class CInGameIdler;
class CSubUnit;
class CUnit;

class CReorgEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE_LEFT = "reorg_entry";
  static constexpr const char* TEMPLATE_RIGHT = "reorg_entry_right";

  CReorgEntry(CInGameIdler& controller, const CSubUnit& subUnit, const CUnit& other, const char* windowTemplate);
  ~CReorgEntry() override;

  // Posts the transfer when both ids still resolve.
  void OnTransfer();
  const CID& GetSubUnitId() const { return m_SubUnit; }
  const CID& GetDestinationId() const { return m_Destination; }

private:
  CInGameIdler& m_Controller;
  CID m_SubUnit;
  CID m_Destination;
  CButtonObserverGlue<CReorgEntry> m_Transfer{this, &CReorgEntry::OnTransfer};
  CButtonBindings m_Bindings;
};
