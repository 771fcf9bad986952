/*
 * Ties a placed mesh to the draw queues, its animation state and the objects that hang on its
 * joints. Showing, hiding, enabling, queueing and playing all pass down m_Attached, so one call
 * reaches the whole tree of hung objects. AttachObjects registers bone callbacks on this object's
 * animation state, and CopyBoneMatrixToObject writes the matrices they bring into the hung
 * objects. m_Attached and the m_AttachedTo of its entries mirror one another and have to change
 * together. Culling goes by GetWorldBox; picking does so only when the type has no collision
 * triangles.
 */
#include "scene/zormeshobject.h"

#include "animation/animationmanager.h"
#include "animation/skeleton.h"
#include "core/log.h"
#include "core/zoralloca.h"
#include "scene/camera.h"
#include "scene/emittergroup.h"
#include "scene/graphics.h"
#include "scene/meshqueue.h"
#include "scene/renderview.h"
#include "scene/zormeshtype.h"

#include <algorithm>
#include <cmath>

namespace
{
// The options Play asks for; nothing reads them.
constexpr int32_t PLAY_OPTIONS = 0;

Vector3 Position(const Matrix4& world) { return {world.m[3][0], world.m[3][1], world.m[3][2]}; }

// v × the 3 × 3 block of m, as a row vector.
Vector3 TimesBlock(const Vector3& v, const Matrix4& m)
{
  return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0], v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
          v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
}
} // namespace

CZorMeshObject::CZorMeshObject(CZorMeshType* type) : C3dVisibleObject(type), m_Type(type)
{
  // The type has a skeleton only after a load with animations listed. An object made before that
  // gets no state, and nothing later gives it one.
  CAnimationManager* manager = GetAnimationManager();
  if (type != nullptr && type->GetSkeleton() != nullptr && manager != nullptr)
    m_AnimationState = manager->CreateState(type->GetSkeleton());
}

CZorMeshObject::~CZorMeshObject()
{
  ForgetQueuedMeshObject(this);
  if (m_AttachedTo != nullptr)
    m_AttachedTo->DetachObject(this);
  // The list is taken first: an attached object going leaves no list to walk.
  std::vector<CZorMeshObject*> attached;
  attached.swap(m_Attached);
  for (CZorMeshObject* object : attached)
  {
    // Cleared first, so that the destructor of the hung object does not call DetachObject on this
    // half-destroyed one.
    object->m_AttachedTo = nullptr;
    if (g_Graphics != nullptr)
      g_Graphics->DeleteObject(object, object->GetOwner());
    else
      delete object;
  }
  if (CAnimationManager* manager = GetAnimationManager(); manager != nullptr && m_AnimationState != nullptr)
    manager->DestroyState(m_AnimationState);
  delete m_Emitter;
}

void CZorMeshObject::Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float time,
                            uint16_t frame, int32_t reserved)
{
  QueueForDrawing(0);
  if (m_Emitter != nullptr)
    m_Emitter->Render(graphics, device, world, time, frame, reserved);
}

void CZorMeshObject::Show()
{
  C3dVisibleObject::Show();
  for (CZorMeshObject* object : m_Attached)
    object->Show();
}

void CZorMeshObject::Hide()
{
  C3dVisibleObject::Hide();
  for (CZorMeshObject* object : m_Attached)
    object->Hide();
}

float CZorMeshObject::PickDistance(float x, float y, const Matrix4*, float, float, float, SPickRecord*, bool)
{
  const CRenderView* view = g_Graphics != nullptr ? g_Graphics->GetCurrentView() : nullptr;
  if (view == nullptr)
    return -1.0f;
  const D3DVIEWPORT9 viewport = view->GetViewport();
  const Matrix4& projection = view->GetCamera().GetProjectionMatrix();
  const Matrix4& cameraToWorld = view->GetCamera().GetInverseViewMatrix();
  // Screen to camera space at depth 1: the centre of an 800 by 600 viewport, (400, 300), gives (0,
  // 0, 1). y is negated because it grows downwards on the screen.
  const Vector3 ray{(2.0f * x / static_cast<float>(viewport.Width) - 1.0f) / projection.m[0][0],
                    -(2.0f * y / static_cast<float>(viewport.Height) - 1.0f) / projection.m[1][1], 1.0f};
  Vector3 direction = TimesBlock(ray, cameraToWorld);
  // With unit length, the limit of 1000 below counts world units.
  D3DXVec3Normalize(&direction, &direction);
  return IntersectRay(Position(cameraToWorld), direction, 0.0f, 1000.0f);
}

bool CZorMeshObject::IsInView(const CRenderView* view) const
{
  return view != nullptr && IsInFrustum(view->GetCamera());
}

