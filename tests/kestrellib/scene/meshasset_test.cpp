/*
 * Feeds asset trees built in memory to the readers of mesh parts, skeletons, locators, collision
 * meshes and animation clips, and checks the results down to the bytes of the buffers. Most trees
 * come from AddMesh with a spec that spoils one detail, and the log is cleared before each such
 * case so that its lines can be counted. The parts hold graphics resources, so the fixture keeps a
 * copy of every part it reads and releases them before the graphics object goes. Skeletons are
 * destroyed by the test that read them.
 */
#include "scene/meshasset.h"

#include "animation/animationmanager.h"
#include "animation/skeleton.h"
#include "kestrellib/scene/meshassetfixture.h"
#include "kestrellib/scene/meshfixture.h"
#include "scene/assetnode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Adds a joint whose transform counts from 1 to 12, so that no element is zero and a zeroed record
// can be told from a read one. A negative parent leaves "pa" out. With "indexed" the node also
// gets an "ix", which simply repeats the parent number: the tests expect joints in node order
// whatever it says.
CAssetNode* AddJoint(CAssetNode& skeleton, const char* name, int32_t parent, bool indexed)
{
  CAssetNode* joint = skeleton.AddChild(name);
  std::vector<float> transform(12);
  for (size_t i = 0; i < transform.size(); ++i)
    transform[i] = static_cast<float>(i + 1);
  joint->AddFloats("tx", 12, transform.data());
  if (parent >= 0)
    joint->AddInts("pa", 1, &parent);
  if (indexed)
    joint->AddInts("ix", 1, &parent);
  return joint;
}

class MeshAssetTest : public MeshFixture
{
protected:
  // Reads the tree's parts with all streams asked for. The returned parts and the copies in
  // m_Parts refer to the same buffers, so a test must not release them itself. The level distances
  // go to m_Distances.
  std::vector<SMeshPart> Read(const CAssetNode& root)
  {
    std::vector<SMeshPart> parts;
    ReadMeshParts(m_Graphics.get(), MESH_EFFECT_FILE, true, MESH_STREAM_ALL, parts, m_Distances, "", root,
                  "gfx/test.zor");
    m_Parts.insert(m_Parts.end(), parts.begin(), parts.end());
    return parts;
  }
  // The registry name of a part's effect.
  CString EffectName(const SMeshPart& part) const
  {
    // A part's effect number is one above the registry's index.
    return m_Graphics->GetEffectHandler().GetEffectName(part.effect - 1);
  }
  void TearDown() override
  {
    // Releasing needs m_Graphics, which the base's TearDown destroys, so it has to come first.
    for (SMeshPart& part : m_Parts)
      ReleaseMeshPart(part, m_Graphics.get());
    MeshFixture::TearDown();
  }

  std::vector<SMeshPart> m_Parts;
  std::vector<float> m_Distances;
};
} // namespace

