/*
 * Keeps parallel lists of mesh types, one list for each queue, and draws the objects of one list
 * through D3DX effects. A type holds the same index in every list, and the other functions use
 * that slot to find its objects. A type is registered first, then its objects are queued, drawn
 * and cleared, as drawing leaves the lists filled. During a draw, a short-lived helper remembers
 * the running effect, the last part and the bone state, so that neighbouring draws can share them.
 */
#include "scene/meshqueue.h"

#include "animation/animationstate.h"
#include "gfx/effect.h"
#include "gfx/effecthandler.h"
#include "gfx/texturehandler.h"
#include "scene/camera.h"
#include "scene/graphics.h"
#include "scene/zormeshobject.h"
#include "scene/zormeshtype.h"

#include <array>
#include <cstring>

namespace
{
// The pointers are borrowed: nothing here deletes a type or an object. A null type marks a slot
// whose type was forgotten.
struct SEntry
{
  CZorMeshType* type;
  std::vector<CZorMeshObject*> objects;
};

// Built on the first call, so a type can register even during static initialisation. The lists
// stay equally long, because registering appends to each and no entry is ever removed.
std::array<std::vector<SEntry>, MESH_QUEUE_COUNT>& Queues()
{
  static std::array<std::vector<SEntry>, MESH_QUEUE_COUNT> queues;
  return queues;
}

bool IsQueue(int32_t queue) { return queue >= 0 && queue < MESH_QUEUE_COUNT; }

// The effect state of one drawing pass: what is set now, so that only differences are set.
class CMeshDrawing
{
public:
  CMeshDrawing(CGraphics* graphics, IDirect3DDevice9* device, const CCamera* camera)
      : m_Graphics(graphics), m_Device(device), m_Camera(camera)
  {
  }
  // Closes the pass that the last drawn part left open.
  ~CMeshDrawing() { EndEffect(); }

  void DrawObject(const CZorMeshType& type, const CZorMeshObject& object)
  {
    int32_t boneCount = 0;
    const CAnimationMatrix* skin = CAnimationState::GetSkinMatrices(object.GetAnimationState(), boneCount);
    // Bones belong to one object, so they are uploaded again even if the effect keeps running.
    m_BonesSet = false;
    // The homogeneous coordinate carries the uniform scale: the projection's divide applies it.
    Matrix4 world = object.GetWorldMatrix();
    // With scale 2, no rotation and position (10, 0, 0), the last row becomes (5, 0, 0, 0.5).
    // Vertex (1, 0, 0) then lands on (6, 0, 0, 0.5), which divides out to (12, 0, 0). The product
    // of the scales must not be zero.
    const float inverseScale = 1.0f / (object.GetScale() * type.GetScale());
    for (float& element : world.m[3])
      element *= inverseScale;
    for (const CZorMeshObject* host = object.GetAttachedTo(); host != nullptr; host = host->GetAttachedTo())
      world.Multiply(host->GetWorldMatrix());
    // The level follows the object's own position, whatever its scale.
    const float w = world.m[3][3];
    const Vector3& eye = m_Camera->GetEyePosition();
    const Vector3 offset{world.m[3][0] / w - eye.x, world.m[3][1] / w - eye.y, world.m[3][2] / w - eye.z};
    const float squared = Dot(offset, offset);
    const std::vector<std::vector<SMeshPart>>& lists = type.GetLodLists();
    const std::vector<float>& distances = type.GetLodDistances();
    int32_t level = -1;
    // The thresholds are compared with a squared distance and have to ascend, since the loop stops
    // at the first one not reached. With {0, 100, 400}, an object 15 units away gives 225 and
    // level 1.
    for (size_t i = 0; i < distances.size() && squared >= distances[i]; ++i)
      level = static_cast<int32_t>(i);
    // A list beyond the last threshold is drawn at any distance. With three thresholds and four
    // lists, lists[3] is that one, and the level can reach only 2, so it is not drawn twice.
    if (distances.size() < lists.size())
      DrawParts(lists.back(), world, skin, boneCount);
    if (level >= 0 && static_cast<size_t>(level) < lists.size())
      DrawParts(lists[static_cast<size_t>(level)], world, skin, boneCount);
  }

private:
  void DrawParts(const std::vector<SMeshPart>& parts, const Matrix4& world, const CAnimationMatrix* skin,
                 int32_t boneCount)
  {
    for (const SMeshPart& part : parts)
    {
      // Parts without an effect or a stream the declaration reads are not drawn.
      if (!part.IsDrawable())
        continue;
      ID3DXEffect* effect = m_Graphics->GetEffectHandler().GetEffect(part.effect);
      if (effect == nullptr)
        continue;
      // Compares addresses, so the part lists must stay in place during the pass. Objects of a
      // one-part type drawn in a row bind its buffers once.
      if (&part != m_LastPart)
      {
        if (effect != m_Effect || part.technique != m_Technique)
        {
          EndEffect();
          effect->SetTechnique(part.technique);
          UINT passes = 0;
          effect->Begin(&passes, 0);
          effect->BeginPass(0);
          m_Graphics->SetCameraParameters(effect, *m_Camera, m_Graphics->GetCurrentView());
          m_Effect = effect;
          m_Technique = part.technique;
          // The bones went to the previous effect or technique, so this one needs its own upload.
          m_BonesSet = false;
        }
        const int32_t textures[3] = {part.diffuseTexture, part.normalTexture, part.specularTexture};
        for (DWORD stage = 0; stage < 3; ++stage)
          if (textures[stage] != -1)
            m_Device->SetTexture(stage, m_Graphics->GetTextureHandler().GetTexture(textures[stage]));
        m_Device->SetIndices(part.indexBuffer);
        m_Device->SetStreamSource(0, part.vertexBuffer, 0, static_cast<UINT>(part.stride));
        if (part.skinBuffer != nullptr)
          m_Device->SetStreamSource(1, part.skinBuffer, 0, MESH_SKIN_STRIDE);
        m_LastPart = &part;
      }
      effect->SetMatrix(part.worldMatrix, &world);
      if (skin != nullptr && !m_BonesSet && part.boneMatrices != nullptr)
      {
        m_Bones.resize(static_cast<size_t>(boneCount));
        for (int32_t i = 0; i < boneCount; ++i)
          std::memcpy(&m_Bones[i].m[0][0], skin[i].m, sizeof(skin[i].m));
        effect->SetMatrixArray(part.boneMatrices, m_Bones.data(), static_cast<UINT>(boneCount));
        m_BonesSet = true;
      }
      // Parameters set between BeginPass and EndPass reach the device only through this call, so
      // it must come before the draw.
      effect->CommitChanges();
      m_Device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, static_cast<UINT>(part.vertexCount), 0,
                                     static_cast<UINT>(part.triangleCount));
    }
  }

