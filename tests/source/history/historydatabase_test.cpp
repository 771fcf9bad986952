/*
 * Runs the history database over a sample world on disk: loading its files, executing changes
 * between two dates, and handing the result to the game. Tests begin with StartAndReset, which
 * leaves the database executed to the start date with its wars still in its own lists. From there
 * they move along with ExecuteHistory, give the objects away with TransferToGame, or reset again.
 * Database, game state and id counters are reached as globals, so a test sees what its earlier
 * steps left there. Files added with Put have to be in place before the world starts.
 */
#include "history/historydatabase.h"

#include "application/gamereset.h"
#include "diplomacy/war.h"
#include "economy/building.h"
#include "history/countrychanges.h"
#include "history/countryhistory.h"
#include "history/diplomatichistory.h"
#include "history/provincehistory.h"
#include "log/logcategories.h"
#include "province/province.h"
#include "source/state/headlessfixture.h"
#include "state/idcounters.h"
#include "support/recordinglog.h"
#include "unit/leader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
CTorDate Date(const char* text) { return CTorDate::FromText(text); }

// The sample world, started and then set up afresh for a new game (the database loaded and executed to the start
// date, not yet handed over).
class HistoryDatabaseTest : public HeadlessTest
{
protected:
  void StartAndReset()
  {
    Start();
    ResetGameToStartDate(false);
  }

  // The database owns its wars through unique_ptr, while the game state lists plain pointers,
  // hence the two overloads. Both keep the list's order, and a war without a name gives an empty
  // string.
  static std::vector<std::string> Names(const std::vector<std::unique_ptr<CWar>>& wars)
  {
    std::vector<std::string> names;
    for (const std::unique_ptr<CWar>& war : wars)
      names.emplace_back(war->GetName().GetCharPtr());
    return names;
  }

  static std::vector<std::string> Names(const CList<CWar*>& wars)
  {
    std::vector<std::string> names;
    for (const CWar* war : wars)
      names.emplace_back(war->GetName().GetCharPtr());
    return names;
  }

  // A province without the building gives raw -1, which equals none of the levels the tests
  // expect, so its absence shows up as a failed comparison.
  static CFixedPoint Infrastructure(int32_t id)
  {
    const CProvinceBuilding* infra = CCurrentGameState::GetInstance()->GetProvince(id)->GetBuilding(
        CBuildingDataBase::GetInstance()->GetBuilding(CString("infra")));
    return infra != nullptr ? infra->GetMax() : CFixedPoint::FromRaw(-1);
  }

  static bool Has(const std::vector<std::string>& lines, const std::string& text)
  {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
  }
};
} // namespace

