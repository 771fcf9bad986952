/*
 * Checks the three families of definitions kept in groups, which are laws, policies and national
 * ideas, for numbering, lookup, conditions and names. Laws and policies are read in two passes,
 * the first making the entries with their values and the second adding conditions, and for laws
 * also ideologies; ideas do everything in one pass. The helpers load a text into the shared
 * database of a family and can stop after the first pass, so that a test can look at the state
 * between the two. Conditions are read through a replaceable maker, which the fixture installs and
 * afterwards puts back.
 */
#include "core/byteblob.h"
#include "log/logcategories.h"
#include "modifier/modifierdefinition.h"
#include "politics/law.h"
#include "politics/nationalidea.h"
#include "politics/policy.h"
#include "politics/politicscondition.h"
#include "support/ideologies.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "text/localisedtext.h"
#include "text/textdatabase.h"
#include "trigger/politicsconditions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The tag AAA matches the "_AAA" keys in the text table, so this country sees the variant names;
// the conditions are asked about it too.
const CCountryTag SOME_COUNTRY("AAA", 1);

class GroupedDefinitionsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    CModifierDefinition::DestroyAll();
    CModifierDefinition::CreateAll();
    // Entries exist only for some variants, such as "free_trade_AAA" and "trade_short". The
    // absence of the others, "press_short" or "blues_AAA" for example, is what the fallback checks
    // rest on.
    const std::string table = "#CODE;ENGLISH;\ntrade;Trade;\nfree_trade;Free trade;\nfree_trade_AAA;Open ports;\n"
                              "trade_short;Commerce;\nconscription;Conscription;\nLAW_IDEOLOGIES_ALL;Any party;\n"
                              "LAW_IDEOLOGIES;Held by:;\nreds;Reds;\nreds_AAA;Red Front;\nblues;Blues;\n"
                              "press;Press;\nfree_press;Free press;\nfree_press_short;Free;\n";
    CreateTextDatabase(CByteBlob(table.data(), static_cast<uint32_t>(table.size())), 1);
    SetDisplayGrammar(STextGrammar{1, 0, 0, 0});
    LoadIdeologies("left = { reds = { } }\nright = { blues = { } }\n");
    // Setting an empty maker hands back the one that was in place, which is kept for TearDown; the
    // registration that follows then supplies the maker the tests use.
    m_Previous = SetPoliticsConditionMaker(PoliticsConditionMaker());
    RegisterPoliticsConditions();
  }
  // The maker is put back whatever a test set in the meantime, and the laws and other definitions
  // are destroyed before the ideologies that laws point to.
  void TearDown() override
  {
    SetPoliticsConditionMaker(m_Previous);
    CLawDataBase::DestroyInstance();
    CNIdeaDataBase::DestroyInstance();
    CPolicyDataBase::DestroyInstance();
    CIdeologyDataBase::DestroyInstance();
    CModifierDefinition::DestroyAll();
    CreateTextDatabase(CByteBlob(), 1);
  }

  // Both passes read the same text, each through a reader of its own, because the first pass has
  // used its reader up. With secondPass false the laws have their values but no ideologies or
  // conditions yet.
  static CLawDataBase& Laws(const std::string& text, bool secondPass = true)
  {
    CLawDataBase& laws = *CLawDataBase::GetInstance();
    laws.Load(MakeReader(text, false, "laws.txt"));
    if (secondPass)
      laws.LoadDeferred(MakeReader(text, false, "laws.txt"));
    return laws;
  }
  // Works as for laws, except that the second pass of policies brings conditions alone.
  static CPolicyDataBase& Policies(const std::string& text, bool secondPass = true)
  {
    CPolicyDataBase& policies = *CPolicyDataBase::GetInstance();
    policies.Load(MakeReader(text, false, "policies.txt"));
    if (secondPass)
      policies.ReadConditions(MakeReader(text, false, "policies.txt"));
    return policies;
  }
  // No second pass is needed: an idea's condition is read together with its values.
  static CNIdeaDataBase& Ideas(const std::string& text)
  {
    CNIdeaDataBase& ideas = *CNIdeaDataBase::GetInstance();
    ideas.Load(MakeReader(text, false, "national_ideas.txt"));
    return ideas;
  }
  // Picks the lines that begin with the label out of the setup log, so the families, all logged to
  // the same category, can be checked one at a time.
  static std::vector<std::string> Dump(const RecordingLog& log, const std::string& label)
  {
    std::vector<std::string> dump;
    for (const std::string& line : log.TrimmedTexts(LOG_SETUP))
      if (line.rfind(label, 0) == 0)
        dump.push_back(line);
    return dump;
  }
  static const CIdeology* Ideology(const char* key) { return CIdeologyDataBase::GetInstance()->GetIdeology(key); }

  PoliticsConditionMaker m_Previous;
};

