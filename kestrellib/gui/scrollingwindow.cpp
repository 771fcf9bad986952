/*
 * Builds a window's parts below one root node and shifts its buttons and text boxes behind a
 * viewport of the type's size. Each child keeps the place its type gave it, and SetPosition
 * derives the place on screen from that, the window's position and the two scroll offsets, so
 * repeated moves add up no error. A scroll handler stores the new offset, places everything again
 * through SetPosition and then has Clip crop the buttons. Clip measures the buttons where they
 * stand, so it has to follow SetPosition. KillWindow ends the parts, while the destructor deals
 * with the root node alone.
 */
#include "gui/scrollingwindow.h"

#include "gui/button.h"
#include "gui/controlsprite.h"
#include "gui/gui.h"
#include "gui/packedposition.h"
#include "gui/scrollbar.h"
#include "gui/textbox.h"
#include "gui/textbutton.h"
#include "gui/tooltipspritebutton.h"
#include "gui/windowtype.h"
#include "scene/2dobject.h"
#include "scene/graphics.h"

#include <algorithm>

namespace
{
// SetDepth layers the other parts just above this: the borders at 94.01, the children at 94.1 and
// the bars at 94.2.
constexpr float WINDOW_DEPTH = 94.0f;
// The bars stand this far inside the viewport's far edges, and are this much shorter than it.
constexpr int32_t BAR_INSET = 50;
constexpr int32_t BAR_SHORTENING = 40;
// The border pieces start this many pixels outside the viewport's top and left edges.
constexpr int32_t BORDER_GAP = 6;

// The background and the border pieces are built by name before the button list is walked, so a
// button with one of their names must be left out or it would be built a second time.
bool Unnamed(const CString& name, const CString& a, const CString& b, const CString& c)
{
  return name != a && name != b && name != c;
}

// Crop amounts are unsigned 16-bit values. A button edge 20 pixels inside the viewport gives -20,
// which would become 65516 without the clamp to 0.
uint16_t Cut(int32_t amount) { return static_cast<uint16_t>(std::max(amount, 0)); }
} // namespace

