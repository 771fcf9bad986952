/*
 * Checks TextureHandler through a recording Direct3D device: the tests register, reload and
 * release names, then look at the slots, textures, device calls and log lines that result. SetUp
 * gives each test a new device, handler and file search path, so slots and counts start from
 * nothing. Files come from the fixtures, or from a temporary folder that a test fills with Put
 * before the handler looks there. Expected values come from the files' bytes, known image sizes or
 * a golden report.
 */
#include "gfx/texturehandler.h"

#include "core/log.h"
#include "files/virtualfilesystem.h"
#include "gfx/pixelformat.h"
#include "recording/recordingdirect3d.h"
#include "support/presentparameters.h"
#include "support/golden.h"
#include "support/recordinglog.h"
#include "system/systeminterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
const std::filesystem::path FIXTURES = std::filesystem::path(KESTREL_FIXTURES_DIR) / "gfx" / "textures";

// A file that can't be opened gives an empty vector and no error, so a mistyped name shows up only
// where the bytes are used.
std::vector<uint8_t> Fixture(const std::string& name)
{
  std::ifstream file(FIXTURES / "gfx" / name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A system whose disc holds the files named.
class CDiscSystem : public CNullSystem
{
public:
  // Compared character for character with the path asked for, so entries need forward slashes, as
  // in gfx/a.dds.
  std::vector<std::string> files;
  bool FileExists(const CString& path) override
  {
    return std::find(files.begin(), files.end(), path.GetStdString()) != files.end();
  }
};

// The handler on a recording device; the search path is a folder of the test's own (for files it writes),
// then the texture fixtures.
class TextureHandlerTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The process id keeps test programs running at the same time out of each other's folder;
    // leftovers under the same id are removed first.
    m_Folder = std::filesystem::path(testing::TempDir()) / ("texturehandler_test_" + std::to_string(getpid()));
    std::filesystem::remove_all(m_Folder);
    std::filesystem::create_directories(m_Folder / "gfx");
    ASSERT_TRUE(VirtualFileSystem::Init(nullptr, nullptr));
    const CString folders[2] = {CString(m_Folder.string()), CString(FIXTURES.string())};
    VirtualFileSystem::SetSearchPath(folders, 2, nullptr, false, false);

    m_Record = std::make_shared<CCallRecord>();
    m_Direct3D = new CRecordingDirect3D(m_Record);
    ASSERT_EQ(CreatePlainDevice(m_Direct3D, &m_Device), D3D_OK);
    m_Handler = std::make_unique<TextureHandler>();
    m_Handler->SetDevice(m_Device);
  }
  void TearDown() override
  {
    // The handler goes before the device, because it may still hold textures that belong to that
    // device.
    m_Handler.reset();
    if (m_Device != nullptr)
      m_Device->Release();
    m_Direct3D->Release();
    // A test may have installed a system that lives on its own stack; this drops the pointer even
    // when that test stopped early.
    SetSystem(nullptr);
    VirtualFileSystem::Shutdown();
    std::filesystem::remove_all(m_Folder);
  }

  // The name is relative to the test's folder and includes gfx/. An existing file is overwritten,
  // which lets a test change a file whose name is already registered.
  void Put(const std::string& name, const std::vector<uint8_t>& bytes)
  {
    std::ofstream file(m_Folder / name, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  // Textures the device made since the test began (2D, cube and volume).
  int CountLoads() const
  {
    int loads = 0;
    // Matches CreateTexture, CreateCubeTexture and CreateVolumeTexture, but not the creation of
    // the device. Textures a test makes itself count as well.
    for (const std::string& line : m_Record->GetLines())
      loads += line.rfind("Create", 0) == 0 && line.find("Texture(") != std::string::npos;
    return loads;
  }

  std::vector<std::pair<uint32_t, std::string>> Logged() const
  {
    std::vector<std::pair<uint32_t, std::string>> lines;
    for (const SLoggedLine& line : m_Log.TrimmedLines())
      lines.emplace_back(line.category, line.text);
    return lines;
  }

  // The cast is unchecked, so pass a 2D texture, not a cube or volume. The size is that of the
  // padded surface, not of the image.
  static D3DSURFACE_DESC Level0(IDirect3DBaseTexture9* texture)
  {
    D3DSURFACE_DESC desc;
    EXPECT_EQ(static_cast<IDirect3DTexture9*>(texture)->GetLevelDesc(0, &desc), D3D_OK);
    return desc;
  }

  RecordingLog m_Log{LOG_KESTREL_ERROR, LOG_APPLICATION_DEBUG};
  std::filesystem::path m_Folder;
  std::shared_ptr<CCallRecord> m_Record;
  CRecordingDirect3D* m_Direct3D = nullptr;
  IDirect3DDevice9* m_Device = nullptr;
  std::unique_ptr<TextureHandler> m_Handler;
};

// The image is 100 x 20 and its surface 128 x 32, each side raised to the next power of two.
// GetTextureSize still reports the image.
TEST_F(TextureHandlerTest, AFramedTgaIsPaddedAndTestedForTransparencyFrameByFrame)
{
  const int32_t index = m_Handler->Find("gfx/frames.tga");
  ASSERT_GE(index, 0);
  uint32_t width = 0, height = 0;
  m_Handler->GetTextureSize(index, width, height);
  EXPECT_EQ(width, 100u);
  EXPECT_EQ(height, 20u);
  IDirect3DBaseTexture9* texture = m_Handler->GetTexture(index);
  ASSERT_NE(texture, nullptr);
  const D3DSURFACE_DESC desc = Level0(texture);
  EXPECT_EQ(desc.Width, 128u);
  EXPECT_EQ(desc.Height, 32u);
  EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(static_cast<IDirect3DTexture9*>(texture)->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  for (UINT y = 0; y < 32; ++y)
    for (UINT x = 0; x < 128; ++x)
      if (x >= 100 || y >= 20)
      {
        // Alpha is the last of a texel's four bytes. Rows are stepped by the pitch, which may be
        // larger than 128 * 4.
        ASSERT_EQ(static_cast<const uint8_t*>(locked.pBits)[y * locked.Pitch + x * 4 + 3], 0) << x << ", " << y;
      }
  static_cast<IDirect3DTexture9*>(texture)->UnlockRect(0);
  // Memory is counted from the image, 8000 bytes, not from the 16384 bytes of the padded surface.
  EXPECT_EQ(m_Handler->GetMemoryTotal(), 100 * 20 * 4);
}

TEST_F(TextureHandlerTest, TransparencyFollowsTheAlphaOfEachFrame)
{
  // The expected answers come from the files' own bytes: the TGA's alpha bytes (rows from the bottom) and the
  // DXT3 blocks' nibbles.
  const std::vector<uint8_t> tga = Fixture("frames.tga"), dds = Fixture("frames_dxt3.dds");
  // An 18-byte header, then rows of 100 four-byte texels, lowest row first. Column 60 of row 5 is
  // in stored row 14, so its alpha is byte 18 + 1460 * 4 + 3 = 5861.
  const auto tgaClear = [&](uint32_t column, uint32_t y) { return tga[18 + ((19 - y) * 100 + column) * 4 + 3] == 0; };
  const auto ddsClear = [&](uint32_t column, uint32_t y)
  {
    // A 128-byte header, then 25 blocks of 16 bytes to a row, each starting with 8 bytes of 4-bit
    // alpha. Column 6 of row 5 lies in block 26, at byte 128 + 416 + 3 = 547; even columns use the
    // low half of the byte, odd ones the high half.
    const uint8_t pair = dds[128 + ((y / 4) * 25 + column / 4) * 16 + ((y % 4) * 4 + column % 4) / 2];
    return ((column % 2 == 0 ? pair : pair >> 4) & 15) == 0;
  };
  struct SCase
  {
    const char* name;
    std::function<bool(uint32_t, uint32_t)> clear;
  };
  const SCase cases[] = {{"gfx/frames.tga", tgaClear}, {"gfx/frames_dxt3.dds", ddsClear}};
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    IDirect3DBaseTexture9* texture = m_Handler->GetTexture(m_Handler->Find(c.name));
    ASSERT_NE(texture, nullptr);
    int clearCounts[4] = {};
    // Frames count from 1 and lie side by side, 25 columns each: x 10 of frame 3 is column 60.
    // Frame 2 starts at column 25, inside a 4 x 4 block of the DXT3 file, so frames can't be
    // looked up by whole blocks.
    for (uint16_t frame = 1; frame <= 4; ++frame)
      for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 25; ++x)
        {
          const bool clear = c.clear((frame - 1) * 25 + x, y);
          clearCounts[frame - 1] += clear;
          ASSERT_EQ(m_Handler->IsTransparentAt(x, y, texture, frame, 4), clear)
              << "frame " << frame << " at " << x << ", " << y;
        }
    // A frame has 500 texels. Without these bounds, a picture all clear or all opaque would pass
    // the comparison above and prove little.
    for (int count : clearCounts)
    {
      EXPECT_GT(count, 50) << "the pattern has transparent texels in every frame";
      EXPECT_LT(count, 450) << "and opaque ones";
    }
    EXPECT_NE(clearCounts[0], clearCounts[1]) << "the frames differ";
    // Frame 0 counts as 1, a frame above the count as the last; points outside the frame are transparent.
    for (int32_t x : {0, 3, 7, 12, 24})
    {
      EXPECT_EQ(m_Handler->IsTransparentAt(x, 4, texture, 0, 4), m_Handler->IsTransparentAt(x, 4, texture, 1, 4));
      EXPECT_EQ(m_Handler->IsTransparentAt(x, 4, texture, 9, 4), m_Handler->IsTransparentAt(x, 4, texture, 4, 4));
    }
    // Frame 2 has neighbours on both sides, so x -1 and x 25 would land on texels of frames 1 and
    // 3; they must count as outside instead.
    for (const auto& [x, y] : {std::pair{-1, 0}, {0, -1}, {25, 0}, {0, 20}, {500, 500}})
      EXPECT_TRUE(m_Handler->IsTransparentAt(x, y, texture, 2, 4)) << x << ", " << y;
  }
  // One frame over the whole width; no texture.
  IDirect3DBaseTexture9* frames = m_Handler->GetTexture(m_Handler->GetIndex("gfx/frames.tga"));
  EXPECT_EQ(m_Handler->IsTransparentAt(60, 5, frames, 1, 1), tgaClear(60, 5));
  EXPECT_FALSE(m_Handler->IsTransparentAt(0, 0, nullptr, 1, 1));
  // A format without alpha is opaque over its image (6 x 3), the padding around it transparent.
  IDirect3DBaseTexture9* opaque = m_Handler->GetTexture(m_Handler->Find("gfx/rle24.tga"));
  EXPECT_FALSE(m_Handler->IsTransparentAt(0, 0, opaque, 1, 1));
  EXPECT_FALSE(m_Handler->IsTransparentAt(5, 2, opaque, 1, 1));
  EXPECT_TRUE(m_Handler->IsTransparentAt(6, 0, opaque, 1, 1));
  EXPECT_TRUE(m_Handler->IsTransparentAt(0, 3, opaque, 1, 1));
}

// The name asked for stays the key and only the data comes from the DDS, so gfx/a.dds itself is
// not registered.
TEST_F(TextureHandlerTest, ADdsBesideATgaIsLoadedUnderTheTgaName)
{
  const int32_t index = m_Handler->Find("gfx/a.tga");
  ASSERT_GE(index, 0);
  uint32_t width = 0, height = 0;
  m_Handler->GetTextureSizeByName("gfx/a.tga", width, height);
  EXPECT_EQ(width, 16u) << "the DDS is 16 x 4, the TGA 8 x 8";
  EXPECT_EQ(height, 4u);
  EXPECT_EQ(m_Handler->GetTextureName(index), "gfx/a.tga");
  EXPECT_EQ(m_Handler->GetIndex("gfx/a.tga"), index);
  EXPECT_EQ(m_Handler->GetIndex("gfx/a.dds"), -1);
  EXPECT_EQ(m_Handler->FindLoaded("gfx/a.tga"), m_Handler->GetTexture(index));
  EXPECT_EQ(m_Handler->FindLoaded("gfx/a.dds"), nullptr);
  // The TGA alone: its backslashed name is another key for the same file.
  const int32_t backslashed = m_Handler->Find("gfx\\frames.tga");
  EXPECT_NE(backslashed, m_Handler->Find("gfx/frames.tga"));
  EXPECT_NE(m_Handler->GetTexture(backslashed), nullptr);
}

TEST_F(TextureHandlerTest, ReferencesAreCountedAndTheLastReleaseFreesSlotAndName)
{
  const int32_t first = m_Handler->Find("gfx/frames.tga");
  const int32_t second = m_Handler->Find("gfx/frames.tga");
  EXPECT_EQ(first, second);
  EXPECT_EQ(m_Handler->GetReferenceCount(first), 2);
  EXPECT_EQ(CountLoads(), 1);
  EXPECT_EQ(m_Handler->GetTextureCount(), 1);
  IDirect3DBaseTexture9* texture = m_Handler->GetTexture(first);
  // The test's own reference keeps the pointer valid after the slot is freed, and lets the last
  // Release show whether the handler gave up its own.
  texture->AddRef();

  m_Handler->Release(first);
  EXPECT_EQ(m_Handler->GetTexture(first), texture);
  EXPECT_EQ(m_Handler->GetIndex("gfx/frames.tga"), first);
  m_Handler->ReleaseByName("gfx/frames.tga");
  EXPECT_EQ(m_Handler->GetTexture(first), nullptr);
  EXPECT_EQ(m_Handler->GetIndex("gfx/frames.tga"), -1);
  EXPECT_EQ(m_Handler->GetTextureName(first), "");
  EXPECT_EQ(m_Handler->GetTextureCount(), 0);
  EXPECT_EQ(m_Handler->GetMemoryTotal(), 0);
  EXPECT_EQ(texture->Release(), 0u) << "the handler let its reference go";

  // Releasing more than was taken, and names and handles that are not registered, change nothing.
  m_Handler->Release(first);
  m_Handler->Release(-1);
  m_Handler->Release(TextureHandler::SLOT_COUNT);
  m_Handler->ReleaseByName("gfx/nothing.tga");
  EXPECT_EQ(m_Handler->GetTextureCount(), 0);
  // Names differing only in case are different keys.
  EXPECT_NE(m_Handler->Find("gfx/a.tga"), m_Handler->Find("GFX/A.TGA"));
  EXPECT_EQ(m_Handler->GetTextureCount(), 2);
}

TEST_F(TextureHandlerTest, AMissingFileIsRegisteredWithoutATextureAndNotTriedAgain)
{
  const int32_t index = m_Handler->Find("gfx\\missing.tga");
  ASSERT_GE(index, 0);
  const std::vector<std::pair<uint32_t, std::string>> expected = {
      {LOG_KESTREL_ERROR, "Couldn't find texture file: gfx/missing.tga."},
      {LOG_APPLICATION_DEBUG, "Couldn't find texture: gfx/missing.tga"}};
  EXPECT_EQ(Logged(), expected);
  EXPECT_EQ(m_Handler->GetTexture(index), nullptr);
  EXPECT_EQ(m_Handler->GetTextureCount(), 1);
  // The second Find meets the registered name and only adds a reference. Keeping a slot for a
  // failed name spares a new search and new log lines each time it is asked for.
  EXPECT_EQ(m_Handler->Find("gfx\\missing.tga"), index);
  EXPECT_EQ(m_Handler->GetReferenceCount(index), 2);
  EXPECT_EQ(Logged().size(), 2u) << "no second attempt";
  EXPECT_EQ(CountLoads(), 0);
  // Without logging, silently.
  EXPECT_GE(m_Handler->Find("gfx/other.tga", false), 0);
  const int32_t empty = m_Handler->Find("", false, false);
  EXPECT_EQ(m_Handler->GetIndex(""), empty);
  EXPECT_EQ(Logged().size(), 2u);
}

TEST_F(TextureHandlerTest, TheReportListsLoadedAndFailedSlots)
{
  // One slot of each kind: loaded with one reference, loaded with two, failed, and taken then
  // freed.
  m_Handler->Find("gfx/frames.tga");
  m_Handler->Find("gfx/a.tga");
  m_Handler->Find("gfx/a.tga");
  m_Handler->Find("gfx/missing.tga");
  m_Handler->Release(m_Handler->Find("gfx/mips.dds"));
  m_Log.Clear();
  m_Handler->WriteReport();
  ASSERT_EQ(m_Log.Lines().size(), 1u);
  EXPECT_EQ(m_Log.Lines()[0].category, LOG_APPLICATION_DEBUG);
  ExpectGolden("gfx/textures/report.txt", m_Log.Lines()[0].text);
}

TEST_F(TextureHandlerTest, DamagedFilesGiveTheirLinesAndASlotWithoutTexture)
{
  // A file of 16 MiB is too large for the read buffer; one byte less is read (and is no image).
  Put("gfx/huge.tga", std::vector<uint8_t>(TextureHandler::READ_BUFFER_SIZE, 0));
  Put("gfx/large.tga", std::vector<uint8_t>(TextureHandler::READ_BUFFER_SIZE - 1, 0));
  const std::string invalid = "The data is invalid.";
  struct SCase
  {
    const char* name;
    bool cube;
    std::string error; // empty: nothing logged
  };
  // gfx/a.dds loads as a 2D texture in other tests, but here it is asked for as a cube. The
  // -VOLUME in a name asks for a volume texture.
  const SCase cases[] = {
      {"gfx/truncated_frames.tga", false, invalid},
      {"gfx/truncated_dxt3.dds", false, invalid},
      {"gfx/wrongmagic.dds", false, invalid},
      {"gfx/unknownformat.dds", false, invalid},
      {"gfx/wide40000.dds", false, invalid},
      {"gfx/wide.tga", false, invalid},
      {"gfx/missinglevels.dds", false, invalid},
      {"gfx/a.dds", true, invalid},
      {"gfx/flat-VOLUME.dds", false, invalid},
      {"gfx/large.tga", false, invalid},
      {"gfx/huge.tga", false, ""},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    m_Log.Clear();
    const int32_t index = m_Handler->Find(c.name, true, c.cube);
    ASSERT_GE(index, 0);
    EXPECT_EQ(m_Handler->GetTexture(index), nullptr);
    EXPECT_EQ(m_Handler->GetTextureName(index), c.name);
    uint32_t width = 1, height = 1;
    m_Handler->GetTextureSize(index, width, height);
    EXPECT_EQ(width + height, 0u);
    // Stays empty for a case without an error, so that case must log nothing at all.
    std::vector<std::pair<uint32_t, std::string>> expected;
    if (!c.error.empty())
      expected = {{LOG_KESTREL_ERROR,
                   std::string("D3DXCreateTextureFromFileEx failed for file: ") + c.name + " with error: " + c.error},
                  {LOG_APPLICATION_DEBUG, std::string("Failed to load texture: ") + c.name}};
    EXPECT_EQ(Logged(), expected);
  }
  EXPECT_EQ(m_Handler->GetTextureCount(), static_cast<int32_t>(std::size(cases)));
  // The data is refused before the device is asked for a texture.
  EXPECT_EQ(CountLoads(), 0);
}

TEST_F(TextureHandlerTest, RandomTruncationsOfEveryFixtureLoadNothing)
{
  // The fixed seed repeats the same numbers, but directory order is unspecified, so a file may
  // meet other numbers elsewhere. The failure message therefore gives file and size.
  std::mt19937 random(43);
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(FIXTURES / "gfx"))
  {
    const std::string name = entry.path().filename().string();
    const std::vector<uint8_t> bytes = Fixture(name);
    for (int i = 0; i < 5; ++i)
    {
      // From 0 to one byte short of the whole, so something is always cut off. Each fixture must
      // hold at least one byte.
      const size_t size = random() % bytes.size();
      // A new name each time, as a name that failed once is not tried again. The old name stays at
      // the end because parts of it, such as -VOLUME, decide how the file is loaded.
      const std::string cut = "gfx/cut" + std::to_string(files) + "_" + std::to_string(i) + "_" + name;
      Put(cut, std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size)));
      const bool cube = name == "sky.dds";
      const int32_t index = m_Handler->Find(CString(cut), true, cube);
      ASSERT_GE(index, 0);
      EXPECT_EQ(m_Handler->GetTexture(index), nullptr) << name << " cut to " << size;
    }
    ++files;
  }
  // Catches a nearly empty folder, with which the loop would prove little.
  EXPECT_GE(files, 20);
  EXPECT_EQ(CountLoads(), 0);
}

