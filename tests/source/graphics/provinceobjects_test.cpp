// The provinces in the 3D scene: their objects and types, the entries, quads and labels world creation makes
// of the sample world, picking a province under a screen point, and placing a province's objects for a frame.
#include "graphics/provinceobjects.h"

#include "graphics/provincegraphics.h"
#include "graphics/provincemanager.h"
#include "ingame/mapcamera.h"
#include "log/logcategories.h"
#include "map/provincetemplate.h"
#include "scene/renderview.h"
#include "scene/scene.h"
#include "source/graphics/samplemap.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// Checks province objects from single instances up to the whole sample world, comparing them with
// tables worked out by hand. The tests of the world go through BuildSampleWorld or repeat its
// steps: load the map, build a manager over it, call CreateWorld. Picking also needs a camera set
// on the manager, since the view stands over the origin and the camera supplies the place on the
// map. The map belongs to the fixture, while a manager lives within one test and so ends before
// it.
class ProvinceObjectsTest : public SampleMapTest
{
protected:
  // A manager over the sample world, built.
  std::unique_ptr<CProvinceManager> BuildSampleWorld()
  {
    CMap* map = LoadSampleMap();
    // An EXPECT, because gtest's ASSERT returns without a value and can't be used in a function
    // that returns one.
    EXPECT_NE(map, nullptr);
    auto manager = std::make_unique<CProvinceManager>(m_Graphics.get(), map, Layers());
    manager->CreateWorld(nullptr);
    return manager;
  }
  // Keeps the order of the entries, so a comparison with a list of ids also checks their order.
  std::vector<int32_t> Ids(const std::vector<CProvinceGraphics*>& entries) const
  {
    std::vector<int32_t> ids;
    for (const CProvinceGraphics* entry : entries)
      ids.push_back(entry->GetProvinceId());
    return ids;
  }
};

using SRect = CTerrainQuad::SRect;
} // namespace

TEST_F(ProvinceObjectsTest, LandAndWaterObjectsStandWhereTheirKindPutsThem)
{
  // The counters are shared by the whole program, so the test compares with the values it started
  // from rather than with zero.
  const int32_t land = CProvinceObject::GetLiveCount();
  const int32_t water = CProvinceWaterObject::GetLiveCount();
  {
    CProvinceObject ground(nullptr, m_Graphics.get(), 84, 20, 6);
    CProvinceWaterObject sea(nullptr, m_Graphics.get(), 60, 40, 11);
    EXPECT_EQ(CProvinceObject::GetLiveCount(), land + 1);
    EXPECT_EQ(CProvinceWaterObject::GetLiveCount(), water + 1);
    // Map x becomes world x and map y becomes world z: (84, 20) stands at (84, 0, 20). Water lies
    // 0.3 higher than land.
    const std::tuple<CProvinceCollisionObject*, bool, Vector3, int32_t> cases[] = {
        {&ground, true, {84.0f, 0.0f, 20.0f}, 6},
        {&sea, false, {60.0f, 0.3f, 40.0f}, 11},
    };
    for (const auto& [object, isLand, position, id] : cases)
    {
      EXPECT_EQ(object->IsLand(), isLand);
      EXPECT_EQ(object->GetProvinceId(), id);
      EXPECT_EQ(object->GetMapPosition(), CPoint<int32_t>(static_cast<int32_t>(position.x),
                                                          static_cast<int32_t>(position.z)));
      // Both matrices must be right straight after construction, before anything has placed the
      // object. The translation is in the fourth row.
      for (const Matrix4* m : {&object->GetLocalMatrix(), &object->GetWorldMatrix()})
      {
        EXPECT_FLOAT_EQ(m->m[3][0], position.x);
        EXPECT_FLOAT_EQ(m->m[3][1], position.y);
        EXPECT_FLOAT_EQ(m->m[3][2], position.z);
      }
    }
    // Without a mesh a land object is never hit, shown or not, and draws nothing.
    const Matrix4 view;
    for (bool shown : {false, true})
    {
      shown ? ground.Show() : ground.Hide();
      EXPECT_EQ(ground.PickDistance(0.0f, 0.0f, &view, 0.0f, 0.0f, 1.0f, nullptr, false), -1.0f);
    }
    // Drops the calls recorded so far, so that a draw found below can only come from these two
    // objects.
    m_BackEnd.record->Clear();
    ground.DrawGeometry();
    sea.DrawGeometry();
    EXPECT_TRUE(m_BackEnd.LinesStartingWith({"DrawPrimitive", "DrawIndexedPrimitive"}).empty());
    // The sea keeps its flag whatever the view holds.
    const CRenderView far(Vector3{0.0f, 0.0f, 0.0f}, Vector3{0.0f, 0.0f, -100000.0f}, Vector3{0.0f, 1.0f, 0.0f},
                          false, 0.785f, 1.0f, 1.0f, 2.0f, true, 0, 1024 | (768u << 16));
    // The view looks from the origin towards negative z and the sea is at z 40, behind it. A test
    // against the view would answer false both times, so the true for the shown sea comes from its
    // flag.
    for (bool shown : {false, true})
    {
      shown ? sea.Show() : sea.Hide();
      EXPECT_EQ(sea.UpdateVisibility(&far), shown);
      EXPECT_EQ(sea.IsVisible(), shown);
    }
  }
  EXPECT_EQ(CProvinceObject::GetLiveCount(), land);
  EXPECT_EQ(CProvinceWaterObject::GetLiveCount(), water);
}

