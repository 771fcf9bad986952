/*
 * Places the province objects in the scene, culls and picks the land ones, and draws both kinds. A
 * land object draws nothing until SetMesh hands it a mesh; UpdateVisibility then tests that mesh's
 * sphere and sets the visible flag, which PickDistance honours, so a culled province cannot be
 * picked. Water objects hold no geometry: their DrawGeometry goes to the CProvinceWaterType, whose
 * shared square is built on load, dropped when the device is lost and built again after the reset.
 */
#include "graphics/provinceobjects.h"

#include "gfx/mesh.h"
#include "scene/graphics.h"
#include "scene/renderview.h"

#include <algorithm>

CProvinceCollisionObject::CProvinceCollisionObject(C3dObjectType* type, CGraphics* graphics, int32_t x, int32_t y,
                                                   int32_t provinceId)
    : C3dVisibleObject(type), m_Graphics(graphics), m_X(x), m_Y(y), m_ProvinceId(provinceId)
{
}

namespace
{
// The province objects hang under nothing: their world matrix is their local one.
void PlaceAt(C3dObject& object, const Vector3& position)
{
  object.SetTranslation(position);
  object.SetWorldMatrix(object.GetLocalMatrix());
}
} // namespace

CProvinceObject::CProvinceObject(C3dObjectType* type, CGraphics* graphics, int32_t x, int32_t y, int32_t provinceId)
    : CProvinceCollisionObject(type, graphics, x, y, provinceId)
{
  // The map's y becomes the scene's z: map point (120, 45) lands at (120, 0, 45).
  PlaceAt(*this, {static_cast<float>(x), 0.0f, static_cast<float>(y)});
  ++s_LiveCount;
}

CProvinceObject::~CProvinceObject()
{
  if (m_Mesh != nullptr)
    m_Mesh->Release();
  --s_LiveCount;
}

void CProvinceObject::SetMesh(ID3DXMesh* mesh, const Vector3& centre, float radius)
{
  // Each call uses up one reference: the old mesh's is released here, the new one's at the next
  // call or in the destructor. Null leaves the object without a mesh.
  if (m_Mesh != nullptr)
    m_Mesh->Release();
  m_Mesh = mesh;
  m_Centre = centre;
  m_Radius = radius;
}

float CProvinceObject::PickDistance(float, float, const Matrix4* view, float dirX, float dirY, float dirZ,
                                    SPickRecord*, bool)
{
  if (!IsVisible() || m_Mesh == nullptr)
    return -1.0f;
  const Matrix4 identity;
  Matrix4 inverse;
  // The ray comes in view space and starts at the eye. The inverse of world times view takes it
  // into the mesh's space: the eye is the translation row, while the direction goes through the
  // upper three rows alone, since a direction must not be moved.
  Matrix4::Multiply(GetWorldMatrix(), view != nullptr ? *view : identity, inverse);
  if (!inverse.Invert())
    return -1.0f;
  const Vector3 origin = {inverse.m[3][0], inverse.m[3][1], inverse.m[3][2]};
  const float(&r)[4][4] = inverse.m;
  const Vector3 direction = {dirX * r[0][0] + dirY * r[1][0] + dirZ * r[2][0],
                             dirX * r[0][1] + dirY * r[1][1] + dirZ * r[2][1],
                             dirX * r[0][2] + dirY * r[1][2] + dirZ * r[2][2]};
  BOOL hit = FALSE;
  float distance = -1.0f;
  if (FAILED(D3DXIntersect(m_Mesh, &origin, &direction, &hit, nullptr, nullptr, nullptr, &distance, nullptr, nullptr)) ||
      !hit)
    return -1.0f;
  return distance;
}

bool CProvinceObject::UpdateVisibility(const CRenderView* view)
{
  Vector3 centre;
  D3DXVec3TransformCoord(&centre, &m_Centre, &GetWorldMatrix());
  const bool visible = view == nullptr || view->IsSphereInView(centre, m_Radius);
  if (visible)
    Show();
  else
    Hide();
  return visible;
}

void CProvinceObject::DrawGeometry()
{
  if (m_Mesh != nullptr)
    m_Mesh->DrawSubset(0);
}

CProvinceWaterObject::CProvinceWaterObject(C3dObjectType* type, CGraphics* graphics, int32_t x, int32_t y,
                                           int32_t provinceId)
    : CProvinceCollisionObject(type, graphics, x, y, provinceId)
{
  // The square lies at 0.52 in its own space, so this matrix puts it at 0.3 + 0.52 = 0.82.
  PlaceAt(*this, {static_cast<float>(x), 0.3f, static_cast<float>(y)});
  ++s_LiveCount;
}

CProvinceWaterObject::~CProvinceWaterObject() { --s_LiveCount; }

void CProvinceWaterObject::DrawGeometry()
{
  const auto* type = dynamic_cast<const CProvinceWaterType*>(Get3dType());
  if (type != nullptr && GetGraphics() != nullptr)
    type->DrawSquare(GetGraphics()->GetDevice());
}

CProvinceWaterType::CProvinceWaterType(CGraphics* graphics) : CProvinceType(graphics) {}

void CProvinceWaterType::CreateSquare()
{
  IDirect3DDevice9* device = GetGraphics() != nullptr ? GetGraphics()->GetDevice() : nullptr;
  // Released first so that the call can be repeated; a failed creation below leaves the container
  // empty, not half made.
  m_Square.Release();
  if (device == nullptr ||
      !m_Square.CreateVertices(device, SQUARE_VERTICES, sizeof(Vector3), D3DFVF_XYZ, true) ||
      !m_Square.CreateIndices(device, SQUARE_INDICES, true))
  {
    m_Square.Release();
    return;
  }
  if (auto* vertices = static_cast<Vector3*>(m_Square.LockVertices()))
  {
    vertices[0] = {-10.0f, 0.52f, -10.0f};
    vertices[1] = {-10.0f, 0.52f, 10.0f};
    vertices[2] = {10.0f, 0.52f, 10.0f};
    vertices[3] = {10.0f, 0.52f, -10.0f};
    m_Square.UnlockVertices();
  }
  if (auto* indices = static_cast<uint16_t*>(m_Square.LockIndices()))
  {
    const uint16_t square[SQUARE_INDICES] = {0, 1, 2, 2, 3, 0};
    std::copy(square, square + SQUARE_INDICES, indices);
    m_Square.UnlockIndices();
  }
}

void CProvinceWaterType::Load(CGraphics*) { CreateSquare(); }

void CProvinceWaterType::Unload(CGraphics*) { m_Square.Release(); }

void CProvinceWaterType::OnLostDevice() { m_Square.Release(); }

void CProvinceWaterType::OnResetDevice()
{
  if (IsLoaded())
    CreateSquare();
}

void CProvinceWaterType::DrawSquare(IDirect3DDevice9* device) const
{
  if (device != nullptr)
    m_Square.Draw(device);
}
