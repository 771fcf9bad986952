/*
 * Draws a ledger table as text boxes and icons laid over given header and body rectangles, and
 * turns mouse input into scrolling, sorting and row clicks. The constructor makes the headers
 * once, while BuildRows makes controls just for the rows from the scroll position down to the
 * table's height. Scrolling drops those row controls and sets a dirty flag, and the next Update
 * builds them again; a sort rebuilds them at once. BuildRows appends to the row lists, so
 * ClearRows must run before each rebuild. The owner is told when the page is shown, a sort is
 * chosen or a row is clicked.
 */
#include "screens/ledger/graphicaltableledger.h"

#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/inputevent.h"
#include "gui/ledgertable.h"
#include "gui/packedposition.h"
#include "gui/scrollbar.h"
#include "gui/scrollbartype.h"
#include "gui/textbox.h"
#include "scene/2dobject.h"
#include "scene/graphics.h"
#include "screens/ledger/statisticsledger.h"
#include "system/mouse.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace
{
constexpr const char* HEADER_TEXT = "TableHeaderText";
constexpr const char* ITEM_TEXT = "TableItemText";
constexpr const char* FLAG_ICON = "ledger_nation_flag";
constexpr const char* BAR_ICON = "pop_bar";
constexpr const char* SCROLLBAR = "scrollbar_vertical_standard";
// Off the screen: a column without a title shows none.
constexpr int32_t NOWHERE = -10000;

// Keeps the low 16 bits: 0x00200018 gives 0x18, which is 24.
int32_t PackedWidth(uint32_t packed) { return static_cast<int32_t>(packed & 0xFFFF); }

// The edges themselves are outside. Of two rows spanning 35 to 65 and 65 to 95, a click at y 65
// hits neither.
bool Inside(const SLedgerRect& rect, const CPoint<int32_t>& at)
{
  return rect.left < at.x && at.x < rect.right && rect.top < at.y && at.y < rect.bottom;
}
} // namespace

CGraphicalTableLedger::CGraphicalTableLedger(CLedgerTable& table, CGui* gui, CGraphics* graphics, LedgerRects headers,
                                             LedgerRects body, int32_t width, int32_t height, int32_t x0, int32_t y0,
                                             TStatisticsLedger& owner)
    : CGuiObject(nullptr, gui), m_Table(table), m_Graphics(graphics), m_Owner(owner), m_Headers(std::move(headers)),
      m_Body(std::move(body)), m_Width(width), m_Height(height), m_X0(x0), m_Y0(y0)
{
  SetName("GraphicalTableLedger");
  // Later code takes front() and back() of the body rectangles unchecked, so the list must never
  // be empty. The stand-by rectangle runs from top 35 to bottom 65, which makes rows 30 high.
  if (m_Body.empty())
    m_Body.push_back({0, 35, 0, 65});
  CPoint<int32_t> screen;
  if (m_Graphics != nullptr)
  {
    m_Graphics->GetScreenSize(screen);
    m_Area = new C2dObject(PackPosition(screen.x, screen.y));
    m_Area->SetFallbackSize(static_cast<int16_t>(width), static_cast<int16_t>(height));
    // A plain 2D object is picked where its position less half the screen lies.
    m_Area->SetPosition(screen.x / 2 + x0, screen.y / 2 + y0);
    m_Graphics->Add2dObject(m_Area);
    m_Area->Show();
    m_Graphics->Append2dCollisionObject(this, m_Area);
  }
  // The floor of 1 keeps the division below from dividing by zero when a rectangle has no height.
  // A height of 600 with rows of 30 gives 20 visible rows.
  const int32_t rowHeight = std::max(1, m_Body.front().bottom - m_Body.front().top);
  m_VisibleRows = height / rowHeight;

  auto* barType = gui != nullptr ? dynamic_cast<CScrollbarType*>(gui->GetType(SCROLLBAR)) : nullptr;
  m_Scrollbar = CreateScrollbarFromType(barType, graphics, gui, nullptr);
  if (m_Scrollbar != nullptr)
  {
    gui->AddObject(m_Scrollbar);
    m_Scrollbar->SetValue(0, false, false);
    const CPoint<int32_t> size = FindLedgerPoint(gui, "ledger_scrollbar_size").value_or(CPoint<int32_t>());
    const CPoint<int32_t> offset = FindLedgerPoint(gui, "ledger_scrollbar_offset").value_or(CPoint<int32_t>());
    m_Scrollbar->SetSize(PackPosition(size.x, size.y));
    m_Scrollbar->SetPosition(PackPosition(screen.x / 2 + offset.x, y0 + offset.y));
    m_Scrollbar->Show();
    // The rows that do not fit set how far the bar can travel: 25 rows with 20 visible leave 5, so
    // the range ends at 5000, a thousand to a row.
    int32_t hidden = static_cast<int32_t>(m_Table.GetDisplayRows().size()) - m_VisibleRows;
    // When everything fits the bar is hidden, yet it still gets a range one row long instead of an
    // empty or negative one.
    if (hidden < 1)
    {
      m_Scrollbar->Hide();
      hidden = 1;
    }
    const CScrollbar::SRange range = CScrollbar::MakeRange(0, hidden * 1000, 1000);
    m_Scrollbar->SetRange(range.minimum, range.maximum, range.step, range.count);
    // Hooked after the value and range are set, so setting up the bar cannot call OnScroll before
    // the rows exist.
    m_Scrollbar->AddObserver(&m_ScrollObserver);
  }
  // Stops at the shorter of the two lists: a column without a header rectangle gets no header and
  // cannot be clicked to sort.
  for (size_t column = 0; column < m_Table.GetColumns().size() && column < m_Headers.size(); ++column)
    AddHeader(column);
  BuildRows();
  SetVisible(true);
  if (gui != nullptr)
    gui->AddObject(this);
  m_Owner.OnPageShown();
}

