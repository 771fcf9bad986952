/*
 * Checks the rules a set can switch on: the fixed table of definitions, the reading of a rule
 * block, the combining of sets and the texts shown for them. A CRule holds one on/off entry per
 * definition, and other sets are laid over it as sources by AddSource, IntersectSource and
 * RemoveSource. These change the entries at once and also keep a list of the sources, from which
 * the breakdown texts are built. The tests compare all entries together through Values, in the
 * order of the table.
 */
#include "config/rule.h"

#include "log/logcategories.h"
#include "script/keywords.h"
#include "support/recordinglog.h"
#include "support/scopedtexts.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
const char* const TEXTS = "YES;Yes;\nNO;No;\nNONE;None;\nRULE_LIMITED_WAR;Limited war;\n"
                          "RULE_ALLIANCE_GUARANTEE;Guarantee;\nRULE_FREE_RESOURCE_GIFTS;Gifts;\n";

// The file name is given to the reader because the message for an unknown rule quotes it.
CRule Read(const std::string& text)
{
  CRule rule;
  rule.ReadFile(*MakeReader(text, false, "common/ideologies.txt"));
  return rule;
}

// The order is none, limited war, alliance guarantee, free resource gifts, so {false, true, false,
// false} means that only limited war is on.
std::vector<bool> Values(const CRule& rule)
{
  std::vector<bool> values;
  for (int32_t i = 0; i < RULE_COUNT; ++i)
    values.push_back(rule.GetValue(i));
  return values;
}
} // namespace

TEST(RuleDefinitionTest, TheTableHoldsTheFourRulesWithTheGuaranteesOldSpellingAndTheNullRuleIsRedWhenOn)
{
  // Called twice on purpose: a second call must not add the four rules again.
  CRuleDefinition::CreateAll();
  CRuleDefinition::CreateAll();
  ASSERT_EQ(CRuleDefinition::GetCount(), 4) << "made once";
  const struct
  {
    const char* name;
    int32_t keyword;
  } rows[] = {{"NONE", KEYWORD_NONE},
              {"RULE_LIMITED_WAR", KEYWORD_LIMITED_WAR},
              {"RULE_ALLIANCE_GUARANTEE", KEYWORD_ALLIENCE_WIDE_GUARANTEE},
              {"RULE_FREE_RESOURCE_GIFTS", KEYWORD_FREE_RESOURCE_GIFTS}};
  for (int32_t i = 0; i < 4; ++i)
  {
    const CRuleDefinition& definition = *CRuleDefinition::Get(i);
    EXPECT_EQ(definition.GetName(), CString(rows[i].name));
    EXPECT_EQ(definition.GetKeyword(), rows[i].keyword);
    EXPECT_EQ(definition.GetIndex(), i);
    EXPECT_TRUE(definition.IsGreenWhenOn());
    // The set is a temporary, but the reference leads to the table's own definition, so its
    // address can still be compared.
    EXPECT_EQ(&CRule().GetEntry(i).GetDefinition(), &definition) << "a new set is bound to the table";
  }
  // Script files have to use this spelling. The next test writes "alliance_wide_guarantee" and
  // gets it reported as unknown.
  EXPECT_EQ(GetTokenName(KEYWORD_ALLIENCE_WIDE_GUARANTEE), CString("allience_wide_guarantee"));
  EXPECT_EQ(CRuleDefinition::Get(4), nullptr);
  EXPECT_EQ(CRuleDefinition::Get(-1), nullptr);
  EXPECT_EQ(CNullRule::GetInstance()->GetName(), CString("NONE"));
  // Shares its name with entry 0 of the table but is another object, as entry 0 is green when on.
  EXPECT_FALSE(CNullRule::GetInstance()->IsGreenWhenOn());
}

TEST(RuleTest, TheBlockSetsTheNamedRulesAndReportsAnUnknownOneWithoutLosingTheOthers)
{
  RecordingLog log({LOG_ERROR});
  const CRule rule = Read("limited_war = yes\n"
                          "alliance_wide_guarantee = yes\n"
                          "free_resource_gifts = yes\n"
                          "icon = 7\n"
                          "free_resource_gifts = no\n"
                          "allience_wide_guarantee = { }\n");
  // Limited war is on. The gifts are switched on and then off again by the later line, and the
  // guarantee stays off because its value is an empty block.
  EXPECT_EQ(Values(rule), (std::vector<bool>{false, true, false, false})) << "a later member overwrites";
  EXPECT_EQ(rule.GetIcon(), 7);
  EXPECT_EQ(log.FirstLines(LOG_ERROR).front(), "unknown rule 'alliance_wide_guarantee' in file common/ideologies.txt");
  EXPECT_FALSE(rule.GetValue(-1));
  EXPECT_FALSE(rule.GetValue(4));
  EXPECT_FALSE(rule.GetValue(1000)) << "Lua may pass any number";
}

