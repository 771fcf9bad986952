// The sample unit's mesh asset on the OpenGL back end: its first part drawn with the plain technique of the
// mesh effect under the effect's light, and a scene of three units drawn through the mesh queue at their levels
// of detail, at rest and half a second into their walk.
#include "gl/gldevice.h"

#include "files/virtualfilesystem.h"
#include "gfx/effecthandler.h"
#include "gfx/graphicssettings.h"
#include "animation/animationmanager.h"
#include "gfx/mesh.h"
#include "scene/meshasset.h"
#include "scene/meshqueue.h"
#include "scene/renderview.h"
#include "scene/zormeshobject.h"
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
// The alpha byte is set, so a pixel read back can be compared with this value whole, without
// masking.
constexpr D3DCOLOR CLEAR = 0xFF203040;

class GLZorMeshTest : public GLGraphicsTest
{
protected:
  // The type was built from m_Graphics, so it is released before the base class tears down. Left
  // to the fixture's destructor, it would go only after TearDown had finished.
  void TearDown() override
  {
    m_Type.reset();
    GLGraphicsTest::TearDown();
  }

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
  // A reference into the type's own lists, good only while m_Type lives. The two checks above keep
  // the indexing [0][0] from reaching into an empty list.
  const SMeshPart& part = m_Type->GetLodLists()[0][0];
  ASSERT_TRUE(part.IsDrawable());

  IDirect3DDevice9* device = m_Graphics->GetDevice();
  EffectHandler& effects = m_Graphics->GetEffectHandler();
  ID3DXEffect* effect = effects.GetEffect(effects.Find(MESH_EFFECT_FILE, "Unit", device));
  ASSERT_NE(effect, nullptr);
  // The eye is about 2.9 units from the point it looks at. That point falls in the middle of the
  // picture, which is why the middle pixel is later expected to differ from the background.
  const Vector3 eye{1.4f, 1.7f, -2.4f};
  const Vector3 at{0.1f, 0.75f, 0.0f};
  const Vector3 up{0.0f, 1.0f, 0.0f};
  Matrix4 view;
  Matrix4 projection;
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  D3DXMatrixPerspectiveFovLH(&projection, 3.14159265f / 4.0f, 1.0f, 0.1f, 100.0f);
  // Direct3D multiplies row vectors from the left, so the product starts as a copy of the view and
  // takes the projection second. Swapping the two would give a different matrix.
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
  // The corner shows that the clear worked and the middle that something was drawn over it, so an
  // empty frame fails here before the golden image is compared.
  EXPECT_EQ(image.At(0, 0), CLEAR);
  EXPECT_NE(image.At(SIZE / 2, SIZE / 2), CLEAR);
  ExpectGoldenImage("gfx/mesh/sample_unit_plain.png", image);
}

TEST_F(GLZorMeshTest, ThreeUnitsAtTheirLevelsOfDetailAtRestAndHalfASecondIntoTheirWalk)
{
  constexpr uint32_t WIDTH = 512;
  constexpr uint32_t HEIGHT = 384;
  // The manager is a local reached through a global pointer, so that pointer is set to null again
  // before the function returns. The clip is read under the name that the type's animation entry
  // refers to, before the type is loaded.
  CAnimationManager animations;
  SetAnimationManager(&animations);
  ASSERT_NE(ReadAnimationClip(&animations, "sample_unit_walk", "gfx/models/sample_unit_walk.zor"), nullptr);
  m_Type = std::make_unique<CZorMeshType>(m_Graphics.get());
  m_Type->ReadFile(*MakeReader("name = \"sample_unit\" file = \"gfx/models/sample_unit.zor\" "
                               "animation = { id = \"walk\" type = \"sample_unit_walk\" }"));
  m_Type->Load(m_Graphics.get());

  // The aspect ratio of 4:3 matches the 512 × 384 viewport packed into the last argument.
  CRenderView view({0.0f, 1.6f, -5.0f}, {0.0f, 1.0f, 10.0f}, {0.0f, 1.0f, 0.0f}, false, 0.785f, 4.0f / 3.0f, 0.1f,
                   200.0f, true, 0, HEIGHT << 16 | WIDTH);
  // No scene is rendered here to refresh the camera, so it is done by hand, from the view through
  // the combined matrix to the frustum.
  CCamera& camera = view.GetCamera();
  camera.UpdateView();
  camera.UpdateViewProjection();
  camera.ComputeFrustum();
  // Two near enough for level 0, one beyond 40 at level 1.
  const Vector3 places[3] = {{-1.2f, 0.0f, 1.0f}, {2.5f, 0.0f, 14.0f}, {-4.0f, 0.0f, 36.0f}};
  std::vector<std::unique_ptr<CZorMeshObject>> units;
  for (const Vector3& place : places)
  {
    // The unique_ptr takes over the new instance, so the units have to be gone before m_Type is
    // reset in TearDown.
    units.emplace_back(static_cast<CZorMeshObject*>(m_Type->CreateInstance()));
    units.back()->SetTransform(0.0f, 0.6f, 0.0f, place);
    // The units hang on no parent node, so the identity stands for the parent's matrix.
    units.back()->UpdateWorldMatrixFrom(Matrix4::Identity());
    units.back()->Show();
    ASSERT_TRUE(units.back()->PlayAnimationById("walk"));
  }
  IDirect3DDevice9* device = m_Graphics->GetDevice();
  // Draws one whole frame and reads it back. The queue is emptied first, so it holds just the
  // units queued for this frame when the second picture is drawn.
  const auto frame = [&]
  {
    D3DVIEWPORT9 viewport = view.GetViewport();
    device->SetViewport(&viewport);
    EXPECT_EQ(device->BeginScene(), D3D_OK);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, CLEAR, 1.0f, 0);
    ClearMeshQueue(0);
    for (const std::unique_ptr<CZorMeshObject>& unit : units)
      unit->QueueForDrawing(0);
    m_Graphics->DrawMeshQueue(&view);
    device->EndScene();
    return ReadBackBufferCorner(device, WIDTH, HEIGHT);
  };
  const SImage rest = frame();
  EXPECT_EQ(rest.At(0, 0), CLEAR);
  ExpectGoldenImage("gfx/mesh/sample_units_rest.png", rest);

  // Time moves in the manager first, then each unit's state is brought up to it. The rest frame
  // was taken before any time had passed.
  animations.AdvanceTime(0.5);
  for (const std::unique_ptr<CZorMeshObject>& unit : units)
    CAnimationState::Update(unit->GetAnimationState(), animations);
  const SImage walking = frame();
  ExpectGoldenImage("gfx/mesh/sample_units_walk.png", walking);
  size_t changed = 0;
  // Counts the pixels that differ between the two frames. More than 100 of the 196608 must change,
  // so a walk that leaves the units standing fails even without the golden image.
  for (size_t i = 0; i < walking.pixels.size(); ++i)
    changed += walking.pixels[i] != rest.pixels[i] ? 1 : 0;
  EXPECT_GT(changed, 100u) << "the units moved";
  // The queue is emptied while the units still exist, so no entry is left for a destroyed unit.
  ClearMeshQueue(0);
  units.clear();
  SetAnimationManager(nullptr);
}