TEST_F(ProvinceObjectsTest, TheDescriptionFilesMakeProvinceTypesAndTheWaterSquareSurvivesAReset)
{
  std::filesystem::create_directories(m_Root / "pictures" / "interface");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the reader opens it.
  std::ofstream(m_Root / "pictures" / "interface" / "provinces_test.gfx")
      << "objectTypes = {\n\tprovinceType = { name = \"land\" }\n\tprovinceWaterType = { name = \"water\" }\n}\n";
  ScriptReader reader(new TextLexer("interface/provinces_test.gfx"), ScriptReader::FALLBACK_FILE_NAME, true);
  m_Graphics->ReadFile(reader);
  // The cast gives null both for a missing name and for a type of the wrong class, so it checks
  // that each keyword made its own class.
  EXPECT_NE(dynamic_cast<CProvinceType*>(m_Graphics->FindObjectType("land")), nullptr);
  auto* water = dynamic_cast<CProvinceWaterType*>(m_Graphics->FindObjectType("water"));
  ASSERT_NE(water, nullptr);
  // Reading the description only registers the type; the square has no vertices until Load.
  EXPECT_EQ(water->GetSquare().GetVertexCount(), 0);

  // The loaded flag is set apart from Load and decides later whether a device reset builds the
  // square again, as the last lines show.
  water->SetLoaded(true);
  water->Load(m_Graphics.get());
  // Run after Load and again after the reset, so both ways of building the square must give the
  // same result.
  auto expectSquare = [water]
  {
    EXPECT_EQ(water->GetSquare().GetVertexCount(), CProvinceWaterType::SQUARE_VERTICES);
    EXPECT_EQ(water->GetSquare().GetIndexCount(), CProvinceWaterType::SQUARE_INDICES);
    EXPECT_EQ(water->GetSquare().GetPrimitiveCount(), 2);
    EXPECT_TRUE(water->GetSquare().IsDynamic());
  };
  expectSquare();
  // A water object of the type draws the square.
  CProvinceWaterObject sea(water, m_Graphics.get(), 60, 40, 11);
  m_BackEnd.record->Clear();
  sea.DrawGeometry();
  // With a null type the same kind of object drew nothing; the type's square is what makes the one
  // call.
  EXPECT_EQ(m_BackEnd.LinesStartingWith({"DrawIndexedPrimitive"}).size(), 1u);

  m_Graphics->ResetDevice(CPoint<int32_t>(1024, 768), 60, true);
  expectSquare();
  // Losing the device empties the square. The flag is then cleared before the reset step, which
  // must leave an unloaded type empty instead of building it.
  water->OnLostDevice();
  EXPECT_EQ(water->GetSquare().GetVertexCount(), 0);
  water->SetLoaded(false);
  water->OnResetDevice();
  EXPECT_EQ(water->GetSquare().GetVertexCount(), 0);
}

