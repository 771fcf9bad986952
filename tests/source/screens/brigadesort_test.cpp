// The brigade sort keys: every button's comparator compares the statistic its table names, highest first unless
// descending, and the sorted insertion keeps equal values in their order of coming in either direction.
#include "screens/brigadebuilder/brigadesort.h"

#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Checks the sort keys of the builder and of the picker on small unit types parsed from script
// text, without a game or a window. Two tables state which unit-file key belongs to which button
// and in what order; the first test walks them beside the real key lists and tries each comparator
// in both directions. The second test feeds types one by one to the sorted insertion and reads the
// resulting order through their keys.
std::unique_ptr<CSubUnitDefinition> Type(const char* key, const std::string& text)
{
  auto type = std::make_unique<CSubUnitDefinition>(CString(key), 0);
  type->ReadFile(*MakeReader(text));
  return type;
}

std::vector<std::string> Keys(const std::list<const CSubUnitDefinition*>& list)
{
  std::vector<std::string> keys;
  for (const CSubUnitDefinition* type : list)
    keys.emplace_back(type->GetKey().GetCharPtr());
  return keys;
}

// Pairs a button's name with the unit-file key whose value its comparator is expected to read.
struct SField
{
  const char* button;
  const char* field;
};

// The unit-file key each button's comparator reads.
constexpr SField BUILDER_FIELDS[] = {
    {"sort_prio", "priority"},
    {"sort_str", "max_strength"},
    {"sort_sa", "soft_attack"},
    {"sort_ha", "hard_attack"},
    {"sort_org", "default_organisation"},
    {"sort_cw", "combat_width"},
    {"sort_aa", "air_attack"},
    {"sort_def", "defensiveness"},
    {"sort_tou", "toughness"},
    {"sort_speed", "maximum_speed"},
    {"sort_sup", "suppression"},
    {"sort_sc", "supply_consumption"},
    {"sort_fc", "fuel_consumption"},
    {"sort_ic", "unit_money_cost"},
    {"sort_mp", "build_cost_manpower"},
    {"sort_time", "build_time"},
    {"sort_sof", "softness"},
    {"sort_ad", "air_defence"},
    {"sort_off", "officers"},
};
// The picker has its own order and 17 keys: it lacks sort_ic, sort_mp and sort_off, and reads
// unit_money_cost under sort_perday. Its fields all occur in the builder's table too, which the
// test below relies on when it writes out the types.
constexpr SField PICKER_FIELDS[] = {
    {"sort_prio", "priority"},           {"sort_str", "max_strength"},        {"sort_sa", "soft_attack"},
    {"sort_ha", "hard_attack"},          {"sort_ad", "air_defence"},          {"sort_org", "default_organisation"},
    {"sort_cw", "combat_width"},         {"sort_aa", "air_attack"},           {"sort_def", "defensiveness"},
    {"sort_tou", "toughness"},           {"sort_speed", "maximum_speed"},     {"sort_sup", "suppression"},
    {"sort_sc", "supply_consumption"},   {"sort_fc", "fuel_consumption"},     {"sort_time", "build_time"},
    {"sort_perday", "unit_money_cost"},  {"sort_sof", "softness"},
};
} // namespace

TEST(BrigadeSortTest, EachKeyComparesItsOwnStatisticInEitherDirection)
{
  // The tables differ in length, so both are wrapped in a span to give the two pairs one type.
  for (const auto& [keys, fields] :
       {std::pair{GetBrigadeBuilderSortKeys(), std::span<const SField>(BUILDER_FIELDS)},
        std::pair{GetBrigadePickerSortKeys(), std::span<const SField>(PICKER_FIELDS)}})
  {
    // Must hold before the loop, which uses one index for both the keys and the fields.
    ASSERT_EQ(keys.size(), fields.size());
    for (size_t index = 0; index < fields.size(); ++index)
    {
      const SField& field = fields[index];
      SCOPED_TRACE(field.button);
      EXPECT_STREQ(keys[index].button, field.button) << "the keys' order";
      ASSERT_EQ(FindBrigadeSortKey(keys, field.button), static_cast<int32_t>(index));
      // Every other statistic the other way round: only the named one can give the order.
      std::string low, high;
      for (const SField& other : BUILDER_FIELDS)
      {
        // Compares the text, not the pointers. For sort_sa the small type gets soft_attack = 1 and
        // 7 for everything else, the large one soft_attack = 2 and 3 elsewhere, so a comparator
        // that read hard_attack would see 7 against 3 and put them the wrong way round.
        const bool named = std::string(other.field) == field.field;
        low += std::string(other.field) + (named ? " = 1 " : " = 7 ");
        high += std::string(other.field) + (named ? " = 2 " : " = 3 ");
      }
      const auto small = Type("small", low);
      const auto large = Type("large", high);
      const auto ascending = keys[index].make(false);
      const auto descending = keys[index].make(true);
      EXPECT_TRUE(ascending->Less(*small, *large));
      EXPECT_FALSE(ascending->Less(*large, *small));
      // A type is never less than itself in either direction, so equal values count as ties and
      // not as a reason to swap.
      EXPECT_FALSE(ascending->Less(*small, *small));
      EXPECT_TRUE(descending->Less(*large, *small));
      EXPECT_FALSE(descending->Less(*small, *large));
      EXPECT_FALSE(descending->Less(*small, *small));
    }
  }
  // A name that is not in the given list yields -1.
  EXPECT_EQ(FindBrigadeSortKey(GetBrigadePickerSortKeys(), "sort_ic"), -1) << "the builder's key, not the picker's";
}

TEST(BrigadeSortTest, InsertionGoesHighestFirstOrSmallestFirstAndKeepsEqualValuesInTheirOrder)
{
  // Two types share the value 6 and arrive with a lower one between them, so their order in the
  // result shows whether ties keep their order of coming.
  const auto first = Type("first", "soft_attack = 6");
  const auto low = Type("low", "soft_attack = 2");
  const auto second = Type("second", "soft_attack = 6");
  const auto top = Type("top", "soft_attack = 9");
  struct SCase
  {
    bool descending;
    std::vector<std::string> order;
  };
  // The flag false gives the highest first: 6, then 2 behind it, the second 6 between them, and 9
  // in front. With true the 2 goes to the front, the second 6 lands behind the first, and 9 comes
  // last.
  for (const SCase& sorted : {SCase{false, {"top", "first", "second", "low"}}, SCase{true, {"low", "first", "second", "top"}}})
  {
    SCOPED_TRACE(sorted.descending ? "descending" : "ascending");
    const CSoftAttackComparator comparator(sorted.descending);
    // Holds plain pointers; the four types above own the objects and outlive the list.
    std::list<const CSubUnitDefinition*> list;
    for (const CSubUnitDefinition* type : {first.get(), low.get(), second.get(), top.get()})
      InsertSortedBrigadeType(list, type, comparator);
    EXPECT_EQ(Keys(list), sorted.order);
  }
}
