// The sample walker, a vertex-animated mesh, drawn on the OpenGL back end through its type's specular effect
// under the light type "MapSetLight" of the sample data: at rest and mid-walk.
#include "gl/gldevice.h"

#include "gfx/texturehandler.h"
#include "scene/animatedobject.h"
#include "scene/animatedtype.h"
#include "scene/flareeffect.h"
#include "scene/flaretype.h"
#include "scene/renderview.h"
#include "scene/scene.h"
#include "support/glsampledata.h"
#include "support/goldenimage.h"
#include "support/scriptedclock.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Serves as width and height of both the view and the part read back, so the first test's image is
// square and its aspect ratio is 1.
constexpr uint32_t SIZE = 256;

class GLAnimatedMeshTest : public GLGraphicsTest
{
protected:
  // The type was built with pointers to the graphics and its effect handler, so it must be
  // destroyed before the base takes the graphics down.
  void TearDown() override
  {
    m_Type.reset();
    GLGraphicsTest::TearDown();
  }

  // Filled only by the first test; the others find their type through the graphics object and
  // leave this null.
  std::unique_ptr<CAnimatedType> m_Type;
};
} // namespace

TEST_F(GLAnimatedMeshTest, TheSampleWalkerAtRestAndMidWalk)
{
  m_Graphics->ReadFile(*MakeReader(R"(lightTypes = { lightType = { name = "MapSetLight" light = "DirectionalLight"
    diffuse = { 1.0 0.98 0.92 1.0 } ambient = { 0.35 0.35 0.4 1.0 } direction = { 0.4 -1.0 0.3 } } })"));
  m_Type = std::make_unique<CAnimatedType>(m_Graphics.get(), &m_Graphics->GetEffectHandler());
  m_Type->ReadFile(*MakeReader(R"(name = "sample_walker" xFile = "gfx/models/sample_walker.zora")"));
  m_Type->Load(m_Graphics.get());
  // The mid-walk check below depends on this count.
  ASSERT_EQ(m_Type->GetAsset().GetFrameCount(), 8);
  ASSERT_NE(m_Type->GetSpecularEffect(), nullptr);
  // Held for as long as the test draws with the type, and given back by the Release at the end.
  m_Type->AddRef();
  const int32_t texture = m_Graphics->GetTextureHandler().Find(m_Type->GetTextureFile());
  ASSERT_GE(texture, 0);

  // The last argument packs the height into the high 16 bits and the width into the low 16.
  CRenderView view({-1.8f, 1.4f, -2.4f}, {0.0f, 0.8f, 0.0f}, {0.0f, 1.0f, 0.0f}, false, 0.785f, 1.0f, 0.1f, 100.0f,
                   false, 0, SIZE << 16 | SIZE);
  CCamera& camera = view.GetCamera();
  camera.UpdateView();
  camera.UpdateViewProjection();
  // Gives RenderObjects nothing of its own to draw, so the mesh rendered by hand is the only thing
  // in the picture.
  CScene empty;
  IDirect3DDevice9* device = m_Graphics->GetDevice();
  // Draws one complete frame at the given time and returns its pixels. Colour and depth are
  // cleared on entry, so nothing of the resting pose is left in the walking one.
  const auto frame = [&](float seconds)
  {
    EXPECT_EQ(device->BeginScene(), D3D_OK);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF203040, 1.0f, 0);
    // The view's states and camera, as for a scene's objects.
    m_Graphics->RenderObjects(&view, &empty);
    m_Type->SetTime(seconds);
    m_Type->SetWorldMatrix(Matrix4::Identity());
    m_Type->Render(m_Graphics.get(), device, nullptr, seconds, 0, texture);
    device->EndScene();
    return ReadBackBufferCorner(device, SIZE, SIZE);
  };
  const SImage rest = frame(0.0f);
  // The corner must keep the clear colour and the centre must not, which catches an empty or
  // overfilled picture before the golden image is compared.
  EXPECT_EQ(rest.At(0, 0), 0xFF203040u);
  EXPECT_NE(rest.At(SIZE / 2, SIZE / 2), 0xFF203040u);
  ExpectGoldenImage("gfx/mesh/sample_walker_rest.png", rest);
  // Two frames a quarter of a second in at eight a second: the legs apart.
  const SImage walking = frame(0.25f);
  EXPECT_EQ(m_Type->GetCurrentFrame(), 2);
  ExpectGoldenImage("gfx/mesh/sample_walker_walk.png", walking);
  // Counts differing pixels, so the test fails if both times draw the same pose. The threshold of
  // 200 is small beside the 256 x 256 = 65536 pixels compared.
  size_t changed = 0;
  for (size_t i = 0; i < walking.pixels.size(); ++i)
    changed += walking.pixels[i] != rest.pixels[i] ? 1 : 0;
  EXPECT_GT(changed, 200u) << "the walk moves the figure";
  m_Type->Release();
}

