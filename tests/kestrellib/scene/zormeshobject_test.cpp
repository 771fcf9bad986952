/*
 * Puts placed mesh objects through animation, attachment, emitters, ray hits, culling, picking and
 * locators. A tree from Box goes through MakeType, which writes, reads and loads it, and New turns
 * the resulting type into a shown object with a current world matrix. Tests of movement start a
 * clip, advance m_Animations and then update the object's animation state, because the bone
 * matrices they read are brought up to date by that update. The mesh queue lies outside the
 * objects, so it is emptied between uses and again after each test.
 */
#include "scene/zormeshobject.h"

#include "animation/animationstate.h"
#include "kestrellib/scene/zormeshfixture.h"
#include "scene/emittergroup.h"
#include "scene/emittertype.h"
#include "scene/meshqueue.h"
#include "scene/renderview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
class ZorMeshObjectTest : public ZorMeshFixture
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(ZorMeshFixture::SetUp());
    CCamera& camera = m_View.GetCamera();
    // Order matters: the combined matrix builds on the view matrix and the frustum on the combined
    // one, so an earlier call to either would work from old values.
    camera.UpdateView();
    camera.UpdateViewProjection();
    camera.ComputeFrustum();
  }
  void TearDown() override
  {
    // The queue is not a member of the fixture. Entries left by a test that stopped at a failed
    // ASSERT have to go before the base class tears down.
    ClearMeshQueue(0);
    ZorMeshFixture::TearDown();
  }

  // A unit box mesh from (0, 0, 0) to (1, 1, 1); with rigged, a skeleton and a locator "tip" on its hand one
  // unit along x; with collision, a collision square of two triangles in the plane z = 0 from (0, 0) to (1, 1).
  static CAssetNode Box(bool rigged, bool collision)
  {
    CAssetNode tree;
    CAssetNode* group = tree.AddChild("object")->AddChild("all");
    CAssetNode* mesh = AddMesh(*group, SMeshSpec());
    CAssetNode* box = mesh->AddChild("aabb");
    const float min[3] = {0.0f, 0.0f, 0.0f};
    const float max[3] = {1.0f, 1.0f, 1.0f};
    box->AddFloats("min", 3, min);
    box->AddFloats("max", 3, max);
    if (rigged)
      AddSkeleton(*group);
    if (collision)
    {
      // The shader name makes this mesh a collision hull instead of a drawn part. Its triangles
      // share the edge from (1, 0, 0) to (0, 1, 0) and wind the same way, so both normals are (0,
      // 0, 1).
      CAssetNode* hull = group->AddChild("mesh");
      const float square[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
      const int32_t triangles[6] = {0, 1, 2, 2, 1, 3};
      hull->AddFloats("p", 12, square);
      hull->AddInts("tri", 6, triangles);
      const char* shader = "Collision";
      hull->AddChild("material")->AddStrings("shader", 1, &shader);
    }
    if (rigged)
    {
      // Adding a child to the root can move the nodes added before it, so group and the pointers
      // below it must not be used from here on.
      CAssetNode* tip = tree.AddChild("locator")->AddChild("tip");
      const float position[3] = {1.0f, 0.0f, 0.0f};
      tip->AddFloats("p", 3, position);
      const char* hand = "hand";
      tip->AddStrings("pa", 1, &hand);
    }
    return tree;
  }

  // Creates a visible object whose world matrix already holds the position, with the identity as
  // its parent. The caller owns the result until it is attached to a host.
  static CZorMeshObject* New(CZorMeshType* type, const Vector3& position)
  {
    auto* object = static_cast<CZorMeshObject*>(type->CreateInstance());
    object->SetTranslation(position);
    object->UpdateWorldMatrixFrom(Matrix4::Identity());
    object->Show();
    return object;
  }

  // The eye is at the origin and looks along z, with planes at 1 and 1000. The last value packs
  // the screen size, height 768 in the upper 16 bits and width 1024 in the lower, which puts the
  // screen centre at (512, 384).
  CRenderView m_View{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}, false, 0.785f, 1.333f, 1.0f,
                     1000.0f, true, 0, 768u << 16 | 1024u};
};
} // namespace

