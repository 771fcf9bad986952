/*
 * Checks the queues that gather mesh objects by reading the calls their drawing leaves in the
 * recording back end. A test builds a type from an asset tree, places and shows instances of it,
 * queues them, and draws queue 0 through a view at the origin that looks along +z. The new lines
 * of the record come back as text, and small filters cut them down to the calls of interest. The
 * queues are not members of the fixture, so its teardown has to empty them.
 */
#include "scene/meshqueue.h"

#include "kestrellib/scene/zormeshfixture.h"
#include "scene/renderview.h"
#include "scene/zormeshobject.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <memory>

namespace
{
class MeshQueueTest : public ZorMeshFixture
{
protected:
  void TearDown() override
  {
    // Entries left in a queue here would still be there when the next test counts or draws.
    for (int32_t queue = 0; queue < MESH_QUEUE_COUNT; ++queue)
      ClearMeshQueue(queue);
    ZorMeshFixture::TearDown();
  }
  std::unique_ptr<CZorMeshObject> Make(CZorMeshType* type, const Vector3& position)
  {
    // The caller owns the new instance; the cast relies on the type making CZorMeshObject
    // instances.
    std::unique_ptr<CZorMeshObject> object(static_cast<CZorMeshObject*>(type->CreateInstance()));
    object->SetTranslation(position);
    object->Show();
    // This has to follow SetTranslation. With an identity parent the position goes unchanged into
    // the world matrix, where the first test looks for it.
    object->UpdateWorldMatrixFrom(Matrix4::Identity());
    return object;
  }
  // The calls the drawing of queue 0 recorded.
  std::vector<std::string> Draw()
  {
    // The record grows through the whole test, so the count before the drawing marks where this
    // drawing's lines begin.
    const size_t first = m_BackEnd.record->GetLines().size();
    m_Graphics->DrawMeshQueue(&m_View);
    const std::vector<std::string>& lines = m_BackEnd.record->GetLines();
    return std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(first), lines.end());
  }

  void SetUp() override
  {
    // A fatal failure in the base SetUp only leaves that function; the wrapper makes this one stop
    // too.
    ASSERT_NO_FATAL_FAILURE(ZorMeshFixture::SetUp());
    CCamera& camera = m_View.GetCamera();
    // The order matters: view matrix, then its product with the projection, then the frustum.
    camera.UpdateView();
    camera.UpdateViewProjection();
    camera.ComputeFrustum();
  }

  // 45 degrees of view with the near plane at 1 and the far one at 1000, so objects at z = 5 to 60
  // lie between them.
  CRenderView m_View{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}, false, 0.785f, 1.333f, 1.0f,
                     1000.0f, true, 0, 768u << 16 | 1024u};
};
} // namespace

namespace
{
// The lines of the calls that begin with one of the texts.
std::vector<std::string> Only(const std::vector<std::string>& lines, std::initializer_list<const char*> starts)
{
  std::vector<std::string> kept;
  // rfind from position 0 can match only at the start of the line. A line that begins with two of
  // the texts would be kept twice, so callers pass texts that exclude each other.
  for (const std::string& line : lines)
    for (const char* start : starts)
      if (line.rfind(start, 0) == 0)
        kept.push_back(line);
  return kept;
}

// The vertex counts of the drawn parts, in their order.
std::vector<int> DrawnVertexCounts(const std::vector<std::string>& lines)
{
  std::vector<int> counts;
  for (const std::string& line : Only(lines, {"DrawIndexedPrimitive"}))
  {
    int base = 0, minimum = 0, vertices = 0;
    // The third number is the vertex count. A line of another form leaves it at 0, which then
    // shows up as a wrong count.
    std::sscanf(line.c_str(), "DrawIndexedPrimitive(D3DPT_TRIANGLELIST, %d, %d, %d", &base, &minimum, &vertices);
    counts.push_back(vertices);
  }
  return counts;
}

SMeshSpec Triangles(int32_t vertices)
{
  SMeshSpec spec;
  spec.vertices = vertices;
  // n vertices give n - 2 overlapping triangles: 5 give (0,1,2), (1,2,3) and (2,3,4). The
  // differing vertex counts are what identifies a part in the record.
  spec.triangles.clear();
  for (int32_t i = 0; i + 2 < vertices; ++i)
    spec.triangles.insert(spec.triangles.end(), {i, i + 1, i + 2});
  return spec;
}
} // namespace