TEST_F(ProvinceObjectsTest, WorldCreationGivesEveryProvinceItsObjectQuadAndLabel)
{
  const int32_t entries = CProvinceGraphics::GetLiveCount();
  {
    std::unique_ptr<CProvinceManager> manager = BuildSampleWorld();
    CMap* map = m_Map.get();
    // The table is indexed by province id, so ids 1 to 13 need 14 slots. Slot 0 has no entry,
    // hence only 13 live ones.
    ASSERT_EQ(manager->GetEntries().size(), 14u);
    EXPECT_EQ(CProvinceGraphics::GetLiveCount(), entries + 13);
    for (int32_t id = 1; id <= 13; ++id)
    {
      SCOPED_TRACE(id);
      const CProvinceGraphics* entry = manager->Get(id);
      ASSERT_NE(entry, nullptr);
      const CProvinceTemplate* provinceTemplate = map->GetTemplate(id);
      EXPECT_EQ(entry->GetTemplate(), provinceTemplate);
      EXPECT_EQ(entry->GetProvince(), provinceTemplate->GetProvince());
      // The colour key with full alpha in the top byte: a key of 0x123456 gives 0xFF123456.
      EXPECT_EQ(entry->GetMapColor(), 0xFF000000u | static_cast<uint32_t>(provinceTemplate->GetColourKey()));
      const CProvinceCollisionObject& object = entry->GetProvinceObject();
      // Ids 10 to 13 are the sample's seas.
      EXPECT_EQ(object.IsLand(), id < 10);
      EXPECT_FLOAT_EQ(object.GetWorldMatrix().m[3][0], static_cast<float>(provinceTemplate->GetCenterX()));
      EXPECT_FLOAT_EQ(object.GetWorldMatrix().m[3][1], id < 10 ? 0.0f : 0.3f);
      EXPECT_FLOAT_EQ(object.GetWorldMatrix().m[3][2], static_cast<float>(provinceTemplate->GetCenterY()));
      EXPECT_FALSE(object.IsVisible());
    }

    // The objects' centres lie in the top row: Westmark to Millford and the lake in the first quad, Eastgate,
    // Greywall, Dunmere and three seas in the second, Frosthold in the third. The land boxes, by hand from the
    // province bitmap, make each quad's rectangle; a box reaching into a neighbour in its row or column
    // (Amberton and Greywall to the right, Fenwick, Millford and Dunmere downwards, Frosthold to the left)
    // asks that quad to draw its own quad too. Westmark stays inside its quad.
    struct SQuad
    {
      std::vector<int32_t> ids;
      SRect rect;
      std::vector<int32_t> drawAlso;
    };
    // A rectangle is x, y, width, height. The first ends at 8 + 56 = 64 across and 8 + 48 = 56
    // down, past the quad's edge at 50 both ways. Quad 3 names quad 0 twice, once for Fenwick and
    // once for Millford: repeats are kept, one for each province that reaches over.
    const SQuad quads[] = {
        {{1, 2, 3, 4, 5, 10}, {8, 8, 56, 48}, {}},
        {{6, 8, 9, 11, 12, 13}, {72, 8, 32, 48}, {0, 2}},
        {{7}, {96, 8, 16, 32}, {1}},
        {{}, {}, {0, 0}},
        {{}, {}, {1}},
        {{}, {}, {}},
    };
    ASSERT_EQ(manager->GetQuadCount(), 6);
    for (int32_t k = 0; k < 6; ++k)
    {
      SCOPED_TRACE("quad " + std::to_string(k));
      const CTerrainQuad& quad = manager->GetQuad(k);
      const SQuad& expected = quads[k];
      EXPECT_EQ(Ids(quad.Entries), expected.ids);
      EXPECT_EQ(quad.TextureRect, expected.rect);
      EXPECT_EQ(quad.DrawAlso, expected.drawAlso);
      // Quads are 50 wide and deep, three to a row, and placed by their centre. Quad 4 is column 1
      // of row 1, so its centre is at (75, 75).
      EXPECT_FLOAT_EQ(quad.World.m[3][0], static_cast<float>((k % 3) * 50 + 25));
      EXPECT_FLOAT_EQ(quad.World.m[3][2], static_cast<float>((k / 3) * 50 + 25));
      for (const CPrimitivesContainer& mesh : quad.Meshes)
        EXPECT_TRUE(mesh.IsManaged());
      // Has to hold before the loop, which uses a label's position to look up the expected id.
      ASSERT_EQ(quad.Labels.size(), expected.ids.size());
      for (size_t n = 0; n < quad.Labels.size(); ++n)
      {
        const CProvinceLabel& label = quad.Labels[n];
        const CProvinceTemplate* provinceTemplate = map->GetTemplate(expected.ids[n]);
        EXPECT_EQ(label.ProvinceId, expected.ids[n]);
        EXPECT_EQ(label.Text, provinceTemplate->GetName());
        EXPECT_EQ(label.IsWater, expected.ids[n] >= 10);
        EXPECT_TRUE(label.Enabled);
        EXPECT_EQ(label.Slot, -1);
        // Labels are placed relative to the quad's centre: in quad 1 the text position's x loses
        // 75. The z below takes off a plain 25, enough because only quads of the top row have
        // labels.
        EXPECT_FLOAT_EQ(label.Position.x, provinceTemplate->GetTextPosition().x - static_cast<float>((k % 3) * 50 + 25));
        EXPECT_FLOAT_EQ(label.Position.y, 0.52f);
        EXPECT_FLOAT_EQ(label.Position.z, provinceTemplate->GetTextPosition().y - 25.0f);
        EXPECT_EQ(label.Scale, provinceTemplate->GetTextScale());
        EXPECT_EQ(label.Rotation, provinceTemplate->GetTextRotation());
      }
    }
  }
  // The manager went with the scope above and must have taken its 13 entries along.
  EXPECT_EQ(CProvinceGraphics::GetLiveCount(), entries);
}