TEST_F(MeshAssetTest, LevelGroupsGiveTheirPartsAndTheLastDistancesWin)
{
  CAssetNode root;
  CAssetNode* first = root.AddChild("object");
  const float near[1] = {10.0f};
  first->AddFloats("loddist", 1, near);
  CAssetNode* detailed = first->AddChild("high");
  const int32_t zero = 0;
  detailed->AddInts("lod", 1, &zero);
  SMeshSpec skinned;
  skinned.skin = true;
  // 65537 is 0x10001, whose low 16 bits are 1. With four vertices the mesh is still accepted, so
  // it is the shortened index that has to be in range.
  skinned.triangles = {65537, 2, 3, 0, 1, 2};
  AddMesh(*detailed, skinned);
  SMeshSpec collision;
  collision.shader = "Collision";
  AddMesh(*detailed, collision);
  AddMesh(*first->AddChild("always"), SMeshSpec());
  AddMesh(*first->AddChild("always"), SMeshSpec());
  // This object has no groups and adds no part, but its two distances replace the 10 of the first
  // object rather than joining it.
  CAssetNode* second = root.AddChild("object");
  const float far[2] = {20.0f, 40.0f};
  second->AddFloats("loddist", 2, far);

  const std::vector<SMeshPart> parts = Read(root);
  ASSERT_EQ(parts.size(), 3u) << "the collision mesh makes no part";
  EXPECT_EQ(m_Distances, (std::vector<float>{20.0f, 40.0f}));
  EXPECT_EQ(parts[0].level, 0);
  EXPECT_EQ(parts[1].level, -1) << "a group without \"lod\"";
  EXPECT_EQ(parts[0].vertexCount, 4);
  EXPECT_EQ(parts[0].triangleCount, 2);
  // Fourteen floats: position 3, normal 3, tangent 4 and two texture coordinate pairs, times 4
  // bytes.
  EXPECT_EQ(parts[0].stride, 56);
  EXPECT_EQ(parts[0].streamMask, MESH_STREAMS_DRAWN);
  EXPECT_TRUE(parts[0].IsDrawable());

  // The skinned part draws with the shader's skinned technique, the others share the plain one's effect.
  EXPECT_EQ(EffectName(parts[0]), "UnitSkinned");
  EXPECT_NE(parts[0].technique, nullptr);
  EXPECT_EQ(EffectName(parts[1]), "Unit");
  EXPECT_EQ(parts[1].effect, parts[2].effect);
  EXPECT_EQ(parts[1].skinBuffer, nullptr);
  EXPECT_EQ(Textures().GetTextureName(parts[1].diffuseTexture), "gfx/models/cube_diff.tga");
  EXPECT_EQ(parts[1].normalTexture, -1);

  // Six 16-bit indices, low byte first.
  const std::vector<uint8_t> indices = Bytes(parts[0].indexBuffer, 12);
  ASSERT_EQ(indices.size(), 12u);
  EXPECT_EQ(indices[0] | indices[1] << 8, 1) << "65537 keeps its low 16 bits";
  // Vertex 1's position follows vertex 0's fourteen floats.
  const std::vector<uint8_t> vertices = Bytes(parts[0].vertexBuffer, 56 * 4);
  float secondVertex[3];
  std::memcpy(secondVertex, vertices.data() + 56, sizeof(secondVertex));
  // AddMesh counts the position stream up from 0, so vertex 1 holds 3, 4 and 5.
  EXPECT_EQ(secondVertex[0], 3.0f);
  EXPECT_EQ(secondVertex[2], 5.0f);
}

TEST_F(MeshAssetTest, TheSkinStreamKeepsFourJointBytesAndThreeWeights)
{
  CAssetNode root;
  // The spec asks for no skin, as the test adds one with its own values.
  CAssetNode* mesh = AddMesh(*root.AddChild("object")->AddChild("g"), SMeshSpec());
  CAssetNode* skin = mesh->AddChild("skin");
  // The first vertex covers the odd cases: -1 is stored as joint 0 with its weight of 0.3 dropped
  // to 0, and 258 keeps its low 8 bits, 2.
  std::vector<int32_t> joints = {3, -1, 258, 1};
  std::vector<float> weights = {0.5f, 0.3f, 0.2f, 0.9f};
  for (int v = 1; v < 4; ++v)
  {
    // The other three vertices hang fully on joint 0, so their records start with a zero byte.
    joints.insert(joints.end(), {0, 0, 0, 0});
    weights.insert(weights.end(), {1.0f, 0.0f, 0.0f, 0.0f});
  }
  skin->AddInts("ix", 16, joints.data());
  skin->AddFloats("w", 16, weights.data());
  const std::vector<SMeshPart> parts = Read(root);
  ASSERT_EQ(parts.size(), 1u);
  // A vertex takes 4 joint bytes and 3 floats, 16 bytes, so four vertices take 64.
  const std::vector<uint8_t> bytes = Bytes(parts[0].skinBuffer, 64);
  ASSERT_EQ(bytes.size(), 64u);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), (std::vector<uint8_t>{3, 0, 2, 1}));
  float stored[3];
  std::memcpy(stored, bytes.data() + 4, sizeof(stored));
  EXPECT_EQ(stored[0], 0.5f);
  EXPECT_EQ(stored[1], 0.0f) << "a vertex of no joint weighs nothing";
  EXPECT_EQ(stored[2], 0.2f);
  // Byte 16 is the first joint of vertex 1. Had the fourth weight, 0.9, been stored, its lowest
  // byte would be here and would not be zero.
  EXPECT_EQ(bytes[16], 0) << "the fourth weight takes no room";
}

