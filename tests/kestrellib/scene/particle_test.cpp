// Particle types, their emitters and the pool, emitter types and their groups, and the instanced particle batch,
// on the recording back end.
#include "scene/particletype.h"

#include "gfx/device.h"
#include "kestrellib/scene/meshfixture.h"
#include "scene/camera.h"
#include "scene/emittergroup.h"
#include "scene/emittertype.h"
#include "scene/particleemitter.h"
#include "scene/scene.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
class ParticleTest : public MeshFixture
{
protected:
  void SetUp() override
  {
    MeshFixture::SetUp();
    // The pool is shared by the whole process, so each test starts it anew with a full budget. The
    // fixed seed makes the random directions the same in every run.
    ResetParticlePoolForTests();
    InitParticlePool(m_Graphics.get());
    SeedParticleDraws(7);
  }
  // Reads the text as the graphics object's object types.
  void Read(const std::string& types)
  {
    // The text becomes the content of one objectTypes block, so a test can pass several types at
    // once.
    auto reader = MakeReader("objectTypes = { " + types + " }", false, "interface/test.gfx");
    m_Graphics->ReadFile(*reader);
  }
  // An emitter type defining one particle type of the block, each under names of their own.
  CParticleType* ReadPuff(const std::string& block)
  {
    // Particle types are shared by name and a second block of a known name is passed over. Without
    // the running number a later block would get the earlier type.
    const std::string name = "puff" + std::to_string(++m_Puffs);
    Read("emitterType = { name = \"group_" + name + "\" \"" + name + "\" = { " + block + " } }");
    return dynamic_cast<CParticleType*>(m_Graphics->FindObjectType(name.c_str()));
  }
  int32_t m_Puffs = 0;
  CEmitterType* Group(const char* name = "group")
  {
    return dynamic_cast<CEmitterType*>(m_Graphics->FindObjectType(name));
  }
  static std::vector<float> Lives(const CParticleEmitter& emitter)
  {
    // The emitter keeps its particles in the order of their spawning, so the expected lists begin
    // with the oldest.
    std::vector<float> lives;
    for (const ParticleVertex* particle : emitter.GetParticles())
      lives.push_back(particle->life);
    return lives;
  }
};

TEST_F(ParticleTest, ABlockSetsTheTypesKeysAndItsBufferHoldsTheParticlesItsRateCanKeepAlive)
{
  struct SCase
  {
    std::string block;
    int32_t emitType;
    int32_t echoes;
    Vector3 offset;
    uint32_t capacity;
  };
  // The capacity is the rate times the shorter of duration and life, times one more than the
  // echoes. The second case gives 10 * 1 * 3 = 30. The third gives 5 * 0.5 * 4 = 10, so the 2.5
  // must not be rounded before the echoes are counted. In the last case the members of the offset
  // come in another order, w is ignored and the missing y stays 0.
  const SCase cases[] = {
      {"duration = 2 particleLife = 1 emitSpeed = 10 emitType = sphere", CParticleType::EMIT_SPHERE, 0, {}, 10},
      {"duration = 2 particleLife = 1 emitSpeed = 10 particleDrag = 2 emitType = half_Sphere",
       CParticleType::EMIT_HALF_SPHERE, 2, {}, 30},
      {"duration = 0.5 particleLife = 3 emitSpeed = 5 emitType = circle particleDrag = 3", CParticleType::EMIT_CIRCLE, 3,
       {}, 10},
      {"duration = 1 particleLife = 1 emitSpeed = 3 emitType = fan emitOffset = { y = 2 }", CParticleType::EMIT_FAN, 0,
       {0, 2, 0}, 3},
      // No keyword of the four: no spread. No life: no buffer.
      {"emitType = vector emitOffset = { x = 1 w = 5 z = -1 } emitSpeed = 10 duration = 1", CParticleType::EMIT_NONE, 0,
       {1, 0, -1}, 0},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.block);
    CParticleType* type = ReadPuff(c.block);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetEmitType(), c.emitType);
    EXPECT_EQ(type->GetEchoCount(), c.echoes);
    EXPECT_EQ(type->GetEmitOffset().x, c.offset.x);
    EXPECT_EQ(type->GetEmitOffset().y, c.offset.y);
    EXPECT_EQ(type->GetEmitOffset().z, c.offset.z);
    EXPECT_EQ(type->GetCapacity(), c.capacity);
    // A type that can keep no particle alive gets no buffer at all, not one of size 0.
    if (c.capacity == 0)
      EXPECT_EQ(type->GetInstanceBuffer(), nullptr);
    else
    {
      ASSERT_NE(type->GetInstanceBuffer(), nullptr);
      D3DVERTEXBUFFER_DESC desc;
      type->GetInstanceBuffer()->GetDesc(&desc);
      EXPECT_EQ(desc.Size, c.capacity * sizeof(ParticleVertex));
      // Resources of the default pool do not survive a device reset, which is why types release
      // them in OnLostDevice and make them again in Load.
      EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);
    }
  }
}