TEST_F(TextureHandlerTest, CubeAndVolumeTexturesByFlagAndName)
{
  // The third argument asks for a cube. A volume needs no flag, as -VOLUME in its name is enough.
  const int32_t cube = m_Handler->Find("gfx/sky.dds", true, true);
  const int32_t volume = m_Handler->Find("gfx/fog-VOLUME.dds");
  ASSERT_NE(m_Handler->GetTexture(cube), nullptr);
  ASSERT_NE(m_Handler->GetTexture(volume), nullptr);
  EXPECT_EQ(m_Handler->GetTexture(cube)->GetType(), D3DRTYPE_CUBETEXTURE);
  EXPECT_EQ(m_Handler->GetTexture(volume)->GetType(), D3DRTYPE_VOLUMETEXTURE);
  uint32_t width = 0, height = 0;
  m_Handler->GetTextureSize(volume, width, height);
  EXPECT_EQ(width, 8u);
  EXPECT_EQ(height, 8u);
  EXPECT_FALSE(m_Handler->IsTransparentAt(0, 0, m_Handler->GetTexture(cube), 1, 1));
  // A reload makes a 2D texture of a volume's name (its first slice); the cube flag keeps a cube.
  EXPECT_TRUE(m_Handler->LoadTexture(volume, false));
  EXPECT_EQ(m_Handler->GetTexture(volume)->GetType(), D3DRTYPE_TEXTURE);
  EXPECT_TRUE(m_Handler->LoadTexture(cube, true));
  EXPECT_EQ(m_Handler->GetTexture(cube)->GetType(), D3DRTYPE_CUBETEXTURE);
}