TEST_F(GLAnimatedMeshTest, ThreeWalkersOfOneTypeDrawnThroughTheSceneEachAtItsOwnFrame)
{
  ScriptedSystem system;
  // The system is a local object, so the global pointer to it has to be cleared before the test
  // returns.
  SetSystem(&system);
  system.now = 2.0;
  m_Graphics->ReadFile(*MakeReader(R"(lightTypes = { lightType = { name = "MapSetLight" light = "DirectionalLight"
    diffuse = { 1.0 0.98 0.92 1.0 } ambient = { 0.35 0.35 0.4 1.0 } direction = { 0.4 -1.0 0.3 } } }
    objectTypes = { animatedType = { name = "sample_walker" xFile = "gfx/models/sample_walker.zora" } })"));
  // The cast gives null both for a missing name and for a type of another class, and the assertion
  // below stops on either.
  auto* type = dynamic_cast<CAnimatedType*>(m_Graphics->FindObjectType("sample_walker"));
  ASSERT_NE(type, nullptr);
  type->Load(m_Graphics.get());
  CScene scene;
  for (int i = 0; i < 3; ++i)
  {
    C3dObject* walker = m_Graphics->CreateObjectFromType(type, &scene);
    // The walkers stand at x = -1, 0 and 1, and the second argument grows by 0.4 for each: 0, 0.4,
    // 0.8.
    walker->SetTransform(0.0f, 0.4f * static_cast<float>(i), 0.0f, {static_cast<float>(i) - 1.0f, 0.0f, 0.0f});
    walker->Show();
  }
  // The objects are updated and queued before RenderView is given the scene.
  scene.Update();
  scene.QueueAllObjects();
  constexpr uint32_t WIDTH = 320;
  constexpr uint32_t HEIGHT = 240;
  // The ratio 4/3 matches 320 x 240, which keeps the figures from being stretched.
  CRenderView view({-1.5f, 1.6f, -3.2f}, {0.0f, 0.8f, 0.0f}, {0.0f, 1.0f, 0.0f}, false, 0.785f, 4.0f / 3.0f, 0.1f,
                   100.0f, false, 0, HEIGHT << 16 | WIDTH);
  view.GetCamera().UpdateView();
  view.GetCamera().UpdateViewProjection();
  m_Graphics->BeginScene(false);
  m_Graphics->ClearToColor(0x20, 0x30, 0x40);
  m_Graphics->RenderView(&view, &scene, false);
  m_Graphics->EndScene();
  const SImage image = ReadBackBufferCorner(m_Graphics->GetDevice(), WIDTH, HEIGHT);
  ExpectGoldenImage("gfx/mesh/sample_walkers_scene.png", image);
  // The walkers were created from the type, so the scene lets go of them before the type is
  // unloaded.
  scene.Clear();
  type->Unload(m_Graphics.get());
  SetSystem(nullptr);
}