TEST_F(GroupedDefinitionsTest, IndicesRunAcrossTheGroupsAfterTheNullEntriesInEveryFamily)
{
  RecordingLog log({LOG_SETUP, LOG_ERROR});
  // The same text serves all three families. Index 0 is the null entry, volunteers and draft are 1
  // and 2, and free_trade is 3 although it is the first in its own group. The groups count
  // separately: null 0, conscription 1, trade 2.
  const std::string text = "conscription = { volunteers = { } draft = { } }\ntrade = { free_trade = { } }\n";
  const CLawDataBase& laws = Laws(text);
  const CPolicyDataBase& policies = Policies(text);
  const CNIdeaDataBase& ideas = Ideas(text);

  ASSERT_EQ(laws.GetNumberOfLaws(), 4);
  ASSERT_EQ(laws.GetNumberOfLawGroups(), 3);
  EXPECT_EQ(laws.GetLaw(0), CNullLaw::GetInstance());
  EXPECT_FALSE(laws.GetLaw(0)->IsValid());
  EXPECT_FALSE(laws.GetLawGroup(0)->IsValid());
  // The null law belongs to the null group, so code may ask any law for its group without a
  // special case.
  EXPECT_EQ(&laws.GetLaw(0)->GetGroup(), laws.GetLawGroup(0));
  EXPECT_EQ(laws.GetLaw(3)->GetKey(), CString("free_trade"));
  EXPECT_EQ(laws.GetLaw(3)->GetIndex(), 3);
  EXPECT_EQ(&laws.GetLaw(3)->GetGroup(), laws.GetLawGroup(2));
  EXPECT_EQ(laws.GetLawGroup(2)->GetIndex(), 2);
  EXPECT_EQ(laws.GetLawGroup(1)->GetLaws().size(), 2u);
  EXPECT_EQ(laws.GetLawByKey("draft"), laws.GetLaw(2));
  EXPECT_EQ(laws.GetLawGroupByKey("trade"), laws.GetLawGroup(2));
  EXPECT_EQ(laws.GetLawByKey("nothing"), nullptr) << "a miss finds nothing, not the null law";
  // An index past the end gives a null pointer, not the null law.
  EXPECT_EQ(laws.GetLaw(4), nullptr);

  ASSERT_EQ(policies.GetNumberOfPolicies(), 4);
  EXPECT_EQ(policies.GetPolicyByIndex(3)->GetKey(), CString("free_trade"));
  EXPECT_EQ(&policies.GetPolicyByIndex(3)->GetGroup(), policies.GetPolicyGroupByIndex(2));
  EXPECT_EQ(policies.GetPolicyGroupByKey("trade")->GetPolicies().size(), 1u);
  ASSERT_EQ(ideas.GetNumberOfNIdeas(), 4);
  EXPECT_EQ(ideas.GetNIdeaByKey("free_trade"), ideas.GetNIdeaByIndex(3));
  EXPECT_EQ(&ideas.GetNIdeaByIndex(3)->GetGroup(), ideas.GetNIdeaGroupByIndex(2));

  // The null group has an empty name, and laws without a localised name are shown by their key.
  EXPECT_EQ(Dump(log, "Law #"), (std::vector<std::string>{"Law #0 tag = noLaw name = noLaw group = ",
                                                          "Law #1 tag = volunteers name = volunteers group = Conscription",
                                                          "Law #2 tag = draft name = draft group = Conscription",
                                                          "Law #3 tag = free_trade name = Free trade group = Trade"}));
  EXPECT_EQ(Dump(log, "Gov Policy #").back(), "Gov Policy #3 tag = free_trade name = Free trade group = Trade");
  EXPECT_EQ(Dump(log, "Idea #").front(), "Idea #0 tag = noNIdea name = noNIdea group = ");
  EXPECT_TRUE(log.TrimmedTexts(LOG_ERROR).empty()) << ::testing::PrintToString(log.TrimmedTexts(LOG_ERROR));
}

