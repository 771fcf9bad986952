/*
 * Checks the shared base of the conditions: how each family reads its value from a script token,
 * how "this" and "from" resolve through the root scope, and how one condition is described,
 * negated and counted. Families that leave the test and the text open are tried through a small
 * template that fills both in. The rest goes through blocks read from text or filled with
 * recording triggers, so that the block's handling of its children is covered along with the
 * conditions.
 */
#include "trigger/trigger.h"

#include "script/keywords.h"
#include "source/trigger/triggertest_local.h"
#include "support/recordingtrigger.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
class TriggerTest : public TriggerTestBase
{
};

// A family member that shows its value; the families define neither test nor text.
template <typename Family> class Probe : public Family
{
public:
  // These two overrides make the class concrete, so that it can be created; their results are not
  // examined.
  bool IsTrue(const CEventScope&) const override { return true; }
  CString& Describe(CString& out, const CEventScope&, bool, int32_t, bool) const override { return out; }
  // The "this->" is required: the base depends on the template parameter, and a bare GetValue
  // would not be looked up in it.
  auto Value() const { return this->GetValue(); }
};

template <typename Family> std::unique_ptr<Probe<Family>> ReadProbe(const ScriptToken& token)
{
  auto probe = std::make_unique<Probe<Family>>();
  probe->ReadValue(token);
  return probe;
}

// Builds a plain text token. A word such as "this" or "yes" made this way is no keyword, which
// several checks below depend on.
ScriptToken Word(const char* text) { return ScriptToken(TOKEN_STRING, text); }

TEST_F(TriggerTest, TheFamiliesReadTheirValuesAndTheScopeWords)
{
  // Raw fixed-point values are thousandths, so 2.5 is 2500 and -0.5 is -500.
  EXPECT_EQ(ReadProbe<CValueTrigger>(ScriptToken(TOKEN_DECIMAL, "2.5"))->Value(), CFixedPoint::FromRaw(2500));
  EXPECT_EQ(ReadProbe<CValueTrigger>(ScriptToken(TOKEN_DECIMAL, "-0.5"))->Value(), CFixedPoint::FromRaw(-500));
  EXPECT_EQ(ReadProbe<CValueTrigger>(ScriptToken(KEYWORD_THIS, "this"))->IsThis(), false) << "no scope word";

  EXPECT_EQ(ReadProbe<CIntTrigger>(ScriptToken(TOKEN_INTEGER, "17"))->Value(), 17);
  EXPECT_EQ(ReadProbe<CIntTrigger>(Word("12ab"))->Value(), 12) << "the digits before the letters";
  EXPECT_EQ(ReadProbe<CIntTrigger>(Word("many"))->Value(), 0);
  const auto thisInt = ReadProbe<CIntTrigger>(ScriptToken(KEYWORD_THIS, "this"));
  EXPECT_TRUE(thisInt->IsThis());
  EXPECT_FALSE(thisInt->IsFrom());
  // A scope word leaves the number at 0, so a condition that takes no notice of scope words
  // compares with 0.
  EXPECT_EQ(thisInt->Value(), 0);
  EXPECT_TRUE(ReadProbe<CIntTrigger>(ScriptToken(KEYWORD_FROM, "from"))->IsFrom());
  EXPECT_FALSE(ReadProbe<CIntTrigger>(Word("this"))->IsThis()) << "only the bare keyword";

  EXPECT_TRUE(ReadProbe<CBoolTrigger>(ScriptToken(KEYWORD_YES, "yes"))->Value());
  EXPECT_FALSE(ReadProbe<CBoolTrigger>(ScriptToken(KEYWORD_NO, "no"))->Value());
  EXPECT_FALSE(ReadProbe<CBoolTrigger>(Word("true"))->Value());
  EXPECT_FALSE(ReadProbe<CBoolTrigger>(Word("yes"))->Value()) << "a text is no keyword";

  EXPECT_EQ(ReadProbe<CStringTrigger>(Word("Some Text"))->Value(), CString("Some Text"));

  CTagTrigger tag;
  tag.ReadValue(Word("aaa"));
  EXPECT_EQ(tag.GetTag(), m_Aaa) << "tags are found in any letter case";
  CTagTrigger unknown;
  unknown.ReadValue(Word("ZZZ"));
  // An unknown tag is not an error here: it becomes the null tag, written "---".
  EXPECT_TRUE(unknown.GetTag().IsNull());
  EXPECT_STREQ(unknown.GetTag().GetTag(), "---");
  CTagTrigger from;
  from.ReadValue(ScriptToken(KEYWORD_FROM, "from"));
  EXPECT_TRUE(from.IsFrom());
  EXPECT_TRUE(from.GetTag().IsNull());
}

