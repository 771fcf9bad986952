// Vertex-animated mesh assets: their text form and their binary cache.
#include "scene/animatedmeshasset.h"

#include "files/virtualfilesystem.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace
{
// Two frames of one triangle each; frame 1 moves the first vertex and its locator and has indices of its own.
const char* const TWO_FRAMES = R"(
version = 1.5
versionName = "first"
frames = 2
speed = 12.5
stance = "walk"
textureFile = "gfx/units/rifle.dds"
EffectStartFrame = 1
frame = {
  zora = {
    stance = 3
    noOfTriangles = 1
    noOfVertices = 3
    indices = { 0 1 2 }
    vertices = { 0 0 0 1 0 1 0 0 0
                 1 0 0 1 0 1 0 1 0
                 0 0 1 1 0 1 0 0 1 }
    locatorname = "muzzle"
    locatormatrix = { 1 0 0 0 0 1 0 0 0 0 1 0 5 6 7 1 }
    locatorname = "head"
    locatormatrix = { 2 0 0 0 0 2 0 0 0 0 2 0 0 1 0 1 }
  }
}
frame = {
  noOfTriangles = 1
  indices = { 2 1 0 }
  vertices = { 0 0.5 0 1 0 1 0 0 0
               1 0 0 1 0 1 0 1 0
               0 0 1 1 0 1 0 0 1 }
  locatorname = "muzzle"
  locatormatrix = { 1 0 0 0 0 1 0 0 0 0 1 0 5 6.5 7 1 }
  locatorname = "head"
  locatormatrix = { 2 0 0 0 0 2 0 0 0 0 2 0 0 1.5 0 1 }
}
)";

// The diagonal is scaled first and its last element then set back to 1, so that the matrix stays
// affine. Translated(0, 1, 0, 2) has the diagonal 2, 2, 2, 1 and the last row 0, 1, 0, 1, which is
// the "head" locator of frame 0.
Matrix4 Translated(float x, float y, float z, float scale = 1.0f)
{
  Matrix4 m;
  m.InitDiagonal(scale);
  m.m[3][3] = 1.0f;
  m.SetTranslation({x, y, z});
  return m;
}

class AnimatedMeshAssetTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The process id keeps test processes that run side by side out of each other's folder;
    // whatever an earlier run left under the same name is removed.
    m_Folder = std::filesystem::path(testing::TempDir()) / ("animatedmeshasset" + std::to_string(getpid()));
    std::filesystem::remove_all(m_Folder);
    std::filesystem::create_directories(m_Folder);
    ASSERT_TRUE(VirtualFileSystem::Init(nullptr, nullptr));
    const CString folder(m_Folder.string());
    // The same folder is searched and written to, so a cache that an asset writes is found again
    // by ReadCache, and the tests can reach its bytes directly.
    VirtualFileSystem::SetSearchPath(&folder, 1, nullptr, false, false);
    ASSERT_TRUE(VirtualFileSystem::SetWriteFolder(folder, false));
  }
  void TearDown() override
  {
    VirtualFileSystem::Shutdown();
    std::filesystem::remove_all(m_Folder);
  }

  static void Read(CAnimatedMeshAsset& asset, const std::string& text)
  {
    auto reader = MakeReader(text, false, "gfx/units/rifle.zora");
    asset.ReadFile(*reader);
  }
  static CString CachePath() { return "rifle.zorab"; }
  // Goes to the disk directly, past the virtual file system; a missing cache gives an empty
  // string.
  std::string CacheBytes() const
  {
    std::ifstream in(m_Folder / "rifle.zorab", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Replaces the whole cache file, so no bytes of a longer earlier one remain behind a shorter
  // one.
  void PutCache(const std::string& bytes) const
  {
    std::ofstream(m_Folder / "rifle.zorab", std::ios::binary) << bytes;
  }

  std::filesystem::path m_Folder;
};

TEST_F(AnimatedMeshAssetTest, TheTextFormFillsTheAssetAndItsFrames)
{
  CAnimatedMeshAsset asset;
  Read(asset, TWO_FRAMES);
  EXPECT_FLOAT_EQ(asset.GetSpeed(), 12.5f);
  EXPECT_FLOAT_EQ(asset.GetVersion(), 1.5f);
  EXPECT_EQ(asset.GetVersionName(), "first");
  EXPECT_EQ(asset.GetDeclaredFrameCount(), 2);
  EXPECT_EQ(asset.GetStance(), "walk");
  EXPECT_EQ(asset.GetTextureFile(), "gfx/units/rifle.dds");
  EXPECT_EQ(asset.GetEffectStartFrame(), 1);
  ASSERT_EQ(asset.GetFrameCount(), 2);

  // Frame 0 wraps its members in a "zora" block while frame 1 lists them directly; both forms must
  // fill a frame. The reference is not const because GetLocator may add to the frame.
  CAnimatedMeshFrame& first = *asset.GetFrame(0);
  EXPECT_EQ(first.GetTriangleCount(), 1);
  EXPECT_EQ(first.GetIndices(), (std::vector<uint16_t>{0, 1, 2}));
  EXPECT_EQ(first.GetVertexCount(), 3);
  EXPECT_FLOAT_EQ(first.GetVertices()[9], 1.0f) << "the second vertex's x";
  EXPECT_EQ(first.GetLocator("muzzle"), Translated(5, 6, 7)) << "the sixteen numbers are the rows in order";
  EXPECT_EQ(first.GetLocator("head"), Translated(0, 1, 0, 2));
  EXPECT_EQ(asset.GetFrame(1)->GetIndices(), (std::vector<uint16_t>{2, 1, 0}));
  EXPECT_EQ(asset.GetFrame(1)->GetLocator("muzzle"), Translated(5, 6.5f, 7));

  // The order matters: HasLocator has to be asked before GetLocator, which adds the missing name.
  EXPECT_FALSE(first.HasLocator("flag"));
  EXPECT_EQ(first.GetLocator("flag"), Matrix4::Identity());
  EXPECT_TRUE(first.HasLocator("flag")) << "an asked-for locator is kept as the identity";

  // Clearing the frames resets the effect's start frame as well, from 1 to 0.
  asset.ClearFrames();
  EXPECT_EQ(asset.GetFrameCount(), 0);
  EXPECT_EQ(asset.GetEffectStartFrame(), 0);
}

TEST_F(AnimatedMeshAssetTest, BadEntriesOfTheTextFormAreReportedAndLeaveTheRestRead)
{
  RecordingLog log;
  CAnimatedMeshAsset asset;
  // Each entry is wrong in its own way: two numbers beyond 65,535, a matrix of 12 numbers instead
  // of 16, an unknown member, and 10 floats where a vertex takes 9. The frame gives no vertex
  // count, so the count of 1 comes from the floats.
  Read(asset, R"(
EffectStartFrame = 70000
frame = {
  indices = { 0 1 70000 2 }
  locatorname = "muzzle"
  locatormatrix = { 1 0 0 0 0 1 0 0 0 0 1 0 }
  colour = { 1 2 }
  vertices = { 1 2 3 4 5 6 7 8 9 10 }
}
)");
  EXPECT_EQ(asset.GetEffectStartFrame(), 0) << "beyond 16 bits";
  ASSERT_EQ(asset.GetFrameCount(), 1);
  const CAnimatedMeshFrame& frame = *asset.GetFrame(0);
  EXPECT_EQ(frame.GetIndices(), (std::vector<uint16_t>{0, 1, 2})) << "an index beyond 16 bits is left out";
  EXPECT_FALSE(frame.HasLocator("muzzle")) << "a matrix of twelve numbers is refused";
  EXPECT_EQ(frame.GetVertexCount(), 1) << "ten floats are one whole vertex";
  std::string all;
  // The messages are joined, so the checks do not depend on which entry caused which message or in
  // what order.
  for (const std::string& text : log.Texts())
    all += text;
  EXPECT_NE(all.find("Malformed"), std::string::npos) << all;
  EXPECT_NE(all.find("Unexpected"), std::string::npos) << all;
}

TEST_F(AnimatedMeshAssetTest, TheTextFormIsWrittenWithoutSpeedStanceOrLocators)
{
  CAnimatedMeshAsset asset;
  Read(asset, TWO_FRAMES);
  const std::string text = WrittenMembers(asset);
  EXPECT_EQ(text.find("speed"), std::string::npos) << text;
  EXPECT_EQ(text.find("locator"), std::string::npos) << text;
  EXPECT_EQ(text.find("EffectStartFrame"), std::string::npos) << text;
  EXPECT_NE(text.find("version=1.500000;"), std::string::npos) << text;
  EXPECT_NE(text.find("indices=;{;0 1 2;}"), std::string::npos) << text;

  // What is written reads back as the same frames.
  MemoryWriter out(false);
  asset.WriteMembers(out.Writer());
  CAnimatedMeshAsset again;
  // Only what the text form keeps is compared; speed, stance and locators are lost on the way.
  Read(again, out.Bytes());
  ASSERT_EQ(again.GetFrameCount(), 2);
  EXPECT_EQ(again.GetTextureFile(), asset.GetTextureFile());
  EXPECT_EQ(again.GetVersionName(), "first");
  for (int32_t f = 0; f < 2; ++f)
  {
    EXPECT_EQ(again.GetFrame(f)->GetIndices(), asset.GetFrame(f)->GetIndices());
    EXPECT_EQ(again.GetFrame(f)->GetVertices(), asset.GetFrame(f)->GetVertices());
  }
}

TEST_F(AnimatedMeshAssetTest, TheCacheGivesBackWhatItHoldsAndNothingElse)
{
  CAnimatedMeshAsset asset;
  Read(asset, TWO_FRAMES);
  ASSERT_TRUE(asset.WriteCache(CachePath()));

  CAnimatedMeshAsset cached;
  ASSERT_TRUE(cached.ReadCache(CachePath()));
  EXPECT_FLOAT_EQ(cached.GetSpeed(), 12.5f);
  EXPECT_EQ(cached.GetEffectStartFrame(), 1);
  EXPECT_EQ(cached.GetTextureFile(), "gfx/units/rifle.dds");
  ASSERT_EQ(cached.GetFrameCount(), 2);
  // Frame 1 has the indices 2 1 0 in the text but comes back with 0 1 2, since the cache stores
  // one index list for the whole asset. Vertices and locators are stored for each frame.
  for (int32_t f = 0; f < 2; ++f)
  {
    SCOPED_TRACE(f);
    const CAnimatedMeshFrame& frame = *cached.GetFrame(f);
    EXPECT_EQ(frame.GetVertices(), asset.GetFrame(f)->GetVertices());
    EXPECT_EQ(frame.GetLocators(), asset.GetFrame(f)->GetLocators()) << "matrices come back equal, not transposed";
    EXPECT_EQ(frame.GetIndices(), (std::vector<uint16_t>{0, 1, 2})) << "every frame has frame 0's triangles";
    EXPECT_EQ(frame.GetTriangleCount(), 1);
  }
  // What the cache does not hold.
  EXPECT_EQ(cached.GetVersion(), 0.0f);
  EXPECT_EQ(cached.GetVersionName(), "");
  EXPECT_EQ(cached.GetDeclaredFrameCount(), 0);
  EXPECT_EQ(cached.GetStance(), "");
}

TEST_F(AnimatedMeshAssetTest, ATriangleOfOneFrameIsCachedInOneHundredAndFiftyBytes)
{
  CAnimatedMeshAsset asset;
  Read(asset, R"(speed = 2 textureFile = "a.dds"
frame = { noOfTriangles = 1 indices = { 0 1 2 } vertices = { 1 2 3 1 0 0 1 0 0  4 5 6 1 0 0 1 1 0  7 8 9 1 0 0 1 0 1 } })");
  ASSERT_TRUE(asset.WriteCache(CachePath()));
  const std::string bytes = CacheBytes();
  ASSERT_EQ(bytes.size(), 150u);
  // The lengths are passed explicitly because the literals contain zero bytes, at which a plain
  // conversion would stop. The pieces take 10 + 6 + 4 + 10 + 6 + 6 = 42 bytes, low byte first, and
  // 27 floats of 4 bytes add 108, which makes 150. The 4 bytes before the name are two 16-bit
  // values, the second being its length, 5, without the closing zero.
  const std::string start = std::string("ZORAB\0\1\0\4\0", 10) + std::string("\1\0\3\0\1\0", 6) +
                            std::string("\0\0\0\x40", 4) + std::string("\0\0\5\0a.dds\0", 10) +
                            std::string("\0\0\1\0\2\0", 6) + std::string("\0\0\0\0\x1B\0", 6);
  EXPECT_EQ(bytes.substr(0, start.size()), start) << "header, name, indices, no names, no matrices, 27 floats";
  EXPECT_EQ(bytes.substr(42, 4), std::string("\0\0\x80\x3F", 4)) << "the first float";
}

TEST_F(AnimatedMeshAssetTest, ACacheThatIsNotWholeIsRefusedAndTheAssetStaysEmpty)
{
  CAnimatedMeshAsset asset;
  Read(asset, TWO_FRAMES);
  ASSERT_TRUE(asset.WriteCache(CachePath()));
  const std::string good = CacheBytes();

  std::string otherVersion = good;
  // Byte 8 holds the 4 that follows the "ZORAB" mark and the 1 in the header.
  otherVersion[8] = 5;
  std::string tooManyLocators = good;
  // The first frame record follows the header, the name, the indices and the name table.
  const size_t firstRecord = 24 + 20 + 6 + 2 + (2 + 5) + (2 + 7);
  ASSERT_EQ(good.substr(firstRecord, 2), std::string("\2\0", 2));
  tooManyLocators[firstRecord] = 3;
  struct Case
  {
    const char* what;
    std::string bytes;
  };
  std::vector<Case> cases = {{"empty", ""}, {"foreign", "frame = { }"}, {"another version", otherVersion},
                             {"more locators than names", tooManyLocators}};
  // Every cut: within the header, the names, a matrix, a vertex array.
  for (size_t length : {9, 11, 30, 45, 60, 100, 200, static_cast<int>(good.size()) - 1})
    cases.push_back({"cut short", good.substr(0, length)});

  for (const Case& c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.what << " " << c.bytes.size());
    PutCache(c.bytes);
    CAnimatedMeshAsset cached;
    EXPECT_FALSE(cached.ReadCache(CachePath()));
    // Speed and texture name stand near the start of the file, so a late cut reaches the reader
    // after them. They must still be at their defaults: a refused cache may not leave the asset
    // half filled.
    EXPECT_EQ(cached.GetFrameCount(), 0);
    EXPECT_EQ(cached.GetSpeed(), 0.0f);
    EXPECT_EQ(cached.GetTextureFile(), "");
  }
  CAnimatedMeshAsset missing;
  EXPECT_FALSE(missing.ReadCache("none.zorab"));
}

