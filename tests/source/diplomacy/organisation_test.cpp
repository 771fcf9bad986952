// Organisations: their action definitions, proposals through the creating command, votings with their votes
// and outcome, the members' own vote decision, the yearly election and the organisation's block in a save.
#include "diplomacy/organisation.h"

#include "commands/commandprototypes.h"
#include "country/country.h"
#include "diplomacy/organisationaction.h"
#include "diplomacy/organisationcommands.h"
#include "diplomacy/votingresultdialog.h"
#include "ingame/ingameidler.h"
#include "map/provincetemplate.h"
#include "modifier/modifierdefinition.h"
#include "net/session.h"
#include "province/province.h"
#include "source/diplomacy/diplomacyworld.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int32_t HOST = CSession::FIRST_MACHINE_ID;

// Definition 1 needs a vote and adds 100 to the actor's "aid", 2 is carried out at once and adds every
// member's share of 10, 3 is bad for its actor.
constexpr const char* ACTIONS = R"(
grant = { id = 1 organisation = 1 name = "GRANT" good = 2 cost = 1.5 effect = { change_variable = { which = aid value = 100 } } }
fund = { effect = { change_variable = { which = aid value = 10 } } organisation = 1 id = 2 all = yes require_vote = no }
sanction = { id = 3 organisation = 1 good = -1 effect = { change_variable = { which = aid value = -5 } } }
other = { id = 5 organisation = 2 }
nothing = { id = 0 organisation = 1 name = "NOT_NULL" cost = 9 }
)";

// The league's two voting days and cooldown of 3 are the numbers the cases below count with. The
// club holds the odd input: a member named twice, a leader who is not among the members and an
// election type that does not exist.
constexpr const char* ORGANISATIONS = R"(
league = { id = 1 name = "LEAGUE" orgtag = "LGE" members = { AAA BBB CCC DDD } voting_days = 2 cooldown = 3
           leader_years = 1 election_type = major }
club = { id = 2 name = "CLUB" tag = "club_faction" orgtag = "CLB" members = { AAA AAA } leader = BBB
         election_type = nothing }
)";

// Builds a small world of five countries with the two tables above. A test usually goes through
// Propose, which leaves a pending action, then DailyUpdate, which opens the voting or carries the
// action out, then Vote and a finishing command. No clock runs here, so days pass only where a
// test calls DailyUpdate itself.
class OrganisationTest : public DiplomacyWorldTest
{
protected:
  void SetUp() override
  {
    DiplomacyWorldTest::SetUp();
    // Has to be asked before CreateAll, since afterwards the count no longer tells whether the
    // definitions were there already. TearDown destroys them only if this fixture made them.
    m_MadeKeys = CModifierDefinition::GetCount() == 0;
    CModifierDefinition::CreateAll();
    CCountryDataBase& table = MakeCountryTable({"AAA", "BBB", "CCC", "DDD", "EEE"});
    State().SetCountries(table);
    // Ids run from 0 without a gap, so a province's place in m_Provinces is its id. Province 0
    // stays without an owner; province 1 goes to country 1 and so on up to 5, so that each country
    // owns and controls one.
    for (int32_t id = 0; id <= 5; ++id)
    {
      m_Templates.push_back(std::make_unique<CProvinceTemplate>(id, id));
      m_Provinces.push_back(std::make_unique<CProvince>(id, m_Templates.back().get()));
    }
    HandProvincesToGameState(m_Provinces);
    for (int32_t id = 1; id <= 5; ++id)
    {
      m_Provinces[static_cast<size_t>(id)]->SetOwner(table.GetCountry(id)->GetCountryTag());
      m_Provinces[static_cast<size_t>(id)]->SetController(table.GetCountry(id)->GetCountryTag());
    }
    RegisterCommandPrototypes();
    COrganisationActionDefinitionTable::Get()->Load(*MakeReader(ACTIONS));
    CDiplomaticOrganisationTable::Get()->Load(*MakeReader(ORGANISATIONS));
    // Comes last because the running organisations are made from the definitions just loaded, and
    // their members are the countries of the table set above.
    State().CreateDiplomaticOrganisations();
  }

