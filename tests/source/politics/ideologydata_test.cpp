#include "politics/ideologydata.h"

#include "core/byteblob.h"
#include "modifier/modifierdefinition.h"
#include "support/ideologies.h"
#include "support/scriptio.h"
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
    for (size_t index = 0; index < raw.size(); ++index)
      data.SetValue(static_cast<int32_t>(index), CFixedPoint::FromRaw(raw[index]));
    return data;
  }
  static std::vector<int32_t> Raw(const CIdeologyData& data)
  {
    std::vector<int32_t> raw;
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
    data.Normalise(CIdeologyDataBase::GetInstance()->GetIdeologyByIndex(2));
    EXPECT_EQ(Raw(data), c.after) << c.name << ": the ruling ideology takes no more than the others";
    data.Normalise();
    EXPECT_EQ(Raw(data), c.after) << c.name << ": a second time shares nothing a third could not split";
  }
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
  EXPECT_EQ(WrittenMembers(data), "data={ 1.000 40.000 30.000 0.000 29.000 };target=2;banned=;{;3;};");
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
