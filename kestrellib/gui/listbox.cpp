/*
 * Lays out the rows of a scrolling list box, where a row is an object that forwards to a window
 * built from a template. Adding rows, resizing and moving the bar lead to Relayout, which picks
 * one of three layouts: side by side, whole rows, or smooth. In whole-row mode SetRowRange turns
 * the row count and the number that fit into the bar's range, and the layout reads the bar's value
 * as the first row to show. In smooth mode that value is a fraction of the height that does not
 * fit. The last class passes settings on to the rows' windows and turns a text into rows.
 */
#include "gui/listbox.h"

#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/guitype.h"
#include "gui/packedposition.h"
#include "gui/scrollbar.h"
#include "gui/scrollbartype.h"
#include "gui/controlsprite.h"
#include "core/log.h"
#include "scene/2dobject.h"
#include "system/mouse.h"
#include "gui/textbox.h"
#include "scene/font.h"
#include "scene/graphics.h"

#include <algorithm>
#include <limits>
#include <string>

namespace
{
// The text's lines: every break ends one, the rest after the last is the last (an empty text is one line).
std::vector<CString> SplitLines(const CString& text)
{
  // For example, "a", two breaks and "b" give three lines with an empty one in the middle. Only
  // the line feed splits, so a carriage return stays in its line.
  std::vector<CString> lines;
  const std::string whole = text.GetStdString();
  size_t start = 0;
  for (size_t end = whole.find('\n'); end != std::string::npos; end = whole.find('\n', start))
  {
    lines.emplace_back(whole.substr(start, end - start).c_str());
    start = end + 1;
  }
  lines.emplace_back(whole.substr(start).c_str());
  return lines;
}
} // namespace

CStandardlistboxItem::CStandardlistboxItem(CGui* gui, int32_t owner, const CString& windowTemplate) : m_Owner(owner)
{
  if (gui != nullptr)
    m_Window = gui->CreateWindow(windowTemplate);
}

void CStandardlistboxItem::SetScope(const CString& scope)
{
  if (m_Window != nullptr)
    m_Window->SetScope(scope);
}

void CStandardlistboxItem::SetDepth(float depth)
{
  if (m_Window != nullptr)
    m_Window->SetDepth(depth);
}

void CStandardlistboxItem::SetPosition(uint32_t packed)
{
  if (m_Window != nullptr)
    m_Window->SetPosition(packed);
}

void CStandardlistboxItem::DestroyWindow()
{
  if (m_Window != nullptr)
    m_Window->KillWindow();
  // Forgotten after the kill, so later calls on this row no longer reach the window.
  m_Window = nullptr;
}

uint32_t CStandardlistboxItem::GetSize() const
{
  // The 0 also reaches SetRowRange as a row height, which is why that method tests for it before
  // dividing.
  if (m_Window == nullptr)
    return 0;
  const CPoint<int16_t> size = m_Window->GetWindowSize();
  return PackPosition(size.x, size.y);
}

void CStandardlistboxItem::Show()
{
  // Kept apart from the window, so IsShown answers what was last asked for even when the row has
  // no window.
  m_Shown = true;
  if (m_Window != nullptr)
    m_Window->Show();
}

void CStandardlistboxItem::ShowFrame()
{
  m_Shown = true;
  if (m_Window != nullptr)
    m_Window->ShowFrame();
}

void CStandardlistboxItem::Hide()
{
  m_Shown = false;
  if (m_Window != nullptr)
    m_Window->Hide();
}

void CStandardlistboxItem::HideFrame()
{
  m_Shown = false;
  if (m_Window != nullptr)
    m_Window->HideFrame();
}

uint32_t CStandardlistboxItem::GetPosition() const { return m_Window != nullptr ? m_Window->GetPosition() : 0; }

void CStandardlistboxItem::SetParentObject(C2dObject* parent)
{
  if (m_Window != nullptr)
    m_Window->SetParentObject(parent);
}

