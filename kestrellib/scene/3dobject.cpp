/*
 * Places 3D objects by editing their local matrix and passes the work of drawn ones on to a
 * C3dObjectType. Matrices use row vectors, so multiplying on the right acts in the parent's space
 * and on the left in the object's own. The scale is kept twice, in the matrix and in m_Scale, and
 * several setters change just one of them. C3dVisibleObject works without a type too: it then
 * draws nothing, is never hit and falls back to the base class for bounds.
 */
#include "scene/3dobject.h"

#include "scene/objecttype.h"
#include "scene/shadermaterial.h"

// The move runs along the parent's axes, however the object is turned.
void C3dObject::Translate(const Vector3& v)
{
  Matrix4 translation;
  D3DXMatrixTranslation(&translation, v.x, v.y, v.z);
  LocalMatrix().Multiply(translation);
}

void C3dObject::Rotate(float x, float y, float z)
{
  Matrix4& local = LocalMatrix();
  local.RotateBlockX(x);
  local.RotateBlockY(y);
  local.RotateBlockZ(z);
}

void C3dObject::SetRotationKeepingPosition(const Matrix4& rotation)
{
  Matrix4& local = LocalMatrix();
  // Copied out before the assignment below, which overwrites the fourth row.
  const Vector3 position = {local.m[3][0], local.m[3][1], local.m[3][2]};
  local = rotation;
  local.SetTranslation(position);
}

// m_Scale is left alone: after SetScale(2) this returns the matrix to size 1 while GetScale still
// answers 2, and a following SetRotationY brings size 2 back.
void C3dObject::SetRotationX(float angle) { SetRotationKeepingPosition(Matrix4::RotationX(angle)); }

void C3dObject::SetRotationY(float angle)
{
  Matrix4 scaled;
  Matrix4::Scale(Matrix4::RotationY(angle), m_Scale, scaled);
  SetRotationKeepingPosition(scaled);
}

void C3dObject::SetRotationZ(float angle) { SetRotationKeepingPosition(Matrix4::RotationZ(angle)); }

void C3dObject::SetScale(float scale)
{
  m_Scale = scale;
  Matrix4 scaling;
  D3DXMatrixScaling(&scaling, scale, scale, scale);
  Matrix4& local = LocalMatrix();
  // Scaling on the left leaves the fourth row, and so the position, unchanged. SetScale(2) and
  // then SetScale(3) make the matrix 6 times as large.
  Matrix4::Multiply(scaling, local, local);
}

void C3dObject::SetTransform(float rx, float ry, float rz, const Vector3& position)
{
  // Rotate and Translate both build on what the matrix holds, so it must start as the identity;
  // this also drops any scale from it, but not from m_Scale.
  LocalMatrix().SetIdentity();
  Rotate(rx, ry, rz);
  Translate(position);
}

C3dVisibleObject::C3dVisibleObject(C3dObjectType* type) : m_3dType(type) { StoreType(type); }

void C3dVisibleObject::SetType(C3dObjectType* type)
{
  // The type is held here and by the base class, and both must change together.
  m_3dType = type;
  StoreType(type);
}

void C3dVisibleObject::Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float time,
                              uint16_t frame, int32_t reserved)
{
  PrepareRender();
  if (m_3dType != nullptr)
    m_3dType->Render(graphics, device, world, time, frame, reserved);
}

void C3dVisibleObject::Draw(CGraphics* graphics, int32_t pass)
{
  if (m_3dType != nullptr)
    m_3dType->Draw(graphics, pass);
}

CPartList* C3dVisibleObject::GetParts() { return m_3dType != nullptr ? m_3dType->GetParts() : nullptr; }

float C3dVisibleObject::PickDistance(float x, float y, const Matrix4* view, float dirX, float dirY, float dirZ,
                                     SPickRecord* record, bool probe)
{
  if (m_3dType == nullptr)
    return 0.0f;
  const Matrix4 identity;
  const Matrix4& m = view != nullptr ? *view : identity;
  Matrix4 inverse;
  // Holds world × view until Invert turns it into the way back from view space to the type's
  // space.
  Matrix4::Multiply(GetWorldMatrix(), m, inverse);
  if (!inverse.Invert())
    return -1.0f;
  Vector3 origin;
  Vector3 direction;
  if (!probe)
  {
    // The viewer is the zero point of view space, so its image is the fourth row. The direction
    // takes just the upper 3 × 3 block, since a translation must not bend it.
    origin = {inverse.m[3][0], inverse.m[3][1], inverse.m[3][2]};
    const float(&r)[4][4] = inverse.m;
    direction = {dirX * r[0][0] + dirY * r[1][0] + dirZ * r[2][0], dirX * r[0][1] + dirY * r[1][1] + dirZ * r[2][1],
                 dirX * r[0][2] + dirY * r[1][2] + dirZ * r[2][2]};
  }
  else
  {
    const Vector3 point = {dirX, dirY, dirZ};
    D3DXVec3TransformCoord(&origin, &point, &inverse);
    const Vector3 up = {m.m[1][0], m.m[1][1], m.m[1][2]};
    const Vector3 translation = {m.m[3][0], m.m[3][1], m.m[3][2]};
    // For a view that only turns and moves, this product is minus the viewer's world height: at
    // height 10 it is -10 and the ray goes down, while an identity view gives 0 and the ray
    // follows z. The direction is used in the type's space as it stands, not turned by the
    // inverse.
    direction = Dot(up, translation) < -0.01f ? Vector3{0.0f, -1.0f, 0.0f} : Vector3{0.0f, 0.0f, 1.0f};
  }
  return m_3dType->PickDistance(origin, direction, record, probe);
}

bool C3dVisibleObject::SetTextureName(const CString& name)
{
  m_TextureName = name;
  return true;
}

void C3dVisibleObject::SetHighAmbient(uint32_t colour)
{
  C3dObject::SetHighAmbient(colour);
  CPartList* parts = GetParts();
  if (parts == nullptr)
    return;
  for (CShaderMaterial* part : *parts)
    part->SetHighAmbient(colour);
}

void C3dVisibleObject::GetBoundsMax(Vector4& out) const
{
  if (m_3dType != nullptr)
    m_3dType->GetBoundsMax(out);
  else
    C3dObject::GetBoundsMax(out);
}

void C3dVisibleObject::GetBoundsMin(Vector4& out) const
{
  if (m_3dType != nullptr)
    m_3dType->GetBoundsMin(out);
  else
    C3dObject::GetBoundsMin(out);
}

bool C3dVisibleObject::IsInView(const CRenderView* view) const
{
  if (!C3dObject::IsInView(view))
    return false;
  return m_3dType == nullptr || m_3dType->IsInFrustum(&GetWorldMatrix(), view);
}
