/*
 * Shows the player's units as a tree inside a flat list box: a row's place in the tree is given by
 * its depth and by the rows around it. The children of an expanded row follow it directly with a
 * greater depth, so expanding inserts rows and collapsing removes the deeper run. Rows are
 * borrowed from a pool, which owns them, and go back to it when they leave the list. Each frame,
 * while open, Update first applies the queued unit changes, then advances the drag, then refreshes
 * the visible rows. Drops end in commands posted to the session, not in direct changes to the
 * tree.
 */
#include "screens/oob/oobbrowserview.h"

#include "commands/structurecommands.h"
#include "country/country.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/listbox.h"
#include "gui/packedposition.h"
#include "gui/scrollbar.h"
#include "gui/textbox.h"
#include "ingame/ingameidler.h"
#include "net/session.h"
#include "province/province.h"
#include "screens/elements.h"
#include "screens/oob/oobentrycontents.h"
#include "screens/oob/oobunitentry.h"
#include "system/mouse.h"
#include "text/localisedtext.h"
#include "types/countrytag.h"
#include "unit/leader.h"
#include "unit/subunit.h"
#include "unit/unit.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// The destructor tests each window with this before touching it, because the GUI may already have
// destroyed the object behind a stored pointer.
bool IsLive(const CGuiObject* object) { return object != nullptr && g_Gui != nullptr && g_Gui->IsKnownObject(object); }

// Also null when the id now belongs to something that is not a unit, through the dynamic_cast.
CUnit* FindUnit(const CID& id) { return id.IsNull() ? nullptr : dynamic_cast<CUnit*>(IdRegistry::Find(id)); }
} // namespace

// When there is no GUI or the window template fails to load, the view still constructs: later
// methods test the window and list pointers and then do little or nothing.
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
    m_Ghost = gui->CreateWindow(COOBUnitEntry::TEMPLATE);
    m_LeaderWindow = gui->CreateWindow(LEADER_TEMPLATE);
  }
  Close();
}

// The order matters: rows leave the list before the pool frees them, and the observers, which are
// members of this object, are detached before the window is killed.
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
  for (CFixedWindow* window : {m_Ghost, m_LeaderWindow})
    if (IsLive(window))
    {
      window->Hide();
      window->KillWindow();
    }
}

// The list's position is relative to its window, so the two are added to compare with the mouse.
CPoint<int32_t> COOBBrowserView::GetListOrigin() const
{
  int32_t x = 0;
  int32_t y = 0;
  if (m_Window != nullptr)
    m_Window->GetScreenPosition(x, y);
  if (m_List != nullptr)
  {
    x += PackedX(m_List->GetPosition());
    y += PackedY(m_List->GetPosition());
  }
  return {x, y};
}

int32_t COOBBrowserView::GetWidth() const { return m_Window != nullptr ? m_Window->GetWindowSize().x : 0; }

// --- Rows ---

int32_t COOBBrowserView::GetRowCount() const { return m_List != nullptr ? m_List->GetItemCount() : 0; }

COOBUnitEntry* COOBBrowserView::GetRow(int32_t index) const
{
  // The cast relies on InsertRow being what fills this list, with COOBUnitEntry rows.
  return m_List != nullptr ? static_cast<COOBUnitEntry*>(m_List->GetItem(index)) : nullptr;
}

// A linear search by id; -1 when the unit has no row, for instance because its parent is
// collapsed. Any insertion or removal above the row makes the index stale.
int32_t COOBBrowserView::FindRow(const CUnit& unit) const
{
  for (int32_t index = 0; index < GetRowCount(); ++index)
    if (GetRow(index)->GetUnitId() == unit.GetId())
      return index;
  return -1;
}

// Reuses the most recently released row first and makes a new one only when none is free. The pool
// holds pointers, so its growth does not move rows already in the list.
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

// A negative index or one past the last row appends. No layout is done here: callers insert a
// batch and then call Relayout once.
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

// The row stays owned by the pool; the caller either inserts it again or passes it to
// ReleaseEntry.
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

// Removal from the end keeps the remaining indices valid.
void COOBBrowserView::ClearRows()
{
  while (GetRowCount() > 0)
    ReleaseEntry(RemoveRow(GetRowCount() - 1));
  m_ExpandedCount = 0;
}

// The scrollbar counts in thousandths of a row, so 3000 is row 3. Returns -1 without a scrollbar,
// which callers read as "nothing to restore".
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
  // Appends only, so the list must be empty beforehand: callers either clear the rows or have
  // found none. Only units without a parent get a row, hence the tree starts fully collapsed.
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

