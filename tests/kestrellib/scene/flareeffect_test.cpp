// Flare and smoke effect objects: their modes, spawns, bounds, burst cycles and the references they hold.
#include "scene/flareeffect.h"

#include "gfx/texturehandler.h"
#include "kestrellib/scene/meshfixture.h"
#include "support/scriptedclock.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
// Supplies a flare type read from script text with two textures, and a clock that moves only when
// a test sets it, so particle ages are exact.
class FlareEffectTest : public MeshFixture
{
protected:
  void SetUp() override
  {
    // Installed before the base SetUp so that any time read there already comes from the scripted
    // clock.
    SetSystem(&m_System);
    // A failed ASSERT in the base SetUp returns only from that function. Without this wrapper the
    // code below would go on with a fixture that is half built.
    ASSERT_NO_FATAL_FAILURE(MeshFixture::SetUp());
    auto reader = MakeReader(R"(objectTypes = { gunSmoke = { name = "smoke"
      textureFile = { "gfx/interface/sample_icon.tga" "gfx/interface/sample_block.tga" } } })",
                             false, "interface/test.gfx");
    m_Graphics->ReadFile(*reader);
    m_Type = dynamic_cast<CFlareType*>(m_Graphics->FindObjectType("smoke"));
    ASSERT_NE(m_Type, nullptr);
    m_Type->Load(m_Graphics.get());
  }
  void TearDown() override
  {
    MeshFixture::TearDown();
    // The clock is a member of the fixture, so the global pointer to it has to be cleared before
    // the fixture dies, and after the base teardown that may still use it.
    SetSystem(nullptr);
  }
  std::unique_ptr<CFlareEffect> Make() { return std::unique_ptr<CFlareEffect>(static_cast<CFlareEffect*>(m_Type->CreateInstance())); }
  void RenderAt(CFlareEffect& effect, double seconds)
  {
    // The time is absolute, in seconds, and not a step added to the last one.
    m_System.now = seconds;
    effect.Render(m_Graphics.get(), Device(), nullptr, 0.0f, 0, 0);
  }
  // Particles that are out of play stay in the vector, moved far below the scene with no speed
  // along x, so indices and counts do not change.
  static bool Parked(const FlareParticle& p) { return p.position[0] == 0.0f && p.position[1] == -1000.0f && p.velocity[0] == 0.0f; }

  ScriptedSystem m_System;
  CFlareType* m_Type = nullptr;
};

TEST_F(FlareEffectTest, EachObjectDrawsFromAGeneratorOfItsOwnSeededByItsPlace)
{
  std::unique_ptr<CFlareEffect> first = Make();
  std::unique_ptr<CFlareEffect> second = Make();
  // Seeds go up by one with each object created, so two effects made together do not draw the same
  // numbers.
  EXPECT_EQ(second->GetSeed(), first->GetSeed() + 1);

  first->SetMode(CFlareEffect::MODE_PUFF, 50);
  ASSERT_EQ(first->GetParticles().size(), 50u);
  EXPECT_TRUE(m_Type->IsInverseColorBlending()) << "smoke darkens";
  EXPECT_EQ(first->GetRange(), 1.5f);
  for (const FlareParticle& p : first->GetParticles())
  {
    EXPECT_EQ(p.size, 1.0f);
    // The x speed runs from -0.66 up to 1.54, so a puff drifts mostly towards positive x.
    EXPECT_GE(p.velocity[0], -0.3f * 2.2f);
    EXPECT_LT(p.velocity[0], 0.7f * 2.2f);
    EXPECT_GE(p.velocity[1], -0.09f);
    EXPECT_LT(p.velocity[1], 0.21f);
    EXPECT_LT(std::fabs(p.velocity[2]), 0.15f + 1e-6f);
  }
  // Streaks move along x only, and a burst turns the blending back to additive.
  second->SetMode(CFlareEffect::MODE_SHORT_BURST, 4);
  // The blending flag belongs to the shared type, so the mode set last decides it for both
  // effects.
  EXPECT_FALSE(m_Type->IsInverseColorBlending());
  for (const FlareParticle& p : second->GetParticles())
    EXPECT_EQ(p.velocity[1] + p.velocity[2], 0.0f);
  EXPECT_GE(second->GetCycleLength(), 0.6f);
  EXPECT_LT(second->GetCycleLength(), 0.8f);
}

TEST_F(FlareEffectTest, APuffLeavingItsBoundsWaitsParkedUntilTheNextTrigger)
{
  m_System.now = 0.0;
  std::unique_ptr<CFlareEffect> effect = Make();
  effect->SetMode(CFlareEffect::MODE_PUFF, 1);
  FlareParticle& particle = effect->GetParticles()[0];
  // Set after SetMode, which spawns the particles and would overwrite it. The distance is speed
  // times age: 1.3 * 1.5 = 1.95 is still inside, and 1.3 * 1.6 = 2.08 is outside.
  particle.velocity[0] = 1.3f;
  particle.velocity[1] = particle.velocity[2] = 0.0f;
  effect->Show();
  RenderAt(*effect, 1.5);
  EXPECT_FALSE(Parked(effect->GetParticles()[0])) << "x = 1.95 is inside";
  RenderAt(*effect, 1.6);
  EXPECT_TRUE(Parked(effect->GetParticles()[0]));
  // The dead set holds particle indices. The parked puff is listed there until TriggerEffect
  // empties the set and emits it again.
  EXPECT_EQ(effect->GetDeadSet().count(0), 1u);
  effect->TriggerEffect();
  EXPECT_TRUE(effect->GetDeadSet().empty());
  EXPECT_EQ(effect->GetParticles()[0].position[1], 0.0f) << "emitted again at the origin";
  EXPECT_EQ(effect->GetParticles().size(), 1u);
  effect->Hide();
}

