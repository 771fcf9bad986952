/*
 * Checks the two lookup tables once InitTrigTables has filled them: sines by whole degree, running
 * on to 449 so that a cosine can be read 90 entries further, and arcsines spread evenly over −1 to
 * just below 1.
 */
#include "gfx/trigtables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

TEST(TrigTables, SinesPerDegreeWithTheCosineAQuarterTurnOnAndArcsinesOverMinusOneToOne)
{
  InitTrigTables();
  const auto& sine = GetSineTable();
  struct SCase
  {
    int degrees;
    float value;
  };
  const SCase sines[] = {{0, 0.0f}, {30, 0.5f}, {90, 1.0f}, {180, 0.0f}, {270, -1.0f}, {360, 0.0f}, {449, 0.99984771f}};
  for (const SCase& c : sines)
    EXPECT_NEAR(sine[c.degrees], c.value, 2e-7f) << c.degrees;
  for (int i = 0; i < 360; ++i)
    EXPECT_NEAR(sine[i + 90], std::cos(i * std::numbers::pi / 180.0), 2e-7) << i;

  const auto& arcsine = GetArcsineTable();
  const float quarter = static_cast<float>(std::numbers::pi / 2);
  EXPECT_FLOAT_EQ(arcsine[0], -quarter);
  // Index 256 stands for (256 − 512) / 512 = −0.5.
  EXPECT_FLOAT_EQ(arcsine[256], static_cast<float>(-std::numbers::pi / 6));
  EXPECT_FLOAT_EQ(arcsine[512], 0.0f);
  EXPECT_FLOAT_EQ(arcsine[1023], static_cast<float>(std::asin(511.0 / 512.0)));
}