// The type must not be null, as the initialisers already read from it. Its size becomes the
// viewport's and does not change afterwards.
CScrollingWindow::CScrollingWindow(CWindowType* type, CGraphics* graphics, CGui* gui)
    : TWindow(type, gui), m_Graphics(graphics), m_WindowType(type),
      m_HorizontalGlue(this, &CScrollingWindow::OnHorizontalScroll),
      m_VerticalGlue(this, &CScrollingWindow::OnVerticalScroll),
      m_HorizontalBorderName(type->GetKeys().horizontalBorder), m_VerticalBorderName(type->GetKeys().verticalBorder),
      m_Width(static_cast<int16_t>(type->GetSize().x)), m_Height(static_cast<int16_t>(type->GetSize().y)),
      m_Priority(type->GetKeys().priority), m_ThirdNames(type->GetChildNames(CWindowType::CHILD_SCROLLBAR))
{
  const CPoint<int32_t> screen = ControlScreenSize(graphics);
  m_Root = new C2dObject(PackPosition(screen.x, screen.y));
  // The children are placed in screen pixels: the node stands where its offset is none.
  m_Root->SetPosition(screen.x / 2, screen.y / 2);
  if (graphics != nullptr)
    m_Root->AttachTo(graphics->GetRoot2d());

  const CString& backgroundName = type->GetKeys().background;
  if (!backgroundName.IsEmpty())
    m_Background = type->CreateIconButtonChild(backgroundName, graphics, gui, m_Root);
  const CString* borderNames[4] = {&m_HorizontalBorderName, &m_VerticalBorderName, &m_VerticalBorderName,
                                   &m_HorizontalBorderName};
  for (int32_t index = 0; index < 4; ++index)
    if (!borderNames[index]->IsEmpty())
      m_Borders[index] = type->CreateIconButtonChild(*borderNames[index], graphics, gui, m_Root);

  // The places are recorded before the first SetPosition, while they are still the type's own. A
  // button that could not be built is left out, so the loops over the list need no null test.
  for (const CString& name : type->GetChildNames(CWindowType::CHILD_BUTTON))
    if (Unnamed(name, backgroundName, m_HorizontalBorderName, m_VerticalBorderName))
      if (CTextButton* button = type->CreateButtonChild(name, graphics, gui, m_Root))
        m_ChildrenA.push_back({name, button, PackedX(button->GetPosition()), PackedY(button->GetPosition())});
  for (const CString& name : type->GetChildNames(CWindowType::CHILD_TEXTBOX))
    if (CTextBox* box = type->CreateTextBoxChild(name, graphics, gui))
    {
      // Unlike the buttons, a text box is created without a parent, so it is hung below the root
      // here.
      box->SetParentObject(m_Root);
      m_ChildrenB.push_back({name, box, PackedX(box->GetPosition()), PackedY(box->GetPosition())});
    }

  // The picture is stretched or shrunk to the type's size, so that its edges are the edges at
  // which Clip cuts.
  if (m_Background != nullptr)
    if (C2dObject* sprite = m_Background->GetSprite())
      sprite->SetSize(PackPosition(m_Width, m_Height));
  m_Position = PackPosition(type->GetPosition().x, type->GetPosition().y);

  // The bars are found by these two fixed names. A type without one of them leaves its pointer
  // null, and the window then cannot scroll that way.
  const std::pair<const char*, CScrollbar**> bars[2] = {{"Scroll", &m_Horizontal}, {"Scroll2", &m_Vertical}};
  for (const auto& [name, bar] : bars)
  {
    *bar = type->CreateScrollbarChild(name, graphics, gui, m_Root);
    if (*bar == nullptr)
      continue;
    // One step is one pixel, held in thousandths. A width of 300 gives the range 0 to 300000 with
    // 301 positions, both ends counted, so the furthest scroll is one full viewport.
    const int32_t pixels = *bar == m_Horizontal ? m_Width : m_Height;
    (*bar)->SetRange(0, pixels * 1000, 1000, pixels + 1);
    (*bar)->AddObserver(*bar == m_Horizontal ? &m_HorizontalGlue : &m_VerticalGlue);
    (*bar)->SetValue(0, false, false);
  }
  // Clip comes last because it compares the buttons' places on screen with the viewport, and those
  // are right only after SetPosition.
  SetDepth(WINDOW_DEPTH);
  SetPosition(m_Position);
  Clip();
}

CScrollingWindow::~CScrollingWindow()
{
  // Without graphics the root was never attached to a scene, so it is deleted directly.
  if (m_Graphics != nullptr)
    m_Graphics->Remove2dObject(m_Root, false);
  else
    delete m_Root;
}

// Visits the children first, then the background, borders and bars that exist. The casts give the
// list one element type. As the template is defined here, only code in this source file can use
// it.
template <typename Visit> void CScrollingWindow::ForEachPart(Visit&& visit) const
{
  for (const std::vector<SChild>* children : {&m_ChildrenA, &m_ChildrenB})
    for (const SChild& child : *children)
      visit(child.object);
  for (CGuiObject* part : {static_cast<CGuiObject*>(m_Background), static_cast<CGuiObject*>(m_Borders[0]),
                           static_cast<CGuiObject*>(m_Borders[1]), static_cast<CGuiObject*>(m_Borders[2]),
                           static_cast<CGuiObject*>(m_Borders[3]), static_cast<CGuiObject*>(m_Horizontal),
                           static_cast<CGuiObject*>(m_Vertical)})
    if (part != nullptr)
      visit(part);
}

// Moving the window shifts buttons and viewport alike, so the crops stay valid. After a change of
// offset they do not, and the caller has to run Clip as well.
void CScrollingWindow::SetPosition(uint32_t packed)
{
  m_Position = packed;
  const int32_t x = PackedX(packed);
  const int32_t y = PackedY(packed);
  const int32_t w = m_Width;
  const int32_t h = m_Height;
  // With the window at x 100 and an offset of 25, a child whose type puts it at 40 lands at 40 +
  // 100 - 25 = 115.
  for (const SChild& child : m_ChildrenA)
    static_cast<CButton*>(child.object)->SetPosition(PackPosition(child.x + x - m_OffsetX, child.y + y - m_OffsetY));
  for (const SChild& child : m_ChildrenB)
    static_cast<CTextBox*>(child.object)->SetPosition(PackPosition(child.x + x - m_OffsetX, child.y + y - m_OffsetY));
  // For a 300 by 200 window at (100, 80) the horizontal bar goes to (100, 230) and the vertical
  // one to (350, 80).
  if (m_Horizontal != nullptr)
    m_Horizontal->SetPosition(PackPosition(x, y + h - BAR_INSET));
  if (m_Vertical != nullptr)
    m_Vertical->SetPosition(PackPosition(x + w - BAR_INSET, y));
  if (m_Background != nullptr)
    m_Background->SetPosition(PackPosition(x, y));
  const std::pair<int32_t, int32_t> borders[4] = {
      {x, y - BORDER_GAP}, {x - BORDER_GAP, y + h}, {x + w, y - BORDER_GAP}, {x - BORDER_GAP, y - BORDER_GAP}};
  for (int32_t index = 0; index < 4; ++index)
    if (m_Borders[index] != nullptr)
      m_Borders[index]->SetPosition(PackPosition(borders[index].first, borders[index].second));
}