TEST_F(FlareEffectTest, ABurstIsParkedAfterSixTenthsOfItsCycleAndStartsAgainAfterIt)
{
  m_System.now = 0.0;
  std::unique_ptr<CFlareEffect> effect = Make();
  effect->SetMode(CFlareEffect::MODE_BURST, 5);
  // The length and start are fixed after SetMode to give round ages: at 10.7 the age 0.7 is past
  // 0.6 of the cycle, and at 11.05 the age 1.05 is past its end.
  effect->SetCycleLength(1.0f);
  effect->SetStartTime(10.0f);
  RenderAt(*effect, 10.0);
  m_BackEnd.record->Clear();
  RenderAt(*effect, 10.7);
  EXPECT_EQ(Calls("DrawPrimitive(D3DPT_POINTLIST"), 2u) << "five records over two textures: groups of two";
  for (const FlareParticle& p : effect->GetParticles())
    EXPECT_TRUE(Parked(p));
  EXPECT_EQ(effect->GetDeadSet().size(), 5u);
  RenderAt(*effect, 11.05);
  // The next burst starts at the current time plus a delay of up to 1.5 seconds, not at the old
  // start plus the cycle.
  EXPECT_GE(effect->GetStartTime(), 11.05f);
  EXPECT_LE(effect->GetStartTime(), 12.55f);
  EXPECT_TRUE(effect->GetDeadSet().empty());
  for (const FlareParticle& p : effect->GetParticles())
    EXPECT_EQ(p.position[1], 0.0f) << "streaks start at the origin";

  // Without particles nothing is drawn and the cycle stands.
  std::unique_ptr<CFlareEffect> empty = Make();
  empty->SetMode(CFlareEffect::MODE_BURST, 0);
  empty->SetCycleLength(1.0f);
  empty->SetStartTime(10.0f);
  m_BackEnd.record->Clear();
  // Ten cycle lengths have gone by, so an effect with particles would have started again.
  RenderAt(*empty, 20.0);
  EXPECT_EQ(Calls("DrawPrimitive("), 0u);
  EXPECT_EQ(empty->GetStartTime(), 10.0f);
}

TEST_F(FlareEffectTest, IntensityIsAtMostOneAndThinsTheRecyclingCloud)
{
  std::unique_ptr<CFlareEffect> effect = Make();
  effect->SetIntensity(2.0f);
  EXPECT_EQ(effect->GetIntensity(), 1.0f);
  EXPECT_FLOAT_EQ(effect->GetRange(), 4.4f);

  effect->SetMode(CFlareEffect::MODE_RECYCLE_THINNED, 0);
  // The mode was set with a count of 0, so the records are added by hand. At intensity 0.5 the
  // limit is 120 * 0.5 = 60, and index 60 itself stays: 61 remain and 59 are moved to -10000, a
  // different place from the parked ones.
  effect->GetParticles().resize(120);
  effect->SetIntensity(0.5f);
  m_System.now = 3.37;
  effect->Step();
  for (size_t i = 0; i < 120; ++i)
    EXPECT_EQ(effect->GetParticles()[i].position[1] == -10000.0f, i > 60) << i;
  // The offset advances ten frames a second and wraps at 25. An age of 3.37 seconds, for instance,
  // gives 33 % 25 = 8.
  EXPECT_EQ(effect->GetFrameOffset(), static_cast<uint32_t>((3.37f - effect->GetStartTime()) * 10.0f) % 25);
}

TEST_F(FlareEffectTest, ShownEffectsHoldTheirTypeAndTextureAndHidingGivesThemBack)
{
  TextureHandler& textures = Textures();
  const int32_t held = textures.Find("gfx/interface/sample_strip.tga");
  ASSERT_GE(held, 0);
  std::unique_ptr<CFlareEffect> effect = Make();
  EXPECT_FALSE(effect->SetTextureName("gfx/interface/not_loaded.tga")) << "only a loaded texture is taken";
  EXPECT_TRUE(effect->SetTextureName("gfx/interface/sample_strip.tga"));
  // The one reference is the loaded texture's own. The effect stores the name now and takes its
  // reference in Show, together with one on the type.
  EXPECT_EQ(textures.GetReferenceCount(held), 1) << "no reference while hidden";
  effect->Show();
  EXPECT_EQ(m_Type->GetRefCount(), 1);
  EXPECT_EQ(textures.GetReferenceCount(held), 2);
  // A name given while shown takes its reference as Show would, so Hide balances it.
  const int32_t other = textures.Find("gfx/interface/sample_block.tga");
  EXPECT_TRUE(effect->SetTextureName("gfx/interface/sample_block.tga"));
  // Changing the name while shown gives back the old texture's reference, 2 to 1, and takes one on
  // the new. Missing either half would leave a count wrong after Hide.
  EXPECT_EQ(textures.GetReferenceCount(held), 1);
  EXPECT_EQ(textures.GetReferenceCount(other), 2);
  effect->Hide();
  EXPECT_EQ(m_Type->GetRefCount(), 0);
  EXPECT_EQ(textures.GetReferenceCount(other), 1);
  // Hide releases only what a shown effect holds, so callers may repeat it without driving a count
  // too low.
  effect->Hide();
  EXPECT_EQ(textures.GetReferenceCount(other), 1) << "a second hide gives back nothing";
}
} // namespace
