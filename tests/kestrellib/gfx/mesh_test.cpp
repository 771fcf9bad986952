/*
 * Loads X-file text into meshes on a recording device and checks the mesh's contents, the buffers
 * asked for, the draw calls and ray hits. `Load` keeps what it makes for release in `TearDown`,
 * while `Lines` counts the recorded calls by their opening text. The loader sorts faces by
 * material, so the index, attribute and adjacency data are checked in that sorted order and not in
 * the file's. Refused files must reset the outputs and create no buffer.
 */
#include "gfx/mesh.h"

#include "recording/recordingdirect3d.h"
#include "support/recordingdevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
std::string ReadData(const char* name)
{
  // Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty string,
  // which then fails in the loader.
  std::ifstream file(std::string(KESTREL_DATA_DIR) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Two triangles side by side in the plane z = 0 and one in the plane z = 4, in materials 1, 0, 1.
const char* const THREE_FACES = "xof 0302txt 0032\n"
                                "Mesh { 7; 0;0;0;, 1;0;0;, 0;1;0;, 1;1;0;, 0;0;4;, 1;0;4;, 0;1;4;;\n"
                                " 3; 3;0,2,1;, 3;4,6,5;, 3;1,2,3;;\n"
                                " MeshMaterialList { 2; 3; 1, 0, 1;;\n"
                                "  Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; }\n"
                                "  Material { 1;0;0;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { \"b.tga\"; } } } }\n";

class MeshTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_Direct3D = new CRecordingDirect3D(m_Record);
    ASSERT_EQ(CreateRecordingDevice(m_Direct3D, &m_Device), D3D_OK);
  }
  void TearDown() override
  {
    // The meshes were made on the device, so they go before it, and the device before the Direct3D
    // object that made it.
    for (IUnknown* object : m_Release)
      object->Release();
    m_Device->Release();
    m_Direct3D->Release();
  }

  // The fixture owns the mesh and the buffers returned here, so a test must not release them
  // itself. A failed load is recorded without stopping the test, hence the callers' own check for
  // null.
  ID3DXMesh* Load(const std::string& text, DWORD* materialCount = nullptr, ID3DXBuffer** materials = nullptr,
                  ID3DXBuffer** adjacency = nullptr)
  {
    ID3DXMesh* mesh = nullptr;
    const HRESULT result =
        D3DXLoadMeshFromXInMemory(text.data(), static_cast<DWORD>(text.size()), D3DXMESH_MANAGED, m_Device,
                                  adjacency, materials, nullptr, materialCount, &mesh);
    EXPECT_EQ(result, D3D_OK) << DXGetErrorString(result);
    if (mesh != nullptr)
      m_Release.push_back(mesh);
    if (materials != nullptr && *materials != nullptr)
      m_Release.push_back(*materials);
    if (adjacency != nullptr && *adjacency != nullptr)
      m_Release.push_back(*adjacency);
    return mesh;
  }

  // Recorded calls that start with the text.
  size_t Lines(const std::string& start) const
  {
    // `rfind` from position 0 matches at the line's start only, so a test can name the leading
    // arguments and leave the rest open.
    return static_cast<size_t>(std::count_if(m_Record->GetLines().begin(), m_Record->GetLines().end(),
                                             [&start](const std::string& line) { return line.rfind(start, 0) == 0; }));
  }

  std::shared_ptr<CCallRecord> m_Record = std::make_shared<CCallRecord>();
  CRecordingDirect3D* m_Direct3D = nullptr;
  IDirect3DDevice9* m_Device = nullptr;
  std::vector<IUnknown*> m_Release;
};
} // namespace

