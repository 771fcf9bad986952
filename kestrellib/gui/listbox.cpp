#include "gui/listbox.h"

#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/guitype.h"
#include "gui/packedposition.h"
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
    : CGuiObject(type, gui), m_Type(type), m_Orientation(type->GetOrientation()), m_RefWidth(refWidth), m_RefHeight(refHeight)
{
  SetVisible(false);
  SetPosition(static_cast<int16_t>(type->GetKeys().position.x), static_cast<int16_t>(type->GetKeys().position.y));
}

CListbox::~CListbox() = default;

void CListbox::SetPosition(int16_t x, int16_t y)
{
  int32_t anchoredX = x;
  int32_t anchoredY = y;
  ApplyOrientation(m_Orientation, m_RefWidth, m_RefHeight, anchoredX, anchoredY);
  m_Position = PackPosition(anchoredX, anchoredY);
}

void CListbox::Show()
{
  SetVisible(true);
  for (const std::unique_ptr<CStandardlistboxItem>& item : m_Items)
    if (item->GetWindow() != nullptr)
      item->GetWindow()->Show();
}

void CListbox::Hide()
{
  SetVisible(false);
  for (const std::unique_ptr<CStandardlistboxItem>& item : m_Items)
    if (item->GetWindow() != nullptr)
      item->GetWindow()->Hide();
}

void CListbox::Destroy()
{
  RemoveAllItems();
  CGuiObject::Destroy();
}

void CListbox::AddItem(std::unique_ptr<CStandardlistboxItem> item, bool layout)
{
  if (item == nullptr)
    return;
  if (item->GetWindow() != nullptr && !IsVisible())
    item->GetWindow()->Hide();
  m_Items.push_back(std::move(item));
}

void CListbox::RemoveAllItems()
{
  for (const std::unique_ptr<CStandardlistboxItem>& item : m_Items)
    if (item->GetWindow() != nullptr)
      item->GetWindow()->Remove();
  m_Items.clear();
}

CStandardlistboxItem* CListbox::GetItem(int32_t index) const
{
  if (index < 0 || index >= GetItemCount())
    return nullptr;
  return m_Items[static_cast<size_t>(index)].get();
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
  int32_t width = 0;
  int32_t height = 0;
  for (const std::unique_ptr<CStandardlistboxItem>& item : m_Items)
  {
    if (item->GetWindow() == nullptr)
      continue;
    const CPoint<int16_t> size = item->GetWindow()->GetSize();
    width = std::max<int32_t>(width, size.x);
    height += (height != 0 ? m_Type->GetKeys().step : 0) + size.y;
  }
  return {static_cast<int16_t>(width), static_cast<int16_t>(height)};
}
