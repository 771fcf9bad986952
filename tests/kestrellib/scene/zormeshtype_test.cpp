/*
 * Checks what a mesh type takes from its script block, what it takes from its mesh file, and how
 * long each part lasts. Read parses a block into the type "unit" without loading it; WriteMesh
 * supplies a file, and LoadAllObjectTypes or Load then fills in parts, box, skeleton, locators and
 * collision data. The clips made in SetUp must exist before a block is read, because an animation
 * without its clip is dropped. One vertex declaration is shared by the loaded types, and a
 * separate test follows its lifetime.
 */
#include "scene/zormeshtype.h"

#include "animation/animationmanager.h"
#include "animation/skeleton.h"
#include "kestrellib/scene/zormeshfixture.h"
#include "scene/assetnode.h"
#include "scene/zormeshobject.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
class ZorMeshTypeTest : public ZorMeshFixture
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(ZorMeshFixture::SetUp());
    for (const char* name : {"walk_clip", "run_clip", "idle_clip"})
    {
      // Each joint needs a rest pose and a flag entry. The resized flags are zero, so no channel
      // is animated and no samples are given.
      CAnimationClipDesc desc;
      desc.jointCount = 2;
      desc.sampleCount = 1;
      desc.framesPerSecond = 10.0f;
      desc.restPoses.resize(2);
      desc.channelFlags.resize(2);
      std::strcpy(desc.name, name);
      m_Animations.CreateClip(desc);
    }
  }

  // The result is null when no mesh type of that name came out of the block. The type belongs to
  // the graphics object, so tests do not delete it.
  CZorMeshType* Read(const std::string& block)
  {
    auto reader = MakeReader("objectTypes = { zormesh = { name = \"unit\" " + block + " } }", false,
                             "interface/units.gfx");
    m_Graphics->ReadFile(*reader);
    return dynamic_cast<CZorMeshType*>(m_Graphics->FindObjectType("unit"));
  }

  // A mesh file of three levels (a part at level 1, one at every level, one at level 0), a two-joint
  // skeleton, a locator on the second joint and a collision triangle, written to the path.
  void WriteMesh(const char* path)
  {
    CAssetNode root;
    CAssetNode* object = root.AddChild("object");
    const float distances[2] = {30.0f, 60.0f};
    object->AddFloats("loddist", 2, distances);
    const int32_t levels[2] = {1, 0};
    const char* groups[3] = {"far", "always", "near"};
    for (int32_t g = 0; g < 3; ++g)
    {
      CAssetNode* group = object->AddChild(groups[g]);
      // g / 2 maps group 0 to level 1 and group 2 to level 0. Group 1 gets no "lod" and so belongs
      // to every level.
      if (g != 1)
        group->AddInts("lod", 1, &levels[g / 2]);
      CAssetNode* mesh = group->AddChild("mesh");
      // The sizes 1, 2 and 3 make the boxes differ, so the type's box shows whether all parts were
      // joined: x has to run from -3 to 3.
      const float size = static_cast<float>(g + 1);
      const float positions[9] = {-size, 0, 0, size, 0, 0, 0, size, 0};
      mesh->AddFloats("p", 9, positions);
      const int32_t triangle[3] = {0, 1, 2};
      mesh->AddInts("tri", 3, triangle);
      CAssetNode* box = mesh->AddChild("aabb");
      const float min[3] = {-size, 0.0f, -1.0f};
      const float max[3] = {size, size, 1.0f};
      box->AddFloats("min", 3, min);
      box->AddFloats("max", 3, max);
      const char* shader = "Unit";
      const char* texture = "unit.tga";
      CAssetNode* material = mesh->AddChild("material");
      material->AddStrings("shader", 1, &shader);
      material->AddStrings("diff", 1, &texture);
      if (g == 2)
        AddSkeleton(*group);
    }
    // This group has no "lod" either, yet its shader keeps it out of the drawn parts: its triangle
    // goes to the collision indices.
    CAssetNode* collision = object->AddChild("hull")->AddChild("mesh");
    const float corners[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    collision->AddFloats("p", 9, corners);
    const int32_t triangle[3] = {0, 1, 2};
    collision->AddInts("tri", 3, triangle);
    const char* shader = "Collision";
    collision->AddChild("material")->AddStrings("shader", 1, &shader);
    // Added last: a root child moves the nodes added before.
    CAssetNode* locator = root.AddChild("locator")->AddChild("muzzle");
    const char* hand = "hand";
    locator->AddStrings("pa", 1, &hand);
    // A failed ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    ASSERT_TRUE(root.WriteFile(path, true));
  }

};
} // namespace