TEST_F(ProvinceObjectsTest, ALandProvinceWithoutInterfaceGetsNoEntryAndTheOthersKeepTheirIds)
{
  CMap* map = LoadSampleMap();
  ASSERT_NE(map, nullptr);
  // Taken away before CreateWorld, which is where the entries are made.
  map->GetTemplate(4)->SetProvince(nullptr);
  RecordingLog log({LOG_ERROR});
  CProvinceManager manager(m_Graphics.get(), map, Layers());
  manager.CreateWorld(nullptr);
  // Comparing the whole list also rules out any further error, such as one for a neighbour or a
  // sea.
  EXPECT_EQ(log.TrimmedTexts(LOG_ERROR), (std::vector<std::string>{"Province 4 is without interface"}));
  // The missing province leaves a null slot instead of closing the gap, otherwise id 5 would find
  // the entry of 6.
  ASSERT_EQ(manager.GetEntries().size(), 14u);
  EXPECT_EQ(manager.Get(4), nullptr);
  for (int32_t id : {1, 3, 5, 13})
    EXPECT_EQ(manager.Get(id)->GetProvinceId(), id);
  // Fenwick's box no longer reaches down into the quad below, Millford's still does.
  EXPECT_EQ(Ids(manager.GetQuad(0).Entries), (std::vector<int32_t>{1, 2, 3, 5, 10}));
  // Quad 0 was listed twice here in the full world; without Fenwick one mention remains.
  EXPECT_EQ(manager.GetQuad(3).DrawAlso, (std::vector<int32_t>{0}));
  EXPECT_EQ(manager.GetQuad(0).Labels.size(), 5u);
}

