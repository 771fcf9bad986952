/*
 * Builds leader commands for a sample game with two players, runs them or sends them through their
 * written forms, and checks the country, its units and its leaders afterwards. The fixture takes
 * the leaders off LKL's units, and its lookups hand the tests named units, leaders by type and
 * rank, or a fresh division. Validity is asked for a chosen sender machine, while execution goes
 * through Run. Tests that load a saved game look units and leaders up again by id instead of using
 * the earlier pointers.
 */
#include "commands/leadercommands.h"

#include "country/country.h"
#include "province/province.h"
#include "source/commands/twoplayerstest.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "support/commandio.h"
#include "support/commandroundtrip.h"
#include "support/sentcommands.h"
#include "unit/leader.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitbase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Index handed to GetAutomation. It has to be the slot that the toggle command flips, otherwise
// the toggle test below would watch a different switch.
constexpr int32_t AUTO_ASSIGN_LEADERS = 3;

// "Ann" on this machine plays LKL, "Bo" on machine 7 plays WMA; LKL's units start without leaders.
class LeaderCommandsTest : public TwoPlayersTest
{
protected:
  // The base has to set up the game first, because Lkl() looks the country up in it. Clearing the
  // leaders afterwards means that a leader found on a unit later was put there by the test.
  void SetUp() override
  {
    TwoPlayersTest::SetUp();
    for (CUnit* unit : Lkl().GetUnits())
      unit->SetLeader(GetNullLeader());
  }
  static CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }
  static CCountry& Lkl() { return *CCountryTag::Find("LKL").GetCountry(); }
  // Gives nullptr when LKL has no unit of that name, so tests assert the result before they use
  // it. With equal names the first in the country's list wins.
  static CUnit* Sample(const char* name)
  {
    for (CUnit* unit : Lkl().GetUnits())
      if (unit->GetName() == name)
        return unit;
    return nullptr;
  }
  // The first active leader of the country and type, of the rank when one is given.
  static CLeader* LeaderOf(const char* tag, int32_t type, int32_t rank = 0)
  {
    // Rank 0 works as a wildcard: LeaderOf("LKL", TYPE_LAND) takes the first land leader whatever
    // his rank. Tests that depend on a rank set it themselves afterwards.
    for (CLeader* leader : CCountryTag::Find(tag).GetCountry()->GetActiveLeaders())
      if (leader->GetType() == type && (rank == 0 || leader->GetRank() == rank))
        return leader;
    return nullptr;
  }
  // A division of LKL with two brigades, where its rifles stand.
  CUnit* Division() const
  {
    // Each call makes another unit, so two calls give two divisions in the same province. The
    // sample's rifles must exist and stand somewhere, since their location supplies the province
    // id.
    return MakeUnit(Lkl(), CUnit::KIND_DIVISION, {"infantry_brigade", "infantry_brigade"},
                    Sample("Lakelander 1 Rifles")->GetLocation()->GetId(), "Test division");
  }
};
} // namespace