  void EndEffect()
  {
    if (m_Effect == nullptr)
      return;
    m_Effect->EndPass();
    m_Effect->End();
    m_Effect = nullptr;
    m_Technique = nullptr;
  }

  CGraphics* m_Graphics;
  IDirect3DDevice9* m_Device;
  const CCamera* m_Camera;
  ID3DXEffect* m_Effect = nullptr;
  D3DXHANDLE m_Technique = nullptr;
  const SMeshPart* m_LastPart = nullptr;
  bool m_BonesSet = false;
  std::vector<Matrix4> m_Bones;
};
} // namespace

int32_t RegisterMeshType(CZorMeshType* type)
{
  for (std::vector<SEntry>& queue : Queues())
    queue.push_back({type, {}});
  return static_cast<int32_t>(Queues()[0].size()) - 1;
}

void ForgetMeshType(int32_t slot)
{
  // The entry is blanked, not erased, so later slots keep their numbers: after slot 1 of three is
  // forgotten, slot 2 stays valid and the next type gets 3.
  for (std::vector<SEntry>& queue : Queues())
    if (slot >= 0 && static_cast<size_t>(slot) < queue.size())
      queue[static_cast<size_t>(slot)] = {nullptr, {}};
}

// Finds the entries through the object's present type, so call it while that type is still set and
// registered. Duplicates go too.
void ForgetQueuedMeshObject(const CZorMeshObject* object)
{
  const CZorMeshType* type = object->GetMeshType();
  const int32_t slot = type != nullptr ? type->GetQueueSlot() : -1;
  for (std::vector<SEntry>& queue : Queues())
    if (slot >= 0 && static_cast<size_t>(slot) < queue.size())
      std::erase(queue[static_cast<size_t>(slot)].objects, object);
}

// Does not look for duplicates: an object queued twice is drawn twice.
bool QueueMeshObject(int32_t queue, CZorMeshObject* object)
{
  const CZorMeshType* type = object != nullptr ? object->GetMeshType() : nullptr;
  const int32_t slot = type != nullptr ? type->GetQueueSlot() : -1;
  if (!IsQueue(queue) || slot < 0 || static_cast<size_t>(slot) >= Queues()[queue].size())
    return false;
  Queues()[queue][static_cast<size_t>(slot)].objects.push_back(object);
  return true;
}

void ClearMeshQueue(int32_t queue)
{
  if (!IsQueue(queue))
    return;
  for (SEntry& entry : Queues()[queue])
    entry.objects.clear();
}

bool AnyMeshQueued()
{
  for (const std::vector<SEntry>& queue : Queues())
    for (const SEntry& entry : queue)
      if (!entry.objects.empty())
        return true;
  return false;
}

// The reference points into the entry, so registering another type can invalidate it.
const std::vector<CZorMeshObject*>& GetQueuedMeshObjects(int32_t queue, int32_t slot)
{
  static const std::vector<CZorMeshObject*> none;
  if (!IsQueue(queue) || slot < 0 || static_cast<size_t>(slot) >= Queues()[queue].size())
    return none;
  return Queues()[queue][static_cast<size_t>(slot)].objects;
}

void DrawMeshQueue(CGraphics* graphics, IDirect3DDevice9* device, const CCamera* camera, int32_t queue)
{
  if (graphics == nullptr || device == nullptr || camera == nullptr || graphics->GetCurrentView() == nullptr ||
      !IsQueue(queue))
    return;
  device->SetVertexDeclaration(CZorMeshType::GetVertexDeclaration());
  CMeshDrawing drawing(graphics, device, camera);
  for (const SEntry& entry : Queues()[queue])
  {
    if (entry.objects.empty() || entry.type == nullptr)
      continue;
    // Visibility is asked at draw time, so an object hidden after queueing is left out.
    for (const CZorMeshObject* object : entry.objects)
      if (object->IsVisible())
        drawing.DrawObject(*entry.type, *object);
  }
}
