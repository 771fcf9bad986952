// The country AI's tables by unit id: kept in the order of the id's type, then its number, as the saves list them;
// a record stays where it was made while others come and go, as the agents' memos of their records expect.
#include "ai/unitidtable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace
{
using CRecords = CUnitIdTable<std::vector<int32_t>, true>;
using CProvinces = CUnitIdTable<int32_t, false>;

template <typename Table> std::vector<std::pair<uint32_t, uint32_t>> KeysOf(const Table& table)
{
  std::vector<std::pair<uint32_t, uint32_t>> keys;
  for (size_t index = 0; index < table.Size(); ++index)
    keys.emplace_back(Table::TypeOf(table.KeyAt(index)), Table::NumberOf(table.KeyAt(index)));
  return keys;
}
} // namespace

TEST(UnitIdTableTest, EntriesRunByTypeThenNumberWhateverOrderTheyCameIn)
{
  CProvinces table;
  const std::vector<std::pair<uint32_t, uint32_t>> added = {
      {2, 1}, {1, 7}, {1, 0x80000000u}, {1, 3}, {0, 0xffffffffu}, {1, 7}};
  int32_t province = 0;
  for (const auto& [type, number] : added)
    table[CProvinces::Key(type, number)] = ++province;
  EXPECT_EQ(KeysOf(table), (std::vector<std::pair<uint32_t, uint32_t>>{
                               {0, 0xffffffffu}, {1, 3}, {1, 7}, {1, 0x80000000u}, {2, 1}}));
  ASSERT_NE(table.Find(CProvinces::Key(1, 7)), nullptr);
  EXPECT_EQ(*table.Find(CProvinces::Key(1, 7)), 6) << "the second write to one unit replaces the first";
  EXPECT_EQ(table.Find(CProvinces::Key(7, 1)), nullptr) << "type and number are not interchangeable";

  table.Erase(CProvinces::Key(1, 3));
  table.Erase(CProvinces::Key(9, 9));
  EXPECT_EQ(table.Find(CProvinces::Key(1, 3)), nullptr);
  EXPECT_EQ(table.Size(), 4u);
  EXPECT_EQ(table[CProvinces::Key(1, 3)], 0) << "made again from nothing";
}

TEST(UnitIdTableTest, ARecordStaysWhereItWasMadeWhileOthersAreAddedAndTakenOutAroundIt)
{
  CRecords table;
  std::vector<int32_t>& kept = table[CRecords::Key(5, 500)];
  kept = {1, 2, 3};
  for (uint32_t number = 1; number <= 1000; ++number)
    if (number != 500)
      table[CRecords::Key(5, number)].push_back(static_cast<int32_t>(number));
  for (uint32_t number = 1; number < 500; number += 2)
    table.Erase(CRecords::Key(5, number));
  EXPECT_EQ(table.Find(CRecords::Key(5, 500)), &kept);
  EXPECT_EQ(kept, (std::vector<int32_t>{1, 2, 3}));
  ASSERT_NE(table.Find(CRecords::Key(5, 998)), nullptr);
  EXPECT_EQ(*table.Find(CRecords::Key(5, 998)), std::vector<int32_t>{998});
  EXPECT_EQ(table.Size(), 1000u - 250u);
}
