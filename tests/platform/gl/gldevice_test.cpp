/*
 * Each test draws a tiny scene through the Direct3D 9 interface of the GL-backed device, reads the
 * back buffer into memory and compares single pixels with values worked out by hand. The fixture
 * gives each test a new platform, Direct3D object and device, so state set in one test cannot
 * reach the next. Within a test, state does persist from scene to scene, so the order of the setup
 * calls matters. The usual path is a pixel-space scene, a few state changes, a draw, EndScene and
 * then a read-back. Some tests leave drawing aside and check return codes, adapter answers, vertex
 * declarations or the building of fixed-function programs.
 */
#include "gl/gldevice.h"

#include "gfx/pixelformat.h"
#include "gfx/vertexblend.h"
#include "support/eglplatform.h"
#include "support/goldenimage.h"
#include "support/presentparameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <tuple>
#include <vector>

namespace
{
// The coordinates, sample points and golden images below are worked out for this size. Width and
// height differ, so a mix-up of the two shows.
constexpr UINT WIDTH = 64;
constexpr UINT HEIGHT = 48;
// All three colour channels differ from each other, so an untouched pixel also reveals swapped
// channels.
constexpr D3DCOLOR CLEAR = 0xFF203040;

// The member order and the 20-byte size must match D3DFVF_XYZ | D3DFVF_TEX1, because the device
// reads the vertices as raw bytes with sizeof as the stride.
struct STexturedVertex
{
  float x, y, z, u, v;
};

// Laid out for D3DFVF_XYZ | D3DFVF_DIFFUSE: 12 bytes of position and then the packed colour, 16
// bytes in all.
struct SColouredVertex
{
  float x, y, z;
  D3DCOLOR colour;
};

// An axis-aligned quad of pixels from (x, y), w × h, with the half-pixel offsets that map texels to pixels.
std::vector<STexturedVertex> PixelQuad(float x, float y, float w, float h)
{
  // Direct3D 9 puts pixel centres at whole coordinates. With x = 10 and w = 4 the quad runs from
  // 9.5 to 13.5, so the centre of pixel 10 gets u = 0.5 / 4 = 0.125, the middle of the first of
  // four texels.
  x -= 0.5f;
  y -= 0.5f;
  // The corners come in strip order: top left, top right, bottom left, bottom right. Four vertices
  // make the two triangles that DrawTextured asks for.
  return {{x, y, 0, 0, 0}, {x + w, y, 0, 1, 0}, {x, y + h, 0, 0, 1}, {x + w, y + h, 0, 1, 1}};
}

class GLDeviceTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // When an ASSERT in SetUp fails, the test body is skipped but TearDown still runs, which is
    // why the raw pointers start as null and are checked there.
    m_Platform = std::make_shared<CEGLPlatform>();
    ASSERT_TRUE(m_Platform->IsReady()) << m_Platform->GetError();
    m_Direct3D = new CGLDirect3D(m_Platform);
    D3DPRESENT_PARAMETERS parameters = Parameters();
    IDirect3DDevice9* device = nullptr;
    ASSERT_EQ(m_Direct3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters,
                                       &device),
              D3D_OK)
        << m_Direct3D->GetLastError();
    m_Device = static_cast<CGLDevice*>(device);
  }
  void TearDown() override
  {
    // The device goes before the Direct3D object that made it. A test must have released its own
    // textures and buffers by the time it ends.
    if (m_Device != nullptr)
      m_Device->Release();
    if (m_Direct3D != nullptr)
      m_Direct3D->Release();
  }

  // The back buffer always has the test size; only the sample count varies. The defaults serve
  // SetUp, and the multisampling test passes four samples to Reset.
  static D3DPRESENT_PARAMETERS Parameters(D3DMULTISAMPLE_TYPE samples = D3DMULTISAMPLE_NONE)
  {
    D3DPRESENT_PARAMETERS parameters = WindowedBackBuffer(WIDTH, HEIGHT);
    parameters.MultiSampleType = samples;
    return parameters;
  }

  // Begins a scene cleared to CLEAR, with pixel coordinates from the top left and no lighting.
  void BeginPixelScene()
  {
    // An ASSERT in a helper returns from the helper only; the calling test goes on with its next
    // line.
    ASSERT_EQ(m_Device->BeginScene(), D3D_OK);
    // The clear obeys the viewport and scissor state in force at this moment, so a test that
    // narrows either does so after this call.
    ASSERT_EQ(m_Device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, CLEAR, 1.0f, 0), D3D_OK);
    Matrix4 projection;
    // Bottom is 48 and top is 0, so y grows downwards like pixel rows. Near 0 and far 1 let a
    // vertex at z = 0 land at depth 0, in front of the cleared depth of 1.
    D3DXMatrixOrthoOffCenterLH(&projection, 0.0f, static_cast<float>(WIDTH), static_cast<float>(HEIGHT), 0.0f, 0.0f,
                               1.0f);
    m_Device->SetTransform(D3DTS_PROJECTION, &projection);
    m_Device->SetRenderState(D3DRS_LIGHTING, FALSE);
    // Lighting and culling are set again for every scene, so a test that wants them otherwise must
    // set them after this call, also inside a loop.
    m_Device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  }

  // Makes a texture with a single level and fills it from bytes, which must hold the whole level
  // in the layout of its format. The caller owns the returned reference.
  IDirect3DTexture9* MakeTexture(UINT width, UINT height, D3DFORMAT format, const void* bytes)
  {
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(m_Device->CreateTexture(width, height, 1, 0, format, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    D3DLOCKED_RECT locked;
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // One copy takes the whole level, which relies on the locked rows following each other without
    // padding. For block-compressed formats a row is a row of 4 × 4 blocks: an 8 × 8 DXT3 level
    // has two rows of 32 bytes.
    std::memcpy(locked.pBits, bytes, static_cast<size_t>(LevelPitch(format, width)) * LevelRows(format, height));
    texture->UnlockRect(0);
    return texture;
  }

  // Expects four vertices in strip order. The texture stays bound to stage 0 and the vertex format
  // stays set afterwards; a null texture is allowed and draws without one.
  void DrawTextured(IDirect3DTexture9* texture, const std::vector<STexturedVertex>& quad)
  {
    m_Device->SetTexture(0, texture);
    m_Device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
    ASSERT_EQ(m_Device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad.data(), sizeof(STexturedVertex)), D3D_OK);
  }

  // Copies the back buffer out, so the image stays valid whatever is drawn later. It uses EXPECT
  // because a fatal ASSERT cannot be used in a function that returns a value.
  SImage Read()
  {
    SImage image;
    IDirect3DSurface9* surface = nullptr;
    EXPECT_EQ(m_Device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &surface), D3D_OK);
    D3DSURFACE_DESC desc;
    surface->GetDesc(&desc);
    D3DLOCKED_RECT locked;
    EXPECT_EQ(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    image.width = desc.Width;
    image.height = desc.Height;
    const uint32_t* pixels = static_cast<const uint32_t*>(locked.pBits);
    // Takes the rows as 32-bit pixels packed without gaps, top row first, so pixel (x, y) lies at
    // y * width + x.
    image.pixels.assign(pixels, pixels + static_cast<size_t>(desc.Width) * desc.Height);
    surface->UnlockRect();
    // GetBackBuffer added a reference. Keeping it would leave the surface in use past the device's
    // release or a later Reset.
    surface->Release();
    return image;
  }

  // Shared with the Direct3D object, which receives the same pointer in SetUp.
  std::shared_ptr<CEGLPlatform> m_Platform;
  CGLDirect3D* m_Direct3D = nullptr;
  CGLDevice* m_Device = nullptr;
};

