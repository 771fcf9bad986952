/*
 * Checks a doubly linked list that may be changed during a walk, the per-thread shelves that keep
 * its freed nodes for reuse, and a bounds-checked array. Between Lock and Unlock a removal flags a
 * node and leaves it linked, and Unlock takes the flagged nodes out. Freed nodes then go to the
 * shelf of the thread that frees them, and later insertions on that thread draw from it. The shelf
 * tests run on fresh threads, because exact counts need a shelf that starts empty.
 */
#include "core/array.h"
#include "core/list.h"
#include "core/listshelves.h"
#include "support/values.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Walks head to tail and back, checking the links agree with the count.
void ExpectSound(const CList<int>& list)
{
  int forward = 0;
  const CList<int>::Node* last = nullptr;
  for (const CList<int>::Node* n = list.GetHead(); n != nullptr; n = n->next)
  {
    EXPECT_EQ(n->previous, last);
    last = n;
    ++forward;
  }
  // For an empty list both are null, so the check holds there too.
  EXPECT_EQ(last, list.GetTail());
  EXPECT_EQ(forward, list.GetSize());
  EXPECT_EQ(list.GetHead() == nullptr, list.GetSize() == 0);
}
} // namespace

TEST(CListTest, LockedWalkRemovingCurrentAndLaterNodes)
{
  CList<int> list;
  for (int i = 1; i <= 5; ++i)
    list.Append(i);

  std::vector<int> visited;
  list.Lock();
  for (CList<int>::Node* n = list.GetHead(); n != nullptr; n = n->next)
  {
    visited.push_back(n->value);
    if (n->value == 2)
    {
      // The node stays linked while the list is locked, so the loop can still read its next
      // pointer.
      EXPECT_TRUE(list.Remove(2)); // the current node
      EXPECT_TRUE(list.Remove(4)); // a later node
      EXPECT_TRUE(list.Remove(4)); // already flagged: found again
    }
  }
  // Flagged nodes still count until Unlock, so 5 is right here although 2 and 4 are already
  // marked.
  EXPECT_EQ(list.GetSize(), 5);
  list.Unlock();

  EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(Values(list), (std::vector<int>{1, 3, 5}));
  ExpectSound(list);
}

TEST(CListTest, LockedEndRemovalsFlagTheSameNode)
{
  CList<int> list;
  list.Append(1);
  list.Append(2);
  list.Lock();
  EXPECT_TRUE(list.RemoveHead());
  EXPECT_TRUE(list.RemoveHead());
  // Three removals succeed on two nodes. Unlock must drop the count once for each node, to 0 and
  // not to -1.
  EXPECT_TRUE(list.RemoveTail());
  list.Unlock();
  EXPECT_EQ(list.GetSize(), 0);
  ExpectSound(list);
}

