/*
 * Builds indexed triangle meshes from X file data, from raw arrays or from another mesh, and
 * answers geometric queries on them. Loading goes from path to bytes to SXFileMesh to BuildMesh,
 * which sorts faces by attribute and fills the buffers. The builders share CMesh: they construct
 * it, call CreateBuffers, then write vertices, indices, face attributes and the attribute table.
 * Drawing relies on that table, where one range stands for one attribute's consecutive faces. The
 * bounding functions work on bare vertex memory, while the ray test reads a mesh through its
 * locks.
 */
#include "gfx/mesh.h"

#include "core/byteblob.h"
#include "core/exception.h"
#include "core/string.h"
#include "files/virtualfilesystem.h"
#include "gfx/devicebase.h"
#include "gfx/meshfile.h"
#include "gfx/meshhierarchy.h"
#include "gfx/xfile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <numeric>
#include <tuple>
#include <vector>

namespace
{
// Marks a triangle side with no neighbouring face in the adjacency data.
constexpr DWORD OPEN_EDGE = 0xFFFFFFFF;
// Indices are 16 bits wide. With this many vertices the highest index is 65534, so 0xFFFF is never
// needed.
constexpr size_t MAX_VERTICES = 65535;

template <class Resource> void ReleaseAndClear(Resource*& resource)
{
  if (resource != nullptr)
    resource->Release();
  resource = nullptr;
}

// A mesh is unusable until CreateBuffers succeeds, as the lock and get methods use the buffers
// without testing them. It owns one reference to the device and to each buffer.
class CMesh final : public TRefCounted<ID3DXMesh>
{
public:
  // The stride follows from the vertex format, and all faces start in attribute 0 until a builder
  // fills them in.
  CMesh(IDirect3DDevice9* device, DWORD options, DWORD fvf, DWORD faces, DWORD vertices)
      : m_Device(device), m_Options(options), m_Fvf(fvf), m_Stride(DescribeVertexFormat(fvf).stride), m_Faces(faces),
        m_Vertices(vertices), m_Attributes(faces, 0)
  {
    m_Device->AddRef();
  }
  ~CMesh() override
  {
    // Either buffer may still be null here if CreateBuffers failed part way.
    ReleaseAndClear(m_VertexBuffer);
    ReleaseAndClear(m_IndexBuffer);
    m_Device->Release();
  }

  // The buffers; false when the device could not make them.
  bool CreateBuffers()
  {
    // The two pools are chosen separately, so one buffer can be managed while the other is in
    // default memory.
    const D3DPOOL vertexPool = (m_Options & D3DXMESH_VB_MANAGED) != 0 ? D3DPOOL_MANAGED : D3DPOOL_DEFAULT;
    const D3DPOOL indexPool = (m_Options & D3DXMESH_IB_MANAGED) != 0 ? D3DPOOL_MANAGED : D3DPOOL_DEFAULT;
    // If the vertex buffer fails, the index buffer is not tried. Whatever was made is released by
    // the destructor, so a caller only has to release the mesh.
    return SUCCEEDED(m_Device->CreateVertexBuffer(m_Vertices * m_Stride, 0, m_Fvf, vertexPool, &m_VertexBuffer,
                                                  nullptr)) &&
           SUCCEEDED(m_Device->CreateIndexBuffer(m_Faces * 3 * sizeof(WORD), 0, D3DFMT_INDEX16, indexPool,
                                                 &m_IndexBuffer, nullptr));
  }
  // Builders write the table and the attributes directly through these references and must keep
  // them in step: a range's faces all carry its AttribId.
  std::vector<D3DXATTRIBUTERANGE>& Table() { return m_Table; }
  std::vector<DWORD>& Attributes() { return m_Attributes; }

