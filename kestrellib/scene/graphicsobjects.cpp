// The graphics object as the factory of drawable objects: sprites and canvases it keeps, 3D objects it gives
// to scenes, their removal and deletion, and the short-lived objects it advances once a frame.
#include "scene/graphics.h"

#include "scene/2dobject.h"
#include "scene/2dobjecttype.h"
#include "scene/3dobject.h"
#include "scene/canvas.h"
#include "scene/emittergroup.h"
#include "scene/light.h"
#include "scene/lighttype.h"
#include "scene/scene.h"
#include "scene/textspritetype.h"

#include <algorithm>

namespace
{
// Packs the screen size into one number, the width in the low 16 bits and the height in the high
// 16: 1024 by 768 gives 0x03000400. The mask keeps the width out of the height's half.
uint32_t PackedSize(const CGraphics& graphics)
{
  CPoint<int32_t> size;
  graphics.GetScreenSize(size);
  return (static_cast<uint32_t>(size.x) & 0xFFFF) | (static_cast<uint32_t>(size.y) << 16);
}

template <typename T> void EraseAll(std::vector<T*>& list, const T* item)
{
  // Compares addresses alone, so the item itself is not read, and the entries left keep their
  // order.
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
} // namespace

// Makes a sprite from a registered type and keeps it in m_Owned2dObjects, where Remove2dObject
// looks it up. An unknown name, a type that is no C2dObjectType or a failed creation gives null,
// with nothing recorded or attached.
C2dObject* CGraphics::CreateSprite(const CString& typeName, C2dObject* parent, bool overlay, const CString& text)
{
  auto* type = dynamic_cast<C2dObjectType*>(m_SpriteTypes.Find(typeName));
  C2dObject* object = type != nullptr ? type->CreateSprite(parent) : nullptr;
  if (object == nullptr)
    return nullptr;
  m_Owned2dObjects.push_back(object);
  if (!text.IsEmpty())
    object->CustomHookA(this, CString(), text, CString(), 0, 0, 0, 0, 2, 1);
  // The overlay root wins over a given parent; without either the sprite goes below m_Root2d.
  object->AttachTo(overlay ? m_OverlayRoot2d : parent != nullptr ? parent : m_Root2d);
  return object;
}

C2dObject* CGraphics::CreateSpriteFromType(const CString& typeName, const CString& font, const CString& text,
                                           const CString& background, int32_t boxWidth, int32_t boxHeight,
                                           int32_t borderX, int32_t borderY, int32_t alignment, int32_t fixed,
                                           C2dObject* parent)
{
  CObjectType* found = m_SpriteTypes.Find(typeName);
  if (found == nullptr)
  {
    // The first call with a new name registers a text type under it, so later calls with that name
    // find this one instead of adding another.
    found = new CTextSpriteType(typeName, this, CTextSpriteType::ON_DEMAND_WIDTH, CTextSpriteType::ON_DEMAND_HEIGHT);
    m_SpriteTypes.Insert(found);
  }
  // The name may belong to a type of another kind; the cast then gives null and so does the call.
  auto* type = dynamic_cast<C2dObjectType*>(found);
  C2dObject* object = type != nullptr ? type->CreateSprite(parent) : nullptr;
  if (object == nullptr)
    return nullptr;
  m_Owned2dObjects.push_back(object);
  object->CustomHookA(this, font, text, background, boxWidth, boxHeight, borderX, borderY, alignment, fixed);
  object->AttachTo(parent != nullptr ? parent : m_Root2d);
  return object;
}

CCanvas* CGraphics::CreateCanvas(C2dObject* parent)
{
  auto* canvas = new CCanvas(this, PackedSize(*this));
  m_Owned2dObjects.push_back(canvas);
  canvas->AttachTo(parent != nullptr ? parent : m_Root2d);
  return canvas;
}

C3dObject* CGraphics::CreateObject(const CString& typeName, CScene* scene)
{
  return CreateObjectFromType(dynamic_cast<C3dObjectType*>(m_ObjectTypes.Find(typeName)), scene);
}

// Gives the new object to the scene, if there is one. It does not enter m_Owned2dObjects, so with
// a null scene the caller has to place it.
C3dObject* CGraphics::CreateObjectFromType(C3dObjectType* type, CScene* scene)
{
  if (type == nullptr)
    return nullptr;
  C3dObject* object = type->CreateInstance();
  if (object != nullptr && scene != nullptr)
    scene->AddObject(object);
  return object;
}

CLight* CGraphics::CreateLight(const CString& typeName, CScene* scene)
{
  const auto* type = dynamic_cast<const CLightType*>(m_LightTypes.Find(typeName));
  if (type == nullptr)
    return nullptr;
  CLight* light = type->CreateLight();
  // The light is listed here even when no scene is given.
  m_Lights.Append(light);
  if (scene != nullptr)
    scene->AddLight(light);
  return light;
}

void CGraphics::ChangeObjectType(const CString& typeName, C3dObject* object)
{
  auto* type = dynamic_cast<C3dObjectType*>(m_ObjectTypes.Find(typeName));
  if (type != nullptr && object != nullptr)
    type->Assign(object);
}

void CGraphics::Remove3dRecordsOf(const CGraphicalObject* object)
{
  // Every record, not only the first: another would have the next pick ask the deleted object.
  for (CList<SCollisionRecord>::Node* node = m_Collision3d.GetHead(); node != nullptr; node = node->next)
    if (node->value.object == object)
      node->removed = true;
  // Unlock drops the flagged records. While a walk holds the list they stay linked, because the
  // walk still follows their next pointers; its own Unlock then clears them.
  if (!m_Collision3d.IsLocked())
    m_Collision3d.Unlock();
}

// Takes the object out of its scene, the collision records and the timed list before freeing it.
// The owner it reports is preferred and fallback serves when it has none; with neither it is just
// detached.
void CGraphics::DeleteObject(C3dObject* object, CScene* fallback)
{
  if (object == nullptr)
    return;
  object->Hide();
  CScene* scene = object->GetOwner() != nullptr ? object->GetOwner() : fallback;
  if (scene != nullptr)
    scene->RemoveObject(object);
  else
    object->Detach();
  Remove3dRecordsOf(object);
  // A timed entry naming it would advance freed memory.
  for (CList<STimedObject>::Node* node = m_TimedObjects.GetHead(); node != nullptr; node = node->next)
    if (node->value.object == object)
      node->removed = true;
  if (!m_TimedObjects.IsLocked())
    m_TimedObjects.Unlock();
  delete object;
}

void CGraphics::Remove2dObject(C2dObject* object, bool defer)
{
  if (object == nullptr)
    return;
  object->Hide();
  const auto owned = std::find(m_Owned2dObjects.begin(), m_Owned2dObjects.end(), object);
  if (owned != m_Owned2dObjects.end())
  {
    // The last entry fills the gap, so the order of m_Owned2dObjects is not kept.
    object->Detach();
    *owned = m_Owned2dObjects.back();
    m_Owned2dObjects.pop_back();
  }
  const auto record = std::find_if(m_Collision2d.begin(), m_Collision2d.end(),
                                   [object](const SCollisionRecord& r) { return r.object == object; });
  if (record != m_Collision2d.end())
  {
    m_Collision2d.erase(record);
    // The index holds positions in m_Collision2d, and the erase moved the later records down by
    // one.
    m_Collision2dIndexStale = true;
  }
  // The last pass's lists must not name it once it is gone: a new object at its address would inherit them.
  EraseAll(m_PickCandidates2d, object);
  EraseAll(m_Drawn2dObjects, object);
  // A deferred object is already hidden, but its memory lives until DeleteDeferred, which
  // FindCollisions runs first, so code still holding the pointer can finish.
  if (defer)
    m_DeferredDeletes.AddHead(object);
  else
    delete object;
}

void CGraphics::DeleteDeferred()
{
  while (!m_DeferredDeletes.IsEmpty())
  {
    C2dObject* object = m_DeferredDeletes.GetHeadData();
    m_DeferredDeletes.RemoveHead();
    delete object;
  }
}

// Starts the object at time zero and notes the clock, so that UpdateTimedObjects can hand it its
// age. The scene is not joined here: it is kept as the fallback for DeleteObject.
void CGraphics::AddTimedObject(C3dObject* object, CScene* scene)
{
  if (object == nullptr)
    return;
  const float now = GetSeconds();
  object->SetTime(0.0f);
  object->Update();
  m_TimedObjects.Append(STimedObject{object, scene, now});
}

void CGraphics::UpdateTimedObjects()
{
  const float now = GetSeconds();
  // DeleteObject sweeps the timed list when it is unlocked. Holding the lock keeps the current
  // node and its next pointer alive across that call; if an outer walk already holds it, the final
  // Unlock is left to that walk.
  const bool walking = m_TimedObjects.IsLocked();
  m_TimedObjects.Lock();
  for (CList<STimedObject>::Node* node = m_TimedObjects.GetHead(); node != nullptr; node = node->next)
  {
    if (node->removed)
      continue;
    const STimedObject entry = node->value;
    // Asked before the time moves on, so an object that finishes through this SetTime is deleted
    // at the next call. One started at 12.0 gets 0.5 when the clock reads 12.5.
    if (entry.object->IsFinished())
    {
      node->removed = true;
      DeleteObject(entry.object, entry.scene);
    }
    else
      entry.object->SetTime(now - entry.start);
  }
  if (!walking)
    m_TimedObjects.Unlock();
  // The emitter groups advance by the time since the last update (none at the first).
  static float s_LastUpdate = -1.0f;
  // Updates at 10.0 and 10.5 give 0.5; a clock that went back gives 0 instead of a negative step.
  const float elapsed = s_LastUpdate >= 0.0f && now >= s_LastUpdate ? now - s_LastUpdate : 0.0f;
  s_LastUpdate = now;
  UpdateParticleEmitters(elapsed);
}

// Flagged entries may still be linked during a walk, but no longer count.
int32_t CGraphics::GetTimedObjectCount() const
{
  int32_t count = 0;
  for (const CList<STimedObject>::Node* node = m_TimedObjects.GetHead(); node != nullptr; node = node->next)
    count += node->removed ? 0 : 1;
  return count;
}