TEST(HashAnimationIdTest, TheStringHashTakesEveryTenthOfTheText)
{
  // FNV-1 over the characters at 0, k, 2k, ... with k = length / 10 + 1.
  const auto formula = [](const std::string& text)
  {
    uint32_t hash = 2166136261u;
    // The step keeps the number of characters read at ten or fewer: 4 characters give step 1, and
    // 17 give step 2, which reads 0, 2, ... 16. Without the cast a byte such as 0xE9 could be
    // sign-extended and flip the upper 24 bits.
    for (size_t i = 0; i < text.size(); i += text.size() / 10 + 1)
      hash = (hash * 16777619u) ^ static_cast<unsigned char>(text[i]);
    return hash;
  };
  // Empty text never enters the loop and gives the start value.
  EXPECT_EQ(HashAnimationId(""), 2166136261u);
  EXPECT_EQ(HashAnimationId("a"), 84696446u) << "2166136261 × 16777619 mod 2^32, then xor 97";
  EXPECT_EQ(HashAnimationId("walk"), formula("walk"));
  EXPECT_EQ(HashAnimationId("animation_idle_01"), formula("animation_idle_01")) << "every second character";
  // These differ at index 16, which step 2 reads. The next pair differs only at index 17, which it
  // passes over.
  EXPECT_NE(HashAnimationId("animation_idle_01"), HashAnimationId("animation_idle_02"));
  EXPECT_EQ(HashAnimationId("animation_idle_010"), HashAnimationId("animation_idle_01x")) << "the 18th is skipped";
  EXPECT_EQ(HashAnimationId("\xE9"), (2166136261u * 16777619u) ^ 0xE9u) << "bytes are unsigned";
}

TEST_F(ZorMeshTypeTest, TheBlockKeepsItsFileScaleAndTheAnimationsWhoseClipsExist)
{
  // Nothing is loaded in this test, so the mesh file need not exist. The backslashes of the path
  // come back as forward slashes.
  CZorMeshType* type = Read("file = \"gfx\\models\\a.zor\" scale = 1.2345 "
                            "animation = { id = \"walk\" type = \"walk_clip\" emitter = \"dust\" } "
                            "animation = { id = \"swim\" type = \"no_such_clip\" } "
                            "animation = { id = \"run\" type = \"run_clip\" colour = 3 } "
                            "animation = { id = \"idle\" type = \"idle_clip\" }");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->GetFile(), "gfx/models/a.zor");
  // Further digits are cut off, not rounded: 1.2345 becomes 1234 thousandths.
  EXPECT_EQ(type->GetScale(), 1.234f) << "kept to thousandths";
  uint32_t keys[10] = {};
  ASSERT_EQ(type->GetAnimationKeys(keys, 10), 3) << "the block without a clip is dropped";
  // Keys keep the order of the blocks. With "swim" dropped, "run" moves up to index 1, and its
  // unknown key "colour" costs only a log line.
  EXPECT_EQ(keys[1], HashAnimationId("run"));
  // The size passed limits the count returned: 2 of the 3 here, and 0 for a negative size.
  EXPECT_EQ(type->GetAnimationKeys(keys, 2), 2);
  EXPECT_EQ(type->GetAnimationKeys(keys, -1), 0);
  EXPECT_EQ(type->FindAnimation(HashAnimationId("walk")), m_Animations.FindClip("walk_clip"));
  EXPECT_EQ(type->FindAnimation(HashAnimationId("swim")), nullptr);
  EXPECT_EQ(type->FindAnimationEmitter(HashAnimationId("walk")), "dust");
  EXPECT_EQ(type->FindAnimationEmitter(HashAnimationId("idle")), "");
  bool unexpected = false;
  for (const std::string& line : m_Log.Texts())
    unexpected = unexpected || line.find("Unexpected") != std::string::npos;
  EXPECT_TRUE(unexpected) << "an unknown key of an animation block";
}

