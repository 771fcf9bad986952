/*
 * Writes the parent's name once when built and only its strength on each refresh. The parent is
 * resolved through its reference every time, so after it has gone the last strength stays on show,
 * the tooltip is blank and a click does nothing.
 */
#include "screens/unitpanel/parentunitentry.h"

#include "gui/gui.h"
#include "ingame/ingameidler.h"
#include "screens/elements.h"
#include "screens/unitpanel/unitfigures.h"
#include "screens/unitpanel/unitselection.h"
#include "unit/unit.h"

CParentUnitEntry::CParentUnitEntry(CInGameIdler& controller, const CUnit& parent)
    : CUnitViewBaseEntry(controller.GetGui(), 0, TEMPLATE), m_Controller(controller), m_Unit(&parent),
      m_Select(this, &CParentUnitEntry::Choose)
{
  m_Bindings.Attach(GetWindow(), "unit", m_Select);
  SetElementText(GetWindow(), "header", parent.GetName());
  Refresh();
}

// The button reports to m_Select, so it is detached while that member still exists.
CParentUnitEntry::~CParentUnitEntry() { m_Bindings.DetachAll(g_Gui); }

void CParentUnitEntry::Refresh()
{
  if (const CUnit* parent = m_Unit.Resolve())
    SetElementText(GetWindow(), "str", unitpanel::StrengthValue(*parent));
}

void CParentUnitEntry::Choose()
{
  if (CUnit* parent = m_Unit.Resolve())
    unitpanel::SelectOnly(m_Controller, *parent);
}

void CParentUnitEntry::BuildToolTip(SToolTipText& result, const CGuiObject*)
{
  result = SToolTipText();
  if (m_Unit.Resolve() != nullptr)
    result.title = unitpanel::Localised("SELECT_PARENT_UNIT");
}
