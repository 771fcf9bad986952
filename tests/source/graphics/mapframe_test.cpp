// The frame's map draw on the recording device: which passes run, in which order, under the visible layers and
// the camera height, and the name-set selector it leaves for the graphical map.
#include "graphics/provincemanager.h"

#include "config/settings.h"
#include "graphics/torgraphicalmap.h"
#include "ingame/mapcamera.h"
#include "map/map.h"
#include "scene/renderview.h"
#include "source/graphics/samplemap.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace
{
class MapFrameTest : public SampleMapTest
{
protected:
  void TearDown() override
  {
    GetSettings()->GetMapRenderingOptions().SetMode(m_SavedMode);
    SampleMapTest::TearDown();
  }
  // The techniques of one frame's map draw, in order.
  std::vector<std::string> Techniques(CProvinceManager& provinces, CMapCamera& camera)
  {
    provinces.UpdateVisibleQuads(&camera, &m_View, true);
    m_BackEnd.record->Clear();
    m_Graphics->GetDevice()->BeginScene();
    provinces.RenderView(&camera, &m_View);
    m_Graphics->GetDevice()->EndScene();
    std::vector<std::string> techniques;
    for (const std::string& line : m_BackEnd.LinesStartingWith({"SetTechnique("}))
      techniques.push_back(line.substr(line.find(", ") + 2, line.size() - line.find(", ") - 3));
    return techniques;
  }
  int32_t m_SavedMode = GetSettings()->GetMapRenderingOptions().GetMode();
  CRenderView m_View;
};
} // namespace

// The sample map's border cutoff is 500: a camera at it draws no province border; bit 7 draws the rivers.
TEST_F(MapFrameTest, ThePassesFollowTheLayersAndTheBorderCutoff)
{
  struct SCase
  {
    float height;
    uint32_t mask;
    std::vector<std::string> techniques;
  };
  const uint32_t ALL = 0xFFFFFFFFu;
  // The sea goes first, under the land; near and in the graphical mode with the map-mode colours.
  const char* water = "WaterNearColor";
  // The rivers after the land, before the borders.
  const char* river = "RiverShader";
  const SCase cases[] = {
      {330.0f, ALL,
       {water, "TerrainShader_Graphical", "BeachShader_Graphical", river, "TerrainShader_Border", "BeachShader",
        "WaterBorderShader"}},
      {499.0f, ALL,
       {water, "TerrainShader_Graphical", "BeachShader_Graphical", river, "TerrainShader_Border", "BeachShader",
        "WaterBorderShader"}},
      {500.0f, ALL,
       {water, "TerrainShader_Graphical", "BeachShader_Graphical", river, "BeachShader", "WaterBorderShader"}},
      {330.0f, ALL & ~0x2u,
       {water, "TerrainShader_Graphical", "BeachShader_Graphical", river, "BeachShader", "WaterBorderShader"}},
      {330.0f, ALL & ~0x200u,
       {water, "TerrainShader_Graphical", "BeachShader_Graphical", river, "TerrainShader_Border", "BeachShader"}},
      {330.0f, ALL & ~0x80u,
       {water, "TerrainShader_Graphical", "BeachShader_Graphical", "TerrainShader_Border", "BeachShader",
        "WaterBorderShader"}},
      {330.0f, ALL & ~0x100u,
       {"TerrainShader_Graphical", "BeachShader_Graphical", river, "TerrainShader_Border", "BeachShader",
        "WaterBorderShader"}},
  };
  CMap* map = LoadSampleMap();
  ASSERT_NE(map, nullptr);
  ASSERT_EQ(map->GetBorderCutoff(), 500.0f);
  CProvinceManager provinces(m_Graphics.get(), map, Layers());
  provinces.CreateWorld(nullptr);
  CMapCamera camera(m_Graphics.get(), map->GetWidth(), map->GetHeight());
  ASSERT_EQ(m_Graphics->GetCurrentView(), nullptr);
  for (const SCase& c : cases)
  {
    GetSettings()->GetMapRenderingOptions().SetLayerMask(c.mask);
    camera.SetHeight(c.height);
    EXPECT_EQ(Techniques(provinces, camera), c.techniques) << c.height << " " << std::hex << c.mask;
  }
  // What the pass draws reads its camera from the device's current view: the map's view.
  EXPECT_EQ(m_Graphics->GetCurrentView(), &m_View);
  // The frame leaves the depth test on, writes on, blending off and depth compared less-or-equal.
  const std::vector<std::string> last = m_BackEnd.LinesStartingWith({"SetRenderState"});
  ASSERT_GE(last.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(last.end() - 4, last.end()),
            (std::vector<std::string>{"SetRenderState(D3DRS_ZWRITEENABLE, 1)", "SetRenderState(D3DRS_ZENABLE, 1)",
                                      "SetRenderState(D3DRS_ALPHABLENDENABLE, 0)", "SetRenderState(D3DRS_ZFUNC, 4)"}));

  // The water's technique: far above a sheet height (not at it), simple by the option, with the map-mode colours
  // in modes 0, 2, 14, 16 and 17.
  struct SWater
  {
    float height;
    int32_t mode;
    bool simple;
    const char* technique;
  };
  CMapRenderingOptions& options = GetSettings()->GetMapRenderingOptions();
  const bool simple = options.IsSimpleWater();
  options.SetLayerMask(ALL);
  const int32_t sheet = map->GetDefinition().terrainSheetHeights.front();
  for (const SWater& c : {SWater{1000.0f, 0, false, "WaterFarColor"}, SWater{330.0f, 3, false, "WaterNear"},
                          SWater{static_cast<float>(sheet), 3, false, "WaterNear"},
                          SWater{static_cast<float>(sheet) + 1.0f, 3, false, "WaterFar"},
                          SWater{330.0f, 3, true, "WaterSimple"}, SWater{1000.0f, 17, true, "WaterSimpleColor"}})
  {
    SCOPED_TRACE(c.technique);
    options.SetMode(c.mode);
    options.SetSimpleWater(c.simple);
    camera.SetHeight(c.height);
    EXPECT_EQ(Techniques(provinces, camera).front(), c.technique);
  }
  options.SetSimpleWater(simple);
}

