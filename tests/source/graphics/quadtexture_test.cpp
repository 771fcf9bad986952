// The quads' terrain offset textures: the texels drawn from the terrain around each land pixel, their files in
// the map's cache and the textures loaded from them, again after a device reset.
#include "graphics/quadtexture.h"

#include "graphics/provincemanager.h"
#include "log/logcategories.h"
#include "source/graphics/samplemap.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <array>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <sys/resource.h>
#include <vector>

namespace
{
using Texel = std::array<int, 4>;
constexpr int MAP_HEIGHT = 4;
constexpr int FREE = 0xFF;

// Priorities of a 6 x 4 map; -1 has none; the pixel (5, 1) is water.
const int PRIORITIES[MAP_HEIGHT][6] = {
    {1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}, {13, 14, -1, 16, 17, 18}, {19, 20, 21, 22, 23, 24}};

STexelTerrain TerrainAt(int32_t x, int32_t y)
{
  if (x < 0 || y < 0 || x >= 6 || y >= MAP_HEIGHT)
    return {};
  return {PRIORITIES[y][x], x == 5 && y == 1};
}

// The land box (1, 1, 3, 2): texel (i, j) is map pixel (i - 1, j - 1).
const STexturePlacement PLACEMENT = PlaceTexture(1, 1, 3, 2);

struct STexels
{
  std::vector<uint8_t> bytes;
  Texel At(int i, int j) const
  {
    const size_t at = (static_cast<size_t>(j) * static_cast<size_t>(PLACEMENT.sizeX) + static_cast<size_t>(i)) * 4;
    return {bytes[at], bytes[at + 1], bytes[at + 2], bytes[at + 3]};
  }
};

STexels Draw(const std::vector<CPoint<int32_t>>& pixels, int32_t textureCount = 256)
{
  SProvinceTextureRecord record;
  record.entries = pixels;
  return {DrawTerrainOffsetTexels(PLACEMENT, {record}, textureCount, MAP_HEIGHT, TerrainAt)};
}

class QuadTextureTest : public SampleMapTest
{
protected:
  std::filesystem::path TextureFile(const CMap* map, int32_t quad) const
  {
    return m_Root / "user" /
           CProvinceManager::GetQuadTexturePath(CProvinceManager::GetQuadTextureFolder(map->GetCacheFolder()), quad)
               .GetBuffer();
  }
  static std::vector<std::string> Screens(const RecordingLog& log)
  {
    std::vector<std::string> screens;
    for (const SLoggedLine& line : log.Lines())
      if (line.text.rfind("Load text  Creating texture", 0) == 0)
        screens.push_back(line.text.substr(11, line.text.size() - 12));
    return screens;
  }
  static std::set<int32_t> Textured(const CProvinceManager& manager)
  {
    std::set<int32_t> quads;
    for (int32_t k = 0; k < manager.GetQuadCount(); ++k)
      if (manager.GetQuad(k).Texture != nullptr)
        quads.insert(k);
    return quads;
  }
};
} // namespace

TEST(QuadTexelsTest, ThePlacementGrowsTheLandBoxByTwo)
{
  EXPECT_EQ(PlaceTexture(10, 20, 30, 40), (STexturePlacement{8, 18, 34, 44}));
  EXPECT_EQ(Draw({}).bytes, std::vector<uint8_t>(7 * 6 * 4, FREE));
}

TEST(QuadTexelsTest, APixelWritesItsOwnAndItsNeighboursTerrainAndSpreadsIt)
{
  // Map pixel (2, 1): own 9, lower left (1, 2) 14, left (1, 1) 8, lower (2, 2) none, so its own 9.
  const STexels texels = Draw({{2, 1}});
  const Texel value = {9, 14, 8, 9};
  for (int j = 0; j < 6; ++j)
    for (int i = 0; i < 7; ++i)
    {
      const bool reached = i >= 2 && i <= 4 && j >= 1 && j <= 3;
      EXPECT_EQ(texels.At(i, j), (reached ? value : Texel{FREE, FREE, FREE, FREE})) << i << " " << j;
    }
}

TEST(QuadTexelsTest, NeighboursThatAreNotTakenCountAsThePixel)
{
  struct SCase
  {
    const char* name;
    CPoint<int32_t> pixel;
    int32_t textureCount;
    Texel expected;
  };
  const SCase cases[] = {
      // Column 1: x - 1 is not above 0, so no left or lower-left neighbour.
      {"first column but one", {1, 1}, 256, {8, 8, 8, 14}},
      // The last row has no lower neighbours.
      {"last row", {3, 3}, 256, {22, 22, 21, 22}},
      // Without a priority the pixel counts as 2, and so do its neighbours without one.
      {"no priority", {2, 2}, 256, {2, 20, 14, 21}},
      // 256 / 13 is 19: a priority of 3 is 57.
      {"thirteen textures", {2, 0}, 13, {3 * 19, 8 * 19, 2 * 19, 9 * 19}},
  };
  for (const SCase& c : cases)
  {
    const STexels texels = Draw({c.pixel}, c.textureCount);
    EXPECT_EQ(texels.At(c.pixel.x + 1, c.pixel.y + 1), c.expected) << c.name;
  }
}

