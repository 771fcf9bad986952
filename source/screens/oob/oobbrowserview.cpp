#include "screens/oob/oobbrowserview.h"

#include "country/country.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/listbox.h"
#include "gui/scrollbar.h"
#include "gui/textbox.h"
#include "ingame/ingameidler.h"
#include "province/province.h"
#include "screens/elements.h"
#include "screens/oob/oobunitentry.h"
#include "text/localisedtext.h"
#include "types/countrytag.h"
#include "unit/unit.h"

#include <algorithm>

namespace
{
bool IsLive(const CGuiObject* object) { return object != nullptr && g_Gui != nullptr && g_Gui->IsKnownObject(object); }

CUnit* FindUnit(const CID& id) { return id.IsNull() ? nullptr : dynamic_cast<CUnit*>(IdRegistry::Find(id)); }
} // namespace

COOBBrowserView::COOBBrowserView(CInGameIdler& owner)
    : m_Owner(owner), m_CollapseObserver(this, &COOBBrowserView::OnCollapseAll),
      m_FocusObserver(this, &COOBBrowserView::OnFocus)
{
  CGui* gui = owner.GetGui();
  m_Window = gui != nullptr ? gui->CreateWindow(TEMPLATE) : nullptr;
  if (m_Window != nullptr)
  {
    m_List = m_Window->GetListbox("list");
    if (CButton* collapse = m_Window->GetButton("collapse_button"))
      collapse->AddObserver(&m_CollapseObserver);
    if (CButton* focus = m_Window->GetButton("focus_button"))
      focus->AddObserver(&m_FocusObserver);
  }
  Close();
}

COOBBrowserView::~COOBBrowserView()
{
  // The list gives the rows back without deleting them: the pool owns them.
  if (IsLive(m_List))
    m_List->RemoveAllOptions();
  for (const std::unique_ptr<COOBUnitEntry>& row : m_Pool)
    if (row != nullptr && IsLive(row->GetWindow()))
      row->DestroyWindow();
  m_Pool.clear();
  if (IsLive(m_Window))
  {
    if (CButton* collapse = m_Window->GetButton("collapse_button"))
      collapse->RemoveObserver(&m_CollapseObserver);
    if (CButton* focus = m_Window->GetButton("focus_button"))
      focus->RemoveObserver(&m_FocusObserver);
    m_Window->Hide();
    m_Window->KillWindow();
  }
}

int32_t COOBBrowserView::GetWidth() const { return m_Window != nullptr ? m_Window->GetWindowSize().x : 0; }

// --- Rows ---

int32_t COOBBrowserView::GetRowCount() const { return m_List != nullptr ? m_List->GetItemCount() : 0; }

COOBUnitEntry* COOBBrowserView::GetRow(int32_t index) const
{
  return m_List != nullptr ? static_cast<COOBUnitEntry*>(m_List->GetItem(index)) : nullptr;
}

int32_t COOBBrowserView::FindRow(const CUnit& unit) const
{
  for (int32_t index = 0; index < GetRowCount(); ++index)
    if (GetRow(index)->GetUnitId() == unit.GetId())
      return index;
  return -1;
}

COOBUnitEntry* COOBBrowserView::AcquireEntry()
{
  if (!m_Free.empty())
  {
    COOBUnitEntry* row = m_Free.back();
    m_Free.pop_back();
    return row;
  }
  m_Pool.push_back(std::make_unique<COOBUnitEntry>(m_Owner, *this));
  return m_Pool.back().get();
}

void COOBBrowserView::InsertRow(COOBUnitEntry* row, int32_t before)
{
  if (m_List == nullptr)
    return;
  if (before < 0 || before >= GetRowCount())
  {
    m_List->AddOption(row, false);
    return;
  }
  m_List->InsertOptionBefore(row, m_List->GetOptions().Find(GetRow(before)), false);
}

COOBUnitEntry* COOBBrowserView::RemoveRow(int32_t index)
{
  COOBUnitEntry* row = GetRow(index);
  if (row != nullptr)
  {
    m_List->RemoveOption(row, false);
    row->Hide();
  }
  return row;
}

void COOBBrowserView::ClearRows()
{
  while (GetRowCount() > 0)
    ReleaseEntry(RemoveRow(GetRowCount() - 1));
  m_ExpandedCount = 0;
}