C2dObject* CStandardlistboxItem::GetParentObject() const
{
  return m_Window != nullptr ? m_Window->GetParentObject() : nullptr;
}

void CStandardlistboxItem::BringToFront()
{
  if (m_Window != nullptr)
    m_Window->BringToFront();
}

bool CStandardlistboxItem::Contains(const CGuiObject* object) const
{
  return m_Window != nullptr && m_Window->Contains(object);
}

CScrollingListbox::CScrollingListbox(CListBoxType* type, CGui* gui, int32_t refWidth, int32_t refHeight)
    : CSimpleListbox<CStandardlistboxItem>(type, gui, gui != nullptr ? gui->GetGraphics() : nullptr,
                                           SArgs{type->GetKeys().background,
                                                 PackPosition(type->GetKeys().position.x, type->GetKeys().position.y),
                                                 PackPosition(type->GetKeys().size.x, type->GetKeys().size.y), 0,
                                                 type->GetKeys().borderSize.x, type->GetOrientation(), refWidth,
                                                 refHeight}),
      m_Type(type), m_BarObserver(this, nullptr, &CScrollingListbox::OnBarMoved)
{
  const CListBoxType::SKeys& keys = type->GetKeys();
  if (!keys.scrollbarType.IsEmpty() && gui != nullptr)
  {
    auto* barType = dynamic_cast<CScrollbarType*>(gui->GetType(keys.scrollbarType));
    if (barType == nullptr)
      KLOG(LOG_KESTREL_ERROR) << "List box type '" << type->GetName() << "' has no scroll bar type '"
                              << keys.scrollbarType << "'" << std::endl;
    else
    {
      m_Scrollbar = new CScrollbar(barType, m_Graphics, gui, 0);
      gui->AddObject(m_Scrollbar);
      m_Scrollbar->Show();
      m_Scrollbar->SetSize(PackPosition(-1, keys.size.y));
      m_Scrollbar->SetPosition(PackPosition(keys.size.x + keys.offset.x, keys.offset.y));
      m_Scrollbar->AddObserver(&m_BarObserver);
      m_Scrollbar->Hide();
      m_Scrollbar->SetParentObject(m_Container);
      m_Scrollbar->SetValue(0, false, false);
      // An empty range to start with: its maximum is below 1000, the mark from which the bar is
      // shown, until SetRowRange has rows to count.
      const CScrollbar::SRange range = CScrollbar::MakeRange(0, 0, 1000);
      m_Scrollbar->SetRange(range.minimum, range.maximum, range.step, range.count);
    }
  }
  if (!keys.alwaysTransparent && m_Graphics != nullptr)
    m_Graphics->Append2dCollisionObject(this, m_Container);
  // The base constructor has already placed the node, but a virtual call made there cannot reach
  // this class's override. Only this second call applies the orientation's anchor.
  SetPosition(m_Position);
}

void CScrollingListbox::SetPosition(uint32_t packed)
{
  // The anchored result is what the base stores in m_Position. Callers therefore pass the position
  // relative to the anchor; passing GetPosition() back in would apply the anchor a second time.
  int32_t anchoredX = PackedX(packed);
  int32_t anchoredY = PackedY(packed);
  ApplyOrientation(m_Orientation, m_RefWidth, m_RefHeight, anchoredX, anchoredY);
  CSimpleListbox::SetPosition(PackPosition(anchoredX, anchoredY));
}

int32_t CScrollingListbox::Height() const { return PackedY(m_Size); }

void CScrollingListbox::Resize(uint32_t packed)
{
  // Stored first, because Height() and through it SetRowRange read the new size from here.
  m_Size = packed;
  if (m_Background != nullptr)
    m_Background->SetSize(packed);
  m_Container->SetFallbackSize(PackedX(packed), PackedY(packed));
  if (m_Scrollbar != nullptr)
    m_Scrollbar->SetSize(PackPosition(-1, PackedY(packed)));
  // Must come before the layout, which shows as many rows as this call works out.
  if (!m_Smooth)
    SetRowRange();
  Relayout();
}

