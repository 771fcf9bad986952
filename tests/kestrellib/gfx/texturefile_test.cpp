/*
 * Loads TGA and DDS fixtures from memory through the D3DX texture functions and reads the locked
 * levels back to compare them texel by texel. Load, LoadCube and LoadVolume pass the same choices
 * for the three kinds of texture, and Texels turns a locked level into plain 32-bit values,
 * decoding DXT on the way. Good files are checked for size, format, levels and contents. Bad, cut
 * or unsuitable ones must give a failure code and a null texture.
 */
#include "gfx/texturefile.h"

#include "gfx/pixelformat.h"
#include "imagewriter.h"
#include "recording/recordingdirect3d.h"
#include "support/presentparameters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
const std::filesystem::path FIXTURES = std::filesystem::path(KESTREL_FIXTURES_DIR) / "gfx" / "textures" / "gfx";

// A file that cannot be opened gives an empty vector, which the loaders refuse as an invalid call;
// the tests of bad files expect invalid data instead, so a missing fixture does not pass for a
// broken one.
std::vector<uint8_t> Fixture(const std::string& name)
{
  std::ifstream file(FIXTURES / name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class TextureFileTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_Direct3D = new CRecordingDirect3D(std::make_shared<CCallRecord>());
    IDirect3DDevice9* device = nullptr;
    ASSERT_EQ(CreatePlainDevice(m_Direct3D, &device), D3D_OK);
    // Set only once the creation has succeeded. GoogleTest runs TearDown even after a fatal
    // failure in SetUp, and the null left here is what TearDown tests for.
    m_Device = device;
  }
  void TearDown() override
  {
    if (m_Device != nullptr)
      m_Device->Release();
    m_Direct3D->Release();
  }

  // As the texture handler asks: the file's size raised to powers of two, its levels, its format.
  HRESULT Load(const std::vector<uint8_t>& bytes, IDirect3DTexture9** texture, D3DXIMAGE_INFO* info = nullptr,
               UINT size = D3DX_DEFAULT)
  {
    // A test can pass another size: D3DX_DEFAULT_NONPOW2 keeps the file's own size without
    // padding, and a plain number asks for exactly that size.
    return D3DXCreateTextureFromFileInMemoryEx(m_Device, bytes.data(), static_cast<UINT>(bytes.size()), size, size,
                                               D3DX_FROM_FILE, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_NONE,
                                               D3DX_DEFAULT, 0, info, nullptr, texture);
  }
  HRESULT LoadCube(const std::vector<uint8_t>& bytes, IDirect3DCubeTexture9** texture, D3DXIMAGE_INFO* info = nullptr)
  {
    return D3DXCreateCubeTextureFromFileInMemoryEx(m_Device, bytes.data(), static_cast<UINT>(bytes.size()),
                                                   D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
                                                   D3DX_FILTER_NONE, D3DX_DEFAULT, 0, info, nullptr, texture);
  }
  HRESULT LoadVolume(const std::vector<uint8_t>& bytes, IDirect3DVolumeTexture9** texture,
                     D3DXIMAGE_INFO* info = nullptr)
  {
    return D3DXCreateVolumeTextureFromFileInMemoryEx(
        m_Device, bytes.data(), static_cast<UINT>(bytes.size()), D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT,
        0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_DEFAULT, 0, info, nullptr, texture);
  }

  CRecordingDirect3D* m_Direct3D = nullptr;
  IDirect3DDevice9* m_Device = nullptr;
};

// A level's texels as A8R8G8B8 values, DXT decoded.
std::vector<uint32_t> Texels(D3DFORMAT format, const void* bits, int32_t pitch, UINT width, UINT height)
{
  // DecodeDXT takes no pitch, so the rows of blocks must follow one another without gaps; the
  // pitch is used just for the uncompressed formats below.
  if (format == D3DFMT_DXT1 || format == D3DFMT_DXT3 || format == D3DFMT_DXT5)
    return DecodeDXT(format, static_cast<const uint8_t*>(bits), width, height);
  std::vector<uint32_t> texels(static_cast<size_t>(width) * height);
  // Copies row by row, since a pitch may be larger than the row itself. The 4 bytes a texel hold
  // for the 32-bit formats used here; a 16-bit format would be read past its rows.
  for (UINT y = 0; y < height; ++y)
    std::memcpy(texels.data() + static_cast<size_t>(y) * width, static_cast<const uint8_t*>(bits) + y * pitch,
                width * 4);
  return texels;
}

