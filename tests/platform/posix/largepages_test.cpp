#include "posix/largepages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The C library's settings variable holds other settings too: the large-page one joins them, and one that is
// there already, whatever its value, is left as it is (a program started again finds it and goes on).
TEST(LargePages, TheSettingJoinsTheOthersAndIsNeverAddedTwice)
{
  struct SCase
  {
    const char* current;
    const char* expected;
  };
  const SCase cases[] = {
      {nullptr, "glibc.malloc.hugetlb=1"},
      {"", "glibc.malloc.hugetlb=1"},
      {"glibc.malloc.check=3", "glibc.malloc.check=3:glibc.malloc.hugetlb=1"},
      {"glibc.malloc.hugetlb=1", ""},
      {"glibc.malloc.hugetlb=0", ""},
      {"glibc.malloc.check=3:glibc.malloc.hugetlb=2:glibc.pthread.mutex_spin_count=5", ""},
      {"glibc.malloc.hugetlbx=1", "glibc.malloc.hugetlbx=1:glibc.malloc.hugetlb=1"},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.current != nullptr ? c.current : "(none)");
    EXPECT_EQ(AddLargePagesSetting(c.current), c.expected);
  }
}

// Blocks made, freed and made again on either side of the bulk mode's switches keep what was written into them:
// the small blocks freed while the fast bins were on are merged or reused, never handed out twice.
TEST(LargePages, BlocksKeepTheirBytesAcrossTheBulkModesSwitches)
{
  std::vector<std::unique_ptr<uint8_t[]>> blocks;
  std::vector<size_t> sizes;
  const auto make = [&](size_t count)
  {
    for (size_t i = 0; i < count; ++i)
    {
      const size_t size = 16 + (i * 37) % 1500;
      blocks.push_back(std::make_unique<uint8_t[]>(size));
      sizes.push_back(size);
      std::fill_n(blocks.back().get(), size, static_cast<uint8_t>(blocks.size()));
    }
  };
  const auto freeEveryOther = [&]
  {
    for (size_t i = 0; i < blocks.size(); i += 2)
      blocks[i].reset();
  };
  make(4000);
  freeEveryOther();
  SwitchHeapForBulkWork(true);
  make(4000);
  freeEveryOther();
  SwitchHeapForBulkWork(false);
  make(4000);
  for (size_t i = 0; i < blocks.size(); ++i)
    if (blocks[i] != nullptr)
      for (size_t at = 0; at < sizes[i]; at += 97)
        ASSERT_EQ(blocks[i][at], static_cast<uint8_t>(i + 1)) << i;
}

