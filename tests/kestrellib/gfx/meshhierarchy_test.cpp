// X files loaded as frame trees through an allocator: the frames and containers it is asked for, the skin
// information of a skinned mesh, its skinning on the CPU and its conversion for indexed vertex blending, and the
// clean-up when something fails.
#include "gfx/meshhierarchy.h"

#include "gfx/vertexblend.h"

#include "recording/recordingdirect3d.h"
#include "support/recordingdevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
// "Hips" with its child "Arm"; the quad "Body" of "Hips" is skinned to both, corner 0 half to "Arm" as well.
const char* const SKINNED = R"(xof 0303txt 0032
Frame Hips {
 Frame Arm { FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 2,0,0,1;; } }
 Mesh Body {
  4;
  0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;;
  2;
  3;0,1,2;, 3;0,2,3;;
  SkinWeights { "Hips"; 2; 0, 1; 1.0, 1.0; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
  SkinWeights { "Arm"; 3; 2, 3, 0; 1.0, 1.0, 0.5; 1,0,0,0, 0,1,0,0, 0,0,1,0, -2,0,0,1;; }
 }
}
Frame Prop { Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; } }
)";

// Keeps what it makes in lists of its own and counts what it frees; fails its n-th container when asked.
class CCountingAllocator final : public ID3DXAllocateHierarchy
{
public:
  // The parentheses zero the links of the new frame, so a frame without child, sibling or mesh has
  // null there. The name is copied into memory of the frame's own, which `DestroyFrame` frees.
  HRESULT CreateFrame(const char* name, D3DXFRAME** frame) override
  {
    auto* made = new D3DXFRAME();
    if (name != nullptr)
    {
      made->Name = new char[std::strlen(name) + 1];
      std::strcpy(made->Name, name);
    }
    ++frames;
    *frame = made;
    return D3D_OK;
  }
  // The container keeps the mesh and the skin information after the call, so it takes a reference
  // on both, and `DestroyMeshContainer` gives them back. Of the materials only the count is kept,
  // since no test looks at more.
  HRESULT CreateMeshContainer(const char* name, const D3DXMESHDATA* data, const D3DXMATERIAL*, const void*,
                              DWORD materialCount, const DWORD*, ID3DXSkinInfo* skin,
                              D3DXMESHCONTAINER** container) override
  {
    // Compares with the number made so far: 0 refuses the first container, 1 the second. The
    // refusal comes before anything is allocated or counted, so `containers` stays the number that
    // must be freed.
    if (containers == failAt)
      return E_OUTOFMEMORY;
    auto* made = new D3DXMESHCONTAINER();
    made->MeshData = *data;
    data->pMesh->AddRef();
    made->NumMaterials = materialCount;
    made->pSkinInfo = skin;
    if (skin != nullptr)
      skin->AddRef();
    names.push_back(name != nullptr ? name : "");
    ++containers;
    *container = made;
    return D3D_OK;
  }
  // Frees this one frame and not its children or its mesh container. Walking the tree is left to
  // the caller, which is why the counters can show whether it reached everything.
  HRESULT DestroyFrame(D3DXFRAME* frame) override
  {
    delete[] frame->Name;
    delete frame;
    ++framesFreed;
    return D3D_OK;
  }
  HRESULT DestroyMeshContainer(D3DXMESHCONTAINER* container) override
  {
    container->MeshData.pMesh->Release();
    if (container->pSkinInfo != nullptr)
      container->pSkinInfo->Release();
    delete container;
    ++containersFreed;
    return D3D_OK;
  }

  int frames = 0;
  int containers = 0;
  int framesFreed = 0;
  int containersFreed = 0;
  // -1 never equals the count, so by default no container is refused.
  int failAt = -1;
  std::vector<std::string> names;
};

class MeshHierarchyTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_Direct3D = new CRecordingDirect3D(std::make_shared<CCallRecord>());
    ASSERT_EQ(CreateRecordingDevice(m_Direct3D, &m_Device), D3D_OK);
  }
  void TearDown() override
  {
    m_Device->Release();
    m_Direct3D->Release();
  }
  HRESULT Load(const std::string& text, ID3DXAllocateHierarchy* allocator, D3DXFRAME** root)
  {
    return D3DXLoadMeshHierarchyFromXInMemory(text.data(), static_cast<DWORD>(text.size()), D3DXMESH_MANAGED,
                                              m_Device, allocator, root);
  }

  CRecordingDirect3D* m_Direct3D = nullptr;
  IDirect3DDevice9* m_Device = nullptr;
};
} // namespace

