// The shore waves' vertices and buffers: each wave's corners from its type, its end points and its place in its
// quad's list, one buffer a quad with waves, and the index buffer every quad draws with.
#include "graphics/beachmanager.h"

#include "log/logcategories.h"
#include "source/graphics/samplemap.h"
#include "support/recordinglog.h"
#include "graphics/provincemanager.h"
#include "ingame/mapcamera.h"
#include "map/map.h"
#include "scene/renderview.h"
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
using Corners = std::vector<SWaveVertex>;

Corners VerticesOf(const SShoreWave& wave, size_t position)
{
  // The wave takes the given place in its list; the ones before it are plain ones elsewhere.
  std::vector<SShoreWave> waves(position, SShoreWave{0, 0, 0, 0, 0, 0, 0});
  waves.push_back(wave);
  std::vector<SWaveVertex> vertices;
  BuildWaveVertices(waves, 25, 25, vertices);
  return Corners(vertices.end() - 4, vertices.end());
}

class BeachManagerTest : public SampleMapTest
{
};
} // namespace

TEST(WaveVerticesTest, CornersFollowTheTypeTheEndPointsAndTheListPlace)
{
  struct SCase
  {
    const char* name;
    SShoreWave wave;
    size_t position;
    Corners expected;
  };
  const SCase cases[] = {
      {"plain wave at the centre", {25, 25, 0, 0, 0, 0, 0}, 1, {{-1, 0, 0, 0}, {-1, 2, 0, 100}, {1, 2, 100, 100}, {1, 0, 100, 0}}},
      {"first of its list: shifted coordinates",
       {25, 25, 0, 0, 0, 0, 0},
       0,
       {{-1, 0, 10, 10}, {-1, 2, 10, 110}, {1, 2, 110, 110}, {1, 0, 110, 10}}},
      {"every fourth is shifted", {25, 25, 0, 0, 0, 0, 0}, 4, {{-1, 0, 10, 10}, {-1, 2, 10, 110}, {1, 2, 110, 110}, {1, 0, 110, 10}}},
      // Away from the centre; the end points move corners 0 and 3.
      {"corner wave moves its first and last corner",
       {28, 23, 9, -0.5f, 0, 0.5f, 0},
       1,
       {{4, -4, 0, 0}, {6, -5, 50, 50}, {6, -5, 50, 50}, {8, -4, 100, 0}}},
      // The first two corners move.
      {"edge wave moves its first two corners",
       {25, 25, 3, -0.5f, 0, 0.5f, 0},
       1,
       {{-2, 0, 100, 0}, {2, 0, 0, 0}, {1, 2, 0, 100}, {1, 2, 100, 100}}},
      // Both of the first two corners move by the first end point.
      {"end wave moves its first two corners alike",
       {25, 25, 5, 0.5f, 0, 0.5f, 0.5f},
       1,
       {{2, 0, 100, 0}, {2, 0, 0, 0}, {-1, 2, 0, 100}, {1, 2, 100, 100}}},
      // 0.825 in hundredths truncates to 82; the shifted set of this category goes to 0.6.
      {"diagonal wave's shifted coordinates truncate",
       {25, 25, 29, 0, 0, 0, 0},
       0,
       {{0, 1, 10, 10}, {-1, 2, 10, 55}, {-2, 2, 60, 82}, {0, 0, 60, 10}}},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(VerticesOf(c.wave, c.position), c.expected) << c.name;
}

TEST_F(BeachManagerTest, QuadsWithWavesGetTheirBufferAndShareOneIndexBuffer)
{
  CBeachManager manager(m_Graphics.get(), 50, 50, 3, 2);
  const std::vector<SShoreWave> waves = {{60, 70, 7, 0, 0.5f, 0, 0.5f}, {61, 70, 35, -0.5f, -0.5f, -0.5f, -0.5f},
                                         {62, 71, 14, 0.5f, 0, 0.5f, 0}};
  for (const SShoreWave& wave : waves)
    manager.AddShoreWave(4, wave);
  manager.AddShoreWave(6, waves[0]);
  manager.CreateWaves();

  for (int32_t quad : {0, 1, 2, 3, 5, 6, -1})
    EXPECT_EQ(manager.GetWaveBuffer(quad), nullptr) << quad;
  const CPrimitivesContainer* buffer = manager.GetWaveBuffer(4);
  ASSERT_NE(buffer, nullptr);
  ASSERT_EQ(buffer->GetVertexCount(), 12);
  EXPECT_TRUE(buffer->IsManaged());
  // Quad 4 is column 1, row 1: its centre is (75, 75).
  std::vector<SWaveVertex> expected;
  BuildWaveVertices(waves, 75, 75, expected);
  void* data = nullptr;
  ASSERT_EQ(buffer->GetVertexBuffer()->Lock(0, 0, &data, D3DLOCK_READONLY), D3D_OK);
  std::vector<SWaveVertex> written(12);
  std::memcpy(written.data(), data, sizeof(SWaveVertex) * 12);
  buffer->GetVertexBuffer()->Unlock();
  EXPECT_EQ(written, expected);

  const CPrimitivesContainer& indices = manager.GetSharedIndices();
  ASSERT_EQ(indices.GetIndexCount(), 30000);
  ASSERT_EQ(indices.GetIndexBuffer()->Lock(0, 0, &data, D3DLOCK_READONLY), D3D_OK);
  const auto* index = static_cast<const uint16_t*>(data);
  const std::vector<uint16_t> first(index, index + 12);
  const std::vector<uint16_t> last(index + 29994, index + 30000);
  indices.GetIndexBuffer()->Unlock();
  EXPECT_EQ(first, (std::vector<uint16_t>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}));
  EXPECT_EQ(last, (std::vector<uint16_t>{19996, 19997, 19998, 19998, 19999, 19996}));
  EXPECT_NE(manager.GetVertexDeclaration(), nullptr);
}