  HRESULT DrawSubset(DWORD attributeId) override
  {
    // Only the first matching range is drawn, which is enough because faces are stored sorted by
    // attribute. An attribute without faces draws nothing and succeeds.
    for (const D3DXATTRIBUTERANGE& range : m_Table)
    {
      if (range.AttribId != attributeId || range.FaceCount == 0)
        continue;
      // Format, stream and indices are bound on each call, so subsets can be drawn in any order
      // and between other drawing.
      m_Device->SetFVF(m_Fvf);
      m_Device->SetStreamSource(0, m_VertexBuffer, 0, m_Stride);
      m_Device->SetIndices(m_IndexBuffer);
      // Ranges count faces while the device counts indices: a range starting at face 4 starts at
      // index 12.
      return m_Device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, range.VertexStart, range.VertexCount,
                                            range.FaceStart * 3, range.FaceCount);
    }
    return D3D_OK;
  }
  DWORD GetNumFaces() override { return m_Faces; }
  DWORD GetNumVertices() override { return m_Vertices; }
  DWORD GetFVF() override { return m_Fvf; }
  DWORD GetNumBytesPerVertex() override { return m_Stride; }
  DWORD GetOptions() override { return m_Options; }
  HRESULT GetDevice(IDirect3DDevice9** device) override
  {
    if (device == nullptr)
      return D3DERR_INVALIDCALL;
    // The caller receives its own reference and must release it; the buffer getters below do the
    // same.
    m_Device->AddRef();
    *device = m_Device;
    return D3D_OK;
  }
  HRESULT GetVertexBuffer(IDirect3DVertexBuffer9** buffer) override
  {
    if (buffer == nullptr)
      return D3DERR_INVALIDCALL;
    m_VertexBuffer->AddRef();
    *buffer = m_VertexBuffer;
    return D3D_OK;
  }
  HRESULT GetIndexBuffer(IDirect3DIndexBuffer9** buffer) override
  {
    if (buffer == nullptr)
      return D3DERR_INVALIDCALL;
    m_IndexBuffer->AddRef();
    *buffer = m_IndexBuffer;
    return D3D_OK;
  }
  HRESULT LockVertexBuffer(DWORD flags, void** data) override { return m_VertexBuffer->Lock(0, 0, data, flags); }
  HRESULT UnlockVertexBuffer() override { return m_VertexBuffer->Unlock(); }
  HRESULT LockIndexBuffer(DWORD flags, void** data) override { return m_IndexBuffer->Lock(0, 0, data, flags); }
  HRESULT UnlockIndexBuffer() override { return m_IndexBuffer->Unlock(); }
  // Hands out the live array, one DWORD per face, valid while the mesh exists. Writing to it does
  // not rebuild the attribute table.
  HRESULT LockAttributeBuffer(DWORD, DWORD** data) override
  {
    if (data == nullptr)
      return D3DERR_INVALIDCALL;
    *data = m_Attributes.data();
    return D3D_OK;
  }
  HRESULT UnlockAttributeBuffer() override { return D3D_OK; }
  HRESULT GetAttributeTable(D3DXATTRIBUTERANGE* table, DWORD* size) override
  {
    if (size == nullptr)
      return D3DERR_INVALIDCALL;
    // The size is output only, so the array must have room for all ranges. Callers pass a null
    // table first to learn the count.
    if (table != nullptr)
      std::copy(m_Table.begin(), m_Table.end(), table);
    *size = static_cast<DWORD>(m_Table.size());
    return D3D_OK;
  }

private:
  IDirect3DDevice9* m_Device;
  DWORD m_Options;
  DWORD m_Fvf;
  DWORD m_Stride;
  DWORD m_Faces;
  DWORD m_Vertices;
  IDirect3DVertexBuffer9* m_VertexBuffer = nullptr;
  IDirect3DIndexBuffer9* m_IndexBuffer = nullptr;
  std::vector<DWORD> m_Attributes;
  std::vector<D3DXATTRIBUTERANGE> m_Table;
};

// Packs records and texture names into one allocation, records first, so that releasing the buffer
// frees both. Two materials, one naming "a.dds", take two records plus 6 bytes.
ID3DXBuffer* MakeMaterialBuffer(const std::vector<SXFileMaterial>& materials)
{
  size_t size = materials.size() * sizeof(D3DXMATERIAL);
  for (const SXFileMaterial& material : materials)
    if (!material.textureFile.empty())
      size += material.textureFile.size() + 1;
  ID3DXBuffer* buffer = nullptr;
  // With no materials, one byte is still requested so that a buffer exists to return.
  D3DXCreateBuffer(static_cast<DWORD>(std::max<size_t>(size, 1)), &buffer);
  auto* bytes = static_cast<char*>(buffer->GetBufferPointer());
  auto* records = reinterpret_cast<D3DXMATERIAL*>(bytes);
  char* text = bytes + materials.size() * sizeof(D3DXMATERIAL);
  for (size_t i = 0; i < materials.size(); ++i)
  {
    // The name pointer stays null for a material without a texture.
    records[i] = D3DXMATERIAL{materials[i].material, nullptr};
    const std::string& name = materials[i].textureFile;
    if (name.empty())
      continue;
    std::memcpy(text, name.c_str(), name.size() + 1);
    // Points into this same buffer, so it is valid only as long as the buffer is.
    records[i].pTextureFilename = text;
    text += name.size() + 1;
  }
  return buffer;
}

