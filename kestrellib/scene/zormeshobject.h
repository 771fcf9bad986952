// CZorMeshObject: one placed instance of a mesh asset type. It shares its type's parts, levels, skeleton,
// locators and collision data and owns only an animation state (when the mesh has a skeleton), the object of
// its current animation's emitter and the objects hung on its joints. Asked to render, it queues itself for
// the mesh render queues; culling and picking use its world box or its type's collision triangles.
#pragma once

#include "animation/animationmath.h"
#include "scene/3dobject.h"

#include <cstdint>
#include <vector>

class CAnimationState;
class CCamera;
class CZorMeshType;

// An axis-aligned box in world space.
struct SMeshWorldBox
{
  float min[3];
  float max[3];
};

class CZorMeshObject : public C3dVisibleObject
{
public:
  // With an animation state of the application's animation manager when the type has a skeleton.
  explicit CZorMeshObject(CZorMeshType* type);
  // The attached objects are deleted through the graphics object; an object attached to another leaves it.
  ~CZorMeshObject() override;

  // Queues itself in queue 0, then the emitter object renders.
  void Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float time, uint16_t frame,
              int32_t reserved) override;
  // Each also shows or hides every attached object.
  void Show() override;
  void Hide() override;
  // The ray through the screen point of the graphics object's current view, against IntersectRay up to
  // 1000 units; -1.0 without a current view.
  float PickDistance(float x, float y, const Matrix4* view, float dirX, float dirY, float dirZ, SPickRecord* record,
                     bool probe) override;
  // The frustum alone decides; the enabled flag is not asked.
  bool IsInView(const CRenderView* view) const override;
  // The animation state and every attached object follow.
  void SetEnabled(bool enabled) override;
  bool SubmitToQueue() override { return QueueForDrawing(0); }

  // The world box against the camera's four side planes.
  bool IsBoxInFrustum(const CCamera& camera) const;
  bool IsInFrustum(const CCamera& camera) const { return IsBoxInFrustum(camera); }
  // The attached objects first, then this one; false, with one line once per type, for a queue other than 0
  // to 2.
  bool QueueForDrawing(int32_t queue);

  bool PlayAnimationById(const char* id);
  // The clip of the type's animation of that key, with its emitter; the attached objects play the key too.
  // False, changing nothing, when the type has no animation of the key.
  bool PlayAnimationKey(uint32_t key);
  // The key of the type's first animation whose clip the state plays; 0 without one.
  uint32_t GetAnimationKey() const;
  // The joints' bounds, or the type's box without an animation state, scaled and moved, not turned.
  SMeshWorldBox GetWorldBox() const;
  // 1.0 when the ray hits between near and far, else -1.0: the world box without collision triangles, the
  // triangles as the object draws them otherwise.
  float IntersectRay(const Vector3& origin, const Vector3& direction, float nearDistance, float farDistance) const;

  // Hangs the objects on the named joints (those of names the skeleton lacks follow nothing), each first
  // taken from the object it hung on.
  void AttachObjects(int32_t count, CZorMeshObject* const objects[], const char* const jointNames[]);
  // The object leaves the list (the last takes its place) and its bone callback goes.
  void DetachObject(CZorMeshObject* object);
  // The locator's matrix for column vectors: its rotation and position, moved by its joint's bone matrix when
  // it has a joint and the object plays a clip, then placed by the world matrix. False for no such locator.
  bool GetLocatorMatrix(int32_t locator, CAnimationMatrix& out) const;

  CZorMeshType* GetMeshType() const { return m_Type; }
  CAnimationState* GetAnimationState() const { return m_AnimationState; }
  CZorMeshObject* GetAttachedTo() const { return m_AttachedTo; }
  const std::vector<CZorMeshObject*>& GetAttachedObjects() const { return m_Attached; }
  C3dObject* GetEmitterObject() const { return m_Emitter; }
  bool IsEnabled() const { return m_Enabled; }

private:
  C3dObject* m_Emitter = nullptr;
  CZorMeshType* m_Type;
  CAnimationState* m_AnimationState = nullptr;
  CZorMeshObject* m_AttachedTo = nullptr;
  std::vector<CZorMeshObject*> m_Attached;
  bool m_Enabled = true;
};

// The bone callback of attached objects: each object's world matrix takes its bone matrix.
void CopyBoneMatrixToObject(void* const* objects, const CAnimationMatrix* const* matrices, int32_t count);
// The box against the camera's left, right, top and bottom planes.
bool IsBoxInCameraFrustum(const SMeshWorldBox& box, const CCamera& camera);
// Whether the ray meets the triangle; where it does, distance (when given) takes the multiple of the direction.
bool IntersectRayTriangle(const Vector3& origin, const Vector3& direction, const Vector3& a, const Vector3& b,
                          const Vector3& c, float* distance = nullptr);