std::vector<uint32_t> LevelTexels(IDirect3DTexture9* texture, UINT level)
{
  D3DSURFACE_DESC desc;
  texture->GetLevelDesc(level, &desc);
  D3DLOCKED_RECT locked;
  // EXPECT and not ASSERT, because GoogleTest's fatal checks return without a value and do not
  // compile in a function that returns one.
  EXPECT_EQ(texture->LockRect(level, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  // The texels are copied out before UnlockRect, after which the locked pointer is no longer
  // valid.
  std::vector<uint32_t> texels = Texels(desc.Format, locked.pBits, locked.Pitch, desc.Width, desc.Height);
  texture->UnlockRect(level);
  return texels;
}

TEST_F(TextureFileTest, AFileIsPaddedToPowersOfTwoAtTheTopLeftInItsOwnFormat)
{
  // Each side is raised on its own to the next power of two: 100 × 20 becomes 128 × 32, while 16 ×
  // 4 already fits and gets no border. The DXT files are compared with a TGA, so an error in
  // reading their blocks cannot hide by appearing on both sides.
  struct SCase
  {
    const char* file;
    const char* source; // a TGA whose texels the file holds, or null for the file itself
    D3DFORMAT format;
    D3DXIMAGE_FILEFORMAT fileFormat;
    UINT width, height, paddedWidth, paddedHeight;
  };
  const SCase cases[] = {
      {"frames.tga", nullptr, D3DFMT_A8R8G8B8, D3DXIFF_TGA, 100, 20, 128, 32},
      {"rle24.tga", nullptr, D3DFMT_X8R8G8B8, D3DXIFF_TGA, 6, 3, 8, 4},
      {"dxt1.dds", "dxt1_source.tga", D3DFMT_DXT1, D3DXIFF_DDS, 20, 12, 32, 16},
      {"dxt3.dds", "dxt3_source.tga", D3DFMT_DXT3, D3DXIFF_DDS, 20, 12, 32, 16},
      {"dxt5.dds", "dxt5_source.tga", D3DFMT_DXT5, D3DXIFF_DDS, 20, 12, 32, 16},
      {"a.dds", nullptr, D3DFMT_A8R8G8B8, D3DXIFF_DDS, 16, 4, 16, 4},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.file);
    IDirect3DTexture9* texture = nullptr;
    D3DXIMAGE_INFO info;
    ASSERT_EQ(Load(Fixture(c.file), &texture, &info), D3D_OK);
    // The image info reports the size in the file; the padded size shows in the level's
    // description further down.
    EXPECT_EQ(info.Width, c.width);
    EXPECT_EQ(info.Height, c.height);
    EXPECT_EQ(info.Depth, 1u);
    EXPECT_EQ(info.MipLevels, 1u);
    EXPECT_EQ(info.Format, c.format);
    EXPECT_EQ(info.ResourceType, D3DRTYPE_TEXTURE);
    EXPECT_EQ(info.ImageFileFormat, c.fileFormat);
    ASSERT_EQ(texture->GetLevelCount(), 1u);
    D3DSURFACE_DESC desc;
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Format, c.format);
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    EXPECT_EQ(desc.Width, c.paddedWidth);
    EXPECT_EQ(desc.Height, c.paddedHeight);

    // The source's texels at the top left, transparent black around them (X8R8G8B8: X = 255 in the image).
    IDirect3DTexture9* source = nullptr;
    // Loaded without padding, so its rows are c.width long and the index into expected below is
    // right.
    ASSERT_EQ(Load(Fixture(c.source != nullptr ? c.source : c.file), &source, nullptr, D3DX_DEFAULT_NONPOW2), D3D_OK);
    const std::vector<uint32_t> expected = LevelTexels(source, 0);
    const std::vector<uint32_t> texels = LevelTexels(texture, 0);
    int wrong = 0;
    for (UINT y = 0; y < c.paddedHeight; ++y)
      for (UINT x = 0; x < c.paddedWidth; ++x)
      {
        const bool inside = x < c.width && y < c.height;
        // The border must be 0 in alpha too. For DXT1 blocks of zero bytes would not do, since
        // index 0 there is an opaque colour: transparent black needs index 3 with c0 not above c1.
        const uint32_t want = inside ? expected[y * c.width + x] : 0;
        // The count goes up just for a wrong texel, and the first five are reported, so a shifted
        // image does not fill the output with thousands of lines.
        if (texels[y * c.paddedWidth + x] != want && ++wrong <= 5)
          ADD_FAILURE() << "texel " << x << ", " << y << ": " << std::hex << texels[y * c.paddedWidth + x]
                        << " instead of " << want;
        // Tested on its own because the expected texels come through the same loader: an X byte
        // wrong in both images would compare as equal.
        if (c.format == D3DFMT_X8R8G8B8 && inside)
        {
          EXPECT_EQ(texels[y * c.paddedWidth + x] >> 24, 0xFFu);
        }
      }
    source->Release();
    texture->Release();
  }
}