TEST_F(LeaderCommandsTest, EachKindWritesTheBaseFirstReadsBackEqualAndIsRegistered)
{
  CLeader* general = LeaderOf("LKL", CLeader::TYPE_LAND);
  ASSERT_NE(general, nullptr);
  CUnit* army = Sample("Lakelander 1 Army");
  ASSERT_NE(army, nullptr);
  const CCreateLeaderCommand create(Lkl().GetCountryTag(), CLeader::TYPE_AIR);
  const CAssignLeaderCommand assign(army, general, true);
  // Without a leader the command writes no leader member, so the first member of its own is the
  // unit. That is why its row below differs from the one for assign.
  const CAssignLeaderCommand unassign(army, nullptr, false);
  const CPromoteLeaderCommand promote(general, true, 2);
  const CPromoteLeaderCommand promoteOne(general, false, 1);
  const CToggleAutoAssignLeadersCommand toggle(Lkl().GetCountryTag());
  const CToggleLeaderMomentumCommand momentum(general, true, State().GetCurrentDate());
  // Pairs a command with the name of the first member its own kind writes, so that the order check
  // can be shared by all rows.
  const struct
  {
    const CCommand* command;
    const char* firstOwn;
  } kinds[] = {{&create, "country"}, {&assign, "leader"}, {&unassign, "unit"}, {&promote, "leader"},
               {&promoteOne, "leader"}, {&toggle, "country"}, {&momentum, "leader"}};
  for (const auto& k : kinds)
  {
    ExpectRoundTrip(*k.command);
    // The base's members lead, the kind's own follow.
    const std::string text = TextOf(*k.command);
    // The leading newline ties the match to the start of a line, so a longer member name that
    // merely ends in the same letters is not taken for it.
    const size_t base = text.find("\nclient=");
    const size_t own = text.find("\n" + std::string(k.firstOwn) + "=");
    ASSERT_NE(base, std::string::npos) << text;
    ASSERT_NE(own, std::string::npos) << text;
    EXPECT_LT(base, own) << text;
  }
  const std::string created = TextOf(create);
  EXPECT_NE(created.find("\ttype=air\n"), std::string::npos) << created;
  // Members left at their plain value are omitted: a promotion by one level has no level, and an
  // unassignment has no leader. The reader has to supply the same values for the round trip above
  // to come out equal.
  EXPECT_EQ(TextOf(promoteOne).find("\nlevel="), std::string::npos) << TextOf(promoteOne);
  EXPECT_EQ(TextOf(unassign).find("\nleader="), std::string::npos) << TextOf(unassign);
  const std::string noMomentum = TextOf(CToggleLeaderMomentumCommand(nullptr, true, State().GetCurrentDate()));
  EXPECT_EQ(noMomentum.find("\nfirst_time_momentum="), std::string::npos) << noMomentum;
  EXPECT_EQ(noMomentum.find("\ndate="), std::string::npos) << noMomentum;
  // Level 2 and the upper flag both have to survive the binary form. The dynamic_cast proves the
  // kind first, which the static_casts below rely on.
  const std::unique_ptr<CCommand> back = FromBytes(WriteCommandBytes(promote));
  ASSERT_NE(dynamic_cast<const CPromoteLeaderCommand*>(back.get()), nullptr);
  EXPECT_EQ(static_cast<const CPromoteLeaderCommand&>(*back).GetLevel(), 2);
  EXPECT_TRUE(static_cast<const CPromoteLeaderCommand&>(*back).IsUpper());
}

TEST_F(LeaderCommandsTest, AnAssignIsRefusedUnlessTheLeaderFitsTheUnitAndBelongsToItsOwner)
{
  CUnit* division = Division();
  CUnit* army = Sample("Lakelander 1 Army");
  CUnit* fleet = Sample("Lakelander 1 Fleet");
  ASSERT_NE(army, nullptr);
  ASSERT_NE(fleet, nullptr);
  CLeader* general = LeaderOf("LKL", CLeader::TYPE_LAND);
  CLeader* admiral = LeaderOf("LKL", CLeader::TYPE_SEA);
  CLeader* foreign = LeaderOf("WMA", CLeader::TYPE_LAND);
  ASSERT_NE(general, nullptr);
  ASSERT_NE(admiral, nullptr);
  ASSERT_NE(foreign, nullptr);
  // The ranks are fixed here so that each refusal has one cause. Rank 3 suits the army but not the
  // division, and the foreign leader gets rank 1 so that his country is what rules him out.
  general->SetRank(3);
  foreign->SetRank(1);
  const struct
  {
    const char* what;
    CUnit* unit;
    CLeader* leader;
    // 0 stands for this machine, whose id is known only at run time; 7 is the other player's.
    int32_t sender;
    bool valid;
  } cases[] = {
      {"a rank-3 land leader to a division", division, general, 0, false},
      {"a rank-3 land leader to an army", army, general, 0, true},
      {"a sea leader to an army", army, admiral, 0, false},
      {"the null leader to a division", division, GetNullLeader(), 0, true},
      {"no leader to a fleet", fleet, nullptr, 0, true},
      {"another country's fitting leader", division, foreign, 0, false},
      {"a fitting leader from the other player's machine", army, general, 7, false},
  };
  for (const auto& c : cases)
  {
    const CAssignLeaderCommand command(c.unit, c.leader, true);
    EXPECT_EQ(IsValidFrom(command, c.sender == 0 ? m_Machine : c.sender), c.valid) << c.what;
  }
  // The leader is placed directly, so the command under test only has to take him away. Both ends
  // of the link must be cleared, the unit's and the leader's.
  army->SetLeader(general);
  Run(CAssignLeaderCommand(army, GetNullLeader(), false));
  EXPECT_FALSE(army->HasLeader());
  EXPECT_EQ(general->GetUnit(), nullptr);
}

