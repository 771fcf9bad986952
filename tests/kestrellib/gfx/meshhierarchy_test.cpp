// X files loaded as frame trees through an allocator: the frames and containers it is asked for, the skin
// information of a skinned mesh and its skinning on the CPU, and the clean-up when something fails.
#include "gfx/meshhierarchy.h"

#include "recording/recordingdirect3d.h"
#include "support/recordingdevice.h"

#include <gtest/gtest.h>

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
  HRESULT CreateMeshContainer(const char* name, const D3DXMESHDATA* data, const D3DXMATERIAL*, const void*,
                              DWORD materialCount, const DWORD*, ID3DXSkinInfo* skin,
                              D3DXMESHCONTAINER** container) override
  {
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
  EXPECT_STREQ(root->Name, "Hips");
  ASSERT_NE(root->pFrameSibling, nullptr);
  EXPECT_STREQ(root->pFrameSibling->Name, "Prop");
  D3DXFRAME* arm = D3DXFrameFind(root, "Arm");
  ASSERT_NE(arm, nullptr);
  EXPECT_EQ(arm, root->pFrameFirstChild);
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
  std::vector<uint8_t> source(stride * mesh->GetNumVertices());
  void* bytes = nullptr;
  ASSERT_EQ(mesh->LockVertexBuffer(D3DLOCK_READONLY, &bytes), D3D_OK);
  std::memcpy(source.data(), bytes, source.size());
  mesh->UnlockVertexBuffer();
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
    D3DXFRAME* root = reinterpret_cast<D3DXFRAME*>(&allocator);
    EXPECT_EQ(Load(c.text, &allocator, &root), c.result) << c.what;
    EXPECT_EQ(root, nullptr) << c.what;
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
  EXPECT_EQ(controller->GetMaxNumAnimationOutputs(), 3u) << "Hips, Arm and Prop";
  controller->AdvanceTime(0.5, nullptr);
  EXPECT_NEAR(D3DXFrameFind(root, "Arm")->TransformationMatrix.m[3][1], 3.0f, 1e-5f) << "half of 6 at 4800 ticks";
  controller->Release();
  D3DXFrameDestroy(root, &allocator);

  ASSERT_EQ(D3DXLoadMeshHierarchyFromXInMemory(SKINNED, static_cast<DWORD>(std::strlen(SKINNED)), D3DXMESH_MANAGED,
                                               m_Device, &allocator, &root, &controller),
            D3D_OK);
  EXPECT_EQ(controller, nullptr) << "no animation sets";
  D3DXFrameDestroy(root, &allocator);
}