TEST_F(ZorMeshTypeTest, LoadingSortsThePartsByLevelAndKeepsWhatTheFileHolds)
{
  ASSERT_NO_FATAL_FAILURE(WriteMesh("gfx/models/a.zor"));
  CZorMeshType* type = Read("file = \"gfx\\models\\a.zor\" animation = { id = \"walk\" type = \"walk_clip\" }");
  ASSERT_NE(type, nullptr);
  m_Graphics->LoadAllObjectTypes();

  // Distances are kept squared, 30 × 30 = 900 and 60 × 60 = 3600, so they must be compared with
  // squared distances.
  EXPECT_EQ(type->GetLodDistances(), (std::vector<float>{900.0f, 3600.0f}));
  const std::vector<std::vector<SMeshPart>>& lists = type->GetLodLists();
  ASSERT_EQ(lists.size(), 3u) << "levels 0 and 1, then the parts of every level";
  ASSERT_EQ(lists[0].size(), 1u);
  EXPECT_EQ(lists[0][0].level, 0);
  EXPECT_EQ(lists[1][0].level, 1);
  ASSERT_EQ(lists[2].size(), 1u);
  EXPECT_EQ(lists[2][0].level, -1);
  EXPECT_EQ(Textures().GetTextureName(lists[0][0].diffuseTexture), "gfx/models/unit.tga")
      << "textures lie beside the file";
  EXPECT_EQ(type->GetBoxMin()[0], -3.0f);
  EXPECT_EQ(type->GetBoxMax()[1], 3.0f);
  EXPECT_EQ(type->GetBoxMin()[2], -1.0f);
  ASSERT_NE(type->GetSkeleton(), nullptr);
  ASSERT_EQ(type->GetLocators().size(), 1u);
  // The locator names its joint "hand", which is resolved to the index in the skeleton: "root" is
  // 0, "hand" is 1.
  EXPECT_EQ(type->GetLocators()[0].joint, 1);
  EXPECT_EQ(type->GetCollisionIndices(), (std::vector<uint16_t>{0, 1, 2}));
  EXPECT_EQ(type->PickDistance({}, {}, nullptr, false), 3.4028235e38f);
  EXPECT_NE(CZorMeshType::GetVertexDeclaration(), nullptr);

  // The release and the reload pair.
  type->ReleaseMesh();
  // What came from the file goes with the release. The animations come from the script block,
  // which is not read again, so they have to survive it for the lookup at the end.
  EXPECT_TRUE(type->GetLodLists().empty());
  EXPECT_EQ(type->GetSkeleton(), nullptr);
  type->ReloadMesh();
  EXPECT_EQ(type->GetLodLists().size(), 3u);
  EXPECT_EQ(type->FindAnimation(HashAnimationId("walk")), m_Animations.FindClip("walk_clip"));
}

TEST_F(ZorMeshTypeTest, ATypeWithoutAnimationsHasNoSkeletonAndTakesItsQueueSlotWithItsFirstObject)
{
  ASSERT_NO_FATAL_FAILURE(WriteMesh("gfx/models/a.zor"));
  CZorMeshType* type = Read("file = \"gfx/models/a.zor\"");
  m_Graphics->LoadAllObjectTypes();
  // The file does hold a skeleton, but it is kept only for a type with animations. The locator
  // then has no joint to refer to and gets -1.
  EXPECT_EQ(type->GetSkeleton(), nullptr);
  EXPECT_EQ(type->GetLocators()[0].joint, -1);
  // A loaded type has no queue slot yet. Creating the first object assigns one, and later objects
  // share it.
  EXPECT_EQ(type->GetQueueSlot(), -1);
  std::unique_ptr<C3dObject> first(type->CreateInstance());
  const int32_t slot = type->GetQueueSlot();
  EXPECT_GE(slot, 0);
  std::unique_ptr<C3dObject> second(type->CreateInstance());
  EXPECT_EQ(type->GetQueueSlot(), slot);
  ASSERT_NE(dynamic_cast<CZorMeshObject*>(first.get()), nullptr);
  EXPECT_EQ(static_cast<CZorMeshObject*>(first.get())->GetAnimationState(), nullptr);
}

TEST_F(ZorMeshTypeTest, TheSharedDeclarationLastsWhileAnyMeshTypeIsLoaded)
{
  ASSERT_NO_FATAL_FAILURE(WriteMesh("gfx/models/a.zor"));
  CZorMeshType first(m_Graphics.get());
  CZorMeshType second(m_Graphics.get());
  first.Load(m_Graphics.get());
  second.Load(m_Graphics.get());
  IDirect3DVertexDeclaration9* declaration = CZorMeshType::GetVertexDeclaration();
  ASSERT_NE(declaration, nullptr);
  // A repeated load must not count twice. Three counted loads against two unloads would leave the
  // declaration alive below, where null is expected.
  first.Load(m_Graphics.get());
  EXPECT_EQ(CZorMeshType::GetVertexDeclaration(), declaration) << "a second load makes no second one";
  first.Unload(m_Graphics.get());
  EXPECT_EQ(CZorMeshType::GetVertexDeclaration(), declaration);
  second.Unload(m_Graphics.get());
  EXPECT_EQ(CZorMeshType::GetVertexDeclaration(), nullptr);
  // After the last unload has dropped the declaration, a new load has to make it again.
  first.Load(m_Graphics.get());
  EXPECT_NE(CZorMeshType::GetVertexDeclaration(), nullptr);
}

TEST_F(ZorMeshTypeTest, AFileThatCannotBeReadGivesNoParts)
{
  CZorMeshType* type = Read("file = \"gfx/models/missing.zor\"");
  m_Graphics->LoadAllObjectTypes();
  // The list for the parts of every level is there even when nothing was read: no levels plus that
  // one makes 1, as two levels plus one made 3 above.
  ASSERT_EQ(type->GetLodLists().size(), 1u);
  EXPECT_TRUE(type->GetLodLists()[0].empty());
  const std::vector<std::string> lines = m_Log.TrimmedTexts();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Asset file gfx/models/missing.zor could not be opened"),
            lines.end());
}
