// The projections' types read from their blocks, and a projection's look over its life: its growth, its pulse, its
// lifetime and fade-out, and its end.
#include "graphics/projection.h"

#include "script/keywords.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
std::unique_ptr<CProjectionType> Read(const std::string& text)
{
  BuildKeywordTable();
  auto type = std::make_unique<CProjectionType>(nullptr);
  type->ReadFile(*MakeReader(text));
  return type;
}
} // namespace

TEST(ProjectionTypeTest, ReadsItsKeysAndKeepsTheDefaultsOfThoseALackingBlockLeavesOut)
{
  const auto full = Read("name = \"legal_selection_projection\" textureFile = \"gfx/mapitems/legal.dds\" size = 8.5 "
                         "expanding = 0.25 pulsating = yes pulseLowest = 0.2 pulseSpeed = 2 spin = 0.5 duration = 1.5 "
                         "fadeout = 0.75 additative = yes");
  EXPECT_EQ(full->GetName(), CString("legal_selection_projection"));
  EXPECT_EQ(full->GetTextureFile(), CString("gfx/mapitems/legal.dds"));
  EXPECT_FLOAT_EQ(full->GetSize(), 8.5f);
  EXPECT_FLOAT_EQ(full->GetExpanding(), 0.25f);
  EXPECT_TRUE(full->IsPulsating());
  EXPECT_FLOAT_EQ(full->GetPulseLowest(), 0.2f);
  EXPECT_FLOAT_EQ(full->GetPulseSpeed(), 2.0f);
  EXPECT_FLOAT_EQ(full->GetSpin(), 0.5f);
  EXPECT_FLOAT_EQ(full->GetDuration(), 1.5f);
  EXPECT_FLOAT_EQ(full->GetFadeout(), 0.75f);
  EXPECT_TRUE(full->IsAdditive());

  const auto bare = Read("name = \"selection_projection\"");
  EXPECT_TRUE(bare->GetTextureFile().IsEmpty());
  EXPECT_FLOAT_EQ(bare->GetSize(), 1.0f);
  EXPECT_FLOAT_EQ(bare->GetExpanding(), 0.0f);
  EXPECT_FALSE(bare->IsPulsating());
  EXPECT_FLOAT_EQ(bare->GetPulseLowest(), 0.4f);
  EXPECT_FLOAT_EQ(bare->GetPulseSpeed(), 3.0f);
  EXPECT_FLOAT_EQ(bare->GetSpin(), 0.0f);
  EXPECT_FLOAT_EQ(bare->GetDuration(), 0.0f);
  EXPECT_FLOAT_EQ(bare->GetFadeout(), 0.0f);
  EXPECT_FALSE(bare->IsAdditive());
  EXPECT_EQ(bare->GetTextureIndex(), -1);
  EXPECT_EQ(bare->GetEffectHandle(), -1) << "nothing loaded without a device";
}

