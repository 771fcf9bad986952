/*
 * Keeps a set of objects under one root and feeds them and the lights to the renderer. Three maps
 * work together: one by address for ownership, one from address to a running number, and one from
 * that number back to the object for a stable drawing order. Adding and removing must change all
 * three alike.
 */
#include "scene/scene.h"

#include "gfx/device.h"
#include "scene/light.h"

#include <algorithm>

// Runs while m_Root still exists, since the objects detach from it; members are destroyed after
// this body.
CScene::~CScene() { CScene::Clear(); }

CScene& CScene::GetSharedScene()
{
  static CScene shared;
  shared.SetRequested();
  return shared;
}

void CScene::Clear()
{
  // Every object is unlinked before it dies, so no sibling or child is left pointing at it.
  for (const auto& [address, object] : m_Objects)
  {
    object->Detach();
    delete object;
  }
  m_Objects.clear();
  m_AddedAt.clear();
  m_InAddingOrder.clear();
  m_DrawList.clear();
}

void CScene::RemoveAll()
{
  m_Objects.clear();
  m_AddedAt.clear();
  m_InAddingOrder.clear();
  m_DrawList.clear();
}

void CScene::Update()
{
  m_Root.SetWorldMatrix(m_Root.GetLocalMatrix());
  CGraphicalObject::UpdateDescendants(m_Root.GetFirstChild(), m_Root.GetWorldMatrix());
  m_CachedRoot = m_Root.GetLocalMatrix();
  m_Dirty = false;
}

void CScene::AddObject(CGraphicalObject* object)
{
  if (object == nullptr)
    return;
  m_Dirty = true;
  object->SetOwner(this);
  object->AttachTo(&m_Root);
  const uintptr_t key = reinterpret_cast<uintptr_t>(object);
  m_Objects[key] = object;
  // Added again, it goes last, as it becomes the root's last child.
  if (const auto added = m_AddedAt.find(key); added != m_AddedAt.end())
    m_InAddingOrder.erase(added->second);
  // Adding A, B, then A again leaves B at 1 and A at 2. Numbers are not reused, even after Clear.
  m_AddedAt[key] = m_NextAdded;
  m_InAddingOrder[m_NextAdded++] = object;
}

void CScene::RemoveObject(CGraphicalObject* object)
{
  if (object == nullptr)
    return;
  object->Detach();
  const uintptr_t key = reinterpret_cast<uintptr_t>(object);
  m_Objects.erase(key);
  if (const auto added = m_AddedAt.find(key); added != m_AddedAt.end())
  {
    m_InAddingOrder.erase(added->second);
    m_AddedAt.erase(added);
  }
  // Takes out every entry, as an object may be queued more than once.
  std::erase(m_DrawList, object);
}

void CScene::QueueForDrawing(CGraphicalObject* object)
{
  if (object != nullptr)
    m_DrawList.push_back(object);
}

void CScene::QueueAllObjects()
{
  m_DrawList.clear();
  for (const auto& [added, object] : m_InAddingOrder)
    m_DrawList.push_back(object);
}

int32_t CScene::ApplyLights(IDirect3DDevice9* device)
{
  if (device == nullptr)
    return 0;
  DWORD index = 0;
  for (CLight* light : m_Lights)
  {
    if (!light->IsVisible())
    {
      // The index doesn't advance: for visible, hidden, visible, index 1 is disabled and then set
      // by the third light, and the answer is 2.
      device->LightEnable(index, FALSE);
      continue;
    }
    const D3DLIGHT9 record = light->GetLightRecord();
    device->SetLight(index, &record);
    device->LightEnable(index, TRUE);
    ++index;
  }
  for (DWORD unused = index; unused < MAX_ACTIVE_LIGHTS; ++unused)
    device->LightEnable(unused, FALSE);
  return static_cast<int32_t>(index);
}

void CScene::AddLight(CLight* light)
{
  if (light != nullptr)
    m_Lights.push_back(light);
}
