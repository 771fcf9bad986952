/*
 * Exercises leaders on their own, through script blocks, through the units they command and
 * through their dated history. Most tests read a leader from a short block or construct one,
 * change it and compare its values, its tooltip or the members it writes. Traits and the leader id
 * counter are shared by the whole process and are set up anew for each test. The last test also
 * needs the game's defines, which a second fixture loads from the data directory.
 */
#include "unit/leader.h"

#include "config/defines.h"
#include "config/directorysettings.h"
#include "files/virtualfilesystem.h"
#include "history/leaderhistory.h"
#include "log/logcategories.h"
#include "script/id.h"
#include "state/idcounters.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "unit/subunit.h"
#include "unit/traits.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
class LeaderTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    IdRegistry::SetIdBase(0, 0);
    // The counter outlives a test, so it starts from 1 each time and the ids the tests expect stay
    // the same.
    SetLeaderIdCounter(1);
    // Only sailor is bound to a leader type. The night attack of steady lets a test count how many
    // of its entries are in force.
    GetTraitDataBase()->Load(MakeReader("brave = { xp_gain = 0.1 } sailor = { allowed_leader = { sea } } "
                                        "steady = { night_attack = 0.1 }",
                                        false, "traits.txt"));
  }
  void TearDown() override
  {
    DestroyTraitDataBase();
    SetLeaderIdCounter(1);
  }

  static const CTrait* Trait(const char* key) { return GetTraitDataBase()->GetTrait(key); }

  // A leader read from a block, entered under the block's id or the given number.
  static std::unique_ptr<CLeader> Read(const std::string& block, uint32_t number = 0)
  {
    auto leader = std::make_unique<CLeader>();
    // The id is registered before the read. With number 0 the leader gets an id only if the block
    // brings one.
    if (number != 0)
      leader->RegisterId(CID(CLeader::ID_TYPE, number));
    MakeReader(block)->ReadObject(*leader);
    return leader;
  }

  static CLeader& Ranked(CLeader& leader, int32_t type, int32_t rank)
  {
    leader.SetType(type);
    leader.SetRank(rank);
    return leader;
  }

  // The change waits in the history and touches the leader only once ApplyBetween passes its date.
  static void AddRankChange(CLeader& leader, const char* date, int32_t rank)
  {
    auto change = std::make_unique<CRankChange>(&leader, rank);
    change->SetDate(CTorDate::FromText(date));
    leader.GetHistory().AddEntry(std::move(change));
  }
};

// Every change of what a country's hourly momentum step reads of its leaders moves that country's version; a
// change of another country's leader does not, a leader made, read, moved between countries or ended moves every
// country's.
TEST_F(LeaderTest, TheMomentumVersionMovesWithEveryChangeTheMomentumStepReads)
{
  // Versions are asked for by country index, here 3 and 4, so the test needs no country table.
  const CCountryTag own("AAA", 3);
  const CCountryTag other("BBB", 4);
  CLeader leader(700, 3, CFixedPoint());
  leader.SetCountryTag(own);
  CLeader stranger(701, 3, CFixedPoint());
  stranger.SetCountryTag(other);
  // Lives outside the cases, because one case makes this leader and the next one ends it.
  std::unique_ptr<CLeader> made;
  struct SCase
  {
    const char* name;
    std::function<void()> change;
    bool ownMoves;
    bool otherMoves;
  };
  // The cases run in this order on the same leaders, and later ones build on earlier ones:
  // momentum is switched on before it is lost, and a leader is made before it is ended. A case put
  // in between must still make a real change to move the version.
  const SCase cases[] = {
      {"nothing", [] {}, false, false},
      {"its rank", [&] { leader.SetRank(2); }, true, false},
      {"its wins in a row", [&] { leader.SetRowWins(3); }, true, false},
      {"its momentum switched on", [&] { leader.ToggleMomentum(CTorDate::FromText("1936.2.1")); }, true, false},
      {"its first-time flag", [&] { leader.ClearFirstTimeMomentum(); }, true, false},
      {"its momentum lost", [&] { leader.ClearMomentum(); }, true, false},
      {"back to its start", [&] { leader.ResetToStart(); }, true, false},
      {"the other country's leader's wins", [&] { stranger.SetRowWins(1); }, false, true},
      {"its skill, which the step does not read", [&] { leader.SetSkill(5); }, false, false},
      {"its date read", [&] { MakeReader("date = 1936.3.1")->ReadObject(leader); }, true, true},
      {"given another country", [&] { stranger.SetCountryTag(own); }, true, true},
      {"a leader made", [&] { made = std::make_unique<CLeader>(702, 1, CFixedPoint()); }, true, true},
      {"a leader ended", [&] { made.reset(); }, true, true},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    // Only a difference is checked, so one change may move a version by more than one.
    const uint64_t ownBefore = CLeader::GetMomentumVersion(own.GetIndex());
    const uint64_t otherBefore = CLeader::GetMomentumVersion(other.GetIndex());
    c.change();
    EXPECT_EQ(CLeader::GetMomentumVersion(own.GetIndex()) != ownBefore, c.ownMoves);
    EXPECT_EQ(CLeader::GetMomentumVersion(other.GetIndex()) != otherBefore, c.otherMoves);
  }
}

