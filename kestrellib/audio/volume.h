// The volume scales of the sound and music devices. Levels and attenuations are in hundredths of a
// decibel: attenuation 0 is full volume and -10000 silence; a level of 0 to 10000 plays at level - 10000.
#pragma once

#include <cstdint>

inline constexpr int32_t ATTENUATION_SILENT = -10000;
inline constexpr int32_t ATTENUATION_FULL = 0;
inline constexpr int32_t PAN_LEFT = -10000;
inline constexpr int32_t PAN_RIGHT = 10000;

// The linear gain of an attenuation; 0 at -10000 and below.
float AttenuationToGain(int32_t attenuation);
// Pan attenuates the channel away from the side it points to by its value in hundredths of a decibel;
// the other channel stays at full gain. Values beyond the ends count as the ends.
void PanToGains(int32_t pan, float& left, float& right);
// The sound device's master volume: the square root of the fraction in percent, truncated (0 to 100).
int32_t MasterPercentFromFraction(float fraction);
// The effects scale: 0 for an effects volume of 0 or below, else volume * 0.5 + 0.5 held to 0 to 1, so any
// audible setting keeps at least half the level.
float EffectsScaleFromVolume(float fraction);
// The music level of a fraction: the eighth root times 10000, less 10000, truncated (-10000 to 0);
// 0.5 gives -829.
int32_t MusicLevelFromFraction(float fraction);
// How far a fade lowers the level in the given seconds: from full to silence in three seconds, truncated.
// Held to one whole fade either way.
int32_t FadeStep(float seconds);
