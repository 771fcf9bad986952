/*
 * Loads texture files through the texture handler onto an OpenGL-backed Direct3D 9 device and
 * checks what arrived there. Compressed files are drawn as a quad and compared, through the back
 * buffer, with their uncompressed sources; cube and volume levels are read straight out of OpenGL.
 * The fixture holds plain references to the Direct3D object and the device, which it releases
 * itself, after the handler whose textures live on that device.
 */
#include "gl/gltextures.h"

#include "files/virtualfilesystem.h"
#include "gfx/texturehandler.h"
#include "gl/gldevice.h"
#include "support/eglplatform.h"
#include "support/goldenimage.h"
#include "support/presentparameters.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr UINT WIDTH = 64;
constexpr UINT HEIGHT = 48;
constexpr D3DCOLOR CLEAR = 0xFF203040;

// The layout must match the FVF code given in Draw: a three-float position followed by one pair of
// texture coordinates, 20 bytes in all.
struct STexturedVertex
{
  float x, y, z, u, v;
};

// The texture handler on an OpenGL device, reading the texture fixtures.
class GLTexturesTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(VirtualFileSystem::Init(nullptr, nullptr));
    const CString fixtures((std::filesystem::path(KESTREL_FIXTURES_DIR) / "gfx" / "textures").string());
    VirtualFileSystem::SetSearchPath(&fixtures, 1, nullptr, false, false);
    m_Platform = std::make_shared<CEGLPlatform>();
    ASSERT_TRUE(m_Platform->IsReady()) << m_Platform->GetError();
    m_Direct3D = new CGLDirect3D(m_Platform);
    D3DPRESENT_PARAMETERS parameters = WindowedBackBuffer(WIDTH, HEIGHT, false);
    IDirect3DDevice9* device = nullptr;
    ASSERT_EQ(
        m_Direct3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters, &device),
        D3D_OK)
        << m_Direct3D->GetLastError();
    m_Device = static_cast<CGLDevice*>(device);
    m_Handler = std::make_unique<TextureHandler>();
    m_Handler->SetDevice(m_Device);
  }
  // Runs even when an ASSERT ended SetUp early, hence the null checks. The handler goes first,
  // while the device of its textures still exists.
  void TearDown() override
  {
    m_Handler.reset();
    if (m_Device != nullptr)
      m_Device->Release();
    if (m_Direct3D != nullptr)
      m_Direct3D->Release();
    VirtualFileSystem::Shutdown();
  }

  // Draws the used part of a texture of the handler (its image's size within the power-of-two texture) at
  // (x, y), point sampled and alpha blended over the clear colour, and reads the back buffer.
  SImage Draw(int32_t index, IDirect3DBaseTexture9* texture = nullptr)
  {
    // A texture passed in replaces what is bound, but the size and coordinates still come from the
    // one at index, which must be a 2D texture.
    if (texture == nullptr)
      texture = m_Handler->GetTexture(index);
    uint32_t w = 0, h = 0;
    m_Handler->GetTextureSize(index, w, h);
    D3DSURFACE_DESC desc{};
    static_cast<IDirect3DTexture9*>(m_Handler->GetTexture(index))->GetLevelDesc(0, &desc);
    // Direct3D 9 puts pixel centres at whole coordinates, so the half-pixel shift lays texels
    // exactly on pixels. An image 24 wide in a texture 32 wide gets u = 0.75, which leaves the
    // padding out.
    const float x = 10.0f - 0.5f, y = 20.0f - 0.5f, u = float(w) / float(desc.Width), v = float(h) / float(desc.Height);
    const STexturedVertex quad[4] = {
        {x, y, 0, 0, 0}, {x + float(w), y, 0, u, 0}, {x, y + float(h), 0, 0, v}, {x + float(w), y + float(h), 0, u, v}};
    EXPECT_EQ(m_Device->BeginScene(), D3D_OK);
    m_Device->Clear(0, nullptr, D3DCLEAR_TARGET, CLEAR, 1.0f, 0);
    Matrix4 projection;
    // Bottom is HEIGHT and top is 0, so y runs downwards and vertex coordinates are pixels.
    D3DXMatrixOrthoOffCenterLH(&projection, 0.0f, float(WIDTH), float(HEIGHT), 0.0f, 0.0f, 1.0f);
    m_Device->SetTransform(D3DTS_PROJECTION, &projection);
    // Lighting is on by default in Direct3D 9; with it off, vertices without a colour count as
    // white and the texture keeps its own colours.
    m_Device->SetRenderState(D3DRS_LIGHTING, FALSE);
    m_Device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    m_Device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    m_Device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    m_Device->SetTexture(0, texture);
    m_Device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
    EXPECT_EQ(m_Device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(STexturedVertex)), D3D_OK);
    m_Device->SetTexture(0, nullptr);
    m_Device->EndScene();
    SImage image{WIDTH, HEIGHT, {}};
    m_Device->ReadBackBuffer(image.pixels);
    return image;
  }

  std::shared_ptr<CEGLPlatform> m_Platform;
  CGLDirect3D* m_Direct3D = nullptr;
  CGLDevice* m_Device = nullptr;
  std::unique_ptr<TextureHandler> m_Handler;
};

