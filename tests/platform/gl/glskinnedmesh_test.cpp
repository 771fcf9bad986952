// The sample arm, a skinned frame-hierarchy mesh, drawn on the OpenGL back end: straight, and half way through
// its bend, its forearm blended round the elbow by the device. The pictures are those the CPU skinning drew.
#include "gl/gldevice.h"

#include "gfx/meshhierarchy.h"
#include "scene/allocatehierarchy.h"
#include "scene/animatedmeshtype.h"
#include "scene/animationlibrary.h"
#include "scene/renderview.h"
#include "scene/scene.h"
#include "support/glsampledata.h"
#include "support/goldenimage.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

namespace
{
using GLSkinnedMeshTest = GLGraphicsTest;
} // namespace

TEST_F(GLSkinnedMeshTest, TheSampleArmStraightAndHalfBent)
{
  m_Graphics->ReadFile(
      *MakeReader(R"(objectTypes = { animatedMeshType = { name = "sample_arm" xFile = "gfx/models/sample_arm.x" } })"));
  auto* type = dynamic_cast<CAnimatedMeshType*>(m_Graphics->FindObjectType("sample_arm"));
  ASSERT_NE(type, nullptr);
  type->Load(m_Graphics.get());
  ASSERT_NE(type->GetRootFrame(), nullptr);
  auto* skin = static_cast<CHierarchyMeshContainer*>(type->GetRootFrame()->pMeshContainer);
  for (D3DXFRAME* frame = type->GetRootFrame(); skin == nullptr && frame != nullptr; frame = frame->pFrameFirstChild)
    skin = static_cast<CHierarchyMeshContainer*>(frame->pMeshContainer);
  ASSERT_NE(skin, nullptr);
  EXPECT_FALSE(skin->softwareSkinning) << "the device blends";
  EXPECT_NE(skin->boneCombinations, nullptr);
  CScene scene;
  C3dObject* arm = m_Graphics->CreateObjectFromType(type, &scene);
  ASSERT_NE(arm, nullptr);
  arm->Show();
  scene.Update();
  scene.QueueAllObjects();
  constexpr uint32_t WIDTH = 256;
  constexpr uint32_t HEIGHT = 192;
  CRenderView view({2.0f, 1.5f, -7.0f}, {2.0f, 1.5f, 0.0f}, {0.0f, 1.0f, 0.0f}, false, 0.785f, 4.0f / 3.0f, 0.1f,
                   100.0f, false, 0, HEIGHT << 16 | WIDTH);
  view.GetCamera().UpdateView();
  view.GetCamera().UpdateViewProjection();
  auto draw = [&]
  {
    m_Graphics->BeginScene(false);
    m_Graphics->ClearToColor(0x20, 0x30, 0x40);
    m_Graphics->RenderView(&view, &scene, false);
    m_Graphics->EndScene();
    return ReadBackBufferCorner(m_Graphics->GetDevice(), WIDTH, HEIGHT);
  };
  arm->SetTime(0.0f);
  const SImage straight = draw();
  arm->SetTime(0.5f);
  const SImage bent = draw();
  // The forearm's end leaves the line of the upper arm and rises.
  EXPECT_NE(straight.pixels, bent.pixels);
  ExpectGoldenImage("gfx/mesh/sample_arm_straight.png", straight);
  ExpectGoldenImage("gfx/mesh/sample_arm_bent.png", bent);
  scene.Clear();
}
