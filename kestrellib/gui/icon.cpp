/*
 * Ties a GUI button to the one 2D sprite or 3D object that draws it and keeps the two in step.
 * Place, scale, rotation and tint are held here, state and visibility in the base class, so a
 * swapped-in 2D sprite can be given the same look. Sprites come in by type name through
 * SetSpriteType or ready made through ReplaceSprite; both first give up the old one with
 * RemoveSprite, and 2D ones then pass through AdoptSprite. The icon can be without a sprite, so
 * the public methods allow for a null one.
 */
#include "gui/icon.h"

#include "gui/gui.h"
#include "gui/guitype.h"
#include "gui/packedposition.h"
#include "gui/piechart.h"
#include "scene/2dobject.h"
#include "scene/3dobject.h"
#include "scene/graphics.h"
#include "scene/sprite.h"

namespace
{
void DetachChildren(CGraphicalObject* object)
{
  // Each Detach makes the next child the first one, so the loop ends when none is left.
  while (CGraphicalObject* child = object->GetFirstChild())
    child->Detach();
}
} // namespace

CIcon::CIcon(CGuiType* type, CGraphics* graphics, CGui* gui, const CString& spriteName,
             CGraphicalObject* attachNode, CScene* sceneNode, float x, float y, float z, bool is2d, float scale,
             int32_t anchor, int32_t refWidth, int32_t refHeight, float rotation)
    : CButton(type, gui), m_AttachNode(attachNode), m_Graphics(graphics), m_SceneNode(sceneNode), m_Position{x, y, z},
      m_Is2d(is2d), m_Scale(scale), m_Anchor(anchor), m_RefWidth(refWidth), m_RefHeight(refHeight),
      m_Rotation(rotation)
{
  if (is2d)
  {
    // SetSpriteType below reads these as the corner the anchor works from, so they must be set
    // before it. The cast drops fractions: 10.7 becomes 10.
    m_ScreenX = static_cast<int16_t>(x);
    m_ScreenY = static_cast<int16_t>(y);
  }
  SetSpriteType(spriteName);
  const auto* iconType = dynamic_cast<const CIconType*>(type);
  if (iconType != nullptr && iconType->GetKeys().alwaysTransparent)
    if (auto* sprite = dynamic_cast<CSprite*>(m_Sprite))
      sprite->SetAlwaysTransparent();
}

CIcon::~CIcon() { RemoveSprite(); }

void CIcon::RemoveSprite()
{
  if (m_Sprite == nullptr || m_Graphics == nullptr)
    return;
  m_Sprite->Detach();
  // Children hung under the sprite must not go along when the graphics object takes it back, so
  // they are cut loose first.
  DetachChildren(m_Sprite);
  m_Sprite->Hide();
  if (m_Is2d)
  {
    auto* sprite = static_cast<C2dObject*>(m_Sprite);
    m_Graphics->Remove2dCollisionObject(this, sprite);
    m_Graphics->Remove2dObject(sprite, false);
  }
  else
  {
    auto* object = static_cast<C3dObject*>(m_Sprite);
    m_Graphics->Remove3dCollisionObject(this, object);
    m_Graphics->DeleteObject(object, m_SceneNode);
  }
  m_Sprite = nullptr;
}

void CIcon::AdoptSprite()
{
  m_Graphics->Append2dCollisionObject(this, static_cast<C2dObject*>(m_Sprite));
  m_Sprite->SetState(static_cast<int16_t>(GetState() + 1));
  m_Sprite->SetScale(m_Scale);
  m_Sprite->SetAngle(m_Rotation);
  static_cast<C2dObject*>(m_Sprite)->SetExclusive(IsExclusive());
  // A new sprite starts hidden: a shown icon shows its new one, or it would leave the screen and the pick.
  if (IsVisible())
    m_Sprite->Show();
  else
    m_Sprite->Hide();
}

