#include "core/array.h"
#include "core/list.h"
#include "support/values.h"

#include <gtest/gtest.h>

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
      EXPECT_TRUE(list.Remove(2)); // the current node
      EXPECT_TRUE(list.Remove(4)); // a later node
      EXPECT_TRUE(list.Remove(4)); // already flagged: found again
    }
  }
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
  EXPECT_TRUE(list.RemoveTail());
  list.Unlock();
  EXPECT_EQ(list.GetSize(), 0);
  ExpectSound(list);
}

TEST(CListTest, InsertionsMoveHeadAndTail)
{
  CList<int> list;
  list.InsertBefore(2, nullptr);
  list.InsertBefore(1, list.GetHead());
  list.InsertAfter(4, list.GetTail());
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
  b.Append(2);
  EXPECT_EQ(a.GetSize(), 1);
  EXPECT_EQ(Values(b), (std::vector<int>{1, 2}));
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
  EXPECT_FALSE(a.SetAt(0xFFFFFFFFu, 1));
  EXPECT_EQ(a.GetAt(3), 0);
  EXPECT_EQ(a.size(), 3u);
}