TEST(QuadTexelsTest, WaterWritesNothingAndSpreadingNeverOverwrites)
{
  EXPECT_EQ(Draw({{5, 1}}).bytes, std::vector<uint8_t>(7 * 6 * 4, FREE));

  // (2, 1) then (3, 1): each keeps its own texel; the texels both reach keep the first one's values.
  const STexels pair = Draw({{2, 1}, {3, 1}});
  const Texel first = {9, 14, 8, 9};
  const Texel second = {10, 10, 9, 16};
  EXPECT_EQ(pair.At(3, 2), first);
  EXPECT_EQ(pair.At(4, 2), second);
  EXPECT_EQ(pair.At(4, 1), first);
  EXPECT_EQ(pair.At(5, 1), second);

  // A pixel on the texture's second row does not spread into its first; one outside the box is clamped in.
  const STexels edge = Draw({{1, 0}});
  EXPECT_EQ(edge.At(2, 1), (Texel{2, 2, 2, 8}));
  EXPECT_EQ(edge.At(2, 0), (Texel{FREE, FREE, FREE, FREE}));
  EXPECT_EQ(edge.At(1, 2), (Texel{2, 2, 2, 8}));
  const STexels outside = Draw({{-5, 9}});
  EXPECT_EQ(outside.At(0, 5), (Texel{2, 2, 2, 2}));
}

// Only unset neighbours take the value, in one channel; a step up to row 0 or left to column 0 writes nothing,
// nor one past the last row and column.
TEST(QuadTexelsTest, TheFillReachesOnlyUnsetNeighboursInsideTheImage)
{
  struct SCase
  {
    int32_t x;
    int32_t y;
    std::vector<std::pair<int32_t, int32_t>> filled;
  };
  const SCase cases[] = {{0, 0, {{0, 1}, {1, 0}, {1, 1}}},
                         {3, 3, {{2, 2}, {2, 3}, {3, 2}}},
                         {2, 1, {{1, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}}},
                         {1, 2, {{1, 1}, {2, 1}, {2, 2}, {1, 3}, {2, 3}}}};
  for (const SCase& c : cases)
  {
    std::vector<uint8_t> texels(4 * 4 * 4, FREE);
    // A neighbour already set keeps its value.
    texels[(1 * 4 + 1) * 4 + 2] = 7;
    FillUnsetNeighbours(texels.data(), c.x, c.y, 4, 4, 40, 2);
    for (int32_t y = 0; y < 4; ++y)
      for (int32_t x = 0; x < 4; ++x)
        for (int32_t channel = 0; channel < 4; ++channel)
        {
          const bool filled = channel == 2 && std::find(c.filled.begin(), c.filled.end(), std::pair(x, y)) != c.filled.end();
          const uint8_t expected = channel == 2 && x == 1 && y == 1 ? 7 : filled ? 40 : FREE;
          EXPECT_EQ(texels[static_cast<size_t>((y * 4 + x) * 4 + channel)], expected)
              << c.x << "," << c.y << ": " << x << "," << y << " channel " << channel;
        }
  }
}

// The first start draws a file for every quad with land and loads it; the next start loads the files without
// drawing, a missing file is drawn again, and after a device reset the textures come back from the files.
TEST_F(QuadTextureTest, TexturesAreDrawnOnceAndLoadedFromTheirFiles)
{
  CMap* map = LoadSampleMap();
  ASSERT_NE(map, nullptr);
  std::set<int32_t> drawn;
  std::vector<uint8_t> firstFile;
  {
    RecordingLog log;
    CProvinceManager manager(m_Graphics.get(), map, Layers());
    manager.CreateWorld(nullptr);
    drawn = Textured(manager);
    ASSERT_FALSE(drawn.empty());
    std::vector<std::string> expected;
    for (int32_t k : drawn)
    {
      expected.push_back("Creating texture for Quad " + std::to_string(k));
      const CTerrainQuad& quad = manager.GetQuad(k);
      D3DSURFACE_DESC desc{};
      ASSERT_EQ(quad.Texture->GetLevelDesc(0, &desc), D3D_OK);
      EXPECT_EQ(static_cast<int32_t>(desc.Width), quad.TextureRect.width + 4) << k;
      EXPECT_EQ(static_cast<int32_t>(desc.Height), quad.TextureRect.height + 4) << k;
      EXPECT_EQ(quad.TexturePlacement, PlaceTexture(quad.TextureRect.x0, quad.TextureRect.y0, quad.TextureRect.width,
                                                    quad.TextureRect.height));
      EXPECT_TRUE(std::filesystem::exists(TextureFile(map, k))) << k;
    }
    EXPECT_EQ(Screens(log), expected);
    std::ifstream in(TextureFile(map, *drawn.begin()), std::ios::binary);
    firstFile.assign(std::istreambuf_iterator<char>(in), {});
  }
  {
    RecordingLog log;
    CProvinceManager manager(m_Graphics.get(), map, Layers());
    manager.CreateWorld(nullptr);
    EXPECT_EQ(Textured(manager), drawn);
    EXPECT_TRUE(Screens(log).empty());

    manager.OnLostDevice();
    EXPECT_TRUE(Textured(manager).empty());
    manager.OnResetDevice();
    EXPECT_EQ(Textured(manager), drawn);
    EXPECT_TRUE(Screens(log).empty());
  }
  std::filesystem::remove(TextureFile(map, *drawn.begin()));
  {
    RecordingLog log;
    CProvinceManager manager(m_Graphics.get(), map, Layers());
    manager.CreateWorld(nullptr);
    EXPECT_EQ(Textured(manager), drawn);
    EXPECT_EQ(Screens(log), std::vector<std::string>{"Creating texture for Quad " + std::to_string(*drawn.begin())});
    std::ifstream in(TextureFile(map, *drawn.begin()), std::ios::binary);
    EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), firstFile);
  }
}

