// Meshes: triangles in a vertex and an index buffer with an attribute id a face, drawn subset by subset,
// shaped like the D3DX 9 mesh interface the drawing code is written against, with the loader of X files
// (gfx/xfile.h), the bounding volumes and the ray test.
#pragma once

#include "gfx/device.h"
#include "gfx/effect.h"

enum : DWORD
{
  D3DXMESH_32BIT = 0x001,
  D3DXMESH_VB_MANAGED = 0x020,
  D3DXMESH_IB_MANAGED = 0x200,
  D3DXMESH_MANAGED = D3DXMESH_VB_MANAGED | D3DXMESH_IB_MANAGED,
};

// A material of a loaded file: the colours and the texture file name as the file writes it (null for none),
// pointing into the same buffer.
struct D3DXMATERIAL
{
  D3DMATERIAL9 MatD3D;
  char* pTextureFilename = nullptr;
};

// The faces of one attribute id, and the vertices they use.
struct D3DXATTRIBUTERANGE
{
  DWORD AttribId = 0;
  DWORD FaceStart = 0;
  DWORD FaceCount = 0;
  DWORD VertexStart = 0;
  DWORD VertexCount = 0;
};

class ID3DXMesh : public IUnknown
{
public:
  // The faces of that attribute id as a triangle list; nothing when there are none.
  virtual HRESULT DrawSubset(DWORD attributeId) = 0;
  virtual DWORD GetNumFaces() = 0;
  virtual DWORD GetNumVertices() = 0;
  virtual DWORD GetFVF() = 0;
  virtual DWORD GetNumBytesPerVertex() = 0;
  virtual DWORD GetOptions() = 0;
  virtual HRESULT GetDevice(IDirect3DDevice9** device) = 0;
  // With a reference for the caller.
  virtual HRESULT GetVertexBuffer(IDirect3DVertexBuffer9** buffer) = 0;
  virtual HRESULT GetIndexBuffer(IDirect3DIndexBuffer9** buffer) = 0;
  virtual HRESULT LockVertexBuffer(DWORD flags, void** data) = 0;
  virtual HRESULT UnlockVertexBuffer() = 0;
  // 16-bit indices, three a face.
  virtual HRESULT LockIndexBuffer(DWORD flags, void** data) = 0;
  virtual HRESULT UnlockIndexBuffer() = 0;
  // One attribute id a face.
  virtual HRESULT LockAttributeBuffer(DWORD flags, DWORD** data) = 0;
  virtual HRESULT UnlockAttributeBuffer() = 0;
  // The ranges in attribute order; with a null table only their number.
  virtual HRESULT GetAttributeTable(D3DXATTRIBUTERANGE* table, DWORD* size) = 0;
};

// Loads the X file of the virtual file system ("\" read as "/") into a mesh of the device: vertex and
// index buffers in the managed pool when the options say so, the vertex format from what the file holds
// (position, then normal and one texture coordinate pair when it has them), faces grouped by attribute id
// in their file order. Adjacency: three face indices a face (0xFFFFFFFF for an open edge), faces meeting
// where their corners' positions are equal. Materials: `materialCount` D3DXMATERIALs. Effect instances
// are not read (null). D3DERR_NOTFOUND for a missing file, D3DXERR_INVALIDDATA for data that is no text X
// file or is damaged, D3DERR_INVALIDCALL for more than 65,535 vertices; the outputs are then null.
HRESULT D3DXLoadMeshFromXA(const char* path, DWORD options, IDirect3DDevice9* device, ID3DXBuffer** adjacency,
                           ID3DXBuffer** materials, ID3DXBuffer** effectInstances, DWORD* materialCount,
                           ID3DXMesh** mesh);
HRESULT D3DXLoadMeshFromXInMemory(const void* data, DWORD size, DWORD options, IDirect3DDevice9* device,
                                  ID3DXBuffer** adjacency, ID3DXBuffer** materials, ID3DXBuffer** effectInstances,
                                  DWORD* materialCount, ID3DXMesh** mesh);

// The box of the positions found every `stride` bytes from `first`.
HRESULT D3DXComputeBoundingBox(const Vector3* first, DWORD count, DWORD stride, Vector3* minimum, Vector3* maximum);
// Centre: the mean of the positions; radius: the largest distance from it.
HRESULT D3DXComputeBoundingSphere(const Vector3* first, DWORD count, DWORD stride, Vector3* centre, float* radius);
// The nearest face the ray meets, from either side: its index, the barycentric u and v of the hit (weights
// of the second and third corner) and the distance in multiples of `direction`. hit is FALSE when the ray
// meets none. The list of all hits is not made (null, count 0).
HRESULT D3DXIntersect(ID3DXMesh* mesh, const Vector3* origin, const Vector3* direction, BOOL* hit, DWORD* faceIndex,
                      float* u, float* v, float* distance, ID3DXBuffer** allHits, DWORD* hitCount);