// Files laid over the sample world's: a second country file in lower case, an empty one in place of Westmarch's,
// one that names no country, province files in a sub-folder and with ids outside the map, a leader file whose
// first id is taken, and a war with an unknown tag.
TEST_F(HistoryDatabaseTest, LoadingReadsTheFiveFoldersWithTheirLines)
{
  Put("history/Countries/lkl - second.txt", "set_country_flag = second_file\n");
  Put("history/Countries/WMA - Westmarch.txt", "");
  Put("history/Countries/zzq - nowhere.txt", "capital = 1\n");
  // The province comes from the number at the start of the file name, so this file adds to the
  // history of province 3 although it lies in a folder of its own.
  Put("history/Provinces/more/3 - Amberton again.txt", "1937.1.1 = { manpower = 2 }\n");
  Put("history/Provinces/0 - x.txt", "owner = LKL\n");
  Put("history/Provinces/999 - beyond.txt", "owner = LKL\n");
  // Id 5 is refused because a sample leader has it, which leaves two leaders from this file. The
  // higher id, 52, stands before 40, so a counter that followed the last leader read, not the
  // highest, would come out wrong.
  Put("history/Leaders/zz.txt", "5 = { name = \"Taken\" country = LKL type = land }\n"
                                "52 = { name = \"Late\" country = LKL type = land history = { 1930.1.1 = { rank = 1 } } }\n"
                                "40 = { name = \"Early\" country = LKL type = sea }\n");
  Put("history/Wars/zz.txt", "1936.1.1 = { add_attacker = ZZX }\n");
  std::vector<std::string> errors;
  std::vector<std::string> setup;
  {
    // Records both the start and the reset, so a line may turn up more than once; the checks ask
    // whether it is there, not how often. With two categories recorded, whatever is no error is a
    // setup line.
    RecordingLog log({LOG_ERROR, LOG_SETUP});
    StartAndReset();
    for (const SLoggedLine& line : log.TrimmedLines())
      (line.category == LOG_ERROR ? errors : setup).push_back(line.text);
  }
  EXPECT_TRUE(Has(errors, "Unknown history file in country database - history/Countries/zzq - nowhere.txt"));
  EXPECT_TRUE(Has(errors, "WMA - Westmarch is missing a history file.")) << "but none for the rebels";
  EXPECT_TRUE(Has(errors, "Unknown countrytag for ZZX add_attacker in ")) << "a war without a name yet";
  for (const std::string& line : errors)
  {
    // The rebels have no history file and the ids 0 and 999 no province, yet neither is reported
    // as an error.
    EXPECT_EQ(line.find("REB"), std::string::npos) << line;
    EXPECT_EQ(line.find("0 - x"), std::string::npos) << line;
    EXPECT_EQ(line.find("beyond"), std::string::npos) << line;
  }
  // Matches the beginning of the line, since its end names the file. The space after 5 keeps a
  // line about leader 52 from matching.
  const auto taken = std::find_if(errors.begin(), errors.end(),
                                  [](const std::string& line) { return line.rfind("Leader id 5 ", 0) == 0; });
  ASSERT_NE(taken, errors.end());
  EXPECT_NE(taken->find("zz.txt"), std::string::npos) << *taken;
  EXPECT_TRUE(Has(setup, "History loaded for #LKL filename = history/Countries/lkl - second.txt entires = 15"))
      << "the sample file's 14 and this one's";
  EXPECT_TRUE(Has(setup, "History loaded for #history/Wars/zz.txt entries = 1"));
  EXPECT_TRUE(Has(setup, "History loaded for #history/Leaders/zz.txt leaders = 2"));

  HistoryDatabase& database = *GetHistoryDatabase();
  const CProvinceHistory* amberton = database.GetProvinceHistory(3);
  ASSERT_NE(amberton, nullptr);
  EXPECT_EQ(amberton->GetEntries().back()->GetDate(), Date("1950.1.1")) << "the sample file's last block";
  EXPECT_EQ(std::count_if(amberton->GetEntries().begin(), amberton->GetEntries().end(),
                          [](const auto& entry) { return entry->GetDate() == Date("1937.1.1"); }),
            1)
      << "the sub-folder's file read into the same history";
  EXPECT_EQ(database.GetCountryHistory(CCountryTag::Find("WMA").GetIndex())->GetEntries().size(), 0u)
      << "a mod's or an earlier folder's file takes the place of the file of the same path";

  // 16 sample leaders and two of the file; the brigadiers of the three country files left come after the highest.
  EXPECT_EQ(database.GetLeaders().size(), 18u);
  // The highest id from the leader files is 52, so numbering goes on at 53. LKL, EGT and DUN bring
  // one brigadier each, taking 53 to 55 and leaving the counter at 56; WMA's file is empty and
  // brings none.
  EXPECT_EQ(GetLeaderIdCounter(), 53 + 3);
  for (const char* tag : {"WMA", "LKL", "EGT", "DUN"})
  {
    const CCountryHistory* history = database.GetCountryHistory(CCountryTag::Find(tag).GetIndex());
    ASSERT_NE(history, nullptr);
    // A country's history mixes kinds of changes, so the cast picks out those that bring a leader.
    for (const std::unique_ptr<CHistoryEntry>& entry : history->GetEntries())
      if (const auto* leader = dynamic_cast<const CLeaderChange*>(entry.get()))
        EXPECT_GE(leader->GetLeader()->GetId().GetNumber(), 53u) << tag;
  }
}

