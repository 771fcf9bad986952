/*
 * Parses small script blocks and compares the day count, the evaluated value, the chance to happen
 * and the tooltip with exact results. Amounts are checked as raw fixed-point numbers, in which
 * 1000 is one, and chances as the bits of a float. The reading tests need no world. The others
 * take the fixture's two countries, set relations or prestige on BBB where a case needs them, and
 * evaluate with a scope that names AAA as THIS and BBB as FROM.
 */
#include "events/meantimetohappen.h"

#include "country/country.h"
#include "log/logcategories.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/recordinglog.h"
#include "support/recordingtrigger.h"
#include "support/scopedtexts.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Each call parses into a new block, so no case sees days or modifiers left by another. The type
// defaults to the plain block and is named only where the AI chance is wanted.
template <typename Block = CMeanTimeToHappen> Block Read(const std::string& text)
{
  Block block;
  MakeReader(text)->ReadObject(block);
  return block;
}

// AAA is THIS, BBB is FROM.
class MeanTimeToHappenTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // A failed assertion here is fatal, so the test body does not run against a world without
    // defines.
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    MakeCountryTable({"AAA", "BBB"});
    m_Scope.country = CCountryTag::Find("AAA");
    m_Scope.fromCountry = CCountryTag::Find("BBB");
  }
  void TearDown() override
  {
    // Countries and game state go first, then the table that listed them, then the defines and the
    // file system they were loaded through: the reverse of SetUp.
    ResetEveryCountryAndDestroyGameState();
    CCountryDataBase::DestroyInstance();
    DestroyDefines();
    VirtualFileSystem::Shutdown();
  }
  static CCountry& From() { return *CCountryTag::Find("BBB").GetCountry(); }

  CEventScope m_Scope;
};