TEST_F(MeshAssetTest, AMeshThatBreaksTheLayoutMakesNoPartAndOneLine)
{
  struct SCase
  {
    const char* what;
    SMeshSpec spec;
  };
  SMeshSpec shortNormals;
  // One vertex short: 9 floats where four vertices need 12.
  shortNormals.shortened = "n";
  SMeshSpec farIndex;
  farIndex.vertices = 10;
  farIndex.triangles = {0, 1, 200};
  SMeshSpec loose;
  // Four indices are one triangle and a stray index.
  loose.triangles = {0, 1, 2, 3};
  SMeshSpec shortSkin;
  shortSkin.skin = true;
  // The joints are complete with 16 numbers, but there are only 12 weights; the whole mesh is
  // refused, not just its skin.
  shortSkin.shortened = "w";
  const SCase cases[] = {
      {"a stream shorter than the vertices", shortNormals},
      {"an index past the vertices", farIndex},
      {"triangles that do not close", loose},
      {"a skin shorter than the vertices", shortSkin},
  };
  for (const SCase& c : cases)
  {
    CAssetNode root;
    AddMesh(*root.AddChild("object")->AddChild("g"), c.spec);
    m_Log.Clear();
    EXPECT_TRUE(Read(root).empty()) << c.what;
    ASSERT_EQ(m_Log.Lines().size(), 1u) << c.what;
    // The line must name the file, the object, the group and the mesh, which is what a modeller
    // needs to find the fault.
    EXPECT_NE(m_Log.Lines()[0].text.find("gfx/test.zor, object 0, group \"g\", mesh 0"), std::string::npos)
        << m_Log.Lines()[0].text;
  }
}

TEST_F(MeshAssetTest, APartThatCannotBeDrawnIsKeptWithOneLine)
{
  struct SCase
  {
    const char* what;
    SMeshSpec spec;
    // Adds an incomplete box to the mesh. It also serves as the expected IsDrawable(), because a
    // bad box is the one fault here that does not stop the drawing.
    bool box;
  };
  SMeshSpec bare;
  bare.material = false;
  SMeshSpec unshaded;
  unshaded.shader = nullptr;
  SMeshSpec flat;
  flat.without = {"ta"};
  const SCase cases[] = {
      {"no material", bare, false},
      {"a material without a shader", unshaded, false},
      {"vertices without tangents", flat, false},
      {"a box without its maximum", SMeshSpec(), true},
  };
  for (const SCase& c : cases)
  {
    CAssetNode root;
    CAssetNode* mesh = AddMesh(*root.AddChild("object")->AddChild("g"), c.spec);
    if (c.box)
    {
      const float corner[3] = {1.0f, 2.0f, 3.0f};
      // Only "min" is given. The box is taken whole or not at all, so boxMin[0] stays 0 instead of
      // becoming 1.
      mesh->AddChild("aabb")->AddFloats("min", 3, corner);
    }
    m_Log.Clear();
    const std::vector<SMeshPart> parts = Read(root);
    ASSERT_EQ(parts.size(), 1u) << c.what;
    EXPECT_EQ(parts[0].IsDrawable(), c.box) << c.what;
    EXPECT_EQ(parts[0].boxMin[0], 0.0f) << c.what;
    EXPECT_EQ(m_Log.Lines().size(), 1u) << c.what;
  }
}

TEST_F(MeshAssetTest, ALargeMeshIsBuiltOnTheHeap)
{
  SMeshSpec large;
  large.vertices = 20000;
  large.triangles.clear();
  // The last triangle starts at vertex 19995, which makes 6666 triangles; vertices 19998 and 19999
  // belong to none but must still be in the buffer.
  for (int32_t i = 0; i + 2 < large.vertices; i += 3)
    large.triangles.insert(large.triangles.end(), {i, i + 1, i + 2});
  large.skin = true;
  CAssetNode root;
  AddMesh(*root.AddChild("object")->AddChild("g"), large);
  const std::vector<SMeshPart> parts = Read(root);
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(parts[0].vertexCount, 20000);
  EXPECT_NE(parts[0].skinBuffer, nullptr);
  const std::vector<uint8_t> bytes = Bytes(parts[0].vertexBuffer, 56 * 20000);
  float last[3];
  std::memcpy(last, bytes.data() + 56 * 19999, sizeof(last));
  // The x of the last vertex, 19999 * 3, a whole number that a float holds exactly.
  EXPECT_EQ(last[0], 59997.0f);
}

