// The shore waves' vertices and buffers: each wave's corners from its type, its end points and its place in its
// quad's list, one buffer a quad with waves, and the index buffer every quad draws with.
#include "graphics/beachmanager.h"

#include "log/logcategories.h"
#include "source/graphics/samplemap.h"
#include "support/recordinglog.h"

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