TEST_F(LeaderCommandsTest, AnAssignedLeaderLeavesHisUnitAndAVanishedOneUnassigns)
{
  CUnit* first = Division();
  CUnit* second = Division();
  CLeader* general = LeaderOf("LKL", CLeader::TYPE_LAND);
  ASSERT_NE(general, nullptr);
  general->SetRank(2);
  first->SetLeader(general);
  // The leader still commands the first division here. Assigning him to the second has to release
  // the first, or two units would name the same leader.
  Run(CAssignLeaderCommand(second, general, false));
  EXPECT_EQ(second->GetLeader(), general);
  EXPECT_EQ(general->GetUnit(), second);
  EXPECT_FALSE(first->HasLeader());
  // A leader gone since the command was made reads as none: the unit's own leader is taken away.
  auto passing = std::make_unique<CLeader>();
  passing->AssignLeaderId();
  passing->SetCountryTag(Lkl().GetCountryTag());
  passing->SetRank(2);
  // The text has to be taken while the leader lives, since the command refers to him. After the
  // reset his number is still in the text but no longer leads to a leader.
  const std::string text = TextOf(CAssignLeaderCommand(second, passing.get(), false));
  passing.reset();
  const std::unique_ptr<CCommand> read = FromText(text);
  ASSERT_NE(read, nullptr) << text;
  Run(*read);
  EXPECT_FALSE(second->HasLeader());
  EXPECT_EQ(general->GetUnit(), nullptr);
}

TEST_F(LeaderCommandsTest, APromotionStaysWithinTheRanksAndTakesOnlyALandLeaderFromHisUnit)
{
  CLeader* general = LeaderOf("LKL", CLeader::TYPE_LAND);
  CLeader* admiral = LeaderOf("LKL", CLeader::TYPE_SEA);
  ASSERT_NE(general, nullptr);
  ASSERT_NE(admiral, nullptr);
  // Ranks run from 1 to 4. The level is added, or subtracted when upper is set: 4 - 3 gives 1, and
  // 2 + (-1) also gives 1. A result outside the range leaves the rank alone, as for 1 - 1, 4 + 1
  // and 2 + 2147483647, whose sum does not even fit in 32 bits.
  const struct
  {
    const char* what;
    int32_t rank;
    bool upper;
    int32_t level;
    int32_t after;
  } cases[] = {
      {"demoting rank 1", 1, true, 1, 1},
      {"promoting rank 4", 4, false, 1, 4},
      {"promoting rank 2", 2, false, 1, 3},
      {"demoting rank 4 by 3", 4, true, 3, 1},
      {"a level far out of range", 2, false, 2147483647, 2},
      {"a negative level", 2, false, -1, 1},
  };
  for (const auto& c : cases)
  {
    general->SetRank(c.rank);
    Run(CPromoteLeaderCommand(general, c.upper, c.level));
    EXPECT_EQ(general->GetRank(), c.after) << c.what;
  }
  general->SetRank(2);
  EXPECT_FALSE(IsValidFrom(CPromoteLeaderCommand(general, false, 1), 7)) << "the other player's machine";
  EXPECT_FALSE(IsValidFrom(CPromoteLeaderCommand(GetNullLeader(), false, 1), m_Machine)) << "the null leader";

  CUnit* division = Division();
  CUnit* fleet = Sample("Lakelander 1 Fleet");
  ASSERT_NE(fleet, nullptr);
  division->SetLeader(general);
  fleet->SetLeader(admiral);
  // Both demotions are sent, but only the land leader's has to break his tie to the unit: he goes
  // from rank 2 to 1 and leaves the division, while the admiral keeps the fleet.
  Run(CPromoteLeaderCommand(general, true, 1));
  Run(CPromoteLeaderCommand(admiral, true, 1));
  EXPECT_EQ(general->GetRank(), 1);
  EXPECT_FALSE(division->HasLeader());
  EXPECT_EQ(general->GetUnit(), nullptr);
  EXPECT_EQ(fleet->GetLeader(), admiral);
}