  void TearDown() override
  {
    ClearCommandPrototypes();
    // The game state only borrows the provinces, which belong to m_Provinces and die with the
    // fixture object after TearDown. It is given an empty list first so that it keeps no pointers
    // to them.
    State().SetProvinces(std::vector<CProvince*>());
    CDiplomaticOrganisationTable::Destroy();
    COrganisationActionDefinitionTable::Destroy();
    DiplomacyWorldTest::TearDown();
    if (m_MadeKeys)
      CModifierDefinition::DestroyAll();
  }

  static CDiplomaticOrganisation& League() { return *State().GetDiplomaticOrganisation(1); }
  // Reads the variable that the effects in ACTIONS change, so a difference in it shows whether an
  // action ran and how many times.
  static CFixedPoint Aid(const char* letters)
  {
    return Tag(letters).GetCountry()->GetVariables().GetVariable(CString("aid"));
  }

  // Runs the command as the session does: only when it is valid.
  static bool Run(CCommand& command, int32_t sender = HOST)
  {
    // The sender has to be set before IsValid is asked, because the answer can depend on it: a
    // vote for a country played on another machine is refused when it comes from the host.
    command.SetSenderMachineId(sender);
    if (!command.IsValid())
      return false;
    command.Execute();
    return true;
  }

  // Only puts the proposal among the pending actions; no voting opens before the next DailyUpdate.
  // A failed ASSERT leaves this helper alone, which is why tests wrap OpenGrantVoting in
  // ASSERT_NO_FATAL_FAILURE.
  static void Propose(int32_t definition, const char* proposer, const char* about)
  {
    CCreateOrganisationActionCommand create(1, definition, Tag(proposer), Tag(about));
    ASSERT_TRUE(Run(create));
  }

  // A voting on the grant for DDD, opened by AAA's proposal on the next day.
  static void OpenGrantVoting()
  {
    Propose(1, "AAA", "DDD");
    League().DailyUpdate();
    ASSERT_TRUE(League().HasVoting());
  }

  // Votes in whatever voting the league has open now, so one has to be running. The default bias
  // stands for no country, and the followed index then stays at -1.
  static bool Vote(const char* voter, int32_t vote, const char* bias = "---")
  {
    CVoteCommand command(League().GetVoting().id, vote, Tag(voter), 1, Tag(bias));
    return Run(command);
  }

  bool m_MadeKeys = false;
  // The provinces hold pointers to these templates. Members are destroyed in reverse order of
  // declaration, so with the templates declared first the provinces go before them.
  std::vector<std::unique_ptr<CProvinceTemplate>> m_Templates;
  std::vector<std::unique_ptr<CProvince>> m_Provinces;
};
} // namespace