void CScrollingListbox::Show()
{
  // Set before Relayout runs below, since the whole-row and side by side layouts show rows only
  // while the box is visible.
  SetVisible(true);
  ShowBackground();
  for (CStandardlistboxItem* row : m_Clipped)
    row->Hide();
  if (m_Scrollbar != nullptr)
  {
    // The bar's range counts one row as 1000, so a maximum of 1000 or more means that at least one
    // row does not fit.
    const bool rows = !m_Smooth && m_Scrollbar->GetRange().maximum >= 1000;
    const bool smooth = m_Smooth && m_Clipped.empty() && !m_AutoHideBar;
    if (rows || smooth)
      m_Scrollbar->Show();
  }
  m_Container->Show();
  Relayout();
}

void CScrollingListbox::Hide()
{
  CSimpleListbox::Hide();
  if (m_Scrollbar != nullptr)
    m_Scrollbar->Hide();
}

void CScrollingListbox::Destroy()
{
  CSimpleListbox::Destroy();
  if (m_Scrollbar != nullptr)
  {
    // The observer is a member of this box, so it is taken off the bar before the bar is destroyed
    // and can no longer lead back here.
    m_Scrollbar->RemoveObserver(&m_BarObserver);
    m_Scrollbar->Destroy();
  }
}

void CScrollingListbox::RaiseSprite()
{
  if (m_Container != nullptr && m_Graphics != nullptr)
  {
    m_Container->Detach();
    m_Container->AttachTo(m_Graphics->GetRoot2d());
  }
}

void CScrollingListbox::LowerSprite()
{
  CSimpleListbox::LowerSprite();
  if (m_Scrollbar != nullptr)
    m_Scrollbar->LowerSprite();
}

void CScrollingListbox::HandleEvent(CInputEvent& event, CMouse*)
{
  if (event.isKey != 0 || event.button != CInputEvent::BUTTON_WHEEL || event.handled || m_Scrollbar == nullptr)
    return;
  if (m_Rows.empty() || !IsMouseOver())
  {
    event.handled = true;
    return;
  }
  const float delta = event.device != nullptr ? static_cast<float>(event.device->GetWheel()) : 0.0f;
  const CScrollbar::SRange& range = m_Scrollbar->GetRange();
  float value = m_Scrollbar->GetValue();
  // One wheel unit moves the fraction by one over the row count: 0.05 with 20 rows, 0.01 with 100.
  // A positive delta moves towards the start in both modes.
  if (m_Smooth)
    value -= delta / static_cast<float>(m_Rows.size());
  else
  {
    // All rows fit, so there is nothing to scroll and the event is left unhandled.
    if (range.maximum <= 0)
      return;
    value -= delta * m_Scrollbar->GetStepSize();
  }
  value = std::clamp(value, m_Scrollbar->GetMinValue(), m_Scrollbar->GetMaxValue());
  event.handled = true;
  // The bar tells its observers, which lay the box out again.
  m_Scrollbar->SetValue(value, true, true);
}

void CScrollingListbox::SetRowRange()
{
  // Without a row there is no height to measure, so the old range stays. RowRelayout hides the bar
  // itself for an empty list.
  if (m_Rows.empty())
    return;
  // The last row is measured here while RowRelayout steps down by the first row's height, so
  // whole-row mode relies on rows of equal height.
  const auto rowHeight = static_cast<float>(PackedY(m_Rows.back()->GetSize()));
  // A height of 100 with rows of 18 gives 5, the part row being dropped. A row height of 0 gives 0
  // visible rows instead of a division by zero.
  m_VisibleRows = rowHeight > 0.0f ? static_cast<int32_t>(static_cast<float>(Height()) / rowHeight) : 0;
  if (m_Scrollbar != nullptr)
  {
    // With 12 rows of which 5 fit, 7 remain and the maximum is 7000. The bar's last value is then
    // 7, which shows rows 7 to 11.
    const int32_t rows = std::max(GetItemCount() - m_VisibleRows, 0);
    const CScrollbar::SRange range = CScrollbar::MakeRange(0, rows * 1000, 1000);
    m_Scrollbar->SetRange(range.minimum, range.maximum, range.step, range.count);
  }
}

