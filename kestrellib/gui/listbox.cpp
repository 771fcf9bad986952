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
  m_Window = nullptr;
}

uint32_t CStandardlistboxItem::GetSize() const
{
  if (m_Window == nullptr)
    return 0;
  const CPoint<int16_t> size = m_Window->GetWindowSize();
  return PackPosition(size.x, size.y);
}

void CStandardlistboxItem::Show()
{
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

CListbox::CListbox(CListBoxType* type, CGui* gui, int32_t refWidth, int32_t refHeight)
    : CGuiObject(type, gui), m_Type(type), m_Orientation(type->GetOrientation()), m_RefWidth(refWidth),
      m_RefHeight(refHeight), m_Border(type->GetKeys().borderSize.x),
      m_BarObserver(this, nullptr, &CListbox::OnBarMoved)
{
  CGraphics* graphics = gui != nullptr ? gui->GetGraphics() : nullptr;
  const CPoint<int32_t> screen = ControlScreenSize(graphics);
  const CListBoxType::SKeys& keys = type->GetKeys();
  m_Container = new C2dObject(PackPosition(screen.x, screen.y));
  m_Container->SetFallbackSize(static_cast<int16_t>(keys.size.x), static_cast<int16_t>(keys.size.y));
  if (graphics != nullptr)
    m_Container->AttachTo(graphics->GetRoot2d());
  if (!keys.scrollbarType.IsEmpty() && gui != nullptr)
  {
    auto* barType = dynamic_cast<CScrollbarType*>(gui->GetType(keys.scrollbarType));
    if (barType == nullptr)
      KLOG(LOG_KESTREL_ERROR) << "List box type '" << type->GetName() << "' has no scroll bar type '"
                              << keys.scrollbarType << "'" << std::endl;
    else
    {
      m_Scrollbar = new CScrollbar(barType, graphics, gui, 0);
      gui->AddObject(m_Scrollbar);
      m_Scrollbar->Show();
      m_Scrollbar->SetSize(PackPosition(-1, keys.size.y));
      m_Scrollbar->SetPosition(PackPosition(keys.size.x + keys.offset.x, keys.offset.y));
      m_Scrollbar->AddObserver(&m_BarObserver);
      m_Scrollbar->Hide();
      m_Scrollbar->SetParentObject(m_Container);
      m_Scrollbar->SetValue(0, false, false);
      const CScrollbar::SRange range = CScrollbar::MakeRange(0, 0, 1000);
      m_Scrollbar->SetRange(range.minimum, range.maximum, range.step, range.count);
    }
  }
  if (!keys.alwaysTransparent && graphics != nullptr)
    graphics->Append2dCollisionObject(this, m_Container);
  SetVisible(false);
  m_Container->Hide();
  SetPosition(static_cast<int16_t>(keys.position.x), static_cast<int16_t>(keys.position.y));
}

CListbox::~CListbox()
{
  // The rows' windows and the bar are the manager's and may be gone already: they are left alone and lose
  // their node with it.
  CGraphics* graphics = GetGui() != nullptr ? GetGui()->GetGraphics() : nullptr;
  if (graphics != nullptr)
    graphics->Remove2dObject(m_Container, false);
  else
    delete m_Container;
}

void CListbox::SetPosition(int16_t x, int16_t y)
{
  int32_t anchoredX = x;
  int32_t anchoredY = y;
  ApplyOrientation(m_Orientation, m_RefWidth, m_RefHeight, anchoredX, anchoredY);
  m_Position = PackPosition(anchoredX, anchoredY);
  const CPoint<int32_t> screen = ControlScreenSize(GetGui() != nullptr ? GetGui()->GetGraphics() : nullptr);
  m_Container->SetPosition(anchoredX + screen.x / 2, anchoredY + screen.y / 2);
}

void CListbox::SetParentObject(C2dObject* parent)
{
  m_Container->Detach();
  if (parent != nullptr)
    m_Container->AttachTo(parent);
}

void CListbox::SetDepth(float depth)
{
  m_ListDepth = depth;
  for (const std::unique_ptr<CStandardlistboxItem>& item : m_Items)
    item->SetDepth(depth + 0.1f);
}

bool CListbox::Contains(const CGuiObject* object) const
{
  if (object == this)
    return true;
  return std::any_of(m_Items.begin(), m_Items.end(), [object](const auto& item) { return item->Contains(object); });
}

int32_t CListbox::Height() const { return m_Type->GetKeys().size.y; }

void CListbox::Show()
{
  SetVisible(true);
  for (CStandardlistboxItem* row : m_Clipped)
    row->Hide();
  if (m_Scrollbar != nullptr)
  {
    const bool rows = !m_Smooth && m_Scrollbar->GetRange().maximum >= 1000;
    const bool smooth = m_Smooth && m_Clipped.empty() && !m_AutoHideBar;
    if (rows || smooth)
      m_Scrollbar->Show();
  }
  m_Container->Show();
  Relayout();
}

void CListbox::Hide()
{
  SetVisible(false);
  for (const std::unique_ptr<CStandardlistboxItem>& item : m_Items)
    item->Hide();
  m_Container->Hide();
  if (m_Scrollbar != nullptr)
    m_Scrollbar->Hide();
}

void CListbox::Destroy()
{
  RemoveAllItems();
  if (m_Scrollbar != nullptr)
  {
    m_Scrollbar->RemoveObserver(&m_BarObserver);
    m_Scrollbar->Destroy();
  }
  CGuiObject::Destroy();
}

void CListbox::HandleEvent(CInputEvent& event, CMouse*)
{
  if (event.isKey != 0 || event.button != CInputEvent::BUTTON_WHEEL || event.handled || m_Scrollbar == nullptr)
    return;
  if (m_Items.empty() || !IsMouseOver())
  {
    event.handled = true;
    return;
  }
  const float delta = event.device != nullptr ? static_cast<float>(event.device->GetWheel()) : 0.0f;
  const CScrollbar::SRange& range = m_Scrollbar->GetRange();
  float value = m_Scrollbar->GetValue();
  if (m_Smooth)
    value -= delta / static_cast<float>(m_Items.size());
  else
  {
    if (range.maximum <= 0)
      return;
    value -= delta * m_Scrollbar->GetStepSize();
  }
  value = std::clamp(value, m_Scrollbar->GetMinValue(), m_Scrollbar->GetMaxValue());
  event.handled = true;
  // The bar tells its observers, which lay the box out again.
  m_Scrollbar->SetValue(value, true, true);
}

void CListbox::SetRowRange()
{
  if (m_Items.empty())
    return;
  const auto rowHeight = static_cast<float>(PackedY(m_Items.back()->GetSize()));
  m_VisibleRows = rowHeight > 0.0f ? static_cast<int32_t>(static_cast<float>(Height()) / rowHeight) : 0;
  if (m_Scrollbar != nullptr)
  {
    const int32_t rows = std::max(GetItemCount() - m_VisibleRows, 0);
    const CScrollbar::SRange range = CScrollbar::MakeRange(0, rows * 1000, 1000);
    m_Scrollbar->SetRange(range.minimum, range.maximum, range.step, range.count);
  }
}

void CListbox::AddItem(std::unique_ptr<CStandardlistboxItem> item, bool layout)
{
  if (item == nullptr)
    return;
  if (m_Smooth && m_RowLimit != -1 && m_RowLimit < GetItemCount())
  {
    std::unique_ptr<CStandardlistboxItem> first = RemoveItem(m_Items.front().get(), true);
    first->DestroyWindow();
  }
  item->SetDepth(m_ListDepth + 0.1f);
  item->SetParentObject(m_Container);
  if (!IsVisible())
    item->Hide();
  m_Items.push_back(std::move(item));
  if (!m_Smooth)
    SetRowRange();
  if (layout)
    Relayout();
}

std::unique_ptr<CStandardlistboxItem> CListbox::RemoveItem(CStandardlistboxItem* item, bool layout)
{
  const auto found =
      std::find_if(m_Items.begin(), m_Items.end(), [item](const auto& held) { return held.get() == item; });
  if (found == m_Items.end())
    return nullptr;
  std::unique_ptr<CStandardlistboxItem> removed = std::move(*found);
  m_Items.erase(found);
  m_Clipped.erase(std::remove(m_Clipped.begin(), m_Clipped.end(), item), m_Clipped.end());
  if (layout)
    Relayout();
  return removed;
}

int32_t CListbox::DeleteItemsFrom(int32_t index)
{
  if (index < 0 || index >= GetItemCount())
    return 0;
  const int32_t count = GetItemCount() - index;
  for (size_t n = static_cast<size_t>(index); n < m_Items.size(); ++n)
  {
    CStandardlistboxItem* row = m_Items[n].get();
    m_Clipped.erase(std::remove(m_Clipped.begin(), m_Clipped.end(), row), m_Clipped.end());
    row->DestroyWindow();
  }
  m_Items.resize(static_cast<size_t>(index));
  if (!m_Smooth)
    SetRowRange();
  Relayout();
  return count;
}

void CListbox::RemoveAllItems()
{
  for (const std::unique_ptr<CStandardlistboxItem>& item : m_Items)
    if (item->GetWindow() != nullptr)
      item->GetWindow()->Remove();
  m_Items.clear();
  m_Clipped.clear();
  Relayout();
}

CStandardlistboxItem* CListbox::GetItem(int32_t index) const
{
  if (index < 0 || index >= GetItemCount())
    return nullptr;
  return m_Items[static_cast<size_t>(index)].get();
}

void CListbox::SetSmoothScrolling()
{
  m_Smooth = true;
  if (m_Scrollbar != nullptr)
  {
    m_Scrollbar->SetValue(0, false, false);
    const CScrollbar::SRange range = CScrollbar::MakeRange(0, 1000, 100);
    m_Scrollbar->SetRange(range.minimum, range.maximum, range.step, range.count);
  }
}

void CListbox::ScrollToEnd()
{
  if (m_Scrollbar != nullptr)
    m_Scrollbar->SetValue(m_Scrollbar->GetRange().maximum, false, true);
}

void CListbox::RefreshAllRows()
{
  for (const std::unique_ptr<CStandardlistboxItem>& item : m_Items)
    item->OnRefresh();
}

void CListbox::RefreshShownRows()
{
  bool shown = false;
  for (const std::unique_ptr<CStandardlistboxItem>& item : m_Items)
  {
    if (item->IsShown())
    {
      shown = true;
      item->OnRefresh();
    }
    else if (shown)
      break;
  }
}

void CListbox::AttachRows()
{
  // Rows already below the node stay where they are: they were attached in their order.
  for (const std::unique_ptr<CStandardlistboxItem>& item : m_Items)
    if (item->GetParentObject() != m_Container)
    {
      item->DetachFromParent();
      item->SetParentObject(m_Container);
    }
  if (m_Scrollbar != nullptr)
    m_Scrollbar->SetParentObject(m_Container);
}

void CListbox::Relayout()
{
  if (m_Smooth)
    SmoothRelayout();
  else
    RowRelayout();
}

void CListbox::RowRelayout()
{
  if (m_Items.empty())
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
  const int32_t first =
      m_Scrollbar != nullptr && m_Scrollbar->IsVisible() ? static_cast<int32_t>(m_Scrollbar->GetValue()) : 0;
  const int32_t rowHeight = PackedY(m_Items.front()->GetSize());
  int32_t y = m_Border;
  if (IsVisible())
    for (int32_t index = 0; index < GetItemCount(); ++index)
    {
      CStandardlistboxItem* row = m_Items[static_cast<size_t>(index)].get();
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
  SetRowRange();
}

void CListbox::SmoothRelayout()
{
  m_Clipped.clear();
  if (m_Items.empty())
  {
    AttachRows();
    return;
  }
  const int32_t spacing = 0;
  const int32_t height = Height();
  int32_t total = 0;
  for (const std::unique_ptr<CStandardlistboxItem>& item : m_Items)
    total += PackedY(item->GetSize());
  if (spacing > 0)
    total += (spacing - 1) * GetItemCount();
  const float value = m_Scrollbar != nullptr ? m_Scrollbar->GetValue() : 0.0f;
  int32_t startY = m_Border;
  if (height - m_Border < total)
  {
    if (m_Scrollbar != nullptr)
      m_Scrollbar->Show();
    const auto offset = static_cast<int32_t>(static_cast<float>(2 * m_Border - height + total) * value);
    int32_t y = 0;
    int32_t shown = 0;
    for (const std::unique_ptr<CStandardlistboxItem>& item : m_Items)
    {
      const int32_t rowHeight = PackedY(item->GetSize());
      if (y < offset)
      {
        item->Hide();
        m_Clipped.push_back(item.get());
        y += rowHeight + spacing;
      }
      else if (y >= offset + height - 2 * m_Border)
      {
        item->Hide();
        m_Clipped.push_back(item.get());
      }
      else
      {
        item->SetPosition(PackPosition(m_Border, startY));
        startY += rowHeight + spacing;
        item->Show();
        y += rowHeight + spacing;
        shown += rowHeight + spacing;
        if (shown > height - 2 * m_Border)
          item->Hide();
      }
    }
  }
  else
  {
    if (m_AutoHideBar && m_Scrollbar != nullptr)
      m_Scrollbar->Hide();
    for (const std::unique_ptr<CStandardlistboxItem>& item : m_Items)
    {
      item->SetPosition(PackPosition(m_Border, startY));
      startY += PackedY(item->GetSize()) + spacing;
      item->Show();
    }
  }
  AttachRows();
}

void CListbox::AddTextItem(const CString& prefix, const CString& text, int32_t format, const CString& font)
{
  CGui* gui = GetGui();
  const CListBoxType::SKeys& keys = m_Type->GetKeys();
  const CString fontName = font.IsEmpty() ? keys.font : font;
  CGraphics* graphics = gui != nullptr ? gui->GetGraphics() : nullptr;
  const CFont* found = nullptr;
  if (graphics != nullptr && !fontName.IsEmpty())
  {
    found = graphics->GetBitmapFonts().Find(fontName);
    if (found == nullptr)
      found = graphics->GetFonts().Find(fontName);
  }
  const int32_t width = keys.textWidth != 0 ? static_cast<uint16_t>(keys.textWidth) : keys.size.x - 10;
  const int32_t height =
      keys.textHeight != 0 ? static_cast<uint16_t>(keys.textHeight) : (found != nullptr ? found->GetLineHeight() : 0);
  CString wrapped = text;
  if (found != nullptr && !text.IsEmpty())
    found->WrapText(text.GetCharPtr(), wrapped, width, std::numeric_limits<int32_t>::max() / 2, CPoint<int32_t>(),
                    false, true);
  std::vector<CString> lines = SplitLines(wrapped);
  // The wrap ends its last line with a break of its own.
  if (found != nullptr && !text.IsEmpty() && lines.size() > 1 && lines.back().IsEmpty() &&
      text.GetCharPtr()[text.GetLength() - 1] != '\n')
    lines.pop_back();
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
    AddItem(std::move(item), true);
  }
}

CPoint<int16_t> CListbox::GetStackedContentSize() const
{
  // Every row brings its spacing, the first too; a horizontal list is as high as its first row.
  const int32_t spacing = m_Type->GetKeys().step;
  const bool horizontal = m_Type->GetKeys().horizontal;
  int32_t width = 0;
  int32_t height = 0;
  bool first = true;
  for (const std::unique_ptr<CStandardlistboxItem>& item : m_Items)
  {
    if (item->GetWindow() == nullptr)
      continue;
    const CPoint<int16_t> size = item->GetWindow()->GetSize();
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
  return {static_cast<int16_t>(width), static_cast<int16_t>(height)};
}
