/*
 * Builds small scenes and compares the object tree, the address-keyed set, the draw list and the
 * lights with what each call should leave behind. AddObject feeds both the set and the root's
 * child list, Update carries matrices down that tree, and the draw list is filled by hand or from
 * the held objects. Small helpers copy each order into a vector, so that a whole order is compared
 * at once. The light tests run ApplyLights against a recording device and compare its call lines,
 * so the record is cleared just before the call under test.
 */
#include "scene/scene.h"

#include "recording/recordingdirect3d.h"
#include "scene/light.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
// D3DX puts the offset in the fourth row, for row vectors. That is why the products below read
// local first, parent second.
Matrix4 Translation(float x, float y, float z)
{
  Matrix4 m;
  D3DXMatrixTranslation(&m, x, y, z);
  return m;
}

// The tolerance is absolute. Near 30, the largest offset used here, neighbouring floats lie about
// 2e-6 apart, so 1e-5 leaves room for a few rounded products but not for a wrong factor.
void ExpectMatrixNear(const Matrix4& actual, const Matrix4& expected)
{
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      EXPECT_NEAR(actual.m[r][c], expected.m[r][c], 1e-5f) << "row " << r << ", column " << c;
}

// Follows the sibling links from the first child, so the result is in attachment order. It is a
// copy and stays valid when the links change later.
std::vector<CGraphicalObject*> Children(const CGraphicalObject& parent)
{
  std::vector<CGraphicalObject*> children;
  for (CGraphicalObject* child = parent.GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    children.push_back(child);
  return children;
}

// Lists the held objects in the container's own order, and checks on the way that each key is the
// address of the object stored under it.
std::vector<CGraphicalObject*> SetOrder(const CScene& scene)
{
  std::vector<CGraphicalObject*> objects;
  for (const auto& [address, object] : scene.GetObjects())
  {
    EXPECT_EQ(address, reinterpret_cast<uintptr_t>(object));
    objects.push_back(object);
  }
  return objects;
}

// A snapshot with duplicates kept, so an object queued twice shows up twice.
std::vector<CGraphicalObject*> DrawOrder(const CScene& scene)
{
  return {scene.GetDrawList().begin(), scene.GetDrawList().end()};
}

// Records the address of each object as it dies.
class CMortalObject : public C3dObject
{
public:
  // The vector is borrowed and written to in the destructor, so it must outlive each object that
  // points to it.
  explicit CMortalObject(std::vector<const void*>* deaths) : m_Deaths(deaths) {}
  ~CMortalObject() override
  {
    // Detached before deletion: no parent and no sibling left to point here.
    EXPECT_EQ(GetParent(), nullptr);
    // Only the address is kept, for comparison. It points to a dead object afterwards and must not
    // be dereferenced.
    m_Deaths->push_back(this);
  }

private:
  std::vector<const void*>* m_Deaths;
};

TEST(SceneTest, StartsEmptyAndDirtyWithTheRootAlone)
{
  CScene scene;
  EXPECT_TRUE(scene.GetObjects().empty());
  EXPECT_TRUE(scene.GetDrawList().empty());
  EXPECT_TRUE(scene.GetLights().empty());
  EXPECT_EQ(scene.GetRoot().GetFirstChild(), nullptr);
  EXPECT_TRUE(scene.IsDirty());
  EXPECT_FALSE(scene.IsRequested());
  EXPECT_EQ(scene.GetCachedRootMatrix(), Matrix4::Identity());
  // The flag starts false and is set by hand here; the shared scene further down comes with it
  // already set.
  scene.SetRequested();
  EXPECT_TRUE(scene.IsRequested());
}

TEST(SceneTest, UpdateGivesEveryDescendantItsLocalTimesItsParentsWorld)
{
  CScene scene;
  auto* a = new C3dObject;
  auto* b = new C3dObject;
  auto* child = new C3dObject;
  auto* grandchild = new C3dObject;
  scene.AddObject(a);
  scene.AddObject(b);
  scene.AddObject(child);
  scene.AddObject(grandchild);
  // Attaching comes after adding, because AddObject makes the object a child of the root and would
  // undo an earlier AttachTo.
  child->AttachTo(a);
  grandchild->AttachTo(child);
  a->SetLocalMatrix(Translation(1.0f, 0.0f, 0.0f));
  b->SetLocalMatrix(Matrix4::RotationY(0.5f));
  // A rotation and a translation do not commute, so a product taken in the wrong order gives a
  // different matrix and is noticed. The root's matrix below is mixed for the same reason.
  child->SetLocalMatrix(Matrix4::RotationZ(0.25f) * Translation(0.0f, 2.0f, 0.0f));
  grandchild->SetLocalMatrix(Translation(0.0f, 0.0f, 3.0f));
  const Matrix4 root = Matrix4::RotationX(0.75f) * Translation(10.0f, 20.0f, 30.0f);
  scene.GetRoot().SetLocalMatrix(root);
  // A world matrix the root had from elsewhere does not count: the root's world is its local.
  scene.GetRoot().SetWorldMatrix(Translation(99.0f, 0.0f, 0.0f));

  scene.Update();
  EXPECT_EQ(scene.GetRoot().GetWorldMatrix(), root);
  ExpectMatrixNear(a->GetWorldMatrix(), a->GetLocalMatrix() * root);
  ExpectMatrixNear(b->GetWorldMatrix(), b->GetLocalMatrix() * root);
  // The expected value uses the parent's finished world matrix, so it holds only if Update reaches
  // a parent before its children.
  ExpectMatrixNear(child->GetWorldMatrix(), child->GetLocalMatrix() * a->GetWorldMatrix());
  ExpectMatrixNear(grandchild->GetWorldMatrix(), grandchild->GetLocalMatrix() * child->GetWorldMatrix());
  EXPECT_EQ(scene.GetCachedRootMatrix(), root);
  EXPECT_FALSE(scene.IsDirty());

  // Every call runs in full: a moved object and a moved root are both seen.
  grandchild->SetLocalMatrix(Translation(0.0f, 0.0f, -3.0f));
  scene.GetRoot().SetLocalMatrix(Matrix4::Identity());
  scene.Update();
  // With the root back at identity only three factors remain. The offset (0, 0, -3) is untouched
  // by the turn about z, then gains 2 in y and 1 in x, ending at (1, 2, -3).
  ExpectMatrixNear(grandchild->GetWorldMatrix(),
                   Translation(0.0f, 0.0f, -3.0f) * child->GetLocalMatrix() * a->GetLocalMatrix());
  EXPECT_EQ(scene.GetCachedRootMatrix(), Matrix4::Identity());

  scene.AddObject(new C3dObject);
  EXPECT_TRUE(scene.IsDirty()) << "adding marks the scene dirty";
  // Adding left the scene dirty. Without this Update the check after SetDirty would pass even if
  // SetDirty did nothing.
  scene.Update();
  scene.SetDirty();
  EXPECT_TRUE(scene.IsDirty());
}

TEST(SceneTest, AddedObjectsAreOwnedChildrenOfTheRootKeptInAddressOrder)
{
  CScene scene;
  CScene other;
  std::vector<CGraphicalObject*> objects;
  for (int i = 0; i < 5; ++i)
    objects.push_back(new C3dObject);
  C3dObject formerParent;
  // One object starts below a parent outside the scene. AddObject has to unlink it there, or it
  // would stand in two child lists at once.
  objects[2]->AttachTo(&formerParent);
  for (CGraphicalObject* object : objects)
    scene.AddObject(object);
  // Null is ignored; the child list and the set below still hold just the five objects.
  scene.AddObject(nullptr);

  EXPECT_EQ(Children(scene.GetRoot()), objects) << "attached in the order added, taken from a former parent";
  EXPECT_EQ(formerParent.GetFirstChild(), nullptr);
  std::vector<CGraphicalObject*> byAddress = objects;
  // Compared as integers, since the language leaves the order of unrelated pointers under <
  // unspecified.
  std::sort(byAddress.begin(), byAddress.end(), [](const CGraphicalObject* x, const CGraphicalObject* y) {
    return reinterpret_cast<uintptr_t>(x) < reinterpret_cast<uintptr_t>(y);
  });
  EXPECT_EQ(SetOrder(scene), byAddress);
  for (CGraphicalObject* object : objects)
    EXPECT_EQ(object->GetOwner(), &scene);

  // Added again: one entry still, but now the root's last child.
  scene.AddObject(objects[0]);
  // The set is keyed by address, so the second add finds its entry and the size stays 5. Only the
  // place among the root's children changes.
  EXPECT_EQ(scene.GetObjects().size(), 5u);
  EXPECT_EQ(scene.GetRoot().GetLastChild(), objects[0]);
  EXPECT_EQ(scene.GetRoot().GetFirstChild(), objects[1]);
  EXPECT_TRUE(objects[0]->IsLinkConsistent());
}

TEST(SceneTest, RemoveObjectDetachesAndForgetsButNeverDeletes)
{
  CScene scene;
  auto* a = new C3dObject;
  auto* b = new C3dObject;
  scene.AddObject(a);
  scene.AddObject(b);
  // Queued alternately as a, b, a, b, so that taking out only the first a, or only neighbouring
  // ones, would leave a trace. What must remain is b, b.
  scene.QueueForDrawing(a);
  scene.QueueForDrawing(b);
  scene.QueueForDrawing(a);
  scene.QueueForDrawing(b);

  // RemoveObject leaves the object to the caller, so the test takes it over here. Were it still in
  // the set, the scene's destructor would delete it a second time.
  std::unique_ptr<C3dObject> removed(a);
  scene.RemoveObject(a);
  EXPECT_EQ(SetOrder(scene), std::vector<CGraphicalObject*>{b});
  EXPECT_EQ(DrawOrder(scene), (std::vector<CGraphicalObject*>{b, b})) << "every occurrence out, the rest in order";
  EXPECT_EQ(a->GetParent(), nullptr);
  EXPECT_EQ(Children(scene.GetRoot()), std::vector<CGraphicalObject*>{b});
  // GetOwner therefore does not tell whether an object is still in the scene; the set does.
  EXPECT_EQ(a->GetOwner(), &scene) << "the owner stays";

  // An object never added is detached from wherever it hung; the scene stays as it was.
  C3dObject stranger;
  stranger.AttachTo(b);
  // A third b in the list shows that removing a stranger leaves the queued entries alone.
  scene.QueueForDrawing(b);
  scene.RemoveObject(&stranger);
  EXPECT_EQ(stranger.GetParent(), nullptr);
  EXPECT_EQ(b->GetFirstChild(), nullptr);
  EXPECT_EQ(SetOrder(scene), std::vector<CGraphicalObject*>{b});
  EXPECT_EQ(DrawOrder(scene), (std::vector<CGraphicalObject*>{b, b, b}));
  EXPECT_EQ(Children(scene.GetRoot()), std::vector<CGraphicalObject*>{b});
  scene.RemoveObject(nullptr);
  EXPECT_EQ(scene.GetObjects().size(), 1u);
}

TEST(SceneTest, TheDrawListTakesWhatIsQueuedAsItIsQueued)
{
  CScene scene;
  auto* a = new C3dObject;
  auto* b = new C3dObject;
  scene.AddObject(a);
  scene.AddObject(b);
  C3dObject outsider;

  scene.QueueForDrawing(b);
  scene.QueueForDrawing(b);
  // The list stores plain pointers and does not own them, so a local object outside the scene can
  // be queued.
  scene.QueueForDrawing(&outsider);
  scene.QueueForDrawing(nullptr);
  EXPECT_EQ(DrawOrder(scene), (std::vector<CGraphicalObject*>{b, b, &outsider}))
      << "twice queued, twice drawn; no membership test";

  // The earlier b, b and outsider vanish and each held object appears once, so calling it again
  // does not pile up entries.
  scene.QueueAllObjects();
  EXPECT_EQ(DrawOrder(scene), (std::vector<CGraphicalObject*>{a, b})) << "emptied first, then as they were added";
  scene.ClearDrawList();
  EXPECT_TRUE(scene.GetDrawList().empty());
  EXPECT_EQ(scene.GetObjects().size(), 2u);
}

// Overlapping objects draw in the order they were added, whatever their addresses, which differ between builds.
TEST(SceneTest, AllObjectsAreQueuedInTheOrderTheyWereAddedNotByAddress)
{
  CScene scene;
  // Elements of a vector have rising addresses. Adding them from the last to the first makes the
  // order of adding the exact reverse of the address order, so the two cannot be confused.
  std::vector<C3dObject> block(4);
  for (int i = 3; i >= 0; --i)
    scene.AddObject(&block[static_cast<size_t>(i)]);
  scene.QueueAllObjects();
  EXPECT_EQ(DrawOrder(scene), (std::vector<CGraphicalObject*>{&block[3], &block[2], &block[1], &block[0]}));

  // The order 3, 2, 1, 0 becomes 3, 1, 0, 2 when block[2] is added again, and 3, 0, 2 once
  // block[1] is removed.
  scene.AddObject(&block[2]);
  scene.RemoveObject(&block[1]);
  scene.QueueAllObjects();
  EXPECT_EQ(DrawOrder(scene), (std::vector<CGraphicalObject*>{&block[3], &block[0], &block[2]}))
      << "added again, last; removed, gone";
  EXPECT_EQ(scene.GetObjects().size(), 3u);
  scene.RemoveAll();
  scene.AddObject(&block[1]);
  // RemoveAll left the other objects below the root. Only block[1] is queued, so being a child of
  // the root is not enough; the object must be held.
  scene.QueueAllObjects();
  EXPECT_EQ(DrawOrder(scene), std::vector<CGraphicalObject*>{&block[1]});
  // The vector owns these objects. If the scene still held them, its destructor would call delete
  // on vector elements, so they must be let go first.
  scene.RemoveAll();
  for (C3dObject& object : block)
    object.Detach();
}

TEST(SceneTest, ClearAndTheDestructorDeleteInSetOrderWhileRemoveAllLetsGo)
{
  // Declared outside the inner block, because the last object dies in the scene's destructor at
  // the closing brace and still writes here.
  std::vector<const void*> deaths;
  std::vector<CMortalObject*> objects;
  {
    CScene scene;
    for (int i = 0; i < 4; ++i)
    {
      objects.push_back(new CMortalObject(&deaths));
      scene.AddObject(objects.back());
    }
    // An object below another of the set, and one from outside below a scene object, survive the order.
    objects[1]->AttachTo(objects[3]);
    // A local object below a scene object: Clear has to unlink it without deleting it, as it does
    // not live on the heap.
    C3dObject outsider;
    outsider.AttachTo(objects[3]);
    scene.QueueAllObjects();
    // Counted after the outsider was made, so exactly the four held objects make up the difference
    // after Clear.
    const int32_t live = CGraphicalObject::GetLiveCount();
    // Copied before Clear, which empties the set. The objects may no longer be touched afterwards,
    // but their addresses can still be compared with the recorded deaths.
    std::vector<const void*> expected;
    for (const auto& [address, object] : scene.GetObjects())
      expected.push_back(object);

    scene.Clear();
    EXPECT_EQ(deaths, expected);
    EXPECT_EQ(CGraphicalObject::GetLiveCount(), live - 4);
    EXPECT_TRUE(scene.GetObjects().empty());
    EXPECT_TRUE(scene.GetDrawList().empty());
    EXPECT_EQ(scene.GetRoot().GetFirstChild(), nullptr);
    EXPECT_EQ(outsider.GetParent(), nullptr);
    EXPECT_TRUE(outsider.IsLinkConsistent());

    deaths.clear();
    for (int i = 0; i < 2; ++i)
      scene.AddObject(new CMortalObject(&deaths));
    scene.QueueAllObjects();
    // Unlike Clear, this neither deletes nor detaches. The two objects now belong to the test,
    // which can reach them only through the root's child list.
    scene.RemoveAll();
    EXPECT_TRUE(scene.GetObjects().empty());
    EXPECT_TRUE(scene.GetDrawList().empty());
    EXPECT_EQ(Children(scene.GetRoot()).size(), 2u) << "still children of the root";
    // Copied first, because Detach cuts the sibling links that a walk over the live list would
    // follow.
    std::vector<CGraphicalObject*> kept = Children(scene.GetRoot());
    for (CGraphicalObject* object : kept)
      object->Detach();
    for (CGraphicalObject* object : kept)
      delete object;
    // The two deletes above recorded themselves. Emptying the list makes the final count of 1
    // stand for the destructor alone.
    deaths.clear();

    scene.AddObject(new CMortalObject(&deaths));
  }
  EXPECT_EQ(deaths.size(), 1u) << "the destructor deletes what is held";
}

TEST(SceneTest, TheSharedSceneIsOneAndMarkedRequested)
{
  CScene& shared = CScene::GetSharedScene();
  EXPECT_TRUE(shared.IsRequested());
  EXPECT_EQ(&CScene::GetSharedScene(), &shared);
}

D3DPRESENT_PARAMETERS WindowedParameters()
{
  D3DPRESENT_PARAMETERS parameters;
  parameters.BackBufferWidth = 64;
  parameters.BackBufferHeight = 64;
  parameters.BackBufferFormat = D3DFMT_A8R8G8B8;
  parameters.BackBufferCount = 1;
  parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
  parameters.Windowed = TRUE;
  return parameters;
}

class SceneLightsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_Record = std::make_shared<CCallRecord>();
    m_Direct3D = new CRecordingDirect3D(m_Record);
    // A named variable is needed, since CreateDevice takes a pointer to non-const parameters and
    // may write back the values it settled on.
    D3DPRESENT_PARAMETERS parameters = WindowedParameters();
    ASSERT_EQ(m_Direct3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters,
                                       &m_Device),
              D3D_OK);
    // Drops what creating the device recorded, so tests start from an empty record.
    m_Record->Clear();
  }
  void TearDown() override
  {
    // TearDown also runs when an assertion in SetUp failed, and then there may be no device. The
    // device goes before the object that made it.
    if (m_Device != nullptr)
      m_Device->Release();
    m_Direct3D->Release();
  }

  // The calls, each light record shortened to its index and its diffuse red, which tells the lights apart.
  std::vector<std::string> Calls() const
  {
    // A line starting "SetLight(0, type" with "diffuse (1 " further on becomes "SetLight(0 1)".
    // The 9 is the length of "diffuse (", so the cut starts at the red value and ends at the next
    // space. Other lines pass unchanged.
    std::vector<std::string> calls;
    for (const std::string& line : m_Record->GetLines())
    {
      const size_t type = line.find(", type ");
      if (line.starts_with("SetLight(") && type != std::string::npos)
      {
        const size_t red = line.find("diffuse (") + 9;
        calls.push_back(line.substr(0, type) + " " + line.substr(red, line.find(' ', red) - red) + ")");
      }
      else
        calls.push_back(line);
    }
    return calls;
  }

  std::shared_ptr<CCallRecord> m_Record;
  CRecordingDirect3D* m_Direct3D = nullptr;
  IDirect3DDevice9* m_Device = nullptr;
};

