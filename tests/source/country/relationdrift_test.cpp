/*
 * Checks a country's monthly relation drift and the text that explains it, voting in
 * organisations, the breaking of pacts, and the rebuilding of war and overlord state, all in a
 * small world built for each test. The base fixture fills process-wide tables (countries,
 * organisations, defines, game state), so whatever SetUp puts there TearDown has to take out
 * again. The voting fixture builds on it and adds an organisation of its own with a voting under
 * way. The table-driven tests share one world across their cases: each case first undoes the last
 * one, then runs its closure and compares a single result.
 */
#include "country/country.h"

#include "config/defines.h"
#include "diplomacy/organisation.h"
#include "diplomacy/relation.h"
#include "files/virtualfilesystem.h"
#include "log/logcategories.h"
#include "lua/luainterface.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/logsettings.h"
#include "support/relations.h"
#include "support/scriptio.h"
#include "support/recordinglog.h"
#include "support/wars.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Raw units are thousandths: Fp(100001) is 100.001, while CFixedPoint(100) is a whole 100.000.
// Mixing the two up is off by a factor of 1000.
constexpr CFixedPoint Fp(int32_t raw) { return CFixedPoint::FromRaw(raw); }

// Four countries and the rebels in the game state, three organisations (ids 1 to 3), the sample world's
// defines current and three provinces.
class RelationDriftTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    CCountryDataBase& table = *CCountryDataBase::GetInstance();
    // The table must be empty before the countries go in, since Tag() and the expected orders
    // count on AAA to REB taking the indices 1 to 5.
    table.Clear();
    for (const char* letters : {"AAA", "BBB", "CCC", "DDD", "REB"})
      m_Tags.push_back(table.AddCountry(letters)->GetCountryTag());
    CDiplomaticOrganisationTable::Get()->AddDefinition({1, "ONE", "First"});
    CDiplomaticOrganisationTable::Get()->AddDefinition({2, "TWO", "Second"});
    CDiplomaticOrganisationTable::Get()->AddDefinition({3, "THR", "Third"});
    State().ReadGamePlaySettings();
    MakeProvinces();
    State().SetCurrentDate(CTorDate::FromText("1938.6.1.12"));
  }

  void TearDown() override
  {
    // The game state goes before the provinces, because it was handed raw pointers to objects that
    // m_Provinces owns.
    ResetEveryCountryAndDestroyGameState();
    m_Provinces.clear();
    CCountryDataBase::DestroyInstance();
    CDiplomaticOrganisationTable::Destroy();
    DestroyDefines();
    ReleaseLuaAIState();
    VirtualFileSystem::Shutdown();
  }

  static CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }
  // 1 AAA, 2 BBB, 3 CCC, 4 DDD, 5 REB.
  const CCountryTag& Tag(int32_t index) const { return m_Tags[static_cast<size_t>(index - 1)]; }
  CCountry& Country(int32_t index) const { return *Tag(index).GetCountry(); }
  CDiplomacyStatus& Status(int32_t from, int32_t to) const { return Country(from).GetRelation(Tag(to)); }
  static CDiplomaticOrganisation& Organisation(uint32_t id) { return *State().GetDiplomaticOrganisation(id); }
  // Provinces 0 to 2 without cores.
  void MakeProvinces()
  {
    // From here until SetProvinces below, the game state still holds pointers to the provinces
    // just destroyed, so nothing in between may ask it for one.
    m_Provinces.clear();
    std::vector<CProvince*> provinces;
    for (int32_t id = 0; id <= 2; ++id)
    {
      m_Provinces.push_back(std::make_unique<CProvince>(id, nullptr));
      provinces.push_back(m_Provinces.back().get());
    }
    State().SetProvinces(provinces);
  }
  // Brings the world back to its starting point between the cases of one test. New provinces shed
  // the cores that a case added, and the organisations lose their members. It sets no date, so a
  // test that depends on the date sets it after this call.
  void ResetWorld()
  {
    EndEveryWar();
    for (const CCountryTag& tag : m_Tags)
      tag.GetCountry()->Reset();
    MakeProvinces();
    for (uint32_t id = 1; id <= 3; ++id)
      Organisation(id).Reset();
  }
  void Join(uint32_t id, std::initializer_list<int32_t> countries)
  {
    for (const int32_t index : countries)
      Organisation(id).SetMember(Tag(index).GetIndex(), true);
  }

  std::vector<CCountryTag> m_Tags;
  // Owns the provinces; the game state only has their addresses. A pointer or reference taken from
  // here does not survive the next MakeProvinces or ResetWorld.
  std::vector<std::unique_ptr<CProvince>> m_Provinces;
};

