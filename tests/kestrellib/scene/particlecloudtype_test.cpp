// Particle cloud types: the seeded cloud, its drift and return, its drawing and its buffer across a reset.
#include "scene/particlecloudtype.h"

#include "gfx/device.h"
#include "kestrellib/scene/meshfixture.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

namespace
{
class ParticleCloudTypeTest : public MeshFixture
{
protected:
  CParticleCloudType* ReadType()
  {
    auto reader = MakeReader(R"(objectTypes = { particleType = { name = "cloud" textureFile = "gfx/interface/sample_icon.tga" } })",
                             false, "interface/test.gfx");
    m_Graphics->ReadFile(*reader);
    auto* type = dynamic_cast<CParticleCloudType*>(m_Graphics->FindObjectType("cloud"));
    EXPECT_NE(type, nullptr);
    if (type != nullptr)
      type->Load(m_Graphics.get());
    return type;
  }
};

TEST_F(ParticleCloudTypeTest, TheCloudStartsAtTheOriginAndItsParticlesComeBackFromTenAway)
{
  m_BackEnd.record->Clear();
  CParticleCloudType* type = ReadType();
  ASSERT_NE(type, nullptr);
  EXPECT_NE(type->GetTexture(), nullptr);
  EXPECT_EQ(Calls("CreateVertexBuffer(120000"), 1u);
  for (const CParticleCloudType::SParticle& p : type->GetParticles())
  {
    EXPECT_EQ(p.position[0] + p.position[1] + p.position[2], 0.0f);
    EXPECT_EQ(p.color, 0xFF7F7F66u);
    EXPECT_GE(p.velocity[0], -0.05f);
    EXPECT_LE(p.velocity[0], 0.05f);
    EXPECT_GE(p.velocity[1], 0.0f);
    EXPECT_LE(p.velocity[1], 0.1f);
  }
  // The fastest drift, 0.1 a draw, passes 10 from the origin after about a hundred draws.
  CParticleCloudType::SParticle& fast = type->GetParticles()[0];
  fast.velocity[0] = 0.0f;
  fast.velocity[1] = 0.1f;
  fast.velocity[2] = 0.0f;
  int draws = 0;
  do
  {
    type->UpdateParticles();
    ++draws;
  } while (fast.position[1] != 0.0f && draws < 200);
  EXPECT_GE(draws, 100);
  EXPECT_LE(draws, 102);
  EXPECT_EQ(type->GetRecords()[0].centre[1], 0.0f) << "the record follows its particle";
  // Particles past the first hundred are not moved.
  const float before = type->GetParticles()[100].position[1];
  type->UpdateParticles();
  EXPECT_EQ(type->GetParticles()[100].position[1], before);
}

TEST_F(ParticleCloudTypeTest, ADrawIsAHundredTurningTrianglesAddedToTheScene)
{
  CParticleCloudType* type = ReadType();
  ASSERT_NE(type, nullptr);
  Device()->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_SRCALPHA);
  m_BackEnd.record->Clear();
  type->Render(m_Graphics.get(), Device(), nullptr, 0.0f, 0, 0);
  EXPECT_EQ(Calls("DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 1"), 100u);
  DWORD value = 0;
  Device()->GetRenderState(D3DRS_DESTBLEND, &value);
  EXPECT_EQ(value, static_cast<DWORD>(D3DBLEND_ONE));
  Device()->GetRenderState(D3DRS_ZWRITEENABLE, &value);
  EXPECT_EQ(value, static_cast<DWORD>(TRUE));
  Device()->GetRenderState(D3DRS_POINTSPRITEENABLE, &value);
  EXPECT_EQ(value, static_cast<DWORD>(FALSE));
  const CParticleCloudType::SDrawRecord& record = type->GetRecords()[0];
  EXPECT_DOUBLE_EQ(record.angle, 0.01);
  // Texture corners a third of a turn apart, on the unit circle around (0.5, 0.5).
  for (const CParticleCloudType::SCloudVertex& vertex : record.vertices)
    EXPECT_NEAR((vertex.u - 0.5f) * (vertex.u - 0.5f) + (vertex.v - 0.5f) * (vertex.v - 0.5f), 0.25f, 1e-5f);
  EXPECT_NEAR(record.vertices[0].y - record.vertices[1].y, 10.0f, 1e-4f) << "ten high";

  // A reset makes the buffer again and leaves the cloud where it was.
  const float drifted = type->GetParticles()[5].position[1];
  m_BackEnd.record->Clear();
  m_Graphics->ResetDevice({1280, 1024}, 0, false);
  EXPECT_NE(type->GetPointBuffer(), nullptr);
  EXPECT_EQ(Calls("CreateVertexBuffer(120000"), 1u);
  EXPECT_EQ(type->GetParticles()[5].position[1], drifted);
}
} // namespace