TEST_F(GLDeviceTest, ATexturePointSampledAtHalfPixelOffsetsLandsTexelForTexel)
{
  // Each texel gets its own colour, so a shift, a flip or swapped channels cannot pass. Texel 5,
  // for example, has red 80, green 175 and blue 25, which makes 0xFF50AF19.
  uint32_t texels[16];
  for (uint32_t i = 0; i < 16; ++i)
    texels[i] = 0xFF000000u | (i * 16) << 16 | (255 - i * 16) << 8 | (i * 5);
  IDirect3DTexture9* texture = MakeTexture(4, 4, D3DFMT_A8R8G8B8, texels);
  BeginPixelScene();
  // Covers exactly the pixels 10 to 13 across and 20 to 23 down.
  DrawTextured(texture, PixelQuad(10, 20, 4, 4));
  m_Device->EndScene();
  const SImage image = Read();
  for (uint32_t y = 0; y < 4; ++y)
    for (uint32_t x = 0; x < 4; ++x)
      EXPECT_EQ(image.At(10 + x, 20 + y), texels[y * 4 + x]) << "texel " << x << ", " << y;
  // One pixel beyond each edge (left, right, top, bottom) must keep the clear colour; a quad half
  // a pixel too large or misplaced would spill into one of them.
  for (const auto& [x, y] : {std::pair{9u, 20u}, {14u, 20u}, {10u, 19u}, {10u, 24u}})
    EXPECT_EQ(image.At(x, y), CLEAR) << "outside the quad at " << x << ", " << y;
  ExpectGoldenImage("gfx/device/texel_quad.png", image);
  texture->Release();
}

TEST_F(GLDeviceTest, AlphaTestPassesFromTheReference)
{
  // Reference 8, greater or equal: alpha 7 is dropped, alpha 8 drawn.
  const uint32_t texels[2] = {0x07FFFFFF, 0x08FFFFFF};
  IDirect3DTexture9* texture = MakeTexture(2, 1, D3DFMT_A8R8G8B8, texels);
  BeginPixelScene();
  m_Device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  m_Device->SetRenderState(D3DRS_ALPHAREF, 8);
  m_Device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  // The left texel's alpha of 7 fails 7 >= 8 and leaves the clear colour at (5, 5); the right
  // one's 8 passes, since the reference itself counts.
  DrawTextured(texture, PixelQuad(5, 5, 2, 1));
  // Off again, both are drawn.
  m_Device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
  // Drawn two rows lower, so the results of both draws can be read from one image.
  DrawTextured(texture, PixelQuad(5, 7, 2, 1));
  m_Device->EndScene();
  const SImage image = Read();
  EXPECT_EQ(image.At(5, 5), CLEAR);
  // Alpha blending is never turned on, so the texel reaches the target as it is, its low alpha
  // included.
  EXPECT_EQ(image.At(6, 5), 0x08FFFFFFu);
  EXPECT_EQ(image.At(5, 7), 0x07FFFFFFu);
  EXPECT_EQ(image.At(6, 7), 0x08FFFFFFu);
  texture->Release();
}

TEST_F(GLDeviceTest, ViewportScissorAndClearTakeTopLeftCoordinates)
{
  // BeginPixelScene is not used here: the transforms stay at their identity defaults, so vertex
  // positions are clip-space positions.
  ASSERT_EQ(m_Device->BeginScene(), D3D_OK);
  m_Device->Clear(0, nullptr, D3DCLEAR_TARGET, CLEAR, 1.0f, 0);
  m_Device->SetRenderState(D3DRS_LIGHTING, FALSE);
  // Only the colour target was cleared above, so the depth test is turned off to keep the depth
  // buffer's content out of the result.
  m_Device->SetRenderState(D3DRS_ZENABLE, FALSE);
  // Clip space corner to corner fills exactly the viewport.
  const D3DVIEWPORT9 viewport{8, 4, 16, 8, 0.0f, 1.0f};
  // Left 8, top 4, 16 wide, 8 high: columns 8 to 23 and rows 4 to 11. Counted from the bottom, as
  // GL does, the same numbers would fill rows 36 to 43.
  m_Device->SetViewport(&viewport);
  const SColouredVertex full[4] = {
      {-1, 1, 0.5f, 0xFFFF0000}, {1, 1, 0.5f, 0xFFFF0000}, {-1, -1, 0.5f, 0xFFFF0000}, {1, -1, 0.5f, 0xFFFF0000}};
  // The strip above starts top left, top right, bottom left, which is clockwise on screen, so it
  // survives the default culling that this test leaves on.
  m_Device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
  m_Device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, full, sizeof(SColouredVertex));
  // A clear inside a viewport clears the viewport only.
  const D3DVIEWPORT9 clearArea{40, 30, 4, 2, 0.0f, 1.0f};
  m_Device->SetViewport(&clearArea);
  m_Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0);
  // The scissor rectangle clips a draw over the whole target.
  const D3DVIEWPORT9 whole{0, 0, WIDTH, HEIGHT, 0.0f, 1.0f};
  m_Device->SetViewport(&whole);
  // Unlike a viewport, a RECT holds left, top, right and bottom, the last two exclusive. This one
  // keeps columns 30 to 35 and rows 2 to 4.
  const RECT scissor{30, 2, 36, 5};
  m_Device->SetScissorRect(&scissor);
  // The rectangle has no effect until this state is on, which is why the two earlier steps were
  // limited by the viewport alone.
  m_Device->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
  SColouredVertex blue[4];
  std::copy(full, full + 4, blue);
  for (SColouredVertex& v : blue)
    v.colour = 0xFF0000FF;
  m_Device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, blue, sizeof(SColouredVertex));
  m_Device->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);
  m_Device->EndScene();

  const SImage image = Read();
  // Every pixel is checked, so paint outside the three areas is caught as well as missing paint.
  // The areas do not overlap, so the order of the conditions below does not matter.
  for (uint32_t y = 0; y < HEIGHT; ++y)
    for (uint32_t x = 0; x < WIDTH; ++x)
    {
      uint32_t expected = CLEAR;
      if (x >= 8 && x < 24 && y >= 4 && y < 12)
        expected = 0xFFFF0000;
      if (x >= 40 && x < 44 && y >= 30 && y < 32)
        expected = 0xFF00FF00;
      if (x >= 30 && x < 36 && y >= 2 && y < 5)
        expected = 0xFF0000FF;
      // ASSERT stops at the first wrong pixel; otherwise one misplaced rectangle could print up to
      // 3072 messages.
      ASSERT_EQ(image.At(x, y), expected) << "at " << x << ", " << y;
    }
}

// The device hands the context only the states and textures that changed since its last draw; whatever
// changes the context behind that (a clear, a read-back, a deleted texture) must not leave a stale record.
TEST_F(GLDeviceTest, StatesAndTexturesHoldOverClearsReadBacksAndDeletedTextures)
{
  const uint32_t red = 0xFFFF0000u, green = 0xFF00FF00u;
  IDirect3DTexture9* first = MakeTexture(1, 1, D3DFMT_A8R8G8B8, &red);
  BeginPixelScene();
  m_Device->SetRenderState(D3DRS_ZENABLE, FALSE);
  // Red (1) and alpha (8) written only.
  m_Device->SetRenderState(D3DRS_COLORWRITEENABLE, 1 | 8);
  // The left half of the target. Everything from x = 32 on must therefore keep the colour of the
  // clear in BeginPixelScene.
  const RECT scissor{0, 0, 32, 48};
  m_Device->SetScissorRect(&scissor);
  m_Device->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
  DrawTextured(first, PixelQuad(0, 0, 4, 4));
  // The clear writes every channel inside the scissor rectangle; the draw after it writes red again.
  ASSERT_EQ(m_Device->Clear(0, nullptr, D3DCLEAR_TARGET, CLEAR, 1.0f, 0), D3D_OK);
  // With only red and alpha written, red 0xFF lands on the cleared green 0x30 and blue 0x40 and
  // gives 0xFFFF3040. Had the clear left the full write mask behind, the result would be
  // 0xFFFF0000.
  DrawTextured(first, PixelQuad(0, 0, 64, 16));
  // The read-back switches the scissor test off; the draw after it is clipped all the same.
  Read();
  // Checked at (32, 20): red there would mean that the scissor test was not switched on again
  // after the read-back.
  DrawTextured(first, PixelQuad(0, 16, 64, 16));
  // The texture goes while bound; the one made next (a renderer may give it the old name) is drawn with.
  first->Release();
  // All four channels again, so that the green texel replaces the whole pixel and a leftover red
  // texture cannot be taken for it.
  m_Device->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
  IDirect3DTexture9* second = MakeTexture(1, 1, D3DFMT_A8R8G8B8, &green);
  DrawTextured(second, PixelQuad(0, 32, 64, 16));
  m_Device->EndScene();
  // Released while still bound to stage 0; the scene has ended and no later draw in this test uses
  // it.
  second->Release();

  const SImage image = Read();
  // The points are inner corners of the three bands, on both sides of the scissor edge at x = 32.
  // The band in rows 0 to 15 follows the clear, rows 16 to 31 the read-back and rows 32 to 47 the
  // change of texture.
  for (const auto& [x, y, expected] :
       {std::tuple{0u, 0u, 0xFFFF3040u}, {31u, 15u, 0xFFFF3040u}, {0u, 16u, 0xFFFF3040u}, {31u, 31u, 0xFFFF3040u},
        {0u, 32u, green}, {31u, 47u, green}, {32u, 0u, CLEAR}, {32u, 20u, CLEAR}, {63u, 40u, CLEAR}})
    EXPECT_EQ(image.At(x, y), expected) << "at " << x << ", " << y;
}