// Each case: the type's keys, the frame's time since the start, and what that frame draws.
TEST(ProjectionTypeTest, AFrameGrowsPulsesLastsAndFadesAsItsTypeSays)
{
  struct SCase
  {
    const char* name;
    const char* keys;
    float elapsed;
    bool draw;
    float size;
    float alpha;
    bool done;
  };
  // With pulseSpeed 0.5 and a reference at the start, w at t is (sin(1.57 t) + 1) / 2.
  const auto wave = [](float t) { return (std::sin(t * 3.14f * 0.5f) + 1.0f) * 0.5f; };
  const SCase cases[] = {
      {"no growth: full size from the first frame", "size = 4", 0.0f, true, 4.0f, 1.0f, false},
      {"growing from a tenth", "size = 4.1 expanding = 2", 1.0f, true, 2.1f, 1.0f, false},
      {"a size below a tenth shrinks towards it", "size = 0.05 expanding = 1", 0.5f, true, 0.075f, 1.0f, false},
      {"no pulse while it grows", "size = 4 expanding = 2 pulsating = yes pulseSpeed = 0.5", 1.0f, true, 2.05f, 1.0f,
       false},
      {"pulsing once grown, from the start", "size = 4 pulsating = yes pulseSpeed = 0.5 pulseLowest = 0.4", 1.0f, true,
       4.0f, 0.4f + wave(1.0f) * 0.6f, false},
      {"not pulsing: opaque through its lifetime", "size = 4 duration = 2 fadeout = 1 pulseSpeed = 0.5", 1.5f, true,
       4.0f, 1.0f, false},
      {"fading after its lifetime, pulsed though not pulsating",
       "size = 4 duration = 2 fadeout = 1 pulseSpeed = 0.5 pulseLowest = 0.4", 2.5f, true, 4.0f,
       (0.4f + wave(2.5f) * 0.6f) * 0.5f, false},
      {"faded out", "size = 4 duration = 2 fadeout = 1", 3.0f, false, 0.0f, 1.0f, true},
      {"no fade-out: over at once after its lifetime", "size = 4 duration = 2", 2.01f, false, 0.0f, 1.0f, true},
      {"no lifetime: never over", "size = 4", 1000.0f, true, 4.0f, 1.0f, false},
  };
  for (const SCase& test : cases)
  {
    const auto type = Read(test.keys);
    const float start = 10.0f;
    float reference = start;
    bool done = false;
    const CProjectionType::SFrame frame = type->ComputeFrame(start + test.elapsed, start, reference, done);
    EXPECT_EQ(frame.draw, test.draw) << test.name;
    EXPECT_EQ(done, test.done) << test.name;
    if (!test.draw)
      continue;
    EXPECT_NEAR(frame.size, test.size, 1e-4f) << test.name;
    EXPECT_NEAR(frame.alpha, test.alpha, 1e-4f) << test.name;
  }
}

TEST(ProjectionTypeTest, ThePulseCountsFromTheEndOfTheGrowthAndTheSpinFromTheStart)
{
  const auto type = Read("size = 4 expanding = 1 pulsating = yes pulseSpeed = 0.5 pulseLowest = 0.4 spin = 0.25");
  float reference = 0.0f;
  bool done = false;
  // Each growing frame moves the reference along; the last is at 0.99.
  for (float now : {0.25f, 0.5f, 0.99f})
    type->ComputeFrame(now, 0.0f, reference, done);
  EXPECT_FLOAT_EQ(reference, 0.99f);
  const CProjectionType::SFrame grown = type->ComputeFrame(1.99f, 0.0f, reference, done);
  EXPECT_FLOAT_EQ(reference, 0.99f) << "grown: the reference stays";
  EXPECT_NEAR(grown.alpha, 0.4f + (std::sin(1.0f * 3.14f * 0.5f) + 1.0f) * 0.5f * 0.6f, 1e-4f);
  EXPECT_NEAR(grown.spinAngle, 1.99f * 3.14f * 0.25f, 1e-4f);

  // Once done, a frame draws nothing and stays done.
  done = true;
  EXPECT_FALSE(type->ComputeFrame(2.5f, 0.0f, reference, done).draw);
  EXPECT_TRUE(done);
}

// A projection ends by the clock too, drawn or not (one out of view must not stay for ever); one without a lifetime
// lives until its owner deletes it.
TEST(ProjectionObjectTest, ExpiresOnceItsLifetimeAndFadeOutHavePassed)
{
  const auto fading = Read("duration = 0.6 fadeout = 0.4");
  const auto lasting = Read("size = 10");
  // Made without the engine's clock: they start at 0.
  CProjectionObject order(fading.get(), nullptr, 1, true);
  CProjectionObject selection(lasting.get(), nullptr, 1, true);
  ASSERT_EQ(order.GetStartTime(), 0.0f);
  EXPECT_FALSE(order.HasExpired(0.99f));
  EXPECT_TRUE(order.HasExpired(1.0f));
  EXPECT_FALSE(selection.HasExpired(1.0e6f));
}