TEST_F(ZorMeshObjectTest, AMeshWithoutASkeletonPlaysItsKeysWithoutAStateAndBoxesWithItsType)
{
  CZorMeshType* type = MakeType("plain", Box(false, false), "scale = 0.5 animation = { id = \"walk\" type = \"walk\" }");
  std::unique_ptr<CZorMeshObject> mesh(New(type, {10.0f, 0.0f, 5.0f}));
  // With no skeleton there is no state to play on. The result of PlayAnimationById then only tells
  // whether the type has the id, and the object's key stays 0.
  EXPECT_EQ(mesh->GetAnimationState(), nullptr);
  EXPECT_TRUE(mesh->PlayAnimationById("walk"));
  EXPECT_FALSE(mesh->PlayAnimationById("swim"));
  EXPECT_EQ(mesh->GetAnimationKey(), 0u);
  SMeshWorldBox box = mesh->GetWorldBox();
  EXPECT_EQ(box.min[0], 10.0f);
  EXPECT_EQ(box.max[0], 10.5f) << "the type's scale";
  EXPECT_EQ(box.max[2], 5.5f);
  // The two scales multiply: a unit box at y = 0 reaches 1 × 2 × 0.5 = 1.
  mesh->SetScale(2.0f);
  box = mesh->GetWorldBox();
  EXPECT_EQ(box.max[1], 1.0f) << "scale 2 on the object and 0.5 on the type";
}

TEST_F(ZorMeshObjectTest, AnAnimationKeepsTheEmitterObjectOfItsEmitterTypeAndReplacesAnother)
{
  // An animation's emitter can name an object type of another kind, so plain mesh types do here.
  MakeType("spark", Box(false, false));
  MakeType("smoke", Box(false, false));
  // All five ids play the one clip, so they differ only in their emitter. The steps below build on
  // each other: each play starts with the emitter object that the one before it left.
  CZorMeshType* type = MakeType(
      "unit", Box(true, false),
      "animation = { id = \"walk\" type = \"walk\" emitter = \"spark\" } "
      "animation = { id = \"run\" type = \"walk\" emitter = \"spark\" } "
      "animation = { id = \"stand\" type = \"walk\" } animation = { id = \"burn\" type = \"walk\" emitter = \"smoke\" } "
      "animation = { id = \"vanish\" type = \"walk\" emitter = \"nothing\" }");
  std::unique_ptr<CZorMeshObject> mesh(New(type, {0.0f, 0.0f, 0.0f}));
  ASSERT_NE(mesh->GetAnimationState(), nullptr);
  ASSERT_TRUE(mesh->PlayAnimationById("walk"));
  C3dObject* spark = mesh->GetEmitterObject();
  ASSERT_NE(spark, nullptr);
  EXPECT_EQ(spark->GetType(), m_Graphics->FindObjectType("spark"));
  EXPECT_EQ(mesh->GetAnimationKey(), HashAnimationId("walk"));
  mesh->PlayAnimationById("run");
  EXPECT_EQ(mesh->GetEmitterObject(), spark) << "the same emitter is kept";
  mesh->PlayAnimationById("stand");
  EXPECT_EQ(mesh->GetEmitterObject(), spark) << "no emitter named leaves it";
  mesh->PlayAnimationById("burn");
  ASSERT_NE(mesh->GetEmitterObject(), nullptr);
  // The type is compared and not the pointer, since a new object may be given the address of the
  // one just released.
  EXPECT_EQ(mesh->GetEmitterObject()->GetType(), m_Graphics->FindObjectType("smoke"));
  C3dObject* smoke = mesh->GetEmitterObject();
  const uint32_t key = mesh->GetAnimationKey();
  EXPECT_FALSE(mesh->PlayAnimationKey(HashAnimationId("swim")));
  EXPECT_EQ(mesh->GetEmitterObject(), smoke) << "an unknown key changes nothing";
  EXPECT_EQ(mesh->GetAnimationKey(), key);
  // This id is known, unlike "swim", so the animation is taken. Its emitter name is not empty but
  // finds no type, which drops the old object; an empty name, as for "stand", would have kept it.
  mesh->PlayAnimationById("vanish");
  EXPECT_EQ(mesh->GetEmitterObject(), nullptr) << "a name of no type releases the old one";
}

