// The graphical map: its construction over the province manager, the layers its Draw draws by camera height,
// counter distance, layer mask and map mode, and placing objects on provinces.
#include "graphics/torgraphicalmap.h"

#include "ingame/mapcamera.h"
#include "scene/light.h"
#include "source/graphics/samplemap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Records the layers drawn.
class CRecordingMap : public CTorGraphicalMap
{
public:
  using CTorGraphicalMap::CTorGraphicalMap;
  std::vector<int32_t> drawn;

protected:
  // Does not call the base method, so nothing is rendered and Draw can be tested purely by which
  // layers it chooses and in what order.
  void DrawLayer(int32_t index) override { drawn.push_back(index); }
};

class TorGraphicalMapTest : public SampleMapTest
{
};
} // namespace

TEST_F(TorGraphicalMapTest, TheMapBuildsTheWorldOverItsLayersAndLightsTwoOfThem)
{
  // Reads the graphics definitions, the light type among them, before the map is constructed. The
  // next test leaves this out and gets no lights.
  ReadMapGfx();
  CMap* map = LoadSampleMap();
  ASSERT_NE(map, nullptr);
  {
    // Lives in a block of its own so that its destructor runs before the last check, which expects
    // the global pointer to be cleared again.
    CTorGraphicalMap graphical(m_Graphics.get(), map);
    EXPECT_EQ(GetTorGraphicalMap(), &graphical);
    EXPECT_EQ(graphical.GetMapWidth(), 128);
    EXPECT_EQ(graphical.GetMapHeight(), 64);
    EXPECT_EQ(graphical.GetToolValue(), -1);
    CProvinceManager& manager = graphical.GetProvinceManager();
    EXPECT_EQ(manager.GetGraphicalMap(), &graphical);
    // The manager's slots hold the map's layers 0, 5, ... 22; layers 1, 3, 4, 13, 14 and 23 are the map's alone.
    for (int32_t slot = 0; slot < CProvinceManager::LAYER_COUNT; ++slot)
      EXPECT_EQ(manager.GetScene(slot), &graphical.GetLayer(CProvinceManager::SLOT_LAYERS[static_cast<size_t>(slot)]));
    // Province ids run from 1 to the province count. Id 0 and the count plus one have no object
    // and give null.
    EXPECT_EQ(static_cast<int32_t>(manager.GetEntries().size()), map->GetProvinceCount());
    EXPECT_EQ(graphical.GetProvinceObject(0), nullptr);
    ASSERT_NE(graphical.GetProvinceObject(1), nullptr);
    EXPECT_EQ(graphical.GetProvinceObject(map->GetProvinceCount() + 1), nullptr);
    // Layers 0 and 12 are lit by a light of the sample's "MapSetLight" each, switched on; the manager has a
    // third for its effects, and the graphics object keeps all three.
    for (int32_t which = 0; which < 2; ++which)
    {
      const CLight* light = graphical.GetMapLight(which);
      ASSERT_NE(light, nullptr);
      EXPECT_TRUE(light->IsVisible());
      EXPECT_EQ(light->GetLightRecord().Type, D3DLIGHT_DIRECTIONAL);
      EXPECT_FLOAT_EQ(light->GetLightRecord().Direction.y, -1.0f);
      // The cast only makes the pointer types equal for the comparison; the light is not changed
      // through it.
      EXPECT_EQ(graphical.GetLayer(which == 0 ? 0 : 12).GetLights(), std::vector<CLight*>{const_cast<CLight*>(light)});
    }
    EXPECT_NE(graphical.GetMapLight(0), graphical.GetMapLight(1));
    ASSERT_NE(manager.GetMapLight(), nullptr);
    EXPECT_FALSE(manager.GetMapLight()->IsVisible());
    EXPECT_EQ(m_Graphics->GetLights().GetSize(), 3);
  }
  EXPECT_EQ(GetTorGraphicalMap(), nullptr);
}

TEST_F(TorGraphicalMapTest, WithoutAMapLightTypeNothingIsLit)
{
  CMap* map = LoadSampleMap();
  ASSERT_NE(map, nullptr);
  CTorGraphicalMap graphical(m_Graphics.get(), map);
  EXPECT_EQ(graphical.GetMapLight(0), nullptr);
  EXPECT_EQ(graphical.GetMapLight(1), nullptr);
  EXPECT_TRUE(graphical.GetLayer(0).GetLights().empty());
  EXPECT_EQ(graphical.GetProvinceManager().GetMapLight(), nullptr);
  EXPECT_EQ(m_Graphics->GetLights().GetSize(), 0);
}

