// The AI's province scores: best first, equal scores in their order of arrival, and read back as written.
#include "ai/provincefloat.h"

#include "script/keywords.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
// Flattens the list into (province, value) pairs in list order, so a single comparison checks both
// the order and the scores.
std::vector<std::pair<int32_t, float>> Entries(const CProvinceFloatList& list)
{
  std::vector<std::pair<int32_t, float>> entries;
  for (const auto& entry : list.GetEntries())
    entries.emplace_back(entry->GetProvince(), entry->GetValue());
  return entries;
}
} // namespace

TEST(ProvinceFloatTest, ScoresStandBestFirstWithEqualOnesInTheirOrderOfArrival)
{
  const struct
  {
    const char* what;
    std::vector<std::pair<int32_t, float>> inserted;
    std::vector<std::pair<int32_t, float>> expected;
  } cases[] = {
      {"5, 3, 5", {{1, 5.0f}, {2, 3.0f}, {3, 5.0f}}, {{1, 5.0f}, {3, 5.0f}, {2, 3.0f}}},
      {"rising", {{1, 1.0f}, {2, 2.0f}, {3, 3.0f}}, {{3, 3.0f}, {2, 2.0f}, {1, 1.0f}}},
      {"all equal", {{4, 0.5f}, {5, 0.5f}, {6, 0.5f}}, {{4, 0.5f}, {5, 0.5f}, {6, 0.5f}}},
      {"below every one and negative", {{1, 2.0f}, {2, -1.5f}, {3, 2.0f}, {4, -1.5f}}, {{1, 2.0f}, {3, 2.0f}, {2, -1.5f}, {4, -1.5f}}},
  };
  // One list, cleared before each case: the records it keeps from the last case must read as the new entries.
  CProvinceFloatList list;
  for (const auto& c : cases)
  {
    list.Clear();
    // In the first case province 3 arrives last with 5.0: it goes behind province 1, which has the
    // same score, and ahead of province 2 with 3.0.
    for (const auto& [province, value] : c.inserted)
      list.Insert(province, value);
    EXPECT_EQ(Entries(list), c.expected) << c.what;

    // Ties must keep their order through a save in either form, so the entries are read into a
    // fresh list and held against the same expectation.
    for (const bool binary : {false, true})
    {
      MemoryWriter out(binary);
      list.Write(out.Writer(), KEYWORD_PROVINCE);
      auto reader = MakeReader(out.Bytes(), binary);
      CProvinceFloatList back;
      // The caller chooses the key that Write puts out, so the loop looks for that same keyword
      // and passes over tokens with another key.
      while (reader->NextToken())
        if (reader->GetKeyToken().GetType() == KEYWORD_PROVINCE)
          back.ReadEntry(*reader);
      EXPECT_EQ(Entries(back), c.expected) << c.what << (binary ? " binary" : " text");
    }
  }
  const std::string text = [] {
    MemoryWriter out(false);
    CProvinceFloat(12, 2.5f).WriteMembers(out.Writer());
    return out.Bytes();
  }();
  // The id stands before the value; the search for 2.5 also matches the longer 2.500000.
  EXPECT_LT(text.find("id=12"), text.find("value=2.5")) << text;
}

TEST(ProvinceFloatTest, TheScoreIsWrittenAsThePrintfTextOfTheFloatInBothFormsAndReadsBackFromIt)
{
  const struct
  {
    float value;
    const char* written;
    // Differs from the value where the text loses digits: 1.0e-7 is written as 0.000000 and comes
    // back as 0.
    float readBack;
  } cases[] = {
      {0.1f, "value=0.100000;", 0.1f},
      {-3.0f, "value=-3.000000;", -3.0f},
      {1.0e-7f, "value=0.000000;", 0.0f}, // six decimals are all a save keeps
  };
  for (const auto& c : cases)
  {
    const CProvinceFloat score(7, c.value);
    EXPECT_EQ(WrittenMembers(score), std::string("id=7;") + c.written);
    for (const bool binary : {false, true})
    {
      MemoryWriter out(binary);
      score.WriteMembers(out.Writer());
      CProvinceFloat back;
      back.ReadFile(*MakeReader(out.Bytes(), binary));
      EXPECT_EQ(back.GetProvince(), 7);
      // Compared exactly, with no tolerance. The binary form must give 0 for 1.0e-7 too, so it
      // carries the rounded score and not the float's own bits.
      EXPECT_EQ(back.GetValue(), c.readBack) << c.written << (binary ? " binary" : " text");
    }
  }
}