void CScrollingListbox::AddOption(CStandardlistboxItem* option, bool relayout)
{
  // The base class makes the same test, but too late: by then a row would have been dropped for
  // the limit and the option's depth and parent changed.
  if (option == nullptr || Holds(option))
    return;
  // The count is taken before the new row goes in, and one call drops at most one row: with a
  // limit of 3, the first row goes once 4 are held.
  if (m_Smooth && m_RowLimit != -1 && m_RowLimit < GetItemCount())
  {
    CStandardlistboxItem* first = m_Rows.front();
    // Takes the row out of the choice, m_Rows and, through OnRowRemoved, m_Clipped, so that none
    // of them still points to it when it is deleted below.
    RemoveOption(first, true);
    first->DestroyWindow();
    delete first;
  }
  option->SetDepth(m_ListDepth + 0.1f);
  option->SetParentObject(m_Container);
  if (!IsVisible())
    option->Hide();
  // No layout yet: the bar's range has to count the new row first.
  CSimpleListbox::AddOption(option, false);
  if (!m_Smooth)
    SetRowRange();
  if (relayout)
    Relayout();
}

int32_t CScrollingListbox::DeleteItemsFrom(Node* position)
{
  const int32_t count = CSimpleListbox::DeleteItemsFrom(position);
  if (!m_Smooth)
    SetRowRange();
  return count;
}

void CScrollingListbox::OnRowRemoved(CStandardlistboxItem* row)
{
  // Show() walks the clipped rows, so a row that leaves the box, perhaps to be deleted, must not
  // stay among them.
  m_Clipped.erase(std::remove(m_Clipped.begin(), m_Clipped.end(), row), m_Clipped.end());
}

void CScrollingListbox::SetSmoothScrolling()
{
  // There is no way back to whole rows: nothing clears this again. The rows themselves move only
  // with the next layout.
  m_Smooth = true;
  if (m_Scrollbar != nullptr)
  {
    m_Scrollbar->SetValue(0, false, false);
    const CScrollbar::SRange range = CScrollbar::MakeRange(0, 1000, 100);
    m_Scrollbar->SetRange(range.minimum, range.maximum, range.step, range.count);
  }
}

void CScrollingListbox::ScrollToEnd()
{
  // The range's maximum is in thousandths, and false as the second argument goes with such a
  // value, as in RowRelayout. HandleEvent passes true with a value in the bar's own unit.
  if (m_Scrollbar != nullptr)
    m_Scrollbar->SetValue(m_Scrollbar->GetRange().maximum, false, true);
}

void CScrollingListbox::RefreshAllRows()
{
  for (CStandardlistboxItem* row : m_Rows)
    row->OnRefresh();
}

void CScrollingListbox::RefreshShownRows()
{
  bool shown = false;
  for (CStandardlistboxItem* row : m_Rows)
  {
    if (row->IsShown())
    {
      shown = true;
      row->OnRefresh();
    }
    else if (shown)
      break;
  }
}

void CScrollingListbox::AttachRows()
{
  // Rows already below the node stay where they are: they were attached in their order.
  for (CStandardlistboxItem* row : m_Rows)
    if (row->GetParentObject() != m_Container)
    {
      row->DetachFromParent();
      row->SetParentObject(m_Container);
    }
  if (m_Scrollbar != nullptr)
    m_Scrollbar->SetParentObject(m_Container);
}

