/*
 * Checks that a lock path has one first instance at a time, in a scratch folder named by process
 * id so that runs side by side do not meet.
 */
#include "posix/instancelock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(InstanceLock, TheFirstHolderIsTheFirstInstanceUntilItEnds)
{
  const fs::path folder = fs::path(testing::TempDir()) / ("instancelock_" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const CString path((folder / "Marlgrave.lock").string());
  {
    auto first = std::make_unique<CInstanceLock>(path);
    EXPECT_TRUE(first->IsFirstInstance());
    EXPECT_TRUE(fs::exists(folder / "Marlgrave.lock"));
    CInstanceLock second(path);
    EXPECT_FALSE(second.IsFirstInstance());
    // The refused second lock is still alive here, so the third comes first only if a refused one
    // holds nothing.
    first.reset();
    CInstanceLock third(path);
    EXPECT_TRUE(third.IsFirstInstance());
  }
  // A lock file that cannot be made is no other instance.
  CInstanceLock nowhere(CString((folder / "missing" / "x.lock").string()));
  EXPECT_TRUE(nowhere.IsFirstInstance());
  fs::remove_all(folder);
}