TEST_F(LeaderCommandsTest, ACreatedLeaderIsAGenericRankOneOfTheCountryAndTheSwitchTogglesBack)
{
  const size_t before = Lkl().GetActiveLeaders().GetSize();
  EXPECT_FALSE(IsValidFrom(CCreateLeaderCommand(Lkl().GetCountryTag(), CLeader::TYPE_SEA), 7));
  Run(CCreateLeaderCommand(Lkl().GetCountryTag(), CLeader::TYPE_SEA));
  ASSERT_EQ(Lkl().GetActiveLeaders().GetSize(), before + 1);
  // The new leader is expected at the end of the list, which the size check just above makes
  // meaningful.
  const CLeader* made = Lkl().GetActiveLeaders().GetTailData();
  EXPECT_EQ(made->GetName(), "Mr Generic");
  EXPECT_EQ(made->GetType(), CLeader::TYPE_SEA);
  EXPECT_EQ(made->GetRank(), 1);
  EXPECT_EQ(made->GetSkill(), 1);
  EXPECT_EQ(made->GetMaxSkill(), 5);
  EXPECT_EQ(made->GetCountryTag(), Lkl().GetCountryTag());
  EXPECT_EQ(CLeader::Find(made->GetId().GetNumber()), made);
  // A loaded game knows him under his number.
  const uint32_t number = made->GetId().GetNumber();
  ASSERT_TRUE(LoadBody(SaveBody(false), false));
  const CLeader* loaded = CLeader::Find(number);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetName(), "Mr Generic");
  EXPECT_EQ(loaded->GetType(), CLeader::TYPE_SEA);

  // The starting value is read rather than assumed, so the checks hold whichever way the sample
  // sets the switch.
  const bool start = Lkl().GetAutomation(AUTO_ASSIGN_LEADERS);
  Run(CToggleAutoAssignLeadersCommand(Lkl().GetCountryTag()));
  EXPECT_EQ(Lkl().GetAutomation(AUTO_ASSIGN_LEADERS), !start);
  Run(CToggleAutoAssignLeadersCommand(Lkl().GetCountryTag()), 7);
  EXPECT_EQ(Lkl().GetAutomation(AUTO_ASSIGN_LEADERS), !start) << "the other player's machine";
  Run(CToggleAutoAssignLeadersCommand(Lkl().GetCountryTag()));
  EXPECT_EQ(Lkl().GetAutomation(AUTO_ASSIGN_LEADERS), start);
}

TEST_F(LeaderCommandsTest, AGameSavedAfterAnAssignmentLoadsWithItAndSavesTheSameBytes)
{
  CUnit* army = Sample("Lakelander 1 Army");
  CLeader* general = LeaderOf("LKL", CLeader::TYPE_LAND);
  ASSERT_NE(army, nullptr);
  ASSERT_NE(general, nullptr);
  general->SetRank(3);
  Run(CAssignLeaderCommand(army, general, true));
  ASSERT_EQ(army->GetLeader(), general);
  // Ids outlast the load, whereas the army and general pointers belong to the game before it and
  // are not used again below.
  const CID armyId = army->GetId();
  const uint32_t leaderNumber = general->GetId().GetNumber();
  // The second round saves what the first one loaded, so the binary form is tried on a game that
  // has already been through the text form.
  for (const bool binary : {false, true})
  {
    SCOPED_TRACE(binary ? "binary" : "text");
    const std::string saved = SaveBody(binary);
    ASSERT_TRUE(LoadBody(saved, binary));
    const auto* loaded = dynamic_cast<const CUnit*>(IdRegistry::Find(armyId));
    ASSERT_NE(loaded, nullptr);
    ASSERT_TRUE(loaded->HasLeader());
    EXPECT_EQ(loaded->GetLeader()->GetId().GetNumber(), leaderNumber);
    EXPECT_EQ(loaded->GetLeader()->GetUnit(), loaded);
    EXPECT_EQ(FirstDifference(saved, SaveBody(binary)), "");
  }
}