TEST_F(TriggerTest, TagComparesWithTheRootsStoredCountryAndTheTargetFallsBackToTheProvinceOwner)
{
  const std::unique_ptr<CAndTrigger> isThis = Read("tag = this");
  const std::unique_ptr<CAndTrigger> isFrom = Read("tag = from");
  const std::unique_ptr<CAndTrigger> isBbb = Read("tag = BBB");
  const std::unique_ptr<CAndTrigger> isNobody = Read("tag = ---");

  CEventScope root;
  root.country = m_Aaa;
  root.fromCountry = m_Bbb;
  // The copy keeps the first scope as its root, so changing the copy's country leaves the country
  // that "this" refers to alone.
  CEventScope switched(root);
  switched.country = m_Bbb;
  EXPECT_TRUE(isThis->IsTrue(root));
  EXPECT_FALSE(isThis->IsTrue(switched)) << "the root's country, not the switched scope's";
  EXPECT_TRUE(isFrom->IsTrue(switched));
  EXPECT_TRUE(isBbb->IsTrue(switched));
  EXPECT_FALSE(isBbb->IsTrue(root));

  // A root with only a province: "tag = this" compares the stored empty tag, the target is the owner.
  CEventScope province;
  province.province = 2;
  CEventScope owner(province);
  owner.country = m_Bbb;
  // The root has a province but no stored country, so "this" is the empty tag and differs from
  // BBB. GetTargetTag, on the same scope, falls back to the owner of province 2 and gives BBB.
  EXPECT_FALSE(isThis->IsTrue(owner));
  // The unchecked cast relies on the text having held one "tag" condition, which is therefore
  // child 0.
  const auto& tag = static_cast<const CTagTrigger&>(*isThis->GetChildren()[0]);
  EXPECT_EQ(tag.GetTargetTag(owner), m_Bbb);
  EXPECT_EQ(static_cast<const CTagTrigger&>(*isFrom->GetChildren()[0]).GetTargetTag(switched), m_Bbb);
  EXPECT_EQ(static_cast<const CTagTrigger&>(*isBbb->GetChildren()[0]).GetTargetTag(root), m_Bbb);

  // An unknown tag holds only where the scope has no country.
  EXPECT_TRUE(isNobody->IsTrue(CEventScope()));
  EXPECT_FALSE(isNobody->IsTrue(root));
}

TEST_F(TriggerTest, AlwaysHoldsAsWrittenAndReadsFalseUnderNegation)
{
  struct Case
  {
    const char* block;
    bool holds;
    const char* text;
  };
  // A word other than "yes" reads as "no". Under negation both the result and the wording flip, so
  // "not = { always = no }" is described as "always" with the mark for holding.
  const Case cases[] = {
      {"always = yes", true, "(\xA7G*\xA7!)always\n"},
      {"always = no", false, "(\xA7R*\xA7!)never\n"},
      {"always = maybe", false, "(\xA7R*\xA7!)never\n"},
      {"not = { always = yes }", false, "(\xA7R*\xA7!)never\n"},
      {"not = { always = no }", true, "(\xA7G*\xA7!)always\n"},
  };
  for (const Case& c : cases)
  {
    const std::unique_ptr<CAndTrigger> block = Read(c.block);
    EXPECT_EQ(block->IsTrue(m_Scope), c.holds) << c.block;
    EXPECT_EQ(Description(*block, m_Scope), c.text) << c.block;
  }
}

