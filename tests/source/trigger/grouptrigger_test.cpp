/*
 * Checks the "and", "or" and "not" blocks, which hold other conditions and combine their answers.
 * The same tree is walked in five ways: for truth, for counting met conditions, for passing weight
 * to a computer player's strategy, for building an indented tooltip and for following
 * technologies. Blocks are read from text where the answer is enough. They are built by hand from
 * recording children where the test must see which children were reached and in what order.
 */
#include "trigger/grouptrigger.h"

#include "ai/aistrategy.h"
#include "source/trigger/triggertest_local.h"
#include "support/recordingtrigger.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
class GroupTriggerTest : public TriggerTestBase
{
protected:
  // The key must already be in the database, since the lookup is dereferenced. The members are
  // read into that shared technology, so its cost changes for everything that uses it; the empty
  // default adds no members.
  CTechnology& Technology(const char* key, const char* members = "")
  {
    CTechnology& technology = *CTechnologyDataBase::GetInstance()->GetTechnology(key);
    MakeReader(members)->ReadObject(technology);
    return technology;
  }
};

// A technology condition that records where the walk followed it.
class RecordingTechnology : public CTechnologyTrigger
{
public:
  RecordingTechnology(const CTechnology& technology, std::vector<std::string>& walked)
      : CTechnologyTrigger(technology), m_Walked(&walked)
  {
  }
  // The answer is fixed, so the result of a walk depends on the block around it, and an entry in
  // the list proves that the block followed this child.
  bool IsTrueForCountryScope(const CEventScope&, CRequirements&, CTechnology&) const override
  {
    m_Walked->push_back(GetTechnology().GetKey().GetString());
    return true;
  }

private:
  // Not owned: the caller's list has to outlive the trigger.
  std::vector<std::string>* m_Walked;
};

// A condition that records the province of its number with the weight it is asked to feed the strategy.
class WishingTrigger : public CTrigger
{
public:
  using Wishes = std::vector<std::pair<int32_t, int32_t>>;
  // The province serves only as a label that tells the children apart in the recorded list.
  WishingTrigger(int32_t province, Wishes& wishes) : m_Province(province), m_Wishes(&wishes) {}
  bool IsTrue(const CEventScope&) const override { return false; }
  CString& Describe(CString& out, const CEventScope&, bool, int32_t, bool) const override { return out; }
  void UpdateAIStrategy(CAIStrategy&, const CEventScope&, bool, int32_t weight) const override
  {
    m_Wishes->emplace_back(m_Province, weight);
  }

private:
  int32_t m_Province;
  // Points at the caller's list, which is written to from a const method and must outlive the
  // trigger.
  Wishes* m_Wishes;
};

