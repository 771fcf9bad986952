// CWindowForSubUnitsEntry: the collapsible list of the shown unit's own brigades, ships or wings, one
// CSubUnitEntry each in the unit's order.
#pragma once

#include "screens/unitpanel/unitlistwindow.h"

class CSingleUnitPanel;

class CWindowForSubUnitsEntry : public CUnitListWindow
{
public:
  static constexpr const char* TEMPLATE = "sup_subunits";
  static constexpr int32_t ROW_LIMIT = 4;

  CWindowForSubUnitsEntry(CInGameIdler& controller, const CUnit& unit, SExpansion& expansion,
                          CSingleUnitPanel* panel);

protected:
  void Fill(CUnit& unit) override;

private:
  CSingleUnitPanel* m_Panel;
};