TEST_F(OrganisationTest, TheDefinitionsAreReadIntoTheirIdsWithTheNullDefinitionAtZero)
{
  COrganisationActionDefinitionTable& table = *COrganisationActionDefinitionTable::Get();
  const CDiplomaticOrganisationActionDefinition* grant = table.GetDefinition(1);
  ASSERT_NE(grant, nullptr);
  // The raw value counts thousandths, so the cost of 1.5 in the text is 1500 here.
  EXPECT_EQ(grant->GetCost(), CFixedPoint::FromRaw(1500));
  EXPECT_TRUE(grant->RequiresVote()) << "a definition without require_vote needs a vote";
  EXPECT_EQ(grant->GetGood(), 2);
  EXPECT_EQ(grant->GetEffect().GetOrganisationId(), 1);
  const CDiplomaticOrganisationActionDefinition* fund = table.GetDefinition(2);
  ASSERT_NE(fund, nullptr);
  EXPECT_EQ(fund->GetEffect().GetOrganisationId(), 1) << "its effect came before its organisation";
  EXPECT_TRUE(fund->IsAll());
  EXPECT_FALSE(fund->RequiresVote());
  EXPECT_TRUE(fund->GetAllow().IsTrue(CEventScope())) << "an empty condition holds";

  ASSERT_NE(table.GetDefinition(0), nullptr);
  EXPECT_EQ(table.GetDefinition(0)->GetCost(), CFixedPoint()) << "the file's id 0 does not replace the null one";
  EXPECT_TRUE(table.GetDefinition(0)->GetName().IsEmpty());
  EXPECT_EQ(table.GetDefinition(4), nullptr) << "a gap between ids";
  EXPECT_EQ(table.GetDefinition(6), nullptr);
  EXPECT_EQ(table.GetDefinition(-1), nullptr);
  // The entry with id 0 also names organisation 1 but is not listed. An organisation nobody
  // mentions gives an empty list rather than an error.
  EXPECT_EQ(table.GetActionIds(1), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(table.GetActionIds(2), (std::vector<int32_t>{5}));
  EXPECT_TRUE(table.GetActionIds(7).empty());
}

TEST_F(OrganisationTest, TheRunningOrganisationStartsFromItsDefinition)
{
  const CDiplomaticOrganisationTable& table = *CDiplomaticOrganisationTable::Get();
  EXPECT_EQ(League().GetMemberTags(), (std::vector<CCountryTag>{Tag("AAA"), Tag("BBB"), Tag("CCC"), Tag("DDD")}));
  EXPECT_EQ(League().GetVotingDays(), 2);
  EXPECT_EQ(League().GetCooldown(), 3);
  const CDiplomaticOrganisation& club = *State().GetDiplomaticOrganisation(2);
  EXPECT_EQ(club.GetLeader(), Tag("BBB"));
  EXPECT_EQ(club.GetMemberCount(), 1) << "a member named twice is one member";
  EXPECT_EQ(table.FindByTag(CString("club_faction"))->GetId(), 2u);
  EXPECT_EQ(table.FindByTag(CString()), nullptr);
  EXPECT_EQ(table.FindIdByOrgTag(CString("CLB")), 2);
  // The search by orgtag heeds upper and lower case, and -1 means nothing was found.
  EXPECT_EQ(table.FindIdByOrgTag(CString("clb")), -1);
  // The escape \xA7 may stand directly before Y and W because neither is a hexadecimal digit.
  // Before a letter from A to F it would swallow that letter, and the literal would have to be
  // split.
  EXPECT_EQ(std::string(League().GetModifier().GetName().GetCharPtr()), "\xA7YLEAGUE\xA7W MEMBERSHIP")
      << "texts without a table entry show their keys";
  // The shield tag takes its letters from the organisation's orgtag and its index from the
  // organisation's id, not from a country.
  const CCountryTag shield = table.GetShieldTag(2);
  EXPECT_EQ(std::string(shield.GetTag()), "CLB");
  EXPECT_EQ(shield.GetIndex(), 2);
}

TEST_F(OrganisationTest, AProposalWaitsAVotingAndItsTallyDecidesWhetherTheActionRuns)
{
  struct SCase
  {
    const char* name;
    std::vector<std::pair<const char*, int32_t>> votes;
    int32_t tally;
    bool runs;
  };
  using V = CDiplomaticOrganisation;
  // A yes adds 1, a no takes 1 away, an abstention adds 0 and a veto takes away 10000, so two for
  // and one veto give 1 + 1 - 10000 = -9998. The action runs only on a tally above zero; a tie of
  // 0 fails.
  const std::vector<SCase> cases = {
      {"two for, one against", {{"AAA", V::VOTE_YES}, {"BBB", V::VOTE_YES}, {"CCC", V::VOTE_NO}}, 1, true},
      {"one for, one against", {{"AAA", V::VOTE_YES}, {"BBB", V::VOTE_NO}}, 0, false},
      {"a veto outweighs two for", {{"AAA", V::VOTE_YES}, {"BBB", V::VOTE_YES}, {"CCC", V::VOTE_VETO}}, -9998, false},
      {"abstentions count for nothing", {{"AAA", V::VOTE_YES}, {"BBB", V::VOTE_ABSTAIN}}, 1, true},
  };
  // The cases share one world, so the influence is set anew for each and the aid is compared with
  // its value before the case. The counter left at 3 by one case does not keep the next case's
  // voting from opening.
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    Tag("AAA").GetCountry()->SetDiploInfluence(CFixedPoint(10));
    const CFixedPoint before = Aid("DDD");
    ASSERT_NO_FATAL_FAILURE(OpenGrantVoting());
    // 10 less the grant's cost of 1.5 leaves 8.5, which is 8500 raw. The proposer has paid by the
    // time the voting opens, whatever its outcome will be.
    EXPECT_EQ(Tag("AAA").GetCountry()->GetDiploInfluence(), CFixedPoint::FromRaw(8500)) << "the cost";
    EXPECT_EQ(League().GetVoting().initiator, Tag("AAA")) << "the proposer opens the voting";
    // All four members are counted, DDD included, although the grant is about DDD.
    EXPECT_EQ(League().GetVoting().canVote, 4);
    // Two voting days of 24 hours each. The date does not move in this test, so the end can be
    // reckoned from today.
    EXPECT_EQ(League().GetVotingEnd().GetHours(), Today().GetHours() + 48);
    for (const auto& [voter, vote] : c.votes)
      EXPECT_TRUE(Vote(voter, vote));
    EXPECT_EQ(League().GetVoting().tally, c.tally);
    // The command closes the voting at once, although its end lies two days ahead.
    CVotingFinishedCommand finish(League().GetVoting().id, 1);
    ASSERT_TRUE(Run(finish));
    EXPECT_EQ(Aid("DDD") - before, c.runs ? CFixedPoint(100) : CFixedPoint());
    EXPECT_FALSE(League().HasVoting());
    // Finishing moves each vote into the last votes and clears the current one; the first voter of
    // the case stands for the others.
    EXPECT_EQ(League().GetLastVote(Tag(c.votes[0].first).GetIndex()), c.votes[0].second);
    EXPECT_EQ(League().GetVote(Tag(c.votes[0].first).GetIndex()), V::VOTE_NONE);
    EXPECT_EQ(League().GetCounter(), 3) << "the cooldown starts";
    EXPECT_FALSE(Run(finish)) << "no voting left to finish";
  }
  // Ids start at 1 and each of the four cases used one.
  EXPECT_EQ(League().GetNextVotingId(), 5);
}

