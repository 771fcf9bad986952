#include "gui/listbox.h"

#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/guitype.h"
#include "gui/packedposition.h"

CStandardlistboxItem::CStandardlistboxItem(CGui* gui, int32_t owner, const CString& windowTemplate) : m_Owner(owner)
{
  if (gui != nullptr)
    m_Window = gui->CreateWindow(windowTemplate);
}

CListbox::CListbox(CListBoxType* type, CGui* gui, int32_t refWidth, int32_t refHeight)
    : CGuiObject(type, gui), m_Orientation(type->GetOrientation()), m_RefWidth(refWidth), m_RefHeight(refHeight)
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