TEST_F(TextureHandlerTest, ReloadsReplaceTheTextureInPlace)
{
  const int32_t index = m_Handler->Find("gfx/frames.tga");
  m_Handler->Find("gfx/frames.tga");
  // LoadTexture reads the file again even though the slot has a texture, and leaves the reference
  // count alone, so both holders can keep their index.
  EXPECT_TRUE(m_Handler->LoadTexture(index, false));
  EXPECT_EQ(CountLoads(), 2);
  EXPECT_NE(m_Handler->GetTexture(index), nullptr);
  EXPECT_EQ(m_Handler->GetReferenceCount(index), 2);

  // The ".dds" beside a ".tga" counts on reload only when it is on the disc: the system's look-up.
  const int32_t a = m_Handler->Find("gfx\\a.tga");
  // With no system set, the first load takes the DDS beside the TGA, while the reload below takes
  // the TGA: 16 wide, then 8.
  EXPECT_EQ(Level0(m_Handler->GetTexture(a)).Width, 16u);
  EXPECT_TRUE(m_Handler->ReloadByName("gfx/a.tga")) << "found under its backslashed name";
  EXPECT_EQ(Level0(m_Handler->GetTexture(a)).Width, 8u) << "the TGA";
  CDiscSystem system;
  system.files = {"gfx/a.dds"};
  SetSystem(&system);
  EXPECT_TRUE(m_Handler->ReloadByName("gfx\\a.tga"));
  EXPECT_EQ(Level0(m_Handler->GetTexture(a)).Width, 16u) << "the DDS";
  uint32_t width = 0, height = 0;
  m_Handler->GetTextureSize(a, width, height);
  EXPECT_EQ(width, 16u) << "sizes stay as first loaded";
  SetSystem(nullptr);

  // A file gone since: the missing-file lines, false, and the slot stays without a texture.
  Put("gfx/gone.tga", Fixture("rle24.tga"));
  const int32_t gone = m_Handler->Find("gfx/gone.tga");
  ASSERT_NE(m_Handler->GetTexture(gone), nullptr);
  std::filesystem::remove(m_Folder / "gfx/gone.tga");
  m_Log.Clear();
  EXPECT_FALSE(m_Handler->LoadTexture(gone, false));
  const std::vector<std::pair<uint32_t, std::string>> missing = {
      {LOG_KESTREL_ERROR, "Couldn't find texture file: gfx/gone.tga."},
      {LOG_APPLICATION_DEBUG, "Couldn't find texture: gfx/gone.tga"}};
  EXPECT_EQ(Logged(), missing);
  EXPECT_EQ(m_Handler->GetTexture(gone), nullptr);
  EXPECT_EQ(m_Handler->GetIndex("gfx/gone.tga"), gone);
  // The slots are frames.tga, the backslashed a.tga and gone.tga: a failed reload frees nothing.
  EXPECT_EQ(m_Handler->GetTextureCount(), 3);

  // A file damaged since: the failure lines and false.
  Put("gfx/gone.tga", Fixture("truncated_frames.tga"));
  m_Log.Clear();
  EXPECT_FALSE(m_Handler->LoadTexture(gone, false));
  EXPECT_EQ(Logged().size(), 2u);
  EXPECT_EQ(m_Handler->GetTexture(gone), nullptr);

  // Free slots and unknown names are not reloaded.
  EXPECT_FALSE(m_Handler->LoadTexture(9999, false));
  EXPECT_FALSE(m_Handler->LoadTexture(-1, false));
  EXPECT_FALSE(m_Handler->ReloadByName("gfx/unknown.tga"));
}