TEST_F(TextureFileTest, MipLevelsComeFromTheFile)
{
  IDirect3DTexture9* texture = nullptr;
  D3DXIMAGE_INFO info;
  ASSERT_EQ(Load(Fixture("mips.dds"), &texture, &info), D3D_OK);
  EXPECT_EQ(info.MipLevels, 4u);
  EXPECT_EQ(info.Format, D3DFMT_A8B8G8R8);
  // Four is the full chain of an 8 × 4 image: 8 × 4, 4 × 2, 2 × 1 and 1 × 1.
  ASSERT_EQ(texture->GetLevelCount(), 4u);
  // A8B8G8R8 holds red in its first byte: as A8R8G8B8 values the colours read with red and blue exchanged.
  const uint32_t colours[4] = {0xFF332211, 0x80665544, 0x40998877, 0x00CCBBAA};
  // Each level in the file has a colour of its own, so a level made by shrinking the one above
  // would show the wrong colour.
  for (UINT level = 0; level < 4; ++level)
  {
    D3DSURFACE_DESC desc;
    texture->GetLevelDesc(level, &desc);
    EXPECT_EQ(desc.Width, 8u >> level);
    // The height reaches 1 a level before the width does: 4 >> 3 is 0 and has to stay at 1.
    EXPECT_EQ(desc.Height, std::max(1u, 4u >> level));
    for (uint32_t texel : LevelTexels(texture, level))
      EXPECT_EQ(texel, colours[level]) << "level " << level;
  }
  texture->Release();
}