TEST_F(TriggerTest, ALineIndentsThreeBlanksALevelAndShowsTheStatusInTheSenseShown)
{
  // The block has to outlive the two references below, which refer to children added to it.
  CAndTrigger block;
  const CTrigger& holds = RecordingTrigger::AddConstant(block, "holds", true);
  const CTrigger& fails = RecordingTrigger::AddConstant(block, "fails", false);
  struct Case
  {
    const CTrigger* trigger;
    bool negated;
    int32_t depth;
    bool showStatus;
    const char* line;
  };
  // Levels -1 and 0 have no indentation, and each level above adds three blanks, so level 2 gives
  // six. Without a status a single blank takes the place of the mark, which makes four at level 1.
  // The mark follows the sense shown: a condition that holds is marked as failing when its line is
  // negated.
  const Case cases[] = {
      {&holds, false, -1, true, "(\xA7G*\xA7!)holds\n"},
      {&fails, false, -1, true, "(\xA7R*\xA7!)fails\n"},
      {&holds, true, 0, true, "(\xA7R*\xA7!)not holds\n"},
      {&fails, true, 0, true, "(\xA7G*\xA7!)not fails\n"},
      {&holds, false, 0, false, " holds\n"},
      {&holds, false, 2, true, "      (\xA7G*\xA7!)holds\n"},
      {&fails, false, 1, false, "    fails\n"},
  };
  for (const Case& c : cases)
  {
    CString out;
    EXPECT_EQ(std::string(c.trigger->FormatDescription(out, m_Scope, c.negated, c.depth, c.showStatus).GetCharPtr()),
              c.line);
  }
  CString out;
  // The short form gives the same line as level -1, not negated and with the status.
  EXPECT_EQ(std::string(holds.GetDescription(out, m_Scope).GetCharPtr()), "(\xA7G*\xA7!)holds\n");
}

TEST_F(TriggerTest, TagDescribesItsCountryAndALeafCountsOnce)
{
  EXPECT_EQ(Description(*Read("tag = AAA"), m_Scope), "(\xA7G*\xA7!)is\xA7Y" + std::string(m_Aaa.GetName().GetCharPtr()) +
                                                          "\xA7W\n");
  EXPECT_EQ(Description(*Read("not = { tag = BBB }"), m_Scope),
            "(\xA7G*\xA7!)is not\xA7Y" + std::string(m_Bbb.GetName().GetCharPtr()) + "\xA7W\n");

  int32_t trueCount = 0;
  int32_t total = 0;
  const std::unique_ptr<CAndTrigger> block = Read("tag = AAA tag = BBB");
  // The counters are carried over from one call to the next: "tag = AAA" makes them 1 of 1, and
  // "tag = BBB" raises only the total, giving 1 of 2.
  block->GetChildren()[0]->CountTrue(m_Scope, trueCount, total);
  EXPECT_EQ(trueCount, 1);
  EXPECT_EQ(total, 1);
  block->GetChildren()[1]->CountTrue(m_Scope, trueCount, total);
  EXPECT_EQ(trueCount, 1);
  EXPECT_EQ(total, 2);
}

TEST_F(TriggerTest, ALeafCountsAsMetOnTheScopeWithoutACountryWhileTheTechnologiesWalk)
{
  const std::unique_ptr<CAndTrigger> block = Read("always = no");
  CRequirements requirements;
  CTechnology& radar = *CTechnologyDataBase::GetInstance()->GetTechnology("radar");
  // "always = no" can never hold by itself, so the true result comes from the missing country
  // alone. With AAA in the scope the condition is really evaluated and fails.
  EXPECT_TRUE(block->IsTrueForCountryScope(CEventScope(), requirements, radar));
  EXPECT_FALSE(block->IsTrueForCountryScope(m_Scope, requirements, radar));
  // A condition of this kind adds no technology to the requirements, whichever way it was
  // answered.
  EXPECT_TRUE(requirements.empty());
}
} // namespace