TEST_F(GLDeviceTest, CullingByScreenWinding)
{
  // On screen (y down) the first triangle runs clockwise, the second counter-clockwise.
  const SColouredVertex clockwise[3] = {{4, 4, 0, 0xFFFF0000}, {12, 4, 0, 0xFFFF0000}, {4, 12, 0, 0xFFFF0000}};
  // The same corners as the first triangle, 16 pixels further right, with the last two swapped,
  // which reverses the winding.
  const SColouredVertex counter[3] = {{20, 4, 0, 0xFF00FF00}, {20, 12, 0, 0xFF00FF00}, {28, 4, 0, 0xFF00FF00}};
  struct SCase
  {
    DWORD cull;
    bool clockwiseDrawn, counterDrawn;
  };
  // The cull mode names the winding that is thrown away: D3DCULL_CCW keeps the clockwise triangle
  // and drops the other.
  const SCase cases[] = {{D3DCULL_CCW, true, false}, {D3DCULL_CW, false, true}, {D3DCULL_NONE, true, true}};
  for (const SCase& c : cases)
  {
    BeginPixelScene();
    // Must follow BeginPixelScene, which sets D3DCULL_NONE.
    m_Device->SetRenderState(D3DRS_CULLMODE, c.cull);
    m_Device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    m_Device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, clockwise, sizeof(SColouredVertex));
    m_Device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, counter, sizeof(SColouredVertex));
    m_Device->EndScene();
    const SImage image = Read();
    // Pixel (5, 5) lies well inside the first triangle, whose long edge runs along x + y = 16;
    // (21, 5) is the matching point in the second.
    EXPECT_EQ(image.At(5, 5) == 0xFFFF0000u, c.clockwiseDrawn) << "cull mode " << c.cull;
    EXPECT_EQ(image.At(21, 5) == 0xFF00FF00u, c.counterDrawn) << "cull mode " << c.cull;
  }
}

TEST_F(GLDeviceTest, ALitTriangle)
{
  struct SLitVertex
  {
    float x, y, z, nx, ny, nz;
  };
  // Facing the camera; the top vertex's normal leans away from the light.
  const SLitVertex triangle[3] = {{0, 1, 0, 0, 0.6f, -0.8f}, {1, -1, 0, 0, 0, -1}, {-1, -1, 0, 0, 0, -1}};
  // The scene is set up by hand because BeginPixelScene would turn lighting off and install the
  // pixel projection. Lighting stays at its Direct3D default, which is on.
  ASSERT_EQ(m_Device->BeginScene(), D3D_OK);
  m_Device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  Matrix4 view, projection;
  // The eye looks along +z from three units away, so normals with negative z face it. At the
  // triangle's plane half the picture's height is 3 × tan 30° = 1.73 units, which leaves a margin
  // around the triangle.
  const Vector3 eye{0, 0, -3}, at{}, up{0, 1, 0};
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  D3DXMatrixPerspectiveFovLH(&projection, 3.14159265f / 3.0f, static_cast<float>(WIDTH) / HEIGHT, 0.1f, 10.0f);
  m_Device->SetTransform(D3DTS_VIEW, &view);
  m_Device->SetTransform(D3DTS_PROJECTION, &projection);
  D3DMATERIAL9 material;
  material.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
  material.Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
  m_Device->SetMaterial(&material);
  m_Device->SetRenderState(D3DRS_AMBIENT, 0xFF202020);
  D3DLIGHT9 light;
  light.Type = D3DLIGHT_DIRECTIONAL;
  light.Diffuse = {0.8f, 0.4f, 0.2f, 1.0f};
  // The direction is the way the light travels, so N·L uses its opposite, (0, 0, −1). The top
  // normal (0, 0.6, −0.8) has length 1 and gives exactly 0.8.
  light.Direction = {0.0f, 0.0f, 1.0f};
  m_Device->SetLight(0, &light);
  m_Device->LightEnable(0, TRUE);
  m_Device->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL);
  ASSERT_EQ(m_Device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(SLitVertex)), D3D_OK);
  m_Device->EndScene();
  const SImage image = Read();
  // Colours are lit at the vertices: ambient 0x20 plus the light's colour times N·L (1 at the bottom, 0.8 at
  // the top), then blended across. Row 37 lies at world y = −0.938, 3.1 % of the way to the top vertex.
  const float toTop = (1.0f - 2.0f * 37.0f / HEIGHT) * 3.0f * std::tan(3.14159265f / 6.0f) / 2.0f + 0.5f;
  const uint32_t pixel = image.At(WIDTH / 2, 37);
  const float lightColour[3] = {0.8f, 0.4f, 0.2f};
  for (int channel = 0; channel < 3; ++channel)
  {
    // For red the bottom is 32 + 204 = 236 and the top 32 + 163.2 = 195.2; 3.1 % of the way up
    // gives about 234.7. No channel reaches 255, so clamping cannot hide an error.
    const float bottom = 32.0f + 255.0f * lightColour[channel], top = 32.0f + 255.0f * lightColour[channel] * 0.8f;
    EXPECT_NEAR(static_cast<float>((pixel >> (16 - 8 * channel)) & 0xFF), bottom + (top - bottom) * toTop, 2.0f)
        << "channel " << channel;
  }
  EXPECT_EQ(image.At(2, 2), 0xFF000000u) << "outside the triangle";
  ExpectGoldenImage("gfx/device/lit_triangle.png", image);
}

