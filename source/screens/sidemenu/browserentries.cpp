/*
 * Builds the list rows of the unit and base browsers. A unit row keeps its unit's id and looks it
 * up again for each action, so a unit that has gone makes the action do nothing. Folding is
 * recorded in a set the caller owns, which must outlive the rows; the row does not rebuild the
 * list itself. A base row is plain text, written once on construction.
 */
#include "screens/sidemenu/browserentries.h"

#include "economy/building.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/guitype.h"
#include "gui/packedposition.h"
#include "ingame/ingameidler.h"
#include "province/province.h"
#include "screens/elements.h"
#include "screens/unitpanel/unitfigures.h"
#include "unit/unit.h"

#include <string>

namespace
{
// Lets the initialiser lists take a null controller, before any check in a constructor body could
// run.
CGui* GuiOf(const CInGameIdler* controller) { return controller != nullptr ? controller->GetGui() : nullptr; }
} // namespace

CUnitBrowserEntry::CUnitBrowserEntry(CInGameIdler* controller, ExpandedUnits& expanded, const CUnit* unit,
                                     int32_t depth, bool indent)
    : CStandardlistboxItem(GuiOf(controller), 0, TEMPLATE),
      m_ExpandObserver(this, &CUnitBrowserEntry::ToggleExpanded), m_SelectObserver(this, &CUnitBrowserEntry::Select),
      m_UnitId(unit != nullptr ? unit->GetId() : CID()), m_Controller(controller), m_Expanded(expanded),
      m_Depth(depth), m_Indent(indent)
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  if (CButton* expand = window->GetButton("expand"))
    expand->AddObserver(&m_ExpandObserver);
  if (CButton* select = window->GetButton("select_frame"))
    select->AddObserver(&m_SelectObserver);
  // These texts and the counter are written once; Update does not renew them.
  if (unit != nullptr)
  {
    SetElementText(window, "name", unit->GetName());
    SetElementText(window, "location", unit->GetLocation() != nullptr ? unit->GetLocation()->GetName() : CString());
    unitpanel::WriteCounter(window, *unit);
  }
  Update();
}

CUnitBrowserEntry::~CUnitBrowserEntry()
{
  CFixedWindow* window = GetWindow();
  // The window may have gone before the row, so the GUI must still know it before it is used to
  // reach the buttons.
  if (window == nullptr || g_Gui == nullptr || !g_Gui->IsKnownObject(window))
    return;
  if (CButton* expand = window->GetButton("expand"))
    expand->RemoveObserver(&m_ExpandObserver);
  if (CButton* select = window->GetButton("select_frame"))
    select->RemoveObserver(&m_SelectObserver);
}

// The cast also turns an id that belongs to something other than a unit into null.
CUnit* CUnitBrowserEntry::Resolve() const { return dynamic_cast<CUnit*>(IdRegistry::Find(m_UnitId)); }

void CUnitBrowserEntry::Update()
{
  const CUnit* unit = Resolve();
  CFixedWindow* window = GetWindow();
  if (unit == nullptr || window == nullptr)
    return;
  EnableButton(window->GetButton("expand"), !unit->GetChildren().IsEmpty());
  if (!m_Indent)
    return;
  const auto* offset = dynamic_cast<const CPositionType*>(GuiOf(m_Controller) != nullptr
                                                              ? GuiOf(m_Controller)->GetType(OFFSET)
                                                              : nullptr);
  // Without the offset type the step is 0, which puts an indented row at x 0 whatever its depth.
  const int32_t step = offset != nullptr ? offset->GetPosition().x : 0;
  // Set from the depth and not added to the present x, so repeated updates do not drift: depth 2
  // with a step of 12 gives 24 each time. The y is kept.
  window->SetPositionXY(static_cast<int16_t>(m_Depth * step), PackedY(window->GetPosition()));
}

void CUnitBrowserEntry::ToggleExpanded()
{
  if (Resolve() == nullptr)
    return;
  // erase returns how many ids it removed: 1 means the unit was expanded and is now folded, 0
  // means it was not and is inserted.
  if (!m_Expanded.erase(m_UnitId))
    m_Expanded.insert(m_UnitId);
}

void CUnitBrowserEntry::Select()
{
  CUnit* unit = Resolve();
  if (unit == nullptr || m_Controller == nullptr)
    return;
  // The old selection goes first; otherwise the unit would be added beside it.
  m_Controller->Deselect(nullptr);
  m_Controller->Select(unit);
}

CBaseBrowserEntry::CBaseBrowserEntry(CInGameIdler* controller, const CProvince& province, bool naval)
    : CStandardlistboxItem(GuiOf(controller), 0, TEMPLATE)
{
  SetElementText(GetWindow(), "name", province.GetName());
  SetElementText(GetWindow(), "size", GetSizeText(province, naval));
}

CString CBaseBrowserEntry::GetSizeText(const CProvince& province, bool naval)
{
  const CBuildingDataBase* types = CBuildingDataBase::GetInstance();
  const CBuilding* type =
      types != nullptr ? (naval ? types->GetNavalBaseBuilding() : types->GetAirBaseBuilding()) : nullptr;
  // A missing database, type or building each ends in null here, which leads to the zero text
  // below.
  const CProvinceBuilding* building = type != nullptr ? province.GetBuilding(type) : nullptr;
  const CFixedPoint current = building != nullptr ? building->GetCurrent() : CFixedPoint();
  // Raw values are thousandths, so a maximum of 7.500 is 7500 raw and shows as 7.
  const int32_t maximum = building != nullptr ? building->GetMax().GetRaw() / 1000 : 0;
  return CString(current, 2) + "/" + CString(maximum);
}