void CScrollingListbox::Relayout()
{
  if (GetListType() != nullptr && GetListType()->GetKeys().horizontal)
  {
    // Side by side from the left, without scrolling: a row that would reach past the list's width stays hidden.
    const int32_t spacing = std::max(GetListType()->GetKeys().step, 0);
    int32_t x = m_Border;
    // With a width of 100, a border of 2, a step of 4 and rows 30 wide, rows start at 2, 36 and
    // 70. The third ends exactly at 100 and is shown; the fourth would start at 104 and is hidden.
    for (CStandardlistboxItem* row : m_Rows)
    {
      const int32_t width = PackedX(row->GetSize());
      if (IsVisible() && x + width <= PackedX(m_Size))
      {
        row->SetPosition(PackPosition(x, m_Border));
        row->Show();
      }
      else if (row->IsShown())
        row->Hide();
      // Hidden rows advance x too, so a narrow row cannot slip in after a wide one that did not
      // fit.
      x += width + spacing;
    }
    if (m_Scrollbar != nullptr)
      m_Scrollbar->Hide();
    AttachRows();
    return;
  }
  if (m_Smooth)
    SmoothRelayout();
  else
    RowRelayout();
}

void CScrollingListbox::RowRelayout()
{
  if (m_Rows.empty())
  {
    if (m_Scrollbar != nullptr)
      m_Scrollbar->Hide();
    return;
  }
  if (m_Scrollbar != nullptr)
  {
    if (m_Scrollbar->GetRange().maximum < 1000)
      m_Scrollbar->Hide();
    else if (IsVisible())
    {
      m_Scrollbar->SetValue(m_Scrollbar->GetValueThousandths(), false, false);
      m_Scrollbar->Show();
    }
  }
  // The fraction is cut off, so a value of 2.7 still starts at row 2. Without a visible bar the
  // list starts at row 0.
  const int32_t first =
      m_Scrollbar != nullptr && m_Scrollbar->IsVisible() ? static_cast<int32_t>(m_Scrollbar->GetValue()) : 0;
  const int32_t rowHeight = PackedY(m_Rows.front()->GetSize());
  int32_t y = m_Border;
  // Rows of a hidden box are left untouched; Show() lays them out again once the box is visible.
  if (IsVisible())
    for (int32_t index = 0; index < GetItemCount(); ++index)
    {
      CStandardlistboxItem* row = m_Rows[static_cast<size_t>(index)];
      // With first at 2 and 5 visible rows, rows 2 to 6 are shown.
      if (index < first || index >= first + m_VisibleRows)
      {
        if (row->IsShown())
          row->Hide();
      }
      else
      {
        row->SetPosition(PackPosition(m_Border, y));
        y += rowHeight;
        row->Show();
      }
    }
  AttachRows();
  // Comes after the rows are placed, so this pass used the count from before. That is why
  // AddOption and Resize call SetRowRange themselves ahead of the layout.
  SetRowRange();
}