TEST(BeachManagerListTest, WavesPastTheSharedIndicesAreLoggedEachTime)
{
  CBeachManager manager(nullptr, 50, 50, 2, 1);
  RecordingLog log({LOG_ERROR});
  for (size_t k = 0; k < CBeachManager::LONG_LIST; ++k)
    manager.AddShoreWave(0, {1, 2, 0, 0, 0, 0, 0});
  EXPECT_TRUE(log.Lines().empty());
  manager.AddShoreWave(0, {3, 4, 0, 0, 0, 0, 0});
  // A shorter list logs too once the longest is past the limit.
  manager.AddShoreWave(1, {5, 6, 0, 0, 0, 0, 0});
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0].text, "To many wave pixels. x= 3 y= 4 max=5001\n");
  EXPECT_EQ(log.Lines()[1].text, "To many wave pixels. x= 5 y= 6 max=5001\n");
  EXPECT_EQ(manager.GetBeachRecords(0).size(), 5001u);
}

// A wave of a shape the table does not hold (from a damaged cache) is left out with one Error line; the first and
// the last shape go in.
TEST(BeachManagerListTest, AWaveOfAnUnknownShapeIsLeftOut)
{
  CBeachManager manager(nullptr, 50, 50, 2, 1);
  RecordingLog log({LOG_ERROR});
  const std::pair<int32_t, bool> cases[] = {{-1, false}, {0, true}, {51, true}, {52, false}, {1000, false}};
  for (const auto& [type, kept] : cases)
  {
    const size_t before = manager.GetBeachRecords(1).size();
    const size_t lines = log.Lines().size();
    manager.AddShoreWave(1, {7, 8, type, 0, 0, 0, 0});
    EXPECT_EQ(manager.GetBeachRecords(1).size(), before + (kept ? 1 : 0)) << type;
    EXPECT_EQ(log.Lines().size(), lines + (kept ? 0 : 1)) << type;
  }
  EXPECT_EQ(log.Lines()[0].text, "The wave at x= 7 y= 8 has the shape -1, not one of 0 to 51; it is left out.\n");
}