TEST_F(MeshHierarchyTest, TheTreeHoldsEveryFrameAndMeshAndASkinnedMeshIsSkinnedByItsBonesWeights)
{
  CCountingAllocator allocator;
  D3DXFRAME* root = nullptr;
  ASSERT_EQ(Load(SKINNED, &allocator, &root), D3D_OK);
  ASSERT_NE(root, nullptr);
  // The file has two frames at the top level. The first becomes the root and the second its
  // sibling, with no extra frame above them, so three frames are made in all.
  EXPECT_STREQ(root->Name, "Hips");
  ASSERT_NE(root->pFrameSibling, nullptr);
  EXPECT_STREQ(root->pFrameSibling->Name, "Prop");
  D3DXFRAME* arm = D3DXFrameFind(root, "Arm");
  ASSERT_NE(arm, nullptr);
  EXPECT_EQ(arm, root->pFrameFirstChild);
  // Row 3 of a matrix holds the translation. The offset matrix of "Arm" checked below has -2 in
  // the same place.
  EXPECT_EQ(arm->TransformationMatrix.m[3][0], 2.0f);
  EXPECT_EQ(D3DXFrameFind(root, "Prop"), root->pFrameSibling);
  EXPECT_EQ(D3DXFrameFind(root, "Leg"), nullptr);
  EXPECT_EQ(allocator.frames, 3);
  EXPECT_EQ(allocator.names, (std::vector<std::string>{"Body", ""}));
  EXPECT_EQ(root->pFrameSibling->pMeshContainer->pSkinInfo, nullptr);

  D3DXMESHCONTAINER* body = root->pMeshContainer;
  ASSERT_NE(body, nullptr);
  ID3DXSkinInfo* skin = body->pSkinInfo;
  ASSERT_NE(skin, nullptr);
  ASSERT_EQ(skin->GetNumBones(), 2u);
  EXPECT_STREQ(skin->GetBoneName(1), "Arm");
  EXPECT_EQ(skin->GetBoneName(2), nullptr);
  EXPECT_EQ(skin->GetBoneOffsetMatrix(1)->m[3][0], -2.0f);
  EXPECT_EQ(skin->GetNumBoneInfluences(1), 3u);
  DWORD most = 0;
  ASSERT_EQ(skin->GetMaxVertexInfluences(&most), D3D_OK);
  EXPECT_EQ(most, 2u);

  // Bone 0 stays, bone 1 lifts by 4: corners 2 and 3 rise whole, corner 0 by its half share, corner 1 not at all.
  ID3DXMesh* mesh = body->MeshData.pMesh;
  const DWORD stride = mesh->GetNumBytesPerVertex();
  // The vertices are copied out, so the buffer can be unlocked before the skinning runs from one
  // plain array into another.
  std::vector<uint8_t> source(stride * mesh->GetNumVertices());
  void* bytes = nullptr;
  ASSERT_EQ(mesh->LockVertexBuffer(D3DLOCK_READONLY, &bytes), D3D_OK);
  std::memcpy(source.data(), bytes, source.size());
  mesh->UnlockVertexBuffer();
  // Bone 0 keeps the default matrix, which leaves its points where they are. Corner 0 belongs half
  // to each bone and lands at 0.5 × 0 + 0.5 × 4 = 2.
  Matrix4 bones[2];
  bones[1].SetTranslation({0.0f, 0.0f, 4.0f});
  std::vector<uint8_t> skinned(source.size());
  ASSERT_EQ(skin->UpdateSkinnedMesh(bones, nullptr, source.data(), skinned.data()), D3D_OK);
  auto z = [&](DWORD vertex)
  {
    Vector3 position;
    std::memcpy(&position, skinned.data() + vertex * stride, sizeof position);
    return position.z;
  };
  EXPECT_EQ(z(0), 2.0f);
  EXPECT_EQ(z(1), 0.0f);
  EXPECT_EQ(z(2), 4.0f);
  EXPECT_EQ(z(3), 4.0f);

  // The counts match what was made: three frames, and the containers of "Body" and of the unnamed
  // mesh.
  ASSERT_EQ(D3DXFrameDestroy(root, &allocator), D3D_OK);
  EXPECT_EQ(allocator.framesFreed, 3);
  EXPECT_EQ(allocator.containersFreed, 2);
}