TEST_F(GLDeviceTest, PointAndSpotLightsByRangeAttenuationAndCone)
{
  struct SLitVertex
  {
    float x, y, z, nx, ny, nz;
  };
  // A square over the whole target facing the viewer, lit at its corners (per vertex) by a light far in front
  // of its centre: every corner sees the light almost straight ahead.
  const SLitVertex square[4] = {{0, 0, 0, 0, 0, -1}, {64, 0, 0, 0, 0, -1}, {0, 48, 0, 0, 0, -1}, {64, 48, 0, 0, 0, -1}};
  // One light per case on the same square; expected is the blue byte at the centre, and the name
  // goes into the failure message.
  struct SCase
  {
    const char* name;
    D3DLIGHTTYPE type;
    D3DVECTOR direction;
    float range, attenuation0;
    int expected;
  };
  const SCase cases[] = {
      {"point, in range", D3DLIGHT_POINT, {}, 5000.0f, 1.0f, 127},
      {"point, beyond its range", D3DLIGHT_POINT, {}, 500.0f, 1.0f, 0},
      {"point, halved by attenuation", D3DLIGHT_POINT, {}, 5000.0f, 2.0f, 64},
      {"spot, inside its cone", D3DLIGHT_SPOT, {0, 0, 1}, 5000.0f, 1.0f, 127},
      {"spot, turned away", D3DLIGHT_SPOT, {1, 0, 0}, 5000.0f, 1.0f, 0},
  };
  // The corners are about 1000.8 units from the light, so a range of 5000 reaches them and 500
  // does not. They lie some 0.04 radians off the axis, well within the spot's inner half-angle of
  // 0.25. Half of 255 gives 127, and a constant attenuation of 2 divides that to 64.
  for (const SCase& c : cases)
  {
    BeginPixelScene();
    // Has to come after BeginPixelScene, which switches lighting off on each pass.
    m_Device->SetRenderState(D3DRS_LIGHTING, TRUE);
    D3DMATERIAL9 material;
    material.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    m_Device->SetMaterial(&material);
    D3DLIGHT9 light;
    light.Type = c.type;
    light.Diffuse = {0.5f, 0.5f, 0.5f, 1.0f};
    light.Position = {32.0f, 24.0f, -1000.0f};
    light.Direction = c.direction;
    light.Range = c.range;
    light.Attenuation0 = c.attenuation0;
    light.Theta = 0.5f;
    light.Phi = 1.0f;
    light.Falloff = 1.0f;
    // Index 3 is used with nothing set at 0 to 2, so lights need not start at zero or be numbered
    // without gaps. Each pass overwrites the same light.
    m_Device->SetLight(3, &light);
    m_Device->LightEnable(3, TRUE);
    m_Device->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL);
    ASSERT_EQ(m_Device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, square, sizeof(SLitVertex)), D3D_OK);
    m_Device->EndScene();
    // All four corners have the same distance and angle by symmetry, so blending across the square
    // does not change the value at the centre.
    const uint32_t pixel = Read().At(32, 24);
    EXPECT_NEAR(static_cast<int>(pixel & 0xFF), c.expected, 2) << c.name;
    // Alpha must be full even in the cases where no light arrives and the colour is black.
    EXPECT_EQ(pixel >> 24, 0xFFu) << c.name << ": the material's alpha";
  }
}

TEST_F(GLDeviceTest, TextureFactorTintsByModulateAndAdd)
{
  const uint32_t texel = 0xFF804020;
  IDirect3DTexture9* texture = MakeTexture(1, 1, D3DFMT_A8R8G8B8, &texel);
  BeginPixelScene();
  // The factor's bytes are alpha 0x80, red 0x40, green 0x80 and blue 0x40. Its alpha differs from
  // the texel's 0xFF, so the result shows which of the two was used.
  m_Device->SetRenderState(D3DRS_TEXTUREFACTOR, 0x80408040);
  m_Device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  m_Device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
  // Alpha comes from the first argument, by default the texture, so the first two quads keep alpha
  // 0xFF whatever the colour operation does.
  m_Device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  m_Device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  // Channel by channel 0x80 × 0x40, 0x40 × 0x80 and 0x20 × 0x40, each over 255, give 0x20, 0x20
  // and 0x08.
  DrawTextured(texture, PixelQuad(1, 1, 2, 2));
  m_Device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_ADD);
  // The sums are 0x80 + 0x40 = 0xC0, 0x40 + 0x80 = 0xC0 and 0x20 + 0x40 = 0x60, none of which
  // saturates.
  DrawTextured(texture, PixelQuad(4, 1, 2, 2));
  // The second stage tints what the first made; the factor's alpha replaces the texture's.
  m_Device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  // Stage 0 now passes the texture's colour on unchanged, and stage 1 multiplies it. The colour
  // therefore equals the first quad's, while alpha becomes the factor's 0x80.
  m_Device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
  m_Device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
  m_Device->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_TFACTOR);
  m_Device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
  m_Device->SetTextureStageState(1, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
  DrawTextured(texture, PixelQuad(7, 1, 2, 2));
  // No texture reads as opaque white.
  m_Device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  // With stage 1 disabled, its alpha operation is out of play too and stage 0 gives the final
  // colour and alpha.
  m_Device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  // In the first stage D3DTA_CURRENT means the diffuse colour, which is white here because the
  // vertices carry none. White times the missing texture's white must stay 0xFFFFFFFF.
  m_Device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
  DrawTextured(nullptr, PixelQuad(10, 1, 2, 2));
  m_Device->EndScene();
  const SImage image = Read();
  struct SCase
  {
    uint32_t x;
    uint32_t expected;
  };
  // Each x is the left column of one of the four quads, in the order they were drawn.
  const SCase cases[] = {{1, 0xFF202008}, {4, 0xFFC0C060}, {7, 0x80202008}, {10, 0xFFFFFFFF}};
  for (const SCase& c : cases)
  {
    const uint32_t pixel = image.At(c.x, 1);
    // The channels are compared one by one with a tolerance of 1, since products such as 128 × 64
    // / 255 = 32.1 may round either way.
    for (int shift = 0; shift < 32; shift += 8)
      EXPECT_NEAR(static_cast<int>((pixel >> shift) & 0xFF), static_cast<int>((c.expected >> shift) & 0xFF), 1)
          << "x " << c.x << ", channel at bit " << shift;
  }
  texture->Release();
}

// An 8 × 8 picture whose 4 × 4 blocks each hold two colours that 16 bits keep exactly, encoded without loss.
std::vector<uint32_t> SourcePicture(D3DFORMAT format)
{
  // Every channel is 0 or 255, which 5 and 6 bits both hold and expand back exactly.
  const uint32_t pairs[4][2] = {{0xFF0000, 0xFFFFFF}, {0x00FF00, 0x0000FF}, {0x000000, 0xFFFF00}, {0xFF00FF, 0x00FFFF}};
  const uint8_t dxt5Alphas[3] = {255, 0, 218};
  std::vector<uint32_t> pixels(64);
  for (uint32_t y = 0; y < 8; ++y)
    for (uint32_t x = 0; x < 8; ++x)
    {
      // Blocks are numbered row by row: pixel (5, 6) is in block 1 + 2 × 1 = 3.
      const uint32_t block = x / 4 + 2 * (y / 4);
      uint32_t alpha = 255;
      uint32_t colour = pairs[block][(x + y) % 2];
      // Only the last DXT1 block has see-through pixels. They are zero in colour as well as alpha,
      // since that is what the transparent index decodes to.
      if (format == D3DFMT_DXT1 && block == 3 && (x + y) % 2 == 1)
        colour = alpha = 0;
      // DXT3 stores alpha in 4 bits, and multiples of 17 run from 0 to 255 in 16 exact steps:
      // pixel (2, 1) has 13 × 17 = 221.
      if (format == D3DFMT_DXT3)
        alpha = 17 * ((x * 5 + y * 3) % 16);
      if (format == D3DFMT_DXT5)
        alpha = dxt5Alphas[(x + y) % 3];
      pixels[y * 8 + x] = alpha << 24 | colour;
    }
  return pixels;
}

uint16_t Pack565(uint32_t c)
{
  // Keeps the top 5, 6 and 5 bits of red, green and blue and ignores alpha; 0xFF00FF becomes
  // 0xF81F.
  return static_cast<uint16_t>(((c >> 19) & 31) << 11 | ((c >> 10) & 63) << 5 | ((c >> 3) & 31));
}

