/*
 * Runs a collapsible list block whose rows are created on expanding and deleted on collapsing.
 * Toggle either empties the list or has the derived block's Fill build the rows through AddRow,
 * then stores the state at the block's index in a record it shares by reference. The height
 * depends on the rows, so each toggle raises a flag that TakeSizeChanged hands to whoever lays the
 * blocks out. Tooltips and hit tests are passed on to the rows.
 */
#include "screens/unitpanel/unitlistwindow.h"

#include "gui/gui.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/packedposition.h"
#include "ingame/ingameidler.h"
#include "screens/unitpanel/unitrowentry.h"
#include "unit/unit.h"

#include <algorithm>

CUnitListWindow::CUnitListWindow(CInGameIdler& controller, const CUnit& unit, SExpansion& expansion,
                                 const char* windowTemplate, const char* list, const char* toggle, int32_t rowLimit,
                                 size_t expansionIndex)
    : CUnitViewBaseEntry(controller.GetGui(), 0, windowTemplate), m_Controller(controller), m_Unit(&unit),
      m_Expansion(expansion), m_ListName(list), m_ToggleName(toggle), m_RowLimit(rowLimit),
      m_ExpansionIndex(expansionIndex), m_Toggle(this, &CUnitListWindow::Toggle)
{
  Bind(toggle, m_Toggle);
  if (CButton* button = GetWindow() != nullptr ? GetWindow()->GetButton(toggle) : nullptr)
    button->SetFrame(1);
}

CUnitListWindow::~CUnitListWindow()
{
  // m_Toggle dies with this object, so the window's button has to let go of it first.
  m_Bindings.DetachAll(g_Gui);
  // The rows name the controller: they go before the block.
  if (CGuiListbox* list = GetList())
    list->DeleteAllItems();
}

void CUnitListWindow::Bind(const char* name, CButtonObserver& observer)
{
  m_Bindings.Attach(GetWindow(), name, observer);
}

CGuiListbox* CUnitListWindow::GetList() const
{
  return GetWindow() != nullptr ? GetWindow()->GetListbox(m_ListName) : nullptr;
}

int32_t CUnitListWindow::GetRowCount() const
{
  const CGuiListbox* list = GetList();
  return list != nullptr ? list->GetItemCount() : 0;
}

CUnitRowEntry* CUnitListWindow::GetRow(int32_t index) const
{
  const CGuiListbox* list = GetList();
  return list != nullptr ? dynamic_cast<CUnitRowEntry*>(list->GetItem(index)) : nullptr;
}

CUnitViewBaseEntry* CUnitListWindow::GetEntryRow(int32_t index) const
{
  const CGuiListbox* list = GetList();
  return list != nullptr ? dynamic_cast<CUnitViewBaseEntry*>(list->GetItem(index)) : nullptr;
}

void CUnitListWindow::AddRow(CUnitViewBaseEntry* row)
{
  // Ownership passes in with the call: without a list the row is deleted here, so a Fill must not
  // use the pointer afterwards.
  if (CGuiListbox* list = GetList())
    list->AddOption(row, false);
  else
    delete row;
}

void CUnitListWindow::Toggle()
{
  CGuiListbox* list = GetList();
  if (m_Expanded)
  {
    if (list != nullptr)
      list->DeleteAllItems();
    m_Expanded = false;
  }
  else
  {
    if (CUnit* unit = m_Unit.Resolve(); unit != nullptr && list != nullptr)
    {
      Fill(*unit);
      list->Relayout();
      if (IsShown())
        list->Show();
    }
    // The block counts as expanded even when the unit is gone or there is no list, so the next
    // toggle collapses it again.
    m_Expanded = true;
  }
  m_SizeChanged = true;
  if (CButton* button = GetWindow() != nullptr ? GetWindow()->GetButton(m_ToggleName) : nullptr)
    button->SetFrame(m_Expanded ? 2 : 1);
  m_Expansion[m_ExpansionIndex] = m_Expanded ? 1 : 0;
}

void CUnitListWindow::ApplyStoredState()
{
  // A new block starts collapsed, so one Toggle expands it and writes the same 1 back. Toggle
  // calls the pure virtual Fill, which is why this class's own constructor cannot do it.
  if (m_Expansion[m_ExpansionIndex] != 0)
    Toggle();
}

bool CUnitListWindow::TakeSizeChanged()
{
  // Reading clears the flag, so a change is reported once.
  const bool changed = m_SizeChanged;
  m_SizeChanged = false;
  return changed;
}

uint32_t CUnitListWindow::GetSize() const
{
  const uint32_t own = CUnitViewBaseEntry::GetSize();
  const CGuiListbox* list = GetList();
  if (list == nullptr || list->GetItemCount() == 0)
    return own;
  // With an own height of 40, 12 rows of height 30 and a limit of 8, the height is 40 + 30 * 8 =
  // 280.
  const int32_t rowHeight = PackedY(list->GetItem(0)->GetSize());
  const int32_t rows = std::min(list->GetItemCount(), m_RowLimit);
  return PackPosition(PackedX(own), PackedY(own) + rowHeight * rows);
}

bool CUnitListWindow::Contains(const CGuiObject* object) const
{
  if (const CGuiListbox* list = GetList())
    for (int32_t index = 0; index < list->GetItemCount(); ++index)
      if (list->GetItem(index)->Contains(object))
        return true;
  return CUnitViewBaseEntry::Contains(object);
}

void CUnitListWindow::BuildToolTip(SToolTipText& result, const CGuiObject* element)
{
  // Cleared first, so an element outside the rows leaves an empty tooltip.
  result = SToolTipText();
  for (int32_t index = 0; index < GetRowCount(); ++index)
    if (CUnitViewBaseEntry* row = GetEntryRow(index); row != nullptr && row->OwnsElement(element))
    {
      row->BuildToolTip(result, element);
      return;
    }
}

void CUnitListWindow::Refresh()
{
  // Only the rows on show: a list of many children shows a few of them.
  for (int32_t index = 0; index < GetRowCount(); ++index)
    if (CUnitViewBaseEntry* row = GetEntryRow(index); row != nullptr && row->IsShown())
      row->UpdateContents();
}
