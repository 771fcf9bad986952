/*
 * Holds a list of items and lays them in one row that closes up until neighbours overlap when the
 * box is too narrow. The base class keeps the items in an option list and decides who deletes
 * them; the derived box hangs their windows below a background sprite. Layout computes the
 * horizontal places, and Restack sets the drawing order by attaching the windows again, the last
 * attached on top. Update repeats the restacking and then raises the item under the mouse.
 */
#include "gui/overlappingelementsbox.h"

#include "gui/controlsprite.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/layouttype.h"
#include "gui/packedposition.h"
#include "scene/2dobject.h"
#include "scene/graphics.h"

#include <algorithm>
#include <vector>

CElementListBox::CElementListBox(CGuiType* type, CGui* gui, const CPoint<int32_t>& position,
                                 const CPoint<int32_t>& size, int32_t orientation)
    : CGuiObject(type, gui), m_Position(position), m_Size(size), m_Orientation(orientation)
{
  m_Items.SetSingleChoice(true);
}

CElementListBox::~CElementListBox()
{
  // The pointers are copied first because emptying the list would lose them, and the list is
  // emptied before the deletes so that it never holds a dead item.
  std::vector<Item*> items = ItemVector();
  m_Items.RemoveAllOptions();
  for (Item* item : items)
    delete item;
}

void CElementListBox::AddItems(const CList<Item*>& items)
{
  for (Item* item : items)
    m_Items.AddOption(item, false);
  Layout();
}

void CElementListBox::AddItem(Item* item, bool layout)
{
  m_Items.AddOption(item, false);
  if (layout)
    Layout();
}

void CElementListBox::AddItemFront(Item* item, bool layout)
{
  m_Items.AddOptionFront(item, false);
  if (layout)
    Layout();
}

// The item is only taken out of the list, not deleted; it is the caller's from here on.
void CElementListBox::RemoveItem(Item* item, bool layout)
{
  m_Items.RemoveOption(item, false);
  if (layout)
    Layout();
}

// Unlike RemoveAllItems, this ends the items' lives: each window is destroyed through its item
// while the item still exists.
void CElementListBox::DeleteAllItems()
{
  std::vector<Item*> items = ItemVector();
  m_Items.RemoveAllOptions();
  for (Item* item : items)
  {
    item->DestroyWindow();
    delete item;
  }
  Layout();
}

void CElementListBox::RemoveAllItems()
{
  m_Items.RemoveAllOptions();
  Layout();
}

void CElementListBox::Destroy()
{
  // A second call returns here, so the base class's Destroy runs once.
  if (m_Destroyed)
    return;
  m_Destroyed = true;
  CGuiObject::Destroy();
  // Nobody else holds the items: they go with their windows rather than be forgotten.
  DeleteAllItems();
}

bool CElementListBox::Holds(const Item* item, const CGuiObject* object)
{
  // A window's own Contains leaves the window out; the mouse over a card's picture makes the window the hover object.
  return object != nullptr && (item->GetWindow() == object || item->Contains(object));
}

// A copy of the list in its order, which callers can reverse, or walk while the list itself is
// emptied.
std::vector<CElementListBox::Item*> CElementListBox::ItemVector() const
{
  std::vector<Item*> items;
  for (Item* item : m_Items.GetOptionsConst())
    items.push_back(item);
  return items;
}

uint32_t CElementListBox::GetPosition() const { return PackPosition(m_Position.x, m_Position.y); }

// Reaches the items held now; adding an item later does not pass the scope on to it.
void CElementListBox::SetScope(const CString& scope)
{
  CGuiObject::SetScope(scope);
  for (Item* item : m_Items.GetOptionsConst())
    item->SetScope(scope);
}

COverlappingElementsBox::COverlappingElementsBox(CGuiType* type, CGui* gui, CGraphics* graphics,
                                                 const CPoint<int32_t>& position, const CPoint<int32_t>& size,
                                                 int32_t orientation)
    : CElementListBox(type, gui, position, size, orientation), m_Graphics(graphics)
{
  // A type of another class, or null, gives default keys instead of failing.
  const auto* boxType = dynamic_cast<const COverlappingElementsBoxType*>(type);
  const COverlappingElementsBoxType::SKeys keys = boxType != nullptr ? boxType->GetKeys()
                                                                     : COverlappingElementsBoxType::SKeys{};
  m_Format = keys.format;
  m_Spacing = keys.spacing;
  m_FirstOnTop = keys.firstOnTop;
  const CPoint<int32_t> screen = ControlScreenSize(graphics);
  m_Background = new C2dObject(PackPosition(screen.x, screen.y));
  m_Background->SetFallbackSize(static_cast<int16_t>(size.x), static_cast<int16_t>(size.y));
  if (graphics != nullptr)
    m_Background->AttachTo(graphics->GetRoot2d());
  m_Background->Hide();
  SetPosition(PackPosition(position.x, position.y));
}