// Adds the direct children only, one level deeper. With before = 5, three children land at 5, 6
// and 7, since the index advances after each insertion to keep their order; with -1 it stays -1
// and each child is appended.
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

// Removes the run of rows deeper than depth, beginning at first. The index does not advance,
// because the next row moves up into it. For a collapsed row of depth 0 followed by depths 1, 2,
// 2, 1, the steps 0 to 1 and 1 to 2 lower m_ExpandedCount by two.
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

// No flag is stored: a row is expanded when the next one is deeper. The last row, or a unit
// without children, therefore counts as collapsed.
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
  // Read before the rows change, so the list can return to the same place afterwards.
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

// Makes sure the unit has a row by expanding its ancestors from the top down. The recursion climbs
// until it meets an expanded parent or a unit without one, then each return expands one level. A
// parent already expanded must not be expanded again, or its children would be listed twice.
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
  // Looked up only after the recursive call, which may have just inserted the parent's row.
  const int32_t index = FindRow(*parent);
  if (index >= 0)
    ExpandEntry(*parent, GetRow(index)->GetDepth(), index + 1 < GetRowCount() ? index + 1 : -1);
}

// Does nothing unless m_Following is set. The unit may still lack a row after RevealUnit, if its
// parent does not list it as a child.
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
  // Puts the unit on the last visible row, then moves down one row for each descendant shown below
  // it, so that its subtree comes into view. With 10 visible rows and the unit at 20 the value is
  // 11; three deeper rows make it 14, showing 14 to 23. At most visible - 2 steps are taken, here
  // up to 19, which leaves the unit second from the top.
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
  // Negative for units near the top: index 3 with 10 visible rows gives -6, so the list starts at
  // 0.
  SetScroll(std::max(value, 0));
  Relayout();
}