TEST_F(TorGraphicalMapTest, DrawChoosesItsLayersByHeightCounterDistanceMaskAndMapMode)
{
  struct SCase
  {
    float height;
    uint32_t mask;
    bool alwaysCounters;
    int32_t mapMode;
    std::vector<int32_t> layers;
  };
  // Height 150 is where layer 0 drops out: 149 still draws it. From 500 on only layer 12 is left,
  // with layer 2 added in map mode 22. At height 100, bit 0x400 adds layers 14 and 23, and bit
  // 0x800 adds the counter layers, which are others when counters are always shown. The order in
  // each row is the drawing order and is compared too.
  const SCase cases[] = {
      {100.0f, 0xC00, false, 0, {12, 0, 7, 13, 1, 10, 14, 19, 23}},
      {100.0f, 0x800, true, 0, {12, 0, 8, 4, 10, 19}},
      {100.0f, 0x400, false, 0, {12, 0, 14, 19, 23}},
      {149.0f, 0x0, false, 22, {12, 0, 19}},
      {150.0f, 0x0, false, 0, {12, 19}},
      {160.0f, 0x0, false, 0, {12, 19}},
      {300.0f, 0x800, false, 0, {12, 7, 3, 9, 19}},
      {499.0f, 0x800, false, 0, {12, 7, 3, 9, 19}},
      {499.0f, 0x400, false, 22, {12, 7, 9, 19}},
      {500.0f, 0xC00, false, 22, {12, 2}},
      {500.0f, 0xC00, false, 0, {12}},
      {600.0f, 0xC00, false, 22, {12, 2}},
  };
  CMap* map = LoadSampleMap();
  ASSERT_NE(map, nullptr);
  CRecordingMap graphical(m_Graphics.get(), map);
  CMapCamera camera(m_Graphics.get(), 128, 64);
  CMapRenderingOptions& options = GetSettings()->GetMapRenderingOptions();
  // Puts the counter distance at 300, so that the rows at height 100 lie below it and those from
  // 300 on lie at or above it.
  options.SetCounterDistance(300.0f);
  for (const SCase& c : cases)
  {
    SCOPED_TRACE("height " + std::to_string(c.height) + " mask " + std::to_string(c.mask));
    options.SetLayerMask(c.mask);
    // Reads the mask back first, so that a value changed by the settings is not mistaken for a
    // wrong choice of layers.
    ASSERT_EQ(options.GetVisibleLayers(), c.mask);
    options.SetAlwaysCounters(c.alwaysCounters);
    map->SetMapMode(c.mapMode);
    camera.SetHeight(c.height);
    graphical.drawn.clear();
    graphical.Draw(&camera, nullptr);
    EXPECT_EQ(graphical.drawn, c.layers);
  }
  map->SetMapMode(0);
}

TEST_F(TorGraphicalMapTest, PlacingHangsTheObjectUnderItsProvinceAndMarksTheObjectsMoved)
{
  CMap* map = LoadSampleMap();
  ASSERT_NE(map, nullptr);
  CTorGraphicalMap graphical(m_Graphics.get(), map);
  C3dObject object;
  // An id without entry places nothing.
  for (int32_t id : {0, -1, map->GetProvinceCount() + 1})
  {
    EXPECT_EQ(graphical.PlaceObjectAtProvince(id, &object, true), nullptr);
    EXPECT_EQ(object.GetParent(), nullptr);
    EXPECT_FALSE(graphical.HaveObjectsMoved());
  }
  // m[3][1] is the vertical part of the translation. It is still 0 although a raise was asked for
  // three times, so a refused placement does not touch the object's matrix.
  EXPECT_EQ(object.GetLocalMatrix().m[3][1], 0.0f);

  // A successful placement returns the map itself, a refused one null. The second call needs no
  // Detach before it: the object leaves province 2 when it is hung under province 3.
  EXPECT_EQ(graphical.PlaceObjectAtProvince(2, &object, true), &graphical);
  EXPECT_EQ(graphical.PlaceObjectAtProvince(3, &object, true), &graphical);
  // Each raise adds 1; the object follows the province it was placed on last.
  EXPECT_EQ(object.GetLocalMatrix().m[3][1], 2.0f);
  EXPECT_EQ(object.GetParent(), &graphical.GetProvinceObject(3)->GetProvinceObject());
  EXPECT_EQ(graphical.GetProvinceObject(2)->GetProvinceObject().GetFirstChild(), nullptr);
  EXPECT_TRUE(graphical.HaveObjectsMoved());
  CMapCamera camera(m_Graphics.get(), 128, 64);
  // The moved mark stays set until the map is rendered, which clears it.
  graphical.Render(&camera, nullptr);
  EXPECT_FALSE(graphical.HaveObjectsMoved());
  // Takes the local object out of the province's tree while both still exist.
  object.Detach();
}

TEST_F(TorGraphicalMapTest, TheGroundIsRaisedOnLandAndTheSmoothedHeightIsTheMeanOfNine)
{
  CMap* map = LoadSampleMap();
  ASSERT_NE(map, nullptr);
  CTorGraphicalMap graphical(m_Graphics.get(), map);
  // A coastal pixel: land with sea among its eight neighbours.
  int32_t coastX = -1, coastY = -1, seaAround = 0;
  // The outermost pixels of the 128 by 64 map are left out, so that all eight neighbours can be
  // read. Both loops stop at the first match, as coastX is then no longer negative.
  for (int32_t y = 1; y < 63 && coastX < 0; ++y)
    for (int32_t x = 1; x < 127 && coastX < 0; ++x)
    {
      if (map->IsWaterAt(x, y))
        continue;
      // The centre is counted in the loop as well but is land and adds 0, so the sum is the number
      // of sea neighbours, from 0 to 8.
      int32_t sea = 0;
      for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx)
          sea += map->IsWaterAt(x + dx, y + dy) ? 1 : 0;
      if (sea > 0)
      {
        coastX = x;
        coastY = y;
        seaAround = sea;
      }
    }
  ASSERT_GE(coastX, 0) << "the sample world has a coast";
  EXPECT_FLOAT_EQ(graphical.GetGroundHeight(static_cast<float>(coastX), static_cast<float>(coastY)), 0.02f);
  // A point just short of the next pixel still reads its own pixel; the centre offset takes it over.
  EXPECT_FLOAT_EQ(graphical.GetGroundHeightAt(coastX + 0.99f, static_cast<float>(coastY)),
                  graphical.GetGroundHeight(static_cast<float>(coastX), static_cast<float>(coastY)));
  // Land counts 0.02 and sea 0 in the mean over the pixel and its eight neighbours. With three sea
  // neighbours that is 0.02 × 6 / 9, about 0.0133.
  EXPECT_FLOAT_EQ(graphical.GetSmoothedGroundHeight(coastX, coastY), 0.02f * static_cast<float>(9 - seaAround) / 9.0f);
}