TEST_F(GroupedDefinitionsTest, AnEmptyFileHoldsTheNullEntriesAlone)
{
  EXPECT_EQ(Laws("").GetNumberOfLaws(), 1);
  // Read from the instance so that the text is not loaded a second time.
  EXPECT_EQ(CLawDataBase::GetInstance()->GetNumberOfLawGroups(), 1);
  EXPECT_EQ(Policies("").GetNumberOfPolicies(), 1);
  EXPECT_EQ(CPolicyDataBase::GetInstance()->GetNumberOfPolicyGroups(), 1);
  const CNIdeaDataBase& ideas = Ideas("");
  EXPECT_EQ(ideas.GetNumberOfNIdeas(), 1);
  EXPECT_EQ(ideas.GetNumberOfNIdeaGroups(), 1);
  EXPECT_EQ(ideas.GetTitleGroup(), nullptr);
}

TEST_F(GroupedDefinitionsTest, ALawReadsItsValuesFirstAndItsIdeologiesAndConditionInTheSecondPass)
{
  RecordingLog log({LOG_ERROR});
  // The line breaks matter: the list of ideologies stands on the third line, and the error
  // expected below names that line.
  const std::string text = "conscription = {\n"
                           "  volunteers = { cost = 1.5 wikipage = \"Volunteers\" industrial_efficiency = 0.1\n"
                           "    ideology = { reds purples blues } allow = { always = no } }\n"
                           "  draft = { }\n}\n";
  CLawDataBase& laws = Laws(text, false);
  // The reference is taken before the second pass and used after it, so the test also shows that
  // this pass completes the existing law and does not put a new one in its place.
  const CLaw& volunteers = *laws.GetLawByKey("volunteers");
  EXPECT_EQ(volunteers.GetCost(), CFixedPoint::FromRaw(1500));
  EXPECT_EQ(volunteers.GetWikiPage(), CString("Volunteers"));
  EXPECT_TRUE(volunteers.GetIdeologies().empty()) << "the ideologies wait for the second pass";
  EXPECT_TRUE(volunteers.ValidFor(SOME_COUNTRY)) << "so does the condition";
  EXPECT_TRUE(log.TrimmedTexts(LOG_ERROR).empty()) << ::testing::PrintToString(log.TrimmedTexts(LOG_ERROR));

  // An unknown ideology is reported and left out, while the known ones keep the order of the text.
  // The first pass met the same list without reporting anything.
  laws.LoadDeferred(MakeReader(text, false, "laws.txt"));
  EXPECT_EQ(volunteers.GetIdeologies(), (std::vector<const CIdeology*>{Ideology("reds"), Ideology("blues")}));
  EXPECT_FALSE(volunteers.ValidFor(SOME_COUNTRY));
  // The second pass meets "industrial_efficiency = 0.1" again. Had it been added once more, the
  // raw value would be 200.
  EXPECT_EQ(volunteers.GetValueFlexible(MODIFIER_INDUSTRIAL_EFFICIENCY), CFixedPoint::FromRaw(100))
      << "the second pass adds no value twice";
  EXPECT_EQ(volunteers.GetCost(), CFixedPoint::FromRaw(1500));
  EXPECT_TRUE(laws.GetLawByKey("draft")->ValidFor(SOME_COUNTRY)) << "no condition holds for every country";
  const std::vector<std::string> errors = log.TrimmedTexts(LOG_ERROR);
  ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
  EXPECT_EQ(errors[0], "unknown Ideology 'purples' in file laws.txt line: 3");

  // Each name takes the country's variant where there is one: reds has "reds_AAA", blues has none.
  // An empty list means that every ideology may hold the law, and a different text says so.
  EXPECT_EQ(volunteers.GetIdeologiesText(SOME_COUNTRY), CString("Held by:\nRed Front\nBlues"));
  EXPECT_EQ(laws.GetLawByKey("draft")->GetIdeologiesText(SOME_COUNTRY), CString("Any party"));
}

TEST_F(GroupedDefinitionsTest, TwoLawsOfOneKeyBothStandAndTheSecondPassReadsBothBlocksIntoTheLater)
{
  // The second pass finds a law by its key in the whole database, not within the group being read.
  // "open" therefore leads to the later law both times, and the block under press adds reds to the
  // law in trade.
  const CLawDataBase& laws =
      Laws("press = { open = { ideology = { reds } } }\ntrade = { open = { ideology = { blues } } }\n");
  ASSERT_EQ(laws.GetNumberOfLaws(), 3);
  const CLaw& first = *laws.GetLaw(1);
  const CLaw& later = *laws.GetLaw(2);
  EXPECT_EQ(laws.GetLawByKey("open"), &later);
  // The repeated key does not disturb the groups: press still holds its own law and nothing else.
  EXPECT_EQ(laws.GetLawGroup(1)->GetLaws(), std::vector<CLaw*>{laws.GetLaw(1)});
  EXPECT_TRUE(first.GetIdeologies().empty());
  EXPECT_EQ(later.GetIdeologies(), (std::vector<const CIdeology*>{Ideology("reds"), Ideology("blues")}));
}