using PositionKey = std::tuple<float, float, float>;

// Faces meet along an edge whose two corners lie at the same positions, in either direction.
ID3DXBuffer* MakeAdjacency(const std::vector<Vector3>& positions, const std::vector<uint32_t>& indices)
{
  const size_t faces = indices.size() / 3;
  ID3DXBuffer* buffer = nullptr;
  D3DXCreateBuffer(static_cast<DWORD>(std::max<size_t>(faces * 3 * sizeof(DWORD), 1)), &buffer);
  auto* adjacency = static_cast<DWORD*>(buffer->GetBufferPointer());
  std::fill(adjacency, adjacency + faces * 3, OPEN_EDGE);
  // Corners are matched by exact position rather than index, because vertices split for different
  // normals or texture coordinates would otherwise leave a seam open.
  auto key = [&](uint32_t index)
  {
    const Vector3& p = positions[index];
    return PositionKey{p.x, p.y, p.z};
  };
  std::map<std::pair<PositionKey, PositionKey>, std::vector<DWORD>> edges;
  for (size_t f = 0; f < faces; ++f)
    for (int e = 0; e < 3; ++e)
    {
      PositionKey a = key(indices[f * 3 + e]);
      PositionKey b = key(indices[f * 3 + (e + 1) % 3]);
      // Putting the smaller corner first gives both directions of an edge the same key.
      if (b < a)
        std::swap(a, b);
      // A side number holds face and edge together: side 7 is edge 1 of face 2, and dividing by 3
      // gives the face back.
      edges[{a, b}].push_back(static_cast<DWORD>(f * 3 + e));
    }
  // Each side takes the first other face on its edge. If faces 0, 1 and 2 all share one, face 0
  // gets 1 while faces 1 and 2 both get 0, so the relation need not be mutual. Sides of the same
  // face never pair up, as could happen in a collapsed triangle.
  for (const auto& [edge, sides] : edges)
    for (DWORD side : sides)
      for (DWORD other : sides)
        if (other / 3 != side / 3 && adjacency[side] == OPEN_EDGE)
          adjacency[side] = other / 3;
  return buffer;
}

} // namespace