// Half a texel in from each edge of the power-of-two texture; the near water's time within -100 and 0.
TEST(WaterPassValues, MinMaxUvAndTime)
{
  const std::array<float, 4> uv = CProvinceManager::WaterMinMaxUv(640, 480);
  EXPECT_FLOAT_EQ(uv[0], 0.5f / 1024);
  EXPECT_FLOAT_EQ(uv[1], 0.5f / 512);
  EXPECT_FLOAT_EQ(uv[2], 640.0f / 1024 - 0.5f / 1024);
  EXPECT_FLOAT_EQ(uv[3], 480.0f / 512 - 0.5f / 512);
  for (const auto& [seconds, time] : {std::pair{0.0, 0.0f}, std::pair{100.0, -100.0f}, std::pair{250.0, -50.0f},
                                      std::pair{100.5, -0.5f}})
    EXPECT_FLOAT_EQ(CProvinceManager::WaterTime(seconds), time) << seconds;
}

// The receivers of the shadow pass are the visible quads' beach strips and province meshes, each drawn through
// its indices under the quad's offset.
TEST_F(MapFrameTest, TheShadowReceiversAreTheVisibleQuadsBeachesAndProvinces)
{
  CMap* map = LoadSampleMap();
  ASSERT_NE(map, nullptr);
  CProvinceManager provinces(m_Graphics.get(), map, Layers());
  provinces.CreateWorld(nullptr);
  CMapCamera camera(m_Graphics.get(), map->GetWidth(), map->GetHeight());
  camera.SetHeight(330.0f);
  provinces.UpdateVisibleQuads(&camera, &m_View, true);
  provinces.RenderShadows(&camera, &m_View);
  size_t expected = 0;
  size_t offsets = 0;
  for (int32_t index : provinces.GetVisibleQuads())
  {
    const CTerrainQuad& quad = provinces.GetQuad(index);
    expected += quad.Meshes[3].GetVertexCount() > 0 && quad.Meshes[4].GetIndexCount() > 0 ? 1 : 0;
    expected += quad.Meshes[0].GetIndexCount() > 0 ? 1 : 0;
    ++offsets;
  }
  ASSERT_GT(expected, 0u);
  m_BackEnd.record->Clear();
  m_Graphics->GetDevice()->BeginScene();
  provinces.DrawShadowReceivers(nullptr);
  m_Graphics->GetDevice()->EndScene();
  EXPECT_EQ(m_BackEnd.LinesStartingWith({"DrawIndexedPrimitive("}).size(), expected);
  EXPECT_TRUE(m_BackEnd.LinesStartingWith({"DrawPrimitive("}).empty());
  EXPECT_EQ(m_BackEnd.LinesStartingWith({"SetTransform(D3DTS_WORLD"}).size(), offsets);
}

// The selector by height and map mode: close range 2, region labels up to 300, country labels from 880 and,
// outside the graphical look, above the first sheet height.
TEST_F(MapFrameTest, TheNameSetSelectorFollowsTheHeightAndTheMode)
{
  struct SCase
  {
    int32_t mode;
    float height;
    int32_t selector;
  };
  const SCase cases[] = {
      {0, 60.0f, 2}, {0, 300.0f, 1}, {0, 330.0f, 3}, {0, 700.0f, 3}, {0, 880.0f, 0}, {2, 500.0f, 3}, {2, 501.0f, 0},
  };
  CMap* map = LoadSampleMap();
  ASSERT_NE(map, nullptr);
  CTorGraphicalMap graphical(m_Graphics.get(), map);
  CMapCamera camera(m_Graphics.get(), map->GetWidth(), map->GetHeight());
  for (const SCase& c : cases)
  {
    GetSettings()->GetMapRenderingOptions().SetMode(c.mode);
    camera.SetHeight(c.height);
    graphical.SetNameSetSelector(-1);
    graphical.Render(&camera, &m_View);
    graphical.GetProvinceManager().RenderView(&camera, &m_View);
    EXPECT_EQ(graphical.GetNameSetSelector(), c.selector) << c.mode << " at " << c.height;
  }
}