TEST_F(QuadTextureTest, AFileThatCannotBeReadLeavesTheQuadWithoutTexture)
{
  CMap* map = LoadSampleMap();
  ASSERT_NE(map, nullptr);
  int32_t damaged = -1;
  {
    CProvinceManager manager(m_Graphics.get(), map, Layers());
    manager.CreateWorld(nullptr);
    ASSERT_FALSE(Textured(manager).empty());
    damaged = *Textured(manager).begin();
  }
  std::filesystem::resize_file(TextureFile(map, damaged), 100);
  RecordingLog log({LOG_ERROR});
  CProvinceManager manager(m_Graphics.get(), map, Layers());
  manager.CreateWorld(nullptr);
  EXPECT_EQ(manager.GetQuad(damaged).Texture, nullptr);
  EXPECT_EQ(log.TrimmedTexts(LOG_ERROR),
            std::vector<std::string>{"failed read quad tex for quad " + std::to_string(damaged)});

  // Once the map's caches are out of date, every file is drawn again, the damaged one too.
  std::filesystem::remove(m_Root / "user" / map->GetCacheTimePath().GetBuffer());
  CProvinceManager again(m_Graphics.get(), map, Layers());
  again.CreateWorld(nullptr);
  EXPECT_NE(again.GetQuad(damaged).Texture, nullptr);
  EXPECT_GT(std::filesystem::file_size(TextureFile(map, damaged)), 100u);
}

// A disc that fills up while the files are written (files may not grow past 64 bytes): each quad's failure is
// logged, no part of a file is left to be taken for the whole, and the quads show what was drawn; the next
// start draws every file again, and finds no cache of the map damaged.
TEST_F(QuadTextureTest, AFileThatCannotBeWrittenIsNotLeftAndIsDrawnAtTheNextStart)
{
  CMap* map = LoadSampleMap();
  ASSERT_NE(map, nullptr);
  std::set<int32_t> drawn;
  {
    RecordingLog log({LOG_ERROR});
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit full{64, limit.rlim_max};
    // A write past the limit fails instead of ending the program.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    CProvinceManager manager(m_Graphics.get(), map, Layers());
    manager.CreateWorld(nullptr);
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previous);
    drawn = Textured(manager);
    ASSERT_FALSE(drawn.empty());
    std::vector<std::string> expected;
    for (int32_t k : drawn)
    {
      const CString path = CProvinceManager::GetQuadTexturePath(
          CProvinceManager::GetQuadTextureFolder(map->GetCacheFolder()), k);
      expected.push_back(std::string("CreateTerrainOffsetTexture: ") + path.GetBuffer() +
                         " could not be written for quad " + std::to_string(k));
      EXPECT_FALSE(std::filesystem::exists(TextureFile(map, k))) << k;
    }
    // The quads' mesh cache fails alike and says so; no file is read back half written.
    std::vector<std::string> textures;
    for (const std::string& line : log.TrimmedTexts(LOG_ERROR))
    {
      if (line.starts_with("CreateTerrainOffsetTexture"))
        textures.push_back(line);
      EXPECT_EQ(line.find("failed read"), std::string::npos) << line;
    }
    EXPECT_EQ(textures, expected);
  }
  RecordingLog log({LOG_ERROR});
  CProvinceManager manager(m_Graphics.get(), map, Layers());
  manager.CreateWorld(nullptr);
  EXPECT_EQ(Textured(manager), drawn);
  EXPECT_EQ(log.TrimmedTexts(LOG_ERROR), std::vector<std::string>{});
  for (int32_t k : drawn)
    EXPECT_TRUE(std::filesystem::exists(TextureFile(map, k))) << k;
}
