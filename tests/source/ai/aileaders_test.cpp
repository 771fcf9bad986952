// The country AI's leader tasks on the sample world, for LKL's AI object with its own units and leaders set
// aside: which free leader each leaderless unit is posted, and which leader is raised for leaderless headquarters.
#include "ai/ai.h"

#include "commands/leadercommands.h"
#include "country/country.h"
#include "kestrellib/net/sessiontesting.h"
#include "source/commands/twoplayerstest.h"
#include "state/currentgamestate.h"
#include "support/aiobject.h"
#include "unit/leader.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The fixture empties LKL of its own units and leaders, so that an AI run finds only what a test
// puts there, and hands them back in TearDown. Leaders made through Leader() belong to the
// fixture. Units made through Make() are removed by the test itself with Drop(). A test calls one
// leader task on m_AI and then reads the commands it posted. They are collected here, never
// executed, so a posting changes no unit or leader.
class AILeadersTest : public TwoPlayersTest
{
protected:
  void SetUp() override
  {
    TwoPlayersTest::SetUp();
    m_AI = GiveAIObject(CCountryTag::Find("LKL"));
    m_Home = FirstOwnedLand(Lkl());
    ASSERT_NE(m_Home, 0);
    // Gathered first and removed in a second loop, so that the country's list is not walked while
    // units are taken out of it. The leaders below are handled the same way.
    for (CUnit* unit : Lkl().GetUnits())
      m_SetAsideUnits.push_back(unit);
    for (CUnit* unit : m_SetAsideUnits)
      Lkl().RemoveUnit(unit);
    for (CLeader* leader : Lkl().GetActiveLeaders())
      m_SetAsideLeaders.push_back(leader);
    for (CLeader* leader : m_SetAsideLeaders)
      Lkl().RemoveLeader(leader);
    // Takes whatever is already waiting in the session and throws it away, so that a test's first
    // Assigned() or Promoted() holds only what its own AI run posted.
    TakeDueCommands(m_Game->GetSession());
  }
  void TearDown() override
  {
    DropLeaders();
    for (CLeader* leader : m_SetAsideLeaders)
      Lkl().AddActiveLeader(leader);
    for (CUnit* unit : m_SetAsideUnits)
      Lkl().AddUnit(unit);
    DeleteAIObject(m_AI);
    TwoPlayersTest::TearDown();
  }
  static CCountry& Lkl() { return *CCountryTag::Find("LKL").GetCountry(); }
  // Each leaves the country and the unit he leads, while it still stands.
  void DropLeaders()
  {
    // The country was given plain pointers, so the leaders must be out of it before clear()
    // destroys them.
    for (const std::unique_ptr<CLeader>& leader : m_Leaders)
      Lkl().RemoveLeader(leader.get());
    m_Leaders.clear();
  }
  static void Drop(CUnit* unit) { CCurrentGameState::GetInstance()->DeleteUnitWithoutRefund(unit); }
  CUnit* Make(CUnit::EKind kind) const
  {
    // Fleets and air units are made without brigades; every other kind gets a single infantry
    // brigade. All of them stand in m_Home.
    const std::vector<const char*> types = kind == CUnit::KIND_NAVY  ? std::vector<const char*>{}
                                           : kind == CUnit::KIND_AIR ? std::vector<const char*>{}
                                                                     : std::vector<const char*>{"infantry_brigade"};
    return MakeUnit(Lkl(), kind, types, m_Home);
  }
  // A free leader of the country; without traits he rates his skill x 100 where he may command.
  CLeader& Leader(int32_t rank, int32_t skill = 3, int32_t type = CLeader::TYPE_LAND)
  {
    // Ids count up from 900100 by the number of leaders held, so they differ among the living ones
    // and start over after DropLeaders().
    m_Leaders.push_back(std::make_unique<CLeader>(900100 + static_cast<uint32_t>(m_Leaders.size()), skill,
                                                  CFixedPoint()));
    CLeader& leader = *m_Leaders.back();
    leader.SetType(type);
    leader.SetRank(rank);
    leader.SetMaxSkill(skill);
    leader.SetCountryTag(Lkl().GetCountryTag());
    Lkl().AddActiveLeader(&leader);
    return leader;
  }
  // (unit, leader) of each assignment posted.
  std::vector<std::pair<const CUnit*, const CLeader*>> Assigned()
  {
    std::vector<std::pair<const CUnit*, const CLeader*>> posted;
    // Taking the commands empties the queue: a second call returns only what was posted since, and
    // commands of other types are dropped on the way. Promoted() works alike, so one run's
    // postings can be read through only one of the two.
    for (const std::unique_ptr<CCommand>& command : TakeDueCommands(m_Game->GetSession()))
      if (const auto* assign = dynamic_cast<const CAssignLeaderCommand*>(command.get()))
      {
        EXPECT_TRUE(assign->GetValue()) << "checked for fitness when it runs";
        posted.emplace_back(assign->GetUnitRef().Resolve(), assign->GetLeaderRef().Resolve());
      }
    return posted;
  }
  // (leader, steps) of each promotion posted; each raises.
  std::vector<std::pair<const CLeader*, int32_t>> Promoted()
  {
    std::vector<std::pair<const CLeader*, int32_t>> posted;
    for (const std::unique_ptr<CCommand>& command : TakeDueCommands(m_Game->GetSession()))
      if (const auto* promote = dynamic_cast<const CPromoteLeaderCommand*>(command.get()))
      {
        EXPECT_FALSE(promote->IsUpper());
        posted.emplace_back(promote->GetLeaderRef().Resolve(), promote->GetLevel());
      }
    return posted;
  }

