/*
 * Checks a chained hash table that stores pointers to named objects and looks them up by exact
 * name. Objects mostly live on the stack or in a vector, and the table adds and drops nodes around
 * them. Bucket choice is tested first, then lookup and removal, the order of a walk, and which
 * calls end the objects' lives. The walk order depends on both the hash and the order of
 * insertion, so a change to either shows up here.
 */
#include "core/stringhashtable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Insert receives just the object, so the table's key comes from the object itself. The counter is
// optional; when given, it must outlive the object.
struct SNamed
{
  explicit SNamed(const char* text, int* deaths = nullptr) : name(text), deaths(deaths) {}
  ~SNamed()
  {
    if (deaths != nullptr)
      ++*deaths;
  }
  const CString& GetName() const { return name; }
  CString name;
  int* deaths;
};

using Table = StringHashTable<SNamed>;
} // namespace

TEST(StringHashTableTest, BucketsFollowTheSignedByteHash)
{
  const Table table;
  EXPECT_EQ(table.GetBucketCount(), 511);
  struct SCase
  {
    CString name;
    uint32_t hash;
  };
  // For "\xE9" the hash is -1403 wrapped to 32 bits, which lands in bucket 162; an unsigned byte
  // would give 233 * 61 = 14213 and bucket 416.
  const SCase cases[] = {
      {"", 0u},
      {"A", 65u * 61u},
      {"Ab", (65u * 61u + 98u) * 61u},
      // 0xE9 counts as -23.
      {"\xE9", static_cast<uint32_t>(-23 * 61)},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(table.BucketOf(c.name), static_cast<int32_t>(c.hash % 511u)) << c.name;
}

TEST(StringHashTableTest, FindInsertRemoveByExactName)
{
  SNamed lower("Ab"), upper("AB"), first("dup"), second("dup");
  Table table;
  table.Insert(&lower);
  table.Insert(&upper);
  EXPECT_EQ(table.Find("Ab"), &lower);
  EXPECT_EQ(table.Find("AB"), &upper);
  EXPECT_EQ(table.Find("ab"), nullptr);
  // A prefix of the same bytes is another name.
  EXPECT_EQ(table.Find("A"), nullptr);

  // The later of two equal names is found first; removing once uncovers the earlier.
  table.Insert(&first);
  table.Insert(&second);
  EXPECT_EQ(table.GetCount(), 4);
  EXPECT_EQ(table.Find("dup"), &second);
  EXPECT_TRUE(table.Remove("dup"));
  EXPECT_EQ(table.Find("dup"), &first);
  EXPECT_TRUE(table.Remove("dup"));
  EXPECT_EQ(table.Find("dup"), nullptr);

  EXPECT_FALSE(table.Remove("absent"));
  EXPECT_FALSE(table.Remove("dup"));
  // The two failed removals must leave the count alone.
  EXPECT_EQ(table.GetCount(), 2);
  EXPECT_EQ(table.Find("Ab"), &lower);
}

TEST(StringHashTableTest, RemovingInsideAChainKeepsItsOtherNodes)
{
  // Names that share a bucket in a table of one bucket.
  SNamed a("a"), b("b"), c("c");
  StringHashTable<SNamed> table(1);
  table.Insert(&a);
  table.Insert(&b);
  table.Insert(&c);
  // New nodes go to the head, so the chain is c, b, a: this unlinks a middle node, and the removal
  // of "c" below unlinks the head.
  EXPECT_TRUE(table.Remove("b"));
  EXPECT_EQ(table.Find("a"), &a);
  EXPECT_EQ(table.Find("c"), &c);
  EXPECT_TRUE(table.Remove("c"));
  EXPECT_EQ(table.Find("a"), &a);
  EXPECT_EQ(table.GetCount(), 1);
}

TEST(StringHashTableTest, IterationGoesBucketByBucketFromEachChainHead)
{
  Table empty;
  EXPECT_TRUE(empty.begin() == empty.end());

  // The vector must be filled before any address is handed to the table, since its growth moves
  // the objects.
  std::vector<SNamed> objects;
  for (const char* name : {"zeta", "alpha", "", "beta", "Ab", "AB", "\xE9t\xE9"})
    objects.emplace_back(name);
  Table table;
  for (SNamed& object : objects)
    table.Insert(&object);
  // The expected order: by bucket, and within a bucket the latest insertion first.
  std::vector<std::pair<int32_t, int>> keys;
  // Negating the index makes an ascending sort put later insertions first within a bucket; the
  // sign is turned back when the names are looked up.
  for (size_t i = 0; i < objects.size(); ++i)
    keys.emplace_back(table.BucketOf(objects[i].name), -static_cast<int>(i));
  std::sort(keys.begin(), keys.end());
  std::vector<std::string> expected;
  for (const auto& key : keys)
    expected.push_back(objects[static_cast<size_t>(-key.second)].name.GetStdString());

  std::vector<std::string> walked;
  for (SNamed* object : table)
    walked.push_back(object->name.GetStdString());
  EXPECT_EQ(walked, expected);
  std::vector<std::string> visited;
  table.ForEach([&visited](SNamed* object) { visited.push_back(object->name.GetStdString()); });
  EXPECT_EQ(visited, expected);
}

TEST(StringHashTableTest, DeleteAllDeletesObjectsClearDropsNodes)
{
  int deaths = 0;
  {
    Table table;
    table.Insert(new SNamed("one", &deaths));
    table.Insert(new SNamed("two", &deaths));
    table.DeleteAll();
    EXPECT_EQ(deaths, 2);
    // The nodes outlive DeleteAll and still point at deleted objects, so Clear has to come before
    // any lookup or walk.
    EXPECT_EQ(table.GetCount(), 2);
    table.Clear();
    EXPECT_EQ(table.GetCount(), 0);
    EXPECT_TRUE(table.begin() == table.end());
  }
  // The destructor frees its nodes, not the objects.
  SNamed kept("kept", &deaths);
  {
    Table table;
    table.Insert(&kept);
  }
  EXPECT_EQ(deaths, 2);
  EXPECT_EQ(kept.name, CString("kept"));
}
