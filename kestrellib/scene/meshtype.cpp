/*
 * Turns an X file into a drawable mesh with its materials, bounds and texture references, and
 * answers culling, picking and height queries on it. ReadMember gathers the file names and the
 * scale, which Load then uses, so reading comes first. Load builds everything the queries need;
 * when the file cannot be loaded, the mesh pointer stays null and the drawing and picking paths
 * return early. Load, Unload and the destructor share the two clean-up helpers, so materials and
 * texture references are given back the same way in each. Both frustum tests end in one routine
 * that keeps its planes between calls.
 */
#include "scene/meshtype.h"

#include "core/log.h"
#include "gfx/effecthandler.h"
#include "gfx/mesh.h"
#include "gfx/texturehandler.h"
#include "scene/graphics.h"
#include "scene/renderview.h"
#include "scene/shadermaterial.h"
#include "script/keywords.h"
#include "script/scriptreader.h"

#include <algorithm>
#include <cstring>
#include <limits>

CMeshType::CMeshType(EffectHandler* effects) : m_Effects(effects) {}

CMeshType::~CMeshType()
{
  DeleteMaterials();
  ReleaseTextureIndices();
  if (m_Mesh != nullptr)
    m_Mesh->Release();
}

void CMeshType::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_XFILE:
    reader.ReadString(m_XFile);
    break;
  // The order of the names decides the slot: the first name goes to slot 0, the second to slot 1.
  // A failed read adds nothing, so the next good name takes that slot.
  case KEYWORD_TEXTUREFILE:
  {
    CString name;
    if (!reader.ReadString(name))
      break;
    // A material has four slots: a fifth name would have none.
    if (m_TextureFiles.size() >= static_cast<size_t>(CShaderMaterial::TEXTURE_SLOTS))
      reader.ReportMalformed();
    else
      m_TextureFiles.push_back(name);
    break;
  }
  case KEYWORD_EFFECT:
    reader.ReadString(m_EffectName);
    break;
  case KEYWORD_EFFECTFILE:
    reader.ReadString(m_EffectFile);
    break;
  case KEYWORD_SCALE:
    reader.ReadFloat(m_Scale);
    break;
  default:
    C3dObjectType::ReadMember(reader, key);
    break;
  }
}

// The steps depend on each other: positions are scaled before the bounds are measured, so the box
// and sphere are in scaled units, and the listed textures come last because they are set on
// materials that must already exist.
void CMeshType::Load(CGraphics* graphics)
{
  m_Device = graphics->GetDevice();
  m_Textures = &graphics->GetTextureHandler();
  // A load after a load without unload starts afresh all the same.
  DeleteMaterials();
  ReleaseTextureIndices();
  if (m_Mesh != nullptr)
    m_Mesh->Release();
  m_Mesh = nullptr;

  ID3DXBuffer* adjacency = nullptr;
  ID3DXBuffer* materials = nullptr;
  DWORD materialCount = 0;
  const HRESULT result = D3DXLoadMeshFromXA(m_XFile.GetCharPtr(), D3DXMESH_MANAGED, m_Device, &adjacency,
                                            &materials, nullptr, &materialCount, &m_Mesh);
  if (FAILED(result))
  {
    // Leaving here keeps the material list empty, and the texture names stay for a later Load.
    KLOG(LOG_KESTREL_ERROR) << "Error opeing file: " << m_XFile << " [" << DXGetErrorString(result) << "]"
                            << std::endl;
    m_Mesh = nullptr;
    return;
  }

  if (m_Scale != 1.0f)
  {
    void* bytes = nullptr;
    if (SUCCEEDED(m_Mesh->LockVertexBuffer(0, &bytes)))
    {
      const DWORD stride = m_Mesh->GetNumBytesPerVertex();
      auto* vertex = static_cast<uint8_t*>(bytes);
      // The position leads each vertex, so the first twelve bytes are rewritten and the stride
      // steps over the rest. With a scale of 2, (1, 2, 3) becomes (2, 4, 6); normals keep their
      // direction under a uniform scale.
      for (DWORD i = 0; i < m_Mesh->GetNumVertices(); ++i, vertex += stride)
      {
        float position[3];
        std::memcpy(position, vertex, sizeof(position));
        for (float& coordinate : position)
          coordinate *= m_Scale;
        std::memcpy(vertex, position, sizeof(position));
      }
      m_Mesh->UnlockVertexBuffer();
    }
  }

  ID3DXEffect* effect = nullptr;
  int32_t effectHandle = 0;
  if (!m_EffectFile.IsEmpty())
  {
    // The fallback is stored in the member, so GetEffectName returns the file name from here on.
    if (m_EffectName.IsEmpty())
      m_EffectName = m_EffectFile;
    if (m_Effects != nullptr)
    {
      effectHandle = m_Effects->Find(m_EffectFile, m_EffectName, m_Device);
      // Handles below 1 stand for no effect. The materials below are still made with the effect
      // constructor then, with a null effect, because that choice rests on the file name alone.
      if (effectHandle >= 1)
        effect = m_Effects->GetEffect(effectHandle);
    }
  }

  const CString folder = GetFolderPart(m_XFile);
  const auto* records = static_cast<const D3DXMATERIAL*>(materials->GetBufferPointer());
  for (DWORD i = 0; i < materialCount; ++i)
  {
    // D3DX numbers the mesh subsets after the file's materials, so record i belongs to attribute
    // i.
    const auto attribute = static_cast<int32_t>(i);
    if (!m_EffectFile.IsEmpty())
      m_Materials.Append(new CShaderMaterial(m_Mesh, attribute, records[i], m_Textures, effect, effectHandle, folder));
    else
      m_Materials.Append(new CShaderMaterial(m_Mesh, attribute, records[i], m_Textures, folder));
  }

  ComputeBoundingBox();
  ComputeBoundingSphere();
  // The records and the texture names they point to live inside this buffer, so it is released
  // only after the material constructors have read them.
  materials->Release();
  if (adjacency != nullptr)
    adjacency->Release();

  for (size_t slot = 0; slot < m_TextureFiles.size(); ++slot)
  {
    const int32_t index = m_Textures->Find(m_TextureFiles[slot], true, false);
    // The index is kept even when negative; ReleaseTextureIndices skips such entries.
    m_TextureIndices.push_back(index);
    for (CShaderMaterial* material : m_Materials)
      material->SetTextureIndex(static_cast<int32_t>(slot), index);
  }
}