TEST_F(MeshHierarchyTest, AFailedLoadLeavesNoRootAndFreesWhatWasMade)
{
  struct SCase
  {
    const char* what;
    std::string text;
    int failAt;
    HRESULT result;
  };
  const SCase cases[] = {
      {"the allocator refuses the second container", SKINNED, 1, E_OUTOFMEMORY},
      {"the allocator refuses the first container", SKINNED, 0, E_OUTOFMEMORY},
      {"no X file", "hello", -1, D3DXERR_INVALIDDATA},
      {"skin weights of no frame",
       "xof 0303txt 0032Frame A { Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; "
       "SkinWeights { \"B\"; 1; 0; 1.0; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; } } }",
       -1, D3DXERR_INVALIDDATA},
  };
  for (const SCase& c : cases)
  {
    CCountingAllocator allocator;
    allocator.failAt = c.failAt;
    // Any address that is not null will do, as it is never followed: the loader must replace it
    // with null when it fails.
    D3DXFRAME* root = reinterpret_cast<D3DXFRAME*>(&allocator);
    EXPECT_EQ(Load(c.text, &allocator, &root), c.result) << c.what;
    EXPECT_EQ(root, nullptr) << c.what;
    // Refusing the second container leaves the first one and some frames already made. Equal
    // counts show that the loader hands them back through the same allocator.
    EXPECT_EQ(allocator.framesFreed, allocator.frames) << c.what;
    EXPECT_EQ(allocator.containersFreed, allocator.containers) << c.what;
  }
  CCountingAllocator allocator;
  D3DXFRAME* root = nullptr;
  EXPECT_EQ(Load(SKINNED, nullptr, &root), D3DERR_INVALIDCALL);
  EXPECT_EQ(D3DXLoadMeshHierarchyFromXA("gfx/models/none.x", D3DXMESH_MANAGED, m_Device, &allocator, &root),
            D3DERR_NOTFOUND);
  EXPECT_EQ(root, nullptr);
}

TEST_F(MeshHierarchyTest, AFileWithAnimationSetsComesWithAControllerThatMovesItsFrames)
{
  // The keys move "Arm" from (2, 0, 0) at tick 0 to (2, 6, 0) at tick 4800. With 4800 ticks to the
  // second, half a second is tick 2400, and y is 3.
  const std::string animated = std::string(SKINNED) +
                               "AnimationSet lift { Animation { { Arm } AnimationKey { 2; 2; 0;3;2,0,0;;, "
                               "4800;3;2,6,0;;; } } }\n";
  CCountingAllocator allocator;
  D3DXFRAME* root = nullptr;
  ID3DXAnimationController* controller = nullptr;
  ASSERT_EQ(D3DXLoadMeshHierarchyFromXInMemory(animated.data(), static_cast<DWORD>(animated.size()), D3DXMESH_MANAGED,
                                               m_Device, &allocator, &root, &controller),
            D3D_OK);
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->GetNumAnimationSets(), 1u);
  // All three frames count as outputs, although the animation set moves only "Arm".
  EXPECT_EQ(controller->GetMaxNumAnimationOutputs(), 3u) << "Hips, Arm and Prop";
  controller->AdvanceTime(0.5, nullptr);
  EXPECT_NEAR(D3DXFrameFind(root, "Arm")->TransformationMatrix.m[3][1], 3.0f, 1e-5f) << "half of 6 at 4800 ticks";
  controller->Release();
  D3DXFrameDestroy(root, &allocator);

  // `controller` still holds the address released above, so the null expected below must have been
  // written by the loader.
  ASSERT_EQ(D3DXLoadMeshHierarchyFromXInMemory(SKINNED, static_cast<DWORD>(std::strlen(SKINNED)), D3DXMESH_MANAGED,
                                               m_Device, &allocator, &root, &controller),
            D3D_OK);
  EXPECT_EQ(controller, nullptr) << "no animation sets";
  D3DXFrameDestroy(root, &allocator);
}

