/*
 * Tests how countries join and leave an organisation, go into exile and start a vote, on a sample
 * world of two countries and one organisation. Scripts act on the scope's country, while
 * fromCountry plays the second part: the host of an exile or the proposer of a vote. One fixture
 * builds the world and the organisation; a second derives from it and adds the actions to vote on.
 * Both fill global tables, which they destroy again at teardown.
 */
#include "effect/organisationeffects.h"

#include "country/country.h"
#include "diplomacy/organisation.h"
#include "diplomacy/organisationaction.h"
#include "map/areas.h"
#include "province/province.h"
#include "source/map/sampleworld.h"
#include "support/recordingeffect.h"
#include "support/scopedtexts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The sample world: AAA owns and holds 1 and 2, BBB owns 3 and 4, its capital 3; the organisation "league"
// (tag LEA, orgtag LGE) of id 4.
class OrganisationEffectTest : public SampleWorldTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(SampleWorldTest::SetUp());
    for (const char* letters : {"AAA", "BBB"})
      AddCountry(letters);
    CCurrentGameState& state = *CCurrentGameState::GetInstance();
    state.SetCurrentDate(CTorDate::FromText("1939.3.15.12"));
    // Ownership has to be settled before BuildAllAreas, because the exile test asks the owner
    // areas about their borders.
    Give(Tag("AAA"), {1, 2});
    Give(Tag("BBB"), {3, 4});
    Tag("BBB").GetCountry()->SetCapitalId(3);
    state.SetCountries(*CCountryDataBase::GetInstance());
    COwnerArea::BuildAllAreas();
    // The organisations are created from the definitions in the table, so the definition comes
    // first; League() then finds this one by its id 4.
    CDiplomaticOrganisationTable::Get()->AddDefinition({4, "LEA", "LGE", "league"});
    state.CreateDiplomaticOrganisations();
  }
  void TearDown() override
  {
    // The world goes first, with the organisations in its game state, and only then the table they
    // were made from.
    SampleWorldTest::TearDown();
    CDiplomaticOrganisationTable::Destroy();
  }
  static CCountryTag Tag(const char* letters) { return CCountryTag::Find(letters); }
  static void Run(const std::string& script, const char* self, const char* from = "---")
  {
    CEventScope scope;
    scope.country = Tag(self);
    scope.fromCountry = Tag(from);
    ReadEffectBlock(script)->Execute(scope, 0);
  }
  static CDiplomaticOrganisation& League() { return *CCurrentGameState::GetInstance()->GetDiplomaticOrganisation(4); }
};

TEST_F(OrganisationEffectTest, MembersJoinAndLeaveOnceByTheNamesFirstThreeLetters)
{
  // The count is taken beforehand, so the test does not assume an empty league. "lgexyz" matches
  // in lower case by its first three letters, but AAA is a member by then, and the two joins add
  // just one.
  const int32_t members = League().GetMemberCount();
  Run("join_organisation = LGE join_organisation = lgexyz", "AAA");
  EXPECT_TRUE(League().IsMember(Tag("AAA").GetIndex()));
  EXPECT_EQ(League().GetMemberCount(), members + 1);
  Run("leave_organisation = LGE", "BBB");
  EXPECT_EQ(League().GetMemberCount(), members + 1) << "not a member: nothing";
  Run("leave_organisation = LGE join_organisation = nothing", "AAA");
  EXPECT_FALSE(League().IsMember(Tag("AAA").GetIndex()));
  EXPECT_EQ(League().GetMemberCount(), members);
  // A scope without a country must not enter index 0 as a member.
  Run("join_organisation = LGE", "---");
  EXPECT_FALSE(League().IsMember(0));

  const ScopedTexts texts("JOIN_ORG_EFFECT;$COUNTRY$ joins $NAME$;\nLEAVE_ORG_EFFECT;$COUNTRY$ leaves $NAME$;\n"
                          "league;the League;\n");
  const auto describe = [](const char* script)
  {
    CEventScope scope;
    scope.country = Tag("AAA");
    CString out;
    ReadEffectBlock(script)->FormatDescription(out, scope, 0, CString(), 0);
    return std::string(out.GetCharPtr());
  };
  EXPECT_EQ(describe("join_organisation = LGE"), "   AAA joins the League");
  // No organisation answers to the name, so the text is built without values and its placeholders
  // show as missing.
  EXPECT_EQ(describe("leave_organisation = nowhere"), "   NO_TEXT_FOR_KEY COUNTRY leaves NO_TEXT_FOR_KEY NAME")
      << "the key's text without its arguments";
}