TEST_F(GLAnimatedMeshTest, AFiringWalkerShowsItsGunSmokeAsPointSpritesAtItsMuzzle)
{
  ScriptedSystem system;
  SetSystem(&system);
  system.now = 1.0;
  m_Graphics->ReadFile(*MakeReader(R"(lightTypes = { lightType = { name = "MapSetLight" light = "DirectionalLight"
    diffuse = { 1.0 0.98 0.92 1.0 } ambient = { 0.35 0.35 0.4 1.0 } direction = { 0.4 -1.0 0.3 } } }
    objectTypes = {
      animatedType = { name = "sample_walker" xFile = "gfx/models/sample_walker.zora" }
      gunSmoke = { name = "smoke" textureFile = { "gfx/interface/sample_portrait.tga" "gfx/interface/sample_block.tga" } }
    })"));
  auto* type = dynamic_cast<CAnimatedType*>(m_Graphics->FindObjectType("sample_walker"));
  auto* smoke = dynamic_cast<CFlareType*>(m_Graphics->FindObjectType("smoke"));
  ASSERT_NE(type, nullptr);
  ASSERT_NE(smoke, nullptr);
  type->Load(m_Graphics.get());
  smoke->Load(m_Graphics.get());
  // This walker belongs to no scene, so the test owns it, sets its world matrix and renders it
  // itself.
  std::unique_ptr<CAnimatedObject> walker(static_cast<CAnimatedObject*>(type->CreateInstance()));
  walker->UpdateWorldMatrixFrom(Matrix4::Identity());
  walker->Show();
  // Stays a raw pointer that the test never deletes: it is handed to the walker by AttachEffect
  // and not used after the walker is reset.
  auto* burst = static_cast<CFlareEffect*>(smoke->CreateInstance());
  walker->AttachEffect("muzzle", burst, CAnimatedObject::EFFECT_SHORT_BURST);
  ASSERT_EQ(walker->FindAttachment("muzzle"), burst);
  // The start equals the scripted clock's first time, so the frame at 1.0 falls at the beginning
  // of the one-second cycle and the frame at 1.1 a tenth of the way in.
  burst->SetStartTime(1.0f);
  burst->SetCycleLength(1.0f);

  constexpr uint32_t SIZE_X = 256;
  CRenderView view({-1.8f, 1.4f, -2.4f}, {0.0f, 0.8f, 0.0f}, {0.0f, 1.0f, 0.0f}, false, 0.785f, 1.0f, 0.1f, 100.0f,
                   false, 0, SIZE_X << 16 | SIZE_X);
  view.GetCamera().UpdateView();
  view.GetCamera().UpdateViewProjection();
  CScene empty;
  IDirect3DDevice9* device = m_Graphics->GetDevice();
  SImage image;
  // A first frame starts the streaks at the muzzle; the second, a tenth of a second on, has them spread.
  for (const double now : {1.0, 1.1})
  {
    // The clock moves before anything of the frame is drawn, so the whole frame sees one time.
    system.now = now;
    m_Graphics->Present();
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF203040, 1.0f, 0);
    m_Graphics->RenderObjects(&view, &empty);
    device->SetTransform(D3DTS_WORLD, &walker->GetWorldMatrix());
    walker->Render(m_Graphics.get(), device, nullptr, 0.0f, 0, 0);
    // The burst has a world matrix of its own, so the device's must be replaced after the walker
    // is drawn and before the burst is.
    device->SetTransform(D3DTS_WORLD, &burst->GetWorldMatrix());
    burst->Render(m_Graphics.get(), device, nullptr, 0.0f, 0, 0);
    device->EndScene();
    // Each pass overwrites the image, so only the second frame, with the streaks spread, reaches
    // the golden comparison.
    image = ReadBackBufferCorner(device, SIZE_X, SIZE_X);
  }
  ExpectGoldenImage("gfx/mesh/sample_walker_gunsmoke.png", image);
  // The walker goes before its type is unloaded, and the system pointer is cleared while the local
  // system still exists.
  walker.reset();
  type->Unload(m_Graphics.get());
  SetSystem(nullptr);
}