bool CScrollingWindow::Extent(const SChild& child, SBox& box)
{
  // When the child is no button, the box is left as it was and must not be read.
  const auto* button = dynamic_cast<const CButton*>(child.object);
  if (button == nullptr)
    return false;
  const uint32_t position = button->GetPosition();
  const uint32_t size = button->GetSpriteSize();
  box = {PackedX(position), PackedY(position), PackedX(position) + PackedX(size), PackedY(position) + PackedY(size)};
  return true;
}

CScrollingWindow::SBox CScrollingWindow::ContentBounds() const
{
  // The start values are inverted so that the first button replaces all four. They hold as long as
  // the edges lie within 32000 pixels of the origin.
  SBox bounds{32000, 32000, -32000, -32000};
  SBox box{};
  for (const SChild& child : m_ChildrenA)
    if (Extent(child, box))
      bounds = {std::min(bounds.left, box.left), std::min(bounds.top, box.top), std::max(bounds.right, box.right),
                std::max(bounds.bottom, box.bottom)};
  return bounds;
}

bool CScrollingWindow::NeedsHorizontalScroll() const
{
  // The bounds include the current scroll. Once the content has moved left to bring its right end
  // into view, its left end lies before the viewport, so the bar stays. The first test rejects the
  // inverted box of a window without buttons.
  const SBox bounds = ContentBounds();
  const int32_t x = PackedX(m_Position);
  return bounds.right >= bounds.left && (bounds.left < x || bounds.right > x + m_Width);
}

bool CScrollingWindow::NeedsVerticalScroll() const
{
  const SBox bounds = ContentBounds();
  const int32_t y = PackedY(m_Position);
  return bounds.bottom >= bounds.top && (bounds.top < y || bounds.bottom > y + m_Height);
}

int32_t CScrollingWindow::ContentWidth() const
{
  // Without buttons this is -32000 - 32000 = -64000, so callers must expect a negative width.
  const SBox bounds = ContentBounds();
  return bounds.right - bounds.left;
}

int32_t CScrollingWindow::ContentHeight() const
{
  const SBox bounds = ContentBounds();
  return bounds.bottom - bounds.top;
}

void CScrollingWindow::Clip()
{
  // Both needs are worked out from the buttons before either bar is touched. In a hidden window
  // the bars stay hidden even when there is more to scroll to.
  for (const auto& [bar, needed] : {std::pair{m_Horizontal, NeedsHorizontalScroll()},
                                    std::pair{m_Vertical, NeedsVerticalScroll()}})
    if (bar != nullptr)
    {
      if (needed && IsVisible())
        bar->Show();
      else
        bar->Hide();
    }
  const int32_t x = PackedX(m_Position);
  const int32_t y = PackedY(m_Position);
  SBox box{};
  for (const SChild& child : m_ChildrenA)
    if (Extent(child, box))
      if (C2dObject* sprite = static_cast<CButton*>(child.object)->GetSprite())
      {
        // In a viewport from 100 to 400, a button from 80 to 180 loses 20 pixels at its start. At
        // its end 180 - 400 is negative, so nothing is cut there. Writing the zeros matters too,
        // since they undo the crop of an earlier scroll position.
        sprite->SetCropStart(Cut(x - box.left), Cut(y - box.top));
        sprite->SetCropEnd(Cut(box.right - (x + m_Width)), Cut(box.bottom - (y + m_Height)));
      }
  if (m_Horizontal != nullptr)
    m_Horizontal->SetSize(PackPosition(m_Width - BAR_SHORTENING, -1));
  if (m_Vertical != nullptr)
    m_Vertical->SetSize(PackPosition(-1, m_Height - BAR_SHORTENING));
}