// Brings the unit's row in line with its current parent, whether or not it had a row before.
void COOBBrowserView::PlaceUnit(const CUnit& unit, const CUnit* parent)
{
  const int32_t scroll = GetScroll();
  const int32_t index = FindRow(unit);
  const bool touched = index >= 0;
  COOBUnitEntry* row = nullptr;
  if (touched)
  {
    // The subtree has to go first: left behind, its rows would read as children of whichever row
    // stood above.
    if (IsExpanded(unit))
      CollapseBelow(GetRow(index)->GetDepth(), index + 1);
    row = RemoveRow(index);
  }
  else
    row = AcquireEntry();
  if (parent != nullptr)
  {
    // Searched after the removal, which may have shifted the parent's index.
    const int32_t at = FindRow(*parent);
    if (at < 0 || !IsExpanded(*parent))
    {
      ReleaseEntry(row);
      // A unit that had no row and gets none leaves the list as it was, so neither scroll nor
      // layout needs restoring.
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
      // Skips the parent's whole subtree, so the unit becomes its last child. A parent at 4 with
      // depth 1, deeper rows at 5 to 8 and depth 1 at 9 gives end = 9 and a new row of depth 2.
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
  // Placements come before updates because an update only refreshes a unit that already has a row.
  // Ids whose unit no longer exists are skipped.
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
  // Rows survive Close, so reopening keeps the expanded state and only catches up on the queues,
  // which Update leaves alone while closed.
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

// Also run by the constructor, so the windows start hidden and the drag state starts idle. The
// rows are kept.
void COOBBrowserView::Close()
{
  for (CFixedWindow* window : {m_Window, m_Ghost, m_LeaderWindow})
    if (window != nullptr)
      window->Hide();
  ResetDrag();
  m_Open = false;
}

// --- Dragging ---

void COOBBrowserView::ResetDrag()
{
  m_DragUnit = CID();
  m_DragSubUnit = CID();
  m_DragLeader = CID();
  m_DragState = DRAG_IDLE;
}

namespace
{
// The kind's reference takes a new object; the same again changes nothing, none ends every drag.
template <typename T> void Begin(COOBBrowserView& browser, CID& held, int32_t& state, const T* object)
{
  if (object == nullptr)
    return browser.ResetDrag();
  // Without this, repeated calls for the held object would put the state back to DRAG_TAKEN and
  // the drag would never start moving.
  if (object->GetId() == held)
    return;
  held = object->GetId();
  state = COOBBrowserView::DRAG_TAKEN;
}

template <typename T> T* Find(const CID& id) { return id.IsNull() ? nullptr : dynamic_cast<T*>(IdRegistry::Find(id)); }

// The root rounded down by counting up, so 10 gives 3; zero and negative values give 0. Fine for
// pixel distances, slow for large numbers.
int32_t IntegerSqrt(int32_t value)
{
  int32_t root = 0;
  while ((root + 1) * (root + 1) <= value)
    ++root;
  return root;
}
} // namespace

void COOBBrowserView::BeginDragUnit(const CUnit* unit) { Begin(*this, m_DragUnit, m_DragState, unit); }
void COOBBrowserView::BeginDragSubUnit(const CSubUnit* subUnit) { Begin(*this, m_DragSubUnit, m_DragState, subUnit); }
void COOBBrowserView::BeginDragLeader(const CLeader* leader) { Begin(*this, m_DragLeader, m_DragState, leader); }

// A hidden scrollbar counts as row 0, whatever value it still holds.
int32_t COOBBrowserView::FirstVisibleRow() const
{
  const CScrollbar* bar = m_List != nullptr ? m_List->GetScrollbar() : nullptr;
  return bar != nullptr && bar->IsVisible() ? bar->GetValueThousandths() / 1000 : 0;
}

// One past the last visible row, for use as a loop's end; 0 without a list, so such loops do not
// run.
int32_t COOBBrowserView::LastVisibleRow() const
{
  return m_List != nullptr ? std::min(GetRowCount(), FirstVisibleRow() + m_List->GetVisibleRows()) : 0;
}

// Needs a mouse, which Update has checked. A drag goes from taken to pressed, where the start
// point is noted, and to moving once the mouse is more than 2 pixels away on either axis, so a
// plain click drops nothing.
void COOBBrowserView::FollowDrag(float seconds)
{
  CMouse* mouse = m_Owner.GetMouse();
  const CPoint<int32_t> at = mouse->GetPosition();
  if (m_DragState == DRAG_TAKEN)
  {
    m_Press = at;
    m_DragState = DRAG_PRESSED;
  }
  else if (m_DragState == DRAG_PRESSED && (std::abs(at.x - m_Press.x) > 2 || std::abs(at.y - m_Press.y) > 2))
    m_DragState = DRAG_MOVING;
  const bool held = mouse->IsLeftDown();
  const bool moving = m_DragState == DRAG_MOVING;
  // Looked up by id every frame, so an object deleted during the drag becomes null instead of a
  // dangling pointer.
  const CUnit* unit = moving ? Find<CUnit>(m_DragUnit) : nullptr;
  const CSubUnit* subUnit = moving ? Find<CSubUnit>(m_DragSubUnit) : nullptr;
  // Runs on every frame with the button up; without a moving drag both pointers are null and
  // DropOn posts nothing.
  if (!held)
  {
    for (int32_t index = FirstVisibleRow(); index < LastVisibleRow(); ++index)
    {
      const COOBUnitEntry* row = GetRow(index);
      const CUnit* target = row->GetUnit();
      if (target != nullptr && row->IsMouseOver(at))
        DropOn(*target, unit, subUnit);
    }
    m_AutoScroll = 0.0f;
    ResetDrag();
    // Cleared so that the code below hides the ghost in this same frame.
    unit = nullptr;
    subUnit = nullptr;
  }
  else if ((unit != nullptr || subUnit != nullptr) && m_List != nullptr && m_Window != nullptr)
  {
    const CPoint<int32_t> origin = GetListOrigin();
    const int32_t left = origin.x;
    const int32_t top = origin.y;
    // The list fills the window below its place, with a border as wide as the one at its left.
    const CPoint<int16_t> window = m_Window->GetWindowSize();
    // For a list at (10, 40) in a window of 300 by 500, the width is 280 and the height 450.
    const int32_t width = window.x - 2 * PackedX(m_List->GetPosition());
    const int32_t height = window.y - PackedY(m_List->GetPosition()) - PackedX(m_List->GetPosition());
    if (left < at.x && at.x < left + width)
    {
      const int32_t below = at.y - top;
      // The speed grows with the square root of the distance: 100 pixels beyond the edge adds 10
      // per second, and the list moves one row each time the sum passes 1 either way.
      if (below < 0)
        m_AutoScroll -= static_cast<float>(IntegerSqrt(-below)) * seconds;
      else if (below > height)
        m_AutoScroll += static_cast<float>(IntegerSqrt(below - height)) * seconds;
      else
        m_AutoScroll = 0.0f;
      if (m_AutoScroll > 1.0f || m_AutoScroll < -1.0f)
      {
        const int32_t scroll = GetScroll();
        if (scroll > -1)
          SetScroll(std::clamp(scroll + (m_AutoScroll > 0.0f ? 1 : -1), 0, std::max(GetRowCount() - 1, 0)));
        Relayout();
        m_AutoScroll = 0.0f;
      }
    }
    else
      m_AutoScroll = 0.0f;
  }
  if (m_Ghost == nullptr)
    return;
  if (unit != nullptr || subUnit != nullptr)
  {
    // Filled only when it appears; later frames just move it. The release hides it, so the next
    // drag fills it anew.
    if (!m_Ghost->IsVisible())
    {
      m_Ghost->Show();
      m_Ghost->BringToFront();
      CFixedWindow* actual = m_Ghost->GetWindow(oob::ENTRY_TEMPLATE);
      if (unit != nullptr)
        oob::FillOOBUnitEntryWindow(actual, *unit);
      else
        oob::FillOOBSubUnitEntryWindow(actual, *subUnit);
      if (actual != nullptr)
      {
        if (CButton* expand = actual->GetButton("expand_button"))
          expand->Hide();
        if (CButton* plate = actual->GetButton("drag_button"))
          plate->Disable();
      }
    }
    m_Ghost->SetPositionXY(at.x, at.y);
  }
  else if (m_Ghost->IsVisible())
    m_Ghost->Hide();
}

// Changes nothing locally: the command carries the request. A unit dropped on itself, or a subunit
// on the unit it already belongs to, is ignored.
void COOBBrowserView::DropOn(const CUnit& target, const CUnit* unit, const CSubUnit* subUnit) const
{
  CSession* session = m_Owner.GetSession();
  if (session == nullptr)
    return;
  if (unit != nullptr)
  {
    if (target.GetId() != unit->GetId() && unit->CanAttachTo(target))
      session->PostCommand(std::make_unique<CAttachUnitCommand>(unit, &target));
  }
  // A dropped leader posts nothing.
  else if (subUnit != nullptr)
  {
    const CUnit* home = subUnit->GetUnit();
    if (home == nullptr || home->GetId() != target.GetId())
      session->PostCommand(std::make_unique<CTransferSubUnitCommand>(target.GetId(), subUnit, false));
  }
}

void COOBBrowserView::OnCollapseAll()
{
  // With nothing expanded the list already shows only top rows, and returning here keeps its
  // scroll position, which BuildTree would reset.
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
  // The list follows only when m_Following is set, while the map is centred regardless, provided
  // the unit has a location.
  ScrollToUnit(unit);
  if (CProvince* place = unit->GetLocation())
    m_Owner.CenterOnProvinceIndex(place->GetId());
}

void COOBBrowserView::Update(float seconds)
{
  if (!m_Open)
    return;
  ProcessQueues();
  CMouse* mouse = m_Owner.GetMouse();
  if (m_List == nullptr || mouse == nullptr)
    return;
  FollowDrag(seconds);
  // Evaluated again because FollowDrag may have started or ended the drag; the visible range below
  // is also read after it, since it may have scrolled.
  const bool moving = m_DragState == DRAG_MOVING;
  const CUnit* unit = moving ? Find<CUnit>(m_DragUnit) : nullptr;
  const CSubUnit* subUnit = moving ? Find<CSubUnit>(m_DragSubUnit) : nullptr;
  const CLeader* leader = moving ? Find<CLeader>(m_DragLeader) : nullptr;
  const CPoint<int32_t> at = mouse->GetPosition();
  const CUnit* selected = m_Owner.GetSelectedUnit();
  const int32_t first = FirstVisibleRow();
  const int32_t last = LastVisibleRow();
  for (int32_t index = first; index < last; ++index)
  {
    COOBUnitEntry* row = GetRow(index);
    // Rows taken from the list were hidden by RemoveRow, so a reused one must be shown again.
    row->Show();
    row->Update(at, unit, selected, subUnit, leader, seconds);
  }
  // The same test as IsExpanded, but by index, which spares a search per row. The bound is the row
  // count, not last, because the deeper row may lie just below the visible part.
  for (int32_t index = first; index < last; ++index)
    GetRow(index)->SetExpanded(index + 1 < GetRowCount() && GetRow(index + 1)->GetDepth() > GetRow(index)->GetDepth());
}