TEST_F(LeaderTest, ExperienceGrowsWithTheDistanceToTheMaxSkillAndShrinksWithRank)
{
  struct SCase
  {
    int32_t skill;
    int32_t maxSkill;
    int32_t rank;
    CFixedPoint gain;
    CFixedPoint experience;
  };
  // With skill 3 of 5 a gain of 10 gives 18 at rank 1, 18 × 0.66 = 11.88 at rank 2 and 18 × 0.1 =
  // 1.8 at rank 4. A skill above the maximum still gains, but less than one as far below it: 7 of
  // 5 gives 6 where 3 of 5 gives 18. Skill 12 gains nothing.
  const SCase cases[] = {
      {3, 5, 1, 10, 18},
      {5, 5, 1, 10, CFixedPoint(3.33)},
      {7, 5, 1, 10, 6},
      {3, 5, 4, 10, CFixedPoint(1.8)},
      {3, 5, 2, 10, CFixedPoint(11.88)},
      {11, 5, 0, 30, CFixedPoint(81.99)},
      {12, 5, 1, 10, 0},
  };
  for (const SCase& c : cases)
  {
    CLeader leader(1, c.skill, CFixedPoint());
    // The maximum skill and the rank enter the gain, so both are set before AddExperience.
    leader.SetMaxSkill(c.maxSkill);
    leader.SetRank(c.rank);
    leader.AddExperience(c.gain);
    EXPECT_EQ(leader.GetExperience(), c.experience) << "skill " << c.skill << " rank " << c.rank;
    EXPECT_EQ(leader.GetSkill(), c.skill);
  }
}

TEST_F(LeaderTest, TheSkillRisesOneStepOnceTheExperiencePassesItsThreshold)
{
  // Skill 0 of 2 at rank 1 turns a gain of 10 into 18, so 982 lands exactly on the threshold of
  // 1000.
  CLeader leader(1, 0, 982);
  leader.SetMaxSkill(2);
  leader.SetRank(1);
  leader.AddExperience(10);
  EXPECT_EQ(leader.GetExperience(), 1000);
  EXPECT_EQ(leader.GetSkill(), 0) << "reaching the threshold is not passing it";
  EXPECT_EQ(leader.GetExperienceProgress(), 1);
  // This gain is still worked out at skill 0: 1000 + 18 = 1018, and only then does the skill rise.
  // The progress is then counted towards 2000: 1018 / 2000 = 0.509.
  leader.AddExperience(10);
  EXPECT_EQ(leader.GetSkill(), 1);
  EXPECT_EQ(leader.GetExperience(), 1018) << "the experience keeps counting";
  EXPECT_EQ(leader.GetExperienceProgress(), CFixedPoint(0.509));

  CLeader veteran(2, 5, 1000000);
  veteran.AddExperience(1000);
  EXPECT_EQ(veteran.GetSkill(), 6) << "one step a gain, however far past";
  CLeader top(3, 11, 100000);
  top.AddExperience(10);
  EXPECT_EQ(top.GetSkill(), 11) << "skill 11 keeps the last threshold, in practice never passed";
  // Skill 12 lies past the last threshold, so its progress reads 0 whatever its experience.
  CLeader beyond(4, 12, 5000);
  EXPECT_EQ(beyond.GetExperienceProgress(), CFixedPoint());
  EXPECT_NE(std::string(beyond.GetToolTip().title).find("LEADER_XP \xA7Y" "0.00%\xA7W\n"), std::string::npos);
}

