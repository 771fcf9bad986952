/*
 * Loads laws, national ideas and policies from short script texts, copies them into the politics
 * index and checks groups, choices, conditions and ideologies there. SetUp follows a fixed order:
 * definitions and ideologies first, then each family's first pass and its copy, then the second
 * passes that read conditions. The tests then fill the index again, or release it and put a
 * hand-made group in its place. The databases are shared instances, so TearDown has to empty them
 * for the next test.
 */
#include "application/politicsindexfill.h"

#include "config/defines.h"
#include "country/country.h"
#include "files/virtualfilesystem.h"
#include "lua/luainterface.h"
#include "modifier/modifierdefinition.h"
#include "politics/law.h"
#include "politics/nationalidea.h"
#include "politics/policy.h"
#include "politics/politicscondition.h"
#include "politics/politicsdatabase.h"
#include "politics/politicsindex.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/ideologies.h"
#include "support/scriptio.h"
#include "trigger/politicsconditions.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Two parties and the three families read from small files, with the conditions as condition blocks.
class PoliticsIndexFillTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    CModifierDefinition::DestroyAll();
    // The modifier definitions and the ideologies must exist before the laws are read, since
    // free_press names industrial_efficiency and reds.
    CModifierDefinition::CreateAll();
    LoadIdeologies("left = { reds = { } }\nright = { blues = { } }\n");
    // The condition maker is shared by the whole program, so the earlier one is kept here and put
    // back in TearDown.
    m_Previous = SetPoliticsConditionMaker(PoliticsConditionMaker());
    RegisterPoliticsConditions();
    // In the loading's order: each family is copied after its first pass, before the conditions are read.
    const std::string laws = "press = { free_press = { industrial_efficiency = 0.1 ideology = { reds } }\n"
                             "  state_press = { allow = { always = no } } }\narmy = { volunteers = { } }\n";
    CLawDataBase::GetInstance()->Load(MakeReader(laws, false, "laws.txt"));
    FillPoliticsIndexLaws();
    CNIdeaDataBase::GetInstance()->Load(
        MakeReader("culture = { title = yes western = { allow = { always = no } } northern = { } }\n", false,
                   "national_ideas.txt"));
    FillPoliticsIndexIdeas();
    const std::string policies = "trade = { free_trade = { } protectionism = { allow = { always = no } } }\n";
    CPolicyDataBase::GetInstance()->Load(MakeReader(policies, false, "policies.txt"));
    FillPoliticsIndexPolicies();
    // Counted between the first and second passes, because a count taken later could not show that
    // the groups were there in time for the conditions.
    m_GroupsBeforeTheSecondPasses = Index().GetGroupCount(CPoliticsDataBase::LAW_GROUPS) +
                                    Index().GetGroupCount(CPoliticsDataBase::POLICY_GROUPS);
    // The second pass parses the same text again through a new reader, so both passes see the same
    // groups and choices.
    CLawDataBase::GetInstance()->LoadDeferred(MakeReader(laws, false, "laws.txt"));
    // Comes after the deferred pass and adds the laws' ideology lists to choices that the earlier
    // fill has already placed in the index.
    AddPoliticsIndexLawIdeologies();
    CPolicyDataBase::GetInstance()->ReadConditions(MakeReader(policies, false, "policies.txt"));
  }
  void TearDown() override
  {
    // Countries hold slots for politics choices, so they go before the index and the families
    // behind it.
    ResetEveryCountryAndDestroyGameState();
    CCountryDataBase::DestroyInstance();
    ReleasePoliticsIndex();
    CPoliticsDataBase::DestroyInstance();
    SetPoliticsConditionMaker(m_Previous);
    CLawDataBase::DestroyInstance();
    CNIdeaDataBase::DestroyInstance();
    CPolicyDataBase::DestroyInstance();
    CIdeologyDataBase::DestroyInstance();
    CModifierDefinition::DestroyAll();
    DestroyDefines();
    ReleaseLuaAIState();
    VirtualFileSystem::Shutdown();
  }

  static void FillAll()
  {
    // Takes the families in the same order as SetUp. Calling it on an index that is already filled
    // must change nothing.
    FillPoliticsIndexLaws();
    FillPoliticsIndexIdeas();
    FillPoliticsIndexPolicies();
  }
  static const CPoliticsDataBase& Index() { return *CPoliticsDataBase::GetInstance(); }
  static const CIdeology& Ideology(const char* key) { return *CIdeologyDataBase::GetInstance()->GetIdeology(key); }

  PoliticsConditionMaker m_Previous;
  int32_t m_GroupsBeforeTheSecondPasses = 0;
};