namespace
{
// A strip of `columns` quads along x; the vertices of column c follow bone c by 0.7 and bone c + 1 by 0.3, those
// of the last column their own bone alone, so each face is moved by three bones.
std::string Strip(int columns)
{
  // Column c has the vertices 2c at y = 0 and 2c + 1 at y = 1. With 11 columns of quads there are
  // 12 columns of vertices, which makes 24 vertices, 22 faces and the bones B0 to B11.
  std::string text = "xof 0303txt 0032\nFrame Root {\n";
  for (int b = 0; b <= columns; ++b)
    text += " Frame B" + std::to_string(b) + " { }\n";
  text += " Mesh Strip {\n  " + std::to_string(2 * (columns + 1)) + ";\n";
  for (int c = 0; c <= columns; ++c)
    text += "  " + std::to_string(c) + ";0;0;, " + std::to_string(c) + ";1;0;" + (c < columns ? "," : ";") + "\n";
  text += "  " + std::to_string(2 * columns) + ";\n";
  for (int c = 0; c < columns; ++c)
  {
    // The corners of quad c, with a and b on its left side and d and e on its right. The faces a,
    // d, e and a, e, b share the diagonal; for c = 0 they are 0, 2, 3 and 0, 3, 1.
    const int a = 2 * c, b = 2 * c + 1, d = 2 * c + 2, e = 2 * c + 3;
    text += "  3;" + std::to_string(a) + "," + std::to_string(d) + "," + std::to_string(e) + ";, 3;" +
            std::to_string(a) + "," + std::to_string(e) + "," + std::to_string(b) + ";" +
            (c + 1 < columns ? "," : ";") + "\n";
  }
  // Turns the rule around, since the file lists vertices by bone. Bone b takes 0.7 of its own
  // column and 0.3 of the one before it: B1 gets the vertices 2 and 3 at 0.7 and 0 and 1 at 0.3.
  // B0 has no column before it, and the last bone holds its own column whole.
  for (int b = 0; b <= columns; ++b)
  {
    std::vector<std::pair<int, float>> moved;
    for (int c = 0; c <= columns; ++c)
    {
      const float share = c == b ? (c < columns ? 0.7f : 1.0f) : c + 1 == b ? 0.3f : 0.0f;
      if (share > 0.0f)
        for (int v : {2 * c, 2 * c + 1})
          moved.push_back({v, share});
    }
    std::string vertices, weights;
    for (size_t i = 0; i < moved.size(); ++i)
    {
      vertices += (i > 0 ? "," : "") + std::to_string(moved[i].first);
      weights += (i > 0 ? "," : "") + std::to_string(moved[i].second);
    }
    text += "  SkinWeights { \"B" + std::to_string(b) + "\"; " + std::to_string(moved.size()) + "; " + vertices +
            "; " + weights + "; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }\n";
  }
  return text + " }\n}\n";
}

// A bone's matrix that differs from every other's: a turn about z and a lift growing with the bone's number.
Matrix4 BoneMatrix(DWORD bone)
{
  Matrix4 matrix;
  // Counted from bone + 1, so bone 0 is turned as well and none of the matrices is the identity.
  // Bone 3 turns by 0.4 and moves by 2.25 in y and 3 in z.
  const float angle = 0.1f * static_cast<float>(bone + 1);
  matrix.m[0][0] = std::cos(angle);
  matrix.m[0][1] = std::sin(angle);
  matrix.m[1][0] = -std::sin(angle);
  matrix.m[1][1] = std::cos(angle);
  matrix.m[3][1] = static_cast<float>(bone * bone) * 0.25f;
  matrix.m[3][2] = static_cast<float>(bone);
  return matrix;
}

// Copies the value out, because a vertex is raw bytes and need not be aligned for T.
template <class T> T Read(const uint8_t* at)
{
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}
} // namespace