TEST_F(ParticleTest, ColoursAndDefaultsAreReadAndTwoTypesShareTheQuadItsDeclarationAndTheEffect)
{
  Read("emitterType = { name = \"group\" \"a\" = { particleInitialColor = { r = 0.5 a = 0.25 } particleLife = 1 "
       "duration = 1 emitSpeed = 1 renderTechnique = \"add\" } \"b\" = { particleFinalColor = 3 particleLife = 1 "
       "duration = 1 emitSpeed = 1 } }");
  auto* a = dynamic_cast<CParticleType*>(m_Graphics->FindObjectType("a"));
  auto* b = dynamic_cast<CParticleType*>(m_Graphics->FindObjectType("b"));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // Only r and a are given; g and b keep their default of 1.
  EXPECT_EQ(a->GetInitialColor(), (Vector4{0.5f, 1.0f, 1.0f, 0.25f}));
  EXPECT_EQ(b->GetFinalColor(), (Vector4{1.0f, 1.0f, 1.0f, 1.0f})) << "a value that is no block changes nothing";
  EXPECT_EQ(a->GetMinimumSpeed(), -1232323200.0f);
  EXPECT_EQ(a->GetMidSizeTime(), -1.0f);
  // The index follows the order in which the types were read.
  EXPECT_EQ(b->GetIndex(), a->GetIndex() + 1);
  ASSERT_NE(GetParticleCornerBuffer(), nullptr);
  ASSERT_NE(GetParticleIndexBuffer(), nullptr);
  ASSERT_NE(GetParticleDeclaration(), nullptr);
  EXPECT_GT(GetParticleEffectHandle(), 0);
  EXPECT_NE(m_Graphics->GetEffectHandler().GetEffect(GetParticleEffectHandle()), nullptr) << "particle.fx builds";
  // With a null array GetDeclaration only reports the number of elements, the end marker included.
  UINT count = 0;
  GetParticleDeclaration()->GetDeclaration(nullptr, &count);
  EXPECT_EQ(count, 9u) << "eight elements and the end";
  const int32_t effect = GetParticleEffectHandle();
  // One type's loss releases what both share; the other's load makes it again, the effect kept.
  a->OnLostDevice();
  EXPECT_EQ(GetParticleCornerBuffer(), nullptr);
  EXPECT_EQ(GetParticleDeclaration(), nullptr);
  EXPECT_EQ(a->GetInstanceBuffer(), nullptr);
  // b's own load has to notice that the shared buffers are gone, although it was a that gave them
  // up.
  b->Load(m_Graphics.get());
  EXPECT_NE(GetParticleCornerBuffer(), nullptr);
  EXPECT_NE(GetParticleIndexBuffer(), nullptr);
  EXPECT_NE(GetParticleDeclaration(), nullptr);
  EXPECT_EQ(GetParticleEffectHandle(), effect);
}