TEST(RuleTest, SourcesAreOredAndedAndRemovedEntryByEntry)
{
  const CRule war = Read("limited_war = yes none = yes");
  const CRule gifts = Read("free_resource_gifts = yes none = yes");
  CRule rules;
  rules.AddSource(war);
  rules.AddSource(gifts);
  // war is {true, true, false, false} and gifts is {true, false, false, true}; joined by "or" they
  // give three rules on.
  EXPECT_EQ(Values(rules), (std::vector<bool>{true, true, false, true}));
  EXPECT_EQ(rules.GetSources().GetSize(), 2);
  // Joined by "and", this switches off limited war, which gifts lacks. The set is listed a second
  // time, so the sources are now war, gifts, gifts.
  rules.IntersectSource(gifts);
  EXPECT_EQ(Values(rules), (std::vector<bool>{true, false, false, true}));
  EXPECT_EQ(rules.GetSources().GetSize(), 3);
  // Removing a source switches off each rule that source has on; the values are not worked out
  // again from the sources left. So "none" goes off although gifts, still listed, has it on.
  rules.RemoveSource(war);
  EXPECT_EQ(Values(rules), (std::vector<bool>{false, false, false, true}));
  EXPECT_EQ(rules.GetSources().GetSize(), 2) << "the first entry of the set left";
  rules.RemoveSource(CRule());
  EXPECT_EQ(rules.GetSources().GetSize(), 2) << "a set not among the sources";

  CRule copy;
  copy.CopyEntries(war);
  EXPECT_EQ(Values(copy), (std::vector<bool>{true, true, false, false}));
  // OrEntry takes one entry and finds its place by the rule it belongs to, so gifts adds its
  // fourth value and not its "none".
  copy.OrEntry(gifts.GetEntry(RULE_FREE_RESOURCE_GIFTS));
  copy.OrEntry(CRule().GetEntry(RULE_LIMITED_WAR));
  EXPECT_EQ(Values(copy), (std::vector<bool>{true, true, false, true})) << "an entry that is off switches nothing off";
  copy.AndAll(true);
  EXPECT_EQ(Values(copy), (std::vector<bool>{true, true, false, true}));
  copy.AndAll(false);
  EXPECT_EQ(Values(copy), (std::vector<bool>(4, false)));

  rules.Clear();
  EXPECT_EQ(Values(rules), (std::vector<bool>(4, false)));
  EXPECT_TRUE(rules.GetSources().IsEmpty());
}

TEST(RuleTest, TheTooltipListsTheRulesOnAndTheBreakdownsFollowTheSources)
{
  ScopedTexts texts(TEXTS);
  const CRule faction = Read("limited_war = yes free_resource_gifts = yes");
  // Rules that are off get no line, and the line break stands only between lines. A rule's name is
  // its text from TEXTS, and \xA7G and \xA7W switch the colour before and after the value.
  EXPECT_EQ(faction.BuildTooltip(), CString("Limited war: \xA7GYes\xA7W\nGifts: \xA7GYes\xA7W"));
  EXPECT_EQ(Read("free_resource_gifts = yes none = yes").BuildTooltip(),
            CString("None: \xA7GYes\xA7W\nGifts: \xA7GYes\xA7W"));
  EXPECT_EQ(CRule().BuildTooltip(), CString());

  EXPECT_EQ(faction.GetRuleText(RULE_LIMITED_WAR), CString(": \xA7GYes\xA7W"));
  // GetRuleText answers for a rule that is off as well, with No in the other colour, where the
  // breakdown below gives nothing.
  EXPECT_EQ(faction.GetRuleText(RULE_ALLIANCE_GUARANTEE), CString(": \xA7RNo\xA7W"));
  EXPECT_EQ(faction.GetRuleBreakdownText(RULE_LIMITED_WAR), CString(": \xA7GYes\xA7W"));
  EXPECT_EQ(faction.GetRuleBreakdownText(RULE_ALLIANCE_GUARANTEE), CString()) << "its own line only when on";

  CRule country;
  EXPECT_EQ(country.GetRuleBreakdownText(RULE_LIMITED_WAR), CString()) << "no faction, no line";
  country.AddSource(faction);
  // AddSource has also switched the country's own entry on, yet there is one line and not two:
  // with sources present, their lines take the place of the set's own.
  EXPECT_EQ(country.GetRuleBreakdownText(RULE_LIMITED_WAR), CString(": \xA7GYes\xA7W")) << "the faction's line";
  const CRule other = Read("limited_war = yes");
  country.AddSource(other);
  EXPECT_EQ(country.GetRuleBreakdownText(RULE_LIMITED_WAR), CString(": \xA7GYes\xA7W\n: \xA7GYes\xA7W"))
      << "a line per source that gives one";
}