// Expects three indices per attribute entry, each below the vertex count, and normals and texture
// coordinates that are either empty or one per position. Outputs are written only on success and
// not cleared beforehand; the loaders below do that.
HRESULT BuildMesh(const SXFileMesh& data, DWORD options, IDirect3DDevice9* device, ID3DXBuffer** adjacency,
                  ID3DXBuffer** materials, DWORD* materialCount, ID3DXMesh** mesh)
{
  const size_t vertexCount = data.positions.size();
  if (vertexCount > MAX_VERTICES)
    return D3DERR_INVALIDCALL;
  const size_t faceCount = data.attributes.size();
  // Maps each new face place to its old one. Attributes {1, 0, 1, 0} give the order {1, 3, 0, 2};
  // the stable sort keeps file order within an attribute.
  std::vector<size_t> order(faceCount);
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&data](size_t a, size_t b) { return data.attributes[a] < data.attributes[b]; });
  std::vector<uint32_t> indices(faceCount * 3);
  for (size_t f = 0; f < faceCount; ++f)
    for (int c = 0; c < 3; ++c)
      indices[f * 3 + c] = data.indices[order[f] * 3 + c];

  // The format has only the parts the data provides, so the stride varies from mesh to mesh.
  DWORD fvf = D3DFVF_XYZ;
  if (!data.normals.empty())
    fvf |= D3DFVF_NORMAL;
  if (!data.textureCoordinates.empty())
    fvf |= D3DFVF_TEX1;
  auto* made = new CMesh(device, options, fvf, static_cast<DWORD>(faceCount), static_cast<DWORD>(vertexCount));
  if (!made->CreateBuffers())
  {
    made->Release();
    return E_OUTOFMEMORY;
  }
  // A negative offset means the format lacks that part, and the matching source array is then
  // empty and must not be read.
  const SVertexLayout layout = DescribeVertexFormat(fvf);
  void* bytes = nullptr;
  made->LockVertexBuffer(0, &bytes);
  auto* vertices = static_cast<uint8_t*>(bytes);
  for (size_t v = 0; v < vertexCount; ++v)
  {
    uint8_t* vertex = vertices + v * layout.stride;
    std::memcpy(vertex + layout.position, &data.positions[v], sizeof(Vector3));
    if (layout.normal >= 0)
      std::memcpy(vertex + layout.normal, &data.normals[v], sizeof(Vector3));
    if (layout.texture[0] >= 0)
      std::memcpy(vertex + layout.texture[0], &data.textureCoordinates[v], sizeof(Vector2));
  }
  made->UnlockVertexBuffer();
  made->LockIndexBuffer(0, &bytes);
  auto* indexBytes = static_cast<WORD*>(bytes);
  // The cast loses nothing, since the vertex limit keeps valid indices within 16 bits.
  for (size_t i = 0; i < indices.size(); ++i)
    indexBytes[i] = static_cast<WORD>(indices[i]);
  made->UnlockIndexBuffer();

  std::vector<DWORD>& attributes = made->Attributes();
  std::vector<D3DXATTRIBUTERANGE>& table = made->Table();
  // Opens a range whenever the attribute changes. Sorted attributes {0, 0, 1, 1} give attribute 0
  // from face 0 and attribute 1 from face 2, with two faces each.
  for (size_t f = 0; f < faceCount; ++f)
  {
    const DWORD attribute = data.attributes[order[f]];
    attributes[f] = attribute;
    if (table.empty() || table.back().AttribId != attribute)
      table.push_back({attribute, static_cast<DWORD>(f), 0, 0, 0});
    ++table.back().FaceCount;
  }
  // Finds the span of vertices each range touches, as the draw call needs it: indices from 4 to 9
  // give start 4 and count 6. A range has at least one face, so there is always a minimum to read.
  for (D3DXATTRIBUTERANGE& range : table)
  {
    const auto first = indices.begin() + range.FaceStart * 3;
    const auto [low, high] = std::minmax_element(first, first + range.FaceCount * 3);
    range.VertexStart = *low;
    range.VertexCount = *high - *low + 1;
  }

  // Uses the sorted indices, so entries refer to faces of the finished mesh and not to their order
  // in the file.
  if (adjacency != nullptr)
    *adjacency = MakeAdjacency(data.positions, indices);
  if (materials != nullptr)
    *materials = MakeMaterialBuffer(data.materials);
  if (materialCount != nullptr)
    *materialCount = static_cast<DWORD>(data.materials.size());
  *mesh = made;
  return D3D_OK;
}

HRESULT D3DXLoadMeshFromXInMemory(const void* data, DWORD size, DWORD options, IDirect3DDevice9* device,
                                  ID3DXBuffer** adjacency, ID3DXBuffer** materials, ID3DXBuffer** effectInstances,
                                  DWORD* materialCount, ID3DXMesh** mesh)
{
  // Outputs are cleared before anything can fail, so a caller may release whatever is not null
  // after an error.
  for (ID3DXBuffer** out : {adjacency, materials, effectInstances})
    if (out != nullptr)
      *out = nullptr;
  if (materialCount != nullptr)
    *materialCount = 0;
  // Null data is let through when the size is 0, leaving the reader to judge the empty input.
  if (mesh == nullptr || device == nullptr || (data == nullptr && size > 0))
    return D3DERR_INVALIDCALL;
  *mesh = nullptr;
  SXFileMesh read;
  std::string error;
  // The reader's message is dropped here; callers see only the error code.
  if (!ReadXFile(data, size, read, error))
    return D3DXERR_INVALIDDATA;
  return BuildMesh(read, options, device, adjacency, materials, materialCount, mesh);
}

HRESULT ReadMeshFile(const char* path, CByteBlob& bytes)
{
  if (path == nullptr)
    return D3DERR_INVALIDCALL;
  CString normal(path);
  // Paths may be written with backslashes, while the lookup is made with forward slashes.
  normal.ReplaceAll("\\", "/");
  if (!VirtualFileSystem::Exists(normal))
    return D3DERR_NOTFOUND;
  // A file that exists can still fail to open or read. That exception becomes the same result as a
  // missing file, so callers handle only HRESULTs.
  try
  {
    VirtualFile file(normal, FileStream::TYPE_BINARY, false);
    file.ReadAll(bytes);
  }
  catch (const CFileException&)
  {
    return D3DERR_NOTFOUND;
  }
  return D3D_OK;
}