// Works only for 8 × 8 pictures built like SourcePicture's, with at most two opaque colours in a
// block. It writes four blocks, row by row, of 8 bytes each for DXT1 and 16 for the other two,
// where the alpha half comes first.
std::vector<uint8_t> EncodeDXT(D3DFORMAT format, const std::vector<uint32_t>& pixels)
{
  std::vector<uint8_t> bytes;
  for (uint32_t by = 0; by < 2; ++by)
    for (uint32_t bx = 0; bx < 2; ++bx)
    {
      uint32_t block[16];
      // Gathers the block's pixels row by row. For by = 1, bx = 0 and i = 6 the source index is (4
      // + 1) × 8 + 0 + 2 = 42.
      for (uint32_t i = 0; i < 16; ++i)
        block[i] = pixels[(by * 4 + i / 4) * 8 + bx * 4 + i % 4];
      if (format == D3DFMT_DXT3)
      {
        // Sixteen 4-bit values, the first pixel in the lowest bits. Dividing by 17 undoes the step
        // of the picture exactly, so 221 becomes 13.
        uint64_t alpha = 0;
        for (uint32_t i = 0; i < 16; ++i)
          alpha |= static_cast<uint64_t>((block[i] >> 24) / 17) << (4 * i);
        for (int b = 0; b < 8; ++b)
          bytes.push_back(static_cast<uint8_t>(alpha >> (8 * b)));
      }
      if (format == D3DFMT_DXT5)
      {
        // a0 255 > a1 0: index 2 is six sevenths of 255.
        uint64_t indices = 0;
        // Three bits for each of 16 pixels make 48 bits, the six bytes that follow the two end
        // points.
        for (uint32_t i = 0; i < 16; ++i)
        {
          // The picture holds only 255, 0 and 218, so anything that is neither end point takes
          // index 2: 6 × 255 / 7 = 218.57, expected as 218.
          const uint32_t a = block[i] >> 24;
          indices |= static_cast<uint64_t>(a == 255 ? 0 : a == 0 ? 1 : 2) << (3 * i);
        }
        bytes.push_back(255);
        bytes.push_back(0);
        for (int b = 0; b < 6; ++b)
          bytes.push_back(static_cast<uint8_t>(indices >> (8 * b)));
      }
      // Colours: the block's first opaque colour and the other one; a DXT1 block with transparent pixels
      // uses the three-colour order (c0 ≤ c1, index 3 transparent).
      bool transparent = false;
      uint16_t first = 0, second = 0;
      bool haveFirst = false;
      for (uint32_t i = 0; i < 16; ++i)
      {
        // Skipped so that the black of a transparent pixel does not count as one of the block's
        // two colours.
        if (format == D3DFMT_DXT1 && (block[i] >> 24) == 0)
        {
          transparent = true;
          continue;
        }
        const uint16_t packed = Pack565(block[i]);
        // Both take the first colour found, so a block with a single opaque colour gets two equal
        // end points.
        if (!haveFirst)
          first = second = packed, haveFirst = true;
        else if (packed != first)
          second = packed;
      }
      // With c0 > c1 a DXT1 block is read in four-colour mode, in which index 3 would be an opaque
      // mixture. A block with transparent pixels must therefore have c0 ≤ c1.
      uint16_t c0 = std::max(first, second), c1 = std::min(first, second);
      if (transparent)
        std::swap(c0, c1);
      uint32_t indices = 0;
      // Two bits per pixel, the first in the lowest. Block 0 has white (0xFFFF) as c0 and red
      // (0xF800) as c1, so its first row of red, white, red, white has the indices 1, 0, 1, 0 and
      // becomes the byte 0x11.
      for (uint32_t i = 0; i < 16; ++i)
      {
        const bool clear = format == D3DFMT_DXT1 && (block[i] >> 24) == 0;
        const uint32_t index = clear ? 3 : Pack565(block[i]) == c0 ? 0 : 1;
        indices |= index << (2 * i);
      }
      bytes.insert(bytes.end(), {static_cast<uint8_t>(c0), static_cast<uint8_t>(c0 >> 8), static_cast<uint8_t>(c1),
                                 static_cast<uint8_t>(c1 >> 8), static_cast<uint8_t>(indices),
                                 static_cast<uint8_t>(indices >> 8), static_cast<uint8_t>(indices >> 16),
                                 static_cast<uint8_t>(indices >> 24)});
    }
  return bytes;
}

TEST_F(GLDeviceTest, DxtTexturesDrawLikeTheirSource)
{
  BeginPixelScene();
  const D3DFORMAT formats[3] = {D3DFMT_DXT1, D3DFMT_DXT3, D3DFMT_DXT5};
  std::vector<IDirect3DTexture9*> textures;
  // The pictures stand side by side from x = 2, 12 and 22, with two untouched columns between
  // them. The textures are kept until the end because one is locked again after the draw.
  for (int i = 0; i < 3; ++i)
  {
    const std::vector<uint8_t> blocks = EncodeDXT(formats[i], SourcePicture(formats[i]));
    textures.push_back(MakeTexture(8, 8, formats[i], blocks.data()));
    DrawTextured(textures.back(), PixelQuad(2.0f + 10.0f * i, 3, 8, 8));
  }
  m_Device->EndScene();
  const SImage image = Read();
  for (int i = 0; i < 3; ++i)
  {
    // Compared exactly, alpha included, which works because each picture uses only values that its
    // format can hold.
    const std::vector<uint32_t> source = SourcePicture(formats[i]);
    for (uint32_t y = 0; y < 8; ++y)
      for (uint32_t x = 0; x < 8; ++x)
        EXPECT_EQ(image.At(2 + 10 * i + x, 3 + y), source[y * 8 + x]) << "format " << i << " at " << x << ", " << y;
  }
  // A locked level gives the blocks as stored, not as drawn.
  const std::vector<uint8_t> dxt3 = EncodeDXT(D3DFMT_DXT3, SourcePicture(D3DFMT_DXT3));
  D3DLOCKED_RECT locked;
  ASSERT_EQ(textures[1]->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  // Two blocks across at 16 bytes each: the pitch counts a row of blocks, not a row of pixels.
  EXPECT_EQ(locked.Pitch, 32);
  EXPECT_EQ(std::memcmp(locked.pBits, dxt3.data(), dxt3.size()), 0);
  textures[1]->UnlockRect(0);
  for (IDirect3DTexture9* texture : textures)
    texture->Release();
}

TEST_F(GLDeviceTest, BuffersIndexedDrawsAndMultisampling)
{
  // A managed vertex buffer and 16-bit indices draw two squares; a 32-bit index draw from memory a third.
  const SColouredVertex vertices[8] = {{2, 2, 0, 0xFFFF0000},  {6, 2, 0, 0xFFFF0000},  {2, 6, 0, 0xFFFF0000},
                                       {6, 6, 0, 0xFFFF0000},  {10, 2, 0, 0xFF00FF00}, {14, 2, 0, 0xFF00FF00},
                                       {10, 6, 0, 0xFF00FF00}, {14, 6, 0, 0xFF00FF00}};
  // Each square takes two triangles: the first six indices use vertices 0 to 3, the last six
  // vertices 4 to 7.
  const uint16_t indices[12] = {0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7};
  IDirect3DVertexBuffer9* vertexBuffer = nullptr;
  IDirect3DIndexBuffer9* indexBuffer = nullptr;
  ASSERT_EQ(m_Device->CreateVertexBuffer(sizeof(vertices), D3DUSAGE_WRITEONLY, D3DFVF_XYZ | D3DFVF_DIFFUSE,
                                         D3DPOOL_MANAGED, &vertexBuffer, nullptr),
            D3D_OK);
  ASSERT_EQ(m_Device->CreateIndexBuffer(sizeof(indices), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                        &indexBuffer, nullptr),
            D3D_OK);
  void* data = nullptr;
  vertexBuffer->Lock(0, 0, &data, D3DLOCK_DISCARD);
  std::memcpy(data, vertices, sizeof(vertices));
  vertexBuffer->Unlock();
  indexBuffer->Lock(0, 0, &data, 0);
  std::memcpy(data, indices, sizeof(indices));
  indexBuffer->Unlock();
  BeginPixelScene();
  m_Device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
  m_Device->SetStreamSource(0, vertexBuffer, 0, sizeof(SColouredVertex));
  m_Device->SetIndices(indexBuffer);
  // Four triangles read all twelve indices, and the vertex range of 0 to 7 covers both squares.
  ASSERT_EQ(m_Device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 8, 0, 4), D3D_OK);
  // These indices count from the vertex pointer given to the call. It points at vertices + 4, so
  // index 0 means the green square's first corner.
  const uint32_t wide[6] = {0, 1, 2, 2, 1, 3};
  ASSERT_EQ(m_Device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, wide, D3DFMT_INDEX32, vertices + 4,
                                             sizeof(SColouredVertex)),
            D3D_OK);
  // Draws from the bound vertex buffer, starting at vertex 4. The stream is not set again after
  // the draw from memory, and the call must still succeed.
  ASSERT_EQ(m_Device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 4, 2), D3D_OK);
  m_Device->EndScene();
  const SImage image = Read();
  EXPECT_EQ(image.At(3, 3), 0xFFFF0000u);
  EXPECT_EQ(image.At(11, 3), 0xFF00FF00u);
  // The gap between the squares: the red one ends at x = 6 and the green one begins at 10.
  EXPECT_EQ(image.At(7, 3), CLEAR);

  // Reset refuses while a default-pool resource lives; it succeeds after, with the back buffer multisampled.
  IDirect3DVertexBuffer9* dynamic = nullptr;
  // This buffer exists only to block the reset. The two managed buffers stay alive throughout and
  // must not block it.
  m_Device->CreateVertexBuffer(64, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, D3DFVF_XYZ, D3DPOOL_DEFAULT, &dynamic,
                               nullptr);
  D3DPRESENT_PARAMETERS parameters = Parameters(D3DMULTISAMPLE_4_SAMPLES);
  EXPECT_EQ(m_Device->Reset(&parameters), D3DERR_INVALIDCALL);
  // Refused, the device waits for a reset that succeeds and presents nothing until then.
  EXPECT_EQ(m_Device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  EXPECT_EQ(m_Device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  dynamic->Release();
  // The same parameters as in the refused call, so the released buffer is the only difference.
  ASSERT_EQ(m_Device->Reset(&parameters), D3D_OK);
  EXPECT_EQ(m_Device->TestCooperativeLevel(), D3D_OK);
  BeginPixelScene();
  // The format, stream and indices are set again after the reset. The managed buffers are not
  // refilled, so drawing from them shows that they kept their contents.
  m_Device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
  m_Device->SetStreamSource(0, vertexBuffer, 0, sizeof(SColouredVertex));
  m_Device->SetIndices(indexBuffer);
  ASSERT_EQ(m_Device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 8, 0, 4), D3D_OK);
  m_Device->EndScene();
  // A multisampled buffer has to be resolved to one colour per pixel before it can be read.
  const SImage resolved = Read();
  EXPECT_EQ(resolved.At(3, 3), 0xFFFF0000u) << "inside, every sample covered";
  // Both points lie away from the squares' edges, where a pixel may be only partly covered and
  // take on some of the clear colour.
  EXPECT_EQ(resolved.At(11, 5), 0xFF00FF00u);
  vertexBuffer->Release();
  indexBuffer->Release();
}

