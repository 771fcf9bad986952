/*
 * Builds and tears down the small window in which a stance is picked. The window fills its list
 * with a row per stance of its kind, sizes the list to the rows and moves to the pane's land
 * stance button. A row remembers its kind and stance number, and its button hands both to the
 * pane, which does the choosing. The name and description helpers pick their text table by kind,
 * so one stance number reads differently on land, in the air and at sea.
 */
#include "screens/unitpanel/stancewindow.h"

#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/packedposition.h"
#include "ingame/ingameidler.h"
#include "screens/unitpanel/stancepane.h"
#include "unit/unitplan.h"

int32_t GetStanceCount(EStanceKind kind) { return kind == STANCE_LAND ? 5 : 3; }

// The kind selects the table; a kind other than air or naval falls to the land plan's names.
CString GetStanceName(EStanceKind kind, int32_t stance)
{
  switch (kind)
  {
  case STANCE_AIR:
    return GetAirStanceName(stance);
  case STANCE_NAVAL:
    return GetNavalStanceName(stance);
  default:
    return GetPlanStanceName(stance);
  }
}

CString GetStanceDescription(EStanceKind kind, int32_t stance)
{
  switch (kind)
  {
  case STANCE_AIR:
    return GetAirStanceDescription(stance);
  case STANCE_NAVAL:
    return GetNavalStanceDescription(stance);
  default:
    return GetPlanStanceDescription(stance);
  }
}

// --- A row ---

CStanceChangeRow::CStanceChangeRow(CInGameIdler& controller, CStancePane& pane, EStanceKind kind, int32_t stance)
    : CStandardlistboxItem(controller.GetGui(), 0, TEMPLATE), m_Pane(pane), m_Kind(kind), m_Stance(stance)
{
  CButton* button = GetWindow() != nullptr ? GetWindow()->GetButton("stance") : nullptr;
  if (button == nullptr)
    return;
  button->SetText(GetStanceName(kind, stance));
  m_Bindings.Attach(button, m_Choose);
}

CStanceChangeRow::~CStanceChangeRow() { m_Bindings.DetachAll(g_Gui); }

void CStanceChangeRow::Choose() { m_Pane.ChooseStance(m_Kind, m_Stance); }

// --- A window ---

CStanceWindow::CStanceWindow(CInGameIdler& controller, CStancePane& pane, EStanceKind kind)
    : CUnitViewBaseEntry(controller.GetGui(), 0, TEMPLATE), m_Kind(kind)
{
  CFixedWindow* window = GetWindow();
  CGuiListbox* list = GetList();
  if (window == nullptr || list == nullptr)
    return;
  list->DeleteAllItems();
  // The rows' heights are summed to size the list: five rows of 20 make 100, and the list becomes
  // 102 high with the 2 added below.
  int32_t height = 0;
  for (int32_t stance = 0; stance < GetStanceCount(kind); ++stance)
  {
    CStanceChangeRow* row = nullptr;
    if (kind == STANCE_AIR)
      row = new CAirStanceChangeEntry(controller, pane, stance);
    else if (kind == STANCE_NAVAL)
      row = new CNavalStanceChangeEntry(controller, pane, stance);
    else
      row = new CStanceChangeEntry(controller, pane, stance);
    height += PackedY(row->GetSize());
    list->AddOption(row, false);
  }
  // The layout keeps the list 4 pixels inside the window on each side.
  list->Resize(PackPosition(window->GetSize().x - 8, height + 2));
  // Every kind opens where the land stance button is.
  if (const CFixedWindow* paneWindow = pane.GetWindow())
    if (const CButton* anchor = paneWindow->GetButton("unit_stance"))
      window->SetPositionXY(PackedX(anchor->GetDrawnPosition()), PackedY(anchor->GetDrawnPosition()));
  Show();
  list->Show();
  list->Relayout();
  window->BringToFront();
}

CStanceWindow::~CStanceWindow()
{
  CFixedWindow* window = GetWindow();
  CGui* gui = g_Gui;
  // The gui is asked whether it still knows the window before the pointer is used; if not, nothing
  // here may be touched.
  if (window == nullptr || gui == nullptr || !gui->IsKnownObject(window))
    return;
  Hide();
  // Emptied while the window still stands, because GetList finds the list through it.
  if (CGuiListbox* list = GetList())
    list->DeleteAllItems();
  DestroyWindow();
}

CGuiListbox* CStanceWindow::GetList() const
{
  return GetWindow() != nullptr ? GetWindow()->GetListbox("list") : nullptr;
}

void CStanceWindow::BuildToolTip(SToolTipText& result, const CGuiObject*)
{
  result = SToolTipText();
  result.number = 0;
  result.flag = 1;
}