// The grant for DDD: the actor, a member without a vote of its own, is in no list.
TEST_F(OrganisationTest, TheFinishedVotingsDialogListsTheMembersByTheirVoteAndAPassedActionsEffects)
{
  using V = CDiplomaticOrganisation;
  struct SCase
  {
    const char* name;
    std::vector<std::pair<const char*, int32_t>> votes;
    std::vector<std::string> yes, no, abstain, veto;
    bool effects;
  };
  // A member that cast no vote is listed among the abstentions: BBB in the vetoed case, AAA and
  // CCC in the abstained one. The lists are compared in order as well, which here is the order of
  // the members.
  const std::vector<SCase> cases = {
      {"passed", {{"AAA", V::VOTE_YES}, {"BBB", V::VOTE_YES}, {"CCC", V::VOTE_NO}}, {"AAA", "BBB"}, {"CCC"}, {}, {},
       true},
      {"vetoed", {{"AAA", V::VOTE_YES}, {"CCC", V::VOTE_VETO}}, {"AAA"}, {}, {"BBB"}, {"CCC"}, false},
      {"abstained", {{"BBB", V::VOTE_ABSTAIN}}, {}, {}, {"AAA", "BBB", "CCC"}, {}, false},
  };
  const auto letters = [](const std::vector<CCountryTag>& tags)
  {
    std::vector<std::string> out;
    for (const CCountryTag& tag : tags)
      out.emplace_back(tag.GetTag());
    return out;
  };
  // The headline and the description are sentences from this table. GRANT, LEAGUE and LEAGUE_short
  // have no entry in it and appear as their keys.
  LoadSampleTexts({"localisation/diplomacy.csv"});
  CInGameIdler idler;
  State().SetInGameIdler(&idler);
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    Tag("AAA").GetCountry()->SetDiploInfluence(CFixedPoint(10));
    ASSERT_NO_FATAL_FAILURE(OpenGrantVoting());
    for (const auto& [voter, vote] : c.votes)
      EXPECT_TRUE(Vote(voter, vote));
    // Counted after the votes and just before the finish, so that the one added updateable, the
    // last in the list, must be the result dialog.
    const size_t before = idler.GetUpdateables().size();
    CVotingFinishedCommand finish(League().GetVoting().id, 1);
    ASSERT_TRUE(Run(finish));
    ASSERT_EQ(idler.GetUpdateables().size(), before + 1);
    const auto* dialog = dynamic_cast<const CVotingResultDialog*>(idler.GetUpdateables().back().get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(letters(dialog->GetCountries(CVotingResultDialog::YES)), c.yes);
    EXPECT_EQ(letters(dialog->GetCountries(CVotingResultDialog::NO)), c.no);
    EXPECT_EQ(letters(dialog->GetCountries(CVotingResultDialog::ABSTAIN)), c.abstain);
    EXPECT_EQ(letters(dialog->GetCountries(CVotingResultDialog::VETO)), c.veto);
    EXPECT_EQ(dialog->GetEffectLines().size(), c.effects ? 1u : 0u) << "one line per effect of a passed action";
    EXPECT_EQ(dialog->GetTitle(), CString("GRANT"));
    EXPECT_EQ(dialog->GetHeadline(), CString("Voting of the LEAGUE_short"));
    EXPECT_EQ(dialog->GetDescription(), CString("The LEAGUE has voted on what ") + Tag("AAA").GetName() +
                                            " proposed for " + Tag("DDD").GetName() +
                                            ".\nThese are the votes its members cast.");
  }
  // The idler is a local of this test, so the game state has to let go of it before it is
  // destroyed.
  State().SetInGameIdler(nullptr);
}

