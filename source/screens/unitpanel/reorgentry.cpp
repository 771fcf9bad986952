/*
 * Shows one sub-unit as a list row whose button posts its transfer to the other unit. Texts and
 * bars are written once, in the constructor, so a changed sub-unit needs a new row. Only ids are
 * kept, and a click looks both objects up again.
 */
#include "screens/unitpanel/reorgentry.h"

#include "commands/structurecommands.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "ingame/ingameidler.h"
#include "net/session.h"
#include "screens/elements.h"
#include "screens/unitpanel/unitfigures.h"
#include "text/romannumeral.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <algorithm>
#include <string>

// A historical model of 2 is shown as level III, and -1 is raised to 0 and shown as I. The window
// is named from the id's type and number, as in "4_17".
CReorgEntry::CReorgEntry(CInGameIdler& controller, const CSubUnit& subUnit, const CUnit& other,
                         const char* windowTemplate)
    : CStandardlistboxItem(controller.GetGui(), 0, windowTemplate), m_Controller(controller),
      m_SubUnit(subUnit.GetId()), m_Destination(other.GetId())
{
  CFixedWindow* window = GetWindow();
  m_Bindings.Attach(window, "transferbutton", m_Transfer);
  SetElementText(window, "subunit_name", CString("\xA7" "F") + subUnit.GetName());
  SetElementText(window, "subunit_type", subUnit.GetDefinition().GetName());
  // The level of the model the sub-unit was built to; the first for none.
  SetElementText(window, "subunit_level", ToRomanNumeral(std::max(subUnit.GetHistoricalModel(), 0) + 1));
  SetElementText(window, "subunit_strength", CString("\xA7I") + unitpanel::SubUnitStrengthText(subUnit));
  unitpanel::WriteSubUnitBars(window, subUnit);
  if (window != nullptr)
    window->SetName(CString((std::to_string(m_SubUnit.GetType()) + "_" + std::to_string(m_SubUnit.GetNumber())).c_str()));
}

CReorgEntry::~CReorgEntry() { m_Bindings.DetachAll(g_Gui); }

void CReorgEntry::OnTransfer()
{
  // An id that finds nothing, or an object of another class, gives null here, and the click then
  // posts nothing.
  const auto* subUnit = dynamic_cast<const CSubUnit*>(IdRegistry::Find(m_SubUnit));
  const auto* destination = dynamic_cast<const CUnit*>(IdRegistry::Find(m_Destination));
  CSession* session = m_Controller.GetSession();
  if (subUnit == nullptr || destination == nullptr || session == nullptr)
    return;
  session->PostCommand(std::make_unique<CTransferSubUnitCommand>(m_Destination, subUnit, false));
}