// Ids are copied as numbers because the reset sets the leaders up anew. The brigadiers from the
// country files are not in GetLeaders, so it is the counter that shows whether they were numbered
// alike: had it run on from the first game, it would end higher.
TEST_F(HistoryDatabaseTest, TwoNewGamesInARowNumberTheLeadersAlike)
{
  StartAndReset();
  std::vector<uint32_t> first;
  for (const std::unique_ptr<CLeader>& leader : GetHistoryDatabase()->GetLeaders())
    first.push_back(leader->GetId().GetNumber());
  const int32_t counter = GetLeaderIdCounter();
  ResetGameToStartDate(false);
  std::vector<uint32_t> second;
  for (const std::unique_ptr<CLeader>& leader : GetHistoryDatabase()->GetLeaders())
    second.push_back(leader->GetId().GetNumber());
  EXPECT_EQ(second, first);
  EXPECT_EQ(GetLeaderIdCounter(), counter);
}

// The sample world's wars: one fought since 1935, one over in 1932, one from 1940.5.1 to 1941.2.1.
TEST_F(HistoryDatabaseTest, ExecutingMovesTheWarsBetweenTheListsForwardsAndBack)
{
  StartAndReset();
  HistoryDatabase& database = *GetHistoryDatabase();
  const CTorDate start = CCurrentGameState::GetInstance()->GetCurrentDate();
  // The active wars are compared in list order, the pending ones sorted by name. The Lake War is
  // pending before 1940.5.1, active until 1941.2.1 and pending again after that, so a war that is
  // over goes back to the same list as one yet to begin.
  struct SStep
  {
    const char* to;
    std::vector<std::string> active;
    std::vector<std::string> pending;
  };
  const SStep steps[] = {
      {"1940.6.1", {"The Eastern War", "The Lake War"}, {"The Border War"}},
      {"1941.6.1", {"The Eastern War"}, {"The Border War", "The Lake War"}},
      {"1940.6.1", {"The Eastern War", "The Lake War"}, {"The Border War"}},
      // Before its first block the Lake War has its name no more.
      {"1936.1.1.1", {"The Eastern War"}, {"", "The Border War"}},
  };
  EXPECT_EQ(Names(database.GetActiveWars()), (std::vector<std::string>{"The Eastern War"}));
  // ExecuteHistory is told where the world stands, so each step has to begin at the date the one
  // before it reached. A gap would leave changes out, and an overlap would apply some twice.
  CTorDate from = start;
  for (const SStep& step : steps)
  {
    SCOPED_TRACE(step.to);
    database.ExecuteHistory(from, Date(step.to));
    from = Date(step.to);
    EXPECT_EQ(Names(database.GetActiveWars()), step.active);
    std::vector<std::string> pending = Names(database.GetPendingWars());
    std::sort(pending.begin(), pending.end());
    EXPECT_EQ(pending, step.pending);
  }
  // The last step left the Lake War pending with an empty name, and that is how it is found here.
  // Undoing its first block must also have emptied both sides of the war.
  const CWar& lake = **std::find_if(database.GetPendingWars().begin(), database.GetPendingWars().end(),
                                    [](const auto& war) { return war->GetName().IsEmpty(); });
  EXPECT_TRUE(lake.GetAttackers().IsEmpty() && lake.GetDefenders().IsEmpty());

  RecordingLog log({LOG_GAME});
  database.ExecuteHistory(start, Date("1937.2.3"));
  database.ExecuteHistory(Date("1937.2.3"), Date("1937.2.3"));
  database.ExecuteHistory(Date("1937.2.3"), start);
  EXPECT_EQ(log.TrimmedTexts(), (std::vector<std::string>{"Executing History from 1936.1.1.1 to  1937.2.3.0",
                                                          "Executing History from 1937.2.3.0 to  1936.1.1.1"}))
      << "equal dates log nothing";
  // The count takes in the changes of all three wars, whether a war is active or pending at the
  // moment.
  EXPECT_EQ(database.GetGlobalWarHistory().size(), 6u + 3u + 5u) << "the three wars' changes";
  EXPECT_TRUE(std::is_sorted(database.GetGlobalWarHistory().begin(), database.GetGlobalWarHistory().end(),
                             [](const CHistoryEntry* a, const CHistoryEntry* b) { return a->GetDate() < b->GetDate(); }));
}

