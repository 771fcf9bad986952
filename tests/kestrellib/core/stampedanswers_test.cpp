/*
 * Exercises a table of kept answers with callables that count their own calls, so a kept answer
 * can be told from a fresh one by its value. One table is first taken through Get, Forget, Grow
 * and Reset; another then runs a one-byte stamp round its whole range. The last test builds an
 * answer in steps through Keep and reads it back with Get.
 */
#include "core/stampedanswers.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
// Each ask counts itself and answers with the count: a kept answer shows as an unchanged count.
struct SCountingAsk
{
  int32_t& asked;
  int32_t operator()() const { return ++asked; }
};
} // namespace

TEST(StampedAnswersTest, AnAnswerIsAskedOnceUntilTheNextStampOrAReset)
{
  TStampedAnswers<int32_t> answers;
  answers.Reset(4);
  int32_t asked = 0;
  const SCountingAsk ask{asked};
  EXPECT_EQ(answers.Get(1, ask), 1);
  EXPECT_EQ(answers.Get(1, ask), 1) << "kept";
  EXPECT_EQ(answers.Get(2, ask), 2) << "each index its own";
  answers.Forget();
  EXPECT_EQ(answers.Get(1, ask), 3) << "forgotten by the new stamp";
  answers.Grow(9);
  EXPECT_EQ(answers.Size(), 9u);
  EXPECT_EQ(answers.Get(1, ask), 3) << "kept across a growth";
  EXPECT_EQ(answers.Get(8, ask), 4) << "the new room knows nothing";
  answers.Grow(2);
  EXPECT_EQ(answers.Size(), 9u) << "never shrinks";
  answers.Reset(9);
  // The size is already 9, so the step from 4 to 5 comes from the forgetting and not from a change
  // of size.
  EXPECT_EQ(answers.Get(1, ask), 5) << "a reset forgets as a new stamp does";
}

// With a one-byte stamp, 255 new stamps bring it round to the stamp an old answer was marked with.
TEST(StampedAnswersTest, AnAnswerFromBeforeTheStampsWrapIsAskedAgain)
{
  TStampedAnswers<bool, uint8_t> answers;
  answers.Reset(2);
  int32_t asked = 0;
  // Odd calls answer true and even ones false, so a stale true at index 0 can't pass for the
  // second call's answer.
  const auto ask = [&asked] { return ++asked % 2 == 1; };
  EXPECT_TRUE(answers.Get(0, ask));
  for (int32_t stamp = 0; stamp < 255; ++stamp)
    answers.Forget();
  EXPECT_FALSE(answers.Get(0, ask)) << "asked again after the wrap";
  EXPECT_EQ(asked, 2);
  for (int32_t stamp = 0; stamp < 255; ++stamp)
  {
    answers.Forget();
    const bool answer = answers.Get(1, ask);
    ASSERT_EQ(answer, asked % 2 == 1) << "stamp " << stamp;
  }
  // Two calls before this loop and 255 within it.
  EXPECT_EQ(asked, 257) << "once for every stamp";
}

TEST(StampedAnswersTest, AnAnswerBuiltInStepsStartsFromTheDefaultAfterEachNewStamp)
{
  TStampedAnswers<int32_t> answers;
  answers.Reset(3);
  for (int32_t round = 0; round < 3; ++round)
  {
    const auto [first, made] = answers.Keep(2);
    EXPECT_TRUE(made) << round;
    EXPECT_EQ(*first, 0) << "the default, whatever the last stamp's answer, round " << round;
    *first += 5 + round;
    const auto [again, madeAgain] = answers.Keep(2);
    EXPECT_FALSE(madeAgain) << round;
    EXPECT_EQ(again, first) << round;
    // Reaching the callable would give -1; the rounds expect 5, 6 and 7.
    EXPECT_EQ(answers.Get(2, [] { return -1; }), 5 + round) << "the kept answer, not asked again";
    answers.Forget();
  }
}