// Each case gives AAA's relation towards BBB some reasons to move and compares the sum. The
// single-reason cases fix the amounts, and the later ones show how these add up, how the core
// penalty changes the sum and where the limit of 100.000 sets in.
TEST_F(RelationDriftTest, EachReasonAddsItsAmountTheCorePenaltyCutsTheRestAndHighRelationsStopRising)
{
  struct SCase
  {
    const char* name;
    std::function<void()> setUp;
    // In raw thousandths, so 50 stands for 0.050.
    int32_t drift;
  };
  // The penalty needs both halves: AAA owns the province and BBB has a core on it. Later cases
  // take one half away and expect 0. The province is looked up when the closure runs, because
  // every reset makes new ones.
  const auto coreOfB = [&]
  {
    Country(1).GetOwnedProvinceList().Append(1);
    m_Provinces[1]->AddCore(Tag(2), false);
  };
  const SCase cases[] = {
      {"no reason", [] {}, 0},
      {"neighbours at peace", [&] { Country(1).SetNeighbour(Tag(2), true); }, 50},
      {"neighbours, the other at war with a third",
       [&]
       {
         Country(1).SetNeighbour(Tag(2), true);
         // Only the flag is set, with no war entry between the two countries, so the 50 for
         // peaceful neighbours goes while the -100 of a war with each other stays out.
         Country(2).SetAtWar(true);
       },
       0},
      {"neighbours, this one at war with a third",
       [&]
       {
         Country(1).SetNeighbour(Tag(2), true);
         Country(1).SetAtWar(true);
       },
       0},
      {"only the other counts this one a neighbour", [&] { Country(2).SetNeighbour(Tag(1), true); }, 0},
      {"one shared organisation", [&] { Join(1, {1, 2}); }, 50},
      {"three shared organisations", [&] { Join(1, {1, 2}); Join(2, {1, 2, 3}); Join(3, {2, 1}); }, 150},
      {"organisations of only one of them", [&] { Join(1, {1}); Join(2, {2, 3}); }, 0},
      {"guaranteed", [&] { MakeRelation<CGuarantee>(Tag(2), Tag(1)); }, 80},
      {"guaranteeing", [&] { MakeRelation<CGuarantee>(Tag(1), Tag(2)); }, 80},
      {"military access", [&] { Status(1, 2).SetMilitaryAccess(true); }, 25},
      {"its subject", [&] { MakeRelation<CVassal>(Tag(1), Tag(2)); }, 250},
      {"its overlord", [&] { MakeRelation<CVassal>(Tag(2), Tag(1)); }, 250},
      {"at war with it", [&] { StartWar(Tag(1), Tag(2)); }, -100},
      {"every reason at once",
       [&]
       {
         // The amounts simply add up: 50 as neighbours, 50 for one organisation, 80 for the
         // guarantee, 25 for access and 250 for the subject make 455. A war between the two is
         // left out, as it would also end the neighbours' peace.
         Country(1).SetNeighbour(Tag(2), true);
         Join(1, {1, 2});
         MakeRelation<CGuarantee>(Tag(2), Tag(1));
         Status(1, 2).SetMilitaryAccess(true);
         MakeRelation<CVassal>(Tag(1), Tag(2));
       },
       455},
      {"core penalty with a guarantee",
       [&]
       {
         // The guarantee and the shared organisation would bring 80 + 50 = 130, yet -250 is
         // expected, so these gains do not soften the penalty.
         coreOfB();
         MakeRelation<CGuarantee>(Tag(2), Tag(1));
         Join(1, {1, 2});
       },
       -250},
      {"core penalty at war",
       [&]
       {
         // The war's loss still counts in full beside the penalty: -250 - 100 = -350.
         coreOfB();
         StartWar(Tag(1), Tag(2));
       },
       -350},
      {"a core of the other on a province this one does not own", [&] { m_Provinces[2]->AddCore(Tag(2), false); }, 0},
      {"a core of a third country", [&]
       {
         Country(1).GetOwnedProvinceList().Append(1);
         m_Provinces[1]->AddCore(Tag(3), false);
       },
       0},
      {"relation of exactly 100.000 still rises",
       [&]
       {
         Status(1, 2).SetValue(CFixedPoint(100));
         MakeRelation<CGuarantee>(Tag(2), Tag(1));
       },
       80},
      {"relation above 100.000 rises no more",
       [&]
       {
         // One raw step above the limit is enough: the 80 + 250 = 330 that would otherwise be
         // added become 0.
         Status(1, 2).SetValue(Fp(100001));
         MakeRelation<CGuarantee>(Tag(2), Tag(1));
         MakeRelation<CVassal>(Tag(1), Tag(2));
       },
       0},
      {"relation above 100.000 still falls",
       [&]
       {
         // The limit applies to the sum and not to each reason: the guarantee's 80 still offsets
         // part of the war's -100, which leaves -20.
         Status(1, 2).SetValue(CFixedPoint(150));
         MakeRelation<CGuarantee>(Tag(2), Tag(1));
         StartWar(Tag(1), Tag(2));
       },
       -20},
  };
  for (const SCase& c : cases)
  {
    ResetWorld();
    c.setUp();
    EXPECT_EQ(Country(1).CalcRelationDrift(Tag(2)), Fp(c.drift)) << c.name;
  }
}