TEST_F(GroupedDefinitionsTest, ASecondPassPassesOverGroupsAndEntriesTheFirstDidNotMake)
{
  RecordingLog log({LOG_ERROR});
  CLawDataBase& laws = Laws("press = { open = { } }\n", false);
  // The group "other" is unknown and is skipped whole, even though it contains an "open" that does
  // exist, so reds is not added. Within press, the unknown "closed" is skipped and reading goes on
  // to "open".
  laws.LoadDeferred(MakeReader("other = { open = { ideology = { reds } } }\n"
                               "press = { closed = { ideology = { reds } } open = { ideology = { blues } } }\n",
                               false, "laws.txt"));
  EXPECT_EQ(laws.GetLawByKey("open")->GetIdeologies(), std::vector<const CIdeology*>{Ideology("blues")});
  EXPECT_EQ(laws.GetNumberOfLaws(), 2);
  CPolicyDataBase& policies = Policies("trade = { free = { } }\n", false);
  // The block under the unknown group "tariffs" would forbid "free" if it were read; that the
  // policy still holds shows that it was passed over.
  policies.ReadConditions(MakeReader("trade = { closed = { allow = { always = no } } }\n"
                                     "tariffs = { free = { allow = { always = no } } }\n",
                                     false, "policies.txt"));
  EXPECT_TRUE(policies.GetPolicyByKey("free")->ValidFor(SOME_COUNTRY));
  EXPECT_TRUE(log.TrimmedTexts(LOG_ERROR).empty()) << ::testing::PrintToString(log.TrimmedTexts(LOG_ERROR));
}

TEST_F(GroupedDefinitionsTest, APolicyKeepsItsPictureAndUpkeepAndTakesItsConditionInTheSecondPass)
{
  const std::string text = "trade = {\n"
                           "  free_trade = { cost = 2 picture = \"GFX_trade\" minupkeep = 0.1 maxupkeep = 0.5\n"
                           "    industrial_efficiency = 0.2 allow = { always = no } }\n"
                           "  tariffs = { }\n}\n";
  CPolicyDataBase& policies = Policies(text, false);
  // As with laws, this reference stays good through the second pass, so the change in ValidFor is
  // seen on the same object.
  const CPolicy& free = *policies.GetPolicyByKey("free_trade");
  EXPECT_TRUE(free.ValidFor(SOME_COUNTRY)) << "before the second pass";
  policies.ReadConditions(MakeReader(text, false, "policies.txt"));
  EXPECT_FALSE(free.ValidFor(SOME_COUNTRY));
  EXPECT_EQ(free.GetCost(), CFixedPoint::FromRaw(2000));
  EXPECT_EQ(free.GetPicture(), CString("GFX_trade"));
  EXPECT_EQ(free.GetMinUpkeep(), CFixedPoint::FromRaw(100));
  EXPECT_EQ(free.GetMaxUpkeep(), CFixedPoint::FromRaw(500));
  EXPECT_EQ(free.GetValueFlexible(MODIFIER_INDUSTRIAL_EFFICIENCY), CFixedPoint::FromRaw(200))
      << "the second pass adds no value twice";
  const CPolicy& tariffs = *policies.GetPolicyByKey("tariffs");
  // A policy that names no picture gets this default.
  EXPECT_EQ(tariffs.GetPicture(), CString("GFX_empty_position_minister"));
  EXPECT_TRUE(tariffs.ValidFor(SOME_COUNTRY));
  EXPECT_FALSE(tariffs.HasCondition());
}