TEST_F(GLDeviceTest, TwoDevicesOnOneThreadEachDrawInTheirOwn)
{
  // A throw-away device made and released while another lives (as the adapter examination does).
  D3DPRESENT_PARAMETERS parameters = Parameters();
  // A size unlike the fixture's, so that drawing into the wrong device's buffer would not go
  // unnoticed so easily.
  parameters.BackBufferWidth = 16;
  parameters.BackBufferHeight = 16;
  IDirect3DDevice9* other = nullptr;
  ASSERT_EQ(m_Direct3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters,
                                     &other),
            D3D_OK);
  IDirect3DTexture9* texture = nullptr;
  const uint32_t texel = 0xFF112233;
  // Made on the fixture's device while the other one exists, and drawn only after the other is
  // gone, so its contents must outlast that device.
  texture = MakeTexture(1, 1, D3DFMT_A8R8G8B8, &texel);
  other->BeginScene();
  other->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0);
  other->EndScene();
  // Zero references left means that the second device is really destroyed here, before the first
  // one draws again.
  EXPECT_EQ(other->Release(), 0u);
  BeginPixelScene();
  DrawTextured(texture, PixelQuad(3, 3, 1, 1));
  m_Device->EndScene();
  const SImage image = Read();
  EXPECT_EQ(image.At(3, 3), texel);
  EXPECT_EQ(image.At(0, 0), CLEAR);
  texture->Release();
}

TEST_F(GLDeviceTest, TheAdapterIsTheRenderer)
{
  D3DADAPTER_IDENTIFIER9 identifier;
  ASSERT_EQ(m_Direct3D->GetAdapterIdentifier(0, 0, &identifier), D3D_OK);
  // glGetString answers for the context current on this thread, so the test depends on the fixture
  // having a live device.
  EXPECT_STREQ(identifier.Description, reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  EXPECT_EQ(m_Direct3D->GetAdapterCount(), 1u);
  EXPECT_EQ(m_Direct3D->GetAdapterIdentifier(1, 0, &identifier), D3DERR_INVALIDCALL);

  // A display that gives no refresh rate (Xvfb's one mode) counts as 60 Hz.
  m_Direct3D->InjectDisplayModes({{1280, 1024, 0, D3DFMT_X8R8G8B8}, {1024, 768, 75, D3DFMT_X8R8G8B8}},
                                 {1280, 1024, 0, D3DFMT_X8R8G8B8});
  // Both injected modes are X8R8G8B8, so asking for another format must find none.
  ASSERT_EQ(m_Direct3D->GetAdapterModeCount(0, D3DFMT_X8R8G8B8), 2u);
  EXPECT_EQ(m_Direct3D->GetAdapterModeCount(0, D3DFMT_R5G6B5), 0u);
  D3DDISPLAYMODE mode;
  m_Direct3D->EnumAdapterModes(0, D3DFMT_X8R8G8B8, 0, &mode);
  EXPECT_EQ(mode, (D3DDISPLAYMODE{1280, 1024, 60, D3DFMT_X8R8G8B8}));
  m_Direct3D->EnumAdapterModes(0, D3DFMT_X8R8G8B8, 1, &mode);
  EXPECT_EQ(mode.RefreshRate, 75u);
  // The current mode must have its zero refresh rate replaced too, not only the modes in the list.
  m_Direct3D->GetAdapterDisplayMode(0, &mode);
  EXPECT_EQ(mode.RefreshRate, 60u);

  D3DCAPS9 caps;
  m_Direct3D->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps);
  // The low word holds the version as major and minor bytes, so 0x300 is 3.0; the high word marks
  // the shader type and is masked off.
  EXPECT_EQ(caps.PixelShaderVersion & 0xFFFF, 0x300u);
  EXPECT_NE(caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT, 0u);
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  DWORD quality = 0;
  // The right answer depends on the renderer, so the expectation comes from GL's own limit rather
  // than a fixed value.
  EXPECT_EQ(m_Direct3D->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, TRUE,
                                                   D3DMULTISAMPLE_2_SAMPLES, &quality),
            maxSamples >= 2 ? D3D_OK : D3DERR_NOTAVAILABLE);
  EXPECT_EQ(m_Direct3D->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, TRUE,
                                                   static_cast<D3DMULTISAMPLE_TYPE>(3), &quality),
            D3DERR_NOTAVAILABLE);
  EXPECT_EQ(m_Direct3D->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE, D3DFMT_DXT5),
            D3D_OK);
  // Textures drawn into are made in one colour form only.
  EXPECT_EQ(m_Direct3D->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE,
                                          D3DFMT_A8R8G8B8),
            D3D_OK);
  EXPECT_EQ(m_Direct3D->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE,
                                          D3DFMT_X1R5G5B5),
            D3DERR_NOTAVAILABLE);
  EXPECT_EQ(m_Direct3D->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_QUERY_VERTEXTEXTURE,
                                          D3DRTYPE_TEXTURE, D3DFMT_L8),
            D3DERR_NOTAVAILABLE);
}