// The sample's sea provinces: 10 to 13, raised to (id mod 9) + 2 once, and again after a new game's reset zeroed
// them.
TEST_F(HistoryDatabaseTest, TheSeaProvincesGetTheirInfrastructureOnTheFirstExecution)
{
  StartAndReset();
  // The reset has already executed the history up to the start date, so the levels can be checked
  // at once: 10 mod 9 is 1, which gives 3, and 13 gives 6. The second round would fail if the
  // raise were skipped as already done, or added to a level that had not been zeroed.
  for (int round = 0; round < 2; ++round)
  {
    for (const int32_t id : {10, 11, 12, 13})
      EXPECT_EQ(Infrastructure(id), CFixedPoint((id % 9) + 2)) << id << " round " << round;
    EXPECT_EQ(Infrastructure(1), CFixedPoint(2)) << "a land province keeps its history's level";
    ResetGameToStartDate(false);
  }
}

TEST_F(HistoryDatabaseTest, TheHandOverGivesTheGameItsWarsRelationsAndLeadersOnce)
{
  StartAndReset();
  HistoryDatabase& database = *GetHistoryDatabase();
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const CTorDate date = state.GetCurrentDate();
  ASSERT_TRUE(state.GetActiveWars().IsEmpty());
  // Splits the wars by the date: one under way becomes active, one that is over goes to the
  // previous wars, and the Lake War of 1940 ends up in neither list. Afterwards the database has
  // no wars or province histories left to give out.
  database.TransferToGame(date);

  EXPECT_EQ(database.GetProvinceHistory(1), nullptr);
  EXPECT_TRUE(database.GetActiveWars().empty() && database.GetPendingWars().empty());
  EXPECT_TRUE(database.GetGlobalWarHistory().empty());
  EXPECT_EQ(Names(state.GetActiveWars()), (std::vector<std::string>{"The Eastern War"}));
  EXPECT_EQ(Names(state.GetPreviousWars()), (std::vector<std::string>{"The Border War"}))
      << "the war that starts after the date is deleted";
  const CDiplomaticHistory& diplomacy = state.GetDiplomacy().GetHistory();
  EXPECT_FALSE(diplomacy.GetEntries().empty());
  for (const std::unique_ptr<CHistoryEntry>& entry : diplomacy.GetEntries())
    EXPECT_LE(entry->GetDate(), date) << entry->GetDate().ToText();
  EXPECT_TRUE(database.GetDiplomaticHistory().GetEntries().empty());

  const CCountry& westmarch = *CCountryTag::Find("WMA").GetCountry();
  EXPECT_FALSE(westmarch.GetHistory().GetEntries().empty()) << "the country keeps its history";
  EXPECT_EQ(westmarch.GetActiveLeaders().GetSize(), 3) << "the leaders ranked by the date serve";
  // This leader's first rank is dated 1936.1.5, a few days after the start date, so he is kept
  // apart from the three who already hold one.
  ASSERT_EQ(westmarch.GetPendingLeaders().GetSize(), 1) << "the one ranked after it waits";
  EXPECT_EQ(westmarch.GetPendingLeaders().GetHeadData()->GetFirstRankDate(), Date("1936.1.5"));
  EXPECT_EQ(westmarch.GetActiveLeaders().GetHeadData()->GetRank(), 2) << "with its history up to the date";

  // Both calls come after the hand-over. Together they give a single error line and no line about
  // executing history, and the game's lists stay as they were.
  RecordingLog log({LOG_ERROR, LOG_GAME});
  database.ExecuteHistory(date, Date("1950.1.1"));
  database.TransferToGame(date);
  EXPECT_EQ(log.TrimmedLines().size(), 1u);
  EXPECT_EQ(log.TrimmedLines().front().category, static_cast<uint32_t>(LOG_ERROR));
  EXPECT_EQ(state.GetActiveWars().GetSize(), 1) << "a second hand-over gives nothing";
  EXPECT_EQ(westmarch.GetActiveLeaders().GetSize(), 3);
  // A new game after the hand-over frees nothing twice.
  ResetGameToStartDate(false);
  // The reset fills the same database object again, so the reference taken at the beginning still
  // serves.
  EXPECT_FALSE(database.IsHandedOver());
  EXPECT_EQ(Names(database.GetActiveWars()), (std::vector<std::string>{"The Eastern War"}));
}