int32_t COOBBrowserView::GetScroll() const
{
  const CScrollbar* bar = m_List != nullptr ? m_List->GetScrollbar() : nullptr;
  return bar != nullptr ? bar->GetValueThousandths() / 1000 : -1;
}

void COOBBrowserView::SetScroll(int32_t rows)
{
  if (CScrollbar* bar = m_List != nullptr ? m_List->GetScrollbar() : nullptr)
    bar->SetValue(rows * 1000, false, false);
}

void COOBBrowserView::Relayout()
{
  if (m_List != nullptr)
    m_List->Relayout();
}

// --- The tree ---

void COOBBrowserView::BuildTree()
{
  if (const CCountry* country = m_Owner.GetPlayerTag().GetCountry())
    for (CUnit* unit : country->GetUnits())
      if (unit != nullptr && unit->GetParent() == nullptr)
      {
        COOBUnitEntry* row = AcquireEntry();
        row->SetUnit(unit, 0);
        InsertRow(row, -1);
      }
  Relayout();
  SetScroll(0);
  Relayout();
}

void COOBBrowserView::ExpandEntry(const CUnit& unit, int32_t depth, int32_t before)
{
  ++m_ExpandedCount;
  int32_t at = before;
  for (CUnit* child : unit.GetChildren())
  {
    COOBUnitEntry* row = AcquireEntry();
    row->SetUnit(child, depth + 1);
    InsertRow(row, at);
    if (at >= 0)
      ++at;
  }
}

void COOBBrowserView::CollapseBelow(int32_t depth, int32_t first)
{
  int32_t previous = 0;
  while (first < GetRowCount() && GetRow(first)->GetDepth() > depth)
  {
    const int32_t removed = GetRow(first)->GetDepth();
    // Each step down marks one expanded row: the collapsed row itself and each expanded one inside it.
    if (removed > previous)
      --m_ExpandedCount;
    previous = removed;
    ReleaseEntry(RemoveRow(first));
  }
}

bool COOBBrowserView::IsExpanded(const CUnit& unit) const
{
  const int32_t index = FindRow(unit);
  return index >= 0 && index + 1 < GetRowCount() && GetRow(index + 1)->GetDepth() > GetRow(index)->GetDepth();
}

void COOBBrowserView::ToggleExpand(const CUnit& unit)
{
  const int32_t index = FindRow(unit);
  if (index < 0)
    return;
  const int32_t scroll = GetScroll();
  if (IsExpanded(unit))
  {
    CollapseBelow(GetRow(index)->GetDepth(), index + 1);
    if (scroll > -1)
      SetScroll(scroll);
    Relayout();
    return;
  }
  ExpandEntry(unit, GetRow(index)->GetDepth(), index + 1 < GetRowCount() ? index + 1 : -1);
  Relayout();
  if (scroll > -1)
    SetScroll(scroll);
}

void COOBBrowserView::RevealUnit(const CUnit& unit)
{
  const CUnit* parent = unit.GetParent();
  if (parent == nullptr)
  {
    if (FindRow(unit) >= 0)
      return;
    COOBUnitEntry* row = AcquireEntry();
    row->SetUnit(&unit, 0);
    InsertRow(row, -1);
    return;
  }
  if (FindRow(*parent) >= 0 && IsExpanded(*parent))
    return;
  RevealUnit(*parent);
  const int32_t index = FindRow(*parent);
  if (index >= 0)
    ExpandEntry(*parent, GetRow(index)->GetDepth(), index + 1 < GetRowCount() ? index + 1 : -1);
}

void COOBBrowserView::ScrollToUnit(const CUnit* unit)
{
  if (!m_Following || unit == nullptr)
    return;
  RevealUnit(*unit);
  Relayout();
  const int32_t index = FindRow(*unit);
  if (index < 0)
    return;
  const int32_t visible = m_List != nullptr ? m_List->GetVisibleRows() : 0;
  int32_t value = -visible + index + 1;
  const int32_t depth = GetRow(index)->GetDepth();
  int32_t next = index + 1;
  for (int32_t counter = visible; counter > 2 && next < GetRowCount(); --counter, ++next)
  {
    if (GetRow(next)->GetDepth() <= depth)
      break;
    ++value;
  }
  Relayout();
  SetScroll(std::max(value, 0));
  Relayout();
}