TEST_F(TextureHandlerTest, AddedTexturesAndTheRotatingSlotSearch)
{
  IDirect3DTexture9* made = nullptr;
  ASSERT_EQ(m_Device->CreateTexture(128, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &made, nullptr), D3D_OK);
  // AddTexture takes over the caller's reference, so the test does not release the texture itself.
  const int32_t first = m_Handler->AddTexture("text 1", made, 128, 64);
  EXPECT_EQ(m_Handler->GetTexture(first), made);
  EXPECT_EQ(m_Handler->GetMemoryTotal(), 128 * 64 * 4);
  const int32_t second = m_Handler->AddTexture("text 2", nullptr, 0, 0);
  EXPECT_EQ(second, first + 1);
  m_Handler->Release(first);
  // The search goes on from the last slot given: with slots 0 and 1 given out and 0 freed again,
  // the next is 2.
  EXPECT_EQ(m_Handler->AddTexture("text 3", nullptr, 0, 0), second + 1)
      << "a freed slot waits for the search to come round";
  EXPECT_EQ(m_Handler->GetMemoryTotal(), 0);
}

TEST_F(TextureHandlerTest, WithEverySlotTakenNothingIsRegistered)
{
  // Null textures take slots too, which fills the table without using the device. A new handler
  // gives out slots in order from 0.
  for (int32_t i = 0; i < TextureHandler::SLOT_COUNT; ++i)
    ASSERT_EQ(m_Handler->AddTexture(CString("slot ") + CString(i), nullptr, 1, 1), i);
  m_Log.Clear();
  EXPECT_EQ(m_Handler->Find("gfx/frames.tga"), -1);
  IDirect3DTexture9* made = nullptr;
  ASSERT_EQ(m_Device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &made, nullptr), D3D_OK);
  // One reference for the test and one for the handler to take over. The handler must give its own
  // back even when it refuses the texture, or the texture would leak.
  made->AddRef();
  EXPECT_EQ(m_Handler->AddTexture("text", made, 4, 4), -1);
  EXPECT_EQ(made->Release(), 0u) << "the handler released the texture it was given";
  const std::vector<std::pair<uint32_t, std::string>> expected = {
      {LOG_KESTREL_ERROR, "Every texture slot is taken; texture not registered: gfx/frames.tga"},
      {LOG_KESTREL_ERROR, "Every texture slot is taken; texture not registered: text"}};
  EXPECT_EQ(Logged(), expected);
  EXPECT_EQ(CountLoads(), 1) << "only the test's own texture";
  EXPECT_EQ(m_Handler->GetIndex("gfx/frames.tga"), -1);
  EXPECT_EQ(m_Handler->GetTextureCount(), TextureHandler::SLOT_COUNT);

  // The search wraps round from its last place.
  m_Handler->Release(9000);
  m_Handler->Release(5);
  // Slot 9000 was freed first, but position decides, not age: from the end of the table the search
  // wraps to 0 and meets 5 before 9000.
  EXPECT_EQ(m_Handler->Find("gfx/a.tga"), 5);
  EXPECT_EQ(m_Handler->Find("gfx/rle24.tga"), 9000);
}