TEST_F(OrganisationEffectTest, AGovernmentInExileHandsItsHeldProvincesNearItsHostToTheHost)
{
  CProvince& capital = Province(3);
  // The provinces expected to change hands are worked out before the effect runs: those on the
  // continent of BBB's capital, or whose owner area borders BBB.
  std::vector<int32_t> nearHost;
  for (const int32_t id : {1, 2})
    if (Province(id).GetContinent() == capital.GetContinent() ||
        Province(id).GetOwnerArea()->BordersCountry(Tag("BBB")))
      nearHost.push_back(id);
  ASSERT_FALSE(nearHost.empty()) << "the fixture wants a province near the host";

  // Without a host the country still counts as in exile but keeps its provinces. The second run
  // finds it in exile already and must hand them over all the same.
  Run("form_government_in_exile = yes", "AAA");
  EXPECT_TRUE(Tag("AAA").GetCountry()->IsGovernmentInExile());
  EXPECT_EQ(Province(1).GetController(), Tag("AAA")) << "no host, no province handed over";

  Run("form_government_in_exile = yes", "AAA", "BBB");
  for (const int32_t id : {1, 2})
  {
    const bool handed = std::find(nearHost.begin(), nearHost.end(), id) != nearHost.end();
    EXPECT_EQ(Province(id).GetController(), Tag(handed ? "BBB" : "AAA")) << id;
    EXPECT_EQ(Province(id).GetOwner(), Tag("AAA")) << id << ": the owner stays";
  }
  Run("form_government_in_exile = no", "AAA", "BBB");
  EXPECT_FALSE(Tag("AAA").GetCountry()->IsGovernmentInExile());
}
} // namespace

namespace
{
// The league's actions: one about a country, one on every member.
class StartVotingEffectTest : public OrganisationEffectTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(OrganisationEffectTest::SetUp());
    // Action 1 is voted on about one country; action 2 has all = yes, and its tooltip names
    // everyone instead.
    COrganisationActionDefinitionTable::Get()->Load(*MakeReader(
        "vote_in = { id = 1 organisation = 4 name = VOTE_IN good = 1 }\n"
        "vote_all = { id = 2 organisation = 4 name = VOTE_ALL all = yes }\n"));
  }
  void TearDown() override
  {
    COrganisationActionDefinitionTable::Destroy();
    OrganisationEffectTest::TearDown();
  }
  static std::string Describe(const std::string& script, const CEventScope& scope)
  {
    // Formatting gets a copy of the scope, so a caller can use one scope for several scripts.
    CString out;
    CEventScope copy = scope;
    ReadEffectBlock(script)->FormatDescription(out, copy, 0, CString(), 0);
    return out.GetCharPtr();
  }
};

TEST_F(StartVotingEffectTest, TheOrganisationVotesOnTheActionAboutTheScopesCountryProposedByTheInitiator)
{
  ScopedTexts texts{"NEW_DIPLO_VOTING;$NAME$ in $ORGANISATION$ by $INITIATOR$ on $ACTOR$;\nVOTE_IN;Vote in;\n"
                    "VOTE_ALL;Vote all;\nAFFECTS_ALL_ACTOR;everyone;\n"};
  const std::string league = League().GetLocalisedName().GetCharPtr();
  CEventScope scope;
  scope.country = Tag("AAA");
  scope.fromCountry = Tag("BBB");
  struct SCase
  {
    const char* script;
    const char* prev;
    std::string line;
  } cases[] = {
      {"start_voting = { organisation = 4 action = 1 }", "", "Vote in in " + league + " by BBB on AAA"},
      {"start_voting = { organisation = 4 action = 1 who = AAA }", "", "Vote in in " + league + " by AAA on AAA"},
      {"start_voting = { organisation = 4 action = 1 who = scope }", "BBB", "Vote in in " + league + " by BBB on AAA"},
      {"start_voting = { organisation = 4 action = 2 who = AAA }", "", "Vote all in " + league + " by AAA on everyone"},
  };
  for (const SCase& c : cases)
  {
    // Without "who" the proposer is fromCountry, BBB; a tag names the proposer outright; "scope"
    // takes the letters in prevCountry. Those are set anew for each case because the cases share
    // one scope.
    scope.prevCountry = CString(c.prev);
    EXPECT_EQ(Describe(c.script, scope), "   " + c.line) << c.script;
  }

  // The switch leaves the letters of the FROM country in the scope it runs its children on.
  CEventScope run = scope;
  // The last case left prevCountry empty, so the switch into AAA has to write BBB there itself for
  // "who = scope" to find it.
  ReadEffectBlock("AAA = { start_voting = { organisation = 4 action = 1 who = scope } }")->Execute(run, 0);
  ASSERT_TRUE(League().HasVoting());
  ASSERT_NE(League().GetRunningAction(), nullptr);
  EXPECT_EQ(League().GetRunningAction()->GetRequester(), Tag("BBB")) << "the country the switch left";
  EXPECT_EQ(League().GetRunningAction()->GetActor(), Tag("AAA")) << "the switched scope's country";
  EXPECT_EQ(League().GetRunningAction()->GetDefinitionId(), 1);

  // While the voting runs, another changes nothing; an organisation of no id does nothing.
  const int32_t id = League().GetVoting().id;
  Run("start_voting = { organisation = 4 action = 2 } start_voting = { organisation = 9 action = 1 }", "AAA", "BBB");
  // The same id means that the first voting is still running and has not been started over.
  EXPECT_EQ(League().GetVoting().id, id);
  EXPECT_EQ(League().GetRunningAction()->GetDefinitionId(), 1);
}
} // namespace
