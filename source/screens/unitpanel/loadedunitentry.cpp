/*
 * Shows one carried unit as a list row, refreshing its text while the unit exists.
 */
#include "screens/unitpanel/loadedunitentry.h"

#include "screens/elements.h"
#include "unit/unit.h"

CLoadedUnitEntry::CLoadedUnitEntry(CInGameIdler& controller, const CUnit& unit)
    : CUnitRowEntry(controller, unit, TEMPLATE)
{
  UpdateContents();
}

void CLoadedUnitEntry::UpdateContents()
{
  if (const CUnit* unit = m_Unit.Resolve())
  {
    // The literal is split because F is a hex digit: joined, it would be read as part of the
    // escape.
    SetElementText(GetWindow(), "name", CString("\xA7" "F") + unit->GetName());
    WriteOrderAndBars(*unit);
  }
}