TEST_F(GLTexturesTest, DxtFilesDrawLikeTheirSources)
{
  for (const char* format : {"dxt1", "dxt3", "dxt5"})
  {
    SCOPED_TRACE(format);
    const int32_t source = m_Handler->Find(std::string("gfx/") + format + "_source.tga");
    const int32_t compressed = m_Handler->Find(std::string("gfx/") + format + ".dds");
    ASSERT_NE(m_Handler->GetTexture(source), nullptr);
    ASSERT_NE(m_Handler->GetTexture(compressed), nullptr);
    const SImage expected = Draw(source);
    const SImage drawn = Draw(compressed);
    SImage cleared{WIDTH, HEIGHT, std::vector<uint32_t>(WIDTH * HEIGHT, CLEAR)}, difference;
    // Guards the next check: two blank pictures would agree as well.
    EXPECT_GT(CountDifferentPixels(expected, cleared, 2, difference), 150u) << "the source draws something";
    // Allows half a percent of the 3072 pixels: 15 differing pixels give 3000 and pass, 16 give
    // 3200 and fail.
    EXPECT_LE(CountDifferentPixels(drawn, expected, 2, difference) * 200, drawn.pixels.size());
  }
}

TEST_F(GLTexturesTest, CubeAndVolumeLevelsReachOpenGL)
{
  const int32_t cubeIndex = m_Handler->Find("gfx/sky.dds", true, true);
  // The cast gives null for a missing texture as well as for one of another kind, so the ASSERT
  // covers both.
  auto* cube = dynamic_cast<CGLCubeTexture*>(m_Handler->GetTexture(cubeIndex));
  ASSERT_NE(cube, nullptr);
  auto* volume = dynamic_cast<CGLVolumeTexture*>(m_Handler->GetTexture(m_Handler->Find("gfx/fog-VOLUME.dds")));
  ASSERT_NE(volume, nullptr);
  m_Device->Use();
  // The bindings below go to unit 14 and are undone at the end, so those of unit 0 stay as they
  // were.
  glActiveTexture(GL_TEXTURE0 + 14);
  glBindTexture(GL_TEXTURE_CUBE_MAP, cube->GetName());
  for (GLenum face = 0; face < 6; ++face)
    for (GLint level = 0; level < 2; ++level)
    {
      const UINT side = 8u >> level;
      std::vector<uint32_t> texels(side * side);
      // This format and type pair yields words of the form 0xAARRGGBB, the same order as D3DCOLOR.
      glGetTexImage(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, level, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, texels.data());
      // The face number sits in red on level 0 and in green on level 1, so swapped faces or levels
      // show up: face 3 gives 0xFF780080, then 0xFF007808.
      const uint32_t want = level == 0 ? 0xFF000000u | (face * 40) << 16 | 0x80 : 0xFF000000u | (face * 40) << 8 | 0x08;
      EXPECT_EQ(texels, std::vector<uint32_t>(side * side, want)) << "face " << face << ", level " << level;
    }
  glBindTexture(GL_TEXTURE_3D, volume->GetName());
  std::vector<uint32_t> texels(8 * 8 * 4);
  glGetTexImage(GL_TEXTURE_3D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, texels.data());
  for (UINT slice = 0; slice < 4; ++slice)
  {
    // Alpha takes 0x33, 0x77, 0xBB and 0xFF while the colour goes red, green, blue and red again;
    // slice 1 is 0x7700FF00. Slices 0 and 3 share a colour but differ in alpha.
    const uint32_t want = (slice * 4 + 3) * 17u << 24 | 0xFF0000u >> (8 * (slice % 3));
    EXPECT_EQ(std::vector<uint32_t>(texels.begin() + slice * 64, texels.begin() + (slice + 1) * 64),
              std::vector<uint32_t>(64, want))
        << "slice " << slice;
  }
  glBindTexture(GL_TEXTURE_3D, 0);
  glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  // A fixed-function stage draws 2D textures only: with a cube texture bound it draws as without one, white.
  const SImage image = Draw(m_Handler->Find("gfx/a.tga"), cube);
  // The quad starts at (10, 20), so this pixel lies inside it and (5, 5) outside.
  EXPECT_EQ(image.At(12, 21), 0xFFFFFFFFu);
  EXPECT_EQ(image.At(5, 5), CLEAR);
}
} // namespace