TEST_F(OrganisationTest, AnActionWithoutAVoteRunsOnTheDayItIsProposedOnceForEveryMember)
{
  const CFixedPoint before = Aid("DDD");
  // Both proposals wait in line and one is taken each day. The fund is for all, so its 10 is added
  // once for each of the four members: 40 on the first day and 80 after the second, all on DDD,
  // which both proposals name.
  Propose(2, "AAA", "DDD");
  Propose(2, "BBB", "DDD");
  EXPECT_EQ(League().GetPendingActions().size(), 2u);
  League().DailyUpdate();
  EXPECT_EQ(Aid("DDD") - before, CFixedPoint(40)) << "four members, one proposal a day";
  EXPECT_FALSE(League().HasVoting());
  League().DailyUpdate();
  EXPECT_EQ(Aid("DDD") - before, CFixedPoint(80));
}

TEST_F(OrganisationTest, CommandsOutsideTheirBoundsAreRefused)
{
  ASSERT_NO_FATAL_FAILURE(OpenGrantVoting());
  const int32_t id = League().GetVoting().id;
  struct SCase
  {
    const char* name;
    CVoteCommand command;
  };
  // Each command is wrong in a single value; the others are those of a vote that would count.
  // Votes 0 and 5 lie just outside the range on either side, and organisation 2 exists but has no
  // voting.
  SCase cases[] = {
      {"vote 0", CVoteCommand(id, 0, Tag("AAA"), 1, NULL_COUNTRY_TAG)},
      {"vote 5", CVoteCommand(id, 5, Tag("AAA"), 1, NULL_COUNTRY_TAG)},
      {"organisation 0", CVoteCommand(id, 2, Tag("AAA"), 0, NULL_COUNTRY_TAG)},
      {"another voting", CVoteCommand(id + 1, 2, Tag("AAA"), 1, NULL_COUNTRY_TAG)},
      {"organisation without a voting", CVoteCommand(id, 2, Tag("AAA"), 2, NULL_COUNTRY_TAG)},
  };
  for (SCase& c : cases)
    EXPECT_FALSE(Run(c.command)) << c.name;
  // The same command is run twice and only the sender changes, so the refusal can come from
  // nothing else: BBB belongs to the player on machine HOST + 1, and only that machine may vote
  // for it.
  CVoteCommand played(id, 2, Tag("BBB"), 1, NULL_COUNTRY_TAG);
  CPlayer player("client", HOST + 1);
  player.SetCountry(Tag("BBB"));
  State().AddPlayer(player);
  EXPECT_FALSE(Run(played)) << "a vote for a country another machine plays";
  EXPECT_TRUE(Run(played, HOST + 1));

  CVotingFinishedCommand client(id, 1);
  EXPECT_FALSE(Run(client, HOST + 1)) << "only the clock's machine closes a voting";
  // 0 is the null definition, which exists but cannot be proposed, 4 is a gap between the ids and
  // 99 lies beyond the table.
  for (const int32_t definition : {0, 4, 99})
  {
    CCreateOrganisationActionCommand create(1, definition, Tag("AAA"), Tag("DDD"));
    EXPECT_FALSE(Run(create)) << definition;
  }
  CCreateOrganisationActionCommand nowhere(0, 1, Tag("AAA"), Tag("DDD"));
  EXPECT_FALSE(Run(nowhere));
}