TEST_F(MeshQueueTest, ObjectsOfOneMeshShareTheEffectTexturesAndBuffersAndDrawEachAfterItsMatrix)
{
  CAssetNode tree;
  AddMesh(*tree.AddChild("object")->AddChild("all"), SMeshSpec());
  CZorMeshType* type = MakeType("one", tree);
  auto first = Make(type, {1, 0, 10});
  auto hidden = Make(type, {2, 0, 10});
  auto second = Make(type, {3, 0, 10});
  hidden->Hide();
  // The hidden object is accepted as well: visibility counts at drawing, not at queueing.
  for (CZorMeshObject* object : {first.get(), hidden.get(), second.get()})
    EXPECT_TRUE(object->QueueForDrawing(0));
  EXPECT_EQ(GetQueuedMeshObjects(0, type->GetQueueSlot()).size(), 3u);

  const std::vector<std::string> lines = Draw();
  EXPECT_EQ(Only(lines, {"Begin("}).size(), 1u);
  EXPECT_EQ(Only(lines, {"SetTexture(0"}).size(), 1u);
  EXPECT_EQ(Only(lines, {"SetIndices"}).size(), 1u);
  EXPECT_EQ(Only(lines, {"SetStreamSource"}).size(), 1u);
  const std::vector<std::string> draws = Only(lines, {"SetMatrix(#6, WorldMatrix", "DrawIndexedPrimitive"});
  ASSERT_EQ(draws.size(), 4u) << "the hidden object sets nothing";
  // The translation is the matrix's last row, so its text ends with the position and a 1.
  EXPECT_NE(draws[0].find("1 0 10 1))"), std::string::npos) << draws[0];
  EXPECT_EQ(draws[1].rfind("DrawIndexedPrimitive", 0), 0u);
  EXPECT_NE(draws[2].find("3 0 10 1))"), std::string::npos) << draws[2];
  EXPECT_EQ(Only(lines, {"End("}).size(), 1u);
  EXPECT_EQ(GetQueuedMeshObjects(0, type->GetQueueSlot()).size(), 3u) << "drawing keeps the queue";
}

TEST_F(MeshQueueTest, TheLevelOfDetailFollowsTheDistanceFromTheCamera)
{
  // Levels 0 and 1 of 3 and 5 corners, and a part of every level of 4.
  const float distances[2] = {10.0f, 50.0f};
  const int32_t levels[2] = {0, 1};
  CAssetNode tree;
  CAssetNode* object = tree.AddChild("object");
  object->AddFloats("loddist", 2, distances);
  CAssetNode* near = object->AddChild("near");
  near->AddInts("lod", 1, &levels[0]);
  AddMesh(*near, Triangles(3));
  CAssetNode* far = object->AddChild("far");
  far->AddInts("lod", 1, &levels[1]);
  AddMesh(*far, Triangles(5));
  AddMesh(*object->AddChild("always"), Triangles(4));
  CZorMeshType* type = MakeType("levels", tree);

  // One level and the part of every level, for two distances: that part counts as level 1.
  CAssetNode single;
  CAssetNode* only = single.AddChild("object");
  only->AddFloats("loddist", 2, distances);
  CAssetNode* group = only->AddChild("near");
  group->AddInts("lod", 1, &levels[0]);
  AddMesh(*group, Triangles(3));
  AddMesh(*only->AddChild("always"), Triangles(4));
  CZorMeshType* short_ = MakeType("single", single);

  struct SCase
  {
    CZorMeshType* type;
    float distance;
    float scale;
    std::vector<int> drawn;
  };
  // Below the first distance of 10 only the part of every level is drawn. From 10 on level 0 joins
  // it, from 50 on level 1. In the second type that part is itself level 1, so at 20 only the 3
  // corners appear and at 60 only the 4.
  const SCase cases[] = {
      {type, 5.0f, 1.0f, {4}},    {type, 20.0f, 1.0f, {4, 3}}, {type, 60.0f, 1.0f, {4, 5}},
      {type, 20.0f, 2.0f, {4, 3}}, {short_, 20.0f, 1.0f, {3}},  {short_, 60.0f, 1.0f, {4}},
  };
  for (const SCase& c : cases)
  {
    auto mesh = Make(c.type, {0, 0, c.distance});
    mesh->SetScale(c.scale);
    // Make computed the matrix at scale 1, so it has to be computed again after the change.
    mesh->UpdateWorldMatrixFrom(Matrix4::Identity());
    ClearMeshQueue(0);
    mesh->QueueForDrawing(0);
    // The order counts too: the part of every level is drawn first although the tree holds it
    // last.
    EXPECT_EQ(DrawnVertexCounts(Draw()), c.drawn) << c.distance << " at scale " << c.scale;
  }
}

