/*
 * Checks how the recording Direct3D device stores cube and volume textures: level sizes, pitches,
 * partial locks and the calls it must refuse. Each test writes through one lock, reads back
 * through another, then tries bad arguments. The call record is compared last and by position, so
 * adding or moving a recorded call shifts the entries those checks expect.
 */
#include "gfx/texturestorage.h"

#include "recording/recordingdirect3d.h"
#include "support/presentparameters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{
class TextureStorageTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_Record = std::make_shared<CCallRecord>();
    m_Direct3D = new CRecordingDirect3D(m_Record);
    ASSERT_EQ(CreatePlainDevice(m_Direct3D, &m_Device), D3D_OK);
    // Drops what was recorded while the device was made, so entry 0 is the test's own first call.
    m_Record->Clear();
  }
  void TearDown() override
  {
    if (m_Device != nullptr)
      m_Device->Release();
    m_Direct3D->Release();
  }

  std::shared_ptr<CCallRecord> m_Record;
  CRecordingDirect3D* m_Direct3D = nullptr;
  IDirect3DDevice9* m_Device = nullptr;
};

TEST_F(TextureStorageTest, CubeFacesKeepTheirLevelsApart)
{
  IDirect3DCubeTexture9* cube = nullptr;
  // A level count of 0 asks for the full chain: 8, 4, 2, 1.
  ASSERT_EQ(m_Device->CreateCubeTexture(8, 0, 0, D3DFMT_DXT5, D3DPOOL_MANAGED, &cube, nullptr), D3D_OK);
  EXPECT_EQ(cube->GetType(), D3DRTYPE_CUBETEXTURE);
  ASSERT_EQ(cube->GetLevelCount(), 4u);
  D3DSURFACE_DESC desc;
  ASSERT_EQ(cube->GetLevelDesc(2, &desc), D3D_OK);
  EXPECT_EQ(desc.Width, 2u);
  EXPECT_EQ(desc.Format, D3DFMT_DXT5);
  EXPECT_EQ(cube->GetLevelDesc(4, &desc), D3DERR_INVALIDCALL);

  // Write face 3's level 0, read it back; face 2 stays empty.
  D3DLOCKED_RECT locked;
  ASSERT_EQ(cube->LockRect(D3DCUBEMAP_FACE_NEGATIVE_Y, 0, &locked, nullptr, 0), D3D_OK);
  EXPECT_EQ(locked.Pitch, 32) << "two blocks of 16 bytes";
  // The refused lock must leave the pointer from the first one in place, since the memset below
  // writes through it.
  EXPECT_EQ(cube->LockRect(D3DCUBEMAP_FACE_NEGATIVE_Y, 0, &locked, nullptr, 0), D3DERR_INVALIDCALL) << "locked twice";
  std::memset(locked.pBits, 0xAB, 64);
  EXPECT_EQ(cube->UnlockRect(D3DCUBEMAP_FACE_NEGATIVE_Y, 0), D3D_OK);
  EXPECT_EQ(cube->UnlockRect(D3DCUBEMAP_FACE_NEGATIVE_Y, 0), D3DERR_INVALIDCALL) << "not locked";
  const RECT lowerRight{4, 4, 8, 8};
  ASSERT_EQ(cube->LockRect(D3DCUBEMAP_FACE_NEGATIVE_Y, 0, &locked, &lowerRight, D3DLOCK_READONLY), D3D_OK);
  // The rectangle starts at block (1, 1), 32 + 16 = 48 bytes in, so this is byte 63, the last one
  // written.
  EXPECT_EQ(static_cast<const uint8_t*>(locked.pBits)[15], 0xAB);
  cube->UnlockRect(D3DCUBEMAP_FACE_NEGATIVE_Y, 0);
  ASSERT_EQ(cube->LockRect(D3DCUBEMAP_FACE_POSITIVE_Y, 0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  EXPECT_EQ(static_cast<const uint8_t*>(locked.pBits)[0], 0);
  cube->UnlockRect(D3DCUBEMAP_FACE_POSITIVE_Y, 0);

  // DXT5 is stored in 4 x 4 blocks, so edges at 2 and 6 are refused; the second rectangle ends at
  // 12 on a side of 8.
  const RECT offBlock{2, 0, 6, 4}, outside{4, 4, 12, 8};
  EXPECT_EQ(cube->LockRect(D3DCUBEMAP_FACE_POSITIVE_X, 0, &locked, &offBlock, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(cube->LockRect(D3DCUBEMAP_FACE_POSITIVE_X, 0, &locked, &outside, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(cube->LockRect(static_cast<D3DCUBEMAP_FACES>(6), 0, &locked, nullptr, 0), D3DERR_INVALIDCALL);
  cube->Release();

  EXPECT_EQ(m_Device->CreateCubeTexture(16385, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &cube, nullptr),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(m_Record->GetLines()[0], "CreateCubeTexture(8, 0, 0x0, D3DFMT_DXT5, D3DPOOL_MANAGED) = #1");
  EXPECT_EQ(m_Record->GetLines()[1], "LockRect(#1, face 3, 0, all, 0x0)");
  EXPECT_EQ(m_Record->GetLines().back(),
            "CreateCubeTexture(16385, 1, 0x0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED) = #0 -> D3DERR_INVALIDCALL");
}

TEST_F(TextureStorageTest, VolumeLevelsHoldTheirSlicesInBoxes)
{
  IDirect3DVolumeTexture9* volume = nullptr;
  ASSERT_EQ(m_Device->CreateVolumeTexture(8, 4, 2, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &volume, nullptr), D3D_OK);
  EXPECT_EQ(volume->GetType(), D3DRTYPE_VOLUMETEXTURE);
  ASSERT_EQ(volume->GetLevelCount(), 4u) << "8 x 4 x 2 down to 1 x 1 x 1";
  D3DVOLUME_DESC desc;
  ASSERT_EQ(volume->GetLevelDesc(1, &desc), D3D_OK);
  EXPECT_EQ(desc.Width, 4u);
  EXPECT_EQ(desc.Height, 2u);
  EXPECT_EQ(desc.Depth, 1u);

  D3DLOCKED_BOX whole;
  ASSERT_EQ(volume->LockBox(0, &whole, nullptr, 0), D3D_OK);
  EXPECT_EQ(whole.RowPitch, 32);
  EXPECT_EQ(whole.SlicePitch, 128);
  auto* texels = static_cast<uint32_t*>(whole.pBits);
  // Rows and slices have no gaps (8 * 4 = 32, 32 * 4 = 128), so one running index fills all 64
  // texels.
  for (uint32_t i = 0; i < 64; ++i)
    texels[i] = i;
  EXPECT_EQ(volume->UnlockBox(0), D3D_OK);
  // The texel (3, 2) of slice 1.
  const D3DBOX box{3, 2, 5, 4, 1, 2};
  D3DLOCKED_BOX part;
  ASSERT_EQ(volume->LockBox(0, &part, &box, D3DLOCK_READONLY), D3D_OK);
  // One slice of 32 texels, two rows of 8 and 3 more: index 51, which is also the value stored
  // there.
  EXPECT_EQ(*static_cast<const uint32_t*>(part.pBits), 32u + 2 * 8 + 3);
  volume->UnlockBox(0);

  // One texel too wide, one slice too deep, and empty because left equals right.
  for (const D3DBOX& bad : {D3DBOX{0, 0, 9, 4, 0, 2}, D3DBOX{0, 0, 8, 4, 1, 3}, D3DBOX{2, 0, 2, 4, 0, 1}})
    EXPECT_EQ(volume->LockBox(0, &part, &bad, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(volume->LockBox(4, &part, nullptr, 0), D3DERR_INVALIDCALL);
  volume->Release();

  for (UINT depth : {0u, 16385u})
    EXPECT_EQ(m_Device->CreateVolumeTexture(8, 4, depth, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &volume, nullptr),
              D3DERR_INVALIDCALL);
  EXPECT_EQ(m_Record->GetLines()[0], "CreateVolumeTexture(8, 4, 2, 0, 0x0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED) = #1");
  // Entries 1 and 2 are the first lock and its unlock. The record writes left, top, front before
  // right, bottom, back, unlike the order in D3DBOX.
  EXPECT_EQ(m_Record->GetLines()[3], "LockBox(#1, 0, (3 2 1 5 4 2), 0x10)");
}
} // namespace