TEST_F(ProvinceObjectsTest, APickReadsTheProvinceBitmapUnderTheRayWrappingTheColumnOnce)
{
  std::unique_ptr<CProvinceManager> manager = BuildSampleWorld();
  CMap* map = m_Map.get();
  CMapCamera camera(m_Graphics.get(), map->GetWidth(), map->GetHeight());
  struct SCase
  {
    const char* name;
    float cameraX, cameraY, height, screenX, screenY;
    int32_t id; // 0: null
  };
  // Straight down from the height: the screen's centre hits the camera's point, its left edge
  // height × tan(0.785 / 2) × 4 / 3 to the left, its top edge height × tan(0.785 / 2) further down the map.
  const float across = std::tan(0.785f / 2.0f) * 4.0f / 3.0f;
  const float down = std::tan(0.785f / 2.0f);
  // Positions end in .5 to hit the middle of a pixel. Columns wrap by one width of 128 at most:
  // 212.5 comes back to 84.5 and finds Eastgate, but 340.5 only gets to 212.5, still off the map,
  // and picks nothing. Rows don't wrap.
  const SCase cases[] = {
      {"Westmark", 16.5f, 20.5f, 30.0f, 512.0f, 384.0f, 1},
      {"Highmoor", 36.5f, 16.5f, 60.0f, 512.0f, 384.0f, 2},
      {"Amberton", 48.5f, 32.5f, 10.0f, 512.0f, 384.0f, 3},
      {"Fenwick", 16.5f, 44.5f, 30.0f, 512.0f, 384.0f, 4},
      {"Millford", 36.5f, 48.5f, 30.0f, 512.0f, 384.0f, 5},
      {"Eastgate", 84.5f, 20.5f, 100.0f, 512.0f, 384.0f, 6},
      {"Frosthold", 104.5f, 24.5f, 30.0f, 512.0f, 384.0f, 7},
      {"Greywall", 96.5f, 36.5f, 30.0f, 512.0f, 384.0f, 8},
      {"Dunmere", 84.5f, 44.5f, 30.0f, 512.0f, 384.0f, 9},
      {"Eastgate by the left edge", 84.5f + 10.0f * across, 20.5f, 10.0f, 0.0f, 384.0f, 6},
      {"Dunmere by the top edge", 84.5f, 44.5f - 10.0f * down, 10.0f, 512.0f, 0.0f, 9},
      {"column -1 is the last column", -1.5f, 30.5f, 30.0f, 512.0f, 384.0f, map->GetProvinceIdAt(127, 30)},
      {"one width to the right", 84.5f + 128.0f, 20.5f, 30.0f, 512.0f, 384.0f, 6},
      {"one width to the left", 84.5f - 128.0f, 20.5f, 30.0f, 512.0f, 384.0f, 6},
      {"two widths to the right", 84.5f + 256.0f, 20.5f, 30.0f, 512.0f, 384.0f, 0},
      {"below minus one width", 84.5f - 256.0f, 20.5f, 30.0f, 512.0f, 384.0f, 0},
      {"above the map", 84.5f, -5.5f, 30.0f, 512.0f, 384.0f, 0},
      {"below the map", 84.5f, 64.5f, 30.0f, 512.0f, 384.0f, 0},
  };
  // If that pixel had no province, the case for column -1 would expect 0 and pass even without
  // wrapping.
  EXPECT_NE(map->GetProvinceIdAt(127, 30), 0);
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    camera.SetPosition(c.cameraX, c.cameraY);
    // The eye is over the origin, not over the camera's point. With z as the up direction the top
    // of the screen shows larger z, further down the map.
    CRenderView view(Vector3{0.0f, c.height, 0.0f}, Vector3{0.0f, 0.0f, 0.0f}, Vector3{0.0f, 0.0f, 1.0f}, false,
                     0.785f, 1024.0f / 768.0f, 8.0f, 250.0f, true, 0, 1024 | (768u << 16));
    // Without a camera the same ray must pick nothing. Clearing it in each pass also removes the
    // one set by the pass before.
    manager->SetCamera(nullptr);
    EXPECT_EQ(manager->PickProvince(c.screenX, c.screenY, &view), nullptr);
    manager->SetCamera(&camera);
    CProvinceGraphics* picked = manager->PickProvince(c.screenX, c.screenY, &view);
    EXPECT_EQ(picked != nullptr ? picked->GetProvinceId() : 0, c.id);
  }
}