  CTorAI* m_AI = nullptr;
  int32_t m_Home = 0;
  std::vector<CUnit*> m_SetAsideUnits;
  std::vector<CLeader*> m_SetAsideLeaders;
  // Owns the test's leaders. Each is allocated on its own, so the references Leader() returned
  // stay valid while the vector grows, until DropLeaders().
  std::vector<std::unique_ptr<CLeader>> m_Leaders;
};

TEST_F(AILeadersTest, ALeaderlessUnitIsPostedTheFirstFreeLeaderThatAQuarterBetterLeadersDoNotBeat)
{
  struct SCase
  {
    const char* name;
    std::vector<int32_t> skills;
    int32_t chosen; // index into skills, -1 for none
  };
  // The candidates are walked in order, and a later one replaces the current choice only at 1.25
  // times its rating or more. With skills 5, 6, 8 the ratings are 500, 600, 800: 600 / 500 = 1.2
  // leaves the first in place, 800 / 500 = 1.6 replaces him. So the highest rating need not win,
  // as 6, 7 shows.
  const SCase cases[] = {
      {"500 stays before 600 (1.2), 800 (1.6) beats it", {5, 6, 8}, 2},
      {"of equals the first", {4, 4}, 0},
      {"600 stays before 700 (1.17)", {6, 7}, 0},
      {"exactly a quarter better wins", {4, 5}, 1},
      {"a better one later still wins", {2, 9, 3}, 1},
  };
  for (const SCase& c : cases)
  {
    // The previous case's leaders would still be free and would compete in this one. For the same
    // reason the army is dropped at the end of each case.
    DropLeaders();
    CUnit* army = Make(CUnit::KIND_ARMY);
    std::vector<const CLeader*> leaders;
    for (const int32_t skill : c.skills)
      leaders.push_back(&Leader(3, skill));
    m_AI->AssignLeaders();
    const auto posted = Assigned();
    ASSERT_EQ(posted.size(), 1u) << c.name;
    EXPECT_EQ(posted[0].first, army) << c.name;
    EXPECT_EQ(posted[0].second, leaders[static_cast<size_t>(c.chosen)]) << c.name;
    Drop(army);
  }
}

TEST_F(AILeadersTest, ALeaderIsGivenOncePerRunAndNeverWhereHeMayNotCommandOrIsTakenOrWithoutRank)
{
  CUnit* first = Make(CUnit::KIND_ARMY);
  CUnit* second = Make(CUnit::KIND_ARMY);
  CUnit* division = Make(CUnit::KIND_DIVISION);
  Leader(4, 9);                         // a theatre's rank: rates 0 for an army
  Leader(0, 9);                         // no rank
  // At 900 he would easily beat the free leader's 200, so the posting below shows that he is left
  // out for being taken, not for his rating.
  CLeader& busy = Leader(3, 9);         // leads a unit already
  CUnit* led = Make(CUnit::KIND_ARMY);
  led->SetLeader(&busy);
  CLeader& free = Leader(3, 2);
  m_AI->AssignLeaders();
  const auto posted = Assigned();
  ASSERT_EQ(posted.size(), 1u) << "the second army and the division get nobody this run";
  EXPECT_EQ(posted[0].first, first);
  EXPECT_EQ(posted[0].second, &free);
  EXPECT_NEAR(m_AI->GetLeaderRating(*led), 900.0f, 0.01f) << "every unit's leader rated";
  EXPECT_EQ(m_AI->GetLeaderRating(*second), 0.0f);
  EXPECT_EQ(m_AI->GetLeaderRating(*division), 0.0f);

  // All led: nothing posted, the ratings rewritten.
  first->SetLeader(&free);
  Drop(second);
  Drop(division);
  busy.SetMaxSkill(5);
  m_AI->AssignLeaders();
  EXPECT_TRUE(Assigned().empty());
  EXPECT_NEAR(m_AI->GetLeaderRating(*led), 500.0f, 0.01f);
  EXPECT_NEAR(m_AI->GetLeaderRating(*first), 200.0f, 0.01f);

  // Asked again with no run between: the leader and the unit as they stand now.
  busy.SetMaxSkill(7);
  EXPECT_NEAR(m_AI->GetLeaderRating(*led), 700.0f, 0.01f);
  led->SetLeader(nullptr);
  EXPECT_EQ(m_AI->GetLeaderRating(*led), 0.0f);
}