// Takes down only the area object; the texts, icons and scrollbar are handed back in Release.
CGraphicalTableLedger::~CGraphicalTableLedger()
{
  if (m_Area != nullptr && m_Graphics != nullptr)
    m_Graphics->Remove2dObject(m_Area, true);
}

// Makes the column's optional icon first, because its width decides how far right the caption
// starts.
void CGraphicalTableLedger::AddHeader(size_t column)
{
  const CLedgerTable::SColumn& info = m_Table.GetColumns()[column];
  const SLedgerRect& rect = m_Headers[column];
  CGui* gui = GetGui();
  int32_t iconWidth = 0;
  if (info.hasTooltip && !info.tooltip.IsEmpty() && gui != nullptr)
  {
    // "type[:frame]", or "type,sprite" and "type,sprite,..." naming the sprite shown.
    const std::vector<CString> byColon = info.tooltip.Split(':');
    const std::vector<CString> byComma = info.tooltip.Split(',');
    if (CIcon* icon = gui->CreateIcon(byColon.front(), nullptr))
    {
      if (byColon.size() >= 2)
        if (const int32_t frame = std::atoi(byColon[1].GetBuffer()); frame >= 0)
          icon->SetFrame(frame);
      if (byComma.size() >= 2)
        icon->SetSpriteType(byComma[1]);
      icon->Show();
      icon->SetPosition(PackPosition(m_X0 + rect.left, m_Y0 + rect.top));
      CString name = m_Table.GetName() + info.tooltip;
      name.ToUpper();
      icon->SetName(name);
      m_HeaderIcons.push_back(icon);
      iconWidth = PackedWidth(icon->GetSpriteSize());
    }
  }
  // Recorded before the text box can fail, and even for an empty title, because HandleEvent uses
  // the index in this list as the column number.
  m_HeaderScreen.push_back({m_X0 + rect.left, m_Y0 + rect.top, m_X0 + rect.right, m_Y0 + rect.bottom});
  CTextBox* text = gui != nullptr ? gui->CreateTextBox(HEADER_TEXT) : nullptr;
  if (text == nullptr)
    return;
  // A column drawn by its icon shows its caption beside it, not the icon's name.
  const CString title = info.hasTooltip ? info.header : m_Table.GetColumnTitle(static_cast<int32_t>(column));
  text->SetText(title);
  if (title.IsEmpty())
    text->SetPosition(PackPosition(NOWHERE, NOWHERE));
  else
    text->SetPosition(PackPosition(m_X0 + iconWidth + rect.left, m_Y0 + rect.top));
  text->Show();
  m_HeaderTexts.push_back(text);
}

// Adds up to three pictures to a cell: flag, bar and named icon. Each one made overwrites shift,
// so the text is moved by the width of the last one, not by their sum; with none, shift keeps the
// caller's 0.
void CGraphicalTableLedger::AddRowIcons(const CTableLedgerItem& cell, const SLedgerRect& rect, int32_t y, int32_t& shift)
{
  CGui* gui = GetGui();
  if (gui == nullptr)
    return;
  // An empty cell is keyed by its alignment only so that it sorts: it has no country and shows no flag.
  if (cell.GetKey() != -1 && !cell.GetText().IsEmpty())
    if (CIcon* flag = gui->CreateIcon(FLAG_ICON, nullptr))
    {
      flag->SetName("ledger_flags");
      flag->Show();
      flag->SetFrame(cell.GetKey());
      flag->SetPosition(PackPosition(m_X0 + rect.left, m_Y0 + y - 8));
      m_RowIcons.push_back(flag);
      shift = PackedWidth(flag->GetSpriteSize());
    }
  if (cell.HasBar())
    if (CIcon* bar = gui->CreateIcon(BAR_ICON, nullptr))
    {
      // Whole-number division picks the frame: a bar value of 4500 shows frame 4.
      bar->SetFrame(cell.GetBarValue() / 1000);
      bar->Show();
      bar->SetName("ledger_bars");
      bar->SetPosition(PackPosition(m_X0 + rect.left, m_Y0 + y - 1));
      m_RowIcons.push_back(bar);
      shift = PackedWidth(bar->GetSpriteSize());
    }
  if (!cell.GetIconName().IsEmpty())
    if (CIcon* icon = gui->CreateIcon(cell.GetIconName(), nullptr))
    {
      icon->Show();
      icon->SetPosition(PackPosition(m_X0 + rect.left, m_Y0 + y));
      m_RowIcons.push_back(icon);
      shift = PackedWidth(icon->GetSpriteSize());
    }
}