TEST_F(ZorMeshObjectTest, AttachedObjectsFollowTheirJointsShowHideAndEnableWithTheirHost)
{
  CZorMeshType* host = MakeType("unit", Box(true, false), "animation = { id = \"walk\" type = \"walk\" }");
  CZorMeshType* prop = MakeType("prop", Box(false, false));
  std::unique_ptr<CZorMeshObject> mesh(New(host, {0.0f, 0.0f, 10.0f}));
  // These are raw pointers because AttachObjects hands them to the host, which deletes whatever is
  // still attached when it goes.
  CZorMeshObject* sword = New(prop, {});
  CZorMeshObject* shield = New(prop, {});
  CZorMeshObject* loose = New(prop, {});
  CZorMeshObject* const objects[3] = {sword, shield, loose};
  const char* const joints[3] = {"hand", "root", "tail"};
  mesh->AttachObjects(3, objects, joints);
  ASSERT_EQ(mesh->GetAttachedObjects().size(), 3u);
  EXPECT_EQ(sword->GetAttachedTo(), mesh.get());
  // An object whose joint is not found is attached all the same, but gets no callback and so is
  // not moved by the bones: three attached, two callbacks.
  EXPECT_EQ(mesh->GetAnimationState()->GetBoneCallbacks().size(), 2u) << "no joint \"tail\"";

  // Half a second of the walk: the root is 2 along x, the hand one above it.
  ASSERT_TRUE(mesh->PlayAnimationById("walk"));
  // Advancing the manager moves only the time. Update on the state then evaluates the pose and
  // runs the bone callbacks that write the attached objects' matrices. Half of the way to 4 gives
  // x = 2.
  m_Animations.AdvanceTime(0.5);
  CAnimationState::Update(mesh->GetAnimationState(), m_Animations);
  // A bone matrix has its translation in the fourth column, m[row][3], whereas a matrix made by
  // UpdateWorldMatrixFrom has it in the fourth row.
  EXPECT_EQ(sword->GetWorldMatrix().m[0][3], 2.0f) << "the bone matrix as the animation keeps it";
  EXPECT_EQ(sword->GetWorldMatrix().m[1][3], 1.0f);
  EXPECT_EQ(shield->GetWorldMatrix().m[1][3], 0.0f);

  // Visibility and enabling pass from the host to everything attached, including loose, which
  // follows no joint.
  mesh->Hide();
  EXPECT_FALSE(sword->IsVisible());
  mesh->Show();
  EXPECT_TRUE(loose->IsVisible());
  mesh->SetEnabled(false);
  EXPECT_FALSE(CAnimationState::IsEnabled(mesh->GetAnimationState()));
  EXPECT_FALSE(shield->IsEnabled());
  mesh->SetEnabled(true);
  EXPECT_TRUE(CAnimationState::IsEnabled(mesh->GetAnimationState()));

  // Attached objects are queued before their host.
  mesh->QueueForDrawing(0);
  // The queue keeps one list per type slot. Queueing the host alone brings in all four objects:
  // the three props in one list, the host in its own.
  EXPECT_EQ(GetQueuedMeshObjects(0, prop->GetQueueSlot()).size(), 3u);
  EXPECT_EQ(GetQueuedMeshObjects(0, host->GetQueueSlot()).size(), 1u);
  ClearMeshQueue(0);

  // One deleted on its own leaves the host, which animates and draws on without it.
  m_Graphics->DeleteObject(sword, nullptr);
  EXPECT_EQ(mesh->GetAttachedObjects().size(), 2u);
  EXPECT_EQ(mesh->GetAnimationState()->GetBoneCallbacks().size(), 1u);
  // The clip time is now 0.5 + 0.25 = 0.75 seconds, so the root is at 0.75 × 4 = 3.
  m_Animations.AdvanceTime(0.25);
  CAnimationState::Update(mesh->GetAnimationState(), m_Animations);
  EXPECT_EQ(shield->GetWorldMatrix().m[0][3], 3.0f);
  mesh->QueueForDrawing(0);
  m_Graphics->DrawMeshQueue(&m_View);
  ClearMeshQueue(0);

  // Detaching gives ownership back to the caller, hence the delete below.
  mesh->DetachObject(shield);
  EXPECT_EQ(shield->GetAttachedTo(), nullptr);
  EXPECT_EQ(mesh->GetAttachedObjects(), std::vector<CZorMeshObject*>{loose});
  delete shield;
  // The host takes loose with it.
}