TEST_F(RelationDriftTest, TheChangeTextListsTheReasonsPerYearInColourOrSaysTheRelationIsCapped)
{
  struct SCase
  {
    const char* name;
    std::function<void()> setUp;
    std::string text;
  };
  // Declared outside the cases because the relation keeps pointing at it after its case has run,
  // until the next reset clears the entry.
  CWar unjoined;
  const SCase cases[] = {
      {"no reason", [] {}, ""},
      {"every line, in its order",
       [&]
       {
         Country(1).SetNeighbour(Tag(2), true);
         Join(1, {1, 2});
         // Shared organisations are gathered in one line: three at 0.050 make 0.150 a month, shown
         // as +1.80.
         Join(2, {1, 2});
         Join(3, {1, 2});
         MakeRelation<CGuarantee>(Tag(2), Tag(1));
         Status(1, 2).SetMilitaryAccess(true);
         MakeRelation<CVassal>(Tag(2), Tag(1));
         // The entry alone, so that the neighbours still count as at peace: every line shows.
         Status(1, 2).SetWar(&unjoined);
       },
       "\xA7G+3.00\xA7W: DIPRELCH_DEPENDENCY\n"
       "\xA7R-1.20\xA7W: DIPRELCH_WAR\n"
       "\xA7G+0.60\xA7W: DIPRELCH_NBOR_PEACE\n"
       "\xA7G+0.96\xA7W: DIPRELCH_GUARANTEE\n"
       "\xA7G+0.30\xA7W: DIPRELCH_HASACCESS\n"
       "\xA7G+1.80\xA7W: DIPRELCH_ORG\n"},
      {"the core penalty has no line, the reasons it cuts still show",
       [&]
       {
         // With the penalty in force the lines no longer add up to the drift: the text shows only
         // the guarantee's gain while the relation is in fact falling.
         Country(1).GetOwnedProvinceList().Append(1);
         m_Provinces[1]->AddCore(Tag(2), false);
         MakeRelation<CGuarantee>(Tag(2), Tag(1));
       },
       "\xA7G+0.96\xA7W: DIPRELCH_GUARANTEE\n"},
      {"capped above 100.000 while the drift is not negative",
       [&]
       {
         Status(1, 2).SetValue(Fp(100001));
         MakeRelation<CGuarantee>(Tag(2), Tag(1));
       },
       "RELATION_CAPPED"},
      {"capped with no reason at all", [&] { Status(1, 2).SetValue(Fp(100001)); }, "RELATION_CAPPED"},
      {"not capped at exactly 100.000",
       [&]
       {
         Status(1, 2).SetValue(CFixedPoint(100));
         Status(1, 2).SetMilitaryAccess(true);
       },
       "\xA7G+0.30\xA7W: DIPRELCH_HASACCESS\n"},
      {"above 100.000 a falling relation is explained",
       [&]
       {
         // The drift is -0.100 here, and a negative drift brings the list of reasons back even
         // above the limit.
         Status(1, 2).SetValue(CFixedPoint(150));
         StartWar(Tag(1), Tag(2));
       },
       "\xA7R-1.20\xA7W: DIPRELCH_WAR\n"},
  };
  for (const SCase& c : cases)
  {
    ResetWorld();
    c.setUp();
    EXPECT_EQ(std::string(Country(1).GetRelationChangeText(Tag(2)).GetCharPtr()), c.text) << c.name;
  }
  // No case above produces a line with a zero amount, so the line is asked for directly: zero has
  // its own colour letter and no sign.
  EXPECT_EQ(std::string(CCountry::GetRelationChangeLine(CFixedPoint(), CString("KEY")).GetCharPtr()),
            "\xA7Y"
            "0.00\xA7W: KEY\n");
  // -0.250 a month times twelve is -3.00.
  EXPECT_EQ(std::string(CCountry::GetRelationChangeLine(Fp(-250), CString("KEY")).GetCharPtr()),
            "\xA7R-3.00\xA7W: KEY\n");
}

