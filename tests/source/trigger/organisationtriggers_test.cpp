#include "trigger/organisationtriggers.h"

#include "diplomacy/organisation.h"
#include "modifier/modifierdefinition.h"
#include "source/trigger/conditionworld_local.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The league (tag "league_faction", orgtag "LGE") has AAA and BBB as members and AAA as its leader; the legion
// (orgtag "LEA") has CCC. The league has a voting under way and the legion three days of cooldown left.
constexpr const char* ORGANISATIONS = R"(
league = { id = 1 name = "LEAGUE" tag = "league_faction" orgtag = "LGE" members = { AAA BBB } leader = AAA }
legion = { id = 2 name = "LEGION" orgtag = "LEA" members = { CCC } cooldown = 3 }
)";

class OrganisationTriggerTest : public ConditionWorldTest
{
protected:
  void LoadDefinitions() override
  {
    CModifierDefinition::DestroyAll();
    CModifierDefinition::CreateAll();
  }
  void DestroyDefinitions() override
  {
    CDiplomaticOrganisationTable::Destroy();
    CModifierDefinition::DestroyAll();
  }
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(ConditionWorldTest::SetUp());
    CDiplomaticOrganisationTable::Get()->Load(*MakeReader(ORGANISATIONS));
    State().CreateDiplomaticOrganisations();
    Organisation(1).StartVoting(Tag("CCC"));
    MakeReader("counter = 3")->ReadObject(Organisation(2));
  }
  static CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }
  static CDiplomaticOrganisation& Organisation(uint32_t id) { return *State().GetDiplomaticOrganisation(id); }

  ScopedTexts m_Texts{"IS_ORGANISATION_MEMBER;member of $NAME$;\nLEAGUE;the League;\nVOTING_ACTIVE;a vote is on;\n"
                      "VOTING_INACTIVE;no vote;\n"};
};

TEST_F(OrganisationTriggerTest, TheOrganisationIsFoundByTheFirstThreeLettersInMapOrder)
{
  ASSERT_EQ(Organisation(1).GetLeader(), Tag("AAA"));
  struct Case
  {
    const char* country;
    const char* condition;
    bool holds;
  };
  const Case cases[] = {
      {"AAA", "is_org_member = LGE", true},
      {"BBB", "is_org_member = lgEND", true},
      {"CCC", "is_org_member = LGE", false},
      // "LEA" begins the league's tag "league_faction" as well as the legion's orgtag: the league comes first.
      {"CCC", "is_org_member = LEA", false},
      {"BBB", "is_org_member = lea", true},
      {"AAA", "is_org_member = XYZ", false},
      {"AAA", "is_org_leader = LGE", true},
      {"BBB", "is_org_leader = LGE", false},
      {"---", "is_org_leader = LEGION", false},
      {"AAA", "is_org_cooldown = LGE", true},
      {"AAA", "is_org_cooldown = LEGION", false},
      {"AAA", "is_org_cooldown = XYZ", false},
      {"---", "voting_active = LGE", true},
      {"AAA", "voting_active = LEGION", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HoldsOn(c.condition, ScopeOf(c.country)), c.holds) << c.country << ": " << c.condition;
}

TEST_F(OrganisationTriggerTest, DescriptionsNameTheOrganisationAndAVotingItsState)
{
  EXPECT_EQ(Description("is_org_member = LGE"), HOLDS + "member of the League");
  EXPECT_EQ(Description("is_org_member = XYZ"), FAILS + "member of ");
  EXPECT_EQ(NegatedDescription("is_org_leader = LGE"), FAILS + "NOT_ORGANISATION_LEADER");
  // The same text inside "not": the voting's present state.
  EXPECT_EQ(Description("voting_active = LGE"), HOLDS + "a vote is on");
  EXPECT_EQ(NegatedDescription("voting_active = LGE"), FAILS + "a vote is on");
  EXPECT_EQ(Description("voting_active = LEGION"), FAILS + "no vote");
}
} // namespace