bool CIcon::SetSpriteType(const CString& name)
{
  // The name is looked up before the old sprite is given up, so an unknown one changes nothing. If
  // creation fails further down, the old sprite is already gone and the icon has none.
  if (m_Graphics == nullptr ||
      (m_Is2d ? m_Graphics->FindSpriteType(name) : m_Graphics->FindObjectType(name)) == nullptr)
    return false;
  RemoveSprite();
  if (m_Is2d)
  {
    m_Sprite = m_Graphics->CreateSprite(name, dynamic_cast<C2dObject*>(m_AttachNode), false, CString());
    if (m_Sprite == nullptr)
      return false;
    AdoptSprite();
    // Copies, because ApplyOrientation changes them in place: m_ScreenX and m_ScreenY stay the
    // bare corner, and a later sprite type is anchored from it afresh, replacing a place given
    // through SetPosition.
    int32_t x = m_ScreenX;
    int32_t y = m_ScreenY;
    ApplyOrientation(m_Anchor, m_RefWidth, m_RefHeight, x, y);
    m_PackedPosition = PackPosition(x, y);
    m_Sprite->SetPosition(x, y);
  }
  else
  {
    C3dObject* object = m_Graphics->CreateObject(name, m_SceneNode);
    if (object == nullptr)
      return false;
    m_Sprite = object;
    m_Graphics->Add3dCollisionObject(object, this);
    object->SetTransform(0.0f, 0.0f, 0.0f, Vector3(m_Position[0], m_Position[1], m_Position[2]));
    if (m_AttachNode != nullptr)
      object->AttachTo(m_AttachNode);
    if (IsVisible())
      object->Show();
    else
      object->Hide();
  }
  return true;
}

void CIcon::ReplaceSprite(CGraphicalObject* object)
{
  if (object == nullptr || m_Graphics == nullptr || !m_Is2d)
    return;
  // Parent and neighbour are read before RemoveSprite, which detaches the old sprite and clears
  // the pointer. Without a previous sibling the old sprite was the first child, so the front of
  // the parent is its place.
  CGraphicalObject* parent = m_Sprite != nullptr ? m_Sprite->GetParent() : m_AttachNode;
  CGraphicalObject* previous = m_Sprite != nullptr ? m_Sprite->GetPreviousSibling() : nullptr;
  RemoveSprite();
  object->Detach();
  if (previous != nullptr)
    object->InsertAfter(previous);
  else
    object->AttachToFront(parent != nullptr ? parent : m_Graphics->GetRoot2d());
  m_Sprite = object;
  AdoptSprite();
  // The packed position is already anchored, so it is used as it stands.
  m_Sprite->SetPosition(PackedX(m_PackedPosition), PackedY(m_PackedPosition));
}

void CIcon::SetState(int32_t state)
{
  CButton::SetState(state);
  if (m_Sprite != nullptr)
    m_Sprite->SetState(static_cast<int16_t>(state + 1));
}

void CIcon::ApplyTransform()
{
  if (m_Sprite == nullptr)
    return;
  m_Sprite->SetTransform(0.0f, 0.0f, 0.0f, Vector3(m_Position[0], m_Position[1], m_Position[2]));
  m_Sprite->SetScale(m_Scale);
  m_Sprite->SetAngle(m_Rotation);
}

void CIcon::SetTranslation(float x, float y, float z)
{
  m_Position[0] = x;
  m_Position[1] = y;
  m_Position[2] = z;
  ApplyTransform();
}

void CIcon::SetScale(float scale)
{
  m_Scale = scale;
  ApplyTransform();
}

void CIcon::SetPosition(uint32_t packed)
{
  // Kept even without a sprite, so that ReplaceSprite can put a later one here.
  m_PackedPosition = packed;
  if (m_Sprite != nullptr)
    m_Sprite->SetPosition(PackedX(packed), PackedY(packed));
}

C2dObject* CIcon::GetSprite() const { return m_Is2d ? static_cast<C2dObject*>(m_Sprite) : nullptr; }

uint32_t CIcon::GetSpriteSize() const
{
  if (m_Sprite == nullptr)
    return 0;
  uint16_t width = 0;
  uint16_t height = 0;
  m_Sprite->GetSize(width, height);
  return PackPosition(width, height);
}

