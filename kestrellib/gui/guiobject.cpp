/*
 * Ties a GUI object to the manager and the graphics object: the pick makes it the hover object,
 * and its destruction takes that back.
 */
#include "gui/guiobject.h"

#include "gui/gui.h"
#include "gui/guitype.h"
#include "gui/packedposition.h"
#include "scene/2dobject.h"
#include "scene/graphics.h"

CGuiObject::CGuiObject(CGuiType* type, CGui* gui) : m_Type(type), m_Gui(gui)
{
  if (type != nullptr)
    m_Scope = type->GetScope();
  ++s_LiveCount;
}

CGuiObject::~CGuiObject()
{
  if (m_Gui != nullptr && m_Gui->GetHoverObject() == this)
    m_Gui->SetHoverObject(nullptr);
  --s_LiveCount;
}

void CGuiObject::OnCollision(int hit)
{
  // With mode 0 a hit of 1 leaves m_MouseOver false, yet the object can still become the hover
  // object below.
  m_MouseOver = m_HoverMode != 0 || hit <= 0;
  if (m_HoverMode >= -1 && WantsHover() && m_Gui != nullptr)
    m_Gui->SetHoverObject(this);
}

CString CGuiObject::GetName() const
{
  if (!m_Name.IsEmpty())
    return m_Name;
  return m_Type != nullptr ? m_Type->GetName() : CString();
}

uint32_t CGuiObject::PackSpritePosition(const C2dObject* sprite)
{
  float x = 0.0f;
  float y = 0.0f;
  if (sprite != nullptr)
    sprite->GetPosition(x, y);
  return PackPosition(static_cast<int32_t>(x), static_cast<int32_t>(y));
}

void CGuiObject::ReleaseSprite(CGraphics* graphics, C2dObject*& sprite)
{
  if (sprite == nullptr || graphics == nullptr)
    return;
  // Both removals need the pointer, so it is cleared last; without graphics it stays set.
  graphics->Remove2dCollisionObject(this, sprite);
  graphics->Remove2dObject(sprite, false);
  sprite = nullptr;
}