TEST_F(LeaderTest, TheTooltipListsRankSkillProgressFlagsWinsAndTraitsInOrder)
{
  // sailor is added twice on purpose: the trait list keeps duplicates, and the tooltip shows them
  // in the order they were added.
  std::unique_ptr<CLeader> admiral = Read("name = \"Hale\" type = sea rank = 2 skill = 4 superior_leader = yes "
                                          "row_wins = 3 add_trait = sailor add_trait = steady add_trait = sailor");
  // The positioning line appears for the admiral and not for the general below; skill 4 shows as
  // 40%.
  EXPECT_EQ(std::string(admiral->GetToolTip().title), "SEA_RANK2 \xA7YHale\xA7W\n"
                                                      "LEADER_POSITIONING \xA7Y" "40%\xA7W\n"
                                                      "LEADER_SKILL \xA7Y" "4\xA7W\n"
                                                      "LEADER_XP \xA7Y" "0.00%\xA7W\n"
                                                      "LEADER_SUPERIOR\n"
                                                      "LEADER_ROW_WINS3\n"
                                                      "sailor\nsteady\nsailor\n");
  EXPECT_EQ(admiral->GetToolTip().flag, 1);
  // The lines for superior and momentum appear only when the flag is set, while the wins are
  // listed even at 0.
  std::unique_ptr<CLeader> general = Read("name = \"Rook\" type = land rank = 1 skill = 2 has_momentum = yes");
  EXPECT_EQ(std::string(general->GetToolTip().title), "LAND_RANK1 \xA7YRook\xA7W\n"
                                                      "LEADER_SKILL \xA7Y" "2\xA7W\n"
                                                      "LEADER_XP \xA7Y" "0.00%\xA7W\n"
                                                      "LEADER_MOMENTUM\n"
                                                      "LEADER_ROW_WINS0\n");
}

TEST_F(LeaderTest, RankNamesFollowTypeAndRank)
{
  // Types 0, 1 and 2 are land, sea and air. Rank 0 or an unknown type gives the inactive name.
  const struct
  {
    int32_t type;
    int32_t rank;
    const char* name;
  } cases[] = {{0, 4, "LAND_RANK4"}, {1, 1, "SEA_RANK1"}, {2, 3, "AIR_RANK3"}, {2, 0, "INACTIVE"},
               {CLeader::TYPE_UNKNOWN, 2, "INACTIVE"}};
  for (const auto& c : cases)
  {
    CLeader leader;
    EXPECT_EQ(std::string(Ranked(leader, c.type, c.rank).GetRankName()), c.name) << c.type << " " << c.rank;
  }
}

TEST_F(LeaderTest, AUnitTakenOverByAnotherLeaderOrGivenAnotherLeaderStaysInStep)
{
  // Unit and leader point at each other, and SetLeader keeps both ends right, including those of
  // the former partners. The two sides show emptiness differently: a unit without a leader holds
  // the shared null leader, while a leader without a unit holds a null pointer.
  CUnit a(CUnit::KIND_DIVISION, NULL_COUNTRY_TAG);
  CUnit b(CUnit::KIND_DIVISION, NULL_COUNTRY_TAG);
  CLeader first(11, 1, CFixedPoint());
  CLeader second(12, 1, CFixedPoint());
  a.SetLeader(&first);
  EXPECT_EQ(first.GetUnit(), &a);
  b.SetLeader(&first);
  EXPECT_EQ(a.GetLeader(), GetNullLeader()) << "the leader left the unit he held";
  EXPECT_EQ(first.GetUnit(), &b);
  EXPECT_EQ(b.GetLeader(), &first);
  b.SetLeader(&second);
  EXPECT_EQ(first.GetUnit(), nullptr);
  EXPECT_EQ(second.GetUnit(), &b);
  b.SetLeader(GetNullLeader());
  EXPECT_EQ(b.GetLeader(), GetNullLeader());
  EXPECT_FALSE(b.HasLeader());
  EXPECT_EQ(second.GetUnit(), nullptr);
  EXPECT_FALSE(GetNullLeader()->IsValid());
  {
    // The unit ends with this scope while its leader lives on, so its destructor has to clear the
    // leader's pointer.
    CUnit gone(CUnit::KIND_ARMY, NULL_COUNTRY_TAG);
    gone.SetLeader(&second);
  }
  EXPECT_EQ(second.GetUnit(), nullptr) << "a unit that is deleted lets its leader go";
}

