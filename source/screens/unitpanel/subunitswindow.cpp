/*
 * Supplies the collapsible unit list with a row per sub-unit and gives each row the panel that
 * opens its upgrade list; the stored expansion state is applied once the base and the panel
 * pointer are set.
 */
#include "screens/unitpanel/subunitswindow.h"

#include "screens/unitpanel/subunitentry.h"
#include "unit/subunit.h"
#include "unit/unit.h"

CWindowForSubUnitsEntry::CWindowForSubUnitsEntry(CInGameIdler& controller, const CUnit& unit, SExpansion& expansion,
                                                 CSingleUnitPanel* panel)
    : CUnitListWindow(controller, unit, expansion, TEMPLATE, "subunits_list", "toggle_subunits", ROW_LIMIT, 0),
      m_Panel(panel)
{
  ApplyStoredState();
}

void CWindowForSubUnitsEntry::Fill(CUnit& unit)
{
  for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
    AddRow(new CSubUnitEntry(m_Controller, *subUnit, m_Panel));
}
