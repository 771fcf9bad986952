/*
 * Gives a window's owner a custom-draw object to draw through and passes input on to observers
 * without interpreting it. The constructor attaches the drawing and registers it for hit tests
 * under this element; the destructor undoes both, as the element owns the drawing but not its
 * parent.
 */
#include "gui/3dguielement.h"

#include "gui/controlsprite.h"
#include "gui/packedposition.h"
#include "scene/customdraw2dobject.h"
#include "scene/graphics.h"

C3dGuiElement::C3dGuiElement(CGuiType* type, CGui* gui, CGraphics* graphics, C2dObject* parent, int32_t width,
                             int32_t height, int32_t x, int32_t y)
    : CGuiObject(type, gui), m_Parent(parent), m_Graphics(graphics), m_Width(width), m_Height(height), m_X(x), m_Y(y)
{
  const CPoint<int32_t> screen = ControlScreenSize(graphics);
  m_Drawing = new CCustomDraw2dObject(PackPosition(screen.x, screen.y));
  // Without a parent or a graphics object the drawing stays unattached.
  C2dObject* attach = parent != nullptr ? parent : (graphics != nullptr ? graphics->GetRoot2d() : nullptr);
  if (attach != nullptr)
    m_Drawing->AttachTo(attach);
  m_Drawing->SetFallbackSize(static_cast<int16_t>(width), static_cast<int16_t>(height));
  m_Drawing->SetPosition(x, y);
  if (graphics != nullptr)
    graphics->Append2dCollisionObject(this, m_Drawing);
  m_Drawing->Show();
}

C3dGuiElement::~C3dGuiElement()
{
  // The hit-test entry must go while the drawing still exists.
  if (m_Graphics != nullptr)
    m_Graphics->Remove2dCollisionObject(this, m_Drawing);
  delete m_Drawing;
}

// The hit value is dropped and 0 passed on in its place.
void C3dGuiElement::OnCollision(int) { CGuiObject::OnCollision(0); }

void C3dGuiElement::HandleEvent(CInputEvent& event, CMouse* input)
{
  Notify([&event, input](CGuiInputObserver* observer) { observer->OnInput(event, input); });
}

void C3dGuiElement::Show()
{
  m_Drawing->Show();
  SetVisible(true);
}

void C3dGuiElement::Hide()
{
  m_Drawing->Hide();
  SetVisible(false);
}

void C3dGuiElement::SetParentObject(C2dObject* parent)
{
  ReattachControlSprite(m_Drawing, parent);
  m_Parent = parent;
}

// Unlike Show and Hide, these two leave the element's own visible flag as it is.
void C3dGuiElement::ShowDrawing() { m_Drawing->Show(); }

void C3dGuiElement::HideDrawing() { m_Drawing->Hide(); }