// Emit speed 4, duration 1, life 2, steps of 0.375 s: the counts, lives and emitted times of each step.
TEST_F(ParticleTest, AnEmitterSpreadsEachSpawnOverTheTimeSinceTheLastAndEndsWithItsLastParticle)
{
  CParticleType* type = ReadPuff("emitSpeed = 4 duration = 1 particleLife = 2");
  ASSERT_NE(type, nullptr);
  CParticleEmitter emitter(type);
  struct SStep
  {
    std::vector<float> lives;
    float emitted;
  };
  // Rate 4 means one spawn every 0.25 s, the first at time 0. After 0.375 s that one has 2 - 0.375
  // = 1.625 left and the emitted time is 0.25. At 0.75 s the spawns of 0.25 and 0.5 follow, with
  // 1.5 and 1.75 left. The third step passes the duration of 1 s and adds one last particle; the
  // emitted time is then the full 1.125.
  const SStep steps[] = {
      {{1.625f}, 0.25f},
      {{1.25f, 1.5f, 1.75f}, 0.75f},
      {{0.875f, 1.125f, 1.375f, 1.75f}, 1.125f},
  };
  for (const SStep& step : steps)
  {
    ASSERT_TRUE(emitter.Advance(0.375f));
    const std::vector<float> lives = Lives(emitter);
    ASSERT_EQ(lives.size(), step.lives.size());
    for (size_t i = 0; i < lives.size(); ++i)
      EXPECT_FLOAT_EQ(lives[i], step.lives[i]) << i;
    EXPECT_FLOAT_EQ(emitter.GetEmittedTime(), step.emitted);
    EXPECT_EQ(emitter.GetVertexData().size(), lives.size());
  }
  // Nothing spawns any more; the last particle (1.75 left) dies in the fifth step after.
  int32_t steps_alive = 0;
  // Advance returns false once the emitter has ended. 1.75 s last through four steps of 0.375 s
  // but not a fifth; the limit of 10 keeps a failure from looping forever.
  while (emitter.Advance(0.375f))
  {
    ++steps_alive;
    ASSERT_LT(steps_alive, 10);
  }
  EXPECT_EQ(steps_alive, 4);
  EXPECT_EQ(emitter.GetParticleCount(), 0);
  EXPECT_EQ(GetSpareParticleCount(), 4) << "every record went back to the pool";
}

TEST_F(ParticleTest, AParticleWhoseLifeIsUsedUpExactlyDiesAndAZeroRateSpawnsNothing)
{
  CParticleType* type = ReadPuff("emitSpeed = 2 duration = 0.5 particleLife = 1");
  ASSERT_NE(type, nullptr);
  CParticleEmitter emitter(type);
  ASSERT_TRUE(emitter.Advance(0.5f));
  ASSERT_EQ(Lives(emitter), (std::vector<float>{0.5f}));
  EXPECT_FALSE(emitter.Advance(0.5f)) << "rest 0 dies";

  CParticleType* idle = ReadPuff("emitSpeed = 0 duration = 1 particleLife = 1");
  ASSERT_NE(idle, nullptr);
  CParticleEmitter still(idle);
  // A rate of 0 gives no interval between spawns, and having no particles must not end the emitter
  // early. Only its time does: 0.5 + 0.6 is past the duration of 1.
  EXPECT_TRUE(still.Advance(0.5f));
  EXPECT_EQ(still.GetParticleCount(), 0);
  EXPECT_FALSE(still.Advance(0.6f)) << "ended by its duration";
}

TEST_F(ParticleTest, EchoesCopyEachSpawnedParticleOncePerFrameForTheEchoCount)
{
  // One particle is spawned at time 0 and has 9 of its 10 s left after the first step. Two echoes
  // are due, one for each frame, and GetEchoCount tells how many are still to come.
  CParticleType* type = ReadPuff("emitSpeed = 1 duration = 1 particleLife = 10 particleDrag = 2");
  ASSERT_NE(type, nullptr);
  CParticleEmitter emitter(type);
  ASSERT_TRUE(emitter.Advance(1.0f));
  // The particle and its first copy, both with the life it had at its spawn.
  EXPECT_EQ(Lives(emitter), (std::vector<float>{9.0f, 9.0f}));
  EXPECT_EQ(emitter.GetEchoCount(), 1);
  ASSERT_TRUE(emitter.Advance(0.5f));
  // Both aged; the second copy lags a frame behind.
  EXPECT_EQ(Lives(emitter), (std::vector<float>{8.5f, 8.5f, 9.0f}));
  EXPECT_EQ(emitter.GetEchoCount(), 0);
  ASSERT_TRUE(emitter.Advance(0.5f));
  // With no echo left the third frame adds nothing.
  EXPECT_EQ(emitter.GetParticleCount(), 3);
}