// AAA votes in organisation 1, whose members are AAA, BBB and CCC; the voting concerns DDD.
class VoteTest : public RelationDriftTest
{
protected:
  // The organisation voted in belongs to the test and is a separate object from the one with id 1
  // in the game state, so Organisation(1) says nothing about this voting.
  void SetUp() override
  {
    RelationDriftTest::SetUp();
    CDiplomaticOrganisationDefinition definition(1, "ONE", "First");
    CMeanTimeToHappen weight;
    MakeReader("days = 10")->ReadObject(weight);
    definition.SetVotingItself(weight);
    m_Voting = std::make_unique<CDiplomaticOrganisation>(definition);
    // DDD is entered as a member as well, although the voting is about it. A test can then show
    // that it is passed over for being the subject of the voting and not for lack of membership.
    for (const int32_t index : {1, 2, 3, 4})
      m_Voting->SetMember(Tag(index).GetIndex(), true);
    m_Voting->StartVoting(Tag(4));
  }
  void TearDown() override
  {
    // The organisation is released while the countries and the game state still exist; left to the
    // fixture's destructor, it would outlive them.
    m_Voting.reset();
    RelationDriftTest::TearDown();
  }
  // A relation of 150.000 scores 15.000 against the voter's own weight of 10.000.
  void Follow(int32_t voter, int32_t leader) const { Status(leader, voter).SetValue(CFixedPoint(150)); }
  // Fixes what a country would vote by its own judgement, without recording a vote. Vote() reads
  // what was in fact recorded, which differs when the country follows another or may not veto.
  void Rule(int32_t index, int32_t vote) const { m_Voting->SetRuleVote(Tag(index).GetIndex(), vote); }
  int32_t Vote(int32_t index) const { return m_Voting->GetVote(Tag(index).GetIndex()); }
  // Gives the index of the country followed. A leader whose vote was recorded on its own account
  // reads -1, while a voter that looked for a leader and found none reads 0.
  int32_t Followed(int32_t index) const { return m_Voting->GetFollowed(Tag(index).GetIndex()); }

  std::unique_ptr<CDiplomaticOrganisation> m_Voting;
};