TEST_F(MeshTest, TheSampleCubeLoadsWithItsFormatMaterialBoundsAndClosedAdjacency)
{
  DWORD materialCount = 0;
  ID3DXBuffer* materials = nullptr;
  ID3DXBuffer* adjacency = nullptr;
  ID3DXMesh* mesh = Load(ReadData("gfx/models/cube.x"), &materialCount, &materials, &adjacency);
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->GetNumVertices(), 24u);
  EXPECT_EQ(mesh->GetNumFaces(), 12u);
  EXPECT_EQ(mesh->GetFVF(), static_cast<DWORD>(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1));
  EXPECT_EQ(mesh->GetNumBytesPerVertex(), 32u);
  // The sizes follow from the counts: 24 vertices × 32 bytes (position 12, normal 12, texture
  // coordinates 8) are 768, and 12 faces × 3 indices × 2 bytes are 72. The format 0x112 is the
  // three FVF flags above combined.
  EXPECT_EQ(Lines("CreateVertexBuffer(768, 0x0, 0x112, D3DPOOL_MANAGED"), 1u) << m_Record->GetText();
  EXPECT_EQ(Lines("CreateIndexBuffer(72, 0x0, D3DFMT_INDEX16, D3DPOOL_MANAGED"), 1u);
  ASSERT_EQ(materialCount, 1u);
  const auto* material = static_cast<const D3DXMATERIAL*>(materials->GetBufferPointer());
  ASSERT_NE(material->pTextureFilename, nullptr);
  EXPECT_STREQ(material->pTextureFilename, "cube_diff.tga");
  EXPECT_EQ(material->MatD3D.Power, 8.0f);

  void* vertices = nullptr;
  ASSERT_EQ(mesh->LockVertexBuffer(D3DLOCK_READONLY, &vertices), D3D_OK);
  Vector3 low, high, centre;
  float radius = 0.0f;
  ASSERT_EQ(D3DXComputeBoundingBox(static_cast<const Vector3*>(vertices), 24, 32, &low, &high), D3D_OK);
  ASSERT_EQ(D3DXComputeBoundingSphere(static_cast<const Vector3*>(vertices), 24, 32, &centre, &radius), D3D_OK);
  mesh->UnlockVertexBuffer();
  EXPECT_EQ(low, (Vector3{-1, -1, -1}));
  EXPECT_EQ(high, (Vector3{1, 1, 1}));
  EXPECT_EQ(centre, (Vector3{}));
  EXPECT_FLOAT_EQ(radius, std::sqrt(3.0f));

  // Every edge of a closed cube has a face on its other side.
  ASSERT_EQ(adjacency->GetBufferSize(), 12u * 3 * sizeof(DWORD));
  const auto* neighbours = static_cast<const DWORD*>(adjacency->GetBufferPointer());
  // Entry i belongs to face i / 3. An edge without a neighbour holds 0xFFFFFFFF and fails the
  // first check. A cube has 8 corners but this mesh has 24 vertices, so equal indices alone cannot
  // find all the neighbours.
  for (int i = 0; i < 36; ++i)
  {
    EXPECT_LT(neighbours[i], 12u) << i;
    EXPECT_NE(neighbours[i], static_cast<DWORD>(i / 3)) << i;
  }
}

TEST_F(MeshTest, FacesAreGroupedByAttributeInFileOrderAndDrawnSubsetBySubset)
{
  DWORD materialCount = 0;
  ID3DXBuffer* materials = nullptr;
  ID3DXBuffer* adjacency = nullptr;
  ID3DXMesh* mesh = Load(THREE_FACES, &materialCount, &materials, &adjacency);
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(materialCount, 2u);
  EXPECT_EQ(mesh->GetFVF(), static_cast<DWORD>(D3DFVF_XYZ));

  DWORD size = 0;
  // Without a table the call only reports how many ranges there are.
  ASSERT_EQ(mesh->GetAttributeTable(nullptr, &size), D3D_OK);
  ASSERT_EQ(size, 2u);
  D3DXATTRIBUTERANGE table[2];
  mesh->GetAttributeTable(table, &size);
  EXPECT_EQ(table[0].AttribId, 0u);
  EXPECT_EQ(table[0].FaceStart, 0u);
  EXPECT_EQ(table[0].FaceCount, 1u);
  EXPECT_EQ(table[0].VertexStart, 4u);
  EXPECT_EQ(table[0].VertexCount, 3u);
  EXPECT_EQ(table[1].AttribId, 1u);
  EXPECT_EQ(table[1].FaceStart, 1u);
  EXPECT_EQ(table[1].FaceCount, 2u);

  // The faces of material 1 keep their order: the file's first, then its third.
  void* bytes = nullptr;
  ASSERT_EQ(mesh->LockIndexBuffer(D3DLOCK_READONLY, &bytes), D3D_OK);
  const auto* indices = static_cast<const WORD*>(bytes);
  EXPECT_EQ(std::vector<WORD>(indices, indices + 9), (std::vector<WORD>{4, 6, 5, 0, 2, 1, 1, 2, 3}));
  mesh->UnlockIndexBuffer();
  DWORD* attributes = nullptr;
  ASSERT_EQ(mesh->LockAttributeBuffer(D3DLOCK_READONLY, &attributes), D3D_OK);
  EXPECT_EQ(std::vector<DWORD>(attributes, attributes + 3), (std::vector<DWORD>{0, 1, 1}));
  mesh->UnlockAttributeBuffer();

  // The two faces of material 1 share an edge; the lone face has none.
  const auto* neighbours = static_cast<const DWORD*>(adjacency->GetBufferPointer());
  // The adjacency follows the sorted faces, so the first three entries are those of the face at z
  // = 4. The other two faces have six edges in all, and the one between vertices 1 and 2 is
  // counted from both sides, which leaves four open.
  EXPECT_EQ(std::vector<DWORD>(neighbours, neighbours + 3), (std::vector<DWORD>(3, 0xFFFFFFFF)));
  EXPECT_EQ(std::count(neighbours + 3, neighbours + 9, 0xFFFFFFFFu), 4);

  ASSERT_EQ(m_Device->BeginScene(), D3D_OK);
  // Cleared after BeginScene, so that only the drawing itself is counted. Subset 1 starts at index
  // 3, behind the one face of subset 0, and uses the 4 vertices from 0 on. A subset that does not
  // exist succeeds and draws nothing.
  m_Record->Clear();
  EXPECT_EQ(mesh->DrawSubset(1), D3D_OK);
  EXPECT_EQ(Lines("SetFVF(0x2)"), 1u);
  EXPECT_EQ(Lines("DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 3, 2)"), 1u) << m_Record->GetText();
  m_Record->Clear();
  EXPECT_EQ(mesh->DrawSubset(7), D3D_OK);
  EXPECT_EQ(m_Record->GetCount(), 0u);
  m_Device->EndScene();
}