TEST_F(PoliticsIndexFillTest, TheIndexTakesEachFamilysGroupsUnderTheirIndicesWithValuesIdeologiesAndConditions)
{
  // Laws give three groups, the null group, press and army; policies give two, the null group and
  // trade.
  EXPECT_EQ(m_GroupsBeforeTheSecondPasses, 3 + 2) << "the second passes' conditions find the groups";
  FillAll();
  // One row for each family: the null group at index 0, the group at index 1, and one choice in it
  // that a country may take and one it may not.
  struct SKind
  {
    CPoliticsDataBase::EGroupKind kind;
    const char* nullGroup;
    const char* group;
    const char* allowed;
    const char* refused;
  };
  const SKind kinds[] = {
      {CPoliticsDataBase::LAW_GROUPS, "noLawgroup", "press", "free_press", "state_press"},
      {CPoliticsDataBase::IDEA_GROUPS, "noNIdeagroup", "culture", "northern", "western"},
      {CPoliticsDataBase::POLICY_GROUPS, "noPolicygroup", "trade", "free_trade", "protectionism"},
  };
  CCountryDataBase& table = MakeCountryTable({"AAA"});
  const CCountry& country = *table.GetCountry(1);
  for (const SKind& k : kinds)
  {
    SCOPED_TRACE(k.group);
    const auto& groups = Index().GetGroups(k.kind);
    // Two is the least any family has: the null group and one from the text. The exact law count
    // is checked after the loop.
    ASSERT_GE(groups.size(), 2u) << "a second fill adds nothing";
    EXPECT_EQ(groups[0]->GetKey(), CString(k.nullGroup));
    EXPECT_TRUE(groups[0]->GetChoices().empty()) << "the null group offers no choice";
    const CPoliticsGroup& group = *groups[1];
    EXPECT_EQ(group.GetKey(), CString(k.group));
    EXPECT_EQ(group.GetIndex(), 1);
    ASSERT_EQ(group.GetChoices().size(), 2u);
    const CPoliticsChoice& allowed = *group.FindChoice(CString(k.allowed));
    EXPECT_EQ(allowed.GetToken(), GetDynamicToken(CString(k.allowed), false));
    // The allowed choices have no allow block, so their condition holds for any country; the
    // refused ones say "always = no".
    EXPECT_TRUE(allowed.IsConditionMet(country));
    EXPECT_FALSE(group.FindChoice(CString(k.refused))->IsConditionMet(country));
  }
  EXPECT_EQ(Index().GetGroupCount(CPoliticsDataBase::LAW_GROUPS), 3);
  // Index 2 is army, where the country has chosen nothing. The slot can still be read and gives a
  // choice that is not real.
  EXPECT_EQ(country.GetPoliticsChoice(CPoliticsDataBase::LAW_GROUPS, 2).IsReal(), false) << "slots for every group";
  const CPoliticsChoice& freePress = *Index().GetGroups(CPoliticsDataBase::LAW_GROUPS)[1]->FindChoice(CString("free_press"));
  EXPECT_TRUE(freePress.IsAllowedFor(Ideology("reds")));
  EXPECT_FALSE(freePress.IsAllowedFor(Ideology("blues")));
  // The text's 0.1 is stored as raw 100, so one whole unit is 1000.
  EXPECT_EQ(freePress.GetModifier().GetValueFlexible(MODIFIER_INDUSTRIAL_EFFICIENCY), CFixedPoint::FromRaw(100));
  const CPoliticsChoice& volunteers = *Index().GetGroups(CPoliticsDataBase::LAW_GROUPS)[2]->FindChoice(CString("volunteers"));
  EXPECT_TRUE(volunteers.IsAllowedFor(Ideology("blues"))) << "no list: every ideology";
}

TEST_F(PoliticsIndexFillTest, AnIndexFilledByHandIsLeftAsItIs)
{
  // The fixture's index is the files'; released, one made by hand takes its place.
  ReleasePoliticsIndex();
  CPoliticsDataBase::GetInstance()->AddGroup(CPoliticsDataBase::LAW_GROUPS, CString("by_hand"));
  FillAll();
  AddPoliticsIndexLawIdeologies();
  // The count is 1, not 2, so no null group was put in beside by_hand.
  EXPECT_EQ(Index().GetGroupCount(CPoliticsDataBase::LAW_GROUPS), 1);
  // One law group made by hand is enough to keep the ideas and policies out as well, although
  // their own databases are still loaded.
  EXPECT_EQ(Index().GetGroupCount(CPoliticsDataBase::IDEA_GROUPS), 0);
  EXPECT_EQ(Index().GetGroupCount(CPoliticsDataBase::POLICY_GROUPS), 0);
  // The same call emptied the index at the start of this test, when its groups came from the fill.
  // Now it has to leave by_hand alone, and TearDown removes that group by destroying the database.
  ReleasePoliticsIndex();
  EXPECT_EQ(Index().GetGroupCount(CPoliticsDataBase::LAW_GROUPS), 1) << "the release keeps a hand-made index";
}
} // namespace