TEST_F(VoteTest, AComputerLeadersVoteIsRecordedFirstThenTheFollowersWithTheirLogLines)
{
  const ScopedLogSettings settings("debug_log = yes");
  RecordingLog log({LOG_VAK_DEBUG});
  Follow(1, 2);
  // AAA's own choice is set against BBB's, so a YES recorded for AAA can only come from following.
  Rule(1, CDiplomaticOrganisation::VOTE_NO);
  Rule(2, CDiplomaticOrganisation::VOTE_YES);
  // One call records two votes: BBB has not voted yet and no human plays it, so its vote is
  // settled before AAA copies it.
  Country(1).VoteOrganisation(*m_Voting);

  EXPECT_EQ(Vote(2), CDiplomaticOrganisation::VOTE_YES);
  EXPECT_EQ(Followed(2), -1) << "the leader follows no one";
  EXPECT_EQ(Vote(1), CDiplomaticOrganisation::VOTE_YES) << "the follower takes its leader's vote, not its own";
  EXPECT_EQ(Followed(1), Tag(2).GetIndex());
  EXPECT_EQ(m_Voting->GetVoting().votesCast, 2);
  EXPECT_EQ(m_Voting->GetVoting().tally, 2);
  // The totals are taken at different moments. BBB's line shows the tally with its own vote in it,
  // 1, while a follower's line shows the tally before its vote is added: AAA's also says 1
  // although the tally ends at 2, and CCC's below says 2.
  EXPECT_EQ(log.TrimmedTexts(LOG_VAK_DEBUG),
            (std::vector<std::string>{"*VoteOrganisation BBB voted as bias 2 total: 1",
                                      "*VoteOrganisation AAA voted according to BBB 2 total: 1"}));

  // CCC follows BBB too, who has voted by now: only CCC's vote is added.
  log.Clear();
  Follow(3, 2);
  Country(3).VoteOrganisation(*m_Voting);
  EXPECT_EQ(Vote(3), CDiplomaticOrganisation::VOTE_YES);
  EXPECT_EQ(m_Voting->GetVoting().votesCast, 3);
  EXPECT_EQ(log.TrimmedTexts(LOG_VAK_DEBUG),
            (std::vector<std::string>{"*VoteOrganisation CCC voted according to BBB 2 total: 2"}));
}

TEST_F(VoteTest, AFollowerOfAHumanLeaderThatHasNotVotedRecordsNothingAndIsAskedAgain)
{
  Follow(1, 2);
  // AAA has a YES of its own, and the test shows that it is not used as a fallback while the
  // leader is undecided.
  Rule(1, CDiplomaticOrganisation::VOTE_YES);
  State().SetController(Tag(2), 1);
  Country(1).VoteOrganisation(*m_Voting);
  EXPECT_EQ(Vote(1), CDiplomaticOrganisation::VOTE_NONE);
  EXPECT_EQ(Vote(2), CDiplomaticOrganisation::VOTE_NONE) << "a human's vote is never decided for it";
  EXPECT_EQ(m_Voting->GetVoting().votesCast, 0);

  // Stands in for the human's decision; the -1 says that BBB follows no one. Asked again, AAA now
  // finds a vote to copy.
  m_Voting->SetVote(CDiplomaticOrganisation::VOTE_NO, Tag(2).GetIndex(), -1);
  Country(1).VoteOrganisation(*m_Voting);
  EXPECT_EQ(Vote(1), CDiplomaticOrganisation::VOTE_NO);
  EXPECT_EQ(Followed(1), Tag(2).GetIndex());
  EXPECT_EQ(m_Voting->GetVoting().votesCast, 2);
}

TEST_F(VoteTest, AnAILeadersVetoBecomesANoForBothWhenTheFollowerMayNotVeto)
{
  struct SCase
  {
    const char* name;
    int32_t followerRank;
    int32_t recorded;
    // A NO counts -1 and a veto -10000, so the two votes together give -2 or -20000.
    int32_t tally;
    bool vetoed;
  };
  const SCase cases[] = {
      {"follower no major power", 0, CDiplomaticOrganisation::VOTE_NO, -2, false},
      {"follower ranked sixth", 6, CDiplomaticOrganisation::VOTE_NO, -2, false},
      {"follower ranked fifth", 5, CDiplomaticOrganisation::VOTE_VETO, -20000, true},
  };
  for (const SCase& c : cases)
  {
    // Starting the voting anew clears the votes and the tally of the case before; otherwise both
    // countries would already have voted.
    m_Voting->StartVoting(Tag(4));
    Follow(1, 2);
    // The leader is a major power ranked first, so what turns the veto into a NO is the follower's
    // rank: up to the fifth may veto, while the sixth or a country that is no major power may not.
    Country(2).SetMajor(true);
    Country(2).SetMajorRank(1);
    Country(1).SetMajor(c.followerRank > 0);
    Country(1).SetMajorRank(c.followerRank);
    Rule(2, CDiplomaticOrganisation::VOTE_VETO);
    Country(1).VoteOrganisation(*m_Voting);
    EXPECT_EQ(Vote(2), c.recorded) << c.name << ": the leader's recorded vote";
    EXPECT_EQ(Vote(1), c.recorded) << c.name;
    EXPECT_EQ(m_Voting->GetVoting().tally, c.tally) << c.name;
    EXPECT_EQ(m_Voting->GetVoting().vetoed, c.vetoed) << c.name;
  }
}

