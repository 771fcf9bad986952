/*
 * Computes gradient noise by splitting each coordinate into a lattice cell and a fraction, hashing
 * the cell corners through a permutation table, and blending the corners' gradient dot products.
 * SAxis does the split for one axis, and the one-, two- and three-dimensional functions combine
 * one, two or three of them. They all read the file-wide tables, so each calls EnsureTables before
 * its first lookup. Turbulence and NoiseN build on these functions, while Bias and Gain are plain
 * curves that touch no table.
 */
#include "gfx/noise.h"

#include "core/random.h"

#include <cmath>

namespace
{
constexpr int B = 0x100;
constexpr int BM = 0xFF;
// Moves the coordinates away from 0, where the integer part of a negative value would round the wrong way.
constexpr float OFFSET = 4096.0f;

// The second half repeats the first, so a permutation value plus a cell number, at most 255 + 255
// = 510, indexes directly without another mask.
int s_Permutation[B + B + 2];
float s_Gradient1[B + B + 2];
float s_Gradient2[B + B + 2][2];
float s_Gradient3[B + B + 2][3];
int32_t s_Start = 1;

void EnsureTables()
{
  if (s_Start != 0)
  {
    s_Start = 0;
    InitNoiseTables();
  }
}

// Rises from 0 to 1 with zero slope at both ends, so neighbouring cells join without a crease.
float Curve(float t) { return t * t * (3.0f - 2.0f * t); }
float Lerp(float t, float a, float b) { return a + t * (b - a); }
float LogF(float value) { return std::log(value); }
float PowF(float base, float exponent) { return std::pow(base, exponent); }
float AbsF(float value) { return std::fabs(value); }

// b0 and b1 are the cell's two lattice points, wrapped so the noise repeats every 256 units; r0
// and r1 are the signed distances from them. For -0.25, t is 4095.75, giving b0 = 255, b1 = 0, r0
// = 0.75 and r1 = -0.25.
struct SAxis
{
  int b0, b1;
  float r0, r1;
  explicit SAxis(float value)
  {
    const float t = value + OFFSET;
    const int whole = static_cast<int>(t);
    b0 = whole & BM;
    b1 = (b0 + 1) & BM;
    r0 = t - static_cast<float>(whole);
    r1 = r0 - 1.0f;
  }
};
} // namespace

void InitNoiseTables()
{
  CSimpleRandom random;
  random.Seed(1);
  // The unsigned cast keeps the remainder from being negative when the generator returns a
  // negative integer.
  auto draw = [&random](int range) { return static_cast<int>(static_cast<uint32_t>(random.GetInteger()) % range); };
  auto gradient = [&draw] { return static_cast<float>(draw(B + B) - B) / B; };
  int i = 0;
  // The order of draws decides every table value, so reordering these statements changes all noise
  // output.
  for (; i < B; ++i)
  {
    s_Permutation[i] = i;
    s_Gradient1[i] = gradient();
    for (float& value : s_Gradient2[i])
      value = gradient();
    for (float& value : s_Gradient3[i])
      value = gradient();
  }
  // i starts at 256 here, so entries 255 down to 1 are swapped. Swaps alone keep each value 0 to
  // 255 present exactly once.
  while (--i > 0)
  {
    const int j = draw(B);
    const int k = s_Permutation[i];
    s_Permutation[i] = s_Permutation[j];
    s_Permutation[j] = k;
  }
  // The last two passes read entries 256 and 257, which the first two passes have already filled.
  for (i = 0; i < B + 2; ++i)
  {
    s_Permutation[B + i] = s_Permutation[i];
    s_Gradient1[B + i] = s_Gradient1[i];
    s_Gradient2[B + i][0] = s_Gradient2[i][0];
    s_Gradient2[B + i][1] = s_Gradient2[i][1];
    for (int j = 0; j < 3; ++j)
      s_Gradient3[B + i][j] = s_Gradient3[i][j];
  }
}