HRESULT D3DXLoadMeshFromXA(const char* path, DWORD options, IDirect3DDevice9* device, ID3DXBuffer** adjacency,
                           ID3DXBuffer** materials, ID3DXBuffer** effectInstances, DWORD* materialCount,
                           ID3DXMesh** mesh)
{
  // Cleared here as well as in the memory loader, because a bad path or an unreadable file returns
  // before that loader runs.
  for (ID3DXBuffer** out : {adjacency, materials, effectInstances})
    if (out != nullptr)
      *out = nullptr;
  if (materialCount != nullptr)
    *materialCount = 0;
  if (mesh != nullptr)
    *mesh = nullptr;
  if (path == nullptr || mesh == nullptr)
    return D3DERR_INVALIDCALL;
  CByteBlob bytes;
  if (const HRESULT read = ReadMeshFile(path, bytes); read != D3D_OK)
    return read;
  return D3DXLoadMeshFromXInMemory(bytes.GetData(), bytes.GetSize(), options, device, adjacency, materials,
                                   effectInstances, materialCount, mesh);
}

// The stride is the distance in bytes between positions, so whole vertices can be passed if the
// pointer is at the first position. No points means no box, and the outputs are left alone.
HRESULT D3DXComputeBoundingBox(const Vector3* first, DWORD count, DWORD stride, Vector3* minimum, Vector3* maximum)
{
  if (first == nullptr || minimum == nullptr || maximum == nullptr || count == 0)
    return D3DERR_INVALIDCALL;
  const auto* bytes = reinterpret_cast<const uint8_t*>(first);
  Vector3 low;
  // Starting from the first point instead of zero keeps the origin out of the box: x values 5 and
  // 7 give 5 to 7, not 0 to 7.
  std::memcpy(&low, bytes, sizeof(Vector3));
  Vector3 high = low;
  for (DWORD i = 1; i < count; ++i)
  {
    Vector3 p;
    std::memcpy(&p, bytes + static_cast<size_t>(i) * stride, sizeof(Vector3));
    low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
  }
  *minimum = low;
  *maximum = high;
  return D3D_OK;
}

// Centres the sphere on the mean of the points, so it reaches them all but need not be the
// smallest. For x values 0, 0 and 3 the centre is 1 and the radius 2, though 1.5 would do around
// 1.5.
HRESULT D3DXComputeBoundingSphere(const Vector3* first, DWORD count, DWORD stride, Vector3* centre, float* radius)
{
  if (first == nullptr || centre == nullptr || radius == nullptr || count == 0)
    return D3DERR_INVALIDCALL;
  const auto* bytes = reinterpret_cast<const uint8_t*>(first);
  auto at = [&](DWORD i)
  {
    Vector3 p;
    std::memcpy(&p, bytes + static_cast<size_t>(i) * stride, sizeof(Vector3));
    return p;
  };
  Vector3 sum;
  for (DWORD i = 0; i < count; ++i)
    sum = sum + at(i);
  const Vector3 middle = sum * (1.0f / static_cast<float>(count));
  float largest = 0.0f;
  // A second pass is needed because distances can be measured only once the centre is final.
  for (DWORD i = 0; i < count; ++i)
    largest = std::max(largest, Length(at(i) - middle));
  *centre = middle;
  *radius = largest;
  return D3D_OK;
}