TEST_F(VoteTest, AVoterFollowingNoOneCastsItsOwnVote)
{
  const ScopedLogSettings settings("debug_log = yes");
  RecordingLog log({LOG_VAK_DEBUG});
  Status(2, 1).SetValue(CFixedPoint(100)); // 10.000 is not above the voter's own weight
  Status(4, 1).SetValue(CFixedPoint(200)); // the concerned country is never followed
  Rule(1, CDiplomaticOrganisation::VOTE_YES);
  Country(1).VoteOrganisation(*m_Voting);
  EXPECT_EQ(Vote(1), CDiplomaticOrganisation::VOTE_YES);
  // 0 is the index of the null country, which the log line below writes as ---.
  EXPECT_EQ(Followed(1), 0);
  EXPECT_EQ(log.TrimmedTexts(LOG_VAK_DEBUG),
            (std::vector<std::string>{"*VoteOrganisation AAA voted itself to --- 2 total: 0"}));
}

TEST_F(VoteTest, TheVoterFollowsTheMemberOfHighestScoreTheEarlierOnATie)
{
  // A tenth of the relation is the score, so both members reach 12.000, above the weight of
  // 10.000, and BBB wins by coming first.
  Status(2, 1).SetValue(CFixedPoint(120));
  Status(3, 1).SetValue(CFixedPoint(120));
  EXPECT_EQ(m_Voting->GetCountryBias(Tag(1), CFixedPoint(10)), Tag(2));
  // A tenth of 120.010 is 12.001, a single raw step above BBB's 12.000, so the smallest lead
  // decides.
  Status(3, 1).SetValue(Fp(120010));
  EXPECT_EQ(m_Voting->GetCountryBias(Tag(1), CFixedPoint(10)), Tag(3));
  EXPECT_EQ(m_Voting->GetCountryBias(Tag(1), Fp(12001)), NULL_COUNTRY_TAG) << "a score must be above the weight";
  m_Voting->SetMember(Tag(3).GetIndex(), false);
  EXPECT_EQ(m_Voting->GetCountryBias(Tag(1), CFixedPoint(10)), Tag(2)) << "only members are followed";
}

// With a bias formula the voter's leaning towards a member is the formula for the scope (voter, member), which
// reads the member's relation towards the voter, plus the voter's bribed bias towards the member, plus the member's
// own bias towards the voter; the bias modifiers are named "country_bias_towards_" and the letters, as the spies'
// bribes write them.
TEST_F(VoteTest, WithABiasFormulaTheVoterLeansByTheMembersRelationAndBothCountriesBiasModifiers)
{
  CDiplomaticOrganisationDefinition definition(2, "TWO", "Second");
  CMeanTimeToHappen bias;
  // The base is 0 and the modifier adds the relation itself, so with this formula a relation
  // counts in full and not by a tenth as without one.
  MakeReader("days = 0 modifier = { value = relation_value }")->ReadObject(bias);
  definition.SetBiasEvaluation(bias);
  CDiplomaticOrganisation organisation(definition);
  for (const int32_t index : {1, 2, 3})
    organisation.SetMember(Tag(index).GetIndex(), true);
  const auto modifier = [this](int32_t holder, const std::string& key, int32_t points)
  { Country(holder).GetGlobalModifier().GetFlexibleModifier().AddValue(CString(key.c_str()), CFixedPoint(points)); };
  const std::string towards = "country_bias_towards_";
  const struct
  {
    const char* what;
    std::function<void()> set;
    CCountryTag expected;
  } cases[] = {
      {"the member's relation towards the voter, not the voter's towards it",
       [&] { Status(1, 3).SetValue(CFixedPoint(80)); }, Tag(2)},
      {"the voter's bias towards a member", [&] { modifier(1, towards + Tag(3).GetTag(), 60); }, Tag(3)},
      {"the member's bias towards the voter", [&] { modifier(3, towards + Tag(1).GetTag(), 60); }, Tag(3)},
      {"a name without the underscore counts for nothing",
       [&] { modifier(3, "country_bias_towards" + std::string(Tag(1).GetTag()), 60); }, Tag(2)},
  };
  for (const auto& c : cases)
  {
    // Only AAA and CCC are given modifiers by the cases, so only theirs are cleared. The relations
    // are set back by hand below, since this test does not use ResetWorld.
    for (const int32_t holder : {1, 3})
      Country(holder).GetGlobalModifier().GetFlexibleModifier().Clear();
    for (const int32_t from : {1, 2, 3})
      for (const int32_t to : {1, 2, 3})
        if (from != to)
          Status(from, to).SetValue(CFixedPoint());
    // BBB thus leans in with 30 in every case, above the weight of 10, and stays the answer unless
    // the case lifts CCC above it. The amounts of 60 and 80 are large enough to do so if they
    // count.
    Status(2, 1).SetValue(CFixedPoint(30));
    c.set();
    EXPECT_EQ(organisation.GetCountryBias(Tag(1), CFixedPoint(10)), c.expected) << c.what;
  }
  CEventScope scope;
  scope.country = Tag(1);
  scope.fromCountry = Tag(3);
  // CCC still carries the misnamed modifier from the last case, and the result of 0 confirms that
  // it adds nothing.
  EXPECT_EQ(organisation.EvaluateBias(scope), CFixedPoint()) << "CCC's relation towards AAA and AAA's bias towards CCC";
  modifier(1, towards + Tag(3).GetTag(), 7);
  Status(3, 1).SetValue(CFixedPoint(5));
  // CCC's relation of 5 towards AAA plus AAA's bias of 7 towards CCC.
  EXPECT_EQ(organisation.EvaluateBias(scope), CFixedPoint(12));
  EXPECT_TRUE(organisation.DescribeVotingItself(scope).IsEmpty()) << "no such block";
}