float Noise1(float x)
{
  EnsureTables();
  const SAxis ax(x);
  // At a whole x, r0 and the blend weight are both 0, so the result is 0.
  const float u = ax.r0 * s_Gradient1[s_Permutation[ax.b0]];
  const float v = ax.r1 * s_Gradient1[s_Permutation[ax.b1]];
  return Lerp(Curve(ax.r0), u, v);
}

float Noise2(const float* point)
{
  EnsureTables();
  const int* p = s_Permutation;
  const SAxis ax(point[0]);
  const SAxis ay(point[1]);
  const int i = p[ax.b0];
  const int j = p[ax.b1];
  const int b00 = p[i + ay.b0];
  const int b10 = p[j + ay.b0];
  const int b01 = p[i + ay.b1];
  const int b11 = p[j + ay.b1];
  auto at = [](int index, float rx, float ry) { return rx * s_Gradient2[index][0] + ry * s_Gradient2[index][1]; };
  const float sx = Curve(ax.r0);
  const float a = Lerp(sx, at(b00, ax.r0, ay.r0), at(b10, ax.r1, ay.r0));
  const float b = Lerp(sx, at(b01, ax.r0, ay.r1), at(b11, ax.r1, ay.r1));
  return Lerp(Curve(ay.r0), a, b);
}

float Noise3(const float* point)
{
  EnsureTables();
  const int* p = s_Permutation;
  const SAxis ax(point[0]);
  const SAxis ay(point[1]);
  const SAxis az(point[2]);
  const int i = p[ax.b0];
  const int j = p[ax.b1];
  const int b00 = p[i + ay.b0];
  const int b10 = p[j + ay.b0];
  const int b01 = p[i + ay.b1];
  const int b11 = p[j + ay.b1];
  const float t = Curve(ax.r0);
  const float sy = Curve(ay.r0);
  const float sz = Curve(az.r0);
  // The z cell is added by the caller and hashed here, which completes the chain of three lookups.
  auto at = [p](int corner, float rx, float ry, float rz)
  {
    const float* q = s_Gradient3[p[corner]];
    return rx * q[0] + ry * q[1] + rz * q[2];
  };
  auto layer = [&](int bz, float rz)
  {
    const float a = Lerp(t, at(b00 + bz, ax.r0, ay.r0, rz), at(b10 + bz, ax.r1, ay.r0, rz));
    const float b = Lerp(t, at(b01 + bz, ax.r0, ay.r1, rz), at(b11 + bz, ax.r1, ay.r1, rz));
    return Lerp(sy, a, b);
  };
  return Lerp(sz, layer(az.b0, az.r0), layer(az.b1, az.r1));
}

float Noise3(float x, float y, float z)
{
  const float point[3] = {x, y, z};
  return Noise3(point);
}

float NoiseN(std::span<const float> point)
{
  switch (point.size())
  {
  case 0:
    return 0.0f;
  case 1:
    return Noise1(point[0]);
  case 2:
    return Noise2(point.data());
  default:
    return Noise3(point.data());
  }
}

float Turbulence(const float* point, float frequency)
{
  float sum = 0.0f;
  // A frequency of 4 sums |noise| / 4, / 2 and / 1 at scales 4, 2 and 1, so the coarsest layer
  // weighs most.
  for (; frequency >= 1.0f; frequency *= 0.5f)
  {
    const float scaled[3] = {frequency * point[0], frequency * point[1], frequency * point[2]};
    sum += AbsF(Noise3(scaled)) / frequency;
  }
  return sum;
}

// The exponent is chosen so that t = 0.5 yields b.
float Bias(float t, float b) { return PowF(t, LogF(b) / LogF(0.5f)); }

float Gain(float t, float g)
{
  if (t < 0.001f)
    return 0.0f;
  if (t > 0.999f)
    return 1.0f;
  // With g = 0.75 the exponent is 2, so t = 0.25 gives 0.5² × 0.5 = 0.125. Both halves reach 0.5
  // at t = 0.5, and g = 0.5 leaves t unchanged.
  const float exponent = LogF(1.0f - g) / LogF(0.5f);
  if (t < 0.5f)
    return PowF(2.0f * t, exponent) * 0.5f;
  return 1.0f - PowF(2.0f * (1.0f - t), exponent) * 0.5f;
}