void CMeshType::Unload(CGraphics*)
{
  DeleteMaterials();
  ReleaseTextureIndices();
  if (m_Mesh != nullptr)
    m_Mesh->Release();
  m_Mesh = nullptr;
  m_Collected = false;
}

// The type owns its materials, so pointers that AddParts handed out dangle after this call.
void CMeshType::DeleteMaterials()
{
  for (CShaderMaterial* material : m_Materials)
    delete material;
  m_Materials.RemoveAll();
}

void CMeshType::ReleaseTextureIndices()
{
  // The list's own references; each material holds its own.
  if (m_Textures != nullptr)
    for (int32_t index : m_TextureIndices)
      if (index >= 0)
        m_Textures->Release(index);
  m_TextureIndices.clear();
}

// The matrices come from the device, so the camera must be set there before this call. The world
// matrix serves the culling test here and is not set on the device.
void CMeshType::Render(CGraphics*, IDirect3DDevice9* device, const Matrix4* world, float, uint16_t, int32_t)
{
  if (m_Mesh == nullptr || device == nullptr || world == nullptr)
    return;
  Matrix4 view;
  Matrix4 projection;
  device->GetTransform(D3DTS_VIEW, &view);
  device->GetTransform(D3DTS_PROJECTION, &projection);
  if (!IsInFrustum(*world, view, projection))
    return;
  for (CShaderMaterial* material : m_Materials)
    material->DrawFixedFunction(device);
}

void CMeshType::ComputeBoundingBox()
{
  if (m_Mesh == nullptr)
    return;
  void* bytes = nullptr;
  if (FAILED(m_Mesh->LockVertexBuffer(D3DLOCK_READONLY, &bytes)))
    return;
  Vector3 minimum;
  Vector3 maximum;
  // The stride lets D3DX read the leading position of each vertex. If the lock or the computation
  // fails, the earlier bounds stay in force.
  if (SUCCEEDED(D3DXComputeBoundingBox(static_cast<const Vector3*>(bytes), m_Mesh->GetNumVertices(),
                                       m_Mesh->GetNumBytesPerVertex(), &minimum, &maximum)))
    SetBounds(Vector4::FromVector3(minimum), Vector4::FromVector3(maximum));
  m_Mesh->UnlockVertexBuffer();
}

void CMeshType::ComputeBoundingSphere()
{
  if (m_Mesh == nullptr)
    return;
  void* bytes = nullptr;
  if (FAILED(m_Mesh->LockVertexBuffer(D3DLOCK_READONLY, &bytes)))
    return;
  Vector3 centre;
  float radius = 0.0f;
  if (SUCCEEDED(D3DXComputeBoundingSphere(static_cast<const Vector3*>(bytes), m_Mesh->GetNumVertices(),
                                          m_Mesh->GetNumBytesPerVertex(), &centre, &radius)))
    SetBoundingSphere(Vector4::FromVector3(centre), radius);
  // The unlock stands outside the test, so a failed computation does not leave the buffer locked.
  m_Mesh->UnlockVertexBuffer();
}

void CMeshType::AddParts(CPartList& list)
{
  if (m_Collected)
    return;
  // The list borrows the pointers; ownership stays with this type.
  for (CShaderMaterial* material : m_Materials)
    list.Append(material);
  m_Collected = true;
}

