/*
 * Tests three generators: the shared one reached through free functions, the self-contained
 * CSimpleRandom, and the small SQuickRandom. The first two yield the same sequence for the same
 * seed, so CSimpleRandom serves as the reference for the shared one. A position is a seed and a
 * draw count, and restoring it must continue the sequence exactly. For the shared generator,
 * SetRandomSeed names the seed and clears the count, and SeedRandom or RestoreRandomState has to
 * follow before the next draw.
 */
#include "core/assert.h"
#include "core/log.h"
#include "core/random.h"
#include "core/string.h"

#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace
{
class GameRandomTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ResetAssertSites();
    DisableRandomLog();
  }
  void TearDown() override { DisableRandomLog(); }

  RecordingLog m_Log;
  // A live view of the log's lines. m_Log must stay declared before it, since members are
  // initialised in declaration order.
  const std::vector<SLoggedLine>& m_Lines = m_Log.Lines();
};
} // namespace

TEST(MersenneTest, KnownSequences)
{
  struct Case
  {
    int32_t seed;
    int32_t first[3];
  };
  const Case cases[] = {{5489, {31526908, 1465395198, 1404365412}},
                        {1, {462010977, 662441838, 297443654}},
                        {0, {503881347, 1420691967, 1095544862}}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.seed);
    CSimpleRandom simple;
    simple.Seed(c.seed);
    SetRandomSeed(c.seed);
    SeedRandom();
    // The two generators are drawn in step, so both must give the table's value at the same
    // position.
    for (const int32_t expected : c.first)
    {
      EXPECT_EQ(simple.GetInteger(), expected);
      EXPECT_EQ(NextRandom(KESTREL_RANDOM_LOCATION), expected);
    }
  }
  // An all-zero state stays zero through regeneration.
  SMersenneState zero;
  EXPECT_EQ(zero.Draw(), 0);
  EXPECT_EQ(zero.Draw(), 0);
}

TEST(MersenneTest, OutputsNeverNegativeAndDerivedValuesInRange)
{
  for (const int32_t seed : {0, 1, -1, 5489, INT32_MIN, INT32_MAX, 123456789})
  {
    CSimpleRandom random;
    random.Seed(seed);
    // 5000 draws go through the 624-word state eight times, so regenerated words are tested as
    // well.
    for (int i = 0; i < 5000; ++i)
    {
      const int32_t draw = random.GetInteger();
      ASSERT_GE(draw, 0);
      const float number = RandomToFloat(draw);
      ASSERT_GE(number, 0.0f);
      ASSERT_LE(number, 1.0f);
      // The fraction is the draw's remainder by 1000, in thousandths: 31526908 gives 0.908.
      ASSERT_EQ(CFixedPoint::RandomFraction(draw).GetRaw(), draw % 1000);
    }
  }
  EXPECT_EQ(RandomToFloat(0), 0.0f);
  // Floats just below 2^31 are 128 apart. 2147483584 is 2^31 - 64, exactly halfway, and rounds up
  // to 2^31, so the result is 1; one less rounds down and stays below 1. The range therefore
  // includes 1.0 itself.
  EXPECT_EQ(RandomToFloat(2147483584), 1.0f);
  EXPECT_EQ(RandomToFloat(INT32_MAX), 1.0f);
  EXPECT_LT(RandomToFloat(2147483583), 1.0f);

  CSimpleRandom a;
  CSimpleRandom b;
  a.Seed(77);
  b.Seed(77);
  // b supplies the raw integers that a's derived forms must be made from, one for one.
  const int32_t draw = b.GetInteger();
  EXPECT_EQ(a.GetFixedPoint().GetRaw(), draw % 1000);
  EXPECT_EQ(a.GetNumber(), RandomToFloat(b.GetInteger()));
}

TEST_F(GameRandomTest, RestoringAPositionReproducesTheSequence)
{
  // The state holds 624 words, so these counts stop just before, at and just after the end of a
  // block, and several blocks on.
  for (const int32_t count : {0, 1, 623, 624, 625, 1500, 5000})
  {
    SCOPED_TRACE(count);
    SetRandomSeed(20240611);
    SeedRandom();
    for (int32_t i = 0; i < count; ++i)
      NextRandom(KESTREL_RANDOM_LOCATION);
    EXPECT_EQ(GetRandomCount(), count);
    std::vector<int32_t> expected;
    // 700 is more than one block, so the comparison crosses a regeneration from any starting
    // count.
    for (int i = 0; i < 700; ++i)
      expected.push_back(NextRandom(KESTREL_RANDOM_LOCATION));

    // Somewhere else entirely, then back to the saved position.
    SetRandomSeed(3);
    SeedRandom();
    NextRandom(KESTREL_RANDOM_LOCATION);
    SetRandomSeed(20240611);
    // Must come after SetRandomSeed, which sets the count to 0, and before RestoreRandomState,
    // which uses both values.
    SetRandomCount(count);
    RestoreRandomState();
    EXPECT_EQ(GetRandomSeed(), 20240611);
    EXPECT_EQ(GetRandomCount(), count);
    std::vector<int32_t> replayed;
    for (int i = 0; i < 700; ++i)
      replayed.push_back(NextRandom(KESTREL_RANDOM_LOCATION));
    EXPECT_EQ(replayed, expected);
    EXPECT_EQ(GetRandomCount(), count + 700);
  }
}

