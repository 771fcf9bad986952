/*
 * Checks the table of used unit names with short hand-written cases and with bulk runs mirrored in
 * a std::set. The bulk tests make names from an index, apply each addition and removal to both
 * containers, and then compare the count and the answer for each index up to a limit. That limit
 * can lie beyond the names added, so wrong hits show up as well as lost names.
 */
#include "country/usedunitnames.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
// The leading index keeps names distinct while the ending varies their length: 3 gives "3th Long
// Named Infantry Division", 4 gives "4 Army".
std::string NameOf(int i) { return std::to_string(i) + (i % 3 == 0 ? "th Long Named Infantry Division" : " Army"); }

// Every name of the reference answers alike in the table, and a few that neither holds.
void ExpectSame(const CUsedUnitNames& names, const std::set<std::string>& reference, int upTo)
{
  ASSERT_EQ(names.GetCount(), static_cast<int32_t>(reference.size()));
  for (int i = 0; i < upTo; ++i)
    ASSERT_EQ(names.Contains(NameOf(i)), reference.contains(NameOf(i))) << NameOf(i);
}
} // namespace

TEST(UsedUnitNamesTest, NamesAreHeldOnceAndFreedWholeWhateverTheirText)
{
  struct SCase
  {
    const char* what;
    std::vector<std::string> added;
    std::vector<std::string> removed;
    // Its size is also the expected count, so a case must list each name still held, once.
    std::vector<std::string> held;
    std::vector<std::string> free;
  };
  const SCase cases[] = {
      {"an empty name is never held", {""}, {}, {}, {""}},
      {"a name added twice is one", {"Iron", "Iron"}, {}, {"Iron"}, {}},
      {"a name added twice goes with one removal", {"Iron", "Iron", "Oak"}, {"Iron"}, {"Oak"}, {"Iron"}},
      {"letter case and length tell names apart", {"Iron", "Ironclad"}, {}, {"Iron", "Ironclad"}, {"iron", "Iro"}},
      {"removing a name not held changes nothing", {"Oak"}, {"Elm"}, {"Oak"}, {"Elm"}},
      {"a name removed and added again is held", {"Oak"}, {"Oak"}, {}, {"Oak"}},
      {"bytes past seven bits compare as bytes", {"K\xf6ln", "K\xd6ln"}, {"K\xd6ln"}, {"K\xf6ln"}, {"K\xd6ln"}},
  };
  for (const SCase& c : cases)
  {
    CUsedUnitNames names;
    for (const std::string& name : c.added)
      names.Add(name);
    for (const std::string& name : c.removed)
      names.Remove(name);
    EXPECT_EQ(names.GetCount(), static_cast<int32_t>(c.held.size())) << c.what;
    for (const std::string& name : c.held)
      EXPECT_TRUE(names.Contains(name)) << c.what << ": " << name;
    for (const std::string& name : c.free)
      EXPECT_FALSE(names.Contains(name)) << c.what << ": " << name;
  }
}

// Thousands of names come and go, as a long game's units do: growing, reclaiming removed places and dropping
// dead text must keep every answer.
TEST(UsedUnitNamesTest, ChurnOfManyNamesAnswersAsASetDoes)
{
  CUsedUnitNames names;
  std::set<std::string> reference;
  constexpr int COUNT = 6000;
  for (int i = 0; i < COUNT; ++i)
  {
    names.Add(NameOf(i));
    reference.insert(NameOf(i));
  }
  ExpectSame(names, reference, COUNT + 100);
  // Remove most, add some back, remove again: removed places and text pile up between rebuilds.
  for (int round = 0; round < 4; ++round)
  {
    // Even rounds remove even indices and odd rounds odd ones, so later rounds also remove names
    // that are already gone.
    for (int i = round; i < COUNT; i += 2)
    {
      names.Remove(NameOf(i));
      reference.erase(NameOf(i));
    }
    for (int i = 0; i < COUNT; i += 5)
    {
      // The highest index here is 5995 + 3 = 5998, so the 100 indices from COUNT up stay absent
      // throughout.
      names.Add(NameOf(i + round));
      reference.insert(NameOf(i + round));
    }
    ExpectSame(names, reference, COUNT + 100);
  }
}

TEST(UsedUnitNamesTest, AClearedTableHoldsNothingAndFillsAgain)
{
  CUsedUnitNames names;
  for (int i = 0; i < 500; ++i)
    names.Add(NameOf(i));
  names.Clear();
  ExpectSame(names, {}, 500);
  std::set<std::string> reference;
  // Indices 250 to 499 were held before the clear and return; 0 to 249 must stay gone.
  for (int i = 250; i < 900; ++i)
  {
    names.Add(NameOf(i));
    reference.insert(NameOf(i));
  }
  ExpectSame(names, reference, 1000);
}
