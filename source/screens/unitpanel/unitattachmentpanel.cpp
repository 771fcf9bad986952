/*
 * Creates the window, fills its list once with the ordered candidates and shows it, all in the
 * constructor. Hiding only takes it off the screen; rows and window go in the destructor. If the
 * window could not be created the pointer stays null, and the other methods check for that.
 */
#include "screens/unitpanel/unitattachmentpanel.h"

#include "country/country.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/listbox.h"
#include "ingame/ingameidler.h"
#include "province/province.h"
#include "screens/unitpanel/unitattachmententry.h"
#include "unit/unit.h"

#include <iterator>

namespace
{
// Theatre 0, army 1, division 2, fleet 3, air 4.
int32_t KindNumber(const CUnit& unit)
{
  // Navy and air are settled first, so the last line only parts theatre and army from the rest,
  // which counts as 2.
  if (unit.IsNavy())
    return 3;
  if (unit.IsAir())
    return 4;
  return unit.GetUnitKind() == CUnit::KIND_THEATRE ? 0 : unit.GetUnitKind() == CUnit::KIND_ARMY ? 1 : 2;
}
} // namespace

CUnitAttachmentPanel::CUnitAttachmentPanel(CInGameIdler& controller, const CUnit& unit)
{
  CGui* gui = controller.GetGui();
  m_Window = gui != nullptr ? gui->CreateWindow(TEMPLATE) : nullptr;
  if (m_Window == nullptr)
    return;
  m_Bindings.Attach(m_Window->GetButton("back_button"), m_Back);
  CGuiListbox* list = GetList();
  if (list != nullptr)
  {
    list->DeleteAllItems();
    for (const CUnit* candidate : OrderCandidates(unit))
      list->AddOption(new CUnitAttachmentEntry(*this, controller, *candidate, unit), false);
  }
  m_Window->Show();
  if (list != nullptr)
  {
    list->Show();
    list->Relayout();
  }
  m_Window->BringToFront();
}

CUnitAttachmentPanel::~CUnitAttachmentPanel()
{
  CGui* gui = g_Gui;
  // The window is touched only while the GUI still exists and still knows it; otherwise the
  // pointer may be stale.
  if (m_Window == nullptr || gui == nullptr || !gui->IsKnownObject(m_Window))
    return;
  m_Bindings.DetachAll(gui);
  m_Window->Hide();
  // The rows refer back to this panel, so they are removed while it still exists and before their
  // window is killed.
  if (CGuiListbox* list = GetList())
    list->DeleteAllItems();
  m_Window->KillWindow();
}

CGuiListbox* CUnitAttachmentPanel::GetList() const
{
  return m_Window != nullptr ? m_Window->GetListbox("list") : nullptr;
}

int32_t CUnitAttachmentPanel::Distance(const CUnit& from, const CUnit& to)
{
  const CProvince* first = from.GetLocation();
  const CProvince* second = to.GetLocation();
  return first != nullptr && second != nullptr ? first->GetDistance(second->GetId()) : 0;
}

std::vector<const CUnit*> CUnitAttachmentPanel::OrderCandidates(const CUnit& unit)
{
  std::vector<const CUnit*> ordered;
  const CCountry* owner = unit.GetOwner().GetCountry();
  if (owner == nullptr)
    return ordered;
  const bool land = unit.IsArmy();
  for (const CUnit* candidate : owner->GetUnits())
  {
    if (candidate == nullptr || candidate == &unit || !unit.CanAttachTo(*candidate))
      continue;
    const int32_t distance = Distance(*candidate, unit);
    const int32_t kind = KindNumber(*candidate);
    auto at = ordered.begin();
    for (auto e = ordered.rbegin(); e != ordered.rend(); ++e)
    {
      // For a land unit with a division at 10 km and an army at 30 km placed, an army at 20 km
      // fails against the other army, being nearer, and passes against the division (2 >= 1, 20 >=
      // 10). It lands between them. At equal kind and distance the later candidate goes behind.
      const bool kindHolds = land ? KindNumber(**e) >= kind : kind >= KindNumber(**e);
      if (kindHolds && distance >= Distance(**e, unit))
      {
        // The base of a reverse iterator points just past its element, so the insertion falls
        // behind the one that matched.
        at = e.base();
        break;
      }
    }
    ordered.insert(at, candidate);
  }
  return ordered;
}

void CUnitAttachmentPanel::Hide()
{
  if (m_Window != nullptr)
    m_Window->Hide();
}

bool CUnitAttachmentPanel::IsVisible() const { return m_Window != nullptr && m_Window->IsVisible(); }
