// The area memo: one answer per area while its counters hold, over more areas than its first block holds.
#include "ai/areamemo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
// Addresses stand for the areas: the memo never reads an area, only its find does.
const COwnerArea* FakeArea(const std::vector<uint64_t>& block, size_t index)
{
  return reinterpret_cast<const COwnerArea*>(&block[8 * index]);
}
} // namespace

TEST(AreaMemoTest, EachAreaIsFoundOnceWhileTheCountersHoldAndAgainAfterEitherMoves)
{
  constexpr size_t AREAS = 3000;
  std::vector<uint64_t> block(8 * AREAS);
  TAreaMemo<int32_t> memo;
  std::vector<int32_t> finds(AREAS, 0);
  int32_t round = 0;
  const auto ask = [&](size_t index, uint64_t first, uint64_t second)
  {
    return memo.Get(FakeArea(block, index), first, second,
                    [&, index]
                    {
                      ++finds[index];
                      return static_cast<int32_t>(index) * 10 + round;
                    });
  };
  // {first counter, second counter, whether the answers found before still stand}
  const struct
  {
    uint64_t first;
    uint64_t second;
    bool kept;
  } steps[] = {{5, 7, false}, {5, 7, true}, {6, 7, false}, {6, 8, false}, {6, 8, true}};
  for (const auto& step : steps)
  {
    SCOPED_TRACE(testing::Message() << step.first << "/" << step.second);
    if (!step.kept)
      ++round;
    const std::vector<int32_t> before = finds;
    // Twice over, in two orders: the second pass and the reverse one find nothing.
    for (size_t index = 0; index < AREAS; ++index)
      EXPECT_EQ(ask(index, step.first, step.second), static_cast<int32_t>(index) * 10 + round) << index;
    for (size_t index = AREAS; index-- > 0;)
      EXPECT_EQ(ask(index, step.first, step.second), static_cast<int32_t>(index) * 10 + round) << index;
    for (size_t index = 0; index < AREAS; ++index)
      ASSERT_EQ(finds[index], before[index] + (step.kept ? 0 : 1)) << index;
  }
}