void CScrollingWindow::OnHorizontalScroll()
{
  // The bar answers in thousandths: 45000 is an offset of 45 pixels. SetPosition is then called
  // with the unchanged window position just to apply the offset to the children.
  m_OffsetX = static_cast<int16_t>(m_Horizontal->GetValueThousandths() / 1000);
  SetPosition(m_Position);
  Clip();
}

void CScrollingWindow::OnVerticalScroll()
{
  m_OffsetY = static_cast<int16_t>(m_Vertical->GetValueThousandths() / 1000);
  SetPosition(m_Position);
  Clip();
}

CButton* CScrollingWindow::GetButton(const CString& name) const
{
  // With duplicate names the first button in the type's order is found.
  for (const SChild& child : m_ChildrenA)
    if (child.name == name)
      return dynamic_cast<CButton*>(child.object);
  return nullptr;
}

CTextBox* CScrollingWindow::GetTextBox(const CString& name) const
{
  for (const SChild& child : m_ChildrenB)
    if (child.name == name)
      return static_cast<CTextBox*>(child.object);
  return nullptr;
}

CGuiObject* CScrollingWindow::FindChild(const CString& name) const
{
  if (CButton* button = GetButton(name))
    return button;
  return GetTextBox(name);
}

CPoint<int16_t> CScrollingWindow::GetWindowSize() const
{
  // A background whose picture reports no size falls back to the type's size.
  if (m_Background != nullptr)
    if (const uint32_t size = m_Background->GetSpriteSize(); size != 0)
      return {static_cast<int16_t>(PackedX(size)), static_cast<int16_t>(PackedY(size))};
  return {m_Width, m_Height};
}

void CScrollingWindow::KillWindow()
{
  // The base version is named explicitly because this class's Destroy calls KillWindow, and an
  // unqualified call would never end.
  CGuiObject::Destroy();
  for (const std::vector<SChild>* children : {&m_ChildrenA, &m_ChildrenB})
    for (const SChild& child : *children)
      child.object->Destroy();
  if (m_Background != nullptr)
    m_Background->Destroy();
  // The borders and bars are the window's parts as well: none outlives it.
  for (CTooltipSpriteButton* piece : m_Borders)
    if (piece != nullptr)
      piece->Destroy();
  for (CScrollbar* bar : {m_Horizontal, m_Vertical})
    if (bar != nullptr)
    {
      // The glue objects are members of this window, so the bar has to let go of them before it is
      // ended, or it could call into a window that is gone.
      bar->RemoveObserver(bar == m_Horizontal ? static_cast<CScrollbarObserver*>(&m_HorizontalGlue) : &m_VerticalGlue);
      bar->Destroy();
    }
}

void CScrollingWindow::SetDepth(float depth)
{
  // Again the base version by name, as a plain call would come straight back here.
  CGuiObject::SetDepth(depth);
  for (const std::vector<SChild>* children : {&m_ChildrenA, &m_ChildrenB})
    for (const SChild& child : *children)
      child.object->SetDepth(depth + 0.1f);
  for (CScrollbar* bar : {m_Horizontal, m_Vertical})
    if (bar != nullptr)
      bar->SetDepth(depth + 0.2f);
  if (m_Background != nullptr)
    m_Background->SetDepth(depth);
  for (CTooltipSpriteButton* piece : m_Borders)
    if (piece != nullptr)
      piece->SetDepth(depth + 0.01f);
}

void CScrollingWindow::Show()
{
  // The flag has to be set before Clip runs, because Clip hides both bars while the window counts
  // as invisible.
  SetVisible(true);
  ForEachPart([](CGuiObject* part) { part->Show(); });
  // A bar shows only while something lies beyond the viewport.
  Clip();
}

void CScrollingWindow::Hide()
{
  SetVisible(false);
  // This takes in the bars too. A Clip that runs while the window is hidden keeps them hidden.
  ForEachPart([](CGuiObject* part) { part->Hide(); });
}
