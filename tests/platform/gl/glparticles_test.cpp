// The sample emitter type drawn on the OpenGL back end: its smoke column and spark burst as instanced particles,
// a second into its sequence.
#include "gl/gldevice.h"

#include "files/virtualfilesystem.h"
#include "scene/emittergroup.h"
#include "scene/emittertype.h"
#include "scene/particleemitter.h"
#include "scene/renderview.h"
#include "scene/scene.h"
#include "script/scriptreader.h"
#include "script/lexer.h"
#include "support/glsampledata.h"
#include "support/goldenimage.h"

#include <gtest/gtest.h>

namespace
{
using GLParticlesTest = GLGraphicsTest;
} // namespace

TEST_F(GLParticlesTest, TheSampleEmitterTypeShowsItsSmokeAndSparksASecondIn)
{
  ResetParticlePoolForTests();
  InitParticlePool(m_Graphics.get());
  SeedParticleDraws(11);
  ScriptReader reader(new TextLexer("interface/effects.gfx"), ScriptReader::FALLBACK_FILE_NAME, true);
  m_Graphics->ReadFile(reader);
  auto* type = dynamic_cast<CEmitterType*>(m_Graphics->FindObjectType("sample_smoke"));
  ASSERT_NE(type, nullptr);
  ASSERT_EQ(type->GetParticleTypes().GetSize(), 2);
  CScene scene;
  auto* group = static_cast<CEmitterGroup*>(type->CreateInstance());
  scene.AddObject(group);
  // Ten frames of a tenth of a second, as the game advances and draws them.
  for (int frame = 0; frame < 10; ++frame)
  {
    group->Advance(0.1f);
    group->Update();
  }
  ASSERT_EQ(group->GetParticles().GetSize(), 2);
  scene.Update();
  scene.QueueAllObjects();
  constexpr uint32_t WIDTH = 320;
  constexpr uint32_t HEIGHT = 240;
  CRenderView view({0.0f, 6.0f, -24.0f}, {0.0f, 4.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, false, 0.785f, 4.0f / 3.0f, 0.1f,
                   100.0f, false, 0, HEIGHT << 16 | WIDTH);
  view.GetCamera().UpdateView();
  view.GetCamera().UpdateViewProjection();
  m_Graphics->BeginScene(false);
  m_Graphics->ClearToColor(0x20, 0x30, 0x40);
  m_Graphics->RenderView(&view, &scene, false);
  m_Graphics->EndScene();
  EXPECT_EQ(CountAllParticleEmitters(), 2) << "both emitters joined the frame's batch";
  const SImage image = ReadBackBufferCorner(m_Graphics->GetDevice(), WIDTH, HEIGHT);
  ExpectGoldenImage("gfx/particles/sample_smoke.png", image);
  scene.Clear();
}