// The pact starts on 1930.1.1 and the periods are counted from the end of the unbreakable year:
// 1931 to 1932, 1933 to 1934 and 1935 to 1936. From 1937.1.1 on, 12 + 3 * 24 = 84 months after the
// start, the balance no longer matters.
TEST_F(RelationDriftTest, APactBreaksOnlyAfterItsFirstPeriodAndThenOnlyAtThatPeriodsForceBalance)
{
  // The sample defines: 12 unbreakable months, periods of 24 months, thresholds 2, 3 and 5.
  struct SCase
  {
    const char* name;
    const char* today;
    bool secondParty;
    // In raw thousandths and as seen by the pact's first party. The second party sees the
    // reciprocal: 0.500 becomes 2.000 and passes the first threshold, 0.501 becomes about 1.996
    // and fails. A balance of 0 has no reciprocal and does not allow a break while a period runs.
    int32_t balance;
    bool breakable;
  };
  const SCase cases[] = {
      {"unbreakable at first", "1930.12.31", false, 9000, false},
      {"first period below 2", "1931.1.1", false, 1999, false},
      {"first period at 2", "1931.1.1", false, 2000, true},
      {"second period below 3", "1934.6.1", false, 2999, false},
      {"second period at 3", "1934.6.1", false, 3000, true},
      {"third period below 5", "1936.6.1", false, 4999, false},
      {"third period at 5", "1936.6.1", false, 5000, true},
      {"after the periods", "1937.1.1", false, 0, true},
      {"second party: 0.5 seen from the first is 2", "1931.1.1", true, 500, true},
      {"second party: 0.501 is below 2", "1931.1.1", true, 501, false},
      {"second party with balance 0 in the third period", "1936.12.31", true, 0, false},
      {"second party with balance 0 after the periods", "1937.1.1", true, 0, true},
  };
  for (const SCase& c : cases)
  {
    ResetWorld();
    State().SetCurrentDate(CTorDate::FromText(c.today));
    // The balance as a save carries it.
    const char* first = c.secondParty ? "BBB" : "AAA";
    const char* second = c.secondParty ? "AAA" : "BBB";
    char block[160];
    // The raw balance is written as a decimal, with the remainder padded to three digits: 501
    // becomes 0.501 and 2000 becomes 2.000. This works for balances of 0 and above, which is all
    // the cases use.
    std::snprintf(block, sizeof(block),
                  "balance = %d.%03d first = \"%s\" second = \"%s\" start_date = \"1930.1.1.0\"\n", c.balance / 1000,
                  c.balance % 1000, first, second);
    auto nap = std::make_unique<CNap>();
    nap->ReadFile(*MakeReader(block));
    nap->Apply();
    // Checked before the pact is handed over, as nap is empty after the move. A balance read
    // wrongly would make the answer below meaningless.
    ASSERT_EQ(nap->GetBalance(), Fp(c.balance)) << c.name;
    State().GetDiplomacy().AddRelation(std::move(nap));
    EXPECT_EQ(Country(1).CanBreakNAPWith(Tag(2)), c.breakable) << c.name;
  }
  // The date is still 1937.1.1 from the last case, when any pact could be broken, so the refusal
  // comes from there being no pact.
  ResetWorld();
  EXPECT_FALSE(Country(1).CanBreakNAPWith(Tag(2))) << "no pact";
}