TEST(SimpleRandom, ItsPositionIsItsSeedAndDrawsAndRestoringItReproducesTheSequence)
{
  for (const uint32_t draws : {0u, 1u, 624u, 1500u})
  {
    SCOPED_TRACE(draws);
    CSimpleRandom random;
    random.Seed(-42);
    // Every kind of draw counts.
    for (uint32_t i = 0; i < draws; ++i)
    {
      if (i % 3 == 0)
        random.GetNumber();
      else if (i % 3 == 1)
        random.GetInteger();
      else
        random.GetFixedPoint();
    }
    EXPECT_EQ(random.GetSeed(), -42);
    EXPECT_EQ(random.GetDrawCount(), draws);
    CSimpleRandom restored;
    // Another seed and a draw give Restore an earlier state and count that it has to replace
    // completely.
    restored.Seed(9);
    restored.GetInteger();
    restored.Restore(random.GetSeed(), random.GetDrawCount());
    for (int i = 0; i < 700; ++i)
      ASSERT_EQ(restored.GetInteger(), random.GetInteger()) << i;
    EXPECT_EQ(restored.GetDrawCount(), draws + 700);
    random.Seed(5);
    EXPECT_EQ(random.GetDrawCount(), 0u) << "a new seed starts the count again";
  }
}

// A count no game reaches (from a save or a peer) is refused at once instead of being skipped through: the
// generator stands at its seed with a count of 0, on every machine alike.
TEST_F(GameRandomTest, ACountBeyondWhatAGameReachesIsRefused)
{
  SetRandomSeed(41);
  SeedRandom();
  const int32_t first = NextRandom(KESTREL_RANDOM_LOCATION);
  for (const int32_t count : {-1, INT32_MIN, -624})
  {
    SCOPED_TRACE(count);
    // Each round expects exactly one error line, so the line of the round before must go.
    m_Log.Clear();
    SetRandomSeed(41);
    SetRandomCount(count);
    EXPECT_FALSE(RestoreRandomState());
    EXPECT_EQ(GetRandomCount(), 0);
    EXPECT_EQ(NextRandom(KESTREL_RANDOM_LOCATION), first);
    const std::string line = "Random draw count " + std::to_string(count) +
                             " is beyond what a game reaches: the generator starts from its seed.";
    EXPECT_EQ(m_Log.TrimmedTexts(LOG_KESTREL_ERROR), std::vector<std::string>{line});
  }
  // A refusal does not last: a reachable count on the same seed is restored right after.
  SetRandomCount(1);
  EXPECT_TRUE(RestoreRandomState());
}

TEST_F(GameRandomTest, EveryKindOfDrawCountsAndAdvancesTheSameSequence)
{
  CSimpleRandom reference;
  reference.Seed(99);
  SetRandomSeed(99);
  SeedRandom();
  // One draw on each side per line keeps the two in step. The numbers passed along, 1 and 2 here,
  // do not affect the draw.
  EXPECT_EQ(NextRandom(KESTREL_RANDOM_LOCATION, 1, 2), reference.GetInteger());
  EXPECT_EQ(NextRandomFloat(0, 0), reference.GetNumber());
  EXPECT_EQ(NextRandomFrom(KESTREL_RANDOM_LOCATION).GetRaw(), reference.GetFixedPoint().GetRaw());
  EXPECT_EQ(RandomInteger(__FILE__, __LINE__), reference.GetInteger());
  EXPECT_EQ(RandomFloat(__FILE__, __LINE__), reference.GetNumber());
  EXPECT_EQ(RandomFixedPoint(__FILE__, __LINE__).GetRaw(), reference.GetFixedPoint().GetRaw());
  EXPECT_EQ(GetRandomCount(), 6);
  IncrementRandomCount();
  EXPECT_EQ(GetRandomCount(), 7);
  // Seeding again restarts the words but keeps the count.
  SeedRandom();
  EXPECT_EQ(GetRandomCount(), 7);
  // SetUp turned the random log off, so none of the draws above may leave a line.
  EXPECT_TRUE(m_Lines.empty());

  SetRandomModeFlag(true);
  EXPECT_TRUE(GetRandomModeFlag());
  SetRandomModeFlag(false);
  EXPECT_FALSE(GetRandomModeFlag());
}

