#include "core/integersqrt.h"
#include "support/newtonroot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <utility>

namespace
{
TEST(IntegerSqrtTest, SmallAndNegativeValues)
{
  const std::pair<int32_t, int32_t> cases[] = {{0, 0},   {1, 1},     {2, 1},     {3, 1},
                                               {4, 2},   {8, 2},     {15, 3},    {16, 4},
                                               {99, 9},  {100, 10},  {-5, -5},   {INT32_MIN, INT32_MIN},
                                               {2147395600, 46340},  {INT32_MAX, 46340}};
  for (const auto& [value, root] : cases)
  {
    EXPECT_EQ(IntegerSqrt(value), root) << value;
    EXPECT_EQ(IntegerSqrt(int64_t{value}), root) << value;
  }
}

// Next to every whole square, where a rounded root would land on the wrong side, up to the 64-bit end; the
// squares of large roots lie beyond what a double holds exactly.
TEST(IntegerSqrtTest, EqualsTheNewtonRootBesideWholeSquares)
{
  auto check = [](int64_t root)
  {
    const int64_t square = root * root;
    for (const int64_t step : {int64_t{-1}, int64_t{0}, int64_t{1}, root, 2 * root})
    {
      int64_t value = 0;
      if (!__builtin_add_overflow(square, step, &value))
      {
        ASSERT_EQ(IntegerSqrt(value), NewtonIntegerSqrt(value)) << value;
      }
    }
  };
  for (int64_t root = 1; root < 5000; ++root)
    check(root);
  for (int64_t root = (int64_t{1} << 25) - 3; root < (int64_t{1} << 25) + 3; ++root)
    check(root);
  for (int64_t root = 3037000499 - 2000; root <= 3037000499; ++root)
    check(root);
  EXPECT_EQ(IntegerSqrt(std::numeric_limits<int64_t>::max()), 3037000499);
  // A repeatable spread over the whole range.
  uint64_t state = 12345;
  for (int n = 0; n < 20000; ++n)
  {
    state = state * 6364136223846793005u + 1442695040888963407u;
    const int64_t value = static_cast<int64_t>(state >> (1 + n % 40));
    ASSERT_EQ(IntegerSqrt(value), NewtonIntegerSqrt(value)) << value;
  }
}
} // namespace
