// The sample battle arrows drawn on the OpenGL back end from above the map: a wide arrow in the first layer's
// colour with a branch off it, and a border in the second layer's.
#include "gl/gldevice.h"

#include "gfx/color.h"
#include "scene/battlearrow.h"
#include "scene/renderview.h"
#include "scene/scene.h"
#include "script/lexer.h"
#include "script/scriptreader.h"
#include "support/glsampledata.h"
#include "support/goldenimage.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using GLBattleArrowTest = GLGraphicsTest;

// Drawn as the pointer draws it, then smoothed; a branch first takes over the points of the nearest arrow.
CBattleArrow* Draw(CGraphics& graphics, CScene& scene, const char* type, int32_t layer,
                   const std::vector<CPoint<float>>& points, CBattleArrow* trunk = nullptr)
{
  // A function that returns a value cannot use ASSERT, so a missing type is recorded here and
  // reported as null, on which the caller's ASSERT_NE stops the test.
  auto* arrowType = dynamic_cast<CBattleArrowType*>(graphics.FindObjectType(type));
  EXPECT_NE(arrowType, nullptr) << type;
  if (arrowType == nullptr)
    return nullptr;
  arrowType->Load(&graphics);
  auto* arrow = static_cast<CBattleArrow*>(arrowType->CreateInstance());
  arrow->SetLayer(layer);
  arrow->Show();
  scene.AddObject(arrow);
  // Joining must precede the loop, so that the trunk's points come ahead of the branch's own. The
  // first point picks the place: the branch below starts at (0, -6), which is also the main
  // arrow's fourth point.
  if (trunk != nullptr)
    EXPECT_NE(arrow->JoinNearestArrow(points.front(), {trunk}), nullptr);
  for (const CPoint<float>& point : points)
    arrow->AddPathPoint(point);
  arrow->SmoothPath();
  return arrow;
}
} // namespace

TEST_F(GLBattleArrowTest, TheSampleArrowsAndABorderShowInTheirLayersColours)
{
  ScriptReader reader(new TextLexer("interface/battleplans.gfx"), ScriptReader::FALLBACK_FILE_NAME, true);
  m_Graphics->ReadFile(reader);
  // The list is global, so it is emptied first; the colours then sit at the indices the arrows use
  // as layers, red at 0 and blue at 1.
  ArrowColorList::Clear();
  ArrowColorList::Add(CColor(0.85f, 0.15f, 0.1f, 1.0f));
  ArrowColorList::Add(CColor(0.2f, 0.4f, 0.95f, 1.0f));
  CScene scene;
  CBattleArrow* main = Draw(*m_Graphics, scene, "ba_1", 0, {{-30, -20}, {-20, -12}, {-10, -8}, {0, -6}, {10, -2}, {22, 6}});
  ASSERT_NE(main, nullptr);
  ASSERT_NE(Draw(*m_Graphics, scene, "ba_1c", 0, {{0, -6}, {4, -14}, {10, -22}, {18, -28}}, main), nullptr);
  ASSERT_NE(Draw(*m_Graphics, scene, "ba_border", 1, {{-30, 20}, {-10, 24}, {10, 22}, {30, 26}}), nullptr);

  constexpr uint32_t WIDTH = 320;
  constexpr uint32_t HEIGHT = 240;
  // The eye looks straight down from a height of 90. The up vector is therefore z, since y would
  // be parallel to the line of sight and give no usable view.
  CRenderView view({0.0f, 90.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, false, 0.785f, 4.0f / 3.0f, 1.0f,
                   200.0f, false, 0, HEIGHT << 16 | WIDTH);
  view.GetCamera().UpdateView();
  view.GetCamera().UpdateViewProjection();
  scene.Update();
  scene.QueueAllObjects();
  // The queues are static. Emptying them before RenderView makes the counts below cover this frame
  // alone.
  CBattleArrow::ClearRenderQueues();
  m_Graphics->BeginScene(false);
  m_Graphics->ClearToColor(0x30, 0x40, 0x30);
  m_Graphics->RenderView(&view, &scene, false);
  ASSERT_NE(CBattleArrowType::GetEffectIndex(), -1);
  ASSERT_NE(main->GetVertexBuffer(), nullptr);
  // One queue for each layer in use: the main arrow and its branch in the first, the border in the
  // second.
  ASSERT_EQ(CBattleArrow::GetRenderQueues().size(), 2u);
  EXPECT_EQ(CBattleArrow::GetRenderQueues()[0].size(), 2u) << "the arrow and its branch";
  const float camera[2] = {0.0f, 0.0f};
  // RenderView has only filled the queues with the arrows; this call draws them, so it must come
  // after it and before EndScene.
  CBattleArrow::RenderAll(m_Graphics.get(), m_Graphics->GetDevice(), camera);
  m_Graphics->EndScene();
  const SImage image = ReadBackBufferCorner(m_Graphics->GetDevice(), WIDTH, HEIGHT);
  ExpectGoldenImage("gfx/battlearrows/sample_arrows.png", image);
  // Queues and colours outlive the test, so they are emptied here, the queues before the scene
  // gives up the arrows they refer to.
  CBattleArrow::ClearRenderQueues();
  ArrowColorList::Clear();
  scene.Clear();
}