TEST_F(ProvinceObjectsTest, APixelOfNoProvinceOrBeyondTheTablePicksNothing)
{
  std::unique_ptr<CProvinceManager> manager = BuildSampleWorld();
  CMap* map = m_Map.get();
  CMapCamera camera(m_Graphics.get(), map->GetWidth(), map->GetHeight());
  manager->SetCamera(&camera);
  camera.SetPosition(84.5f, 20.5f);
  const CRenderView view(Vector3{0.0f, 30.0f, 0.0f}, Vector3{0.0f, 0.0f, 0.0f}, Vector3{0.0f, 0.0f, 1.0f}, false,
                         0.785f, 1024.0f / 768.0f, 8.0f, 250.0f, true, 0, 1024 | (768u << 16));
  // The table has slots 0 to 13: 0 is an empty slot, 14 the first index past the end and 0xFFFF
  // the largest 16-bit id.
  for (int32_t id : {0, 14, 0xFFFF})
  {
    SCOPED_TRACE(id);
    // Changed after the world was built, over a pixel that otherwise picks Eastgate, so the pick
    // has to read the bitmap at the time of the call.
    MapTestAccess::SetProvinceIdAt(*map, 84, 20, id);
    // Makes sure the map really returns the odd id, so that the null below is the manager's answer
    // to it.
    EXPECT_EQ(map->GetProvinceIdAt(84, 20), id);
    EXPECT_EQ(manager->PickProvince(512.0f, 384.0f, &view), nullptr);
  }
}

