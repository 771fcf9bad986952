/*
 * Gives a list row for one unit its counter, order line, bars, tooltips and select button. The row
 * holds a reference to the unit and resolves it at each use, so a click or tooltip after the unit
 * is gone does nothing. Derived rows write their contents through WriteOrderAndBars and can try
 * BuildCommonToolTip before handling elements of their own.
 */
#include "screens/unitpanel/unitrowentry.h"

#include "gui/gui.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/guiobject.h"
#include "ingame/ingameidler.h"
#include "orders/order.h"
#include "screens/elements.h"
#include "screens/unitpanel/unitfigures.h"
#include "screens/unitpanel/unitselection.h"
#include "unit/unit.h"

// A click on "select" chooses the row.
CUnitRowEntry::CUnitRowEntry(CInGameIdler& controller, const CUnit& unit, const char* windowTemplate)
    : CUnitViewBaseEntry(controller.GetGui(), 0, windowTemplate), m_Controller(controller), m_Unit(&unit),
      m_Select(this, &CUnitRowEntry::Choose, &CUnitRowEntry::OnPress)
{
  m_Bindings.Attach(GetWindow(), "select", m_Select);
  // The counter is written here once; WriteOrderAndBars leaves it alone.
  unitpanel::WriteCounter(GetWindow(), unit);
}

CUnitRowEntry::~CUnitRowEntry() { m_Bindings.DetachAll(g_Gui); }

void CUnitRowEntry::Choose()
{
  if (CUnit* unit = m_Unit.Resolve())
    unitpanel::SelectOnly(m_Controller, *unit);
}

void CUnitRowEntry::WriteOrderAndBars(const CUnit& unit) const
{
  SetElementText(GetWindow(), "order", unit.GetOrder()->GetStatusText());
  unitpanel::WriteStrengthBars(GetWindow(), unit);
}

bool CUnitRowEntry::BuildCommonToolTip(SToolTipText& result, const CGuiObject& element, const CUnit& unit) const
{
  const CString& name = element.GetName();
  if (name == "counter_type")
    result.title = unitpanel::CounterTypeTooltip(unit);
  else if (name == "counter_size")
    unitpanel::CounterSizeTooltip(unit, result.title, result.text);
  else if (name == "order")
    result.title = unit.GetOrder()->GetDescription();
  else if (name == "org_bar")
    result.title = unitpanel::OrganisationTooltip(unit);
  else if (name == "man_bar" || name == "eqp_bar")
    result.title = unitpanel::StrengthBarTooltip(unit);
  else
    return false;
  // True means the element was recognised, even if its text came out empty.
  return true;
}

void CUnitRowEntry::BuildToolTip(SToolTipText& result, const CGuiObject* element)
{
  result = SToolTipText();
  const CUnit* unit = m_Unit.Resolve();
  // The returned false is ignored: for an unknown element the cleared result stands.
  if (unit != nullptr && element != nullptr)
    BuildCommonToolTip(result, *element, *unit);
}