TEST_F(ParticleTest, TheEmitTypeSetsWhichAnglesVaryAndByHowMuch)
{
  struct SCase
  {
    int32_t emitType;
    float fan;
    int32_t yaw;
    int32_t pitch;
  };
  const SCase cases[] = {{CParticleType::EMIT_SPHERE, 0, 360, 360}, {CParticleType::EMIT_HALF_SPHERE, 0, 180, 180},
                         {CParticleType::EMIT_FAN, 45.7f, 45, 45},   {CParticleType::EMIT_CIRCLE, 0, 360, 0},
                         {CParticleType::EMIT_NONE, 90, 0, 0}};
  for (const SCase& c : cases)
  {
    // Both start at -1, so an angle that the call leaves unset cannot pass for the 0 expected of
    // some types. The spread is in whole degrees, so a fan of 45.7 becomes 45; the fan angle of 90
    // has no effect on a type without spread.
    int32_t yaw = -1;
    int32_t pitch = -1;
    CParticleEmitter::GetEmitSpread(c.emitType, c.fan, yaw, pitch);
    EXPECT_EQ(yaw, c.yaw) << c.emitType;
    EXPECT_EQ(pitch, c.pitch) << c.emitType;
  }
  // A circle turns the direction round the vertical and never lifts it; a fan of 45 stays within -22 to +23
  // degrees of its base; no spread keeps the base direction.
  struct SSpawn
  {
    const char* block;
    float minAngle;
    float maxAngle;
    bool level;
  };
  const SSpawn spawns[] = {
      {"emitType = circle", -180.0f, 180.0f, true},
      {"emitType = fan emitFanAngle = 45.7", -22.0f, 23.0f, false},
      {"emitYaw = 30", 30.0f, 30.0f, true},
  };
  for (const SSpawn& s : spawns)
  {
    SCOPED_TRACE(s.block);
    // Rate 50 over 1 s gives 50 samples, and a life of 5 keeps them all until the check. With
    // speed 1 the velocity is the unit direction itself, so the angles can be read from it
    // directly.
    CParticleType* type = ReadPuff(std::string(s.block) + " emitSpeed = 50 duration = 1 particleLife = 5 "
                                                          "particleInitialSpeed = 1");
    ASSERT_NE(type, nullptr);
    CParticleEmitter emitter(type);
    emitter.Advance(1.0f);
    ASSERT_EQ(emitter.GetParticleCount(), 50);
    for (const ParticleVertex* p : emitter.GetParticles())
    {
      EXPECT_NEAR(p->velocity[0] * p->velocity[0] + p->velocity[1] * p->velocity[1] + p->velocity[2] * p->velocity[2],
                  1.0f, 1e-4f);
      if (s.level)
        EXPECT_NEAR(p->velocity[1], 0.0f, 1e-6f);
      // Rounding can push y slightly past 1, where asin would give NaN. The factor turns radians
      // into degrees.
      const float pitch = std::asin(std::clamp(p->velocity[1], -1.0f, 1.0f)) * 57.29578f;
      const float yaw = std::atan2(p->velocity[2], p->velocity[0]) * 57.29578f;
      // A level spawn has had its y checked already, so only the others need the pitch. For the
      // circle every yaw is allowed, and staying level is the real condition.
      if (!s.level)
      {
        EXPECT_GE(pitch, s.minAngle - 1e-3f);
        EXPECT_LE(pitch, s.maxAngle + 1e-3f);
      }
      EXPECT_GE(yaw, s.minAngle - 1e-3f);
      EXPECT_LE(yaw, s.maxAngle + 1e-3f);
    }
  }
}

TEST_F(ParticleTest, ThePoolMakesAtMostTwoThousandRecordsAndThenReusesOnlyThoseOfDeadParticles)
{
  // With a life of 1 s, a second step of 1 s uses up every particle of the first.
  CParticleType* type = ReadPuff("emitSpeed = 3000 duration = 10 particleLife = 1");
  ASSERT_NE(type, nullptr);
  CParticleEmitter emitter(type);
  emitter.Advance(1.0f);
  EXPECT_EQ(emitter.GetParticleCount(), 2000) << "3000 asked, the budget holds 2000";
  EXPECT_EQ(GetParticleBudget(), 0);
  // All die at once; the next spawn of 3000 gets only the 2000 records that came back.
  emitter.Advance(1.0f);
  EXPECT_EQ(emitter.GetParticleCount(), 2000);
  EXPECT_EQ(GetSpareParticleCount(), 0);
  EXPECT_EQ(GetParticleBudget(), 0);
  // The missing particles are not made up later.
  EXPECT_FLOAT_EQ(emitter.GetEmittedTime(), 2.0f);
}