TEST_F(GroupTriggerTest, BlocksHoldAsTheirLogicSaysAndStopAtTheChildThatDecides)
{
  struct Case
  {
    const char* block;
    bool holds;
  };
  // An empty "and" or "not" holds, as no child speaks against it, while an empty "or" lacks the
  // one child it needs. "not" means none of its children, so a single true one breaks it. In the
  // last row the empty "and" is true, which makes the "or" true and the "not" false.
  const Case cases[] = {
      {"", true},
      {"and = { }", true},
      {"or = { }", false},
      {"not = { }", true},
      {"always = yes always = no", false},
      {"or = { always = no always = yes }", true},
      {"or = { always = no always = no }", false},
      {"not = { always = yes always = no }", false},
      {"not = { always = no always = no }", true},
      {"and = { always = yes not = { always = no } }", true},
      {"not = { or = { always = no and = { } } }", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Read(c.block)->IsTrue(m_Scope), c.holds) << c.block;

  std::vector<std::string> tested;
  CAndTrigger all;
  // AddChild returns the child just added as its base type. The cast is valid because that very
  // type was passed in.
  COrTrigger& any = static_cast<COrTrigger&>(all.AddChild(std::make_unique<COrTrigger>()));
  RecordingTrigger::AddConstant(any, "first", false, &tested);
  RecordingTrigger::AddConstant(any, "second", true, &tested);
  RecordingTrigger::AddConstant(any, "third", true, &tested);
  CNotTrigger& none = static_cast<CNotTrigger&>(all.AddChild(std::make_unique<CNotTrigger>()));
  RecordingTrigger::AddConstant(none, "fourth", true, &tested);
  RecordingTrigger::AddConstant(none, "fifth", false, &tested);
  RecordingTrigger::AddConstant(all, "sixth", true, &tested);
  EXPECT_FALSE(all.IsTrue(m_Scope));
  // "second" settles the "or", so "third" is not asked. "fourth" is true and breaks the "not", so
  // "fifth" is skipped, and the failed "not" ends the outer "and" before "sixth".
  EXPECT_EQ(tested, (std::vector<std::string>{"first", "second", "fourth"}));
}

TEST_F(GroupTriggerTest, CountingAddsTheChildrenAnOrAsOneAndANotInverted)
{
  struct Case
  {
    const char* block;
    int32_t trueCount;
    int32_t total;
  };
  // An "and" adds its children one by one: 1 + 0 + 2 met out of 1 + 1 + 2 gives 3 of 4. An "or" is
  // a single condition, even when empty. A "not" counts its unmet children: in the last row the
  // inner "not" gives 0 of 1 and the "or" 0 of 1, so the outer one turns 0 of 2 into 2 of 2.
  const Case cases[] = {
      {"", 0, 0},
      {"or = { }", 0, 1},
      {"always = yes always = no and = { always = yes always = yes }", 3, 4},
      {"or = { always = no always = yes always = no }", 1, 1},
      {"not = { always = yes always = no }", 1, 2},
      {"not = { not = { always = yes } or = { always = no } }", 2, 2},
  };
  for (const Case& c : cases)
  {
    // Both counters are handed in by reference, so each row needs its own pair starting at zero.
    int32_t trueCount = 0;
    int32_t total = 0;
    Read(c.block)->CountTrue(m_Scope, trueCount, total);
    EXPECT_EQ(trueCount, c.trueCount) << c.block;
    EXPECT_EQ(total, c.total) << c.block;
  }
}

TEST_F(GroupTriggerTest, AnOrSharesTheWeightAmongItsChildrenAndANotPassesNothing)
{
  struct Case
  {
    int32_t children;
    int32_t weight;
    int32_t share;
  };
  // The share is the weight divided by the number of children without the remainder, but at least
  // 1: 200 / 3 gives 66, 2 / 3 would give 0 and becomes 1, and -5 / 2 is raised to 1 as well.
  for (const Case& c : {Case{3, 200, 66}, Case{3, 2, 1}, Case{2, -5, 1}, Case{1, 600, 600}})
  {
    WishingTrigger::Wishes wishes;
    CAndTrigger block;
    auto& any = static_cast<COrTrigger&>(block.AddChild(std::make_unique<COrTrigger>()));
    for (int32_t child = 0; child < c.children; ++child)
      any.AddChild(std::make_unique<WishingTrigger>(child + 1, wishes));
    auto& none = static_cast<CNotTrigger&>(block.AddChild(std::make_unique<CNotTrigger>()));
    // Label 9 must not turn up in the list, since a "not" passes nothing on.
    none.AddChild(std::make_unique<WishingTrigger>(9, wishes));
    // An "or" without children has nothing to divide the weight by and must be passed over without
    // a wish.
    block.AddChild(std::make_unique<COrTrigger>());
    block.AddChild(std::make_unique<WishingTrigger>(7, wishes));
    CAIStrategy strategy(m_Aaa);
    block.UpdateAIStrategy(strategy, m_Scope, false, c.weight);
    // Fatal, because the loop and back() below read entries that must exist. The extra one is
    // label 7, the direct child of the "and".
    ASSERT_EQ(wishes.size(), static_cast<size_t>(c.children + 1));
    for (int32_t child = 0; child < c.children; ++child)
    {
      EXPECT_EQ(wishes[static_cast<size_t>(child)].first, child + 1);
      EXPECT_EQ(wishes[static_cast<size_t>(child)].second, c.share) << c.weight;
    }
    EXPECT_EQ(wishes.back().first, 7);
    EXPECT_EQ(wishes.back().second, c.weight) << "an \"and\" passes the weight on whole";
  }
}

TEST_F(GroupTriggerTest, ANestedTooltipLaysOutHeadersIndentsAndNegations)
{
  CAndTrigger block;
  RecordingTrigger::AddConstant(block, "K", true);
  auto& any = static_cast<COrTrigger&>(block.AddChild(std::make_unique<COrTrigger>()));
  RecordingTrigger::AddConstant(any, "L", true);
  RecordingTrigger::AddConstant(any, "M", false);
  auto& none = static_cast<CNotTrigger&>(block.AddChild(std::make_unique<CNotTrigger>()));
  RecordingTrigger::AddConstant(none, "N", false);
  // The outermost "and" has no header here, so its children start at the margin, and the children
  // of the "or" are indented by three blanks. The "or" is green although M is red, because L is
  // enough. N is false, so its negated line "not N" is green.
  EXPECT_EQ(Description(block, m_Scope), "(\xA7G*\xA7!)K\n"
                                         "(\xA7G*\xA7!)one of:\n"
                                         "   (\xA7G*\xA7!)L\n"
                                         "   (\xA7R*\xA7!)M\n"
                                         "(\xA7G*\xA7!)not N\n");

  // Only the outermost "and" loses its header. The two nested ones each print "all of:" and go
  // three blanks deeper, and the failing Q turns both headers red while P stays green.
  CAndTrigger outer;
  auto& inner = static_cast<CAndTrigger&>(outer.AddChild(std::make_unique<CAndTrigger>()));
  auto& nested = static_cast<CAndTrigger&>(inner.AddChild(std::make_unique<CAndTrigger>()));
  RecordingTrigger::AddConstant(nested, "P", true);
  RecordingTrigger::AddConstant(nested, "Q", false);
  EXPECT_EQ(Description(outer, m_Scope), "(\xA7R*\xA7!)all of:\n"
                                         "   (\xA7R*\xA7!)all of:\n"
                                         "      (\xA7G*\xA7!)P\n"
                                         "      (\xA7R*\xA7!)Q\n");

  // Under "not" the headers swap; a second "not" restores the positive keys and headers.
  EXPECT_EQ(Description(*Read("not = { and = { tag = AAA } or = { always = yes } }"), m_Scope),
            "(\xA7R*\xA7!)one of:\n"
            "   (\xA7R*\xA7!)is not\xA7Y" +
                std::string(m_Aaa.GetName().GetCharPtr()) +
                "\xA7W\n"
                "(\xA7R*\xA7!)all of:\n"
                "   (\xA7R*\xA7!)never\n");
  // Two negations cancel out, for the wording as well as for the status.
  EXPECT_EQ(Description(*Read("not = { not = { or = { always = yes } } }"), m_Scope),
            "(\xA7G*\xA7!)one of:\n   (\xA7G*\xA7!)always\n");

  // Without status every line starts with one blank.
  CString out;
  // Called directly with status off, the outermost header is printed too. The indent is one blank
  // plus three for each level, so K has four blanks and L seven.
  EXPECT_EQ(std::string(block.FormatDescription(out, m_Scope, false, 0, false).GetCharPtr()),
            " all of:\n"
            "    K\n"
            "    one of:\n"
            "       L\n"
            "       M\n"
            "    not N\n");
}

TEST_F(GroupTriggerTest, TheTechnologyWalkFollowsOnlyTheCheaperAlternativeAndStopsANotAtATechnology)
{
  // Both technologies take the same time, so only the cost sets them apart. The dearer one is
  // added first, which shows that the choice does not simply fall on the first child.
  CTechnology& dear = Technology("radar", "cost = 3 time = 100");
  CTechnology& cheap = Technology("rockets", "cost = 2 time = 100");
  // Handed to the walk as the technology being examined; it is not a child of any block here.
  CTechnology& examined = *CTechnologyDataBase::GetInstance()->AddTechnology("examined");
  std::vector<std::string> walked;
  std::vector<std::string> tested;
  CRequirements requirements;

  COrTrigger any;
  any.AddChild(std::make_unique<RecordingTechnology>(dear, walked));
  any.AddChild(std::make_unique<RecordingTechnology>(cheap, walked));
  RecordingTrigger::AddConstant(any, "other", false, &tested);
  // A scope made without arguments has no country, which is what makes the plain conditions below
  // count as met without being tested.
  EXPECT_TRUE(any.IsTrueForCountryScope(CEventScope(), requirements, examined));
  EXPECT_EQ(walked, std::vector<std::string>{"rockets"});
  EXPECT_TRUE(tested.empty()) << "on the scope without a country a leaf counts as met unasked";

  // A technology of no cost gives way to the next whatever that one costs.
  walked.clear();
  CTechnology& free = *CTechnologyDataBase::GetInstance()->AddTechnology("free");
  MakeReader("cost = 0")->ReadObject(free);
  COrTrigger zero;
  zero.AddChild(std::make_unique<RecordingTechnology>(free, walked));
  zero.AddChild(std::make_unique<RecordingTechnology>(dear, walked));
  zero.IsTrueForCountryScope(CEventScope(), requirements, examined);
  EXPECT_EQ(walked, std::vector<std::string>{"radar"});

  // Without a technology child an "or" is met when another child is; an empty one is not.
  EXPECT_TRUE(Read("or = { always = no }")->IsTrueForCountryScope(CEventScope(), requirements, examined));
  EXPECT_FALSE(Read("or = { }")->IsTrueForCountryScope(CEventScope(), requirements, examined));

  walked.clear();
  CNotTrigger none;
  none.AddChild(std::make_unique<RecordingTechnology>(cheap, walked));
  RecordingTrigger::AddConstant(none, "after", true);
  // The walk stops at the technology with a positive answer. Had it gone on, "after" would have
  // counted as met and made the "not" fail.
  EXPECT_TRUE(none.IsTrueForCountryScope(CEventScope(), requirements, examined));
  EXPECT_TRUE(walked.empty()) << "the technology child is not followed";
  CNotTrigger before;
  RecordingTrigger::AddConstant(before, "before", true);
  before.AddChild(std::make_unique<RecordingTechnology>(cheap, walked));
  // With the order reversed, the plain condition is reached first, counts as met and breaks the
  // "not". The order of the children therefore decides the result.
  EXPECT_FALSE(before.IsTrueForCountryScope(CEventScope(), requirements, examined));
  // The same list went through the walks above, and none of them entered a requirement.
  EXPECT_TRUE(requirements.empty());
}
} // namespace