// Tests the ray against each triangle with the Möller–Trumbore method and keeps the nearest hit.
// Optional outputs are written only when something is hit.
HRESULT D3DXIntersect(ID3DXMesh* mesh, const Vector3* origin, const Vector3* direction, BOOL* hit, DWORD* faceIndex,
                      float* u, float* v, float* distance, ID3DXBuffer** allHits, DWORD* hitCount)
{
  if (allHits != nullptr)
    *allHits = nullptr;
  if (hitCount != nullptr)
    *hitCount = 0;
  if (mesh == nullptr || origin == nullptr || direction == nullptr || hit == nullptr)
    return D3DERR_INVALIDCALL;
  *hit = FALSE;
  void* vertexBytes = nullptr;
  void* indexBytes = nullptr;
  if (FAILED(mesh->LockVertexBuffer(D3DLOCK_READONLY, &vertexBytes)))
    return D3DERR_INVALIDCALL;
  if (FAILED(mesh->LockIndexBuffer(D3DLOCK_READONLY, &indexBytes)))
  {
    // The vertex buffer is already locked at this point and must not stay so on the way out.
    mesh->UnlockVertexBuffer();
    return D3DERR_INVALIDCALL;
  }
  const auto* vertices = static_cast<const uint8_t*>(vertexBytes);
  const auto* indices = static_cast<const WORD*>(indexBytes);
  const DWORD stride = mesh->GetNumBytesPerVertex();
  const DWORD vertexCount = mesh->GetNumVertices();
  auto at = [&](WORD i)
  {
    Vector3 p;
    // Reads the position from the start of the vertex, where formats with D3DFVF_XYZ put it.
    std::memcpy(&p, vertices + static_cast<size_t>(i) * stride, sizeof(Vector3));
    return p;
  };
  float nearest = std::numeric_limits<float>::max();
  for (DWORD f = 0; f < mesh->GetNumFaces(); ++f)
  {
    const WORD i0 = indices[f * 3];
    const WORD i1 = indices[f * 3 + 1];
    const WORD i2 = indices[f * 3 + 2];
    // A face naming a vertex outside the buffer is skipped rather than read.
    if (i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount)
      continue;
    const Vector3 p0 = at(i0);
    const Vector3 edge1 = at(i1) - p0;
    const Vector3 edge2 = at(i2) - p0;
    const Vector3 across = Cross(*direction, edge2);
    const float determinant = Dot(edge1, across);
    // Either side: only a ray along the triangle's plane misses it.
    if (std::fabs(determinant) < 1e-12f)
      continue;
    // For corners (0,0,0), (1,0,0), (0,1,0) and a ray from (0.25, 0.25, -1) along +z, the
    // determinant is -1, and u = 0.25, v = 0.25 and t = 1 follow. The division carries the sign,
    // so both facings work.
    const float inverse = 1.0f / determinant;
    const Vector3 toOrigin = *origin - p0;
    const float hitU = Dot(toOrigin, across) * inverse;
    if (hitU < 0.0f || hitU > 1.0f)
      continue;
    const Vector3 up = Cross(toOrigin, edge1);
    const float hitV = Dot(*direction, up) * inverse;
    // With u and v not negative, a sum above 1 lies beyond the edge opposite the first corner.
    if (hitV < 0.0f || hitU + hitV > 1.0f)
      continue;
    const float t = Dot(edge2, up) * inverse;
    // Negative t is behind the origin. Of faces hit at equal distance, the first one stays.
    if (t < 0.0f || t >= nearest)
      continue;
    nearest = t;
    *hit = TRUE;
    if (faceIndex != nullptr)
      *faceIndex = f;
    if (u != nullptr)
      *u = hitU;
    if (v != nullptr)
      *v = hitV;
    // Measured in lengths of the direction vector: a direction of length 2 reports half the real
    // distance.
    if (distance != nullptr)
      *distance = t;
  }
  mesh->UnlockIndexBuffer();
  mesh->UnlockVertexBuffer();
  return D3D_OK;
}

// Copies into new buffers with the same vertex format and counts, so plain byte copies suffice.
// Only the options and the device may differ from the source.
HRESULT CloneMesh(ID3DXMesh* source, DWORD options, IDirect3DDevice9* device, ID3DXMesh** clone)
{
  if (clone != nullptr)
    *clone = nullptr;
  if (source == nullptr || device == nullptr || clone == nullptr)
    return D3DERR_INVALIDCALL;
  auto* made = new CMesh(device, options, source->GetFVF(), source->GetNumFaces(), source->GetNumVertices());
  if (!made->CreateBuffers())
  {
    made->Release();
    return E_OUTOFMEMORY;
  }
  // Pointers start null, so each unlock runs only for a lock that delivered memory. The target is
  // not locked if the source could not be.
  const auto copy = [](auto lockFrom, auto unlockFrom, auto lockTo, auto unlockTo, size_t size)
  {
    void* from = nullptr;
    void* to = nullptr;
    if (SUCCEEDED(lockFrom(&from)) && SUCCEEDED(lockTo(&to)))
      std::memcpy(to, from, size);
    if (to != nullptr)
      unlockTo();
    if (from != nullptr)
      unlockFrom();
  };
  copy([&](void** data) { return source->LockVertexBuffer(D3DLOCK_READONLY, data); },
       [&] { source->UnlockVertexBuffer(); }, [&](void** data) { return made->LockVertexBuffer(0, data); },
       [&] { made->UnlockVertexBuffer(); },
       static_cast<size_t>(source->GetNumVertices()) * source->GetNumBytesPerVertex());
  copy([&](void** data) { return source->LockIndexBuffer(D3DLOCK_READONLY, data); },
       [&] { source->UnlockIndexBuffer(); }, [&](void** data) { return made->LockIndexBuffer(0, data); },
       [&] { made->UnlockIndexBuffer(); }, static_cast<size_t>(source->GetNumFaces()) * 3 * sizeof(WORD));
  DWORD* attributes = nullptr;
  if (SUCCEEDED(source->LockAttributeBuffer(D3DLOCK_READONLY, &attributes)))
  {
    // The constructor has already sized the target to the same face count.
    std::copy(attributes, attributes + source->GetNumFaces(), made->Attributes().begin());
    source->UnlockAttributeBuffer();
  }
  // The first call asks only for the number of ranges, and the second fills the table once it has
  // that size.
  DWORD ranges = 0;
  source->GetAttributeTable(nullptr, &ranges);
  made->Table().resize(ranges);
  source->GetAttributeTable(made->Table().data(), &ranges);
  *clone = made;
  return D3D_OK;
}

