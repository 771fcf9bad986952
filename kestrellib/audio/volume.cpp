/*
 * Converts fractions, pans, attenuations and fade times into gains and levels with stateless
 * functions that limit their input or result to the valid range.
 */
#include "audio/volume.h"

#include <cmath>

float AttenuationToGain(int32_t attenuation)
{
  if (attenuation <= ATTENUATION_SILENT)
    return 0.0f;
  if (attenuation >= ATTENUATION_FULL)
    return 1.0f;
  // Hundredths of a decibel over 2000 give the power of ten for amplitude: -2000 becomes 0.1.
  return static_cast<float>(std::pow(10.0, attenuation / 2000.0));
}

void PanToGains(int32_t pan, float& left, float& right)
{
  left = pan > 0 ? AttenuationToGain(-pan) : 1.0f;
  right = pan < 0 ? AttenuationToGain(pan) : 1.0f;
}

int32_t MasterPercentFromFraction(float fraction)
{
  // Also refuses NaN.
  if (!(fraction > 0.0f))
    return 0;
  if (fraction >= 1.0f)
    return 100;
  return static_cast<int32_t>(std::sqrt(fraction) * 100.0f);
}

float EffectsScaleFromVolume(float fraction)
{
  if (!(fraction > 0.0f))
    return 0.0f;
  const float scale = fraction * 0.5f + 0.5f;
  return scale > 1.0f ? 1.0f : scale;
}

int32_t MusicLevelFromFraction(float fraction)
{
  if (!(fraction > 0.0f))
    return ATTENUATION_SILENT;
  if (fraction >= 1.0f)
    return ATTENUATION_FULL;
  return static_cast<int32_t>(std::pow(static_cast<double>(fraction), 0.125) * 10000.0 - 10000.0);
}

int32_t FadeStep(float seconds)
{
  const double step = seconds * 10000.0 / 3.0;
  // The negated test also catches NaN, which must not reach the integer cast. In range, 1.5
  // seconds give 5000.
  if (!(step > -10000.0))
    return -10000;
  if (step > 10000.0)
    return 10000;
  return static_cast<int32_t>(step);
}
