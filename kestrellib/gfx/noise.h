// Gradient noise in one, two and three dimensions over shared permutation and gradient tables, a turbulence
// sum, and the bias and gain curves. The tables are filled at the first noise call from a generator of their
// own with a fixed seed, so every run and every machine gets the same values; they never touch game state.
#pragma once

#include <cstdint>
#include <span>

// What the terrain renderer holds while it uses the noise: a single flag, 1 from construction.
class CNoise
{
public:
  CNoise() = default;
  int32_t GetFlag() const { return m_Flag; }

private:
  int32_t m_Flag = 1;
};

// Fills the tables: per entry the 1D, then the two 2D, then the three 3D gradients ((draw mod 512) − 256) / 256,
// not normalised; then the permutation shuffled; then the copies past 256. The noise calls do it once.
void InitNoiseTables();

float Noise1(float x);
// x and y of the list.
float Noise2(const float* point);
// x, y and z of the list.
float Noise3(const float* point);
float Noise3(float x, float y, float z);
// 0 for none, else the noise of the list's first one, two or three values.
float NoiseN(std::span<const float> point);
// Σ |Noise3(f × p)| / f for f, f / 2, … while f ≥ 1; 0 for a frequency below 1.
float Turbulence(const float* point, float frequency);
// t ^ (log b / log 0.5).
float Bias(float t, float b);
// 0 below 0.001, 1 above 0.999; otherwise the gain curve of exponent log(1 − g) / log 0.5.
float Gain(float t, float g);
