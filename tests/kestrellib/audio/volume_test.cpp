/*
 * Checks the volume arithmetic with tables of inputs and exact results, including inputs outside
 * the normal range. Levels and pans are in hundredths of a decibel, with 0 as full and -10000 as
 * silence, while gains and scales run from 0 to 1.
 */
#include "audio/volume.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// The results fit (root - 1) * 10000 cut toward zero: the eighth root of 0.5 is 0.917004, giving
// -829.96 and so -829.
TEST(VolumeTest, MusicLevelIsTheEighthRootInHundredthsOfADecibel)
{
  const struct
  {
    float fraction;
    int32_t level;
  } cases[] = {{1.0f, 0}, {0.5f, -829}, {0.0f, -10000}, {0.25f, -1591}, {2.0f, 0}, {-1.0f, -10000}};
  for (const auto& c : cases)
    EXPECT_EQ(MusicLevelFromFraction(c.fraction), c.level) << c.fraction;
  // NaN fails every ordered comparison, so a plain range check can let it through; it must end as
  // silence.
  EXPECT_EQ(MusicLevelFromFraction(std::numeric_limits<float>::quiet_NaN()), -10000);
}

// Fractions are cut, not rounded: the root of 0.5 is 0.707, which gives 70.
TEST(VolumeTest, MasterPercentIsTheSquareRoot)
{
  const struct
  {
    float fraction;
    int32_t percent;
  } cases[] = {{1.0f, 100}, {0.25f, 50}, {0.5f, 70}, {0.0f, 0}, {-0.5f, 0}, {4.0f, 100}};
  for (const auto& c : cases)
    EXPECT_EQ(MasterPercentFromFraction(c.fraction), c.percent) << c.fraction;
}

// Above zero the scale is 0.5 + fraction / 2, so 0.2 gives 0.6; zero and below jump to 0.
TEST(VolumeTest, EffectsScaleKeepsAtLeastHalfOfAnyAudibleSetting)
{
  const struct
  {
    float fraction;
    float scale;
  } cases[] = {{0.0f, 0.0f}, {-1.0f, 0.0f}, {0.2f, 0.6f}, {0.001f, 0.5005f}, {1.0f, 1.0f}, {1.5f, 1.0f}};
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(EffectsScaleFromVolume(c.fraction), c.scale) << c.fraction;
}

TEST(VolumeTest, FadeStepRunsFromFullToSilenceInThreeSeconds)
{
  EXPECT_EQ(FadeStep(0.0f), 0);
  EXPECT_EQ(FadeStep(1.5f), 5000);
  EXPECT_EQ(FadeStep(3.0f), 10000);
  // 0.01 / 3 * 10000 is 33.3, cut to 33.
  EXPECT_EQ(FadeStep(0.01f), 33);
  // A first pass long after start, or a clock that jumped, does not overflow.
  EXPECT_EQ(FadeStep(1.0e9f), 10000);
  EXPECT_EQ(FadeStep(-1.0e9f), -10000);
}

TEST(VolumeTest, AttenuationAndPanGains)
{
  EXPECT_FLOAT_EQ(AttenuationToGain(0), 1.0f);
  EXPECT_FLOAT_EQ(AttenuationToGain(-2000), 0.1f);
  EXPECT_FLOAT_EQ(AttenuationToGain(-600), static_cast<float>(std::pow(10.0, -0.3)));
  // The formula 10^(level / 2000) would still give 0.00001 here, so silence is a case of its own.
  EXPECT_FLOAT_EQ(AttenuationToGain(-10000), 0.0f);
  EXPECT_FLOAT_EQ(AttenuationToGain(-20000), 0.0f);
  EXPECT_FLOAT_EQ(AttenuationToGain(500), 1.0f);

  float left = 0.0f;
  float right = 0.0f;
  PanToGains(0, left, right);
  EXPECT_FLOAT_EQ(left, 1.0f);
  EXPECT_FLOAT_EQ(right, 1.0f);
  // Panning lowers the far side and leaves the near one at 1: +2000 takes 20 dB off the left, a
  // gain of 0.1.
  PanToGains(2000, left, right);
  EXPECT_FLOAT_EQ(left, 0.1f);
  EXPECT_FLOAT_EQ(right, 1.0f);
  PanToGains(-10000, left, right);
  EXPECT_FLOAT_EQ(left, 1.0f);
  EXPECT_FLOAT_EQ(right, 0.0f);
}