TEST_F(LeaderTest, ABlockEntersItsIdAfterItIsReadAndMovesTheCounterPastIt)
{
  // The id stands last here and first in the next block, and both are found afterwards. Number 40
  // moves the counter to 40 + 1 = 41.
  std::unique_ptr<CLeader> leader = Read("name = \"Vane\" skill = 2 id = { id = 40 type = 37 }");
  EXPECT_EQ(CLeader::Find(40), leader.get());
  EXPECT_EQ(std::string(leader->GetName()), "Vane");
  EXPECT_EQ(GetLeaderIdCounter(), 41);
  std::unique_ptr<CLeader> lower = Read("id = { id = 7 type = 37 } name = \"Low\"");
  EXPECT_EQ(CLeader::Find(7), lower.get());
  EXPECT_EQ(GetLeaderIdCounter(), 41) << "a lower number leaves the counter";
  CLeader generic;
  // Takes the counter's present value, 41, and moves the counter on to 42.
  generic.AssignLeaderId();
  EXPECT_EQ(generic.GetId(), CID(CLeader::ID_TYPE, 41));
  EXPECT_EQ(GetLeaderIdCounter(), 42);
}

TEST_F(LeaderTest, TheFileBlockSetsStartValuesAndTheSaveKeepsOnlyWhatPlayChanged)
{
  // Collects errors only; the check further down shows that neither the unknown trait nor the
  // country XYZ counts as one.
  RecordingLog log({LOG_ERROR});
  std::unique_ptr<CLeader> leader =
      Read("name = \"Ash\" type = air country = XYZ skill = 2 skill = 4 max_skill = 6 loyalty = 0.8 experience = 5 "
           "picture = \"ash\" rank = 3 date = 1930.4.2.6 add_trait = unknown add_trait = brave",
           31);
  EXPECT_EQ(leader->GetSkill(), 4);
  EXPECT_EQ(leader->GetStartSkill(), 2) << "the first skill read is the start";
  // The experience of 5 does not become the start value, so it differs from the start and is
  // written to the save.
  EXPECT_EQ(leader->GetStartExperience(), CFixedPoint());
  EXPECT_TRUE(leader->IsAirLeader());
  EXPECT_EQ(leader->GetLoyalty(), CFixedPoint(0.8));
  EXPECT_EQ(std::string(leader->GetPicture()), "ash");
  EXPECT_EQ(leader->GetTraits().GetSize(), 1) << "an unknown trait is passed over";
  EXPECT_EQ(WrittenMembers(*leader), "rank=3;skill=4;experience=5.000;first_time_momentum=yes;has_momentum=no;"
                                     "superior_leader=no;row_wins=0;date=\"1930.4.2.6\";");
  // Rank, skill and experience go back, while the date stays as it was read.
  leader->ResetToStart();
  EXPECT_EQ(WrittenMembers(*leader), "rank=0;first_time_momentum=yes;has_momentum=no;superior_leader=no;row_wins=0;"
                                     "date=\"1930.4.2.6\";")
      << "skill and experience back at their start are left out";
  EXPECT_EQ(log.TrimmedTexts(), std::vector<std::string>{});

  // A save's block read into the leader gives back what play changed.
  std::unique_ptr<CLeader> copy = Read("name = \"Ash\" skill = 2", 32);
  MemoryWriter saved(false);
  Read("skill = 2 skill = 5 experience = 7 rank = 2 row_wins = 4", 33)->WriteMembers(saved.Writer());
  MakeReader(saved.Bytes())->ReadObject(*copy);
  EXPECT_EQ(copy->GetSkill(), 5);
  EXPECT_EQ(copy->GetStartSkill(), 2);
  EXPECT_EQ(copy->GetExperience(), 7);
  EXPECT_EQ(copy->GetRowWins(), 4);
}

TEST_F(LeaderTest, AWrongTypeOrRankFromAFileIsLoggedAndHeldInRange)
{
  // Three errors are expected: the unknown type, the rank above the range and the rank below it.
  RecordingLog log({LOG_ERROR});
  std::unique_ptr<CLeader> odd = Read("name = \"Odd\" type = cavalry rank = 9");
  EXPECT_EQ(odd->GetType(), CLeader::TYPE_UNKNOWN);
  EXPECT_EQ(odd->GetRank(), CLeader::MAX_RANK);
  std::unique_ptr<CLeader> low = Read("rank = -2");
  EXPECT_EQ(low->GetRank(), 0);
  const std::vector<std::string> lines = log.TrimmedTexts();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "unknown leader-type 'cavalry' in file test.txt");
  // Only the beginning of the line is compared; what follows it is free.
  EXPECT_EQ(lines[1].rfind("Leader Odd has rank 9, taken as 4", 0), 0u) << lines[1];
}