TEST_F(SceneLightsTest, VisibleLightsTakeTheDeviceIndexesInOrder)
{
  struct SCase
  {
    const char* name;
    std::vector<bool> visible;
    int32_t answer;
    std::vector<std::string> calls;
  };
  // The device index moves on only after a visible light. For visible, hidden, visible: the first
  // light takes 0, the hidden one switches off 1, the third light then takes that same 1, and 2 to
  // 7 are switched off. The answer is the number of visible lights, here 2.
  const SCase cases[] = {
      {"none", {}, 0, {"LightEnable(0, 0)", "LightEnable(1, 0)", "LightEnable(2, 0)", "LightEnable(3, 0)",
                       "LightEnable(4, 0)", "LightEnable(5, 0)", "LightEnable(6, 0)", "LightEnable(7, 0)"}},
      {"three visible",
       {true, true, true},
       3,
       {"SetLight(0 1)", "LightEnable(0, 1)", "SetLight(1 2)", "LightEnable(1, 1)", "SetLight(2 3)",
        "LightEnable(2, 1)", "LightEnable(3, 0)", "LightEnable(4, 0)", "LightEnable(5, 0)", "LightEnable(6, 0)",
        "LightEnable(7, 0)"}},
      {"an invisible one between two visible ones",
       {true, false, true},
       2,
       {"SetLight(0 1)", "LightEnable(0, 1)", "LightEnable(1, 0)", "SetLight(1 3)", "LightEnable(1, 1)",
        "LightEnable(2, 0)", "LightEnable(3, 0)", "LightEnable(4, 0)", "LightEnable(5, 0)", "LightEnable(6, 0)",
        "LightEnable(7, 0)"}},
      {"an invisible one first",
       {false, true},
       1,
       {"LightEnable(0, 0)", "SetLight(0 2)", "LightEnable(0, 1)", "LightEnable(1, 0)", "LightEnable(2, 0)",
        "LightEnable(3, 0)", "LightEnable(4, 0)", "LightEnable(5, 0)", "LightEnable(6, 0)", "LightEnable(7, 0)"}},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    // The test owns the lights and the scene only points to them. Declared before the scene, they
    // are destroyed after it.
    std::vector<std::unique_ptr<CLight>> lights;
    CScene scene;
    for (size_t i = 0; i < c.visible.size(); ++i)
    {
      lights.push_back(std::make_unique<CLight>());
      // Red is the light's position plus one, so "SetLight(1 3)" reads as the third light on
      // device index 1.
      lights.back()->SetDiffuse(static_cast<float>(i + 1), 0.0f, 0.0f, 1.0f);
      if (c.visible[i])
        lights.back()->Show();
      scene.AddLight(lights.back().get());
    }
    m_Record->Clear();
    EXPECT_EQ(scene.ApplyLights(m_Device), c.answer);
    EXPECT_EQ(Calls(), c.calls);
  }
}