void CZorMeshObject::SetEnabled(bool enabled)
{
  // The state is told only of a change, while the base and the hung objects are told on every
  // call, since their own flags may differ from this one.
  if (enabled != m_Enabled)
    CAnimationState::SetEnabled(m_AnimationState, enabled);
  m_Enabled = enabled;
  C3dVisibleObject::SetEnabled(enabled);
  for (CZorMeshObject* object : m_Attached)
    object->SetEnabled(enabled);
}

bool CZorMeshObject::IsBoxInFrustum(const CCamera& camera) const { return IsBoxInCameraFrustum(GetWorldBox(), camera); }

bool CZorMeshObject::QueueForDrawing(int32_t queue)
{
  for (CZorMeshObject* object : m_Attached)
    object->QueueForDrawing(queue);
  // The result speaks for this object alone; what the hung objects answered is dropped.
  if (QueueMeshObject(queue, this))
    return true;
  if (m_Type != nullptr && m_Type->ReportBadQueue())
    KLOG(LOG_KESTREL_ERROR) << "Mesh type " << m_Type->GetName() << ": an object asked for the mesh queue " << queue
                            << ", which does not exist" << std::endl;
  return false;
}

bool CZorMeshObject::PlayAnimationById(const char* id) { return PlayAnimationKey(HashAnimationId(id)); }

bool CZorMeshObject::PlayAnimationKey(uint32_t key)
{
  CAnimationClip* clip = m_Type != nullptr ? m_Type->FindAnimation(key) : nullptr;
  if (clip == nullptr)
    return false;
  // m_Type is not null here, or there would be no clip. The lookup stops at the same first entry
  // that gave the clip.
  const CString emitter = m_Type->FindAnimationEmitter(key);
  if (!emitter.IsEmpty())
  {
    auto* emitterType =
        g_Graphics != nullptr ? dynamic_cast<C3dObjectType*>(g_Graphics->FindObjectType(emitter)) : nullptr;
    // An emitter of the right type is kept and goes on. When the name leads to no object type,
    // emitterType is null, so the old emitter goes and none replaces it.
    if (m_Emitter != nullptr && m_Emitter->GetType() != emitterType)
    {
      delete m_Emitter;
      m_Emitter = nullptr;
    }
    if (m_Emitter == nullptr && emitterType != nullptr)
    {
      m_Emitter = emitterType->CreateInstance();
      // An emitter group repeats its sequence with this mesh's animation and emits from it.
      if (auto* group = dynamic_cast<CEmitterGroup*>(m_Emitter))
        group->SetSource(this);
    }
  }
  CAnimationState::Play(m_AnimationState, clip, &PLAY_OPTIONS);
  // A hung object without this key keeps what it was playing, and that does not change the result.
  for (CZorMeshObject* object : m_Attached)
    object->PlayAnimationKey(key);
  return true;
}

// Searches backwards from the clip, so entries that share a clip cannot be told apart: if keys 5
// and 9 name the same clip, playing 9 reports 5.
uint32_t CZorMeshObject::GetAnimationKey() const
{
  const CAnimationClip* clip = CAnimationState::GetClip(m_AnimationState);
  if (clip == nullptr || m_Type == nullptr)
    return 0;
  for (const CZorMeshAnimation& animation : m_Type->GetAnimations())
    if (animation.GetClip() == clip)
      return animation.GetKey();
  return 0;
}

SMeshWorldBox CZorMeshObject::GetWorldBox() const
{
  SMeshWorldBox box{};
  if (m_AnimationState != nullptr)
    CAnimationState::GetBounds(m_AnimationState, box.min, box.max);
  else if (m_Type != nullptr)
  {
    std::copy(m_Type->GetBoxMin(), m_Type->GetBoxMin() + 3, box.min);
    std::copy(m_Type->GetBoxMax(), m_Type->GetBoxMax() + 3, box.max);
  }
  // Scale comes before the offset. A type box of -1 to 1 with object scale 2 and type scale 1.5,
  // placed at x = 10, spans 7 to 13 in x.
  const float scale = GetScale() * (m_Type != nullptr ? m_Type->GetScale() : 1.0f);
  const Vector3 position = Position(GetWorldMatrix());
  const float offset[3] = {position.x, position.y, position.z};
  for (int32_t c = 0; c < 3; ++c)
  {
    box.min[c] = box.min[c] * scale + offset[c];
    box.max[c] = box.max[c] * scale + offset[c];
  }
  return box;
}