TEST_F(GameRandomTest, RandomLogLines)
{
  SetRandomSeed(5489);
  SeedRandom();
  EnableRandomLog();
  NextRandom(KESTREL_RANDOM_LOCATION, 3, 4);
  NextRandomFloat(1, 2);
  NextRandomFrom(KESTREL_RANDOM_LOCATION);
  RandomInteger("source/military/combat.cpp", 77);
  RandomFloat("combat.cpp", 78);
  RandomFixedPoint("combat", 79);
  DisableRandomLog();
  NextRandom(KESTREL_RANDOM_LOCATION);
  // Six logged draws and one after the log was turned off: counting does not depend on logging.
  EXPECT_EQ(GetRandomCount(), 7);

  ASSERT_EQ(m_Lines.size(), 6u);
  for (const SLoggedLine& line : m_Lines)
    EXPECT_EQ(line.category, LOG_RANDOM);
  EXPECT_EQ(m_Lines[0].file, "random");
  EXPECT_EQ(m_Lines[0].text, ":3 4 31526908\n");
  EXPECT_EQ(m_Lines[1].text, "Random called from 1 2 0.682378\n");
  // 1404365412 is the third draw of seed 5489, and its remainder 412 by 1000 prints as 0.412.
  EXPECT_EQ(m_Lines[2].text, "Random called from 0 0 0.412\n");
  EXPECT_EQ(m_Lines[3].file, "combat");
  EXPECT_EQ(m_Lines[3].line, 77);
  // rfind from position 0 can match at the start alone, so this tests a prefix and leaves the
  // number after it open.
  EXPECT_EQ(m_Lines[3].text.rfind("Int Random: ", 0), 0u);
  EXPECT_EQ(m_Lines[4].text.rfind("Float Random: ", 0), 0u);
  EXPECT_EQ(m_Lines[5].line, 79);
  EXPECT_EQ(m_Lines[5].text.rfind("Fixed Random: ", 0), 0u);
  EXPECT_EQ(CString(RandomLocation("source/military/combat.cpp", 12)).GetString(), "combat 12");
}

TEST_F(GameRandomTest, ADrawOffTheMainThreadAssertsAndStillDraws)
{
  SetRandomSeed(5489);
  SeedRandom();
  // Draws are not negative, so a remaining -1 would show that the worker stored none.
  int32_t drawn = -1;
  std::thread worker([&drawn] { drawn = NextRandom(KESTREL_RANDOM_LOCATION); });
  worker.join();
  EXPECT_EQ(drawn, 31526908);
  EXPECT_EQ(GetRandomCount(), 1);
  // The report is the assertion text (plus "CALL_STACK" without a debugger).
  ASSERT_GE(m_Lines.size(), 1u);
  EXPECT_EQ(m_Lines[0].category, LOG_KESTREL_ERROR);
  EXPECT_NE(m_Lines[0].text.find("Assertion:"), std::string::npos);
  EXPECT_NE(m_Lines[0].text.find("IsMainThread()"), std::string::npos);
  // The main thread itself draws without a report.
  const size_t reported = m_Lines.size();
  NextRandom(KESTREL_RANDOM_LOCATION);
  // Compared with the size taken before the draw, because the assertion may have left more than
  // one line.
  EXPECT_EQ(m_Lines.size(), reported);
}

TEST(QuickRandomTest, StepsAndRange)
{
  SQuickRandom random;
  EXPECT_EQ(random.state, 1u);
  EXPECT_EQ(NextQuickRandom(random), 1361955u);
  EXPECT_EQ(random.state, 3357800067u);
  EXPECT_EQ(NextQuickRandom(random), 207579012u);
  EXPECT_EQ(random.state, 3884216597u);
  EXPECT_EQ(NextQuickRandom(random), 628145516u);
  EXPECT_EQ(random.state, 1030492215u);
  SQuickRandom other;
  // 1361955, the first draw from state 1, leaves the remainder 955 by 1000, and the fraction costs
  // one step like a plain draw.
  EXPECT_EQ(NextQuickRandomFraction(other).GetRaw(), 955);
  EXPECT_EQ(other.state, 3357800067u);
  for (int i = 0; i < 100000; ++i)
  {
    // The bound is 2^30 - 1. Each round takes two steps, one for the plain draw and one for the
    // fraction.
    ASSERT_LE(NextQuickRandom(random), 1073741823u);
    const int32_t fraction = NextQuickRandomFraction(random).GetRaw();
    ASSERT_GE(fraction, 0);
    ASSERT_LE(fraction, 999);
  }
}