TEST_F(OrganisationTest, AVoteIsCountedOnceAndPaidForDownToNoInfluence)
{
  // The costs are fixed here so that the sums below do not depend on the defines otherwise in
  // force.
  ASSERT_NO_FATAL_FAILURE(LoadDefinesWith({{"VOTE_VETO_COST", "2"}, {"VOTE_ABSTAIN_COST", "0"}}));
  ASSERT_NO_FATAL_FAILURE(OpenGrantVoting());
  // BBB has 1.5 and the veto costs 2. The vote is still accepted, and the influence stops at 0
  // instead of falling to -0.5.
  Tag("BBB").GetCountry()->SetDiploInfluence(CFixedPoint::FromRaw(1500));
  Tag("CCC").GetCountry()->SetDiploInfluence(CFixedPoint(1));
  EXPECT_TRUE(Vote("BBB", CDiplomaticOrganisation::VOTE_VETO, "CCC"));
  EXPECT_TRUE(Vote("CCC", CDiplomaticOrganisation::VOTE_ABSTAIN));
  EXPECT_EQ(Tag("BBB").GetCountry()->GetDiploInfluence(), CFixedPoint());
  EXPECT_EQ(Tag("CCC").GetCountry()->GetDiploInfluence(), CFixedPoint(1)) << "an abstention costing 0";
  EXPECT_EQ(League().GetFollowed(Tag("BBB").GetIndex()), Tag("CCC").GetIndex());
  EXPECT_EQ(League().GetFollowed(Tag("CCC").GetIndex()), -1) << "no bias";
  EXPECT_TRUE(Vote("BBB", CDiplomaticOrganisation::VOTE_YES)) << "valid, but it crossed the first on the way";
  // The veto and the abstention are the two votes cast, with a tally of -10000 + 0. BBB's later
  // yes changed neither the count nor the tally, so the first vote of a member stands.
  EXPECT_EQ(League().GetVoting().votesCast, 2);
  EXPECT_EQ(League().GetVoting().tally, -10000);
  EXPECT_TRUE(League().GetVoting().vetoed);
}

