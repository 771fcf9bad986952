// The engine's hierarchy allocator: materials and their textures from the X file's folder, the effect's diffuse
// and normal maps, the "text.tga" size, and the bone data and CPU-skinned copy of a skinned mesh.
#include "scene/allocatehierarchy.h"

#include "gfx/texturehandler.h"
#include "kestrellib/scene/meshfixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace
{
// The whole file is taken byte for byte; a sample that cannot be opened gives an empty string
// rather than an error, so the failure would show up later, in the test that uses it.
std::string SampleBytes(const char* name)
{
  std::ifstream file(std::string(KESTREL_DATA_DIR) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A material block of the X format: white face colour, zero power, black specular and emissive
// colours, then the texture's name. The loader resolves that name against the allocator's folder,
// so it is written relative to the X file.
std::string Material(const std::string& texture)
{
  return "Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { \"" + texture + "\"; } }";
}

// One bone that moves only vertex 0, with weight 0.2 and an identity offset matrix. Five such
// bones add up to a weight of 1.
std::string SkinWeights(const char* bone)
{
  return std::string("SkinWeights { \"") + bone + "\"; 1; 0; 0.2; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }";
}

// One frame of three meshes: "Textured" with a diffuse map (and its normal map beside it), the text texture in a
// sub-folder and a missing file; "Bare" without materials; "Skinned", its vertex 0 moved by five bones.
std::string UnitFile(const std::string& extraTexture = "")
{
  // Three vertices and one face, shared by the three meshes.
  const std::string triangle = "3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;";
  std::string text = "xof 0303txt 0032\nFrame Root {\n Frame B0 { } Frame B1 { } Frame B2 { } Frame B3 { } Frame B4 { }\n";
  // The material count must agree with the Material blocks that follow: 3, or 4 when an extra
  // texture is given. The single face uses material 0.
  text += " Mesh Textured { " + triangle + " MeshMaterialList { " +
          std::to_string(extraTexture.empty() ? 3 : 4) + "; 1; 0;; " + Material("tex_color.tga") + " " +
          Material("sub/text.tga") + " " + Material("missing.tga") +
          (extraTexture.empty() ? "" : " " + Material(extraTexture)) + " } }\n";
  text += " Mesh Bare { " + triangle + " }\n";
  text += " Mesh Skinned { " + triangle;
  for (const char* bone : {"B0", "B1", "B2", "B3", "B4"})
    text += " " + SkinWeights(bone);
  text += " }\n}\n";
  return text;
}

class AllocateHierarchyTest : public MeshFixture
{
protected:
  void SetUp() override
  {
    MeshFixture::SetUp();
    // The two maps sit side by side and differ only in "_color" and "_normal", the pair that the
    // first test expects to find bound together. The text texture is a copy of the colour picture.
    const std::string picture = SampleBytes("gfx/interface/sample_block.tga");
    Put("models/tex_color.tga", picture);
    Put("models/tex_normal.tga", SampleBytes("gfx/interface/sample_icon.tga"));
    Put("models/sub/text.tga", picture);
    const int32_t handle = m_Graphics->GetEffectHandler().Find("gfx/FX/specular.fx", "spec", Device());
    m_Effect = m_Graphics->GetEffectHandler().GetEffect(handle);
    // A fatal failure here keeps the test's body from running, so the tests can use m_Effect
    // without checking it.
    ASSERT_NE(m_Effect, nullptr);
  }
  // Each call overwrites models/unit.x. The folder is set before the load because the materials
  // are resolved while D3DX calls back into the allocator. The returned tree is the caller's to
  // destroy, through the same allocator; the load is checked with EXPECT because a function with a
  // result cannot use ASSERT, so callers check the root for null.
  D3DXFRAME* Load(CAllocateHierarchy& allocator, const std::string& text)
  {
    Put("models/unit.x", text);
    allocator.SetFolder("models/");
    D3DXFRAME* root = nullptr;
    EXPECT_EQ(D3DXLoadMeshHierarchyFromXA("models/unit.x", D3DXMESH_MANAGED, Device(), &allocator, &root), D3D_OK);
    return root;
  }
  // The meshes of the root frame form a linked list in file order: 0 is "Textured", 1 "Bare" and 2
  // "Skinned". An index past the end gives null. The downcast holds only for trees built by
  // CAllocateHierarchy.
  static CHierarchyMeshContainer* Container(D3DXFRAME* root, int index)
  {
    D3DXMESHCONTAINER* container = root->pMeshContainer;
    for (int i = 0; i < index && container != nullptr; ++i)
      container = container->pNextMeshContainer;
    return static_cast<CHierarchyMeshContainer*>(container);
  }
  // Counts log entries that contain the text, so an entry holding it twice still counts once.
  size_t Lines(const std::string& text) const
  {
    size_t count = 0;
    for (const std::string& line : m_Log.Texts())
      count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
  }

  // Borrowed from the effect handler; the tests do not release it.
  ID3DXEffect* m_Effect = nullptr;
};
} // namespace

TEST_F(AllocateHierarchyTest, MaterialsFindTheirTexturesInTheFilesFolderAndBindTheDiffuseAndNormalMaps)
{
  CAllocateHierarchy allocator(0, m_Effect, &Textures());
  D3DXFRAME* root = Load(allocator, UnitFile());
  ASSERT_NE(root, nullptr);
  CHierarchyMeshContainer* textured = Container(root, 0);
  ASSERT_NE(textured, nullptr);
  EXPECT_STREQ(textured->Name, "Textured");
  ASSERT_EQ(textured->NumMaterials, 3u);
  EXPECT_STREQ(textured->pMaterials[0].pTextureFilename, "models/tex_color.tga");
  EXPECT_NE(textured->textures[0], nullptr);
  EXPECT_STREQ(textured->pMaterials[1].pTextureFilename, "models/sub/text.tga");
  EXPECT_EQ(textured->pMaterials[2].pTextureFilename, nullptr) << "a missing file keeps no name";
  EXPECT_EQ(textured->textures[2], nullptr);
  EXPECT_EQ(allocator.GetTextWidth(), 64);
  EXPECT_EQ(allocator.GetTextHeight(), 32);
  // The effect holds the last diffuse and normal maps bound; the text texture binds nothing.
  EXPECT_EQ(allocator.GetNormalIndex(), Textures().GetIndex("models/tex_normal.tga"));
  IDirect3DBaseTexture9* bound = nullptr;
  ASSERT_EQ(m_Effect->GetTexture("tex0", &bound), D3D_OK);
  EXPECT_EQ(bound, textured->textures[0]);
  // GetTexture adds a reference to what it returns, which has to be given back; the null check is
  // needed because a failed EXPECT does not stop the test.
  if (bound != nullptr)
    bound->Release();
  ASSERT_EQ(m_Effect->GetTexture("tex1", &bound), D3D_OK);
  EXPECT_EQ(bound, Textures().FindLoaded("models/tex_normal.tga"));
  if (bound != nullptr)
    bound->Release();

  CHierarchyMeshContainer* bare = Container(root, 1);
  ASSERT_NE(bare, nullptr);
  // A mesh without a material list still ends up with one material, which has no texture.
  EXPECT_EQ(bare->NumMaterials, 1u);
  EXPECT_EQ(bare->pMaterials[0].pTextureFilename, nullptr);
  EXPECT_EQ(bare->pSkinInfo, nullptr);
  EXPECT_EQ(bare->sourceMesh, nullptr);
  EXPECT_TRUE(bare->boneOffsets.empty() && bare->attributeTable.empty());
  EXPECT_EQ(D3DXFrameDestroy(root, &allocator), D3D_OK);
}

TEST_F(AllocateHierarchyTest, ASkinnedMeshKeepsItsBonesAndDrawsACopyOfItsSourceSkinnedOnTheCpu)
{
  // The second load shows that the warning is not repeated for a new allocator. The check after
  // the loop accepts zero as well, since another test of the same run may already have caused it.
  for (int load = 0; load < 2; ++load)
  {
    CAllocateHierarchy allocator(0, nullptr, &Textures());
    D3DXFRAME* root = Load(allocator, UnitFile());
    ASSERT_NE(root, nullptr);
    CHierarchyMeshContainer* skinned = Container(root, 2);
    ASSERT_NE(skinned, nullptr);
    ASSERT_NE(skinned->pSkinInfo, nullptr);
    ASSERT_NE(skinned->sourceMesh, nullptr);
    EXPECT_NE(skinned->MeshData.pMesh, skinned->sourceMesh);
    EXPECT_EQ(skinned->MeshData.pMesh->GetNumVertices(), skinned->sourceMesh->GetNumVertices());
    EXPECT_TRUE(skinned->softwareSkinning);
    EXPECT_EQ(skinned->boneOffsets.size(), 5u);
    // All five bones act on vertex 0, so the only face has five influences; having one face and
    // one material, the mesh has a single attribute group.
    EXPECT_EQ(skinned->maxFaceInfluences, 5u);
    EXPECT_EQ(skinned->attributeGroups, 1u);
    EXPECT_EQ(skinned->attributeTable.size(), 1u);
    EXPECT_EQ(D3DXFrameDestroy(root, &allocator), D3D_OK);
  }
  EXPECT_LE(Lines("To many influences!! Using software skinning instead!"), 1u) << "once a run";
}

TEST_F(AllocateHierarchyTest, WithoutATextureRegistryOrWithATooLongPathAMaterialGetsNoTexture)
{
  {
    CAllocateHierarchy allocator(0, nullptr, nullptr);
    D3DXFRAME* root = Load(allocator, UnitFile());
    ASSERT_NE(root, nullptr);
    // The picture does exist in the folder; only the null registry keeps the material from getting
    // it.
    EXPECT_EQ(Container(root, 0)->pMaterials[0].pTextureFilename, nullptr);
    EXPECT_EQ(Container(root, 0)->textures[0], nullptr);
    D3DXFrameDestroy(root, &allocator);
  }
  // The name is past the limit even before the folder is put in front of it. The picture is put
  // under that name so that the test is about length, not about a missing file.
  const std::string longName = std::string(CAllocateHierarchy::PATH_LIMIT, 'a') + ".tga";
  Put("models/" + longName, SampleBytes("gfx/interface/sample_block.tga"));
  CAllocateHierarchy allocator(0, nullptr, &Textures());
  D3DXFRAME* root = Load(allocator, UnitFile(longName));
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(Container(root, 0)->NumMaterials, 4u);
  EXPECT_EQ(Container(root, 0)->pMaterials[3].pTextureFilename, nullptr);
  // Exactly one report: the three ordinary materials of the same mesh do not cause it.
  EXPECT_EQ(Lines("is longer than 255 characters"), 1u);
  D3DXFrameDestroy(root, &allocator);
}
