// The sample unit's mesh asset on the OpenGL back end: its first part drawn with the plain technique of the
// mesh effect under the effect's light.
#include "gl/gldevice.h"

#include "files/virtualfilesystem.h"
#include "gfx/effecthandler.h"
#include "gfx/graphicssettings.h"
#include "gfx/mesh.h"
#include "scene/graphics.h"
#include "scene/zormeshtype.h"
#include "support/glsampledata.h"
#include "support/goldenimage.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
constexpr uint32_t SIZE = 256;
constexpr D3DCOLOR CLEAR = 0xFF203040;

class GLZorMeshTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(InstallGLBackEndOnSampleData(m_Platform));
    m_Settings.SetFullScreen(true);
    m_Graphics = std::make_unique<CGraphics>(nullptr, &m_Settings);
  }
  void TearDown() override
  {
    m_Type.reset();
    m_Graphics.reset();
    SetDirect3DFactory({});
    VirtualFileSystem::Shutdown();
  }

  std::shared_ptr<CEGLPlatform> m_Platform;
  CGraphicsSettings m_Settings{1024, 768};
  std::unique_ptr<CGraphics> m_Graphics;
  std::unique_ptr<CZorMeshType> m_Type;
};
} // namespace

TEST_F(GLZorMeshTest, TheSampleUnitsFirstPartDrawnWithThePlainTechnique)
{
  m_Type = std::make_unique<CZorMeshType>(m_Graphics.get());
  m_Type->ReadFile(*MakeReader("name = \"sample_unit\" file = \"gfx/models/sample_unit.zor\""));
  m_Type->Load(m_Graphics.get());
  ASSERT_FALSE(m_Type->GetLodLists().empty());
  ASSERT_FALSE(m_Type->GetLodLists()[0].empty());
  const SMeshPart& part = m_Type->GetLodLists()[0][0];
  ASSERT_TRUE(part.IsDrawable());

  IDirect3DDevice9* device = m_Graphics->GetDevice();
  EffectHandler& effects = m_Graphics->GetEffectHandler();
  ID3DXEffect* effect = effects.GetEffect(effects.Find(MESH_EFFECT_FILE, "Unit", device));
  ASSERT_NE(effect, nullptr);
  const Vector3 eye{1.4f, 1.7f, -2.4f};
  const Vector3 at{0.1f, 0.75f, 0.0f};
  const Vector3 up{0.0f, 1.0f, 0.0f};
  Matrix4 view;
  Matrix4 projection;
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  D3DXMatrixPerspectiveFovLH(&projection, 3.14159265f / 4.0f, 1.0f, 0.1f, 100.0f);
  Matrix4 viewProjection = view;
  viewProjection.Multiply(projection);
  const Matrix4 world;

  D3DVIEWPORT9 viewport;
  viewport.Width = SIZE;
  viewport.Height = SIZE;
  device->SetViewport(&viewport);
  ASSERT_EQ(device->BeginScene(), D3D_OK);
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, CLEAR, 1.0f, 0);
  device->SetVertexDeclaration(CZorMeshType::GetVertexDeclaration());
  device->SetStreamSource(0, part.vertexBuffer, 0, static_cast<UINT>(part.stride));
  device->SetIndices(part.indexBuffer);
  device->SetTexture(0, m_Graphics->GetTextureHandler().GetTexture(part.diffuseTexture));
  effect->SetTechnique(effect->GetTechniqueByName("Unit"));
  effect->SetMatrix("WorldMatrix", &world);
  effect->SetMatrix("ViewProjectionMatrix", &viewProjection);
  UINT passes = 0;
  effect->Begin(&passes, 0);
  effect->BeginPass(0);
  effect->CommitChanges();
  EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, static_cast<UINT>(part.vertexCount), 0,
                                         static_cast<UINT>(part.triangleCount)),
            D3D_OK);
  effect->EndPass();
  effect->End();
  device->EndScene();
  const SImage image = ReadBackBufferCorner(device, SIZE, SIZE);
  EXPECT_EQ(image.At(0, 0), CLEAR);
  EXPECT_NE(image.At(SIZE / 2, SIZE / 2), CLEAR);
  ExpectGoldenImage("gfx/mesh/sample_unit_plain.png", image);
}