TEST_F(OrganisationTest, AMembersOwnVoteFollowsItsRelationsAndTheActionsWorth)
{
  using V = CDiplomaticOrganisation;
  struct SCase
  {
    const char* name;
    const char* voter;
    int32_t towardsInitiator;
    // A rank of 0 makes the voter no major at all. The two hostile cases differ only in the rank:
    // the first-ranked one vetoes where the sixth-ranked one merely votes no.
    int32_t rank;
    int32_t threaten;
    int32_t expected;
  };
  // AAA initiates the grant (good 2) for DDD; scale 1. The draws cannot move a value of 400 (the actor's own)
  // below the for band, nor one of -205 above the veto band.
  const SCase cases[] = {
      {"the actor itself", "DDD", -200, 0, 0, V::VOTE_YES},
      {"hostile to the initiator, ranked first", "BBB", -200, 1, 0, V::VOTE_VETO},
      {"hostile to the initiator, ranked sixth", "BBB", -200, 6, 0, V::VOTE_NO},
      {"threatened beyond every roll", "DDD", 0, 0, 100, V::VOTE_ABSTAIN},
  };
  ASSERT_NO_FATAL_FAILURE(OpenGrantVoting());
  for (const SCase& c : cases)
  {
    CCountry& voter = *Tag(c.voter).GetCountry();
    // The relation is the voter's towards AAA, the initiator, and not towards DDD, which the grant
    // is about. SetValue replaces what an earlier case left on the same country.
    voter.GetRelation(Tag("AAA")).SetValue(CFixedPoint(c.towardsInitiator));
    voter.SetMajor(c.rank > 0);
    voter.SetMajorRank(c.rank);
    // This adds to the voter's modifier and does not replace it, so a value stays for later cases
    // with the same voter. The threatened case therefore has to come after DDD's other one.
    voter.GetGlobalModifier().AddValue(
        {CFixedPoint(c.threaten), CModifierDefinition::Get(MODIFIER_THREATEN_DIPLOMAT)});
    // The decision contains random draws, so it is asked twenty times and has to come out the same
    // each time.
    for (int32_t draw = 0; draw < 20; ++draw)
      EXPECT_EQ(League().DecideVote(Tag(c.voter)), c.expected) << c.name;
  }
}

TEST_F(OrganisationTest, TheLeaderIsElectedWhenItsYearsAreOver)
{
  CDiplomaticOrganisation& league = League();
  const int32_t year = Today().GetYear();
  Tag("BBB").GetCountry()->SetMajorRating(CFixedPoint(10));
  Tag("CCC").GetCountry()->SetMajorRating(CFixedPoint(10));
  // The date stands still, so the test moves the last election back instead. With a term of one
  // year, an election last year is too recent and one two years ago is due.
  league.SetLastElection(year - 1);
  league.YearlyUpdate(0);
  EXPECT_FALSE(league.GetLeader().IsValid()) << "a term of one year ends in the year after next";
  league.SetLastElection(year - 2);
  league.YearlyUpdate(0);
  EXPECT_EQ(league.GetLeader(), Tag("BBB")) << "of two equal, the lower index";
  EXPECT_EQ(league.GetLastElection(), year);
  league.SetLastElection(year - 2);
  league.YearlyUpdate(1);
  EXPECT_EQ(league.GetLastElection(), year - 2) << "only while it has no leader";

  CDiplomaticOrganisation& club = *State().GetDiplomaticOrganisation(2);
  // The club started with BBB as its leader, so this also shows that an election without a winner
  // takes the old leader away.
  club.YearlyUpdate(0);
  EXPECT_FALSE(club.GetLeader().IsValid()) << "an unknown election type elects nobody";
  for (const CCountryTag& member : club.GetMemberTags())
    club.RemoveMember(member);
  club.SetLeader(Tag("AAA"));
  club.YearlyUpdate(0);
  EXPECT_FALSE(club.GetLeader().IsValid()) << "no members, no leader";
}

