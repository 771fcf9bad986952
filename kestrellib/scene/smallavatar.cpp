/*
 * Runs three state objects behind one avatar: the constructor makes them through the graphics
 * object and makes them children, and PlayAnimation picks which one is current. Show reveals only
 * the current object, while texture names and user values go to all three, so a later change of
 * state keeps the same look. Any of the three pointers can be null when no usable type was found,
 * which is why the loops test each one.
 */
#include "scene/smallavatar.h"

#include "scene/animatedobject.h"
#include "scene/animatedtype.h"
#include "scene/assetfolderindex.h"
#include "scene/graphics.h"
#include "scene/objecttype.h"
#include "scene/scene.h"

namespace
{
constexpr const char* FALLBACK_TYPE = "latingfx_1_walk";

// The cast gives null both for a missing type and for one that is not a C3dObjectType, so either
// leads to the fallback.
C3dObject* MakeStateObject(CGraphics* graphics, CScene* scene, const CString& prefix, const char* suffix)
{
  auto* type = dynamic_cast<C3dObjectType*>(graphics->FindObjectType(prefix + suffix));
  if (type == nullptr)
    type = dynamic_cast<C3dObjectType*>(graphics->FindObjectType(FALLBACK_TYPE));
  return type != nullptr ? graphics->CreateObjectFromType(type, scene) : nullptr;
}
} // namespace

CSmallAvatar::CSmallAvatar(CGraphics* graphics, const CString& prefix, CScene* scene)
    : m_Graphics(graphics), m_Scene(scene)
{
  m_Walk = MakeStateObject(graphics, scene, prefix, "_walk");
  m_Idle = MakeStateObject(graphics, scene, prefix, "_idle");
  m_Fire = MakeStateObject(graphics, scene, prefix, "_fire");
  for (C3dObject* object : {m_Walk, m_Fire, m_Idle})
    if (object != nullptr)
      object->Detach();
  for (C3dObject* object : {m_Walk, m_Fire, m_Idle})
    if (object != nullptr)
      object->AttachTo(this);
  m_Current = m_Idle;
  HideAll();
}

// The graphics object and the scene must outlive the avatar, since the deletion goes through both.
CSmallAvatar::~CSmallAvatar()
{
  for (C3dObject* object : {m_Walk, m_Fire, m_Idle})
    if (object != nullptr)
      m_Graphics->DeleteObject(object, m_Scene);
  m_Current = m_Walk = m_Fire = m_Idle = nullptr;
}

void CSmallAvatar::Show()
{
  C3dObject::Show();
  if (m_Current != nullptr)
    m_Current->Show();
}

// Hides all three, as ShowAll may have revealed more than the current one. m_Current is kept, so
// the next Show brings the same state back.
void CSmallAvatar::Hide()
{
  C3dObject::Hide();
  HideAll();
}

void CSmallAvatar::HideAll()
{
  for (C3dObject* object : {m_Idle, m_Walk, m_Fire})
    if (object != nullptr)
      object->Hide();
}

void CSmallAvatar::ShowAll()
{
  for (C3dObject* object : {m_Idle, m_Walk, m_Fire})
    if (object != nullptr)
      object->Show();
}

void CSmallAvatar::SetUserValue(int32_t value)
{
  C3dObject::SetUserValue(value);
  for (C3dObject* object : {m_Idle, m_Walk, m_Fire})
    if (object != nullptr)
      object->SetUserValue(value);
}

// Tests the idle object's type whichever state is shown; the screen position is not used.
float CSmallAvatar::PickDistance(float, float, const Matrix4* view, float dirX, float dirY, float dirZ,
                                 SPickRecord* record, bool probe)
{
  auto* type = m_Idle != nullptr ? dynamic_cast<C3dObjectType*>(m_Idle->GetType()) : nullptr;
  if (type == nullptr)
    return -1.0f;
  Matrix4 m = GetWorldMatrix();
  if (view != nullptr)
    m.Multiply(*view);
  if (!m.Invert())
    return -1.0f;
  // The inverse of world times view takes the view-space origin to its fourth row, so that row is
  // the ray's start in avatar space.
  const Vector3 origin{m.m[3][0], m.m[3][1], m.m[3][2]};
  // Only the 3x3 part applies, as a direction has no position. It is not normalised: an avatar
  // scaled by 2 gets a direction half as long.
  const Vector3 direction{dirX * m.m[0][0] + dirY * m.m[1][0] + dirZ * m.m[2][0],
                          dirX * m.m[0][1] + dirY * m.m[1][1] + dirZ * m.m[2][1],
                          dirX * m.m[0][2] + dirY * m.m[1][2] + dirZ * m.m[2][2]};
  return type->PickDistance(origin, direction, record, probe);
}

// The path is looked up before any object is touched, so an unknown name leaves the textures as
// they were.
bool CSmallAvatar::SetTextureName(const CString& name)
{
  const CString path = GetAssetFolderIndex().FindTexturePath(name);
  if (path.IsEmpty())
    return false;
  for (C3dObject* object : {m_Idle, m_Walk, m_Fire})
    if (object != nullptr)
      object->SetTextureName(path);
  return true;
}

bool CSmallAvatar::PlayAnimation(const CString& name, bool)
{
  m_StateName = name;
  HideAll();
  C3dObject* chosen = StateObject(name);
  if (chosen == nullptr)
    return false;
  // On a hidden avatar only the choice is recorded; Show reveals the object later.
  if (IsVisible())
    chosen->Show();
  m_Current = chosen;
  return true;
}

C3dObject* CSmallAvatar::StateObject(const CString& state) const
{
  const std::string& text = state.GetStdString();
  if (text == "idle")
    return m_Idle;
  if (text == "walk")
    return m_Walk;
  if (text == "fire")
    return m_Fire;
  return nullptr;
}

void CSmallAvatar::AttachEffect(const CString& locator, C3dVisibleObject* effect, const CString& state, int32_t kind)
{
  if (auto* object = dynamic_cast<CAnimatedObject*>(StateObject(state)))
    object->AttachEffect(locator, effect, kind);
}

C3dObject* CSmallAvatar::FindAttachment(const CString& locator, const CString& state)
{
  auto* object = dynamic_cast<CAnimatedObject*>(StateObject(state));
  return object != nullptr ? object->FindAttachment(locator) : nullptr;
}

bool CSmallAvatar::HasLocator(const CString& locator)
{
  auto* fire = dynamic_cast<CAnimatedObject*>(m_Fire);
  return fire != nullptr && fire->GetAnimatedType()->HasLocator(locator);
}

CSmallAvatar* CreateSmallAvatar(CGraphics* graphics, const CString& prefix, CScene* scene)
{
  return new CSmallAvatar(graphics, prefix, scene);
}
