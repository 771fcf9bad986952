#include "lua/luablockpool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstddef>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

namespace
{
struct SBlock
{
  unsigned char* data = nullptr;
  size_t size = 0;
  unsigned char mark = 0;
};

void Fill(const SBlock& block)
{
  for (size_t i = 0; i < block.size; ++i)
    block.data[i] = static_cast<unsigned char>(block.mark + i);
}

// The first count bytes still carry the block's pattern.
bool Holds(const SBlock& block, size_t count)
{
  for (size_t i = 0; i < count; ++i)
    if (block.data[i] != static_cast<unsigned char>(block.mark + i))
      return false;
  return true;
}

SBlock Make(CLuaBlockPool& pool, size_t size, unsigned char mark)
{
  SBlock block{static_cast<unsigned char*>(pool.Resize(nullptr, 0, size)), size, mark};
  Fill(block);
  return block;
}
} // namespace

TEST(LuaBlockPoolTest, AResizedBlockKeepsItsBytesOnEitherSideOfThePooledSizes)
{
  struct SCase
  {
    size_t from;
    size_t to;
  };
  // Within a size class, across classes up and down, from the pool to the heap and back, within the heap.
  const SCase cases[] = {{17, 30}, {30, 17}, {24, 200}, {200, 24}, {1, CLuaBlockPool::LARGEST},
                         {CLuaBlockPool::LARGEST, CLuaBlockPool::LARGEST + 1}, {480, 2000}, {2000, 100},
                         {2000, 5000}, {5000, 2000}};
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
    CLuaBlockPool pool;
    // Neighbours on both sides, which a block written beyond its class would spoil.
    const SBlock before = Make(pool, c.from, 11);
    SBlock block = Make(pool, c.from, 37);
    const SBlock after = Make(pool, c.from, 73);
    block.data = static_cast<unsigned char*>(pool.Resize(block.data, block.size, c.to));
    ASSERT_NE(block.data, nullptr);
    EXPECT_TRUE(Holds(block, std::min(c.from, c.to)));
    block.size = c.to;
    Fill(block);
    EXPECT_TRUE(Holds(before, before.size));
    EXPECT_TRUE(Holds(after, after.size));
    for (const SBlock& each : {before, block, after})
      pool.Resize(each.data, each.size, 0);
  }
}

// Many blocks of every size come and go, grow and shrink, in an order drawn from a fixed seed: no block overlaps
// another, each is aligned for any Lua value and keeps its bytes, and freed space is taken again.
TEST(LuaBlockPoolTest, BlocksThatComeAndGoNeverOverlapAndKeepTheirBytes)
{
  CLuaBlockPool pool;
  std::mt19937 random(7);
  std::vector<SBlock> blocks;
  unsigned char mark = 0;
  for (int round = 0; round < 40000; ++round)
  {
    const uint32_t what = random() % 8;
    const size_t size = 1 + random() % (what == 0 ? 3 * CLuaBlockPool::LARGEST : 160);
    if (blocks.size() < 50 || what < 4)
      blocks.push_back(Make(pool, size, ++mark));
    else
    {
      const size_t at = random() % blocks.size();
      SBlock& block = blocks[at];
      ASSERT_TRUE(Holds(block, block.size)) << round;
      if (what < 6)
      {
        pool.Resize(block.data, block.size, 0);
        blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(at));
      }
      else
      {
        block.data = static_cast<unsigned char*>(pool.Resize(block.data, block.size, size));
        ASSERT_TRUE(Holds(block, std::min(block.size, size))) << round;
        block.size = size;
        Fill(block);
      }
    }
    if (blocks.size() > 400)
    {
      pool.Resize(blocks.front().data, blocks.front().size, 0);
      blocks.erase(blocks.begin());
    }
  }
  std::vector<SBlock> byAddress = blocks;
  std::sort(byAddress.begin(), byAddress.end(),
            [](const SBlock& a, const SBlock& b) { return std::less<>()(a.data, b.data); });
  for (size_t i = 0; i < byAddress.size(); ++i)
  {
    EXPECT_EQ(reinterpret_cast<uintptr_t>(byAddress[i].data) % alignof(std::max_align_t), 0u);
    EXPECT_TRUE(Holds(byAddress[i], byAddress[i].size));
    if (i + 1 < byAddress.size())
    {
      EXPECT_LE(byAddress[i].data + byAddress[i].size, byAddress[i + 1].data);
    }
  }
  // Megabytes of blocks came and went, never more than 400 at once: a few chunks hold them when freed space is
  // taken again.
  EXPECT_LE(pool.GetChunkCount(), 3u);
  for (const SBlock& block : blocks)
    pool.Resize(block.data, block.size, 0);
}