void COOBBrowserView::PlaceUnit(const CUnit& unit, const CUnit* parent)
{
  const int32_t scroll = GetScroll();
  const int32_t index = FindRow(unit);
  const bool touched = index >= 0;
  COOBUnitEntry* row = nullptr;
  if (touched)
  {
    if (IsExpanded(unit))
      CollapseBelow(GetRow(index)->GetDepth(), index + 1);
    row = RemoveRow(index);
  }
  else
    row = AcquireEntry();
  if (parent != nullptr)
  {
    const int32_t at = FindRow(*parent);
    if (at < 0 || !IsExpanded(*parent))
    {
      ReleaseEntry(row);
      if (!touched)
      {
        if (unit.IsSelected())
          ScrollToUnit(&unit);
        return;
      }
    }
    else
    {
      const int32_t depth = GetRow(at)->GetDepth();
      int32_t end = at + 1;
      while (end < GetRowCount() && GetRow(end)->GetDepth() > depth)
        ++end;
      row->SetUnit(&unit, depth + 1);
      InsertRow(row, end);
    }
  }
  else
  {
    row->SetUnit(&unit, 0);
    InsertRow(row, -1);
  }
  if (scroll > -1)
    SetScroll(scroll);
  Relayout();
  if (unit.IsSelected())
    ScrollToUnit(&unit);
}

void COOBBrowserView::ProcessQueues()
{
  for (int32_t index = 0; index < GetRowCount(); ++index)
    if (GetRow(index)->GetUnit() == nullptr)
    {
      if (m_ExpandedCount > 0)
      {
        ClearRows();
        BuildTree();
      }
      break;
    }
  for (const CID& id : TakePlacements())
    if (const CUnit* unit = FindUnit(id))
      PlaceUnit(*unit, unit->GetParent());
  for (const CID& id : TakeUpdates())
    if (const CUnit* unit = FindUnit(id))
      if (const int32_t index = FindRow(*unit); index >= 0)
        GetRow(index)->SetUnit(unit, GetRow(index)->GetDepth());
}

// --- Opening, the buttons and the frame ---

void COOBBrowserView::Show()
{
  m_Open = true;
  if (GetRowCount() > 0)
    ProcessQueues();
  else
    BuildTree();
  if (m_Window == nullptr)
    return;
  LocalisedText label = GetText(TEXT_TAG, CString("OOB_LABEL"));
  label.SetArgument(CString("COUNTRY_ADJ"), m_Owner.GetPlayerTag().GetAdjective());
  SetElementText(m_Window, "oob_label", label.ToString(GetDisplayGrammar()));
  m_Window->Show();
  m_Window->BringToFront();
  Relayout();
}

void COOBBrowserView::Close()
{
  if (m_Window != nullptr)
    m_Window->Hide();
  m_Open = false;
}

void COOBBrowserView::OnCollapseAll()
{
  if (m_ExpandedCount <= 0)
    return;
  ClearRows();
  BuildTree();
}

void COOBBrowserView::OnFocus()
{
  CUnit* unit = m_Owner.GetSelectedUnit();
  if (unit == nullptr)
    return;
  ScrollToUnit(unit);
  if (CProvince* place = unit->GetLocation())
    m_Owner.CenterOnProvinceIndex(place->GetId());
}

void COOBBrowserView::Update()
{
  if (!m_Open)
    return;
  ProcessQueues();
  if (m_List == nullptr)
    return;
  const CUnit* selected = m_Owner.GetSelectedUnit();
  const CScrollbar* bar = m_List->GetScrollbar();
  const int32_t first = bar != nullptr && bar->IsVisible() ? bar->GetValueThousandths() / 1000 : 0;
  const int32_t last = std::min(GetRowCount(), first + m_List->GetVisibleRows());
  for (int32_t index = first; index < last; ++index)
  {
    COOBUnitEntry* row = GetRow(index);
    row->Show();
    row->Update(selected);
  }
  for (int32_t index = first; index < last; ++index)
    GetRow(index)->SetExpanded(index + 1 < GetRowCount() && GetRow(index + 1)->GetDepth() > GetRow(index)->GetDepth());
}