TEST_F(AnimatedMeshAssetTest, AnAssetTheFormatCannotHoldIsNotCached)
{
  const std::string triangle = "noOfTriangles = 1 indices = { 0 1 2 } vertices = { 0 0 0 0 0 0 0 0 0 }";
  std::string manyFloats = "frame = { vertices = {";
  // The cache keeps its counts in 16 bits, so 65,536 is the first number that does not fit.
  for (int i = 0; i < 65536; ++i)
    manyFloats += " 0";
  manyFloats += " } }";
  std::string manyIndices = "frame = { indices = {";
  for (int i = 0; i < 65536; ++i)
    manyIndices += " 0";
  manyIndices += " } }";
  struct Case
  {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"no frames", R"(speed = 2 textureFile = "a.dds")"},
      {"a frame of more than 65,535 floats", manyFloats},
      {"more than 65,535 indices", manyIndices},
      {"locators that frame 0 does not name",
       "frame = { " + triangle + " } frame = { " + triangle +
           " locatorname = \"x\" locatormatrix = { 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 } }"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    // Cleared for each case, so that a file found afterwards could only come from this case's
    // WriteCache. A refused write must not even leave an empty file.
    std::filesystem::remove(m_Folder / "rifle.zorab");
    CAnimatedMeshAsset asset;
    Read(asset, c.text);
    EXPECT_FALSE(asset.FitsCache());
    EXPECT_FALSE(asset.WriteCache(CachePath()));
    EXPECT_FALSE(std::filesystem::exists(m_Folder / "rifle.zorab"));
  }
}
} // namespace
