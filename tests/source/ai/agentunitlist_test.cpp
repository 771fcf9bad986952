/*
 * Pins down how TAgentUnitList behaves when it is changed in the middle of a walk. A removed entry
 * leaves a hole that walks and queries pass over, so the walk keeps its place, and entries
 * appended meanwhile are still met. The first test runs a table of such changes on a list of four
 * items; the second checks the queries on holes, duplicates and an emptied list.
 */
#include "ai/agentunitlist.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
struct SItem
{
  int value;
};

using TList = TAgentUnitList<SItem*>;

std::vector<int> Walked(const TList& list)
{
  std::vector<int> values;
  for (const SItem* item : list)
    values.push_back(item->value);
  return values;
}

// A walk that changes the list at one entry, as a phase does when a unit dies or moves to another list under it.
struct SWalkCase
{
  std::string name;
  // At the walk's entry of that index.
  int at;
  std::function<void(TList&, std::vector<SItem>&)> change;
  std::vector<int> walked;
  std::vector<int> after;
};

class AgentUnitListTest : public ::testing::Test
{
protected:
  // Items 0 to 3 are in the list, 4 and 5 are spare ones to append. The table test calls this
  // again for each case, hence the RemoveAll; the repeated resize to the same size moves no item.
  void SetUp() override
  {
    m_Items.resize(6);
    for (int i = 0; i < 6; ++i)
      m_Items[i].value = i;
    m_List.RemoveAll();
    for (int i = 0; i < 4; ++i)
      m_List.Append(&m_Items[i]);
  }

  std::vector<SItem> m_Items;
  TList m_List;
};

TEST_F(AgentUnitListTest, AWalkThatChangesTheListMeetsWhatALinkedListWalkWouldMeet)
{
  // Enough appends to move the block under the walk.
  std::vector<int> appended = {0, 1, 2, 3};
  // The spare items alternate, so the full walk is 0, 1, 2, 3, 4, 5, 4, 5 and so on, 68 entries
  // long.
  for (int i = 0; i < 64; ++i)
    appended.push_back(4 + i % 2);
  const std::vector<SWalkCase> cases = {
      {"the current entry removed", 1, [](TList& list, std::vector<SItem>& items) { list.Remove(&items[1]); },
       {0, 1, 2, 3}, {0, 2, 3}},
      {"the next entry removed", 1, [](TList& list, std::vector<SItem>& items) { list.Remove(&items[2]); },
       {0, 1, 3}, {0, 1, 3}},
      {"an entry already walked removed", 2, [](TList& list, std::vector<SItem>& items) { list.Remove(&items[0]); },
       {0, 1, 2, 3}, {1, 2, 3}},
      {"appended entries met at the end", 0,
       [](TList& list, std::vector<SItem>& items)
       {
         for (int i = 0; i < 64; ++i)
           list.Append(&items[4 + i % 2]);
       },
       appended, appended},
      {"moved to the end", 1,
       [](TList& list, std::vector<SItem>& items)
       {
         list.Remove(&items[1]);
         list.Append(&items[1]);
       },
       {0, 1, 2, 3, 1}, {0, 2, 3, 1}},
      {"emptied", 1, [](TList& list, std::vector<SItem>&) { list.RemoveAll(); }, {0, 1}, {}},
  };
  for (const SWalkCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    SetUp();
    std::vector<int> walked;
    for (SItem* item : m_List)
    {
      // Recorded before the change, so an entry that removes itself still counts as walked. With
      // at = 1 the change comes when two values are recorded, and never again, since the number
      // only grows.
      walked.push_back(item->value);
      // Once, at the entry's first meeting.
      if (walked.size() == static_cast<size_t>(c.at) + 1)
        c.change(m_List, m_Items);
    }
    EXPECT_EQ(walked, c.walked);
    EXPECT_EQ(Walked(m_List), c.after);
    EXPECT_EQ(m_List.GetSize(), static_cast<int32_t>(c.after.size()));
    EXPECT_EQ(m_List.IsEmpty(), c.after.empty());
  }
}

TEST_F(AgentUnitListTest, ARemovedEntryIsGoneFromEveryQueryAndOnlyItsFirstEntryGoes)
{
  // The list now holds 0, 1, 2, 3, 0, with the same pointer at both ends.
  m_List.Append(&m_Items[0]);
  EXPECT_TRUE(m_List.Remove(&m_Items[0]));
  EXPECT_EQ(Walked(m_List), (std::vector<int>{1, 2, 3, 0})) << "the later entry of the value stays";
  EXPECT_EQ(m_List.GetHeadData(), &m_Items[1]) << "a hole is no head";
  EXPECT_TRUE(m_List.Contains(&m_Items[0]));
  EXPECT_TRUE(m_List.Remove(&m_Items[0]));
  EXPECT_FALSE(m_List.Contains(&m_Items[0]));
  EXPECT_FALSE(m_List.Remove(&m_Items[0])) << "nothing left to remove";
  EXPECT_FALSE(m_List.Remove(nullptr));
  EXPECT_FALSE(m_List.Contains(nullptr)) << "holes hold no value";
  EXPECT_EQ(m_List.GetSize(), 3);

  // Items 4 and 5 are not in the list; removing them changes nothing.
  for (SItem& item : m_Items)
    m_List.Remove(&item);
  EXPECT_TRUE(m_List.IsEmpty());
  EXPECT_EQ(m_List.GetHeadData(), nullptr);
  EXPECT_TRUE(Walked(m_List).empty());
  m_List.Append(&m_Items[5]);
  EXPECT_EQ(Walked(m_List), std::vector<int>{5});
}
} // namespace