// Eight is only where switching off ends, not a limit on setting: nine lights take indexes 0 to 8,
// and no index up to 7 is left to disable.
TEST_F(SceneLightsTest, NineVisibleLightsAreAllSetAndNoneDisabled)
{
  std::vector<std::unique_ptr<CLight>> lights;
  CScene scene;
  for (int i = 0; i < 9; ++i)
  {
    lights.push_back(std::make_unique<CLight>());
    lights.back()->Show();
    scene.AddLight(lights.back().get());
  }
  scene.AddLight(nullptr);
  EXPECT_EQ(scene.GetLights().size(), 9u);
  EXPECT_EQ(scene.ApplyLights(m_Device), 9);
  int set = 0;
  for (const std::string& line : m_Record->GetLines())
  {
    set += line.starts_with("SetLight(") ? 1 : 0;
    // The second argument of LightEnable is the switch, so ", 0)" marks a disabling call, while
    // "LightEnable(0, 1)" does not match.
    EXPECT_FALSE(line.starts_with("LightEnable") && line.find(", 0)") != std::string::npos) << line;
  }
  EXPECT_EQ(set, 9);

  scene.ClearLights();
  EXPECT_TRUE(scene.GetLights().empty());
  // With no lights left, a null device is accepted and the answer is 0.
  EXPECT_EQ(scene.ApplyLights(nullptr), 0);
}

TEST_F(SceneLightsTest, TheDeviceGetsTheWholeLightRecord)
{
  CLight light;
  light.SetLightType(D3DLIGHT_DIRECTIONAL);
  light.SetDiffuse(0.5f, 0.25f, 1.0f, 1.0f);
  light.SetDirection(0.0f, -1.0f, 0.0f);
  light.Show();
  CScene scene;
  scene.AddLight(&light);
  scene.ApplyLights(m_Device);
  // Read back from the device instead of from the call text, so that every field of the record
  // takes part in the comparison.
  D3DLIGHT9 onDevice;
  ASSERT_EQ(m_Device->GetLight(0, &onDevice), D3D_OK);
  EXPECT_EQ(onDevice, light.GetLightRecord());
  BOOL enabled = FALSE;
  ASSERT_EQ(m_Device->GetLightEnable(0, &enabled), D3D_OK);
  EXPECT_EQ(enabled, TRUE);
}
} // namespace
