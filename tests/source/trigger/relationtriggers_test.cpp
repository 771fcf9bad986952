/*
 * Checks conditions about relations between countries against one small diplomatic world. The
 * fixture builds that world once per test; the tests then read condition text, evaluate it on
 * chosen scopes, and compare the results, the description texts and the hints given to computer
 * players. Most relations are directed, so which country holds one and which is its target decides
 * nearly every expected value. The last test reads blocks with foreign keys and looks at both the
 * result and the log.
 */
#include "trigger/relationtriggers.h"

#include "ai/aistrategy.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/relation.h"
#include "source/trigger/conditionworld_local.h"
#include "support/recordinglog.h"
#include "support/relations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{
// AAA (owning 1) values BBB (owning 3, which CCC controls) at 50 with a threat of 30, and CCC at -10; it holds a
// claim on BBB, its only neighbour. BBB and CCC (owning nothing) embargo each other, and BBB withholds its
// recognition of CCC.
class RelationTriggerTest : public ConditionWorldTest
{
protected:
  void SetUp() override
  {
    // A fatal assertion leaves only the function it stands in, so without this wrapper the setup
    // would go on after a failed base setup.
    ASSERT_NO_FATAL_FAILURE(ConditionWorldTest::SetUp());
    Hold(1, "AAA");
    Hold(3, "BBB");
    // Owner and controller must differ here: the rows with a root of province 3 alone tell by this
    // which of the two "this" stands for.
    Province(3).SetController(Tag("CCC"));
    Country("AAA").GetRelation(Tag("CCC")).SetValue(CFixedPoint(-10));
    Country("AAA").GetRelation(Tag("BBB")).SetValue(CFixedPoint(50));
    Country("AAA").GetRelation(Tag("BBB")).SetThreat(CFixedPoint(30));
    Country("AAA").GetNeighbours().Append(Tag("BBB"));
    Country("AAA").SetNeighbour(Tag("BBB"), true);
    Country("BBB").GetNeighbours().Append(Tag("AAA"));
    Country("BBB").SetNeighbour(Tag("AAA"), true);
    // The first tag holds the relation and the second is its target. Swapping them turns the
    // expected results round: AAA has a casus belli against BBB, but BBB has none against AAA.
    MakeRelation<CCasusBelli>(Tag("AAA"), Tag("BBB"));
    MakeRelation<CEmbargo>(Tag("BBB"), Tag("CCC"));
    MakeRelation<CRecognise>(Tag("BBB"), Tag("CCC"));
  }

  // Keys without a text here come out as the key itself, which is why the expected descriptions
  // contain words such as IS_EMBARGOED.
  ScopedTexts m_Texts{"THREAT_IS_ATLEAST_WITH_TRIGGER;$COUNTRY$ fears $TARGET_COUNTRY$ from $VALUE$;\n"
                      "IS_THREATEND_TRIGGER;$COUNTRY$ threatened from $VALUE$;\nIS_RECOGNISED;$COUNTRY$ recognised;\n"};
};