TEST_F(ParticleTest, EmitterTypesShareAParticleTypeOfOneNameAndOnlyNewOnesSetTheLongestTime)
{
  // The second emitter type names "smoke" again with a nested block and "spark" with no block at
  // all. Both have to lead to the types that the first one defined.
  Read("emitterType = { name = \"first\" \"smoke\" = { time = 2 duration = 1 } \"spark\" = { time = 0.5 } }"
       "emitterType = { name = \"second\" \"smoke\" = { time = 9 nested = { deeper = { } } } \"spark\" }");
  CEmitterType* first = Group("first");
  CEmitterType* second = Group("second");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetRunningNumber(), first->GetRunningNumber() + 1);
  ASSERT_EQ(first->GetParticleTypes().GetSize(), 2);
  ASSERT_EQ(second->GetParticleTypes().GetSize(), 2);
  // Both lists point to one object, so a change to it would show in either emitter type.
  EXPECT_EQ(first->GetParticleTypes().GetHeadData(), second->GetParticleTypes().GetHeadData());
  EXPECT_EQ(first->GetParticleTypes().GetHeadData()->GetStartTime(), 2.0f) << "the second block is passed over";
  // The longest time is the latest start, the larger of 2 and 0.5; the duration is not added. The
  // second emitter type defined nothing new and stays at 0.
  EXPECT_EQ(first->GetLongestTime(), 2.0f);
  EXPECT_EQ(second->GetLongestTime(), 0.0f);
  // The block that is passed over must go as a whole; if the reading stopped inside it, the nested
  // keys would be logged as unexpected.
  for (const std::string& line : m_Log.Texts())
    EXPECT_EQ(line.find("Unexpected"), std::string::npos) << line;
}

TEST_F(ParticleTest, AGroupStartsEachParticleTypeOnceItsSequencePassesTheStartAndEndsAfterTheLast)
{
  Read("emitterType = { name = \"group\" \"now\" = { time = 0 duration = 0.2 emitSpeed = 10 particleLife = 0.2 } "
       "\"later\" = { time = 0.5 duration = 0.5 emitSpeed = 10 particleLife = 0.5 } }");
  CEmitterType* type = Group();
  ASSERT_NE(type, nullptr);
  CScene scene;
  // Held by a raw pointer because the group deletes itself once its sequence is over.
  auto* group = static_cast<CEmitterGroup*>(type->CreateInstance());
  scene.AddObject(group);
  EXPECT_FALSE(group->RegisterAt(type->GetRunningNumber())) << "filed at construction";
  EXPECT_FALSE(group->UnregisterAt(1000));
  const int32_t groups = CountEmitterGroups();

  group->Update();
  EXPECT_TRUE(group->GetParticles().IsEmpty()) << "no pending time starts nothing";
  // Advance only adds pending time and Update uses it up. A type starts when its time lies in the
  // step's half-open span, so [0, 0.5) takes "now" and leaves "later" to the next step, [0.5,
  // 0.7). That way no start is missed or taken twice at the border of two steps.
  group->Advance(0.5f);
  group->Update();
  ASSERT_EQ(group->GetParticles().GetSize(), 1) << "\"later\" starts at 0.5, not in [0, 0.5)";
  EXPECT_FLOAT_EQ(group->GetSequenceTime(), 0.5f);
  group->Advance(0.2f);
  group->Update();
  EXPECT_EQ(group->GetParticles().GetSize(), 1) << "\"now\" has ended, \"later\" has started";

  // Drawing registers its emitters for the batch, once each.
  ClearAllParticleEmitters();
  // Render draws nothing itself; it files the emitters for the batch. Filing one twice would draw
  // its particles twice.
  group->Render(m_Graphics.get(), Device(), nullptr, 0, 0, 0);
  group->Render(m_Graphics.get(), Device(), nullptr, 0, 0, 0);
  EXPECT_EQ(CountAllParticleEmitters(), 1);
  EXPECT_GT(CountAllParticles(), 0);

  // Frame by frame until the sequence is over and its last emitter has ended: then it is gone, scene and all.
  int32_t frames = 0;
  while (CountEmitterGroups() == groups && frames < 100)
  {
    UpdateParticleEmitters(0.1f);
    // The group may already be gone after the call above, so the count is checked before the
    // pointer is used. The count is also all that the loop can ask, and 100 frames bound it.
    if (CountEmitterGroups() == groups)
      group->Update();
    ++frames;
  }
  EXPECT_EQ(CountEmitterGroups(), groups - 1);
  EXPECT_LT(frames, 100);
  EXPECT_TRUE(scene.GetDrawList().empty());
  EXPECT_EQ(CountAllParticleEmitters(), 0) << "a deleted emitter leaves the batch";
}