TEST_F(GroupedDefinitionsTest, AnIdeaGroupReadsItsFlagsAndItsIdeasTheirConditionInOnePass)
{
  // "press" holds a flag and no idea at all, so it counts as a group but uses up no idea index;
  // "northern" in the next group is therefore number 1. A group is changeable and no title unless
  // its block says otherwise.
  const CNIdeaDataBase& ideas = Ideas("press = { changeable = no }\n"
                                      "culture = { title = yes northern = { cost = 3 allow = { always = no } } }\n"
                                      "trade = { title = yes free_trade = { } }\n");
  ASSERT_EQ(ideas.GetNumberOfNIdeaGroups(), 4);
  const CNIdeaGroup& press = *ideas.GetNIdeaGroupByKey("press");
  EXPECT_TRUE(press.GetIdeas().empty());
  EXPECT_FALSE(press.IsChangeable());
  EXPECT_FALSE(press.IsTitle());
  EXPECT_TRUE(ideas.GetNIdeaGroupByKey("trade")->IsChangeable());
  // Two groups call themselves the title group, and the one read first is kept.
  EXPECT_EQ(ideas.GetTitleGroup(), ideas.GetNIdeaGroupByKey("culture")) << "the first title group";
  EXPECT_EQ(ideas.GetNumberOfNIdeas(), 3);
  const CNIdea& northern = *ideas.GetNIdeaByKey("northern");
  EXPECT_EQ(northern.GetIndex(), 1);
  EXPECT_EQ(northern.GetCost(), CFixedPoint::FromRaw(3000));
  EXPECT_FALSE(northern.ValidFor(SOME_COUNTRY));
  EXPECT_TRUE(ideas.GetNIdeaByKey("free_trade")->ValidFor(CCountryTag())) << "no condition: the null tag too";
  EXPECT_FALSE(ideas.GetNIdeaGroupByIndex(0)->IsValid());
  // The null group's name is empty, not a key such as the null idea shows.
  EXPECT_EQ(ideas.GetNIdeaGroupByIndex(0)->GetName(), CString());
}

TEST_F(GroupedDefinitionsTest, TheNamesTakeACountryOrSuffixVariantOnlyWhereOneIsLocalised)
{
  const std::string text = "trade = { free_trade = { } }\npress = { free_press = { } }\n";
  const CLaw& law = *Laws(text).GetLawByKey("free_trade");
  // The country's tag is joined to the key, giving "free_trade_AAA". For BBB no such entry exists
  // and the plain name is used.
  EXPECT_EQ(law.GetCountryName(SOME_COUNTRY), CString("Open ports"));
  EXPECT_EQ(law.GetCountryName(CCountryTag("BBB", 2)), CString("Free trade"));
  // The description's key is the law's key with "_desc". It has no entry in the table, so the key
  // itself comes back.
  EXPECT_EQ(law.GetDescription(), CString("free_trade_desc"));
  const CNIdeaDataBase& ideas = Ideas(text);
  // Suffixes work like tags: "free_press_short" is found, while "free_trade_short" is not and
  // gives way to the plain name. Groups follow the same rule, as trade and press show below.
  EXPECT_EQ(ideas.GetNIdeaByKey("free_press")->GetNameForSuffix("short"), CString("Free"));
  EXPECT_EQ(ideas.GetNIdeaByKey("free_trade")->GetNameForSuffix("short"), CString("Free trade"));
  const CPolicyDataBase& policies = Policies(text);
  EXPECT_EQ(policies.GetPolicyGroupByKey("trade")->GetNameForSuffix("short"), CString("Commerce"));
  EXPECT_EQ(policies.GetPolicyGroupByKey("press")->GetNameForSuffix("short"), CString("Press"));
  EXPECT_EQ(policies.GetPolicyByKey("free_press")->GetNameForSuffix("short"), CString("Free"));
  EXPECT_EQ(policies.GetPolicyByKey("free_press")->GetNameForSuffix("long"), CString("Free press"));
}

TEST_F(GroupedDefinitionsTest, AConditionWithoutItsReaderIsReportedAndHolds)
{
  RecordingLog log({LOG_KESTREL_ERROR});
  // This must come before the load, since ideas read their conditions while loading. With no maker
  // in place, "always = no" cannot be turned into a condition.
  SetPoliticsConditionMaker(PoliticsConditionMaker());
  const CNIdeaDataBase& ideas = Ideas("culture = { northern = { cost = 3 allow = { always = no } } }\n");
  const CNIdea& northern = *ideas.GetNIdeaByKey("northern");
  // The idea is left without a condition and so holds for every country, although its text says
  // "no". The report in the log is the only sign of that, which is why the test counts it.
  EXPECT_TRUE(northern.ValidFor(SOME_COUNTRY));
  // Keys other cases registered already are reported as such: only the reader's report counts here.
  std::vector<std::string> errors;
  // The reports that matter name the file being read, and that tells them apart from the others in
  // this category.
  for (const std::string& line : log.TrimmedTexts(LOG_KESTREL_ERROR))
    if (line.find("national_ideas.txt") != std::string::npos)
      errors.push_back(line);
  EXPECT_EQ(errors.size(), 1u) << "a block not understood is no silent success: "
                               << ::testing::PrintToString(log.TrimmedTexts(LOG_KESTREL_ERROR));
}
} // namespace