// Takes faces in the order given, so face numbers stay the caller's. Since nothing is sorted here,
// the attributes must already ascend.
HRESULT CreateMeshFromData(DWORD options, DWORD fvf, IDirect3DDevice9* device, const void* vertices,
                           DWORD vertexCount, const WORD* indices, const DWORD* attributes, DWORD faceCount,
                           ID3DXMesh** mesh)
{
  if (mesh != nullptr)
    *mesh = nullptr;
  if (mesh == nullptr || device == nullptr || vertexCount > MAX_VERTICES || !DescribeVertexFormat(fvf).supported ||
      (vertexCount > 0 && vertices == nullptr) || (faceCount > 0 && (indices == nullptr || attributes == nullptr)))
    return D3DERR_INVALIDCALL;
  // Attributes {0, 0, 2} pass and {0, 2, 1} fail: gaps are fine, but a step down could split an
  // attribute into two ranges, of which DrawSubset would draw one. Checking comes before
  // allocation, so a refusal has nothing to release.
  for (DWORD f = 0; f < faceCount; ++f)
    if ((f > 0 && attributes[f] < attributes[f - 1]) || indices[f * 3] >= vertexCount ||
        indices[f * 3 + 1] >= vertexCount || indices[f * 3 + 2] >= vertexCount)
      return D3DERR_INVALIDCALL;
  auto* made = new CMesh(device, options, fvf, faceCount, vertexCount);
  if (!made->CreateBuffers())
  {
    made->Release();
    return E_OUTOFMEMORY;
  }
  void* bytes = nullptr;
  if (SUCCEEDED(made->LockVertexBuffer(0, &bytes)))
  {
    std::memcpy(bytes, vertices, static_cast<size_t>(vertexCount) * made->GetNumBytesPerVertex());
    made->UnlockVertexBuffer();
  }
  if (SUCCEEDED(made->LockIndexBuffer(0, &bytes)))
  {
    std::memcpy(bytes, indices, static_cast<size_t>(faceCount) * 3 * sizeof(WORD));
    made->UnlockIndexBuffer();
  }
  // For attributes {0, 0, 2} this makes two ranges: attribute 0 with faces 0 and 1, and attribute
  // 2 with face 2.
  std::vector<D3DXATTRIBUTERANGE>& table = made->Table();
  for (DWORD f = 0; f < faceCount; ++f)
  {
    made->Attributes()[f] = attributes[f];
    if (table.empty() || table.back().AttribId != attributes[f])
      table.push_back({attributes[f], f, 0, 0, 0});
    ++table.back().FaceCount;
  }
  for (D3DXATTRIBUTERANGE& range : table)
  {
    const WORD* first = indices + static_cast<size_t>(range.FaceStart) * 3;
    const auto [low, high] = std::minmax_element(first, first + static_cast<size_t>(range.FaceCount) * 3);
    range.VertexStart = *low;
    // The subtraction is done in int, so it does not wrap at 16 bits: indices 0 to 65534 give a
    // count of 65535.
    range.VertexCount = static_cast<DWORD>(*high - *low + 1);
  }
  *mesh = made;
  return D3D_OK;
}
