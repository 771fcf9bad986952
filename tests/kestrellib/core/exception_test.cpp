/*
 * Checks the text built for exceptions and the exclusion given by two kinds of lock, one held in
 * an object and one shared by name. The exclusion checks try the lock from a second thread, and
 * the named tests create the registry before their first mutex.
 */
#include "core/criticalsection.h"
#include "core/exception.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(CExceptionTest, Texts)
{
  EXPECT_EQ(CException(12, "virtualfilesystem", "gone").GetText(),
            "Exception in: virtualfilesystem, line: 12. Description: gone");
  EXPECT_EQ(CException(-3, "f", "").GetText(), "Exception in: f, line: -3. Description: ");
  EXPECT_EQ(CThreadException("winthread", "x").GetLine(), 42);
  try
  {
    throw CFileException(5, "discfile", "d");
  }
  catch (const CException& e)
  {
    EXPECT_EQ(e.GetText(), "Exception in: discfile, line: 5. Description: d");
  }
}

TEST(CriticalSectionTest, ReleasedLockDoesNotUnlockTwice)
{
  CriticalSection section;
  {
    CriticalSectionLock lock(section);
    lock.Release();
    section.Lock(); // held again by us; the destructor must leave it held
  }
  std::atomic<bool> taken{false};
  // A try by the holding thread would not show exclusion, so another thread makes it.
  std::thread other([&] { taken = section.TryLock(); });
  other.join();
  EXPECT_FALSE(taken);
  section.Unlock();
}

TEST(NamedMutexTest, SameNameExcludesAcrossThreads)
{
  CreateNamedMutexRegistry();
  auto* first = new ProcessNamedMutex("X");
  first->Lock();
  first->Lock(); // re-entrant on the holding thread
  first->Unlock();

  std::atomic<int> result{-1};
  std::thread other([&] {
    ProcessNamedMutex second("X");
    ProcessNamedMutex other_case("x");
    // Two answers in one number: a granted "X" adds 1 and a granted "x" adds 10.
    result = (second.TryLock() ? 1 : 0) + (other_case.TryLock() ? 10 : 0);
    other_case.Unlock();
  });
  other.join();
  EXPECT_EQ(result, 10); // "X" is held, "x" is another lock

  // The second object joins the name while the first is alive, so deleting the first must not drop
  // the name.
  auto* second = new ProcessNamedMutex("X");
  first->Unlock();
  delete first;
  EXPECT_TRUE(HasNamedMutex("X"));
  std::thread third([&] {
    result = second->TryLock() ? 1 : 0;
    if (result == 1)
      second->Unlock();
  });
  third.join();
  EXPECT_EQ(result, 1);
  delete second;
  EXPECT_FALSE(HasNamedMutex("X"));
}

TEST(NamedMutexTest, TwoUsersOfOneLockCountTogether)
{
  CreateNamedMutexRegistry();
  int counter = 0;
  auto work = [&] {
    for (int i = 0; i < 2000; ++i)
    {
      ProcessNamedMutex lock("KESTREL_TEST_MUTEX");
      lock.Lock();
      const int seen = counter;
      // Yielding between the read and the write invites the other thread in; without exclusion,
      // updates would be lost and the sum would fall short of 4000.
      std::this_thread::yield();
      counter = seen + 1;
      lock.Unlock();
    }
  };
  std::thread a(work), b(work);
  a.join();
  b.join();
  EXPECT_EQ(counter, 4000);
}