TEST_F(MeshQueueTest, AnObjectsBoneMatricesAreUploadedOncePerEffect)
{
  CAssetNode tree;
  CAssetNode* group = tree.AddChild("object")->AddChild("rigged");
  SMeshSpec skinned;
  skinned.skin = true;
  AddMesh(*group, skinned);
  AddMesh(*group, skinned);
  AddSkeleton(*group);
  CZorMeshType* type = MakeType("rigged", tree, "animation = { id = \"walk\" type = \"walk\" }");
  ASSERT_NE(type->GetSkeleton(), nullptr);
  auto first = Make(type, {0, 0, 10});
  auto second = Make(type, {0, 0, 12});
  for (CZorMeshObject* object : {first.get(), second.get()})
  {
    ASSERT_TRUE(object->PlayAnimationById("walk"));
    object->QueueForDrawing(0);
  }
  const std::vector<std::string> lines = Draw();
  EXPECT_EQ(Only(lines, {"DrawIndexedPrimitive"}).size(), 4u);
  // Two objects of two parts make four draws but two uploads, which needs the drawing to go object
  // by object. The parts then alternate, so stream 1 is set for each draw.
  EXPECT_EQ(Only(lines, {"SetMatrixArray("}).size(), 2u) << "once for each object";
  EXPECT_EQ(Only(lines, {"SetStreamSource(1"}).size(), 4u) << "the skin of each part drawn after the other";
}

TEST_F(MeshQueueTest, OnlyTheThreeQueuesExistAndNothingIsDrawnOutsideAView)
{
  CAssetNode tree;
  AddMesh(*tree.AddChild("object")->AddChild("all"), SMeshSpec());
  CZorMeshType* type = MakeType("one", tree);
  auto mesh = Make(type, {0, 0, 10});
  // Cleared so that the count below covers only the two refusals.
  m_Log.Clear();
  EXPECT_FALSE(mesh->QueueForDrawing(7));
  EXPECT_FALSE(mesh->QueueForDrawing(-1));
  EXPECT_EQ(m_Log.Lines().size(), 1u) << "one line for the type";
  EXPECT_FALSE(AnyMeshQueued());
  EXPECT_TRUE(mesh->QueueForDrawing(2));
  EXPECT_TRUE(AnyMeshQueued());
  EXPECT_TRUE(GetQueuedMeshObjects(0, type->GetQueueSlot()).empty());
  ClearMeshQueue(2);
  EXPECT_FALSE(AnyMeshQueued());

  // An object that goes leaves its queue.
  mesh->QueueForDrawing(0);
  // The destructor has to take the entry out, or the queue would keep a dangling pointer.
  mesh.reset();
  EXPECT_FALSE(AnyMeshQueued());
  EXPECT_TRUE(Draw().size() <= 1u);
}