COverlappingElementsBox::~COverlappingElementsBox()
{
  // The items' windows hang below the background: they are the manager's and leave it first.
  for (Item* item : GetItems())
    item->SetParentObject(nullptr);
  // A background without a graphics object was never attached to a root, so the box deletes it
  // itself.
  if (m_Graphics != nullptr)
    m_Graphics->Remove2dObject(m_Background, false);
  else
    delete m_Background;
}

void COverlappingElementsBox::SetPosition(uint32_t packed)
{
  m_Position = CPoint<int32_t>(PackedX(packed), PackedY(packed));
  const CPoint<int32_t> screen = ControlScreenSize(m_Graphics);
  // Positions count from the middle of the screen: on an 800x600 screen, (-100, 50) puts the
  // background at (300, 350). m_Position keeps the uncentred value, which GetPosition returns.
  m_Background->SetPosition(m_Position.x + screen.x / 2, m_Position.y + screen.y / 2);
}

void COverlappingElementsBox::Layout()
{
  const CList<Item*>& items = GetItems();
  const int32_t count = items.GetSize();
  // A hidden box is not laid out; Show makes up for it. The check for an empty list also protects
  // the division by count and the read of the head below.
  if (count == 0 || !IsVisible())
    return;
  const float width = static_cast<float>(m_Size.x);
  const float first = static_cast<float>(PackedX(items.GetHead()->value->GetSize()));
  // The first item's width stands for all of them. In a box 300 wide with four items 100 wide and
  // spacing 10, the step is the smaller of 110 and (300 - 100) / 4 = 50, so the items start at 0,
  // 50, 100 and 150 when aligned left and each covers half of its neighbour.
  const float step = std::min(first + static_cast<float>(m_Spacing), (width - first) / static_cast<float>(count));
  int32_t start = 0;
  // Half the row's steps lie on either side of the middle: with width 300 and four steps of 50 the
  // start is 150 - 100.25, cut to 49.
  if (m_Format == OVERLAPPING_CENTRE)
    start = static_cast<int32_t>(width / 2.0f - (static_cast<float>(count) * step + 0.5f) / 2.0f);
  else if (m_Format == OVERLAPPING_RIGHT)
    start = static_cast<int32_t>(width - first + static_cast<float>(m_Spacing));
  int32_t i = 0;
  for (Item* item : items)
  {
    // Right-aligned rows grow leftwards from their last item.
    const int32_t index = m_Format == OVERLAPPING_RIGHT ? count - 1 - i : i;
    const int32_t offset = static_cast<int32_t>(static_cast<float>(index) * step + 0.5f);
    item->SetPosition(PackPosition(m_Format == OVERLAPPING_RIGHT ? start - offset : start + offset, 0));
    ++i;
  }
  Restack();
}

// Attaching every window again in list order leaves the last item on top; reversing the copy puts
// the first there and leaves the list's own order alone.
void COverlappingElementsBox::Restack()
{
  std::vector<Item*> items = ItemVector();
  if (m_FirstOnTop)
    std::reverse(items.begin(), items.end());
  for (Item* item : items)
    item->SetParentObject(m_Background);
}

void COverlappingElementsBox::Update(CMouse*)
{
  // Restacking first puts an item raised by an earlier call back in its place, so at most one
  // stands out of order.
  Restack();
  const CGuiObject* hover = GetGui() != nullptr ? GetGui()->GetHoverObject() : nullptr;
  if (hover == nullptr)
    return;
  for (Item* item : GetItems())
    if (Holds(item, hover))
    {
      // Attached once more, after all the others, the hovered item comes out on top.
      item->SetParentObject(m_Background);
      return;
    }
}

void COverlappingElementsBox::Show()
{
  // The flag has to be set before Layout, which returns at once for a hidden box.
  SetVisible(true);
  for (Item* item : GetItems())
    item->Show();
  m_Background->Show();
  Layout();
}

void COverlappingElementsBox::Hide()
{
  SetVisible(false);
  for (Item* item : GetItems())
    item->Hide();
  m_Background->Hide();
}

bool COverlappingElementsBox::Contains(const CGuiObject* object) const
{
  if (object == this)
    return true;
  for (Item* item : GetItems())
    if (Holds(item, object))
      return true;
  return false;
}

// Only the background changes its parent; the items' windows hang below it and come along.
void COverlappingElementsBox::SetParentObject(C2dObject* parent) { ReattachControlSprite(m_Background, parent); }
