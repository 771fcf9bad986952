#include "posix/largepages.h"

#include <gtest/gtest.h>

#include <string>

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
