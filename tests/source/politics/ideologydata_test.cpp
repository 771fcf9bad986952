/*
 * Checks the per-country table of ideology values: how it is brought to a total of 100, how
 * changes are booked by cause, how they are shown, which ideology leads and how the table is
 * saved. Values are indexed by the ideology database's numbering, so the fixture loads a fixed set
 * of ideologies first. Index 0 is the null ideology, which has a slot but stays out of totals,
 * sharing and leadership. Changing a value under a cause feeds the statistics that the popularity
 * text later reads.
 */
#include "politics/ideologydata.h"

#include "core/byteblob.h"
#include "modifier/modifierdefinition.h"
#include "support/ideologies.h"
#include "support/scriptio.h"
#include "text/localisedtext.h"
#include "text/textdatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Four real ideologies, 1 to 4, in two groups.
class IdeologyDataTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    CModifierDefinition::DestroyAll();
    CModifierDefinition::CreateAll();
    CIdeologyDataBase::DestroyInstance();
    // The numbering follows the script: one is 1, two is 2, three is 3 and four is 4. The tests
    // below use these numbers directly.
    LoadIdeologies("left = { one = { } two = { } }\nright = { three = { } four = { } }\n");
  }
  void TearDown() override
  {
    CIdeologyDataBase::DestroyInstance();
    CModifierDefinition::DestroyAll();
  }

  static CIdeologyData Values(const std::vector<int32_t>& raw)
  {
    CIdeologyData data;
    // SetValue is called here without a column. The normalisation test relies on that leaving the
    // drift and normalisation columns at 0, and its negative case relies on -5000 being stored as
    // it is, though the form with a column ignores values below 0.
    for (size_t index = 0; index < raw.size(); ++index)
      data.SetValue(static_cast<int32_t>(index), CFixedPoint::FromRaw(raw[index]));
    return data;
  }
  static std::vector<int32_t> Raw(const CIdeologyData& data)
  {
    std::vector<int32_t> raw;
    // Five slots: the null ideology and the four loaded ones.
    for (int32_t index = 0; index < 5; ++index)
      raw.push_back(data.GetValue(index).GetRaw());
    return raw;
  }
};

