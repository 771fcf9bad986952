// Frame hierarchies: an X file loaded as its tree of frames, each with its meshes and, for skinned meshes, the
// skin information (bones, their offset matrices and the vertices each moves), shaped like the D3DX 9 hierarchy
// interfaces the drawing code is written against. The caller's allocator makes and frees every frame and mesh
// container. Skinning runs on the CPU (UpdateSkinnedMesh) or, converted for indexed vertex blending
// (ConvertToIndexedBlendedMesh), on the device; the file's animation sets come with an animation
// controller (gfx/animationcontroller.h) whose outputs are the named frames' transformations.
#pragma once

#include "gfx/animationcontroller.h"
#include "gfx/mesh.h"

#include <cstdint>

struct SXFileMesh;
class ID3DXSkinInfo;

// A vertex moved by more bones than blending allows, or a face by more than the palette holds.
constexpr HRESULT D3DXERR_TOOMANYINFLUENCES = MakeResult(0x88760B58);
// A skin that blending cannot draw for another reason (a vertex no bone moves, too many vertices).
constexpr HRESULT D3DXERR_SKINNINGNOTSUPPORTED = MakeResult(0x88760B57);

// One group of faces of a blended mesh (its subset of that number), drawn with the palette BoneId: entry i, the
// bone whose matrix goes into world matrix i, or UINT_MAX for an unused entry.
struct D3DXBONECOMBINATION
{
  DWORD AttribId = 0;
  DWORD FaceStart = 0;
  DWORD FaceCount = 0;
  DWORD VertexStart = 0;
  DWORD VertexCount = 0;
  DWORD* BoneId = nullptr;
};

enum D3DXMESHDATATYPE : DWORD
{
  D3DXMESHTYPE_MESH = 1,
};

struct D3DXMESHDATA
{
  D3DXMESHDATATYPE Type = D3DXMESHTYPE_MESH;
  ID3DXMesh* pMesh = nullptr;
};

struct D3DXMESHCONTAINER
{
  char* Name = nullptr;
  D3DXMESHDATA MeshData;
  D3DXMATERIAL* pMaterials = nullptr;
  void* pEffects = nullptr;
  DWORD NumMaterials = 0;
  DWORD* pAdjacency = nullptr;
  ID3DXSkinInfo* pSkinInfo = nullptr;
  D3DXMESHCONTAINER* pNextMeshContainer = nullptr;
};

struct D3DXFRAME
{
  char* Name = nullptr;
  Matrix4 TransformationMatrix;
  D3DXMESHCONTAINER* pMeshContainer = nullptr;
  D3DXFRAME* pFrameSibling = nullptr;
  D3DXFRAME* pFrameFirstChild = nullptr;
};

// Makes and frees the records of a hierarchy; a loader's caller derives its own records from them.
class ID3DXAllocateHierarchy
{
public:
  virtual HRESULT CreateFrame(const char* name, D3DXFRAME** frame) = 0;
  // The container takes the references it keeps (mesh, skin information); the materials, adjacency (three
  // entries a face) and effect instances are the loader's and must be copied.
  virtual HRESULT CreateMeshContainer(const char* name, const D3DXMESHDATA* meshData, const D3DXMATERIAL* materials,
                                      const void* effectInstances, DWORD materialCount, const DWORD* adjacency,
                                      ID3DXSkinInfo* skinInfo, D3DXMESHCONTAINER** container) = 0;
  virtual HRESULT DestroyFrame(D3DXFRAME* frame) = 0;
  virtual HRESULT DestroyMeshContainer(D3DXMESHCONTAINER* container) = 0;

protected:
  ~ID3DXAllocateHierarchy() = default;
};