// Blending a converted vertex as the device does (its stored weights, the rest to its last entry, the entries
// read through its group's palette) must put it where skinning its source vertex does, for a palette that holds
// every bone and for one that splits the faces into groups; a face whose bones exceed the palette is refused.
TEST_F(MeshHierarchyTest, AnIndexedBlendedMeshPlacesEveryCornerWhereSkinningItsSourceVertexDoes)
{
  // Quad q needs the bones q to q + 2, and the last quad only B10 and B11. With four entries the
  // groups hold the bones 0-3, 2-5, 4-7, 6-9 and 8-11, and the last has room for quad 10 too,
  // which makes five. With three entries quads 0 to 9 each fill a palette, and quad 10 fits into
  // that of quad 9, which makes ten. Two entries cannot hold a face of three bones.
  constexpr int COLUMNS = 11;
  struct SCase
  {
    DWORD palette;
    HRESULT result;
    DWORD groups;
  };
  // Two quads a group with four entries (the last three quads share theirs), one with three (the last two).
  const SCase cases[] = {{32, D3D_OK, 1}, {4, D3D_OK, 5}, {3, D3D_OK, 10}, {2, D3DXERR_TOOMANYINFLUENCES, 0}};
  for (const SCase& c : cases)
  {
    SCOPED_TRACE("palette " + std::to_string(c.palette));
    CCountingAllocator allocator;
    D3DXFRAME* root = nullptr;
    ASSERT_EQ(Load(Strip(COLUMNS), &allocator, &root), D3D_OK);
    D3DXMESHCONTAINER* strip = root->pMeshContainer;
    ID3DXSkinInfo* skin = strip->pSkinInfo;
    ID3DXMesh* source = strip->MeshData.pMesh;
    DWORD influences = 0, groups = 0;
    ID3DXBuffer* table = nullptr;
    ID3DXMesh* blended = nullptr;
    ASSERT_EQ(skin->ConvertToIndexedBlendedMesh(source, D3DXMESH_MANAGED, c.palette, &influences, &groups, &table,
                                                &blended),
              c.result);
    if (FAILED(c.result))
    {
      EXPECT_EQ(blended, nullptr);
      EXPECT_EQ(table, nullptr);
      D3DXFrameDestroy(root, &allocator);
      continue;
    }
    ASSERT_NE(blended, nullptr);
    EXPECT_EQ(influences, 2u);
    EXPECT_EQ(groups, c.groups);
    EXPECT_EQ(blended->GetFVF(), (source->GetFVF() & ~DWORD{D3DFVF_POSITION_MASK}) | D3DFVF_XYZB4 |
                                     D3DFVF_LASTBETA_UBYTE4);
    EXPECT_EQ(blended->GetNumFaces(), source->GetNumFaces());

    // The strip's offset matrices are the identity, so the same bone matrices serve the skinning
    // and the blending without being combined first.
    std::vector<Matrix4> bones(skin->GetNumBones());
    for (DWORD b = 0; b < bones.size(); ++b)
      bones[b] = BoneMatrix(b);
    const DWORD sourceStride = source->GetNumBytesPerVertex();
    std::vector<uint8_t> skinned(sourceStride * source->GetNumVertices());
    void* bytes = nullptr;
    ASSERT_EQ(source->LockVertexBuffer(D3DLOCK_READONLY, &bytes), D3D_OK);
    ASSERT_EQ(skin->UpdateSkinnedMesh(bones.data(), nullptr, bytes, skinned.data()), D3D_OK);
    source->UnlockVertexBuffer();

    const auto* records = static_cast<const D3DXBONECOMBINATION*>(table->GetBufferPointer());
    const DWORD stride = blended->GetNumBytesPerVertex();
    const uint8_t* vertices = nullptr;
    const WORD* sourceIndices = nullptr;
    const WORD* indices = nullptr;
    // `bytes` is used for all three locks, so each pointer is saved before the next call. The
    // buffers stay locked until the last group has been compared.
    ASSERT_EQ(blended->LockVertexBuffer(D3DLOCK_READONLY, &bytes), D3D_OK);
    vertices = static_cast<const uint8_t*>(bytes);
    ASSERT_EQ(blended->LockIndexBuffer(D3DLOCK_READONLY, &bytes), D3D_OK);
    indices = static_cast<const WORD*>(bytes);
    ASSERT_EQ(source->LockIndexBuffer(D3DLOCK_READONLY, &bytes), D3D_OK);
    sourceIndices = static_cast<const WORD*>(bytes);
    DWORD nextFace = 0;
    for (DWORD g = 0; g < groups; ++g)
    {
      const D3DXBONECOMBINATION& group = records[g];
      // Each group must start where the one before it ended, and the sum is compared with the face
      // count after the loop. Together this rules out gaps and overlaps.
      EXPECT_EQ(group.FaceStart, nextFace) << "the groups cover the faces in their order";
      nextFace += group.FaceCount;
      for (DWORD f = group.FaceStart; f < group.FaceStart + group.FaceCount; ++f)
        for (int corner = 0; corner < 3; ++corner)
        {
          const WORD index = indices[f * 3 + corner];
          EXPECT_GE(index, group.VertexStart);
          EXPECT_LT(index, group.VertexStart + group.VertexCount);
          const uint8_t* vertex = vertices + static_cast<size_t>(index) * stride;
          const Vector3 position = Read<Vector3>(vertex);
          // The converted vertex has its position at 0, weights from 12 on and four index bytes at
          // 24, in place of the fourth weight. With two influences only the first weight is read
          // and the second is 1 minus it. A vertex of the last column has weight 1, so its second
          // entry adds nothing.
          const float weight = Read<float>(vertex + 12);
          Vector3 placed;
          for (int k = 0; k < 2; ++k)
          {
            const DWORD bone = group.BoneId[vertex[24 + k]];
            // The palette entry must name a real bone before it is used to index `bones`, even
            // where its weight is 0.
            ASSERT_LT(bone, bones.size());
            Vector3 moved = position;
            moved.TransformPoint(bones[bone]);
            placed = placed + moved * (k == 0 ? weight : 1.0f - weight);
          }
          // Both index buffers are read at the same place, so this also requires the conversion to
          // keep the faces and their corners in the source's order.
          const Vector3 expected = Read<Vector3>(skinned.data() + sourceIndices[f * 3 + corner] * sourceStride);
          EXPECT_NEAR(placed.x, expected.x, 1e-4f);
          EXPECT_NEAR(placed.y, expected.y, 1e-4f);
          EXPECT_NEAR(placed.z, expected.z, 1e-4f);
        }
    }
    EXPECT_EQ(nextFace, blended->GetNumFaces());
    source->UnlockIndexBuffer();
    blended->UnlockIndexBuffer();
    blended->UnlockVertexBuffer();
    blended->Release();
    table->Release();
    D3DXFrameDestroy(root, &allocator);
  }
}

