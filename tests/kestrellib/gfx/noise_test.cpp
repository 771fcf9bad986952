#include "gfx/noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// At every lattice point the noise is 0 in each dimension: the offsets from the corner are all 0.
TEST(NoiseTest, IsNoughtAtIntegerCoordinatesInEveryDimension)
{
  for (const float x : {0.0f, 1.0f, -3.0f, 17.0f, 255.0f, 256.0f, -4000.0f})
  {
    const float two[2] = {x, x + 2.0f};
    const float three[3] = {x, 5.0f, -x};
    EXPECT_EQ(Noise1(x), 0.0f) << x;
    EXPECT_EQ(Noise2(two), 0.0f) << x;
    EXPECT_EQ(Noise3(three), 0.0f) << x;
  }
  // Between the lattice points it is not.
  const float off[3] = {0.3f, 1.7f, 2.45f};
  EXPECT_NE(Noise3(off), 0.0f);
  EXPECT_NE(Noise1(0.3f), 0.0f);
}

// The tables come from a generator of their own with a fixed seed: these values hold on every run and machine.
TEST(NoiseTest, TheValuesAreFixedByTheTablesAndTheListFormAnswersByItsSize)
{
  const float two[2] = {0.25f, 0.75f};
  const float three[3] = {1.5f, 2.5f, 3.5f};
  EXPECT_FLOAT_EQ(Noise1(0.5f), -0.2421875f);
  EXPECT_FLOAT_EQ(Noise2(two), -0.240231514f);
  EXPECT_FLOAT_EQ(Noise3(three), -0.210693359f);

  EXPECT_EQ(NoiseN(std::vector<float>{}), 0.0f);
  EXPECT_EQ(NoiseN(std::vector<float>{0.5f}), Noise1(0.5f));
  EXPECT_EQ(NoiseN(std::vector<float>{0.25f, 0.75f}), Noise2(two));
  EXPECT_EQ(NoiseN(std::vector<float>{1.5f, 2.5f, 3.5f}), Noise3(three));
  // Values beyond the third are ignored.
  EXPECT_EQ(NoiseN(std::vector<float>{1.5f, 2.5f, 3.5f, 99.0f}), Noise3(three));
  EXPECT_EQ(Noise3(1.5f, 2.5f, 3.5f), Noise3(three));
}

TEST(NoiseTest, TurbulenceSumsTheOctavesDownToFrequencyOne)
{
  const float point[3] = {0.37f, 1.21f, 2.93f};
  EXPECT_EQ(Turbulence(point, 0.9f), 0.0f);
  EXPECT_EQ(Turbulence(point, 0.0f), 0.0f);
  float sum = 0.0f;
  for (const float f : {4.0f, 2.0f, 1.0f})
    sum += std::fabs(Noise3(point[0] * f, point[1] * f, point[2] * f)) / f;
  EXPECT_FLOAT_EQ(Turbulence(point, 4.0f), sum);
  EXPECT_GT(Turbulence(point, 4.0f), Turbulence(point, 1.0f));
}

TEST(NoiseTest, BiasAndGainShapeTheUnitRange)
{
  struct SCase
  {
    float t, parameter, bias, gain;
  };
  // Bias at 0.5 is t itself; gain at 0.5 leaves 0.5; gain clamps near the ends.
  const SCase cases[] = {
      {0.3f, 0.5f, 0.3f, 0.3f},
      {0.5f, 0.5f, 0.5f, 0.5f},
      {0.0005f, 0.8f, -1.0f, 0.0f},
      {0.9995f, 0.2f, -1.0f, 1.0f},
      {0.25f, 0.25f, 0.0625f, 0.5f * std::pow(0.5f, 2.0f - std::log(3.0f) / std::log(2.0f))},
  };
  for (const SCase& c : cases)
  {
    if (c.bias >= 0.0f)
      EXPECT_NEAR(Bias(c.t, c.parameter), c.bias, 1e-6f) << c.t;
    EXPECT_NEAR(Gain(c.t, c.parameter), c.gain, 1e-6f) << c.t;
  }
  EXPECT_EQ(CNoise().GetFlag(), 1);
}