TEST_F(ProvinceObjectsTest, PlacingATreeWrapsItsRootNearTheCameraTintsItsChildrenAndQueuesWhatIsDrawn)
{
  // Map width 5000, window 800: offsets from the camera beyond 4600 come back one width, those below -400
  // go one width on.
  const std::pair<float, float> wraps[] = {{4700.0f, -300.0f}, {-450.0f, 4550.0f}, {4600.0f, 4600.0f},
                                           {-400.0f, -400.0f}, {0.0f, 0.0f}};
  // Half the window is 400, and 5000 - 400 = 4600. So 4700 becomes -300 and -450 becomes 4550,
  // while 4600 and -400 themselves stay, as the limits are exclusive.
  for (const auto& [offset, placed] : wraps)
  {
    CProvinceObject root(nullptr, nullptr, static_cast<int32_t>(1000.0f + offset), 300, 1);
    PlaceProvinceObjectTree({1000.0f, 0.0f, 200.0f}, &root, 5000, 800, -1);
    EXPECT_FLOAT_EQ(root.GetWorldMatrix().m[3][0], placed) << offset;
    // Depth is only taken relative to the camera, 300 - 200 = 100, with no wrapping.
    EXPECT_FLOAT_EQ(root.GetWorldMatrix().m[3][2], 100.0f);
  }

  // The first four values after the name are the input, the rest is what the root's descendants
  // should show afterwards. A tint of -1 stands for no fog.
  struct SCase
  {
    const char* name;
    bool shown, occupied;
    int32_t tint;
    uint32_t mask;
    bool placed, enabled;
    CColor colour;
    bool queued;
  };
  const CColor untouched(0.2f, 0.3f, 0.4f, 1.0f);
  const CColor grey(0.6f, 0.6f, 0.6f, 1.0f);
  const CColor plain(1.0f, 1.0f, 1.0f, 1.0f);
  // The shown rows fit a test of mask & tint: 0x2 & 1 is 0, so the object is placed but neither
  // coloured nor queued, while 0x2 & -1 is 2 and passes, and a mask of 0 fails with any tint. A
  // hidden root leaves its tree alone unless occupied; then the children are placed but disabled.
  const SCase cases[] = {
      {"hidden, not occupied", false, false, 1, 0xFFFFFFFFu, false, true, untouched, false},
      {"hidden, occupied", false, true, 1, 0xFFFFFFFFu, true, false, untouched, false},
      {"shown, fogged", true, false, 1, 0xFFFFFFFFu, true, true, grey, true},
      {"shown, plain", true, false, -1, 0xFFFFFFFFu, true, true, plain, true},
      {"shown, fogged, mask without bit 0", true, false, 1, 0x2u, true, true, untouched, false},
      {"shown, plain, any mask", true, false, -1, 0x2u, true, true, plain, true},
      {"shown, plain, no mask", true, false, -1, 0x0u, true, true, untouched, false},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    CProvinceObject root(nullptr, nullptr, 1100, 300, 1);
    c.shown ? root.Show() : root.Hide();
    root.SetOccupied(c.occupied);
    C3dObject child;
    C3dObject grandchild;
    CScene scene;
    // Queued objects are looked for in this scene's draw list, so the whole tree is given the same
    // owner.
    root.SetOwner(&scene);
    child.SetOwner(&scene);
    grandchild.SetOwner(&scene);
    child.AttachTo(&root);
    grandchild.AttachTo(&child);
    // Each level adds 1 to the height, so the child must end at 1 and the grandchild at 2. This
    // shows that matrices are passed down through the tree, not just from the root.
    Matrix4 local;
    local.SetTranslation({0.0f, 1.0f, 0.0f});
    child.SetLocalMatrix(local);
    grandchild.SetLocalMatrix(local);
    for (C3dObject* object : {&child, &grandchild})
    {
      object->SetLayerMask(c.mask);
      // A colour that differs from both grey and white, so an object the placing skipped can be
      // told apart.
      object->SetColor(untouched, true);
    }
    PlaceProvinceObjectTree({1000.0f, 0.0f, 200.0f}, &root, 5000, 800, c.tint);
    for (C3dObject* object : {&child, &grandchild})
    {
      const float height = object == &child ? 1.0f : 2.0f;
      EXPECT_FLOAT_EQ(object->GetWorldMatrix().m[3][0], c.placed ? 100.0f : 0.0f);
      EXPECT_FLOAT_EQ(object->GetWorldMatrix().m[3][1], c.placed ? height : 0.0f);
      EXPECT_EQ(object->IsInView(nullptr), c.enabled);
      // Red alone is enough, as the three possible colours have 0.2, 0.6 and 1.0 there.
      EXPECT_FLOAT_EQ(object->GetColor().GetRed(), c.colour.GetRed());
      // Counted rather than searched for, so an object queued twice fails too.
      EXPECT_EQ(std::count(scene.GetDrawList().begin(), scene.GetDrawList().end(), object), c.queued ? 1 : 0);
    }
    // The root is queued whenever it is shown, even in the rows where its children are held back
    // by their mask.
    EXPECT_EQ(std::count(scene.GetDrawList().begin(), scene.GetDrawList().end(), &root), c.shown ? 1 : 0);
    // The scene was declared last of these objects and is destroyed before them, so they must let
    // go of it first. The tree is then taken apart from the deepest object up.
    root.SetOwner(nullptr);
    child.SetOwner(nullptr);
    grandchild.SetOwner(nullptr);
    grandchild.Detach();
    child.Detach();
  }
}