TEST_F(MeshHierarchyTest, AVertexOfFiveBonesOrOfNoneCannotBeBlended)
{
  const std::string quad = "4; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;; 2; 3;0,1,2;, 3;0,2,3;;";
  auto weights = [](int bone, const char* vertices, int count)
  {
    std::string shares;
    for (int i = 0; i < count; ++i)
      shares += i > 0 ? ",0.2" : "0.2";
    return " SkinWeights { \"B" + std::to_string(bone) + "\"; " + std::to_string(count) + "; " + vertices + "; " +
           shares + "; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }";
  };
  // All five frames exist in both cases, since the loader itself refuses weights for a frame it
  // cannot find. The loads succeed, and the refusal has to come from the conversion.
  const std::string frames = "Frame B0 { } Frame B1 { } Frame B2 { } Frame B3 { } Frame B4 { }";
  std::string fiveBones;
  // Five shares of 0.2 add up to 1 at each corner, but a blended vertex takes four bones at most.
  // The other case gives weights to corners 0 to 2 only and leaves corner 3 without a bone.
  for (int b = 0; b < 5; ++b)
    fiveBones += weights(b, "0,1,2,3", 4);
  const std::pair<std::string, HRESULT> cases[] = {
      {fiveBones, D3DXERR_TOOMANYINFLUENCES},
      {weights(0, "0,1,2", 3), D3DXERR_SKINNINGNOTSUPPORTED},
  };
  for (const auto& [skinWeights, result] : cases)
  {
    CCountingAllocator allocator;
    D3DXFRAME* root = nullptr;
    ASSERT_EQ(Load("xof 0303txt 0032\nFrame Root { " + frames + " Mesh M { " + quad + skinWeights + " } }\n",
                   &allocator, &root),
              D3D_OK);
    // Start values other than 0, so the group count has to be reset by the failing call. The
    // palette of 32 is larger than the number of bones and cannot be the cause of the refusal.
    DWORD influences = 7, groups = 7;
    ID3DXBuffer* table = nullptr;
    ID3DXMesh* blended = nullptr;
    EXPECT_EQ(root->pMeshContainer->pSkinInfo->ConvertToIndexedBlendedMesh(
                  root->pMeshContainer->MeshData.pMesh, D3DXMESH_MANAGED, 32, &influences, &groups, &table, &blended),
              result);
    EXPECT_EQ(blended, nullptr);
    EXPECT_EQ(table, nullptr);
    EXPECT_EQ(groups, 0u);
    D3DXFrameDestroy(root, &allocator);
  }
}