void CIcon::TintStep()
{
  m_TintedNow = false;
  if (!m_TintEnabled)
    return;
  // Records only that the mouse is over a tint-enabled icon, which is when the sprite turns white;
  // m_ForceUntinted also gives white but does not set this.
  m_TintedNow = IsMouseOver();
  if (m_Sprite != nullptr)
    m_Sprite->SetColor(IsMouseOver() || m_ForceUntinted ? CColor(1.0f, 1.0f, 1.0f, 1.0f) : m_Tint, true);
}

void CIcon::PollState(CMouse* input)
{
  TintStep();
  CButton::PollState(input);
}

void CIcon::Update(CMouse* input)
{
  TintStep();
  CButton::Update(input);
}

void CIcon::Destroy()
{
  // The pointer stays set: the destructor still needs it to hand the sprite back through
  // RemoveSprite.
  if (m_Sprite != nullptr)
  {
    m_Sprite->Detach();
    m_Sprite->Hide();
  }
  CGuiObject::Destroy();
}

void CIcon::Show()
{
  // A blocked call leaves the visible flag alone too, so lifting the block does not show the icon
  // by itself.
  if (m_ShowBlocked)
    return;
  SetVisible(true);
  if (m_Sprite != nullptr)
    m_Sprite->Show();
}

void CIcon::Hide()
{
  SetVisible(false);
  if (m_Sprite != nullptr)
    m_Sprite->Hide();
}

void CIcon::SetFrame(int32_t frame)
{
  // The frame lives in the sprite alone, cut to 16 bits; AdoptSprite does not carry it over to a
  // new one.
  if (m_Sprite != nullptr)
    m_Sprite->SetFrame(static_cast<uint16_t>(frame));
}

int32_t CIcon::GetFrame() const { return m_Sprite != nullptr ? m_Sprite->GetFrame() : 0; }

void CIcon::GetSpritePosition(float& x, float& y) const
{
  x = y = 0.0f;
  if (m_Sprite != nullptr)
    m_Sprite->GetPosition(x, y);
}

uint32_t CIcon::GetDrawnPosition() const
{
  float x = 0.0f;
  float y = 0.0f;
  GetSpritePosition(x, y);
  return PackPosition(static_cast<int32_t>(x), static_cast<int32_t>(y));
}

void CIcon::SetParentObject(C2dObject* parent)
{
  if (m_Sprite == nullptr)
    return;
  m_Sprite->Detach();
  m_Sprite->AttachTo(parent);
  m_AttachNode = parent;
}

void CIcon::SetHighlight(const CColor& colour)
{
  m_TintEnabled = true;
  m_Tint = colour;
  m_ForceUntinted = false;
  // Coloured at once; the next TintStep turns it white if the mouse is over the icon.
  if (m_Sprite != nullptr)
    m_Sprite->SetColor(colour, true);
}

void CIcon::ReattachSpriteToNode()
{
  if (m_Sprite == nullptr || m_Graphics == nullptr)
    return;
  m_Sprite->Detach();
  m_Sprite->AttachTo(m_AttachNode != nullptr ? m_AttachNode : m_Graphics->GetRoot2d());
  if (GetGui() != nullptr)
    GetGui()->OnObjectReattached(this);
}

void CIcon::BringSpriteToFront()
{
  if (m_Sprite == nullptr || m_Graphics == nullptr)
    return;
  m_Sprite->AttachToFront(m_AttachNode != nullptr ? m_AttachNode : m_Graphics->GetRoot2d());
}

CPieChart* CIcon::GetPieChart()
{
  if (m_PieChart == nullptr)
    m_PieChart = std::make_unique<CPieChart>();
  return m_PieChart.get();
}

void CIcon::SetExclusive(bool exclusive)
{
  CButton::SetExclusive(exclusive);
  // GetSprite gives null for a 3D icon, so only a 2D sprite gets the flag.
  if (C2dObject* sprite = GetSprite(); sprite != nullptr)
    sprite->SetExclusive(exclusive);
}

int32_t CIcon::GetLayer() const
{
  return m_Sprite != nullptr ? static_cast<int32_t>(m_Sprite->GetLayerMask()) : -1;
}