TEST_F(TextureFileTest, CubeMapsAndVolumesOnlyFromTheirFiles)
{
  IDirect3DCubeTexture9* cube = nullptr;
  D3DXIMAGE_INFO info;
  ASSERT_EQ(LoadCube(Fixture("sky.dds"), &cube, &info), D3D_OK);
  EXPECT_EQ(info.ResourceType, D3DRTYPE_CUBETEXTURE);
  EXPECT_EQ(info.Width, 8u);
  EXPECT_EQ(info.MipLevels, 2u);
  EXPECT_EQ(cube->GetType(), D3DRTYPE_CUBETEXTURE);
  // The count is the file's, although LoadCube passes D3DX_DEFAULT for it: a full chain from 8
  // texels would have four levels.
  ASSERT_EQ(cube->GetLevelCount(), 2u);
  for (UINT face = 0; face < 6; ++face)
    for (UINT level = 0; level < 2; ++level)
    {
      D3DLOCKED_RECT locked;
      ASSERT_EQ(cube->LockRect(static_cast<D3DCUBEMAP_FACES>(face), level, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
      // The face number is in the colour, in red at level 0 and in green at level 1, so swapped
      // faces or levels are noticed. Face 2 gives 0xFF500080 and then 0xFF005008; face 5 gives
      // 200, which still fits a byte.
      const uint32_t want = level == 0 ? 0xFF000000u | (face * 40) << 16 | 0x80 : 0xFF000000u | (face * 40) << 8 | 0x08;
      for (uint32_t texel : Texels(D3DFMT_X8R8G8B8, locked.pBits, locked.Pitch, 8 >> level, 8 >> level))
        EXPECT_EQ(texel, want) << "face " << face << ", level " << level;
      cube->UnlockRect(static_cast<D3DCUBEMAP_FACES>(face), level);
    }
  cube->Release();

  IDirect3DVolumeTexture9* volume = nullptr;
  ASSERT_EQ(LoadVolume(Fixture("fog-VOLUME.dds"), &volume, &info), D3D_OK);
  EXPECT_EQ(info.ResourceType, D3DRTYPE_VOLUMETEXTURE);
  EXPECT_EQ(info.Depth, 4u);
  ASSERT_EQ(volume->GetLevelCount(), 2u);
  // The depth halves along with the other sides: 8 × 8 × 4 becomes 4 × 4 × 2 at level 1.
  D3DVOLUME_DESC desc;
  volume->GetLevelDesc(1, &desc);
  EXPECT_EQ(desc.Width, 4u);
  EXPECT_EQ(desc.Depth, 2u);
  EXPECT_EQ(desc.Format, D3DFMT_DXT3);
  D3DLOCKED_BOX box;
  ASSERT_EQ(volume->LockBox(0, &box, nullptr, D3DLOCK_READONLY), D3D_OK);
  for (UINT slice = 0; slice < 4; ++slice)
  {
    // DXT3 stores alpha in four bits, so the values are multiples of 17: slice 0 has 3 × 17 = 0x33
    // and slice 3 has 15 × 17 = 0xFF. The colour goes red, green, blue and red again. Slice 1 is
    // therefore 0x7700FF00.
    const uint32_t want = (slice * 4 + 3) * 17u << 24 | 0xFF0000u >> (8 * (slice % 3));
    // Slices lie SlicePitch bytes apart, and each is decoded as an 8 × 8 image of its own.
    for (uint32_t texel :
         Texels(D3DFMT_DXT3, static_cast<uint8_t*>(box.pBits) + slice * box.SlicePitch, box.RowPitch, 8, 8))
      EXPECT_EQ(texel, want) << "slice " << slice;
  }
  volume->UnlockBox(0);
  volume->Release();

  // A cube map asked for as a 2D texture gives its first face.
  IDirect3DTexture9* flat = nullptr;
  ASSERT_EQ(Load(Fixture("sky.dds"), &flat), D3D_OK);
  // Face 0 has no red, so its level 0 is just the blue 0x80 with full alpha.
  EXPECT_EQ(LevelTexels(flat, 0)[0], 0xFF000080u);
  flat->Release();

  // Files that are no cube map or volume.
  cube = reinterpret_cast<IDirect3DCubeTexture9*>(1);
  // The pointer holds a made-up value beforehand, so the null found afterwards must have been
  // written by the failing call.
  EXPECT_EQ(LoadCube(Fixture("a.dds"), &cube), D3DXERR_INVALIDDATA);
  EXPECT_EQ(cube, nullptr);
  EXPECT_EQ(LoadCube(Fixture("fog-VOLUME.dds"), &cube), D3DXERR_INVALIDDATA);
  // volume still holds the address of the texture released above, so here too the null at the end
  // has to come from the call.
  EXPECT_EQ(LoadVolume(Fixture("a.tga"), &volume), D3DXERR_INVALIDDATA);
  EXPECT_EQ(LoadVolume(Fixture("sky.dds"), &volume), D3DXERR_INVALIDDATA);
  EXPECT_EQ(volume, nullptr);
}

TEST_F(TextureFileTest, BadInputFailsWithAResultAndItsDescription)
{
  struct SCase
  {
    const char* file;
    HRESULT result;
  };
  const SCase cases[] = {{"truncated_frames.tga", D3DXERR_INVALIDDATA}, {"truncated_dxt3.dds", D3DXERR_INVALIDDATA},
                         {"wrongmagic.dds", D3DXERR_INVALIDDATA},       {"unknownformat.dds", D3DXERR_INVALIDDATA},
                         {"wide40000.dds", D3DXERR_INVALIDDATA},        {"wide.tga", D3DXERR_INVALIDDATA},
                         {"missinglevels.dds", D3DXERR_INVALIDDATA}};
  for (const SCase& c : cases)
  {
    // Not null and never followed: it shows that a failing load clears the caller's pointer and
    // does not leave it as it was.
    IDirect3DTexture9* texture = reinterpret_cast<IDirect3DTexture9*>(1);
    EXPECT_EQ(Load(Fixture(c.file), &texture), c.result) << c.file;
    EXPECT_EQ(texture, nullptr) << c.file;
  }
  EXPECT_STREQ(DXGetErrorDescription(D3DXERR_INVALIDDATA), "The data is invalid.");

  // What the functions do not do: scaling, converting, colour keys; no data, no device.
  const std::vector<uint8_t> bytes = Fixture("a.tga");
  const auto* data = bytes.data();
  const auto size = static_cast<UINT>(bytes.size());
  IDirect3DTexture9* texture = nullptr;
  // Refused requests give D3DERR_INVALIDCALL, as opposed to D3DXERR_INVALIDDATA for bad bytes. The
  // file itself is good, so what fails here is the request, one unusual argument at a time.
  EXPECT_EQ(Load(bytes, &texture, nullptr, 64), D3DERR_INVALIDCALL);
  EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(m_Device, data, size, D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_DXT1,
                                                D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_DEFAULT, 0, nullptr, nullptr,
                                                &texture),
            D3DERR_INVALIDCALL);
  // The only change from an acceptable request is the colour key: 0 means none, and 0xFF000000
  // would ask for opaque black to be made transparent.
  EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(m_Device, data, size, D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_UNKNOWN,
                                                D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_DEFAULT, 0xFF000000, nullptr,
                                                nullptr, &texture),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(m_Device, data, 0, D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_UNKNOWN,
                                                D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_DEFAULT, 0, nullptr, nullptr,
                                                &texture),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(nullptr, data, size, D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_UNKNOWN,
                                                D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_DEFAULT, 0, nullptr, nullptr,
                                                &texture),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(texture, nullptr);
}

// Every fixture in the directory takes part, so a new one must fail at each length below its own.
// A file with spare bytes after its image, which a loader could do without, would break this test
// now and then.
TEST_F(TextureFileTest, RandomTruncationsOfEveryFixtureFail)
{
  // The seed is fixed and the standard fixes the generator's output, but the order in which a
  // directory is listed is not fixed, so a file may get other cuts on another machine.
  std::mt19937 random(4303);
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(FIXTURES))
  {
    const std::vector<uint8_t> bytes = Fixture(entry.path().filename().string());
    // A TGA header alone is 18 bytes, so a good fixture has more. The check also keeps the divisor
    // of the remainder below from being zero.
    ASSERT_GT(bytes.size(), 18u);
    ++files;
    for (int i = 0; i < 40; ++i)
    {
      // Gives 1 to one byte less than the whole: for 100 bytes the remainder runs from 0 to 98 and
      // the size from 1 to 99. The empty buffer and the full file are left out.
      const size_t size = 1 + random() % (bytes.size() - 1);
      // In a buffer of their own size, so that a read past them is caught.
      const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
      IDirect3DTexture9* texture = nullptr;
      IDirect3DCubeTexture9* cube = nullptr;
      IDirect3DVolumeTexture9* volume = nullptr;
      // All three loaders get each cut, whatever kind of texture the file holds: the matching one
      // must notice the missing bytes, and the others must refuse it without reading too far.
      EXPECT_TRUE(FAILED(Load(cut, &texture))) << entry.path().filename() << " cut to " << size;
      EXPECT_TRUE(FAILED(LoadCube(cut, &cube))) << entry.path().filename() << " cut to " << size;
      EXPECT_TRUE(FAILED(LoadVolume(cut, &volume))) << entry.path().filename() << " cut to " << size;
      EXPECT_EQ(texture, nullptr);
      EXPECT_EQ(cube, nullptr);
      EXPECT_EQ(volume, nullptr);
    }
  }
  // Without a lower bound, an emptied fixture directory would let the loop run zero times and the
  // test pass.
  EXPECT_GE(files, 20);
}
} // namespace