TEST_F(RelationTriggerTest, EachConditionReadsItsStatusOrTheWorld)
{
  struct Case
  {
    const char* country;
    int32_t province;
    const char* condition;
    bool holds;
  };
  // "relation" drops the fraction of its value: 50.9 is met by 50, while 51 is not. "is_threatend"
  // keeps it, so a threat of 30 fails 30.001. A left-out value counts as 0, which CCC's unset
  // threat meets. The single embargo answers "embargoed_by" from both its sides. "recognized" asks
  // whether the named country recognises the scope's, so BBB passes with CCC but not the reverse.
  // An unknown tag in "exists" works like "no": it holds for CCC, which owns nothing, and fails
  // for AAA.
  const Case cases[] = {
      {"AAA", 0, "relation = { who = BBB value = 50 }", true},
      {"AAA", 0, "relation = { who = BBB value = 50.9 }", true},
      {"AAA", 0, "relation = { who = BBB value = 51 }", false},
      {"AAA", 0, "relation = { who = BBB }", true},
      {"AAA", 0, "relation = { value = 1 }", false},
      {"AAA", 0, "threat = { which = BBB value = 30 }", true},
      {"AAA", 0, "threat = { which = BBB value = 31 }", false},
      {"AAA", 0, "threat = { which = CCC }", true},
      {"AAA", 0, "is_threatend = 30", true},
      {"AAA", 0, "is_threatend = 30.001", false},
      {"CCC", 0, "is_threatend = 0", false},
      {"AAA", 0, "casus_belli = BBB", true},
      {"BBB", 0, "casus_belli = AAA", false},
      {"AAA", 0, "neighbour = BBB", true},
      {"AAA", 0, "neighbour = CCC", false},
      {"CCC", 0, "embargoed_by = BBB", true},
      {"BBB", 0, "embargoed_by = CCC", true},
      {"AAA", 0, "embargoed_by = BBB", false},
      {"AAA", 0, "is_embargoed = CCC", true},
      {"AAA", 0, "is_embargoed = AAA", false},
      {"BBB", 0, "recognized = CCC", true},
      {"CCC", 0, "recognized = BBB", false},
      {"AAA", 0, "recognized = BBB", true},
      {"AAA", 0, "recognized = this", true},
      {"AAA", 0, "exists = BBB", true},
      {"AAA", 0, "exists = CCC", false},
      {"CCC", 0, "exists = AAA", true},
      {"AAA", 0, "exists = yes", true},
      {"CCC", 0, "exists = no", true},
      {"CCC", 0, "exists = ZZZ", true},
      {"AAA", 0, "exists = ZZZ", false},
      // A root of province 3 alone: "this" names its controller CCC for "relation", nothing for "casus_belli",
      // and its owner BBB for the family's conditions.
      {"---", 3, "AAA = { relation = { who = this value = 0 } }", false},
      {"---", 3, "AAA = { relation = { who = this value = -10 } }", true},
      {"---", 3, "AAA = { casus_belli = this }", false},
      {"---", 3, "AAA = { threat = { which = this value = 30 } }", true},
      // "is_embargoed" with "this" asks about the root's country, whatever the scope's.
      {"CCC", 0, "AAA = { is_embargoed = this }", true},
      {"AAA", 0, "CCC = { is_embargoed = this }", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HoldsOn(c.condition, ScopeOf(c.country, "---", c.province)), c.holds)
        << c.country << " in " << c.province << ": " << c.condition;
}

TEST_F(RelationTriggerTest, DescriptionsComposeTheCountriesAndValues)
{
  // The flag after the condition negates it, and the status mark follows the negated sense. With
  // the relation at 50, "value = 60" fails as written, so its negated line says LESS and is marked
  // as holding.
  ExpectDescriptions({
      {"relation = { who = BBB value = 50 }", false,
       HOLDS + "\xA7Y" + Name("AAA") + "\xA7W HAVE_DIPLOMATIC_RELATION \xA7Y" "50\xA7W WITHG \xA7Y" + Name("BBB") +
           "\xA7W\n"},
      {"relation = { who = BBB value = 60 }", true,
       HOLDS + "\xA7Y" + Name("AAA") + "\xA7W HAVE_LESS_DIPLOMATIC_RELATION \xA7Y" "60\xA7W WITHL \xA7Y" +
           Name("BBB") + "\xA7W\n"},
      {"threat = { which = BBB value = 30 }", false, HOLDS + Name("AAA") + " fears " + Name("BBB") + " from 30"},
      {"is_threatend = 12.5", false, HOLDS + Name("AAA") + " threatened from 12.5"},
      {"casus_belli = BBB", true, FAILS + "HAVE_NOT_CASUS_BELLI_AGAINST\xA7Y" + Name("BBB") + "\xA7W\n"},
      {"is_embargoed = CCC", false, HOLDS + "IS_EMBARGOED\n"},
      {"recognized = BBB", false, HOLDS + Name("BBB") + " recognised"},
      {"exists = BBB", false, HOLDS + "\xA7Y" + Name("BBB") + "\xA7WEXISTS\n"},
      {"exists = BBB", true, FAILS + "\xA7Y" + Name("BBB") + "\xA7WDOSNT_EXISTS\n"},
      {"exists = no", false, FAILS + "\xA7Y" + Name("AAA") + "\xA7WDOSNT_EXISTS\n"},
      {"exists = no", true, HOLDS + "\xA7Y" + Name("AAA") + "\xA7WEXISTS\n"},
  });
}

TEST_F(RelationTriggerTest, AComputerPlayerBefriendsItsCounterpartOrWantsANamedCountryGone)
{
  // The two numbers are the hostile and the friendly hint towards the country named before them. A
  // relation condition moves only the pair it concerns, so CCC gets 0 and 0. A negated "exists"
  // makes CCC hostile to BBB, but not to itself.
  ExpectPairHints(
      {
          {"AAA", "AAA", "relation = { who = BBB value = 90 }", false, "BBB", 0, 100},
          {"BBB", "AAA", "relation = { who = BBB value = 90 }", true, "AAA", 100, 0},
          {"CCC", "AAA", "relation = { who = BBB value = 90 }", false, "BBB", 0, 0},
          {"CCC", "AAA", "exists = BBB", true, "BBB", 100, 0},
          {"CCC", "AAA", "exists = BBB", false, "BBB", 0, 0},
          {"CCC", "AAA", "exists = CCC", true, "CCC", 0, 0},
      },
      100);
}
} // namespace

namespace
{
TEST_F(RelationTriggerTest, TheBlockConditionsReportAndPassOverOtherKeysWhole)
{
  RecordingLog log;
  // The inner 99 would make either condition fail, since 50 and 30 are both below it. If a skipped
  // block were not passed over up to its own closing brace, that brace could end the condition
  // early and lose the real value behind it.
  const std::unique_ptr<CAndTrigger> read = Read("relation = { who = BBB odd = { value = 99 } value = 50 }\n"
                                                 "threat = { which = BBB other = { value = 99 } value = 30 }");
  ASSERT_EQ(read->GetChildren().size(), 2u);
  EXPECT_TRUE(read->IsTrue(m_Scope)) << "the values inside the skipped blocks are not read";
  for (const char* key : {"odd", "other"})
    EXPECT_TRUE(std::any_of(log.Lines().begin(), log.Lines().end(), [key](const SLoggedLine& line)
                            { return line.text.find(key) != std::string::npos; }))
        << key << " is reported";
}
} // namespace