void CScrollingListbox::SmoothRelayout()
{
  // Collected afresh by each pass, and left empty when everything fits.
  m_Clipped.clear();
  if (m_Rows.empty())
  {
    AttachRows();
    return;
  }
  const int32_t spacing = m_Spacing;
  const int32_t height = Height();
  int32_t total = 0;
  for (CStandardlistboxItem* row : m_Rows)
    total += PackedY(row->GetSize());
  if (spacing > 0)
    total += (spacing - 1) * GetItemCount();
  const float value = m_Scrollbar != nullptr ? m_Scrollbar->GetValue() : 0.0f;
  int32_t startY = m_Border;
  if (height - m_Border < total)
  {
    if (m_Scrollbar != nullptr)
      m_Scrollbar->Show();
    // The content height less the room between the borders, times the bar's fraction. With a
    // height of 100, a border of 5 and 29 rows of 10 without spacing, 290 - 90 = 200 pixels do not
    // fit, and a value of 0.5 gives an offset of 100.
    const auto offset = static_cast<int32_t>(static_cast<float>(2 * m_Border - height + total) * value);
    int32_t y = 0;
    int32_t shown = 0;
    for (CStandardlistboxItem* row : m_Rows)
    {
      const int32_t rowHeight = PackedY(row->GetSize());
      // y is the row's top within the whole content. A row that starts above the offset is hidden
      // entirely, and the first one at or past it is placed at the border: with rows of 10 and an
      // offset of 25, that is the row at 30.
      if (y < offset)
      {
        row->Hide();
        m_Clipped.push_back(row);
        y += rowHeight + spacing;
      }
      else if (y >= offset + height - 2 * m_Border)
      {
        row->Hide();
        m_Clipped.push_back(row);
      }
      else
      {
        row->SetPosition(PackPosition(m_Border, startY));
        startY += rowHeight + spacing;
        row->Show();
        y += rowHeight + spacing;
        shown += rowHeight + spacing;
        // A row can start inside the box and still reach past its lower edge. With 90 pixels of
        // room and rows of 40, the third brings the sum to 120 and is hidden again.
        if (shown > height - 2 * m_Border)
          row->Hide();
      }
    }
  }
  else
  {
    if (m_AutoHideBar && m_Scrollbar != nullptr)
      m_Scrollbar->Hide();
    for (CStandardlistboxItem* row : m_Rows)
    {
      row->SetPosition(PackPosition(m_Border, startY));
      startY += PackedY(row->GetSize()) + spacing;
      row->Show();
    }
  }
  AttachRows();
}

CGuiListbox::CGuiListbox(CListBoxType* type, CGui* gui, int32_t refWidth, int32_t refHeight)
    : CScrollingListbox(type, gui, refWidth, refHeight)
{
}

void CGuiListbox::AddOption(CStandardlistboxItem* option, bool relayout)
{
  // Handed over before the row joins, so its window matches those of the rows already held.
  // AddItem comes through here as well, since it calls the virtual AddOption.
  if (option != nullptr && option->GetWindow() != nullptr)
    option->GetWindow()->SetChildValue(m_ChildValue);
  CScrollingListbox::AddOption(option, relayout);
}

void CGuiListbox::InsertOptionBefore(CStandardlistboxItem* option, Node* position, bool relayout)
{
  if (option != nullptr && option->GetWindow() != nullptr)
    option->GetWindow()->SetChildValue(m_ChildValue);
  // Unlike AddOption, this does not set the row's parent; AttachRows hangs it below the container
  // at the next layout.
  CScrollingListbox::InsertOptionBefore(option, position, relayout);
}

void CGuiListbox::SetScope(const CString& scope)
{
  CGuiObject::SetScope(scope);
  // Reaches only the rows held now. AddOption passes on the child value but not the scope, so a
  // row added later keeps its own.
  for (CStandardlistboxItem* row : m_Rows)
    row->SetScope(scope);
}

bool CGuiListbox::MakeChildExclusive(const CString& name)
{
  // A single pass that tries a row's own window and then its children before going on. A matching
  // child in the first row therefore wins over a second row whose window has the name.
  for (CStandardlistboxItem* row : m_Rows)
  {
    CFixedWindow* window = row->GetWindow();
    if (window == nullptr)
      continue;
    if (window->GetName() == name)
    {
      window->SetExclusive(true);
      return true;
    }
    if (window->MakeChildExclusive(name))
      return true;
  }
  return false;
}

bool CGuiListbox::Contains(const CGuiObject* object) const
{
  if (object == this)
    return true;
  return std::any_of(m_Rows.begin(), m_Rows.end(), [object](const auto* row) { return row->Contains(object); });
}

void CGuiListbox::SetChildValue(bool value)
{
  for (CStandardlistboxItem* row : m_Rows)
    if (row->GetWindow() != nullptr)
      row->GetWindow()->SetChildValue(value);
  // Remembered for rows that AddOption and InsertOptionBefore take in later.
  m_ChildValue = value;
}