TEST_F(TextureHandlerTest, QueriesOutsideTheSlotsAndReleaseAll)
{
  for (int32_t index : {-1, TextureHandler::SLOT_COUNT, 123456})
  {
    EXPECT_EQ(m_Handler->GetTexture(index), nullptr);
    uint32_t width = 1, height = 1;
    m_Handler->GetTextureSize(index, width, height);
    EXPECT_EQ(width + height, 0u);
    EXPECT_EQ(m_Handler->GetTextureName(index), "");
  }
  uint32_t width = 1, height = 1;
  m_Handler->GetTextureSizeByName("gfx/nothing.tga", width, height);
  EXPECT_EQ(width + height, 0u);
  EXPECT_EQ(m_Handler->FindLoaded("gfx/frames.tga"), nullptr);
  EXPECT_EQ(m_Handler->GetTextureCount(), 0) << "queries load nothing";

  const int32_t index = m_Handler->Find("gfx/frames.tga");
  IDirect3DBaseTexture9* textures[2] = {m_Handler->GetTexture(index),
                                        m_Handler->GetTexture(m_Handler->Find("gfx/a.tga"))};
  // With a second reference on each texture, the Release below returns 0 only if ReleaseAll gave
  // up the handler's.
  for (IDirect3DBaseTexture9* texture : textures)
    texture->AddRef();
  m_Handler->ReleaseAll();
  for (IDirect3DBaseTexture9* texture : textures)
    EXPECT_EQ(texture->Release(), 0u);
  EXPECT_EQ(m_Handler->GetTextureCount(), 0);
  EXPECT_EQ(m_Handler->GetIndex("gfx/frames.tga"), -1);
  EXPECT_EQ(m_Handler->GetTexture(index), nullptr);
  // A last Release clears the slot's name, but ReleaseAll does not. GetIndex no longer finds it,
  // so a name left in a slot does not mean the slot is taken.
  EXPECT_EQ(m_Handler->GetTextureName(index), "gfx/frames.tga") << "slots keep their names";
}
} // namespace