// World creation turns every quad's waves into its buffer, whether the quads were built or read from the cache.
TEST_F(BeachManagerTest, WorldCreationMakesTheBuffersOfEveryQuadWithWaves)
{
  CMap* map = LoadSampleMap();
  ASSERT_NE(map, nullptr);
  for (int start = 0; start < 2; ++start)
  {
    CProvinceManager provinces(m_Graphics.get(), map, Layers());
    provinces.CreateWorld(nullptr);
    const CBeachManager* beaches = provinces.GetBeachManager();
    ASSERT_NE(beaches, nullptr);
    int32_t withWaves = 0;
    for (int32_t k = 0; k < provinces.GetQuadCount(); ++k)
    {
      const size_t waves = beaches->GetBeachRecords(k).size();
      const CPrimitivesContainer* buffer = beaches->GetWaveBuffer(k);
      EXPECT_EQ(buffer != nullptr ? buffer->GetVertexCount() : 0, static_cast<int32_t>(4 * waves)) << start << " " << k;
      withWaves += waves > 0;
    }
    EXPECT_GT(withWaves, 0) << start;
  }
}

// A frame's waves: the technique and the mask texture by the camera's height against the map's sheet height
// (500), the shared values once, then each visible quad with waves under its own matrices, in the order given;
// a quad without waves is passed over.
TEST_F(BeachManagerTest, DrawWavesDrawsTheVisibleQuadsWithWaves)
{
  // Four different pictures as the shore textures, so that the record tells them apart.
  const char* pictures[4] = {"a.tga", "clear.tga", "column.tga", "frames.tga"};
  std::filesystem::create_directories(m_Root / "pictures" / "map" / "terrain");
  for (size_t k = 0; k < 4; ++k)
    std::filesystem::copy_file(std::filesystem::path(KESTREL_FIXTURES_DIR) / "gfx" / "textures" / "gfx" / pictures[k],
                               m_Root / "pictures" / std::filesystem::path("map") / CBeachManager::SHORE_TEXTURES[k]);
  CMap* map = LoadSampleMap();
  ASSERT_NE(map, nullptr);
  CProvinceManager provinces(m_Graphics.get(), map, Layers());
  provinces.CreateWorld(nullptr);
  const CBeachManager* beaches = provinces.GetBeachManager();
  ASSERT_NE(beaches, nullptr);
  ID3DXEffect* effect = m_Graphics->GetEffectHandler().GetEffect(beaches->GetEffectHandle());
  ASSERT_NE(effect, nullptr) << "FX/beach.fx";
  std::string texture[4];
  for (size_t k = 0; k < 4; ++k)
  {
    IDirect3DBaseTexture9* loaded = m_Graphics->GetTextureHandler().GetTexture(beaches->GetShoreTexture(k));
    ASSERT_NE(loaded, nullptr) << CBeachManager::SHORE_TEXTURES[k];
    texture[k] = RecordedName(loaded);
  }
  // Quad 4 has no waves; quads 1 and 0 have.
  ASSERT_EQ(beaches->GetWaveBuffer(4), nullptr);
  const CPrimitivesContainer* first = beaches->GetWaveBuffer(1);
  const CPrimitivesContainer* second = beaches->GetWaveBuffer(0);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  CMapCamera camera(m_Graphics.get(), map->GetWidth(), map->GetHeight());
  CRenderView view;
  auto draw = [&](float height)
  {
    camera.SetHeight(height);
    m_BackEnd.record->Clear();
    m_Graphics->GetDevice()->BeginScene();
    beaches->DrawWaves(provinces, &camera, &view, {1, 4, 0});
    m_Graphics->GetDevice()->EndScene();
    std::vector<std::string> lines = m_BackEnd.LinesStartingWith(
        {"SetVertexDeclaration", "SetTechnique", "SetTexture(#", "SetFloat", "SetMatrix", "CommitChanges",
         "DrawIndexedPrimitive", "EndPass", "End("});
    // The effect is named by its number in the record, which its technique line gives; the matrices' values are
    // not what is tested here.
    std::string id;
    for (const std::string& line : lines)
      if (line.rfind("SetTechnique(", 0) == 0)
        id = line.substr(13, line.find(',') - 13);
    for (std::string& line : lines)
    {
      if (line.rfind("SetMatrix", 0) == 0)
        line = line.substr(0, line.find(", ("));
      if (!id.empty())
        for (size_t at = line.find(id + ")"); at != std::string::npos; at = line.find(id + ")"))
          line.replace(at, id.size(), "#fx");
      if (!id.empty())
        for (size_t at = line.find(id + ","); at != std::string::npos; at = line.find(id + ","))
          line.replace(at, id.size(), "#fx");
    }
    return lines;
  };
  auto expected = [&](const char* technique, const std::string& mask)
  {
    std::vector<std::string> lines = {"SetVertexDeclaration(" + RecordedName(beaches->GetVertexDeclaration()) + ")",
                                      std::string("SetTechnique(#fx, ") + technique + ")",
                                      "SetMatrix(#fx, ViewMatrix", "SetMatrix(#fx, ProjectionMatrix",
                                      "SetTexture(#fx, tex0, " + texture[0] + ")", "SetTexture(#fx, tex1, " + mask + ")",
                                      "SetTexture(#fx, tex2, " + texture[2] + ")", "SetFloat(#fx, vTime, 0)",
                                      "SetFloat(#fx, vWaterHeight, 0.31)"};
    for (const CPrimitivesContainer* buffer : {first, second})
    {
      const int32_t waves = buffer->GetVertexCount() / 4;
      lines.insert(lines.end(), {"SetMatrix(#fx, WorldMatrix", "SetMatrix(#fx, AbsoluteWorldMatrix", "CommitChanges(#fx)",
                                 "DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, " + std::to_string(4 * waves) + ", 0, " +
                                     std::to_string(2 * waves) + ")"});
    }
    lines.insert(lines.end(), {"EndPass(#fx)", "End(#fx)"});
    return lines;
  };
  EXPECT_EQ(draw(500.0f), expected("BeachShader", texture[1])) << "a camera at the sheet's height is below it";
  EXPECT_EQ(draw(501.0f), expected("BeachShaderColor", texture[3]));
}