TEST(CListTest, InsertionsMoveHeadAndTail)
{
  CList<int> list;
  // With no node given, an insertion before nothing starts the empty list.
  list.InsertBefore(2, nullptr);
  list.InsertBefore(1, list.GetHead());
  list.InsertAfter(4, list.GetTail());
  // Without a node the value goes to the end. The order so far is 1, 2, 4, 5, and the next line
  // puts 3 behind the 2.
  list.InsertAfter(5, nullptr);
  list.InsertAfter(3, list.GetHead()->next);
  list.AddHead(0);
  EXPECT_EQ(Values(list), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  ExpectSound(list);
  EXPECT_EQ(list.GetHeadData(), 0);
  EXPECT_EQ(list.GetTailData(), 5);
}

TEST(CListTest, RemovalByValueTakesTheFirstMatch)
{
  CList<int> list;
  for (int v : {7, 8, 7})
    list.Append(v);
  EXPECT_TRUE(list.Remove(7));
  EXPECT_EQ(Values(list), (std::vector<int>{8, 7}));
  EXPECT_FALSE(list.Remove(9));
  EXPECT_TRUE(list.Contains(7));
  EXPECT_TRUE(list.Remove(8));
  EXPECT_TRUE(list.Remove(7));
  EXPECT_FALSE(list.RemoveHead());
  EXPECT_FALSE(list.RemoveTail());
  ExpectSound(list);
}

TEST(CListTest, CopiesAreIndependent)
{
  CList<int> a;
  a.Append(1);
  CList<int> b(a);
  // Were nodes shared between the copies, this append would disturb the first list.
  b.Append(2);
  EXPECT_EQ(a.GetSize(), 1);
  EXPECT_EQ(Values(b), (std::vector<int>{1, 2}));
}

namespace
{
using IntShelf = CList<int>::NodeShelf;

// Under the address sanitizer nodes bypass the shelves, which then stay empty.
uint32_t Shelved(uint32_t expected)
{
#ifdef KESTREL_LIST_NODES_ON_HEAP
  return 0;
#else
  return expected;
#endif
}

// A value whose copy fails on demand, as a copy that runs out of memory would.
struct SFragile
{
  static inline bool s_Fail = false;
  std::string text;
  // Moves its text in, so creating a value works even while copies are set to fail.
  explicit SFragile(std::string t) : text(std::move(t)) {}
  SFragile(const SFragile& other) : text(other.text)
  {
    // The text has been copied by now, so the failure comes midway, with a partly built value to
    // clean up.
    if (s_Fail)
      throw std::runtime_error("copy failed");
  }
  bool operator==(const SFragile& other) const { return text == other.text; }
};
} // namespace

// Each case on a thread of its own, whose shelves start empty.
TEST(CListTest, FreedNodesWaitOnTheirThreadsShelfForItsNextLists)
{
  std::thread([] {
    // 100 more than the shelf holds, so that the surplus has to be released in another way when
    // the list ends.
    const uint32_t over = IntShelf::kCapacity + 100;
    {
      CList<int> big;
      for (uint32_t i = 0; i < over; ++i)
        big.Append(static_cast<int>(i));
      EXPECT_EQ(IntShelf::GetShelvedCount(), 0u);
    }
    EXPECT_EQ(IntShelf::GetShelvedCount(), Shelved(IntShelf::kCapacity));

    // Reused nodes carry the new values and links, whatever they held before.
    CList<int> list;
    // Even numbers go to the tail and odd ones to the head, which puts 999 first and 998 last.
    for (int i = 0; i < 1000; ++i)
      (i % 2 == 0 ? list.Append(i) : list.AddHead(i));
    EXPECT_EQ(IntShelf::GetShelvedCount(), Shelved(IntShelf::kCapacity - 1000));
    EXPECT_EQ(list.GetSize(), 1000);
    EXPECT_EQ(list.GetHeadData(), 999);
    EXPECT_EQ(list.GetTailData(), 998);
    ExpectSound(list);

    // Flagged nodes reach the shelf only when the walk ends.
    list.Lock();
    for (int i = 0; i < 10; ++i)
      EXPECT_TRUE(list.Remove(i));
    EXPECT_EQ(IntShelf::GetShelvedCount(), Shelved(IntShelf::kCapacity - 1000));
    list.Unlock();
    // Ten of the 1000 nodes in use came back, so 990 are still missing from the full shelf.
    EXPECT_EQ(IntShelf::GetShelvedCount(), Shelved(IntShelf::kCapacity - 990));
    EXPECT_EQ(list.GetSize(), 990);
    ExpectSound(list);
  }).join();

  // Values with storage of their own are destroyed before their node is shelved, and a new value is built
  // whole in a reused node.
  std::thread([] {
    using TextList = CList<std::string>;
    // Too long for the space inside a std::string, so each value owns heap memory that must be
    // freed before its node is shelved.
    const std::string longText(200, 'x');
    {
      TextList texts;
      for (int i = 0; i < 50; ++i)
        texts.Append(longText + std::to_string(i));
    }
    EXPECT_EQ(TextList::NodeShelf::GetShelvedCount(), Shelved(50));
    TextList texts;
    for (int i = 0; i < 50; ++i)
      texts.Append(std::to_string(i));
    int i = 0;
    for (const std::string& text : texts)
      EXPECT_EQ(text, std::to_string(i++));
    EXPECT_EQ(TextList::NodeShelf::GetShelvedCount(), 0u);
  }).join();
}

TEST(CListTest, AListMayEndOnAnotherThreadThanItsNodesCameFrom)
{
  std::thread([] {
    // Held by pointer so that the list can be destroyed at a chosen moment, after the thread that
    // built it has ended.
    auto list = std::make_unique<CList<int>>();
    std::thread([&list] {
      for (int i = 0; i < 100; ++i)
        list->Append(i);
    }).join();
    // The builder's shelf ended with its thread; the nodes go to this thread's shelf.
    list.reset();
    EXPECT_EQ(IntShelf::GetShelvedCount(), Shelved(100));

    CList<int> again;
    for (int i = 0; i < 100; ++i)
      again.Append(i);
    EXPECT_EQ(Values(again).back(), 99);
    // The second list used up exactly the 100 nodes inherited from the first.
    EXPECT_EQ(IntShelf::GetShelvedCount(), 0u);
  }).join();
}

TEST(CListTest, ReturningTheShelvesEmptiesThemForEveryNodeSizeAndListsGoOn)
{
  std::thread([] {
    // Two 64-bit fields make its node larger than that of an int, so another size takes part.
    struct SPair
    {
      int64_t a;
      int64_t b;
    };
    using PairList = CList<SPair>;
    using TextList = CList<std::string>;
    {
      CList<int> ints;
      PairList pairs;
      TextList texts;
      for (int i = 0; i < 300; ++i)
      {
        ints.Append(i);
        pairs.Append({i, -i});
        texts.Append(std::to_string(i));
      }
    }
    EXPECT_EQ(IntShelf::GetShelvedCount(), Shelved(300));
    EXPECT_EQ(PairList::NodeShelf::GetShelvedCount(), Shelved(300));
    EXPECT_EQ(TextList::NodeShelf::GetShelvedCount(), Shelved(300));

    ReturnShelvedListNodes();
    EXPECT_EQ(IntShelf::GetShelvedCount(), 0u);
    EXPECT_EQ(PairList::NodeShelf::GetShelvedCount(), 0u);
    EXPECT_EQ(TextList::NodeShelf::GetShelvedCount(), 0u);

    CList<int> again;
    for (int i = 0; i < 10; ++i)
      again.Append(i);
    EXPECT_EQ(Values(again), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  }).join();
}

TEST(CListTest, AClosedScopeShelvesNothingUntilItEndsAndNestsWithin)
{
  std::thread([] {
    const auto dropHundred = [] {
      CList<int> list;
      for (int i = 0; i < 100; ++i)
        list.Append(i);
    };
    dropHundred();
    EXPECT_EQ(IntShelf::GetShelvedCount(), Shelved(100));
    {
      const CListShelvesClosedScope outer;
      // Opening the scope also hands back what was already shelved, here 100 nodes.
      EXPECT_EQ(IntShelf::GetShelvedCount(), 0u);
      {
        const CListShelvesClosedScope inner;
        dropHundred();
      }
      // The inner scope's end leaves the outer one closed.
      dropHundred();
      // Closing has to be counted in some form: a plain switch would be turned back on by the
      // inner scope, and these 100 nodes would be shelved.
      EXPECT_EQ(IntShelf::GetShelvedCount(), 0u);
    }
    dropHundred();
    EXPECT_EQ(IntShelf::GetShelvedCount(), Shelved(100));
  }).join();
}

TEST(CListTest, AFailedCopyLeavesTheListAsItWas)
{
  std::thread([] {
    using FragileList = CList<SFragile>;
    FragileList list;
    const SFragile first("first");
    list.Append(first);
    {
      // Leaves one node on the shelf, so the failing insertions below have a reused node to take
      // and must return it.
      FragileList spare;
      spare.Append(first);
    }
    const uint32_t shelved = FragileList::NodeShelf::GetShelvedCount();
    EXPECT_EQ(shelved, Shelved(1));

    SFragile::s_Fail = true;
    const SFragile second("second");
    EXPECT_THROW(list.Append(second), std::runtime_error);
    EXPECT_THROW(list.InsertBefore(second, list.GetHead()), std::runtime_error);
    // The flag is shared by all values of the type, so it is cleared before the checks go on.
    SFragile::s_Fail = false;

    EXPECT_EQ(list.GetSize(), 1);
    EXPECT_EQ(list.GetHeadData().text, "first");
    EXPECT_EQ(list.GetHead(), list.GetTail());
    // The count is as before, so neither failed insertion lost the node or shelved it twice.
    EXPECT_EQ(FragileList::NodeShelf::GetShelvedCount(), shelved);
  }).join();
}

TEST(CArrayTest, ConstructionAndCheckedAccess)
{
  CArray<int> empty(0);
  EXPECT_EQ(empty.size(), 0u);

  CArray<int> a(3);
  EXPECT_EQ(a.size(), 3u);
  for (uint32_t i = 0; i < 3; ++i)
    EXPECT_EQ(a.GetAt(i), 0);

  EXPECT_TRUE(a.SetAt(2, 9));
  EXPECT_EQ(a.GetAt(2), 9);
  EXPECT_FALSE(a.SetAt(3, 1));
  // The largest index, for which a check written as index + 1 <= size would wrap to 0 and let it
  // through.
  EXPECT_FALSE(a.SetAt(0xFFFFFFFFu, 1));
  // Reading past the end answers a zero value, and the refused writes have not made the array
  // grow.
  EXPECT_EQ(a.GetAt(3), 0);
  EXPECT_EQ(a.size(), 3u);
}