TEST_F(ParticleTest, TheBatchDrawsEachRegisteredEmitterAsOneInstancedDrawOfItsParticles)
{
  Read("emitterType = { name = \"group\" \"puff\" = { time = 0 duration = 1 emitSpeed = 4 particleLife = 2 "
       "particleType = \"gfx/interface/sample_icon.tga\" renderTechnique = \"blend\" } }");
  CEmitterType* type = Group();
  ASSERT_NE(type, nullptr);
  // Here the test owns the group, whose sequence does not run to its end.
  std::unique_ptr<CEmitterGroup> group(static_cast<CEmitterGroup*>(type->CreateInstance()));
  // Half a second at rate 4 makes the two particles expected below. No Update is called: the
  // emitter has started by the time Render returns.
  group->Advance(0.5f);
  ClearAllParticleEmitters();
  group->Render(m_Graphics.get(), Device(), nullptr, 0, 0, 0);
  ASSERT_EQ(group->GetParticles().GetSize(), 1);
  const int32_t particles = group->GetParticles().GetHeadData()->GetParticleCount();
  ASSERT_EQ(particles, 2);
  CCamera camera(false, 1.0f, 1.0f, 1.0f, 100.0f);
  // Cleared so that the calls which made the buffers are not compared.
  m_BackEnd.record->Clear();
  RenderAllParticles(m_Graphics.get(), Device(), camera);
  const std::vector<std::string> calls =
      m_BackEnd.LinesStartingWith({"SetStreamSource", "DrawIndexedPrimitive", "SetIndices", "SetVertexDeclaration"});
  // Stream 0 holds the shared quad, which is repeated once for each of the 2 particles, and stream
  // 1 moves on by one particle for each repeat. Both frequencies must go back to 1 afterwards:
  // they stay set on the device and would make the next ordinary draw an instanced one.
  const std::vector<std::string> expected = {
      "SetVertexDeclaration(" + RecordedName(GetParticleDeclaration()) + ")",
      "SetIndices(" + RecordedName(GetParticleIndexBuffer()) + ")",
      "SetStreamSource(0, " + RecordedName(GetParticleCornerBuffer()) + ", 0, 16)",
      "SetStreamSource(1, " + RecordedName(group->GetParticles().GetHeadData()->GetParticleType()->GetInstanceBuffer()) +
          ", 0, 56)",
      "SetStreamSourceFreq(0, INDEXEDDATA | 2)",
      "SetStreamSourceFreq(1, INSTANCEDATA | 1)",
      "DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 6, 0, 2)",
      "SetStreamSourceFreq(0, 1)",
      "SetStreamSourceFreq(1, 1)",
  };
  EXPECT_EQ(calls, expected);
  const std::vector<std::string> techniques = m_BackEnd.LinesStartingWith({"SetTechnique"});
  // One emitter means one technique, and its name comes from the type's renderTechnique key.
  ASSERT_EQ(techniques.size(), 1u);
  EXPECT_NE(techniques[0].find("blend"), std::string::npos) << techniques[0];

  // Not registered again after the clear: nothing is drawn.
  ClearAllParticleEmitters();
  m_BackEnd.record->Clear();
  // The group still has its emitter; only the registration is gone, which each frame has to make
  // anew through Render.
  RenderAllParticles(m_Graphics.get(), Device(), camera);
  EXPECT_EQ(Calls("DrawIndexedPrimitive"), 0u);
  EXPECT_TRUE(m_BackEnd.record->GetLines().empty()) << "a frame without emitters touches no device state";
}
} // namespace
