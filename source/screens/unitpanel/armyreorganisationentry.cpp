/*
 * Fills one row of the reorganisation window from a unit and turns a press of its button into two
 * commands. The row keeps ids and looks the units up again at the press, so a unit that has gone
 * by then leads to no command at all.
 */
#include "screens/unitpanel/armyreorganisationentry.h"

#include "commands/structurecommands.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "ingame/ingameidler.h"
#include "net/session.h"
#include "screens/elements.h"
#include "screens/unitpanel/unitfigures.h"
#include "unit/unit.h"

CArmyReorganisationEntry::CArmyReorganisationEntry(CInGameIdler& controller, const CUnit& unit, const CUnit& other)
    : CStandardlistboxItem(controller.GetGui(), 0, TEMPLATE), m_Controller(controller), m_Unit(unit.GetId()),
      m_Destination(other.GetId())
{
  CFixedWindow* window = GetWindow();
  m_Bindings.Attach(window, "transferbutton", m_Transfer);
  SetElementText(window, "unit_name", CString("\xA7" "F") + unit.GetName());
  SetElementText(window, "unit_type", unitpanel::KindName(unit));
  SetElementText(window, "unit_strength", unitpanel::StrengthValue(unit));
  unitpanel::WriteCounter(window, unit);
  unitpanel::WriteStrengthBars(window, unit);
}

// The observer is a member of this row, so it has to come off the button before the row's members
// are destroyed.
CArmyReorganisationEntry::~CArmyReorganisationEntry() { m_Bindings.DetachAll(g_Gui); }

void CArmyReorganisationEntry::OnTransfer()
{
  const auto* unit = dynamic_cast<const CUnit*>(IdRegistry::Find(m_Unit));
  const auto* destination = dynamic_cast<const CUnit*>(IdRegistry::Find(m_Destination));
  CSession* session = m_Controller.GetSession();
  if (unit == nullptr || destination == nullptr || session == nullptr)
    return;
  // The order matters: the unit is detached from its present parent before it is attached to the
  // new one.
  session->PostCommand(std::make_unique<CDetachUnitCommand>(unit));
  session->PostCommand(std::make_unique<CAttachUnitCommand>(unit, destination));
}
