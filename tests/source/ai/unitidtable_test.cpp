// The country AI's tables by unit id: kept in the order of the id's type, then its number, as the saves list them;
// a record stays where it was made while others come and go, as the agents' memos of their records expect.
#include "ai/unitidtable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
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

// Adds and erases drawn over a few hundred keys, many of them sharing a slot's run as the table fills and grows:
// after every step the table holds what a plain map holds, finds each of its keys and no other, and lists them in
// order; a record keeps its address however the entries around it move.
TEST(UnitIdTableTest, EveryEntryIsFoundAfterAnyMixOfAddsAndErases)
{
  CRecords table;
  std::map<uint64_t, std::vector<int32_t>*> model;
  uint32_t draw = 12345;
  const auto next = [&draw]()
  {
    draw = draw * 1103515245u + 12345u;
    return draw >> 8;
  };
  for (int32_t step = 0; step < 4000; ++step)
  {
    const uint64_t key = CRecords::Key(next() % 3, next() % 400);
    if (next() % 3 == 0)
    {
      table.Erase(key);
      model.erase(key);
    }
    else
    {
      std::vector<int32_t>& record = table[key];
      if (const auto [at, added] = model.try_emplace(key, &record); !added)
        ASSERT_EQ(at->second, &record) << "step " << step;
      else
        record.push_back(step);
    }
    if (step % 50 != 0)
      continue;
    ASSERT_EQ(table.Size(), model.size()) << "step " << step;
    size_t index = 0;
    for (const auto& [listed, record] : model)
    {
      ASSERT_EQ(table.KeyAt(index), listed) << "step " << step;
      ASSERT_EQ(&table.ValueAt(index++), record) << "step " << step;
      ASSERT_EQ(table.Find(listed), record) << "step " << step;
    }
    for (uint32_t number = 0; number < 400; ++number)
      if (!model.contains(CRecords::Key(1, number)))
        ASSERT_EQ(table.Find(CRecords::Key(1, number)), nullptr) << "step " << step;
  }
}

// Units whose numbers lie far apart, each alone among its neighbours' numbers, and units that fill one run of
// numbers: taking out the last entry around a number and adding others again finds every entry left, on whatever
// type, and none taken out.
TEST(UnitIdTableTest, EntriesFarApartAndCloseTogetherAreFoundAfterTheirNeighboursLeave)
{
  CProvinces table;
  std::map<uint64_t, int32_t> model;
  int32_t value = 0;
  const auto add = [&](uint64_t key)
  {
    table[key] = ++value;
    model[key] = value;
  };
  const auto erase = [&](uint64_t key)
  {
    table.Erase(key);
    model.erase(key);
  };
  const auto check = [&](const char* stage)
  {
    SCOPED_TRACE(stage);
    ASSERT_EQ(table.Size(), model.size());
    for (const auto& [key, kept] : model)
    {
      ASSERT_NE(table.Find(key), nullptr) << CProvinces::NumberOf(key);
      EXPECT_EQ(*table.Find(key), kept);
    }
  };
  uint32_t draw = 777;
  std::vector<uint64_t> far;
  for (int32_t count = 0; count < 1000; ++count)
  {
    draw = draw * 1103515245u + 12345u;
    far.push_back(CProvinces::Key(draw >> 31, (draw >> 6) & 0xffffffu));
    add(far.back());
  }
  for (uint32_t number = 100000; number < 100200; ++number)
    add(CProvinces::Key(4, number));
  check("made");
  for (size_t at = 0; at < far.size(); at += 3)
    erase(far[at]);
  for (uint32_t number = 100064; number < 100128; ++number)
    erase(CProvinces::Key(4, number));
  check("taken out");
  for (size_t at = 0; at < far.size(); at += 3)
    EXPECT_EQ(table.Find(far[at]), nullptr);
  EXPECT_EQ(table.Find(CProvinces::Key(4, 100100)), nullptr);
  for (uint32_t step = 0; step < 300; ++step)
    add(CProvinces::Key(3, step * 131 + 7));
  add(CProvinces::Key(4, 100100));
  check("added again");
}
