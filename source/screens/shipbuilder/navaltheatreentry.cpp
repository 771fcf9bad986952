/*
 * Turns a theatre into a row of the port list, and a press on it into the designer's destination.
 * The constructor reads the theatre once and keeps ids, and later steps find the objects again
 * through them. Select leaves the row's mark to Refresh, which compares the designer's destination
 * with this row's port.
 */
#include "screens/shipbuilder/navaltheatreentry.h"

#include "economy/building.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/textbox.h"
#include "map/theatre.h"
#include "province/province.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "screens/shipbuilder/shipbuilder.h"
#include "state/currentgamestate.h"
#include "unit/unit.h"

namespace
{
const CProvinceBuilding* NavalBaseOf(const CProvince* province)
{
  const CBuildingDataBase* buildings = CBuildingDataBase::GetInstance();
  return province != nullptr && buildings != nullptr ? province->GetBuilding(buildings->GetNavalBaseBuilding()) : nullptr;
}

const CProvince* ProvinceOf(int32_t id)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  // An id of 0 or less is not looked up, so a row without a port finds no province.
  return state != nullptr && id > 0 ? state->GetProvince(id) : nullptr;
}
} // namespace

CFixedPoint CNavalTheatreEntry::GetNavalBaseMax(const CProvince* province)
{
  const CProvinceBuilding* base = NavalBaseOf(province);
  return base != nullptr ? base->GetMax() : CFixedPoint();
}

CFixedPoint CNavalTheatreEntry::GetNavalBaseCurrent(const CProvince* province)
{
  const CProvinceBuilding* base = NavalBaseOf(province);
  return base != nullptr ? base->GetCurrent() : CFixedPoint();
}

CNavalTheatreEntry::CNavalTheatreEntry(CInGameScreen* controller, CShipBuilder* builder, const CTheatre& theatre)
    : CStandardlistboxItem(controller != nullptr ? controller->GetGui() : nullptr, 0, TEMPLATE),
      m_Controller(controller), m_Builder(builder), m_Theatre(theatre.GetId())
{
  if (const CUnit* headquarters = theatre.GetUnit())
  {
    m_Headquarters = headquarters->GetId();
    m_HeadquartersName = headquarters->GetName();
  }
  CFixedWindow* window = GetWindow();
  m_Bindings.Attach(window, "select", m_SelectObserver);
  const auto* found = dynamic_cast<const CUnit*>(IdRegistry::Find(m_Headquarters));
  // The literal is split because C is a hex digit and would otherwise be read as part of the
  // escape.
  SetElementText(window, "name", CString("\xA7" "C") + (found != nullptr ? found->GetName() : CString()) + "\xA7" "W");
  // The loop does not stop at the first hit: if provinces 10 and 30 have bases, in that order, 30
  // is kept. The built level counts, so a base whose working level is 0 still qualifies. A null
  // province yields 0 and its id is never read.
  for (const CProvince* province : theatre.GetAllProvinces())
    if (GetNavalBaseMax(province).GetRaw() > 0)
      m_Port = province->GetId();
  if (CIcon* selected = window != nullptr ? window->GetIcon("port_selected") : nullptr)
    selected->SetFrame(2);
  if (const CProvince* port = ProvinceOf(m_Port))
    SetElementText(window, "port", CString("Port of ") + port->GetName());
  Refresh();
}

CNavalTheatreEntry::~CNavalTheatreEntry()
{
  m_Bindings.DetachAll(m_Controller != nullptr ? m_Controller->GetGui() : nullptr);
}

void CNavalTheatreEntry::Refresh()
{
  if (CIcon* selected = GetWindow() != nullptr ? GetWindow()->GetIcon("port_selected") : nullptr)
    selected->SetFrame(m_Port != 0 && m_Builder != nullptr && m_Builder->GetDestination() == m_Port ? 1 : 2);
}

void CNavalTheatreEntry::Select()
{
  if (m_Port == 0 || m_Builder == nullptr)
    return;
  // The theatre is reached through its headquarters because m_Theatre may name one that has since
  // been replaced. If the headquarters is gone, the port is still set, with an empty theatre id.
  auto* headquarters = dynamic_cast<CUnit*>(IdRegistry::Find(m_Headquarters));
  const CTheatre* theatre = headquarters != nullptr ? headquarters->GetOwnerTheatre() : nullptr;
  m_Builder->SetDestination(m_Port, theatre != nullptr ? theatre->GetId() : CID());
}

SToolTipText CNavalTheatreEntry::GetToolTip(const CGuiObject* element) const
{
  SToolTipText tip;
  const CFixedWindow* window = GetWindow();
  const CInstantTextBox* port = window != nullptr ? window->GetInstantTextBox("port") : nullptr;
  if (port != nullptr && element == port && port->IsShortened())
    tip.title = port->GetText();
  return tip;
}