// Every vertex format, lighting with each kind of light, and every stage operation over every argument:
// the generated programs all compile and link.
TEST_F(GLDeviceTest, EveryFixedFunctionCombinationBuilds)
{
  // Programs are asked for straight from a cache and a hand-made state, with no drawing. The
  // fixture is still needed, since compiling needs a GL context.
  CFixedFunctionCache cache;
  std::string log;
  // Textured and untextured stages alternate, so each key contains both kinds.
  const bool textured[FIXED_FUNCTION_STAGES] = {true, false, true, false};
  SDeviceState state;
  state.SetDefaults(WIDTH, HEIGHT, true);
  // Position alone, then with every combination of normal, diffuse colour and one set of texture
  // coordinates: 0x152 is 0x002 + 0x010 + 0x040 + 0x100.
  for (DWORD fvf : {0x002u, 0x012u, 0x042u, 0x052u, 0x102u, 0x112u, 0x142u, 0x152u})
    for (DWORD specular : {FALSE, TRUE})
    {
      state.fvf = fvf;
      state.renderStates[D3DRS_SPECULARENABLE] = specular;
      state.lights.clear();
      // The light types have consecutive values, so adding 0, 1 and 2 gives a point, a spot and a
      // directional light, all enabled together.
      for (DWORD index = 0; index < 3; ++index)
      {
        state.lights[index].light.Type = static_cast<D3DLIGHTTYPE>(D3DLIGHT_POINT + index);
        state.lights[index].enabled = true;
      }
      // A null result means that the program did not build; the log is printed with the vertex
      // format in hex.
      EXPECT_NE(cache.Get(SFixedFunctionKey::Make(state, textured), log), nullptr) << std::hex << fvf << "\n" << log;
    }
  // Blended vertices, lit and not, by weights in order and by index bytes.
  for (DWORD fvf : {DWORD{D3DFVF_XYZB4 | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_NORMAL | D3DFVF_TEX1},
                    DWORD{D3DFVF_XYZB3 | D3DFVF_DIFFUSE}})
    for (DWORD blend : {DWORD{D3DVBF_1WEIGHTS}, DWORD{D3DVBF_3WEIGHTS}, DWORD{D3DVBF_0WEIGHTS}})
      for (DWORD indexed : {FALSE, TRUE})
      {
        state.fvf = fvf;
        state.renderStates[D3DRS_VERTEXBLEND] = blend;
        state.renderStates[D3DRS_INDEXEDVERTEXBLENDENABLE] = indexed;
        EXPECT_NE(cache.Get(SFixedFunctionKey::Make(state, textured), log), nullptr)
            << std::hex << fvf << " blend " << blend << " indexed " << indexed << "\n" << log;
      }
  // Blending and lighting go back to off, so the loops below vary the texture stages alone.
  state.renderStates[D3DRS_VERTEXBLEND] = D3DVBF_DISABLE;
  state.renderStates[D3DRS_INDEXEDVERTEXBLENDENABLE] = FALSE;
  state.fvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
  state.renderStates[D3DRS_LIGHTING] = FALSE;
  const DWORD operations[] = {D3DTOP_SELECTARG1, D3DTOP_SELECTARG2, D3DTOP_MODULATE, D3DTOP_ADD, D3DTOP_DISABLE};
  const DWORD arguments[] = {D3DTA_TEXTURE, D3DTA_CURRENT, D3DTA_DIFFUSE, D3DTA_TFACTOR,
                             D3DTA_TEXTURE | D3DTA_COMPLEMENT, D3DTA_TFACTOR | D3DTA_ALPHAREPLICATE};
  for (DWORD stage = 0; stage < 2; ++stage)
    for (DWORD operation : operations)
      for (DWORD argument : arguments)
      {
        // A disabled colour operation in stage 0 would end the whole chain there, so it is
        // replaced with a modulation. Later stages do get D3DTOP_DISABLE.
        state.stageStates[stage][D3DTSS_COLOROP] = operation == D3DTOP_DISABLE && stage == 0 ? D3DTOP_MODULATE : operation;
        state.stageStates[stage][D3DTSS_COLORARG1] = argument;
        state.stageStates[stage][D3DTSS_ALPHAOP] = operation;
        state.stageStates[stage][D3DTSS_ALPHAARG2] = argument;
        EXPECT_NE(cache.Get(SFixedFunctionKey::Make(state, textured), log), nullptr)
            << "stage " << stage << ", operation " << operation << ", argument " << argument << "\n" << log;
      }
  // The loops ask 16 + 12 + 60 = 88 times. More than 40 different programs must result, so keys
  // that ignored most of the state would fail here.
  EXPECT_GT(cache.GetCount(), 40u);
}
} // namespace

TEST_F(GLDeviceTest, VertexDeclarationsKeepTheirElementsAndAnUnendedListIsRefused)
{
  // The colour's offset of 12 is the size of the three floats before it, and the end marker closes
  // the list.
  const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
                                        {0, 12, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
                                        D3DDECL_END()};
  IDirect3DVertexDeclaration9* declaration = nullptr;
  ASSERT_EQ(m_Device->CreateVertexDeclaration(elements, &declaration), D3D_OK);
  ASSERT_NE(declaration, nullptr);
  // Room for the longest list and its end marker, since GetDeclaration is not told how large the
  // array is.
  D3DVERTEXELEMENT9 back[MAXD3DDECLLENGTH + 1];
  UINT count = 0;
  ASSERT_EQ(declaration->GetDeclaration(back, &count), D3D_OK);
  ASSERT_EQ(count, 3u) << "the end is counted";
  EXPECT_EQ(back[1].Offset, 12);
  EXPECT_EQ(back[1].Usage, D3DDECLUSAGE_COLOR);
  EXPECT_EQ(m_Device->SetVertexDeclaration(declaration), D3D_OK);
  // Null unbinds the declaration, so it is no longer set on the device when it is released.
  EXPECT_EQ(m_Device->SetVertexDeclaration(nullptr), D3D_OK);
  declaration->Release();

  // One entry more than the longest list allows, none of them an end marker. The device must give
  // up within that length instead of reading on past the array.
  std::vector<D3DVERTEXELEMENT9> unended(MAXD3DDECLLENGTH + 1, elements[0]);
  IDirect3DVertexDeclaration9* none = nullptr;
  EXPECT_EQ(m_Device->CreateVertexDeclaration(unended.data(), &none), D3DERR_INVALIDCALL);
  // A refused call must leave no object behind in the output pointer.
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(m_Device->CreateVertexDeclaration(elements, nullptr), D3DERR_INVALIDCALL);
}

TEST_F(GLDeviceTest, TheFrontBufferIsThePresentedFrameUntilTheNextSceneDrawsOverIt)
{
  IDirect3DSurface9* surface = nullptr;
  ASSERT_EQ(m_Device->CreateOffscreenPlainSurface(WIDTH, HEIGHT, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH, &surface, nullptr),
            D3D_OK);
  // Nothing presented yet.
  EXPECT_EQ(m_Device->GetFrontBufferData(0, surface), D3DERR_INVALIDCALL);
  ASSERT_EQ(m_Device->BeginScene(), D3D_OK);
  ASSERT_EQ(m_Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF2040A0u, 1.0f, 0), D3D_OK);
  ASSERT_EQ(m_Device->EndScene(), D3D_OK);
  ASSERT_EQ(m_Device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  ASSERT_EQ(m_Device->GetFrontBufferData(0, surface), D3D_OK);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  const auto* pixels = static_cast<const uint32_t*>(locked.pBits);
  EXPECT_EQ(pixels[0], 0xFF2040A0u);
  // The first and last pixels together show that the copy spans the whole frame.
  EXPECT_EQ(pixels[static_cast<size_t>(WIDTH) * HEIGHT - 1], 0xFF2040A0u);
  // Unlocked before the next attempt, so that its refusal is due to the new scene and not to a
  // surface still locked.
  surface->UnlockRect();
  // A new frame under way hides it.
  ASSERT_EQ(m_Device->BeginScene(), D3D_OK);
  EXPECT_EQ(m_Device->GetFrontBufferData(0, surface), D3DERR_INVALIDCALL);
  m_Device->EndScene();
  surface->Release();
}