TEST_F(LeaderTest, ATraitOfAnotherTypeIsLoggedAndAddedAndRemovalWaitsForTheWalk)
{
  // A trait of the wrong type is reported under the game category, not as an error, and is added
  // all the same.
  RecordingLog log({LOG_GAME});
  CLeader general;
  general.SetName("Pike");
  general.AddTrait(Trait("sailor"));
  general.AddTrait(Trait("steady"));
  general.AddTrait(Trait("steady"));
  EXPECT_EQ(log.TrimmedTexts(), std::vector<std::string>{
                                    "Assigning sailor trait to leader that should not get it (leader name=Pike)"});
  EXPECT_EQ(general.GetTraits().GetSize(), 3);
  // Duplicate entries add up: 0.1 + 0.1 = 0.2.
  EXPECT_EQ(general.GetTraitValue(TRAIT_NIGHT_ATTACK), CFixedPoint(0.2));

  // Locking the list does what a walk over it would do. A removal then only flags the entry, so
  // the size stays at 3 while the trait value already leaves the entry out.
  const_cast<CList<const CTrait*>&>(general.GetTraits()).Lock();
  EXPECT_TRUE(general.RemoveTrait(Trait("steady")));
  EXPECT_EQ(general.GetTraits().GetSize(), 3) << "flagged while the list is walked";
  EXPECT_EQ(general.GetTraitValue(TRAIT_NIGHT_ATTACK), CFixedPoint(0.1));
  EXPECT_TRUE(general.RemoveTrait(Trait("steady"))) << "the second entry of the trait";
  // Both entries are flagged by now, and a flagged entry is not found again.
  EXPECT_FALSE(general.RemoveTrait(Trait("steady")));
  // Unlocking drops the flagged entries: 3 - 2 leaves sailor alone.
  const_cast<CList<const CTrait*>&>(general.GetTraits()).Unlock();
  EXPECT_EQ(general.GetTraits().GetSize(), 1);
}

TEST_F(LeaderTest, HistoryMovesRankAndTraitsForwardsAndBackAndDatesTheFirstRank)
{
  // Of the nine keywords in the two dated blocks, the trait nothing and the keyword promote make
  // no entry; neither does the rank inside promote. That leaves two entries for 1939 and four for
  // 1941.
  std::unique_ptr<CLeader> leader = Read("type = land history = { 1939.1.1 = { rank = 2 loyalty = 0.5 } "
                                         "1941.6.1 = { rank = 3 skill = 3.5 add_trait = steady add_trait = nothing "
                                         "remove_trait = brave promote = { rank = 4 } } }",
                                         51);
  // Given directly and not through the history, so that remove_trait has something to take away
  // and something to give back.
  leader->AddTrait(Trait("brave"));
  EXPECT_EQ(leader->GetHistory().GetEntries().size(), 6u) << "an unknown trait or keyword makes no entry";
  EXPECT_EQ(leader->GetFirstRankDate(), CTorDate::FromText("1939.1.1"));
  CLeaderHistory& history = leader->GetHistory();
  history.ApplyBetween(CTorDate::FromText("1938.1.1"), CTorDate::FromText("1942.1.1"));
  EXPECT_EQ(leader->GetRank(), 3);
  EXPECT_EQ(leader->GetLoyalty(), CFixedPoint(0.5));
  EXPECT_EQ(leader->GetTraits().GetSize(), 1);
  EXPECT_EQ(leader->GetTraits().GetHeadData(), Trait("steady"));
  // With the dates swapped the entries are undone. Going back to 1940 reverses those of 1941 but
  // not those of 1939, so the rank falls from 3 to 2 and brave returns in place of steady.
  history.ApplyBetween(CTorDate::FromText("1942.1.1"), CTorDate::FromText("1940.1.1"));
  EXPECT_EQ(leader->GetRank(), 2);
  EXPECT_EQ(leader->GetTraits().GetHeadData(), Trait("brave"));
  // Each entry is written in a dated block of its own, even when several share a date. The skill
  // read as 3.5 is held as the whole number 3.
  EXPECT_EQ(WrittenMembers(history), "1939.1.1.0=;{;rank=2;};1939.1.1.0=;{;loyalty=0.500;};1941.6.1.0=;{;rank=3;};"
                                     "1941.6.1.0=;{;skill=3;};1941.6.1.0=;{;add_trait=\"steady\";};"
                                     "1941.6.1.0=;{;remove_trait=\"brave\";};");
}