TEST(MeanTimeToHappenReadingTest, TheDayKeysScaleTheLastOneWinsAndUnknownKeysAreSkippedWhole)
{
  struct SCase
  {
    const char* text;
    int32_t days;
  };
  // A key overwrites the day count instead of adding to it: "days = 7 months = 1" gives 30, not
  // 37. A month counts 30 days and a year 365. Ten million years would be 3,650,000,000 days, more
  // than an int32_t holds, so the result stops at the limit of its sign instead of wrapping.
  const std::vector<SCase> cases = {
      {"", 1},
      {"months = 2", 60},
      {"years = 1", 365},
      {"factor = 5", 5},
      {"days = 7 months = 1", 30},
      {"years = 2 days = 7", 7},
      {"years = 10000000", std::numeric_limits<int32_t>::max()},
      {"years = -10000000", std::numeric_limits<int32_t>::min()},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(Read(c.text).GetDays(), c.days) << c.text;

  // The unknown block holds a day count and a modifier of its own. If only its key were skipped,
  // the days would become 99 and a second modifier would appear.
  RecordingLog log({LOG_ERROR});
  const CMeanTimeToHappen block = Read("days = 3\n"
                                       "weeks = { days = 99 modifier = { factor = 2 } }\n"
                                       "modifier = { factor = 0.5 }\n");
  EXPECT_EQ(log.TrimmedTexts(LOG_ERROR),
            (std::vector<std::string>{"unknown command 'weeks' for MTTH in file test.txt - line 2"}));
  EXPECT_EQ(block.GetDays(), 3) << "nothing of the unknown block spills into the block";
  ASSERT_EQ(block.GetModifiers().size(), 1u);
  EXPECT_EQ(block.GetModifiers()[0]->GetFactor(), CFixedPoint::FromRaw(500));
}

TEST(MeanTimeToHappenReadingTest, AModifierReadsItsFactorValueAndPercentAndHandsTheRestToTheConditions)
{
  // Of the four keys in the first modifier only "always" is a condition, hence the single child.
  // The second one shows the defaults: a factor of one and no value.
  const CMeanTimeToHappen block = Read("modifier = { factor = 2.5 value = relation_value percent = no always = no }\n"
                                       "modifier = { percent = yes }\n");
  ASSERT_EQ(block.GetModifiers().size(), 2u);
  const CMTTHModifier& first = *block.GetModifiers()[0];
  EXPECT_EQ(first.GetFactor(), CFixedPoint::FromRaw(2500));
  EXPECT_EQ(first.GetValueKind(), KEYWORD_RELATION_VALUE);
  EXPECT_EQ(first.GetValueText(), CString("relation_value"));
  EXPECT_FALSE(first.IsPercent());
  EXPECT_EQ(first.GetChildren().size(), 1u);
  const CMTTHModifier& second = *block.GetModifiers()[1];
  EXPECT_EQ(second.GetFactor(), CFixedPoint::One());
  EXPECT_FALSE(second.HasValue());
  EXPECT_TRUE(second.IsPercent());
}

TEST_F(MeanTimeToHappenTest, EvaluateMultipliesByHoldingFactorsAndAddsValuesFromZero)
{
  From().GetRelation(m_Scope.country).SetValue(CFixedPoint(50));
  From().GetRelation(m_Scope.country).SetThreat(CFixedPoint(-20));
  From().SetPrestige(CFixedPoint(30));
  struct SCase
  {
    const char* text;
    int32_t raw;
  };
  // One modifier with a value is enough to make the sum start at 0 and leave the days out, even if
  // its condition fails. Prestige 30 plus threat -20 * 0.5 gives 20, raw 20000. A plain factor
  // multiplies what stands so far: 50 * 1.5 = 75. Negative results end at 0 and huge ones at the
  // largest raw number.
  const std::vector<SCase> cases = {
      {"days = 30", 30000},
      {"days = 30 modifier = { factor = 0.5 }", 15000},
      {"days = 30 modifier = { factor = 0.5 } modifier = { factor = 3 }", 45000},
      {"days = 30 modifier = { factor = 0.5 always = no }", 30000},
      {"days = 30 modifier = { factor = 2 value = relation_value }", 100000},
      {"days = 30 modifier = { value = prestige_value } modifier = { value = threat_value factor = 0.5 }", 20000},
      {"days = 30 modifier = { value = relation_value always = no }", 0},
      {"days = 30 modifier = { value = relation_value } modifier = { factor = 1.5 }", 75000},
      {"days = 30 modifier = { value = threat_value }", 0},
      {"days = -5", 0},
      {"years = 10000000", std::numeric_limits<int32_t>::max()},
      {"years = 10000000 modifier = { factor = 3 }", std::numeric_limits<int32_t>::max()},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(Read(c.text).Evaluate(m_Scope).GetRaw(), c.raw) << c.text;
}

// The chance is 1 - 2^(-days / mean), where the mean is the block's days times the factors that
// hold. With a mean of 30, one day gives 1 - 2^(-1/30), about 0.0228, and thirty days give one
// half. A mean of 0 is certain, and exactly -1 means never.
TEST_F(MeanTimeToHappenTest, TheHappenChanceIsAHalfLifeOfTheDaysTimesEveryHoldingFactor)
{
  From().GetRelation(m_Scope.country).SetValue(CFixedPoint(50));
  struct SCase
  {
    const char* text;
    int32_t days;
    uint32_t bits;
  };
  // The engine's own exponential and logarithm give these bits on every machine.
  const std::vector<SCase> cases = {
      {"", 1, 0x3f000000},                                                  // 0.5
      {"days = 30", 1, 0x3cbb1b00},                                         // about 0.022840
      {"days = 30", 30, 0x3efffffc},                                        // 0.5 less the single steps' rounding
      {"days = 30 modifier = { factor = 0 }", 1, 0x3f800000},               // 1
      {"days = -1", 1, 0x00000000},                                         // never
      {"days = 2 modifier = { factor = -0.5 }", 1, 0x00000000},             // exactly -1 again
      {"days = -3", 1, 0x3f800000},                                         // below 0: always
      {"days = 30 modifier = { value = relation_value }", 1, 0x3cbb1b00},   // the value plays no part
      {"days = 15 modifier = { value = relation_value factor = 2 }", 1, 0x3cbb1b00},
      {"days = 15 modifier = { factor = 2 always = no }", 1, 0x3d38f800},
  };
  // Comparing bits demands the very same float and also tells 0 from minus 0. The message prints
  // the value as a number, since the bits are hard to read.
  for (const SCase& c : cases)
    EXPECT_EQ(std::bit_cast<uint32_t>(Read(c.text).GetHappenChance(m_Scope, c.days)), c.bits)
        << c.text << " over " << c.days << ": " << Read(c.text).GetHappenChance(m_Scope, c.days);
}

TEST_F(MeanTimeToHappenTest, TheAIChanceIsTheEvaluationTimesTheFloatFactorAndNeverNegative)
{
  struct SCase
  {
    const char* text;
    float chance;
  };
  // Here "factor" is a float of its own and does not set the days, so 0.25 survives and the last
  // case is 4 * 0.5 * 1.5 = 3. Without a day key the count is 1, which leaves the factor alone.
  const std::vector<SCase> cases = {
      {"factor = 10", 10.0f},
      {"factor = 10 modifier = { factor = 0.5 }", 5.0f},
      {"factor = 0.25", 0.25f},
      {"factor = -2", 0.0f},
      {"days = 4 modifier = { factor = 0.5 } factor = 1.5", 3.0f},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(Read<CAIMTTHChance>(c.text).GetChance(m_Scope), c.chance) << c.text;
}

TEST_F(MeanTimeToHappenTest, TheTooltipListsTheValuesThenTheConditionModifiersWithTheirChange)
{
  const ScopedTexts texts("relation_value;Relations;\nALWAYS_TRUE;Always;\nALWAYS_FALSE;Never ever;\n"
                          "AAA;Aland;\nBBB;Borduria;\n");
  From().GetRelation(m_Scope.country).SetValue(CFixedPoint(-12));
  const CMeanTimeToHappen block = Read("modifier = { factor = 0.5 always = yes }\n"
                                       "modifier = { value = relation_value factor = 1 }\n"
                                       "modifier = { factor = 2.5 percent = no always = no }\n"
                                       "modifier = { factor = 3 }\n");
  // The value line comes first although its modifier is second in the text, and the last modifier
  // has no condition and gets no line. The star is green when the condition holds and red when it
  // fails; a failing modifier is still listed. A factor of 0.5 reads as -50.0%, while "percent =
  // no" shows the plain 2.50. The colour letter after \xA7 must not be a hexadecimal digit, or the
  // compiler would take it into the escape.
  EXPECT_EQ(std::string(block.GetModifierTooltip(m_Scope).GetCharPtr()),
            "Relations\xA7YBBB/AAA\xA7W: \xA7R-12.00\xA7W\n"
            "\n"
            "(\xA7G*\xA7W) \xA7R*-50.0%\xA7W : Always\n"
            "(\xA7R*\xA7W) \xA7G*2.50\xA7W : Never ever\n");
}
} // namespace
