#include "map/openlist.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <queue>
#include <vector>

namespace
{
// The open list against a plain priority queue over the same entries, ordered as the sorted chain of the
// search: the smallest f first and, of equal f, the entry pushed last. Keys from a small set, so that most
// tie, with the ends of the range among them; pushes and pops interleave as in a search, and a list that is
// cleared starts counting its pushes again.
TEST(OpenListTest, PopsInTheOrderOfAPlainPriorityQueue)
{
  struct SEntry
  {
    int32_t f;
    int32_t pushed;
    int32_t id;
  };
  auto leavesLater = [](const SEntry& a, const SEntry& b) { return a.f != b.f ? a.f > b.f : a.pushed < b.pushed; };
  const int32_t keys[] = {INT32_MIN, -7000, -1, 0, 1, 2, 3, 1250, 1250, 40000, INT32_MAX};
  uint32_t state = 3;
  auto next = [&state](uint32_t range)
  {
    state = state * 1103515245u + 12345u;
    return static_cast<int32_t>((state >> 8) % range);
  };

  COpenList open;
  int32_t popped = 0;
  for (int32_t round = 0; round < 40; ++round)
  {
    open.Clear();
    std::priority_queue<SEntry, std::vector<SEntry>, decltype(leavesLater)> plain(leavesLater);
    int32_t pushed = 0;
    const int32_t steps = 1 + next(300);
    for (int32_t step = 0; step < steps || !plain.empty(); ++step)
    {
      // Mostly a few pushes before each pop, sometimes none or many; only pops once the steps are done.
      const int32_t pushes = step >= steps ? 0 : next(4) == 0 ? next(12) : next(3);
      for (int32_t n = 0; n < pushes; ++n)
      {
        const SEntry entry{keys[next(sizeof keys / sizeof keys[0])], pushed, 1000 + pushed};
        ++pushed;
        plain.push(entry);
        open.Push(CFixedPoint::FromRaw(entry.f), entry.id);
      }
      ASSERT_EQ(open.IsEmpty(), plain.empty());
      if (plain.empty())
        continue;
      ASSERT_EQ(open.Pop(), plain.top().id) << "round " << round << ", pop " << popped;
      plain.pop();
      ++popped;
    }
    EXPECT_TRUE(open.IsEmpty());
  }
  EXPECT_GT(popped, 3000);
}

// A search on the largest map pushes every province id once: the full range of ids, the most pushes between
// two clears, keeps its order and gives back every id whole.
TEST(OpenListTest, EveryIdOfTheLargestMapOnceKeepsItsOrder)
{
  COpenList open;
  for (int round = 0; round < 2; ++round)
  {
    open.Clear();
    const int32_t count = static_cast<int32_t>(COpenList::MAX_ENTRIES);
    for (int32_t id = 0; id < count; ++id)
      open.Push(CFixedPoint::FromRaw(id % 3 - 1), id);
    // Smallest f first; of equal f the later push, which here is the larger id.
    for (int32_t f = -1; f <= 1; ++f)
      for (int32_t id = count - 1; id >= 0; --id)
        if (id % 3 - 1 == f)
          ASSERT_EQ(open.Pop(), id) << "round " << round << ", f " << f;
    EXPECT_TRUE(open.IsEmpty());
  }
}
} // namespace
