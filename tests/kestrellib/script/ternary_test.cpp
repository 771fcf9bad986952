/*
 * Tests a ternary search tree that maps strings to pointers, ignoring the case of ASCII letters.
 * Plain inserts take effect at once, while inserts between BeginBulkInsert and EndBulkInsert are
 * held back, sorted and then added middle first to keep the tree shallow. The shape is checked
 * through GetRoot and the lo and hi links, the contents through Find. Most values are addresses of
 * locals or are held by a unique_ptr, so the tree must not free them unless DeleteValues is
 * called.
 */
#include "script/ternary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
using IntTree = CTernary<int*, 0>;

// Links to the next character are not followed, so the length of the keys has no effect. A missing
// node counts 0 and a single node 1.
int Depth(const IntTree::Node* node)
{
  // Depth along the lo/hi links of one character position.
  return node == nullptr ? 0 : 1 + std::max(Depth(node->lo), Depth(node->hi));
}
} // namespace

TEST(Ternary, FindsWithoutRegardToCaseButOnlyWholeKeys)
{
  int alpha = 1;
  IntTree tree;
  tree.Insert("Alpha", &alpha);
  const struct
  {
    const char* key;
    int* expected;
  } cases[] = {{"ALPHA", &alpha}, {"alpha", &alpha},     {"aLpHa", &alpha}, {"Alpha", &alpha},
               {"alp", nullptr},  {"alphabet", nullptr}, {"beta", nullptr}, {"", nullptr}};
  // The misses cover a key that stops early inside "Alpha", one that runs on past its end, one
  // that shares no first letter, and the empty key.
  for (const auto& c : cases)
    EXPECT_EQ(tree.Find(c.key), c.expected) << c.key;
  EXPECT_EQ(tree.Find(CString("ALPHA")), &alpha);
}

TEST(Ternary, PrefixKeysKeepTheirOwnValues)
{
  int a = 1, ab = 2;
  IntTree tree;
  tree.Insert("ab", &ab);
  // The shorter key comes second, so its value has to go on a node that already exists without
  // disturbing the longer key.
  tree.Insert("a", &a);
  EXPECT_EQ(tree.Find("a"), &a);
  EXPECT_EQ(tree.Find("AB"), &ab);
}

TEST(Ternary, OnlyAsciiLettersFold)
{
  int upper = 1, lower = 2, high = 3;
  IntTree tree;
  tree.Insert("\xC9t\xC9", &upper); // cp1252 E acute
  tree.Insert("\xE9t\xE9", &lower); // e acute
  tree.Insert("\xFF", &high);
  // C9 and E9 differ by 20 hex, just as A and a do, yet they must stay two separate keys. The T
  // between them does fold.
  EXPECT_EQ(tree.Find("\xC9T\xC9"), &upper);
  EXPECT_EQ(tree.Find("\xE9t\xE9"), &lower);
  EXPECT_EQ(tree.Find("\xFF"), &high);
  EXPECT_EQ(tree.Find("@"), nullptr); // '@' is 'A' - 1: folding is only A-Z
}

TEST(Ternary, ReplacingAValueCountsAsAnInsert)
{
  int first = 1, second = 2;
  IntTree tree;
  tree.Insert("key", &first);
  tree.Insert("KEY", &second);
  EXPECT_EQ(tree.Find("key"), &second);
  // GetCount counts inserts and not distinct keys: one key is stored here, but the count is 2.
  EXPECT_EQ(tree.GetCount(), 2);
}

TEST(Ternary, EmptyTreeAndEmptyKey)
{
  int v = 1;
  IntTree tree;
  EXPECT_EQ(tree.Find("anything"), nullptr);
  EXPECT_EQ(tree.Find(static_cast<const char*>(nullptr)), nullptr);
  // An empty key has no character to hang a node on, so nothing is stored and nothing is counted.
  tree.Insert("", &v);
  EXPECT_TRUE(tree.IsEmpty());
  EXPECT_EQ(tree.GetCount(), 0);
}

TEST(Ternary, BulkInsertPutsTheMiddleKeyAtTheRoot)
{
  int a = 1, b = 2, c = 3;
  IntTree tree;
  tree.BeginBulkInsert();
  tree.Insert("b", &b);
  tree.Insert("a", &a);
  tree.Insert("c", &c);
  EXPECT_EQ(tree.Find("a"), nullptr) << "pending entries are not visible before the bulk ends";
  tree.EndBulkInsert();
  EXPECT_FALSE(tree.IsBulkMode());
  ASSERT_NE(tree.GetRoot(), nullptr);
  // Sorted, the keys are a, b, c, and the middle index 3 / 2 = 1 is b.
  EXPECT_EQ(tree.GetRoot()->c, 'b');
  EXPECT_EQ(tree.Find("A"), &a);
  EXPECT_EQ(tree.Find("b"), &b);
  EXPECT_EQ(tree.Find("C"), &c);
  EXPECT_EQ(tree.GetCount(), 3);
}

