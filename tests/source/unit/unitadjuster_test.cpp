/*
 * Reads unit adjusters from short script texts and checks their values, their arithmetic and the
 * text they show. Adjuster turns members into an object and Raw turns it back into four whole
 * numbers, in the order attack, defence, movement, attrition. Raw values count thousandths, so 0.1
 * is 100, and comparing them shows exactly where a division or scaling cuts off.
 */
#include "unit/unitadjuster.h"

#include "log/logcategories.h"
#include "support/golden.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
CUnitAdjuster Adjuster(const std::string& members)
{
  CUnitAdjuster adjuster;
  // The temporary reader lives until the end of this statement, long enough for the whole read.
  adjuster.ReadFile(*MakeReader(members, false, "adjuster.txt"));
  return adjuster;
}

std::vector<int32_t> Raw(const CUnitAdjuster& adjuster)
{
  return {adjuster.GetAttack().GetRaw(), adjuster.GetDefence().GetRaw(), adjuster.GetMovement().GetRaw(),
          adjuster.GetAttrition().GetRaw()};
}
} // namespace

TEST(UnitAdjusterTest, ReadsItsFourKeysAndReportsAnyOtherWithTheFileGoingOn)
{
  RecordingLog log({LOG_ERROR});
  const CUnitAdjuster adjuster =
      Adjuster("attack = 0.1 speed = 2 defence = -0.05 bogus = { attack = 9 } movement = 0.25 attrition = 0.5");
  EXPECT_EQ(Raw(adjuster), (std::vector<int32_t>{100, -50, 250, 500})) << "the stray block's attack is not read";
  EXPECT_EQ(log.TrimmedTexts(), (std::vector<std::string>{"unknown key 'speed' in file adjuster.txt",
                                                          "unknown key 'bogus' in file adjuster.txt"}));
  EXPECT_EQ(Raw(CUnitAdjuster()), (std::vector<int32_t>{0, 0, 0, 0}));
}

TEST(UnitAdjusterTest, SumsDividedByTheirCountAreTruncatedAveragesAndScalingTruncatesToo)
{
  CUnitAdjuster sum;
  for (const char* members : {"attack = 0.1 defence = -0.1 movement = 0.001", "attack = 0.2 defence = -0.1",
                              "attack = 0.201 defence = -0.001 attrition = 0.3"})
    sum.Add(Adjuster(members));
  // In thousandths, attack is 100 + 200 + 201 = 501 and defence is -100 - 100 - 1 = -201. A key
  // missing from a text adds nothing.
  EXPECT_EQ(Raw(sum), (std::vector<int32_t>{501, -201, 1, 300}));

  CUnitAdjuster average;
  average.Assign(sum);
  average.Divide(CFixedPoint(3));
  // 0.501 / 3 = 0.167, -0.201 / 3 = -0.067 toward zero, 0.001 / 3 = 0.
  EXPECT_EQ(Raw(average), (std::vector<int32_t>{167, -67, 0, 100}));

  // Half of 167 is 83.5 and gives 83, half of -67 is -33.5 and gives -33, so both signs are cut
  // toward zero.
  average.Scale(CFixedPoint::FromRaw(500));
  EXPECT_EQ(Raw(average), (std::vector<int32_t>{83, -33, 0, 50}));
}

// Attack, defence and movement are shown times a hundred, but attrition keeps its number and just
// gets a percent sign: -0.3 becomes -30.0% for attack and -0.3% for attrition. Less attrition
// helps, so its colours are reversed. Zero values add no text, and new text follows what is
// already there after a comma.
TEST(UnitAdjusterTest, TheTextShowsEachChangeColouredByWhetherItHelps)
{
  // Without a text database the names show as their keys.
  const struct
  {
    const char* members;
    const char* before;
    const char* text;
  } cases[] = {
      {"", "", ""},
      {"attack = -0.3", "", "UA_ATTACK \xA7R-30.0%\xA7W"},
      {"attrition = -0.3", "", "UA_ATTRITION \xA7G-0.3%\xA7W"},
      {"attrition = 0.5", "", "UA_ATTRITION \xA7R+0.5%\xA7W"},
      // One decimal, a half away from zero.
      {"attrition = -0.05", "", "UA_ATTRITION \xA7G-0.1%\xA7W"},
      {"movement = 0.123", "", "UA_MOVEMENT \xA7G+12.3%\xA7W"},
      {"defence = 0.2", "night", "night, UA_DEFENCE \xA7G+20.0%\xA7W"},
  };
  for (const auto& c : cases)
  {
    CString text(c.before);
    Adjuster(c.members).BuildText(text);
    EXPECT_EQ(std::string(text.GetCharPtr()), c.text) << c.members;
  }

  CString text;
  // The table shows one change at a time; this one has two, and compares the joined text with a
  // stored file.
  Adjuster("attack = 0.1 defence = -0.05").BuildText(text);
  ExpectGolden("unit/adjuster_text.txt", std::string(text.GetCharPtr()));
}