TEST_F(AILeadersTest, LeaderlessHeadquartersGetOneFreeLandLeaderEachRaisedToTheRankTheyAccept)
{
  struct SCase
  {
    const char* name;
    std::vector<CUnit::EKind> leaderless;
    std::vector<std::pair<int32_t, int32_t>> leaders; // (rank, type)
    std::vector<std::pair<int32_t, int32_t>> promoted; // (leader index, steps)
  };
  // An army's leader is raised to rank 3 and a theatre's to rank 4, so the steps are that rank
  // less his own: 4 - 2 = 2 for the theatre's rank 2. Where both lack a leader the army is served
  // first, although the theatre was made first, and the leader it takes is not raised again for
  // the theatre.
  const SCase cases[] = {
      {"fleets, air units and divisions: none",
       {CUnit::KIND_NAVY, CUnit::KIND_AIR, CUnit::KIND_DIVISION},
       {{1, CLeader::TYPE_LAND}, {1, CLeader::TYPE_SEA}, {1, CLeader::TYPE_AIR}},
       {}},
      {"a theatre: rank 4 passed over, rank 2 raised by 2", {CUnit::KIND_THEATRE}, {{4, CLeader::TYPE_LAND}, {2, CLeader::TYPE_LAND}}, {{1, 2}}},
      {"the army first to 3, then the theatre with the next",
       {CUnit::KIND_THEATRE, CUnit::KIND_ARMY},
       {{1, CLeader::TYPE_LAND}, {2, CLeader::TYPE_LAND}},
       {{0, 2}, {1, 2}}},
      {"an army takes no rank 4, so rank 3 is not raised; sea, air and rankless leaders never",
       {CUnit::KIND_ARMY},
       {{3, CLeader::TYPE_LAND}, {1, CLeader::TYPE_SEA}, {1, CLeader::TYPE_AIR}, {0, CLeader::TYPE_LAND}},
       {}},
      {"one per kind and run", {CUnit::KIND_ARMY, CUnit::KIND_ARMY}, {{1, CLeader::TYPE_LAND}, {2, CLeader::TYPE_LAND}}, {{0, 2}}},
  };
  for (const SCase& c : cases)
  {
    DropLeaders();
    std::vector<CUnit*> units;
    for (const CUnit::EKind kind : c.leaderless)
      units.push_back(Make(kind));
    std::vector<const CLeader*> leaders;
    for (const auto& [rank, type] : c.leaders)
      leaders.push_back(&Leader(rank, 3, type));
    m_AI->PromoteLeaders();
    const auto posted = Promoted();
    // Must hold before the loop, which uses the same index for both lists. The order of the
    // promotions is checked too.
    ASSERT_EQ(posted.size(), c.promoted.size()) << c.name;
    for (size_t at = 0; at < posted.size(); ++at)
    {
      EXPECT_EQ(posted[at].first, leaders[static_cast<size_t>(c.promoted[at].first)]) << c.name;
      EXPECT_EQ(posted[at].second, c.promoted[at].second) << c.name;
    }
    for (CUnit* unit : units)
      Drop(unit);
  }
}

// The units a promotion may serve are kept between runs: each run sees the kinds and leaders as they stand.
TEST_F(AILeadersTest, EachPromotionRunSeesTheHeadquartersKindsAndLeadersAsTheyStandThen)
{
  CUnit* army = Make(CUnit::KIND_ARMY);
  CUnit* division = Make(CUnit::KIND_DIVISION);
  CLeader& low = Leader(1);
  // The promotion is never carried out, so this leader stays at rank 1 and each later run that
  // picks him posts 2 steps again.
  m_AI->PromoteLeaders();
  ASSERT_EQ(Promoted(), (std::vector<std::pair<const CLeader*, int32_t>>{{&low, 2}})) << "the army's";

  // Rank 3 already suits an army, so no promotion is due for him while he leads it or is free for
  // one. Only a theatre can raise him, by one step.
  CLeader& led = Leader(3);
  army->SetLeader(&led);
  m_AI->PromoteLeaders();
  EXPECT_TRUE(Promoted().empty()) << "the army is led now, the division gets nobody";

  division->SetUnitKind(CUnit::KIND_ARMY);
  m_AI->PromoteLeaders();
  EXPECT_EQ(Promoted(), (std::vector<std::pair<const CLeader*, int32_t>>{{&low, 2}})) << "the division made an army";

  division->SetUnitKind(CUnit::KIND_DIVISION);
  // Both leaders are free again. The army passes over the rank 3 leader and takes the rank 1
  // leader, 3 - 1 = 2 steps; the theatre then gets the one left, 4 - 3 = 1 step.
  army->SetLeader(nullptr);
  CUnit* theatre = Make(CUnit::KIND_THEATRE);
  m_AI->PromoteLeaders();
  EXPECT_EQ(Promoted(), (std::vector<std::pair<const CLeader*, int32_t>>{{&low, 2}, {&led, 1}}))
      << "the army left without its leader first, then the new theatre";
  Drop(theatre);
  Drop(division);
  Drop(army);
}
} // namespace
