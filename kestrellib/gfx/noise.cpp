#include "gfx/noise.h"

#include "core/random.h"

#include <cmath>

namespace
{
constexpr int B = 0x100;
constexpr int BM = 0xFF;
// Moves the coordinates away from 0, where the integer part of a negative value would round the wrong way.
constexpr float OFFSET = 4096.0f;

struct STables
{
  int permutation[B + B + 2];
  float gradients[B + B + 2][3];

  STables()
  {
    CSimpleRandom random;
    random.Seed(1);
    auto draw = [&random](int range) { return static_cast<int>(static_cast<uint32_t>(random.GetInteger()) % range); };
    int i = 0;
    for (; i < B; ++i)
    {
      permutation[i] = i;
      float length = 0.0f;
      for (int j = 0; j < 3; ++j)
      {
        gradients[i][j] = static_cast<float>(draw(B + B) - B) / B;
        length += gradients[i][j] * gradients[i][j];
      }
      length = std::sqrt(length);
      for (int j = 0; j < 3; ++j)
        gradients[i][j] = length > 0.0f ? gradients[i][j] / length : 0.0f;
    }
    while (--i > 0)
    {
      const int j = draw(B);
      const int k = permutation[i];
      permutation[i] = permutation[j];
      permutation[j] = k;
    }
    for (i = 0; i < B + 2; ++i)
    {
      permutation[B + i] = permutation[i];
      for (int j = 0; j < 3; ++j)
        gradients[B + i][j] = gradients[i][j];
    }
  }
};

const STables& Tables()
{
  static const STables tables;
  return tables;
}

float Curve(float t) { return t * t * (3.0f - 2.0f * t); }
float Lerp(float t, float a, float b) { return a + t * (b - a); }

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

float Noise3(float x, float y, float z)
{
  const STables& tables = Tables();
  const int* p = tables.permutation;
  const SAxis ax(x);
  const SAxis ay(y);
  const SAxis az(z);
  const int i = p[ax.b0];
  const int j = p[ax.b1];
  const int b00 = p[i + ay.b0];
  const int b10 = p[j + ay.b0];
  const int b01 = p[i + ay.b1];
  const int b11 = p[j + ay.b1];
  const float t = Curve(ax.r0);
  const float sy = Curve(ay.r0);
  const float sz = Curve(az.r0);
  auto at = [&tables](int index, float rx, float ry, float rz)
  {
    const float* q = tables.gradients[index];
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