TEST_F(LeaderTest, ARankChangeTakesAGeneralFromHisUnitButNotAnAdmiral)
{
  for (const int32_t type : {CLeader::TYPE_LAND, CLeader::TYPE_SEA})
  {
    CUnit unit(type == CLeader::TYPE_LAND ? CUnit::KIND_DIVISION : CUnit::KIND_NAVY, NULL_COUNTRY_TAG);
    CLeader leader(60, 3, CFixedPoint());
    leader.SetType(type);
    AddRankChange(leader, "1939.1.1", 2);
    // The leader is put in command before the history runs, because the rank change acts on the
    // unit he holds at that moment.
    unit.SetLeader(&leader);
    leader.GetHistory().ApplyBetween(CTorDate::FromText("1938.1.1"), CTorDate::FromText("1940.1.1"));
    EXPECT_EQ(unit.HasLeader(), type == CLeader::TYPE_SEA) << type;
  }
}

// Adds the defines to the leader set-up, since the number of ships or planes a rank may command
// comes from them.
class LeaderDefinesTest : public LeaderTest
{
protected:
  void SetUp() override
  {
    LeaderTest::SetUp();
    // The order matters: the file system has to be up before it gets a search path, and the
    // defines are read through it. TearDown undoes these steps in reverse.
    ASSERT_TRUE(VirtualFileSystem::Init(nullptr, nullptr));
    const CString data(KESTREL_DATA_DIR);
    VirtualFileSystem::SetSearchPath(&data, 1, nullptr, false, false);
    CreateDirectorySettings();
    ASSERT_TRUE(LoadDefines());
  }
  void TearDown() override
  {
    DestroyDefines();
    DestroyDirectorySettings();
    VirtualFileSystem::Shutdown();
    LeaderTest::TearDown();
  }

  // Cuts the command size line out of the tooltip without its line break. A tooltip without that
  // line gives an empty string, which the land case expects.
  static std::string CommandLine(CLeader& leader)
  {
    const std::string text = leader.GetToolTip().title.GetString();
    const size_t at = text.find("LEADER_COMMAND_SIZE");
    return at == std::string::npos ? "" : text.substr(at, text.find('\n', at) - at);
  }
};

TEST_F(LeaderDefinesTest, FleetsAndAirUnitsShowTheShipsOrPlanesTheRankMayCommand)
{
  struct SCase
  {
    CUnit::EKind kind;
    int32_t type;
    int32_t rank;
    int32_t ships;
    const char* line;
  };
  // The sample world's limits: 1, 3, 6 and 10 ships; 1, 2, 4 and 8 aircraft.
  const SCase cases[] = {
      {CUnit::KIND_NAVY, CLeader::TYPE_SEA, 3, 6, "LEADER_COMMAND_SIZE \xA7G" "6 SHIPS_LABEL\xA7W"},
      {CUnit::KIND_NAVY, CLeader::TYPE_SEA, 3, 7, "LEADER_COMMAND_SIZE \xA7R" "6 SHIPS_LABEL\xA7W"},
      {CUnit::KIND_NAVY, CLeader::TYPE_SEA, 0, 1, "LEADER_COMMAND_SIZE \xA7G" "1 SHIPS_LABEL\xA7W"},
      {CUnit::KIND_AIR, CLeader::TYPE_AIR, 4, 2, "LEADER_COMMAND_SIZE \xA7G" "8 PLANES_LABEL\xA7W"},
      {CUnit::KIND_DIVISION, CLeader::TYPE_LAND, 4, 2, ""},
  };
  // Rank 3 may command 6 ships: holding 6 shows the limit with the G code, and holding 7 shows the
  // same limit with the R code. Rank 0 shows a limit of 1, so an unranked leader is not left
  // without one.
  for (const SCase& c : cases)
  {
    CUnit unit(c.kind, NULL_COUNTRY_TAG);
    // Ships are used as filler for every kind of unit; here only their number counts.
    for (int32_t i = 0; i < c.ships; ++i)
      unit.AddSubUnit(std::make_unique<CShip>());
    CLeader leader(70, 2, CFixedPoint());
    Ranked(leader, c.type, c.rank);
    unit.SetLeader(&leader);
    EXPECT_EQ(CommandLine(leader), c.line) << c.kind << " rank " << c.rank << " holding " << c.ships;
  }
}
} // namespace