TEST_F(OrganisationTest, ASavedOrganisationWithAVotingAndProposalsReadsBackAsItWas)
{
  ASSERT_NO_FATAL_FAILURE(OpenGrantVoting());
  EXPECT_TRUE(Vote("AAA", CDiplomaticOrganisation::VOTE_YES, "BBB"));
  EXPECT_TRUE(Vote("CCC", CDiplomaticOrganisation::VOTE_VETO));
  // No DailyUpdate follows, so this proposal is still pending when the organisation is written,
  // beside the voting that is open.
  Propose(3, "BBB", "CCC");
  const std::string written = WrittenMembers(League());
  MemoryWriter bytes(false);
  League().WriteMembers(bytes.Writer());

  // The saved block is read into an organisation made on an empty definition of id 0. It only
  // carries the state over to the running league, which is compared with the text written before.
  CDiplomaticOrganisationDefinition nameless(0, CString(), CString());
  CDiplomaticOrganisation saved(nameless);
  MakeReader(bytes.Bytes())->ReadObject(saved);
  // Taken before the saved state replaces the league's own, to show afterwards that the end is not
  // reckoned anew.
  const int32_t end = League().GetVotingEnd().GetHours();
  // The load: the running organisation of the id is reset and takes the saved state.
  CDiplomaticOrganisation& running = League();
  running.TakeSavedState(saved);
  EXPECT_EQ(WrittenMembers(running), written);
  ASSERT_TRUE(running.HasVoting());
  // One yes and one veto: 1 - 10000.
  EXPECT_EQ(running.GetVoting().tally, -9999);
  EXPECT_TRUE(running.GetVoting().vetoed);
  EXPECT_EQ(running.GetVotingEnd().GetHours(), end) << "the end is kept";
  ASSERT_NE(running.GetRunningAction(), nullptr);
  EXPECT_EQ(running.GetRunningAction()->GetRequester(), Tag("AAA"));
  EXPECT_EQ(running.GetRunningAction()->GetDefinitionId(), 1);
  // The addresses are compared: after the load the action points to the effect in the definition
  // table again, found through its definition id, and not to a copy.
  EXPECT_EQ(running.GetRunningAction()->GetEffect(), &COrganisationActionDefinitionTable::Get()->GetDefinition(1)->GetEffect());
  ASSERT_EQ(running.GetPendingActions().size(), 1u);
  EXPECT_EQ(running.GetPendingActions().front()->GetActor(), Tag("CCC"));
  EXPECT_EQ(running.GetFollowed(Tag("AAA").GetIndex()), Tag("BBB").GetIndex());
}

TEST_F(OrganisationTest, AnActionReadWithAnUnknownDefinitionHasNoEffect)
{
  // Id 0 finds the null definition and its effect, while 77 finds nothing and leaves a null
  // effect. The -1 only marks the second case and is not compared with anything read.
  for (const auto& [text, definition] :
       std::vector<std::pair<std::string, int32_t>>{{"definition = 0", 0}, {"definition = 77", -1}})
  {
    CDiplomaticOrganisationAction action;
    MakeReader("id = 4 requester = AAA actor = ZZZ organisation = 1 date = \"1938.6.2.3\" " + text)
        ->ReadObject(action);
    // ZZZ is no country of this world, so the actor is read as the null tag and not kept as
    // written.
    EXPECT_EQ(action.GetActor(), NULL_COUNTRY_TAG);
    if (definition == 0)
      EXPECT_EQ(action.GetEffect(), &COrganisationActionDefinitionTable::Get()->GetDefinition(0)->GetEffect());
    else
      EXPECT_EQ(action.GetEffect(), nullptr);
    // Both actions have to get through Execute, one with the null definition's effect and one with
    // no effect at all, and neither with a valid actor.
    action.Execute();
  }
}
