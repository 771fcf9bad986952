// The integer square root that distances on the map and the path searches' estimates are measured with.
#pragma once

#include <cmath>
#include <cstdint>

// ⌊√a⌋ for a > 1, and a itself when a ≤ 1 (so 0, 1 and negative values come back unchanged). The result
// is that of Newton's iteration on integers, taken from the correctly rounded root of IEEE arithmetic,
// which every machine computes alike, with an exact correction where a double cannot hold the answer.
[[gnu::always_inline]] inline int64_t IntegerSqrt(int64_t a)
{
  if (a <= 1)
    return a;
  int64_t root = static_cast<int64_t>(std::sqrt(static_cast<double>(a)));
  // Below 2^50 the rounded root of an exact value never reaches the next whole number: nothing to correct.
  if (a < (int64_t{1} << 50))
    return root;
  // Above it the root may be one off either way. Compared by division: (root + 1)² may not fit 64 bits.
  while (root > a / root)
    --root;
  while (root + 1 <= a / (root + 1))
    ++root;
  return root;
}

[[gnu::always_inline]] inline int32_t IntegerSqrt(int32_t a) { return static_cast<int32_t>(IntegerSqrt(int64_t{a})); }