void CGraphicalTableLedger::BuildRows()
{
  const std::vector<CLedgerTable::Row>& rows = m_Table.GetDisplayRows();
  const float value = m_Scrollbar != nullptr ? m_Scrollbar->GetValue() : 0.0f;
  // Rounds to the nearest row, so a value of 2.6 starts at row 3. Negative values become 0, and a
  // value past the end stops at the row count, which makes the loop draw nothing.
  size_t row = std::min(static_cast<size_t>(std::max(0.0f, value + 0.5f)), rows.size());
  const int32_t rowHeight = m_Body.front().bottom - m_Body.front().top;
  CGui* gui = GetGui();
  for (int32_t y = m_Body.front().top; y <= m_Height && row < rows.size(); y += rowHeight, ++row)
  {
    bool hitRecorded = false;
    for (size_t column = 0; column < rows[row].size(); ++column)
    {
      const CTableLedgerItem& cell = rows[row][column];
      // Columns beyond the last body rectangle share that last one.
      const SLedgerRect& rect = m_Body[std::min(column, m_Body.size() - 1)];
      if (cell.HasFlagList())
      {
        const std::vector<int32_t>& keys = cell.GetFlagList();
        int32_t offset = 0;
        int32_t step = -1;
        for (const int32_t key : keys)
        {
          CIcon* flag = gui != nullptr ? gui->CreateIcon(FLAG_ICON, nullptr) : nullptr;
          if (flag == nullptr)
            continue;
          flag->Show();
          flag->SetFrame(key);
          flag->SetName("ledger_flags");
          m_RowIcons.push_back(flag);
          // The spacing is fixed by the first flag made and kept for the rest. In a cell 110 wide,
          // 100 is available: three flags of 30 need 90 and stand side by side, while five need
          // 150 and are set 100 / 6 = 16 apart, overlapping.
          if (step < 0)
          {
            const int32_t width = PackedWidth(flag->GetSpriteSize());
            const float available = static_cast<float>(rect.right - rect.left - 10);
            step = available < static_cast<float>(width) * static_cast<float>(keys.size())
                       ? static_cast<int32_t>(available / static_cast<float>(keys.size() + 1))
                       : width;
          }
          flag->SetPosition(PackPosition(m_X0 + rect.left + offset, m_Y0 + y - 8));
          offset += step;
        }
        // A flag list takes the whole cell: it gets no text and does not serve as the row's click
        // area.
        continue;
      }
      int32_t shift = 0;
      AddRowIcons(cell, rect, y, shift);
      if (!hitRecorded)
      {
        // One area for each row, starting at its first cell without a flag list and ending where
        // the last body rectangle begins. A click anywhere in it reports that first cell,
        // whichever column was hit.
        m_RowAreas.push_back({{m_X0 + rect.left, m_Y0 + y, m_X0 + m_Body.back().left, m_Y0 + y + rowHeight}, cell});
        hitRecorded = true;
      }
      CTextBox* text = gui != nullptr ? gui->CreateTextBox(ITEM_TEXT) : nullptr;
      if (text == nullptr)
        continue;
      text->SetPosition(PackPosition(m_X0 + static_cast<int16_t>(shift) + rect.left, m_Y0 + y));
      text->SetFormat(cell.GetStyle());
      text->SetText(cell.GetText());
      text->Show();
      m_RowTexts.push_back(text);
    }
  }
}

// Hands the row controls back and empties the lists together, so no pointer to a released control
// stays behind. Header controls are left alone.
void CGraphicalTableLedger::ClearRows()
{
  for (CTextBox* text : m_RowTexts)
    ReleaseLedgerControl(GetGui(), text);
  for (CGuiObject* icon : m_RowIcons)
    ReleaseLedgerControl(GetGui(), icon);
  m_RowTexts.clear();
  m_RowIcons.clear();
  m_RowAreas.clear();
}

