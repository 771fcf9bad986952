/*
 * Builds one row from a candidate and the selected unit, and turns a click on it into a command.
 * Both units are kept as references that are resolved only when the click comes. The panel and the
 * controller are held by plain C++ reference, so both must outlive the row.
 */
#include "screens/unitpanel/unitattachmententry.h"

#include "commands/structurecommands.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "ingame/ingameidler.h"
#include "net/session.h"
#include "province/province.h"
#include "screens/elements.h"
#include "screens/unitpanel/unitattachmentpanel.h"
#include "screens/unitpanel/unitfigures.h"
#include "unit/subunit.h"
#include "unit/unit.h"
#include "unit/unitbase.h"

#include <string>

CUnitAttachmentEntry::CUnitAttachmentEntry(CUnitAttachmentPanel& panel, CInGameIdler& controller,
                                           const CUnit& candidate, const CUnit& selected)
    : CStandardlistboxItem(controller.GetGui(), 0, TEMPLATE), m_Panel(panel), m_Controller(controller),
      m_Candidate(&candidate), m_Selected(&selected)
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  m_Bindings.Attach(window->GetButton("assign"), m_Assign);
  SetElementText(window, "name", candidate.GetName());
  CString location;
  // A carrier's ship is named without a distance. With neither carrier nor province the text stays
  // empty and is still written to the button.
  if (const auto* carrier = dynamic_cast<const CUnitBaseCarrier*>(candidate.GetBase()); carrier != nullptr && candidate.IsAir())
    location = carrier->GetShip().GetName();
  else if (const CProvince* province = candidate.GetLocation())
    location = province->GetName() + " (" +
               CString(std::to_string(CUnitAttachmentPanel::Distance(candidate, selected))) + "km)";
  if (CButton* button = window->GetButton("location"))
    button->SetText(location);
  unitpanel::WriteCounter(window, candidate);
}

CUnitAttachmentEntry::~CUnitAttachmentEntry() { m_Bindings.DetachAll(g_Gui); }

void CUnitAttachmentEntry::Assign()
{
  // The unit to be moved comes first, its new superior second. Without a session nothing is
  // posted.
  if (CSession* session = m_Controller.GetSession())
    session->PostCommand(std::make_unique<CAttachUnitCommand>(m_Selected.Resolve(), m_Candidate.Resolve()));
  // Hiding leaves the rows in the list, so this one outlives its own click.
  m_Panel.Hide();
}