float CZorMeshObject::IntersectRay(const Vector3& origin, const Vector3& direction, float nearDistance,
                                   float farDistance) const
{
  // A null type gives an empty list and so takes the box test; past that branch m_Type is known to
  // be set. The reference keeps the temporary vector alive to the end of the function.
  const std::vector<uint16_t>& indices = m_Type != nullptr ? m_Type->GetCollisionIndices() : std::vector<uint16_t>();
  if (indices.empty())
  {
    const SMeshWorldBox box = GetWorldBox();
    const float o[3] = {origin.x, origin.y, origin.z};
    const float d[3] = {direction.x, direction.y, direction.z};
    float tmin = 0.0f;
    float tmax = 0.0f;
    // Cuts the ray's interval with the box one axis at a time; it misses once the intervals no
    // longer overlap. From the origin along (0, 0, 1), a box of -1 to 1 in x and y and 5 to 7 in z
    // leaves both x and y unbounded, and z gives 5 to 7: a hit.
    for (int32_t c = 0; c < 3; ++c)
    {
      // Dividing tells -0 from +0, which a plain comparison of d[c] with 0 would not. For d = -0,
      // o = 2 and a box of 1 to 3, low is 1 / -0 = -infinity and high is +infinity, as a ray
      // running between the two faces needs.
      const bool forward = 1.0f / d[c] >= 0.0f;
      const float low = ((forward ? box.min[c] : box.max[c]) - o[c]) / d[c];
      const float high = ((forward ? box.max[c] : box.min[c]) - o[c]) / d[c];
      if (c == 0)
      {
        tmin = low;
        tmax = high;
        continue;
      }
      if (tmin > high || low > tmax)
        return -1.0f;
      if (c == 2)
        return low <= tmax && std::max(tmin, low) < farDistance && std::min(tmax, high) > nearDistance ? 1.0f : -1.0f;
      tmin = std::max(tmin, low);
      tmax = std::min(tmax, high);
    }
    return -1.0f;
  }

  // Into the mesh's frame as it is drawn: scaled by the object's and the type's scale, turned by the world
  // matrix's block, moved by its fourth row.
  Matrix4 drawn = GetWorldMatrix();
  const float scale = GetScale() * m_Type->GetScale();
  for (int32_t r = 0; r < 3; ++r)
    for (int32_t c = 0; c < 3; ++c)
      drawn.m[r][c] *= scale;
  // A matrix that cannot be inverted, as with a scale of 0, counts as a miss.
  if (!drawn.Invert())
    return -1.0f;
  // The origin takes the translation, the direction does not. The direction is not normalized
  // again, so distances stay in multiples of the world direction: at scale 2 a triangle 10 units
  // away is 5 away locally, the direction is 0.5 long, and 5 / 0.5 is 10 again.
  const Vector3 localOrigin = TimesBlock(origin, drawn) + Position(drawn);
  const Vector3 localDirection = TimesBlock(direction, drawn);
  const std::vector<float>& points = m_Type->GetCollisionPositions();
  const auto corner = [&points](uint16_t index) -> Vector3
  { return {points[index * 3u], points[index * 3u + 1], points[index * 3u + 2]}; };
  // The first triangle within the range ends the search, which need not be the nearest; one or two
  // indices left over at the end are ignored.
  for (size_t i = 0; i + 2 < indices.size(); i += 3)
  {
    float distance = 0.0f;
    if (IntersectRayTriangle(localOrigin, localDirection, corner(indices[i]), corner(indices[i + 1]),
                             corner(indices[i + 2]), &distance) &&
        distance >= nearDistance && distance <= farDistance)
      return 1.0f;
  }
  return -1.0f;
}

void CZorMeshObject::AttachObjects(int32_t count, CZorMeshObject* const objects[], const char* const jointNames[])
{
  // Stack arrays of a callback run: no more than the stack allows.
  count = std::clamp(count, 0, CStackAllocGuard<void*>::MaxCount());
  StackAlloc(CAnimationState*, states, count);
  StackAlloc(void*, data, count);
  StackAlloc(const char*, names, count);
  int32_t entries = 0;
  for (int32_t i = 0; i < count; ++i)
  {
    CZorMeshObject* object = objects[i];
    if (object == nullptr || object == this)
      continue;
    // This also applies to an object already hanging here: its old callback goes and it does not
    // enter the list twice.
    if (object->m_AttachedTo != nullptr)
      object->m_AttachedTo->DetachObject(object);
    // Without a state the object still joins the list and is shown, queued and deleted with this
    // one, but no bone moves it. Entries are counted apart from i, so skipped objects leave no
    // gaps in the arrays.
    if (m_AnimationState != nullptr)
    {
      states[entries] = m_AnimationState;
      data[entries] = object;
      names[entries] = jointNames[i];
      ++entries;
    }
    object->m_AttachedTo = this;
    m_Attached.push_back(object);
  }
  AddBoneCallbacks(entries, data, states, names, CopyBoneMatrixToObject);
}

void CZorMeshObject::DetachObject(CZorMeshObject* object)
{
  // The callback is found by the object pointer that AttachObjects passed as its data.
  CAnimationState::RemoveBoneCallback(m_AnimationState, object);
  if (object != nullptr && object->m_AttachedTo == this)
    object->m_AttachedTo = nullptr;
  const auto found = std::find(m_Attached.begin(), m_Attached.end(), object);
  if (found == m_Attached.end())
    return;
  *found = m_Attached.back();
  m_Attached.pop_back();
}