TEST_F(MeshTest, ARayMeetsTheNearestFaceFromEitherSideInMultiplesOfItsDirection)
{
  ID3DXMesh* mesh = Load(THREE_FACES);
  ASSERT_NE(mesh, nullptr);
  struct SCase
  {
    Vector3 origin;
    Vector3 direction;
    bool hit;
    float distance;
  };
  // The distance solves origin + distance × direction: from z = -2 with a step of 2, the plane z =
  // 0 is met at 1. The point (0.75, 0.75) lies beyond the first triangle's edge x + y = 1, so the
  // second one is hit.
  const SCase cases[] = {
      {{0.25f, 0.25f, -2.0f}, {0, 0, 1}, true, 2.0f},   // the front plane first
      {{0.25f, 0.25f, -2.0f}, {0, 0, 2}, true, 1.0f},   // a longer direction, a smaller multiple
      {{0.25f, 0.25f, 9.0f}, {0, 0, -1}, true, 5.0f},   // from behind, the far plane first
      {{0.75f, 0.75f, -1.0f}, {0, 0, 1}, true, 1.0f},   // the shared edge's second face
      {{0.25f, 0.25f, 1.0f}, {0, 0, 1}, true, 3.0f},    // behind the origin does not count
      {{5.0f, 5.0f, -1.0f}, {0, 0, 1}, false, 0.0f},    // beside the mesh
      {{0.25f, 0.25f, -1.0f}, {1, 0, 0}, false, 0.0f},  // along the planes
  };
  for (const SCase& c : cases)
  {
    // Start values that a correct answer replaces: a miss must clear `hit`, and a hit must
    // overwrite the negative distance. The call returns D3D_OK in both cases.
    BOOL hit = TRUE;
    float distance = -7.0f;
    DWORD face = 99;
    ASSERT_EQ(D3DXIntersect(mesh, &c.origin, &c.direction, &hit, &face, nullptr, nullptr, &distance, nullptr, nullptr),
              D3D_OK);
    EXPECT_EQ(hit != FALSE, c.hit) << c.origin.x << " " << c.origin.z;
    if (c.hit)
    {
      EXPECT_FLOAT_EQ(distance, c.distance) << c.origin.x << " " << c.origin.z;
    }
  }
}

TEST_F(MeshTest, FilesBeyondSixteenBitIndicesOrNotReadableAreRefusedWithNothingMade)
{
  // 65536 is one more than a 16-bit count can hold. The text itself is readable, so it is refused
  // as an invalid call, unlike the two files with invalid data.
  std::string many = "xof 0302txt 0032\nMesh { 65536;\n";
  for (int i = 0; i < 65536; ++i)
    many += std::to_string(i) + ";0;0;,\n";
  many += "; 1; 3;0,1,2;; }\n";
  struct SCase
  {
    const char* what;
    std::string text;
    HRESULT result;
  };
  const SCase cases[] = {
      {"65,536 vertices", many, D3DERR_INVALIDCALL},
      {"binary", "xof 0302bin 0032", D3DXERR_INVALIDDATA},
      {"damaged", "xof 0302txt 0032Mesh { 3; 0;0;0;", D3DXERR_INVALIDDATA},
  };
  for (const SCase& c : cases)
  {
    m_Record->Clear();
    ID3DXMesh* mesh = nullptr;
    ID3DXBuffer* materials = nullptr;
    // Not 0, so the loader has to reset it when it fails.
    DWORD count = 5;
    EXPECT_EQ(D3DXLoadMeshFromXInMemory(c.text.data(), static_cast<DWORD>(c.text.size()), D3DXMESH_MANAGED, m_Device,
                                        nullptr, &materials, nullptr, &count, &mesh),
              c.result)
        << c.what;
    EXPECT_EQ(mesh, nullptr) << c.what;
    EXPECT_EQ(materials, nullptr) << c.what;
    EXPECT_EQ(count, 0u) << c.what;
    EXPECT_EQ(Lines("Create"), 0u) << c.what;
  }
}