TEST_F(ZorMeshObjectTest, RaysHitTheBoxOrTheCollisionTrianglesWhereTheObjectIsDrawn)
{
  CZorMeshType* boxed = MakeType("boxed", Box(false, false));
  CZorMeshType* hulled = MakeType("hulled", Box(false, true));
  std::unique_ptr<CZorMeshObject> box(New(boxed, {0.0f, 0.0f, 0.0f}));
  // A quarter turn about y at (300, 0, 200): the square's normal points along x.
  std::unique_ptr<CZorMeshObject> hull(New(hulled, {}));
  hull->SetTransform(0.0f, 1.5707964f, 0.0f, {300.0f, 0.0f, 200.0f});
  hull->UpdateWorldMatrixFrom(Matrix4::Identity());
  // The middle of the square lies on the edge its two triangles share, so a ray through it hits
  // only if at least one of them counts its edge as inside.
  Vector3 centre{0.5f, 0.5f, 0.0f};
  D3DXVec3TransformCoord(&centre, &centre, &hull->GetWorldMatrix());
  // The image of the square's normal (0, 0, 1): the third row of the world matrix.
  const Vector3 normal{hull->GetWorldMatrix().m[2][0], hull->GetWorldMatrix().m[2][1], hull->GetWorldMatrix().m[2][2]};
  // Only the size is checked, as the sign depends on the direction of the turn. The rays below are
  // built from centre and normal and hold either way.
  ASSERT_NEAR(std::fabs(normal.x), 1.0f, 1e-6f);
  struct SCase
  {
    const char* what;
    const CZorMeshObject* object;
    Vector3 origin;
    Vector3 direction;
    // 1 for a hit and -1 for a miss, not a distance: the first ray starts ten units from the box
    // and still gives 1.
    float expected;
  };
  const SCase cases[] = {
      {"along x through the box", box.get(), {-10.0f, 0.5f, 0.5f}, {1.0f, 0.0f, 0.0f}, 1.0f},
      {"the box behind the ray", box.get(), {10.0f, 0.5f, 0.5f}, {1.0f, 0.0f, 0.0f}, -1.0f},
      {"beside the box", box.get(), {-10.0f, 2.0f, 0.5f}, {1.0f, 0.0f, 0.0f}, -1.0f},
      {"the turned square where it is drawn", hull.get(), centre - normal * 10.0f, normal, 1.0f},
      {"the square's place before it moved", hull.get(), Vector3{0.5f, 0.5f, -10.0f}, {0.0f, 0.0f, 1.0f}, -1.0f},
      {"from past the square, away from it", hull.get(), centre + normal * 10.0f, normal, -1.0f},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(c.object->IntersectRay(c.origin, c.direction, 0.0f, 1000.0f), c.expected) << c.what;
  EXPECT_EQ(hull->IntersectRay(centre - normal * 10.0f, normal, 0.0f, 5.0f), -1.0f) << "the far end falls short";
  // A point of this triangle has x + y of at most 1: 0.2 + 0.2 = 0.4 lies inside, 0.8 + 0.8 = 1.6
  // outside, though still within the bounding square.
  EXPECT_TRUE(IntersectRayTriangle({0.2f, 0.2f, -1.0f}, {0.0f, 0.0f, 1.0f}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}));
  EXPECT_FALSE(IntersectRayTriangle({0.8f, 0.8f, -1.0f}, {0.0f, 0.0f, 1.0f}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}));
}

TEST_F(ZorMeshObjectTest, TheFrustumAloneDecidesWhetherAnObjectIsInView)
{
  CZorMeshType* type = MakeType("boxed", Box(false, false));
  std::unique_ptr<CZorMeshObject> ahead(New(type, {0.0f, 0.0f, 20.0f}));
  // At z = 20 the view reaches about 20 × tan(0.785 / 2) × 1.333 = 11 to each side, so x = 500 is
  // far outside.
  std::unique_ptr<CZorMeshObject> aside(New(type, {500.0f, 0.0f, 20.0f}));
  EXPECT_TRUE(ahead->IsInView(&m_View));
  EXPECT_FALSE(aside->IsInView(&m_View));
  ahead->SetEnabled(false);
  EXPECT_TRUE(ahead->IsInView(&m_View)) << "a disabled object is in view all the same";
}