TEST_F(MeshAssetTest, TheSkeletonLocatorsAndCollisionMeshFollowTheirNodes)
{
  CAssetNode root;
  CAssetNode* object = root.AddChild("object");
  // The first group has no skeleton, so the reader has to go on to the later group to find one.
  AddMesh(*object->AddChild("plain"), SMeshSpec());
  CAssetNode* group = object->AddChild("rigged");
  CAssetNode* skeleton = group->AddChild("skeleton");
  AddJoint(*skeleton, "root", -1, true);
  AddJoint(*skeleton, "arm", 256, true);
  AddJoint(*skeleton, "bare", 0, false);
  // Longer than a joint name may be: 31 characters are kept of the 40.
  const std::string longName(40, 'j');
  CAssetNode* shortTransform = skeleton->AddChild(longName.c_str());
  const float three[3] = {1.0f, 2.0f, 3.0f};
  shortTransform->AddFloats("tx", 3, three);
  const int32_t index = 3;
  shortTransform->AddInts("ix", 1, &index);
  // A parent other than 0 shows that "pa" is still read when the transform is too short to be
  // used.
  shortTransform->AddInts("pa", 1, &index);

  CSkeleton* built = ReadSkeleton(root);
  ASSERT_NE(built, nullptr);
  int32_t count = 0;
  const CSkeletonJoint* joints = CSkeleton::GetJoints(built, count);
  ASSERT_EQ(count, 4);
  // A joint without "pa" becomes a root.
  EXPECT_EQ(joints[0].parent, CSkeletonJoint::ROOT);
  EXPECT_EQ(joints[0].inverseBind[11], 12.0f);
  EXPECT_EQ(joints[1].parent, 0) << "the low 8 bits of 256";
  EXPECT_STREQ(joints[2].name, "bare");
  EXPECT_EQ(joints[2].parent, 0) << "a joint without \"ix\" keeps a zeroed record";
  EXPECT_EQ(joints[2].inverseBind[0], 0.0f);
  EXPECT_EQ(std::string(joints[3].name), longName.substr(0, 31));
  EXPECT_EQ(joints[3].inverseBind[0], 0.0f) << "fewer than 12 floats leave the transform zeroed";
  EXPECT_EQ(joints[3].parent, 3);

  CAssetNode* locators = root.AddChild("locator");
  CAssetNode* muzzle = locators->AddChild("muzzle");
  const float position[3] = {1.0f, 2.0f, 3.0f};
  muzzle->AddFloats("p", 3, position);
  const char* arm = "arm";
  // Locators name their joint by text; "arm" is the second joint of the skeleton, hence index 1
  // below.
  muzzle->AddStrings("pa", 1, &arm);
  CAssetNode* lost = locators->AddChild("lost");
  const char* nowhere = "leg";
  lost->AddStrings("pa", 1, &nowhere);
  locators->AddChild("free");
  std::vector<SMeshLocator> found;
  ReadLocators(built, found, root);
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].name, "muzzle");
  EXPECT_EQ(found[0].joint, 1);
  EXPECT_EQ(found[0].position[2], 3.0f);
  EXPECT_EQ(found[1].joint, -1) << "no joint of that name";
  EXPECT_EQ(found[2].joint, -1);
  // The same list is passed again and found[0] is the muzzle anew, so the reader replaces what the
  // list held. This call and the one before it are the last to need the skeleton.
  ReadLocators(nullptr, found, root);
  EXPECT_EQ(found[0].joint, -1) << "no skeleton";
  CSkeleton::Destroy(built);

  // The last good collision mesh wins; one whose index reaches past its positions is reported and passed over.
  SMeshSpec collision;
  collision.shader = "Collision";
  AddMesh(*group, collision);
  SMeshSpec later = collision;
  later.vertices = 3;
  later.triangles = {2, 1, 0};
  AddMesh(*group, later);
  SMeshSpec broken = collision;
  // Index 9 with four positions. This mesh comes last, so the reader must fall back on the one
  // before it and not end up with nothing.
  broken.triangles = {0, 1, 9};
  AddMesh(*group, broken);
  std::vector<float> points;
  std::vector<uint16_t> indices;
  m_Log.Clear();
  ReadCollisionMesh(points, indices, root, "gfx/test.zor");
  // Three positions of three floats, which is the second collision mesh; the first would give 12.
  EXPECT_EQ(points.size(), 9u);
  EXPECT_EQ(indices, (std::vector<uint16_t>{2, 1, 0}));
  EXPECT_EQ(m_Log.Lines().size(), 1u);
  // Of the four meshes now in the tree only the one in group "plain" is for drawing.
  EXPECT_EQ(Read(root).size(), 1u) << "collision meshes make no part";
  EXPECT_EQ(ReadSkeleton(CAssetNode()), nullptr);
}