// Reloading reads the four shore textures again into their handles and compiles the beach effect again.
TEST_F(BeachManagerTest, ReloadingReadsTheShoreTexturesAndTheEffectAgain)
{
  std::filesystem::create_directories(m_Root / "pictures" / "map" / "terrain");
  for (const char* name : CBeachManager::SHORE_TEXTURES)
    std::filesystem::copy_file(std::filesystem::path(KESTREL_FIXTURES_DIR) / "gfx" / "textures" / "gfx" / "a.tga",
                               m_Root / "pictures" / std::filesystem::path("map") / name);
  CBeachManager manager(m_Graphics.get(), 50, 50, 3, 2);
  TextureHandler& textures = m_Graphics->GetTextureHandler();
  auto names = [&]
  {
    std::vector<std::string> all;
    for (size_t k = 0; k < 4; ++k)
      all.push_back(RecordedName(textures.GetTexture(manager.GetShoreTexture(k))));
    return all;
  };
  const std::vector<std::string> before = names();
  ID3DXEffect* effect = m_Graphics->GetEffectHandler().GetEffect(manager.GetEffectHandle());
  ASSERT_NE(effect, nullptr);
  effect->AddRef();

  manager.ReloadEffect();
  const std::vector<std::string> after = names();
  for (size_t k = 0; k < 4; ++k)
  {
    EXPECT_NE(after[k], "null") << k;
    EXPECT_NE(after[k], before[k]) << k;
    EXPECT_EQ(textures.GetReferenceCount(manager.GetShoreTexture(k)), 1) << k;
  }
  ID3DXEffect* reloaded = m_Graphics->GetEffectHandler().GetEffect(manager.GetEffectHandle());
  EXPECT_NE(reloaded, nullptr);
  EXPECT_NE(reloaded, effect);
  effect->Release();
}