void CGraphicalTableLedger::OnScroll()
{
  // The old rows go at once, but new ones wait for Update, so several scroll steps between two
  // updates cost a single rebuild.
  ClearRows();
  m_RowsDirty = 1;
}

void CGraphicalTableLedger::Update(CMouse*)
{

  if (m_RowsDirty <= 0)
    return;
  BuildRows();
  // Runs after the rebuild so that the new controls are covered too; it also tells the owner again
  // that the page is shown.
  Show();
  m_RowsDirty = 0;
}

void CGraphicalTableLedger::Show()
{
  SetVisible(true);
  for (CTextBox* text : m_HeaderTexts)
    text->Show();
  for (CTextBox* text : m_RowTexts)
    text->Show();
  for (CGuiObject* icon : m_RowIcons)
    icon->Show();
  for (CGuiObject* icon : m_HeaderIcons)
    icon->Show();
  if (m_Area != nullptr && m_Graphics != nullptr)
    m_Graphics->Attach2dObject(m_Area, nullptr);
  m_Owner.OnPageShown();
}

void CGraphicalTableLedger::Hide()
{
  SetVisible(false);
  for (CTextBox* text : m_HeaderTexts)
    text->Hide();
  for (CTextBox* text : m_RowTexts)
    text->Hide();
  for (CGuiObject* icon : m_RowIcons)
    icon->Hide();
}

// Hands back every control before Destroy ends the table itself, which therefore has to come last.
void CGraphicalTableLedger::Release()
{
  ClearRows();
  for (CGuiObject* icon : m_HeaderIcons)
    ReleaseLedgerControl(GetGui(), icon);
  m_HeaderIcons.clear();
  if (m_Scrollbar != nullptr)
  {
    // The observer is a member of this table, so it is unhooked before the bar is given up.
    m_Scrollbar->RemoveObserver(&m_ScrollObserver);
    ReleaseLedgerControl(GetGui(), m_Scrollbar);
    m_Scrollbar = nullptr;
  }
  for (CTextBox* text : m_HeaderTexts)
    ReleaseLedgerControl(GetGui(), text);
  m_HeaderTexts.clear();
  SetVisible(false);
  Destroy();
}

// Needs a scrollbar; HandleEvent checks for one first. A positive wheel value lowers the position:
// from 1000, with a step of 1000, a wheel of 2 asks for -1000 and is held at the minimum of 0.
void CGraphicalTableLedger::Scroll(int32_t wheel)
{
  const CScrollbar::SRange& range = m_Scrollbar->GetRange();
  const int32_t value = std::clamp(m_Scrollbar->GetValueThousandths() - range.step * wheel, range.minimum, range.maximum);
  m_Scrollbar->SetValue(value, true, true);
}

void CGraphicalTableLedger::HandleEvent(CInputEvent& event, CMouse* input)
{
  // Key events, events already handled and any event while the table is inactive are left
  // untouched for others.
  if (event.handled || !m_Active || event.isKey != 0)
    return;
  if (event.button == CInputEvent::BUTTON_WHEEL)
  {
    // With the bar hidden all rows fit, so the wheel does nothing here and the event stays
    // unhandled.
    if (m_Scrollbar != nullptr && m_Scrollbar->IsVisible())
    {
      Scroll(event.device != nullptr ? event.device->GetWheel() : 0);
      event.handled = true;
    }
    return;
  }
  if (event.action != CInputEvent::ACTION_BUTTON_DOWN || event.button != CInputEvent::BUTTON_LEFT)
    return;
  // The event's own position wins; the mouse is asked only when the event carries none.
  const CPoint<int32_t> at = event.placed ? event.position : input != nullptr ? input->GetPosition() : CPoint<int32_t>();
  for (size_t column = 0; column < m_HeaderScreen.size(); ++column)
    if (Inside(m_HeaderScreen[column], at))
    {
      const CString title = m_Table.GetColumnTitle(static_cast<int32_t>(column));
      // The direction flips on each header click, also when another column is chosen: after an
      // ascending sort by one column, clicking a second sorts that one descending.
      m_Table.SortByColumn(title, !m_Table.IsAscending());
      m_Owner.OnSortChosen(title, m_Table.IsAscending());
      // The display order has changed, so the controls and click areas built from the old order
      // must go before the new rows are made.
      ClearRows();
      BuildRows();
      Show();
      event.handled = true;
      return;
    }
  // Reached only when no header was hit, so a header wins where the two overlap. The first row
  // area containing the point takes the click.
  for (const auto& [rect, cell] : m_RowAreas)
    if (Inside(rect, at))
    {
      m_Owner.OnItemClicked(cell);
      event.handled = true;
      return;
    }
}