// The bones of a skinned mesh: for each, its frame's name, its offset matrix (mesh space into the bone's) and the
// vertices it moves with their weights.
class ID3DXSkinInfo : public IUnknown
{
public:
  virtual DWORD GetNumBones() = 0;
  // Null past the bones.
  virtual const char* GetBoneName(DWORD bone) = 0;
  virtual const Matrix4* GetBoneOffsetMatrix(DWORD bone) = 0;
  virtual DWORD GetNumBoneInfluences(DWORD bone) = 0;
  // Fills vertices and weights, GetNumBoneInfluences entries each.
  virtual HRESULT GetBoneInfluence(DWORD bone, DWORD* vertices, float* weights) = 0;
  // The most bones that move one vertex.
  virtual HRESULT GetMaxVertexInfluences(DWORD* influences) = 0;
  virtual DWORD GetFVF() = 0;
  // Writes each vertex of `destination` (the skin's vertex format) as the weighted sum of its source vertex moved
  // by the matrices of its bones: positions as points, normals as directions (through the inverse transposes when
  // given, else the matrices). A vertex no bone moves is copied.
  virtual HRESULT UpdateSkinnedMesh(const Matrix4* boneTransforms, const Matrix4* boneInverseTransposes,
                                    const void* source, void* destination) = 0;
  // The mesh (the skin's vertices) for indexed vertex blending: each vertex with its three largest weights and the
  // palette entries of its bones (D3DFVF_XYZB4 | D3DFVF_LASTBETA_UBYTE4, the rest of its format kept), the faces of
  // each attribute split, in their order, into groups whose bones fit a palette of paletteSize matrices; a vertex
  // used by several groups is repeated in each. The table holds one D3DXBONECOMBINATION a group, its BoneId
  // paletteSize entries long, and the new mesh's subset g is group g. maxVertexInfluences: the most bones moving
  // one vertex. D3DXERR_TOOMANYINFLUENCES for a vertex of more than four bones or a face whose bones exceed the
  // palette; D3DXERR_SKINNINGNOTSUPPORTED for a vertex no bone moves or more than 65,535 vertices; the outputs are
  // then null.
  virtual HRESULT ConvertToIndexedBlendedMesh(ID3DXMesh* mesh, DWORD options, DWORD paletteSize,
                                              DWORD* maxVertexInfluences, DWORD* boneCombinationCount,
                                              ID3DXBuffer** boneCombinationTable, ID3DXMesh** blended) = 0;
};

// Loads the X file of the virtual file system ("\" read as "/") as its frame tree through the allocator: every
// frame in file order (meshes outside every frame under an unnamed root after the others), each mesh as an
// ID3DXMesh with the options given and, when skinned, its ID3DXSkinInfo. The roots are linked as siblings. When
// asked for and the file has animation sets: a controller (2 tracks, 30 events) with every named frame's
// transformation as an output and the sets in file order, set 0 enabled on track 0; else null.
// D3DERR_NOTFOUND for a missing file, D3DXERR_INVALIDDATA for data the reader refuses, D3DERR_INVALIDCALL for a
// null allocator, device or root, or a mesh of more than 65,535 vertices; the root is then null and everything
// made is freed again.
HRESULT D3DXLoadMeshHierarchyFromXA(const char* path, DWORD options, IDirect3DDevice9* device,
                                    ID3DXAllocateHierarchy* allocator, D3DXFRAME** root,
                                    ID3DXAnimationController** controller = nullptr);
HRESULT D3DXLoadMeshHierarchyFromXInMemory(const void* data, DWORD size, DWORD options, IDirect3DDevice9* device,
                                           ID3DXAllocateHierarchy* allocator, D3DXFRAME** root,
                                           ID3DXAnimationController** controller = nullptr);
// Frees the tree through the allocator: containers, children and siblings of every frame, then the frame.
HRESULT D3DXFrameDestroy(D3DXFRAME* root, ID3DXAllocateHierarchy* allocator);
// The first frame of that name, depth first (the frame, its children, then its siblings); null when none.
D3DXFRAME* D3DXFrameFind(const D3DXFRAME* root, const char* name);

// The mesh of an X file's data (mesh.cpp): what D3DXLoadMeshFromXInMemory builds from the reader's output.
HRESULT BuildMesh(const SXFileMesh& data, DWORD options, IDirect3DDevice9* device, ID3DXBuffer** adjacency,
                  ID3DXBuffer** materials, DWORD* materialCount, ID3DXMesh** mesh);
// A mesh of the same vertices, faces and attributes with the options given (mesh.cpp).
HRESULT CloneMesh(ID3DXMesh* source, DWORD options, IDirect3DDevice9* device, ID3DXMesh** clone);
// A mesh of those vertices (the format's stride each), 16-bit indices (three a face) and one attribute a face, the
// faces in attribute order; its attribute table holds each attribute's faces and the vertices they use (mesh.cpp).
HRESULT CreateMeshFromData(DWORD options, DWORD fvf, IDirect3DDevice9* device, const void* vertices,
                           DWORD vertexCount, const WORD* indices, const DWORD* attributes, DWORD faceCount,
                           ID3DXMesh** mesh);