// A small triangle moved by the world matrices its vertices blend: by weight in order, by index bytes (an index past
// the palette reads its last entry), by one indexed matrix without weights, or by the world matrix alone with
// blending off.
TEST_F(GLDeviceTest, VerticesAreMovedByTheWorldMatricesTheyBlend)
{
  // Serves both vertex formats, 24 bytes each. With D3DFVF_LASTBETA_UBYTE4 the four bytes after
  // the weight are matrix indices; without it they count as a second weight, which blending with
  // one weight does not read.
  struct SBlendedVertex
  {
    float x, y, z, weight;
    uint8_t indices[4];
    D3DCOLOR colour;
  };
  // Well-separated places, so each matrix leaves its own mark. Entry 31 is the last of the
  // palette, where the out-of-range index 200 must end up.
  const std::pair<UINT, Vector3> palette[] = {
      {0, {8, 0, 0}}, {1, {40, 0, 0}}, {5, {50, 20, 0}}, {7, {20, 36, 0}}, {31, {4, 30, 0}}};
  constexpr DWORD PLAIN = D3DFVF_XYZB2 | D3DFVF_DIFFUSE;
  constexpr DWORD INDEXED = D3DFVF_XYZB2 | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_DIFFUSE;
  struct SCase
  {
    DWORD fvf;
    DWORD blend;
    float weight;
    uint8_t index;
    int32_t x, y;
  };
  // The second matrix takes the rest of the weight: matrix 1 in order, the second index byte's (0) when indexed.
  const SCase cases[] = {
      {PLAIN, D3DVBF_1WEIGHTS, 0.25f, 0, 32, 0},   {INDEXED, D3DVBF_1WEIGHTS, 1.0f, 5, 50, 20},
      {INDEXED, D3DVBF_1WEIGHTS, 0.5f, 7, 14, 18}, {INDEXED, D3DVBF_0WEIGHTS, 0.0f, 7, 20, 36},
      {INDEXED, D3DVBF_0WEIGHTS, 0.0f, 200, 4, 30}, {INDEXED, D3DVBF_DISABLE, 0.0f, 5, 8, 0},
  };
  // Case one blends 0.25 × (8, 0) + 0.75 × (40, 0) = (32, 0). The third takes half of matrix 7 and
  // half of matrix 0, (10, 18) + (4, 0) = (14, 18). The last has index 5 but blending off, so
  // matrix 0 alone moves it to (8, 0).
  for (const SCase& c : cases)
  {
    BeginPixelScene();
    for (const auto& [index, at] : palette)
    {
      Matrix4 matrix;
      matrix.SetTranslation(at);
      ASSERT_EQ(m_Device->SetTransform(D3DTS_WORLDMATRIX(index), &matrix), D3D_OK);
    }
    m_Device->SetRenderState(D3DRS_VERTEXBLEND, c.blend);
    // Set on every pass, also to FALSE, because the state carries over from the case before.
    m_Device->SetRenderState(D3DRS_INDEXEDVERTEXBLENDENABLE, c.fvf == INDEXED ? TRUE : FALSE);
    const SBlendedVertex triangle[3] = {{0, 0, 0, c.weight, {c.index, 0, 0, 0}, 0xFFFF0000},
                                        {6, 0, 0, c.weight, {c.index, 0, 0, 0}, 0xFFFF0000},
                                        {0, 6, 0, c.weight, {c.index, 0, 0, 0}, 0xFFFF0000}};
    m_Device->SetFVF(c.fvf);
    ASSERT_EQ(m_Device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(SBlendedVertex)), D3D_OK);
    m_Device->EndScene();
    const SImage image = Read();
    EXPECT_EQ(image.At(static_cast<uint32_t>(c.x + 1), static_cast<uint32_t>(c.y + 1)), 0xFFFF0000u)
        << "blend " << c.blend << ", index " << int{c.index};
    // Every other matrix position must be empty, which catches a triangle moved by the wrong
    // matrix. The entry at the expected place is skipped, since the triangle belongs there.
    for (const auto& [index, at] : palette)
      if (static_cast<int32_t>(at.x) != c.x || static_cast<int32_t>(at.y) != c.y)
        EXPECT_EQ(image.At(static_cast<uint32_t>(at.x) + 1, static_cast<uint32_t>(at.y) + 1), CLEAR)
            << "blend " << c.blend << ", index " << int{c.index} << ": nothing at matrix " << index;
  }
}

// A render target cannot be locked: its picture reaches memory through an off-screen surface of its size, rows
// from the top, alpha as drawn; other surfaces and sizes are refused.
TEST_F(GLDeviceTest, ARenderTargetsPictureIsCopiedIntoAnOffscreenSurfaceOfItsSize)
{
  // Smaller than the back buffer, so a copy that used the back buffer's size would not fit.
  constexpr UINT SIZE = 16;
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(m_Device->CreateTexture(SIZE, SIZE, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture,
                                    nullptr),
            D3D_OK);
  IDirect3DSurface9* level = nullptr;
  ASSERT_EQ(texture->GetSurfaceLevel(0, &level), D3D_OK);
  IDirect3DSurface9* back = nullptr;
  // This reference keeps the original target at hand so that it can be bound again below; it is
  // given back after that.
  ASSERT_EQ(m_Device->GetRenderTarget(0, &back), D3D_OK);
  ASSERT_EQ(m_Device->SetRenderTarget(0, level), D3D_OK);
  ASSERT_EQ(m_Device->BeginScene(), D3D_OK);
  ASSERT_EQ(m_Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0x80102030u, 1.0f, 0), D3D_OK);
  // The rectangle's end is exclusive: columns 0 to 3 of rows 0 and 1.
  const D3DRECT corner{0, 0, 4, 2};
  ASSERT_EQ(m_Device->Clear(1, &corner, D3DCLEAR_TARGET, 0xFFF08000u, 1.0f, 0), D3D_OK);
  ASSERT_EQ(m_Device->EndScene(), D3D_OK);
  ASSERT_EQ(m_Device->SetRenderTarget(0, back), D3D_OK);
  back->Release();

  IDirect3DSurface9* copy = nullptr;
  ASSERT_EQ(m_Device->CreateOffscreenPlainSurface(SIZE, SIZE, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr),
            D3D_OK);
  ASSERT_EQ(m_Device->GetRenderTargetData(level, copy), D3D_OK);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  const auto* pixels = static_cast<const uint32_t*>(locked.pBits);
  const uint32_t alpha = 0x80000000u;
  EXPECT_EQ(pixels[0], 0xFFF08000u) << "the top left corner";
  // Row 1, column 3: the last pixel inside the corner. Index SIZE * 2 below is the start of row 2,
  // just outside it. Copied bottom row first, the corner would turn up in rows 14 and 15.
  EXPECT_EQ(pixels[SIZE + 3], 0xFFF08000u);
  EXPECT_EQ(pixels[SIZE * 2], alpha | 0x102030u) << "below the corner";
  EXPECT_EQ(pixels[SIZE * SIZE - 1], alpha | 0x102030u);
  EXPECT_EQ(m_Device->GetRenderTargetData(level, copy), D3DERR_INVALIDCALL) << "while locked";
  copy->UnlockRect();

  IDirect3DSurface9* small = nullptr;
  // Only the width differs, so a check of the height alone would not refuse it.
  ASSERT_EQ(m_Device->CreateOffscreenPlainSurface(SIZE / 2, SIZE, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &small, nullptr),
            D3D_OK);
  EXPECT_EQ(m_Device->GetRenderTargetData(level, small), D3DERR_INVALIDCALL) << "another size";
  EXPECT_EQ(m_Device->GetRenderTargetData(copy, copy), D3DERR_INVALIDCALL) << "no render target";
  EXPECT_EQ(m_Device->GetRenderTargetData(level, nullptr), D3DERR_INVALIDCALL);
  IDirect3DTexture9* plain = nullptr;
  // Size and format match the copy's, so the missing render-target usage is what must cause the
  // refusal.
  ASSERT_EQ(m_Device->CreateTexture(SIZE, SIZE, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &plain, nullptr), D3D_OK);
  IDirect3DSurface9* plainLevel = nullptr;
  ASSERT_EQ(plain->GetSurfaceLevel(0, &plainLevel), D3D_OK);
  EXPECT_EQ(m_Device->GetRenderTargetData(plainLevel, copy), D3DERR_INVALIDCALL) << "a texture of no render target";
  // Level surfaces are released before the textures they belong to.
  for (IUnknown* object : std::initializer_list<IUnknown*>{plainLevel, plain, small, copy, level, texture})
    object->Release();
}