TEST_F(RelationDriftTest, WarAndOverlordStateAreRebuiltFromTheDiplomacyEntries)
{
  CCountry& country = Country(1);
  // The entries alone, without the war's own update of its countries.
  CWar war;
  // DDD is entered before CCC, so finding CCC at the head of the list below shows that the list
  // follows the countries' indices and not the order of entry.
  Status(1, 4).SetWar(&war);
  Status(1, 3).SetWar(&war);
  country.UpdateAtWar();
  EXPECT_TRUE(country.IsAtWar());
  EXPECT_EQ(country.GetCurrentAtWarWith().GetSize(), 2);
  EXPECT_EQ(country.GetCurrentAtWarWith().GetHeadData(), Tag(3)) << "in index order";
  EXPECT_EQ(Status(1, 3).GetLastWarDate(), State().GetCurrentDate());
  EXPECT_EQ(Status(1, 2).GetLastWarDate(), CTorDate());
  EXPECT_EQ(country.GetAIStrategy().GetRecalculationCount(), 0) << "no game running";

  // With a game running, the same update also asks the AI to recalculate and to rebuild its
  // theatres, once each, where the call before left the count at 0.
  State().SetActiveFlag(true);
  // The entries are cleared by hand, as they point to a local war that is gone by the time
  // TearDown runs. The country's flag and list change only with the next UpdateAtWar.
  Status(1, 3).SetWar(nullptr);
  Status(1, 4).SetWar(nullptr);
  country.UpdateAtWar();
  EXPECT_FALSE(country.IsAtWar());
  EXPECT_TRUE(country.GetCurrentAtWarWith().IsEmpty());
  EXPECT_EQ(country.GetAIStrategy().GetRecalculationCount(), 1);
  EXPECT_EQ(country.GetAIStrategy().GetTheatreRebuildCount(), 1);

  CVassal* underSecond = MakeRelation<CVassal>(Tag(2), Tag(1));
  CVassal* underThird = MakeRelation<CVassal>(Tag(3), Tag(1));
  // AAA is the overlord in this one, which must not be mistaken for a third overlord of its own.
  MakeRelation<CVassal>(Tag(1), Tag(4));
  EXPECT_TRUE(country.UpdateOverlord());
  EXPECT_TRUE(country.IsPuppet());
  EXPECT_EQ(country.GetOverlord(), Tag(3)) << "the last overlord found; a subject is no overlord";
  State().GetDiplomacy().EndRelation(underSecond);
  State().GetDiplomacy().EndRelation(underThird);
  // The overlord is worked out again from the relations that remain, and with both gone it falls
  // back to the null country.
  country.UpdateOverlord();
  EXPECT_FALSE(country.IsPuppet());
  EXPECT_EQ(country.GetOverlord(), NULL_COUNTRY_TAG);

  Status(1, 2).SetThreat(CFixedPoint(5));
  Status(1, 3).SetThreat(CFixedPoint(1));
  // The change applies to each country separately: 5 - 2 = 3 for BBB, while CCC's 1 and DDD's 0
  // both stop at 0.
  country.ChangeThreatTowardsAll(CFixedPoint(-2));
  EXPECT_EQ(Status(1, 2).GetThreat(), CFixedPoint(3));
  EXPECT_EQ(Status(1, 3).GetThreat(), CFixedPoint()) << "never below 0";
  EXPECT_EQ(Status(1, 4).GetThreat(), CFixedPoint());
}
} // namespace