TEST_F(ZorMeshObjectTest, APickRayLeavesTheCurrentViewThroughTheScreenPoint)
{
  CZorMeshType* type = MakeType("boxed", Box(false, false));
  // The offset of -0.5 centres the unit box on the view axis, where the ray through the screen
  // centre runs. The ray through the corner (0, 0) has left the box far behind by z = 20.
  std::unique_ptr<CZorMeshObject> ahead(New(type, {-0.5f, -0.5f, 20.0f}));
  EXPECT_EQ(ahead->PickDistance(512.0f, 384.0f, nullptr, 0, 0, 0, nullptr, false), -1.0f) << "no current view";
  // Nothing is queued; the call is here because it makes m_View the current view, which
  // PickDistance needs to turn a screen point into a ray.
  m_Graphics->DrawMeshQueue(&m_View);
  EXPECT_EQ(ahead->PickDistance(512.0f, 384.0f, nullptr, 0, 0, 0, nullptr, false), 1.0f);
  EXPECT_EQ(ahead->PickDistance(0.0f, 0.0f, nullptr, 0, 0, 0, nullptr, false), -1.0f);
}

TEST_F(ZorMeshObjectTest, ALocatorIsPlacedByItsJointAndTheWorld)
{
  CZorMeshType* type = MakeType("unit", Box(true, false), "animation = { id = \"walk\" type = \"walk\" }");
  std::unique_ptr<CZorMeshObject> mesh(New(type, {10.0f, 0.0f, 0.0f}));
  CAnimationMatrix matrix;
  // The matrix has its translation in the fourth column. Here x is the object's 10 plus the
  // locator's own 1.
  ASSERT_TRUE(mesh->GetLocatorMatrix(0, matrix));
  EXPECT_EQ(matrix.At(0, 3), 11.0f) << "without a clip the joint is not asked";
  ASSERT_TRUE(mesh->PlayAnimationById("walk"));
  m_Animations.AdvanceTime(0.5);
  CAnimationState::Update(mesh->GetAnimationState(), m_Animations);
  ASSERT_TRUE(mesh->GetLocatorMatrix(0, matrix));
  // The world (10, 0, 0), the hand at (2, 1, 0) of the walk, the locator one along x.
  EXPECT_EQ(matrix.At(0, 3), 13.0f);
  EXPECT_EQ(matrix.At(1, 3), 1.0f);
  EXPECT_EQ(matrix.At(3, 3), 1.0f);
  // The type has a single locator, so index 1 is out of range and is refused.
  EXPECT_FALSE(mesh->GetLocatorMatrix(1, matrix));
}

// An animation that names an emitter type gets an emitter group that follows the mesh: it emits from the mesh's
// placement and, repeating with the animation, never ends by itself.
TEST_F(ZorMeshObjectTest, AnAnimationsEmitterGroupEmitsFromTheMeshAndLivesAsLongAsIt)
{
  m_Graphics->ReadFile(*MakeReader("objectTypes = { emitterType = { name = \"dust\" \"dust_puff\" = { duration = 1 "
                                   "emitSpeed = 4 particleLife = 1 } } }"));
  ASSERT_NE(dynamic_cast<CEmitterType*>(m_Graphics->FindObjectType("dust")), nullptr);
  CZorMeshType* type =
      MakeType("unit", Box(true, false), "animation = { id = \"walk\" type = \"walk\" emitter = \"dust\" }");
  std::unique_ptr<CZorMeshObject> mesh(New(type, {3.0f, 0.0f, 4.0f}));
  ASSERT_TRUE(mesh->PlayAnimationById("walk"));
  auto* group = dynamic_cast<CEmitterGroup*>(mesh->GetEmitterObject());
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->GetSource(), mesh.get());
  EXPECT_EQ(group->GetSourceLocalMatrix().m[3][0], 3.0f);
  EXPECT_EQ(group->GetSourceLocalMatrix().m[3][2], 4.0f);
  // The count covers every live group, so it is compared with its value before the updates and not
  // with a fixed number.
  const int32_t groups = CountEmitterGroups();
  // 50 steps of 0.1 make 5 seconds, five times the emitter's duration of 1. A group that did not
  // repeat would have ended by then.
  for (int frame = 0; frame < 50; ++frame)
    UpdateParticleEmitters(0.1f);
  EXPECT_EQ(CountEmitterGroups(), groups);
  EXPECT_FALSE(group->IsStopped());
  EXPECT_EQ(mesh->GetEmitterObject(), group);
}