void CGuiListbox::AddTextItem(const CString& prefix, const CString& text, int32_t format, const CString& font)
{
  CGui* gui = GetGui();
  const CListBoxType::SKeys& keys = GetListType()->GetKeys();
  const CString fontName = font.IsEmpty() ? keys.font : font;
  CGraphics* graphics = gui != nullptr ? gui->GetGraphics() : nullptr;
  const CFont* found = nullptr;
  if (graphics != nullptr && !fontName.IsEmpty())
  {
    // A bitmap font takes precedence over another font of the same name.
    found = graphics->GetBitmapFonts().Find(fontName);
    if (found == nullptr)
      found = graphics->GetFonts().Find(fontName);
  }
  // The cast keeps the low 16 bits, so -1 would count as 65535. Without a "textWidth", a list 200
  // wide wraps at 190.
  const int32_t width = keys.textWidth != 0 ? static_cast<uint16_t>(keys.textWidth) : keys.size.x - 10;
  const int32_t height =
      keys.textHeight != 0 ? static_cast<uint16_t>(keys.textHeight) : (found != nullptr ? found->GetLineHeight() : 0);
  // Stays the plain text when there is no font to measure with.
  CString wrapped = text;
  if (found != nullptr && !text.IsEmpty())
    found->WrapText(text.GetCharPtr(), wrapped, width, std::numeric_limits<int32_t>::max() / 2, CPoint<int32_t>(),
                    false, true);
  // If "ab" comes back from the wrap with a break at its end, it splits into "ab" and an empty
  // line, which is dropped below. A text that itself ends in a break keeps its empty last line.
  std::vector<CString> lines = SplitLines(wrapped);
  // The wrap ends its last line with a break of its own.
  if (found != nullptr && !text.IsEmpty() && lines.size() > 1 && lines.back().IsEmpty() &&
      text.GetCharPtr()[text.GetLength() - 1] != '\n')
    lines.pop_back();
  // Each line gets the prefix, an empty one too. The wrap did not measure it, so a prefixed line
  // can be wider than the wrap width.
  for (const CString& line : lines)
  {
    auto item = std::make_unique<CStandardlistboxItem>(gui, 0, "textlistitem");
    if (CFixedWindow* window = item->GetWindow())
    {
      window->SetWindowSize(PackPosition(width, height));
      if (CInstantTextBox* box = window->GetInstantTextBox("text"))
      {
        box->SetFormat(format);
        if (found != nullptr)
          box->SetFont(fontName);
        box->SetText(prefix + line);
      }
    }
    // The box owns the row from here on, even one without a window, which counts as a row of size
    // 0.
    AddItem(std::move(item), true);
  }
}

CPoint<int16_t> CGuiListbox::GetStackedContentSize() const
{
  // Every row brings its spacing, the first too; a horizontal list is as high as its first row.
  const int32_t spacing = GetListType()->GetKeys().step;
  const bool horizontal = GetListType()->GetKeys().horizontal;
  int32_t width = 0;
  int32_t height = 0;
  bool first = true;
  // With a step of 2 and rows of 50 by 10 and 60 by 12, stacking down gives 60 by 26 and side by
  // side gives 114 by 10. A row without a window adds neither size nor spacing.
  for (const CStandardlistboxItem* row : m_Rows)
  {
    if (row->GetWindow() == nullptr)
      continue;
    const CPoint<int16_t> size = row->GetWindow()->GetSize();
    if (horizontal)
    {
      width += spacing + size.x;
      if (first)
        height = size.y;
    }
    else
    {
      width = std::max<int32_t>(width, size.x);
      height += spacing + size.y;
    }
    first = false;
  }
  // Summed in 32 bits but returned in 16, so each sum has to stay within 32767.
  return {static_cast<int16_t>(width), static_cast<int16_t>(height)};
}