float CMeshType::PickDistance(const Vector3& origin, const Vector3& direction, SPickRecord*, bool)
{
  if (m_Mesh == nullptr)
    return -1.0f;
  BOOL hit = FALSE;
  float distance = 0.0f;
  // A miss is also a successful call, so the hit flag has to be tested besides the result code.
  if (FAILED(D3DXIntersect(m_Mesh, &origin, &direction, &hit, nullptr, nullptr, nullptr, &distance, nullptr,
                           nullptr)) ||
      hit == FALSE)
    return -1.0f;
  return distance;
}

// Takes the height of a vertex and does not interpolate across triangles. With vertices (0, 5, 0)
// and (4, 9, 0), a query at (1, 0) compares 1 with 9 and returns 5; at (2, 0) both give 4 and the
// later one returns 9.
float CMeshType::GetHeightAt(float x, float z)
{
  float height = -1.0f;
  // Compared with squared distances, so a vertex more than about 65536 units away in the plane is
  // not taken.
  float nearest = 4294967295.0f;
  // Every material shares the one mesh: it is scanned once a material.
  for (CShaderMaterial* material : m_Materials)
  {
    ID3DXMesh* mesh = material->GetMesh();
    void* bytes = nullptr;
    if (mesh == nullptr || FAILED(mesh->LockVertexBuffer(D3DLOCK_READONLY, &bytes)))
      continue;
    const DWORD stride = mesh->GetNumBytesPerVertex();
    const auto* vertex = static_cast<const uint8_t*>(bytes);
    for (DWORD i = 0; i < mesh->GetNumVertices(); ++i, vertex += stride)
    {
      float position[3];
      std::memcpy(position, vertex, sizeof(position));
      const float dx = position[0] - x;
      const float dz = position[2] - z;
      const float distance = dx * dx + dz * dz;
      if (distance <= nearest)
      {
        nearest = distance;
        height = position[1];
      }
    }
    mesh->UnlockVertexBuffer();
  }
  return height;
}

// Without a matrix or a view nothing can be tested, so the instance counts as visible.
bool CMeshType::IsInFrustum(const Matrix4* world, const CRenderView* view)
{
  if (world == nullptr || view == nullptr)
    return true;
  return IsInFrustum(*world, view->GetCamera().GetViewMatrix(), view->GetCamera().GetProjectionMatrix());
}

bool CMeshType::IsInFrustum(const Matrix4& world, const Matrix4& view, const Matrix4& projection)
{
  // The planes depend on the camera alone, so many instances tested under one camera share a
  // single computation. The flag forces the first one, when the stored matrices do not yet belong
  // to any planes.
  if (!m_HavePlanes || !(view == m_PlanesView) || !(projection == m_PlanesProjection))
  {
    ComputeFrustumPlanes(view * projection, m_Planes);
    m_PlanesView = view;
    m_PlanesProjection = projection;
    m_HavePlanes = true;
  }
  const Vector4& sphere = GetBoundingSphereCentre();
  Vector3 centre{sphere.x, sphere.y, sphere.z};
  centre.TransformPoint(world);
  const float radius = GetBoundingSphereRadius();
  // The cheap sphere test comes first. With radius 2, a centre at -3 from a plane is culled, while
  // one at -1 goes on to the box test.
  for (const Plane& plane : m_Planes)
    if (plane.DotCoord(centre) < -radius)
      return false;

  Vector4 low;
  Vector4 high;
  GetBoundsMin(low);
  GetBoundsMax(high);
  Vector3 minimum{low.x, low.y, low.z};
  Vector3 maximum{high.x, high.y, high.z};
  minimum.TransformPoint(world);
  maximum.TransformPoint(world);
  // The box is rejected when all eight corners lie on or behind the same plane. A box whose
  // corners fail against different planes still passes, so true means not culled rather than
  // surely visible.
  for (const Plane& plane : m_Planes)
  {
    bool outside = true;
    for (int corner = 0; corner < 8 && outside; ++corner)
    {
      // The bits of the corner number choose the maximum or minimum per axis: corner 5 is maximum
      // x, minimum y, maximum z.
      const Vector3 point{(corner & 1) != 0 ? maximum.x : minimum.x, (corner & 2) != 0 ? maximum.y : minimum.y,
                          (corner & 4) != 0 ? maximum.z : minimum.z};
      outside = plane.DotCoord(point) <= 0.0f;
    }
    if (outside)
      return false;
  }
  return true;
}

CString CMeshType::GetFolderPart(const CString& path)
{
  std::string text = path.GetStdString();
  std::replace(text.begin(), text.end(), '\\', '/');
  const size_t slash = text.find_last_of('/');
  if (slash == std::string::npos)
    return CString();
  // The slash is kept so that a file name can be appended directly: "art\tree\oak.x" gives
  // "art/tree/".
  return CString(text.substr(0, slash + 1).c_str());
}
