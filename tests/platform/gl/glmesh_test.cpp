// The sample cube drawn on the OpenGL back end through its materials: with its effect under one light, with
// the fixed-function stages, and tinted red through the graphics object's colour-blend states.
#include "gl/gldevice.h"

#include "files/virtualfilesystem.h"
#include "gfx/color.h"
#include "gfx/effecthandler.h"
#include "gfx/graphicssettings.h"
#include "gfx/mesh.h"
#include "scene/graphics.h"
#include "scene/renderstate.h"
#include "scene/shadermaterial.h"
#include "script/keywords.h"
#include "support/eglplatform.h"
#include "support/glsampledata.h"
#include "support/goldenimage.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
constexpr uint32_t SIZE = 64;
// Packed as alpha, red, green, blue: opaque, with red 0x20, green 0x30 and blue 0x40. The tests
// compare pixels with it, alpha included, to tell background from cube.
constexpr D3DCOLOR CLEAR = 0xFF203040;

// Holds one device, the cube's mesh and its material buffer for a test. A test puts its draw calls
// between BeginFrame and EndFrame, and may do so more than once, since each BeginFrame clears the
// target and sets the matrices again.
class GLMeshTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // A fatal failure here leaves SetUp early, yet TearDown still runs. The mesh and material
    // pointers start as null and are checked there for that reason.
    ASSERT_NO_FATAL_FAILURE(InstallGLBackEndOnSampleData(m_Platform));
    // Full screen takes the settings' size; the pictures are the viewport's corner of it.
    m_Settings.SetFullScreen(true);
    m_Graphics = std::make_unique<CGraphics>(nullptr, &m_Settings);
    // The mesh is created on the graphics object's device, so this has to follow the construction
    // of m_Graphics. Both results come back as references that the fixture must release.
    ASSERT_EQ(D3DXLoadMeshFromXA("gfx/models/cube.x", D3DXMESH_MANAGED, Device(), nullptr, &m_Materials, nullptr,
                                 nullptr, &m_Mesh),
              D3D_OK);

    const Vector3 eye{2.5f, 2.0f, -3.5f};
    const Vector3 at{0.0f, 0.0f, 0.0f};
    const Vector3 up{0.0f, 1.0f, 0.0f};
    D3DXMatrixLookAtLH(&m_State.view, &eye, &at, &up);
    // A 45 degree field of view with an aspect ratio of 1, which matches the square viewport. A
    // viewport that is not square would need its own ratio here, or the cube would look stretched.
    D3DXMatrixPerspectiveFovLH(&m_State.projection, 3.14159265f / 4.0f, 1.0f, 0.1f, 100.0f);
    m_State.lightDirection = {0.4f, -0.8f, 0.45f};
    m_State.lightColor = {1.0f, 0.95f, 0.9f};
    m_State.lightAmbient = {0.25f, 0.25f, 0.3f};
  }
  void TearDown() override
  {
    // The mesh and the buffer are released while the graphics object still exists, because the
    // mesh was made on its device.
    if (m_Mesh != nullptr)
      m_Mesh->Release();
    if (m_Materials != nullptr)
      m_Materials->Release();
    m_Graphics.reset();
    SetDirect3DFactory({});
    VirtualFileSystem::Shutdown();
  }

  IDirect3DDevice9* Device() const { return m_Graphics->GetDevice(); }
  const D3DXMATERIAL& FileMaterial() const
  {
    // The buffer is an array of materials and this is its first entry. The reference points into
    // the buffer, so it is valid only until TearDown releases it.
    return *static_cast<const D3DXMATERIAL*>(m_Materials->GetBufferPointer());
  }

  void BeginFrame()
  {
    IDirect3DDevice9* device = Device();
    D3DVIEWPORT9 viewport;
    viewport.Width = SIZE;
    viewport.Height = SIZE;
    // The viewport is set before the clear, because a Clear without rectangles fills just the
    // viewport. Here that is the 64 by 64 corner which EndFrame reads back.
    device->SetViewport(&viewport);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, CLEAR, 1.0f, 0);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    // The matrices also go to the device itself, since DrawFixedFunction receives only the device
    // and has no other way to get them. Draw is handed m_State directly.
    device->SetTransform(D3DTS_WORLD, &m_State.world);
    device->SetTransform(D3DTS_VIEW, &m_State.view);
    device->SetTransform(D3DTS_PROJECTION, &m_State.projection);
  }

  // The viewport's corner of the back buffer.
  SImage EndFrame()
  {
    Device()->EndScene();
    return ReadBackBufferCorner(Device(), SIZE, SIZE);
  }

  std::shared_ptr<CEGLPlatform> m_Platform;
  CGraphicsSettings m_Settings{1024, 768};
  std::unique_ptr<CGraphics> m_Graphics;
  ID3DXMesh* m_Mesh = nullptr;
  ID3DXBuffer* m_Materials = nullptr;
  SRenderStateBlock m_State;
};
} // namespace

TEST_F(GLMeshTest, TheCubeDrawnWithItsEffectUnderOneLight)
{
  const int32_t handle = m_Graphics->GetEffectHandler().Find("gfx/FX/mesh.fx", "mesh", Device());
  ID3DXEffect* effect = m_Graphics->GetEffectHandler().GetEffect(handle);
  ASSERT_NE(effect, nullptr);
  // The effect and its handle are passed together and must belong to the same lookup. The other
  // test uses the constructor without them to get a material with no effect.
  CShaderMaterial material(m_Mesh, 0, FileMaterial(), &m_Graphics->GetTextureHandler(), effect, handle,
                           "gfx/models/");
  ASSERT_GE(material.GetTextureIndex(0), 0);
  BeginFrame();
  material.ApplyTechnique();
  material.Draw(m_State, m_Graphics.get(), CColor(), false);
  const SImage image = EndFrame();
  // The camera looks at the origin, so the cube covers the centre pixel (32, 32) while the corner
  // keeps the clear colour. This catches an empty or overfilled picture before the golden image is
  // compared.
  EXPECT_EQ(image.At(0, 0), CLEAR);
  EXPECT_NE(image.At(32, 32), CLEAR);
  ExpectGoldenImage("gfx/mesh/cube_effect.png", image);
}

TEST_F(GLMeshTest, TheCubeDrawnWithTheFixedFunctionStagesAndTintedRed)
{
  CShaderMaterial material(m_Mesh, 0, FileMaterial(), &m_Graphics->GetTextureHandler(), "gfx/models/");
  ASSERT_GE(material.GetTextureIndex(0), 0);
  BeginFrame();
  material.DrawFixedFunction(Device());
  const SImage plain = EndFrame();
  EXPECT_NE(plain.At(32, 32), CLEAR);
  ExpectGoldenImage("gfx/mesh/cube_fixed.png", plain);

  BeginFrame();
  // The index was checked to be non-negative above, so it can be used for the lookup. The texture
  // is bound to stage 0 by hand before the tinted draw.
  Device()->SetTexture(0, m_Graphics->GetTextureHandler().GetTexture(material.GetTextureIndex(0)));
  material.Draw(m_State, m_Graphics.get(), CColor(1.0f, 0.0f, 0.0f, 1.0f), true);
  const SImage tinted = EndFrame();
  // Multiplied by red: no green or blue is left.
  EXPECT_EQ(tinted.At(32, 32) & 0x0000FFFF, 0u);
  // Some red must remain, otherwise a plain black cube would pass the check above.
  EXPECT_NE(tinted.At(32, 32) & 0x00FF0000, 0u);
  ExpectGoldenImage("gfx/mesh/cube_tinted.png", tinted);
}