bool CZorMeshObject::GetLocatorMatrix(int32_t locator, CAnimationMatrix& out) const
{
  if (m_Type == nullptr || locator < 0 || static_cast<size_t>(locator) >= m_Type->GetLocators().size())
    return false;
  const SMeshLocator& entry = m_Type->GetLocators()[static_cast<size_t>(locator)];
  const CQuaternion& q = entry.rotation;
  // The rotation matrix of a unit quaternion, with the position in the last column. A quarter turn
  // about z, with z and w both about 0.707, gives the first row (0, -1, 0) and the second (1, 0,
  // 0).
  out = {{1 - 2 * (q.y * q.y + q.z * q.z), 2 * (q.x * q.y - q.z * q.w), 2 * (q.x * q.z + q.y * q.w), entry.position[0],
          2 * (q.x * q.y + q.z * q.w), 1 - 2 * (q.x * q.x + q.z * q.z), 2 * (q.y * q.z - q.x * q.w), entry.position[1],
          2 * (q.x * q.z - q.y * q.w), 2 * (q.y * q.z + q.x * q.w), 1 - 2 * (q.x * q.x + q.y * q.y), entry.position[2],
          0, 0, 0, 1}};
  int32_t joints = 0;
  const CAnimationMatrix* bones = CAnimationState::GetBoneMatrices(m_AnimationState, joints);
  if (bones != nullptr && CAnimationState::GetClip(m_AnimationState) != nullptr && entry.joint >= 0 &&
      entry.joint < joints)
    MultiplyMatrices(bones[entry.joint], out);
  // The world matrix keeps its translation in the fourth row: its transpose is its column form.
  const Matrix4& world = GetWorldMatrix();
  CAnimationMatrix placed;
  for (int32_t r = 0; r < 4; ++r)
    for (int32_t c = 0; c < 4; ++c)
      placed.At(r, c) = world.m[c][r];
  MultiplyMatrices(placed, out);
  return true;
}

void CopyBoneMatrixToObject(void* const* objects, const CAnimationMatrix* const* matrices, int32_t count)
{
  for (int32_t i = 0; i < count; ++i)
  {
    auto* object = static_cast<CZorMeshObject*>(objects[i]);
    Matrix4 world;
    // Copied in storage order, without transposing: element 12 lands in m[3][0], where Position
    // reads x.
    std::copy(matrices[i]->m, matrices[i]->m + 16, &world.m[0][0]);
    object->SetWorldMatrix(world);
  }
}

bool IsBoxInCameraFrustum(const SMeshWorldBox& box, const CCamera& camera)
{
  // A positive plane distance means outside. Only the corner lying deepest inside each plane is
  // tested: for the plane x - 10, a box from 12 to 15 gives 2 and is rejected, one from 8 to 15
  // gives -2 and stays. A box beyond a frustum edge may still pass, and near and far are not
  // tested.
  const Plane* planes = camera.GetFrustumPlanes();
  for (int32_t i = 0; i < 4; ++i)
  {
    const Plane& plane = planes[i];
    const Vector3 corner{plane.a > 0.0f ? box.min[0] : box.max[0], plane.b > 0.0f ? box.min[1] : box.max[1],
                         plane.c > 0.0f ? box.min[2] : box.max[2]};
    if (plane.DotCoord(corner) > 0.0f)
      return false;
  }
  return true;
}

// The Möller–Trumbore test, hitting either face. For a = (0, 0, 5), b = (1, 0, 5), c = (0, 1, 5)
// and a ray from (0.25, 0.25, 0) along z, det is -1, u and v are 0.25 and the distance is 5. A
// triangle behind the origin also counts, with a negative distance, so the caller has to check the
// range.
bool IntersectRayTriangle(const Vector3& origin, const Vector3& direction, const Vector3& a, const Vector3& b,
                          const Vector3& c, float* distance)
{
  const Vector3 e1 = b - a;
  const Vector3 e2 = c - a;
  const Vector3 p = Cross(direction, e2);
  const float det = Dot(e1, p);
  // Near zero the ray runs along the triangle's plane and the divisions below would blow up.
  if (det > -0.0001f && det < 0.0001f)
    return false;
  const Vector3 q = origin - a;
  const float u = Dot(q, p) / det;
  if (u < 0.0f || u > 1.0f)
    return false;
  const Vector3 r = Cross(q, e1);
  const float v = Dot(direction, r) / det;
  if (v < 0.0f || u + v > 1.0f)
    return false;
  if (distance != nullptr)
    *distance = Dot(e2, r) / det;
  return true;
}