TEST_F(MeshAssetTest, AnAnimationFileMakesAClipOfItsAnimatedJoints)
{
  // Joints: one without "s" (resting, before the animated one), one animated in translation and rotation,
  // one whose channels name nothing, and one more than "j" counts.
  const auto animation = [](int32_t joints, int32_t samples, bool withRotations)
  {
    // Builds the same four joint nodes whatever "j" says, so a count above 4 describes joints that
    // are not there. The translations count up and every rotation float is 0.5, which lets a value
    // in the clip be traced to its stream.
    CAssetNode root;
    CAssetNode* info = root.AddChild("info");
    const float rate = 4.0f;
    info->AddFloats("fps", 1, &rate);
    info->AddInts("sa", 1, &samples);
    info->AddInts("j", 1, &joints);
    const float t[3] = {1.0f, 2.0f, 3.0f};
    const float q[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const float s = 2.0f;
    // One entry a joint, naming what is animated. Joint 0 asks for all three channels but gets no
    // "s" below, which is why it rests.
    const char* channels[] = {"tqs", "tq", "", "t"};
    for (int32_t i = 0; i < 4; ++i)
    {
      CAssetNode* joint = info->AddChild("joint");
      joint->AddStrings("sa", 1, &channels[i]);
      joint->AddFloats("t", 3, t);
      joint->AddFloats("q", 4, q);
      if (i != 0)
        joint->AddFloats("s", 1, &s);
    }
    CAssetNode* values = root.AddChild("samples");
    std::vector<float> translations(static_cast<size_t>(samples) * 3);
    for (size_t i = 0; i < translations.size(); ++i)
      translations[i] = static_cast<float>(i);
    values->AddFloats("t", static_cast<int32_t>(translations.size()), translations.data());
    if (withRotations)
    {
      std::vector<float> rotations(static_cast<size_t>(samples) * 4, 0.5f);
      values->AddFloats("q", static_cast<int32_t>(rotations.size()), rotations.data());
    }
    return root;
  };

  CAnimationManager manager;
  const CAnimationClip* clip = ReadAnimationClip(&manager, "walk", animation(3, 2, true), "gfx/walk.zor");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(manager.FindClip("walk"), clip);
  EXPECT_EQ(clip->GetJointCount(), 3) << "the fourth joint is past \"j\"";
  EXPECT_EQ(std::vector<uint8_t>(clip->GetChannelFlags(), clip->GetChannelFlags() + 3),
            (std::vector<uint8_t>{0, CHANNEL_TRANSLATION | CHANNEL_ROTATION, 0}));
  EXPECT_EQ(clip->GetRestPoses()[0].scale, 1.0f) << "a joint without \"s\" rests at the default pose";
  EXPECT_EQ(clip->GetRestPoses()[0].translation[0], 0.0f);
  EXPECT_EQ(clip->GetRestPoses()[1].translation[2], 3.0f) << "the animated joint keeps its own rest pose";
  // The one animated joint takes 3 translation and 4 rotation floats. Frame 1 therefore starts at
  // float 7 with the value 3, and its rotation starts at 10. Joint 0 must not use up any samples,
  // or these would shift.
  EXPECT_EQ(clip->GetFloatsPerFrame(), 7);
  EXPECT_EQ(clip->GetSamples()[7], 3.0f) << "the second sample's translation";
  EXPECT_EQ(clip->GetSamples()[10], 0.5f);

  struct SCase
  {
    const char* what;
    CAssetNode root;
    size_t lines;
  };
  // With a count of 1 only the resting joint 0 is looked at: there is no clip, but that is no
  // fault and logs nothing. The other three contradict themselves: no samples, a "tq" joint
  // without a rotation stream, and five joints counted where four are described.
  SCase cases[] = {
      {"no animated joint", animation(1, 2, true), 0},
      {"no samples", animation(3, 0, true), 1},
      {"rotations missing", animation(3, 2, false), 1},
      {"fewer joints described than counted", animation(5, 2, true), 1},
  };
  for (SCase& c : cases)
  {
    m_Log.Clear();
    EXPECT_EQ(ReadAnimationClip(&manager, "broken", c.root, "gfx/walk.zor"), nullptr) << c.what;
    ASSERT_EQ(m_Log.Lines().size(), c.lines) << c.what;
    if (c.lines > 0)
    {
      EXPECT_NE(m_Log.Lines()[0].text.find("gfx/walk.zor"), std::string::npos) << m_Log.Lines()[0].text;
    }
  }
  // A failed read must leave no entry under its name in the manager.
  EXPECT_EQ(manager.FindClip("broken"), nullptr);
}