TEST_F(HistoryDatabaseTest, ARemovedWarLeavesTheListsAlive)
{
  StartAndReset();
  HistoryDatabase& database = *GetHistoryDatabase();
  ASSERT_EQ(database.GetPendingWars().size(), 2u);
  // Takes the pointer while the list still has it. For a moment both this unique_ptr and the
  // database's own the war, so RemoveWar has to let go of it without deleting it; otherwise it
  // would be freed twice.
  std::unique_ptr<CWar> war(database.GetPendingWars().front().get());
  database.RemoveWar(war.get());
  EXPECT_EQ(database.GetPendingWars().size(), 1u);
  EXPECT_FALSE(war->GetHistory().GetEntries().empty()) << "not deleted";
  EXPECT_EQ(database.GetGlobalWarHistory().size(), 14u - war->GetHistory().GetEntries().size())
      << "nor are its changes applied with the others'";
  // Removing a war the database no longer knows changes nothing.
  database.RemoveWar(war.get());
  EXPECT_EQ(database.GetPendingWars().size(), 1u);
}

// Past the last entries and back to 1950 leaves every object as a straight run to 1950 does.
TEST_F(HistoryDatabaseTest, ThereAndBackGivesTheChecksumsOfAStraightRun)
{
  StartAndReset();
  HistoryDatabase& database = *GetHistoryDatabase();
  const CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const CTorDate start = state.GetCurrentDate();
  const SChecksumExclusions machineLocal = MachineLocalMembers();
  database.ExecuteHistory(start, Date("1950.1.1"));
  const std::vector<SObjectChecksum> straight = ComputeObjectChecksums(state, machineLocal);
  // Brings the world back to the start date, so that the second run begins where the first did.
  // The changes between 1950 and 1960 are then applied and undone, and one that did not restore
  // what it found would show up as a differing object.
  ResetGameToStartDate(false);
  database.ExecuteHistory(start, Date("1960.1.1"));
  database.ExecuteHistory(Date("1960.1.1"), Date("1950.1.1"));
  const std::vector<SObjectChecksum> roundTrip = ComputeObjectChecksums(state, machineLocal);
  ASSERT_EQ(roundTrip.size(), straight.size());
  EXPECT_EQ(DifferingObjects(roundTrip, straight), std::vector<std::string>{});
}


// A new game made after a game that has run on equals the first new game, object by object.
TEST_F(HistoryDatabaseTest, ASecondNewGameEqualsTheFirst)
{
  StartAndReset();
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const SChecksumExclusions machineLocal = MachineLocalMembers();
  const std::vector<SObjectChecksum> first = ComputeObjectChecksums(state, machineLocal);
  // Moves the date alone, without running any days. The reset has to bring the date back, or the
  // checksums of the two new games could differ.
  state.SetCurrentDate(Date("1941.6.22"));
  ResetGameToStartDate(false);
  const std::vector<SObjectChecksum> second = ComputeObjectChecksums(state, machineLocal);
  ASSERT_EQ(second.size(), first.size());
  EXPECT_EQ(DifferingObjects(second, first), std::vector<std::string>{});
}