TEST(Ternary, BulkInsertOrderIsMedianFirst)
{
  // 26 one-letter keys in scrambled order: the sorted index 13 goes first, then 6 and 20.
  std::vector<std::unique_ptr<int>> values;
  IntTree tree;
  tree.BeginBulkInsert();
  for (char c : std::string("qwertyuiopasdfghjklzxcvbnm"))
  {
    // The vector owns the numbers and the tree keeps plain pointers to them, so the vector must
    // outlive the lookups below.
    values.push_back(std::make_unique<int>(c));
    tree.Insert(CString(c), values.back().get());
  }
  tree.EndBulkInsert();
  const IntTree::Node* root = tree.GetRoot();
  ASSERT_NE(root, nullptr);
  // Index 26 / 2 = 13 is n. That leaves 0 to 12 on the left with middle 6, g, and 14 to 25 on the
  // right with middle 20, u.
  EXPECT_EQ(root->c, 'n');
  ASSERT_NE(root->lo, nullptr);
  ASSERT_NE(root->hi, nullptr);
  EXPECT_EQ(root->lo->c, 'g');
  EXPECT_EQ(root->hi->c, 'u');
  EXPECT_LE(Depth(root), 6); // nearly balanced: a perfect tree of 26 is 5 deep
  for (char c = 'a'; c <= 'z'; ++c)
    EXPECT_EQ(*tree.Find(CString(c)), c);
}

TEST(Ternary, BulkInsertOfManyKeysStaysBalanced)
{
  // Sorted input is the worst case for plain inserts (a chain); bulk mode must still balance it.
  std::vector<std::unique_ptr<int>> values;
  IntTree tree;
  tree.BeginBulkInsert();
  for (int i = 0; i < 2089; ++i)
  {
    char key[8];
    // The key needs five characters and its terminator, which fit in the 8 bytes. The number makes
    // each key unique, while the first letter repeats every 26 keys.
    std::snprintf(key, sizeof key, "%c%04d", 'a' + i % 26, i);
    values.push_back(std::make_unique<int>(i));
    tree.Insert(key, values.back().get());
  }
  tree.EndBulkInsert();
  EXPECT_EQ(tree.GetCount(), 2089);
  // Measured from the root, this covers the 26 possible first letters, so the limit is the same as
  // for the 26 one-letter keys.
  EXPECT_LE(Depth(tree.GetRoot()), 6);
  for (int i = 0; i < 2089; ++i)
  {
    char key[8];
    // Looks the keys up with a capital letter, so folding is checked on the large tree as well.
    std::snprintf(key, sizeof key, "%c%04d", 'A' + i % 26, i);
    const int* found = tree.Find(key);
    ASSERT_NE(found, nullptr) << key;
    EXPECT_EQ(*found, i);
  }
}

TEST(Ternary, EqualKeysInBulkModeKeepTheLastInserted)
{
  int lower = 1, upper = 2;
  IntTree tree;
  tree.BeginBulkInsert();
  tree.Insert("x", &lower);
  tree.Insert("X", &upper); // sorts before "x" byte-wise, so it is inserted by the final sweep
  tree.EndBulkInsert();
  // Sorted, the entries are X and x. The middle index 2 / 2 = 1 adds x first, then X replaces its
  // value, so upper is found. Both inserts count.
  EXPECT_EQ(tree.Find("x"), &upper);
  EXPECT_EQ(tree.GetCount(), 2);
}

TEST(Ternary, ClearEmptiesTheTreeAndItsPendingEntries)
{
  int v = 1;
  IntTree tree;
  tree.Insert("one", &v);
  tree.BeginBulkInsert();
  tree.Insert("two", &v);
  tree.Clear();
  EXPECT_TRUE(tree.IsEmpty());
  EXPECT_EQ(tree.GetCount(), 0);
  // Ending the bulk after Clear must bring nothing back, and the plain insert further down must be
  // visible at once again.
  tree.EndBulkInsert();
  EXPECT_EQ(tree.Find("two"), nullptr);
  tree.Insert("three", &v);
  EXPECT_EQ(tree.Find("three"), &v);
}

TEST(Ternary, DeleteValuesFreesOwnedValues)
{
  // Run under the leak checker: every value must be freed exactly once.
  IntTree tree;
  // Some keys are the beginnings of others, so values sit on inner nodes as well as at the ends of
  // branches.
  for (const char* key : {"a", "ab", "abc", "b", "ba", "zz"})
    tree.Insert(key, new int(1));
  tree.DeleteValues();
  EXPECT_EQ(tree.Find("ab"), nullptr);
  // The nodes stay when their values are freed, so the tree is not empty although Find no longer
  // returns a value.
  EXPECT_FALSE(tree.IsEmpty());
}