TEST_F(IdeologyDataTest, NormaliseSharesTheDeficitAmongThePositiveEntriesAndLeavesTheNullIdeology)
{
  struct SCase
  {
    const char* name;
    std::vector<int32_t> before;
    std::vector<int32_t> after;
  };
  // The gap to 100000 is divided by the number of entries above 0. In the first case 99000 leaves
  // 1000 over three entries, 333 each. In the fifth, 151000 is 51000 too much, so both entries
  // lose 25500 and 1000 ends at -24500. A negative entry still counts in the sum: -5000 and 50000
  // leave 55000 for the single positive one.
  const SCase cases[] = {
      {"a thousandth missing is cut to a third each", {0, 40000, 30000, 0, 29000}, {0, 40333, 30333, 0, 29333}},
      {"already whole: nothing, not even a statistic", {0, 50000, 50000, 0, 0}, {0, 50000, 50000, 0, 0}},
      {"all at 0: no entry takes a share", {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
      {"index 0 neither counts nor changes", {70000, 20000, 40000, 0, 0}, {70000, 40000, 60000, 0, 0}},
      {"too much is taken back, a small value going below 0", {0, 150000, 1000, 0, 0}, {0, 124500, -24500, 0, 0}},
      {"a negative entry gets nothing", {0, -5000, 50000, 0, 0}, {0, -5000, 105000, 0, 0}},
  };
  for (const SCase& c : cases)
  {
    CIdeologyData data = Values(c.before);
    data.Normalize();
    EXPECT_EQ(Raw(data), c.after) << c.name;
    // What each entry took is booked in the normalisation column, and nothing else.
    for (int32_t index = 0; index < 5; ++index)
    {
      // Negative when the total was above 100, as with 124500 - 150000 = -25500.
      const int32_t taken = c.after[static_cast<size_t>(index)] - c.before[static_cast<size_t>(index)];
      EXPECT_EQ(data.GetChange(index, CIdeologyData::CHANGE_NORMALISATION).GetRaw(), taken) << c.name << " " << index;
      EXPECT_EQ(data.GetChange(index, CIdeologyData::CHANGE_DRIFT), CFixedPoint()) << c.name << " " << index;
    }
    // The first case ends at 99999. The 1 still missing divided by three is 0 in whole
    // thousandths, so the remainder stays and repeated calls do not drift.
    data.Normalize();
    EXPECT_EQ(Raw(data), c.after) << c.name << ": a second time shares nothing a third could not split";
  }
}

TEST_F(IdeologyDataTest, SetValueBooksTheDifferenceInItsColumnAndIgnoresANegativeValue)
{
  CIdeologyData data = Values({5000, 40000, 30000, 0, 29000});
  // 40 + 30 + 29; the 5 at index 0 is left out.
  EXPECT_EQ(data.CalculateTotalSum(), CFixedPoint(99)) << "index 0 is no party";
  data.SetValue(1, CFixedPoint::FromRaw(-1), CIdeologyData::CHANGE_EVENTS);
  EXPECT_EQ(data.GetValue(1), CFixedPoint(40));
  EXPECT_EQ(data.GetChange(1, CIdeologyData::CHANGE_EVENTS), CFixedPoint()) << "a negative value: nothing at all";
  data.SetValue(1, CFixedPoint(40), CIdeologyData::CHANGE_EVENTS);
  // From 30 to 25 books -5, then from 25 to 27 books +2, which leaves -3 in the column.
  data.SetValue(2, CFixedPoint(25), CIdeologyData::CHANGE_SPIES);
  data.SetValue(2, CFixedPoint(27), CIdeologyData::CHANGE_SPIES);
  EXPECT_EQ(data.GetChange(1, CIdeologyData::CHANGE_EVENTS), CFixedPoint()) << "the same value adds 0";
  EXPECT_EQ(data.GetChange(2, CIdeologyData::CHANGE_SPIES), CFixedPoint(-3)) << "the differences add up";
  EXPECT_EQ(data.GetValue(2), CFixedPoint(27));
  data.ClearStatistics();
  EXPECT_EQ(data.GetChange(2, CIdeologyData::CHANGE_SPIES), CFixedPoint());
  EXPECT_EQ(data.GetValue(2), CFixedPoint(27)) << "clearing the statistics keeps the values";
}

TEST_F(IdeologyDataTest, ThePopularityFactorsTextShowsTheFactorEventsSpiesAndNormalisationWhereNotZero)
{
  const std::string table = "POL_PARTY_POP_FACTORS;Drift;\nPOL_EVENTS;Events;\nPOL_SPIES;Spies;\nPOL_NORMAL;Normal;\n";
  CreateTextDatabase(CByteBlob(table.data(), static_cast<uint32_t>(table.size())), 1);
  SetDisplayGrammar(STextGrammar{1, 0, 0, 0});
  CIdeologyData data = Values({0, 40000, 30000, 0, 29000});
  EXPECT_EQ(std::string(data.GetPopularityFactorsText(1).GetCharPtr()), "") << "nothing to show";
  data.SetPopularityFactor(1, CFixedPoint::FromRaw(1500));
  data.SetPopularityFactor(2, CFixedPoint::FromRaw(-250));
  // Entry 1 goes 40, 38, 39, 40 and entry 2 goes 30 to 31, so with the 29 of entry 4 the total is
  // exactly 100 and Normalize books nothing.
  data.SetValue(1, CFixedPoint(38), CIdeologyData::CHANGE_EVENTS);
  data.SetValue(1, CFixedPoint(39), CIdeologyData::CHANGE_DIRECT);
  data.SetValue(1, CFixedPoint(40), CIdeologyData::CHANGE_ELECTION);
  data.SetValue(2, CFixedPoint(31), CIdeologyData::CHANGE_SPIES);
  data.Normalize();
  // The popularity factor is printed with a plus sign, the change columns without one. In these
  // literals the hex escape ends after A7 because G, R and W are not hex digits; a letter from A
  // to F there would be taken into the escape.
  EXPECT_EQ(std::string(data.GetPopularityFactorsText(1).GetCharPtr()),
            "Drift\xA7G+1.5\xA7W\nEvents\xA7R-2\xA7W\n")
      << "the election's and direct columns are not shown; no normalisation at a whole total";
  EXPECT_EQ(std::string(data.GetPopularityFactorsText(2).GetCharPtr()),
            "Drift\xA7R-0.25\xA7W\nSpies\xA7G1\xA7W\n");
  // The total falls to 99, and 1 over three positive entries is 0.333. The -1 booked as drift
  // gives no line of its own: the Drift line comes from SetPopularityFactor, not from this column.
  data.SetValue(4, CFixedPoint(28), CIdeologyData::CHANGE_DRIFT);
  data.Normalize();
  EXPECT_EQ(std::string(data.GetPopularityFactorsText(4).GetCharPtr()), "Normal\xA7G0.333\xA7W\n");
}

TEST_F(IdeologyDataTest, TheLeadingIdeologyIsTheFirstOfTheHighestNotOutlawed)
{
  const CIdeologyDataBase& ideologies = *CIdeologyDataBase::GetInstance();
  struct SCase
  {
    const char* name;
    std::vector<int32_t> values;
    std::vector<int32_t> outlawed;
    int32_t leading;
  };
  // The search starts at 1 and a later entry must be strictly higher to take the lead. With 2 and
  // 3 outlawed, 1 and 4 are both at 0 and 1 wins. Index 0 comes back just when no party is left.
  const SCase cases[] = {
      {"a tie goes to the smaller index", {0, 0, 10000, 10000, 0}, {}, 2},
      {"an outlawed leader gives way to the next", {0, 0, 10000, 10000, 0}, {2}, 3},
      {"the first not outlawed leads even at 0", {0, 0, 10000, 10000, 0}, {2, 3}, 1},
      {"index 0 never leads", {90000, 0, 0, 0, 0}, {}, 1},
      {"every party outlawed: none", {0, 10000, 10000, 10000, 10000}, {1, 2, 3, 4}, 0},
  };
  for (const SCase& c : cases)
  {
    CIdeologyData data = Values(c.values);
    for (const int32_t index : c.outlawed)
      data.SetOutlawed(ideologies.GetIdeologyByIndex(index), true);
    EXPECT_EQ(data.GetLeadingIdeology().GetIndex(), c.leading) << c.name;
  }
}

TEST_F(IdeologyDataTest, TheValuesAreSavedAsOneDataBlockAndReadBackIntoTheDatabasesEntries)
{
  CIdeologyData data = Values({1000, 40000, 30000, 0, 29000});
  data.SetOutlawed(CIdeologyDataBase::GetInstance()->GetIdeologyByIndex(3), true);
  data.SetDriftTarget(2);
  // The block is positional, index 0 included, and outlawed ideologies are written as indices. A
  // save therefore depends on the ideologies keeping their order.
  EXPECT_EQ(WrittenMembers(data), "data={ 1.000 40.000 30.000 0.000 29.000 };target=2;banned=;{;3;};");
  // Text and binary output must both read back to an equal object, with values, drift target and
  // outlawed list intact.
  for (const bool binary : {false, true})
  {
    MemoryWriter out(binary);
    data.WriteMembers(out.Writer());
    CIdeologyData back;
    back.ReadFile(*MakeReader(out.Bytes(), binary));
    EXPECT_TRUE(back == data) << binary;
  }

  struct SCase
  {
    const char* name;
    const char* text;
    std::vector<int32_t> values;
  };
  // In the first case 50 and 60 have no slot, since the database ends at index 4. In the last,
  // values are given by ideology key instead of position: two is slot 2 and four is slot 4.
  const SCase cases[] = {
      {"numbers beyond the database are dropped", "data = { 0 10 20 30 40 50 60 }", {0, 10000, 20000, 30000, 40000}},
      {"a short block leaves the rest", "data = { 1 2 }", {1000, 2000, 0, 0, 0}},
      {"an older save's keys", "two = 12.5 four = 3", {0, 0, 12500, 0, 3000}},
  };
  for (const SCase& c : cases)
  {
    CIdeologyData read;
    read.ReadFile(*MakeReader(c.text));
    EXPECT_EQ(Raw(read), c.values) << c.name;
  }
}
} // namespace
