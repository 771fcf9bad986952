// Theatres in a running game of the sample world: four countries at war on two machines, whose provinces change
// hands by command so that theatres are rebuilt; a game saved in the middle and loaded elsewhere; headquarters
// made by the upkeep and read back from saves.
#include "ai/ai.h"
#include "ai/aistrategy.h"
#include "ai/aiunit.h"
#include "combat/combat.h"
#include "combat/combatant.h"
#include "commands/disbandcommands.h"
#include "commands/structurecommands.h"
#include "commands/theatrecommands.h"
#include "country/country.h"
#include "map/adjacencyrecord.h"
#include "map/areaborder.h"
#include "map/provincetemplate.h"
#include "map/theatre.h"
#include "province/province.h"
#include "source/state/headlessfixture.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "support/freeleaders.h"
#include "support/infantrydivisions.h"
#include "support/wars.h"
#include "types/idtypes.h"
#include "unit/subunit.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{
CCountryTag Find(const char* letters) { return CCountryTag::Find(letters); }

// Every country's theatres, one line each: id, headquarters id, provinces in list order, priority.
std::string TheatreLines(const CCurrentGameState& state)
{
  std::string text;
  for (const CCountry* country : state.GetCountries())
  {
    text += std::string(country->GetCountryTag().GetTag()) + ":";
    for (const CTheatre* theatre : country->GetAIStrategy().GetTheatres())
    {
      text += " [" + std::to_string(theatre->GetId().GetNumber()) + " hq " +
              std::to_string(theatre->GetUnitId().GetNumber()) + " p";
      for (const CProvince* province : theatre->GetAllProvinces())
        text += " " + std::to_string(province->GetId());
      text += " w " + std::to_string(theatre->GetPriority().GetRaw()) + "]";
    }
    text += "\n";
  }
  return text;
}

int32_t RebuildCount(const CCurrentGameState& state)
{
  int32_t count = 0;
  for (const CCountry* country : state.GetCountries())
    count += country->GetAIStrategy().GetTheatreRebuildCount();
  return count;
}

// The controllers of the sample world's provinces 1 to 9.
std::string Controllers(const CCurrentGameState& state)
{
  std::string text;
  for (int32_t id = 1; id <= 9; ++id)
    text += std::string(state.GetProvince(id)->GetController().GetTag()) + " ";
  return text;
}

// Besides what every machine keeps for itself, the local player's own settings: a program that loads a save of a
// network game plays no country of it, and writes the settings of its local player in the game state's block.
SChecksumExclusions WithoutLocalPlayer()
{
  SChecksumExclusions exclusions = MachineLocalMembers();
  for (const int32_t key : {KEYWORD_AI, KEYWORD_AUTOMATE_TRADE, KEYWORD_AUTOMATE_SLIDERS})
    exclusions.gameStateKeys.push_back(key);
  return exclusions;
}

// Westmarch and Lakeland against Eastgate and Dunmere, on every machine alike before the first hour.
void StartTheWars()
{
  for (const char* first : {"WMA", "LKL"})
    for (const char* second : {"EGT", "DUN"})
      StartWar(Find(first), Find(second));
}
// Provinces change hands on these days, at the end of the day's first hour, on every machine alike: as a battle
// won in the hourly update would, outside the session's commands, so that a loaded game meets them at the same
// hour as the game that kept running.
void HandOver(CCurrentGameState& state, int32_t day)
{
  struct SHandOver
  {
    int32_t day;
    int32_t province;
    const char* owner;
  };
  static constexpr SHandOver HAND_OVERS[] = {{3, 5, "EGT"},  {9, 6, "LKL"},  {16, 9, "WMA"}, {24, 2, "DUN"},
                                             {33, 6, "EGT"}, {41, 4, "DUN"}, {50, 7, "WMA"}};
  for (const SHandOver& handOver : HAND_OVERS)
    if (handOver.day == day)
      state.GetProvince(handOver.province)->Conquer(Find(handOver.owner), state.GetCurrentDate(), true, true, false);
}
} // namespace

class TheatreTwoMachineTest : public TwoMachineTest
{
protected:
  static constexpr const char* SAVES_VARIABLE = "KESTREL_TEST_THEATRE_SAVES";
  static constexpr int32_t WAR_DAYS = 60;
  static constexpr int32_t SAVE_DAY = 30;

  // Where both machines' programs write their saves and signs: the test's own folder, handed down through the
  // environment.
  static std::filesystem::path SavesFolder()
  {
    const char* folder = std::getenv(SAVES_VARIABLE);
    return folder != nullptr ? std::filesystem::path(folder) : std::filesystem::path();
  }
  // Equal days and theatres on both machines; every hand-over arrived and rebuilt the theatres.
  static void ExpectEqualTheatreDays(const SRun& run)
  {
    ASSERT_EQ(run.host.days.size(), static_cast<size_t>(WAR_DAYS));
    EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
    ASSERT_EQ(run.host.lines.size(), static_cast<size_t>(WAR_DAYS));
    ASSERT_EQ(run.client.lines.size(), run.host.lines.size());
    for (size_t day = 0; day < run.host.lines.size(); ++day)
      ASSERT_EQ(run.client.lines[day], run.host.lines[day]);
    // The hand-overs and what the armies made of them since, alike; each rebuilt the theatres of the two countries
    // it concerned.
    EXPECT_EQ(Note(run.client, "controllers"), Note(run.host, "controllers"));
    EXPECT_EQ(Note(run.client, "rebuilds"), Note(run.host, "rebuilds"));
    EXPECT_GE(std::stoi(Note(run.host, "rebuilds")) - std::stoi(Note(run.host, "rebuilds at the save")), 3 * 2);
    EXPECT_NE(run.host.lines[SAVE_DAY - 1], run.host.lines[WAR_DAYS - 1]) << "the theatres changed after the save";
  }
  void TearDown() override
  {
    unsetenv(SAVES_VARIABLE);
    TwoMachineTest::TearDown();
  }
};

// Four countries at war for 60 days on two machines; provinces change hands on some days, and every change of
// control rebuilds the theatres of both countries on both machines: the days stay equal, and so do the theatres.
// Each machine saves at the end of day 30's first hour. A network game takes no machine after its first hour, so
// each save is loaded by a program of its own that plays on as the host did, with the same players: the host's and
// the client's saves, in both forms, run on to day 60 alike. And a game of one machine, saved on day 30 and loaded
// elsewhere, runs on as the game that kept running (a network game's own run is not repeatable: the host stamps
// each command for a tick by the clock, so its AI's commands land at other hours in another run).
TEST_F(TheatreTwoMachineTest, FourCountriesAtWarRebuildTheirTheatresAlikeAndASaveOfDayThirtyRunsOnAsTheUnbrokenGame)
{
  const auto play = [](const char* machine, bool network)
  {
    return [machine, network](CHeadlessGame& game, SMachineReport& report)
    {
      // The players of the network game, the host's on this machine, for a game of one machine too.
      if (!network)
        game.RecordPlayers({{"Host", HOST_MACHINE, "WMA"}, {"Client", HOST_MACHINE + 1, "LKL"}});
      StartTheWars();
      RecordDays(game, report, WithoutLocalPlayer(), WAR_DAYS, [&game, &report, machine](int32_t day)
      {
        CCurrentGameState& state = game.GetGameState();
        report.lines.push_back("day " + std::to_string(day) + "\n" + TheatreLines(state));
        if (day == SAVE_DAY)
        {
          for (const bool binary : {false, true})
          {
            MemoryWriter writer(binary);
            writer.Writer().WriteGameState(state);
            std::ofstream(SavesFolder() / (std::string(machine) + (binary ? ".bin" : ".txt")), std::ios::binary)
                << writer.Bytes();
          }
          report.notes["rebuilds at the save"] = std::to_string(RebuildCount(state));
        }
        // At the last day's hour, not once AdvanceTo returns: a client may have run the host's next tick by then.
        if (day == WAR_DAYS)
        {
          report.notes["rebuilds"] = std::to_string(RebuildCount(state));
          report.notes["controllers"] = Controllers(state);
        }
        HandOver(state, day);
      });
      if (!game.AdvanceTo(HoursAfterStart(WAR_DAYS * 24)))
        report.Fail("stopped at " + DateText(game));
    };
  };
  const auto loaded = [](const char* name)
  {
    return [name](CHeadlessGame& game, SMachineReport& report)
    {
      RecordDays(game, report, WithoutLocalPlayer(), WAR_DAYS, [&game, &report](int32_t day)
      {
        report.lines.push_back("day " + std::to_string(day) + "\n" + TheatreLines(game.GetGameState()));
        HandOver(game.GetGameState(), day);
      });
      game.RecordPlayers({{"Host", HOST_MACHINE, "WMA"}, {"Client", HOST_MACHINE + 1, "LKL"}});
      if (!game.GetGameState().LoadSaveFile(CString((SavesFolder() / name).string())))
        return report.Fail(std::string("could not load ") + name);
      if (!game.AdvanceTo(HoursAfterStart(WAR_DAYS * 24)))
        report.Fail("stopped at " + DateText(game));
    };
  };
  // The machines' programs inherit the folder: the parent's. A program of RunInTurn runs only its own turn.
  if (std::getenv(SAVES_VARIABLE) == nullptr)
    setenv(SAVES_VARIABLE, m_Root.c_str(), 1);
  const bool inTurn = std::getenv("KESTREL_TEST_TURN") != nullptr;
  SRun run;
  if (!inTurn)
  {
    run = RunTwoMachines(play("host", true), play("client", true));
    ASSERT_TRUE(BothRan(run));
    ExpectEqualTheatreDays(run);
  }
  std::vector<SMachineReport> reports = RunInTurn({loaded("host.txt"), loaded("client.bin"), loaded("client.txt"),
                                                   loaded("host.bin"), play("alone", false), loaded("alone.txt"),
                                                   loaded("alone.bin")});
  ASSERT_EQ(reports.size(), 7u);
  for (const SMachineReport& report : reports)
    ASSERT_EQ(report.failure, "");
  SMachineReport alone = reports[4];
  EXPECT_GE(std::stoi(Note(alone, "rebuilds")) - std::stoi(Note(alone, "rebuilds at the save")), 3 * 2);
  for (int32_t day = 1; day <= SAVE_DAY; ++day)
    alone.days.erase(day);
  alone.lines.erase(alone.lines.begin(), alone.lines.begin() + SAVE_DAY);
  // A client's save holds none of the host's AI progress (its destinations and marks are the host's own): loaded, the
  // host's AI decides afresh, and its two forms run alike; the host's saves run on as the unbroken game.
  for (const size_t turn : {0, 2, 3, 5, 6})
  {
    SCOPED_TRACE("turn " + std::to_string(turn));
    const SMachineReport& expected = turn == 2 ? reports[1] : turn < 4 ? reports[0] : alone;
    ASSERT_EQ(reports[turn].days.size(), static_cast<size_t>(WAR_DAYS - SAVE_DAY));
    EXPECT_EQ(FirstDifferingDay(expected, reports[turn]), "");
    ASSERT_EQ(reports[turn].lines.size(), expected.lines.size());
    for (size_t day = 0; day < expected.lines.size(); ++day)
      ASSERT_EQ(reports[turn].lines[day], expected.lines[day]);
  }
}

// The rebuild count is each machine's own tally of calls (neither saved nor checksummed), but every call runs in
// the lock-step update, so both machines agree on it at the same game hour. AdvanceTo does not end at the same
// hour on both: a client that fell behind takes the host's ticks of the last hour and the next one in one frame.
// Here the machines meet in the hour before the last; the client waits there until the host has sent both ticks,
// and the host sends no third until the client has run: the client ends an hour later than the host, holding the
// rebuilds of that hour too (the strategy refresh of the 18th makes theatres dirty for it: ten days after the sample
// mission's reward on the 8th recalculated every strategy).
TEST_F(TheatreTwoMachineTest, AClientBehindRunsTheHostsNextTickInTheSameFrameSoOnlyCountsOfTheSameHourAgree)
{
  constexpr int32_t LAST_HOUR = 17 * 24;
  const auto sign = [](const char* name) { std::ofstream{SavesFolder() / name}; };
  const auto await = [](const char* name)
  {
    const auto deadline = std::chrono::steady_clock::now() + UnderLoad(RUN_LIMIT);
    while (!std::filesystem::exists(SavesFolder() / name) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
  };
  const auto play = [sign, await](bool isHost)
  {
    return [isHost, sign, await](CHeadlessGame& game, SMachineReport& report)
    {
      const auto count = [&game] { return std::to_string(RebuildCount(game.GetGameState())); };
      StartTheWars();
      game.SetHourEndHandler([&game, &report, isHost, sign, await, count]
      {
        const int32_t hours = HoursSinceStart(game);
        if (hours == LAST_HOUR)
          report.notes["rebuilds at the last hour"] = count();
        if (hours != LAST_HOUR - 1)
          return;
        // The host has posted no tick of the last hour yet, so the client's frame holds none.
        if (isHost)
          return await("client met");
        sign("client met");
        await("host sent");
      });
      if (!game.AdvanceTo(HoursAfterStart(LAST_HOUR)))
        report.Fail("stopped at " + DateText(game));
      report.notes["hours"] = std::to_string(HoursSinceStart(game));
      report.notes["rebuilds"] = count();
      if (isHost)
      {
        // Sends the next hour's tick and runs it, then stays out of the network until the client has run.
        if (!game.AdvanceTo(HoursAfterStart(LAST_HOUR + 1)))
          report.Fail("stopped at " + DateText(game));
        report.notes["rebuilds an hour later"] = count();
        sign("host sent");
        await("client ran");
      }
      else
        sign("client ran");
      game.SetHourEndHandler(nullptr);
    };
  };
  if (std::getenv(SAVES_VARIABLE) == nullptr)
    setenv(SAVES_VARIABLE, m_Root.c_str(), 1);
  const SRun run = RunTwoMachines(play(true), play(false));
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(Note(run.host, "hours"), std::to_string(LAST_HOUR));
  EXPECT_EQ(Note(run.client, "hours"), std::to_string(LAST_HOUR + 1)) << "the client ran two ticks in one frame";
  EXPECT_EQ(Note(run.client, "rebuilds at the last hour"), Note(run.host, "rebuilds at the last hour"));
  EXPECT_EQ(Note(run.client, "rebuilds"), Note(run.host, "rebuilds an hour later"));
  EXPECT_GT(std::stoi(Note(run.client, "rebuilds")), std::stoi(Note(run.host, "rebuilds")))
      << "the hour after the last rebuilds theatres";
}

namespace
{
const CTheatre* TheatreOf(const CID& id)
{
  return id.IsNull() ? nullptr : dynamic_cast<const CTheatre*>(IdRegistry::Find(id));
}

// What a player would find amiss in a computer country's theatres: a province it controls in no theatre or in
// two, a theatre holding a province it does not control, a province bordering an enemy's by land that stands on
// no front facing that enemy. Empty when none.
std::string TheatresAmiss(const char* letters)
{
  const CCountry& country = *Find(letters).GetCountry();
  std::map<int32_t, int32_t> held;
  std::set<std::pair<int32_t, int32_t>> facing;
  // A front at war names one enemy, the one its provinces touch most: a province beside two enemies (a conquest
  // can make one) stands on the front of either.
  std::set<int32_t> onWarFront;
  for (const CTheatre* theatre : country.GetAIStrategy().GetTheatres())
  {
    for (const CProvince* province : theatre->GetAllProvinces())
      ++held[province->GetId()];
    for (const std::unique_ptr<CAreaBorder>& front : theatre->GetFronts())
      for (const int32_t id : front->GetProvinces())
      {
        facing.insert({id, front->GetLocalEnemy().GetIndex()});
        if (front->IsFront())
          onWarFront.insert(id);
      }
  }
  std::string amiss;
  const CCurrentGameState& state = *CCurrentGameState::GetInstance();
  for (const int32_t id : country.GetControlledProvinces())
  {
    if (held[id] != 1)
      amiss += std::to_string(id) + " in " + std::to_string(held[id]) + " theatres; ";
    held.erase(id);
    // Over land: a strait makes no front.
    for (const CAdjacency& adjacency : state.GetProvince(id)->GetTemplate()->GetAdjacencies())
    {
      const CProvince* neighbour = state.GetProvince(adjacency.neighbour);
      if (adjacency.kind == ADJACENCY_IMPASSABLE || adjacency.kind == ADJACENCY_SEA || neighbour == nullptr ||
          neighbour->GetTemplate() == nullptr || !neighbour->GetTemplate()->IsLand())
        continue;
      const CCountryTag enemy = neighbour->GetController();
      if (country.IsAtWarWith(enemy) && facing.count({id, enemy.GetIndex()}) == 0 && onWarFront.count(id) == 0)
        amiss += std::to_string(id) + " faces " + enemy.GetTag() + " on no front; ";
    }
  }
  for (const auto& [id, count] : held)
    if (count > 0)
      amiss += std::to_string(id) + " held but not controlled; ";
  return amiss;
}
} // namespace

// As a player sees the computer countries at war on both machines: their theatres cover what each controls and
// front every enemy it borders, also after a province changed hands; a theatre that loses its headquarters gets a
// new one in the same hour on both machines, under the same ids, in the province the headquarters search chose.
TEST_F(TheatreTwoMachineTest, TheComputersTheatresFollowTheirTerritoryAndALostHeadquartersIsMadeAgainAlikeOnBothMachines)
{
  constexpr int32_t DAYS = 5;
  // Eastgate's theatre loses its headquarters at the end of day 1's first hour; Millford goes to Eastgate at the
  // end of day 3's, as a battle won in the hourly update would, on both machines at the same hour.
  constexpr int32_t LOST_HOUR = 24;
  constexpr int32_t TAKEN_HOUR = 72;
  const auto play = [](CHeadlessGame& game, SMachineReport& report)
  {
    StartTheWars();
    game.SetHourEndHandler([&game, &report]
    {
      CCurrentGameState& state = game.GetGameState();
      const int32_t hours = HoursSinceStart(game);
      if (hours % 24 == 0 && hours / 24 >= 1 && hours / 24 <= DAYS)
        report.days[hours / 24] = ComputeObjectChecksums(state, MachineLocalMembers());
      // A battle won after the country's own update leaves its theatres to the next hour's rebuild.
      for (const char* computer : {"EGT", "DUN"})
        if (!Find(computer).GetCountry()->GetAIStrategy().IsTheatresDirty())
        {
          report.notes["checked"] = std::to_string(std::stoi("0" + report.notes["checked"]) + 1);
          if (const std::string amiss = TheatresAmiss(computer); !amiss.empty() && report.notes.count("amiss") == 0)
            report.notes["amiss"] = std::to_string(hours) + " " + computer + ": " + amiss;
        }
      if (hours == TAKEN_HOUR)
        state.GetProvince(5)->Conquer(Find("EGT"), state.GetCurrentDate(), true, true, false);
      if (hours == TAKEN_HOUR + 1)
      {
        const CTheatre* taking = TheatreOf(state.GetProvince(5)->GetTheatreId());
        report.notes["millford"] = taking != nullptr ? taking->GetCountry().GetTag() : "none";
      }
      CTheatre* theatre = Find("EGT").GetCountry()->GetAIStrategy().GetTheatres().GetHeadData();
      if (theatre == nullptr)
        return report.Fail("Eastgate has no theatre at hour " + std::to_string(hours));
      if (hours == LOST_HOUR)
      {
        if (theatre->GetUnit() == nullptr)
          return report.Fail("no headquarters to lose");
        report.notes["lost"] = std::to_string(theatre->GetUnitId().GetNumber());
        state.QueueUnitDeletion(theatre->GetUnitId());
      }
      if (hours < LOST_HOUR || report.notes.count("made") != 0)
        return;
      const CUnit* made = theatre->GetUnit();
      if (made == nullptr || std::to_string(made->GetId().GetNumber()) == report.notes["lost"])
      {
        // What the next hour's search will find, and the ids it will take.
        const CProvince* search = theatre->FindHQProvince();
        report.notes["chosen"] = search != nullptr ? std::to_string(search->GetId()) : "none";
        report.notes["counter"] = std::to_string(GetUnitIdCounter());
        return;
      }
      const int32_t location = made->GetLocation() != nullptr ? made->GetLocation()->GetId() : 0;
      report.notes["made"] = std::to_string(hours) + ": " + std::to_string(made->GetId().GetNumber()) + " in " +
                             std::to_string(location);
      report.notes["made in"] = std::to_string(location);
      report.notes["id"] = std::to_string(made->GetId().GetNumber());
      report.notes["regiment"] =
          made->GetSubUnits().empty() ? "none" : std::to_string(made->GetSubUnits().front()->GetId().GetNumber());
    });
    if (!game.AdvanceTo(HoursAfterStart(DAYS * 24)))
      report.Fail("stopped at " + DateText(game));
    game.SetHourEndHandler(nullptr);
  };
  const SRun run = RunTwoMachines(play, play);
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  for (const SMachineReport* report : {&run.host, &run.client})
  {
    const char* machine = report == &run.host ? "host" : "client";
    EXPECT_EQ(Note(*report, "amiss"), "(none)") << machine;
    EXPECT_GT(std::stoi(Note(*report, "checked")), DAYS * 24) << machine << ": the theatres were checked most hours";
    EXPECT_EQ(Note(*report, "millford"), "EGT") << machine;
    ASSERT_NE(Note(*report, "made"), "(none)") << machine << ": no new headquarters";
    EXPECT_EQ(Note(*report, "made in"), Note(*report, "chosen")) << machine;
    // The unit counter's next two numbers, unless another unit was made in the same hour before it.
    EXPECT_GE(std::stoi(Note(*report, "id")), std::stoi(Note(*report, "counter"))) << machine;
    EXPECT_EQ(Note(*report, "regiment"), std::to_string(std::stoi(Note(*report, "id")) + 1)) << machine;
  }
  EXPECT_EQ(Note(run.client, "made"), Note(run.host, "made"));
}

namespace
{
using TheatreGameTest = HeadlessTest;

// The first theatre of the country that has a headquarters; null when none has.
CTheatre* TheatreWithHeadquarters(const char* letters)
{
  for (CTheatre* theatre : Find(letters).GetCountry()->GetAIStrategy().GetTheatres())
    if (theatre->GetUnit() != nullptr)
      return theatre;
  return nullptr;
}

// Every unit of the game has an id below the counter's next number.
bool AllUnitIdsBelow(const CCurrentGameState& state, uint32_t next)
{
  for (const CCountry* country : state.GetCountries())
    for (const CUnit* unit : country->GetUnits())
      if (unit->GetId().GetType() == UNIT_ID_TYPE && unit->GetId().GetNumber() >= next)
        return false;
  return true;
}
} // namespace

// The start makes the computer countries' headquarters; a save right after comes back byte for byte in both forms,
// and once the headquarters is gone, the loaded game makes the next one under the same fresh ids as the game that
// kept running: the unit counter's next two numbers, which no unit of the save holds.
TEST_F(TheatreGameTest, AGameSavedAfterANewHeadquartersRoundTripsAndItsNextHeadquartersTakesFreshIds)
{
  CHeadlessGame& running = Start();
  ASSERT_TRUE(running.AdvanceHours(2));
  running.RunFrame(0.0f);
  CTheatre* theatre = TheatreWithHeadquarters("EGT");
  ASSERT_NE(theatre, nullptr) << "the start made a headquarters";
  const CID theatreId = theatre->GetId();
  const CID made = theatre->GetUnitId();
  const std::string text = SaveBody(false);
  const std::string binary = SaveBody(true);
  const auto replaceHeadquarters = [&](CHeadlessGame& game)
  {
    CCurrentGameState& state = game.GetGameState();
    const uint32_t next = static_cast<uint32_t>(GetUnitIdCounter());
    EXPECT_TRUE(AllUnitIdsBelow(state, next));
    state.QueueUnitDeletion(made);
    EXPECT_TRUE(game.AdvanceHours(2));
    game.RunFrame(0.0f);
    CTheatre* same = nullptr;
    for (CTheatre* candidate : Find("EGT").GetCountry()->GetAIStrategy().GetTheatres())
      if (candidate->GetId() == theatreId)
        same = candidate;
    EXPECT_NE(same, nullptr);
    const CUnit* headquarters = same != nullptr ? same->GetUnit() : nullptr;
    EXPECT_NE(headquarters, nullptr);
    EXPECT_EQ(static_cast<uint32_t>(GetUnitIdCounter()), next + 2);
    return std::pair{next, headquarters != nullptr ? headquarters->GetId() : CID()};
  };
  const auto [runningNext, runningMade] = replaceHeadquarters(running);
  EXPECT_EQ(runningMade, CID(UNIT_ID_TYPE, runningNext));

  CHeadlessGame& loaded = Start();
  for (const bool fromBinary : {true, false})
  {
    SCOPED_TRACE(fromBinary ? "from binary" : "from text");
    ASSERT_TRUE(LoadBody(fromBinary ? binary : text, fromBinary));
    EXPECT_EQ(FirstDifference(text, SaveBody(false)), "");
    EXPECT_TRUE(SaveBody(true) == binary);
  }
  ASSERT_NE(dynamic_cast<CUnit*>(IdRegistry::Find(made)), nullptr);
  const auto [loadedNext, loadedMade] = replaceHeadquarters(loaded);
  EXPECT_EQ(loadedNext, runningNext);
  EXPECT_EQ(loadedMade, runningMade);
}

// A saved theatre whose headquarters id names no unit, or an object of another kind, has none after the load; the
// next hour's search takes the headquarters unit standing in its provinces, and no new unit is made.
TEST_F(TheatreGameTest, ASavedHeadquartersIdNamingNoUnitReadsAsNoneAndTheSearchFindsTheStandingOne)
{
  CHeadlessGame& game = Start();
  ASSERT_TRUE(game.AdvanceHours(2));
  game.RunFrame(0.0f);
  CTheatre* theatre = TheatreWithHeadquarters("EGT");
  ASSERT_NE(theatre, nullptr);
  const CID theatreId = theatre->GetId();
  const CID headquarters = theatre->GetUnitId();
  const std::string saved = SaveBody(false);
  // The theatre's own id block, then further down its headquarters under "unit".
  const std::string idLine = "id=" + std::to_string(theatreId.GetNumber()) + "\n";
  const std::string typeText = "type=" + std::to_string(theatreId.GetType());
  size_t own = std::string::npos;
  for (size_t at = saved.find(idLine); at != std::string::npos && own == std::string::npos;
       at = saved.find(idLine, at + 1))
  {
    const size_t next = at + idLine.size();
    if (saved.substr(next, saved.find('\n', next) - next).find(typeText) != std::string::npos)
      own = at;
  }
  ASSERT_NE(own, std::string::npos) << "the theatre's block";
  for (const CID& wrong : {CID(UNIT_ID_TYPE, 999999), theatreId})
  {
    SCOPED_TRACE(std::to_string(wrong.GetType()) + "/" + std::to_string(wrong.GetNumber()));
    std::string text = saved;
    const size_t unitKey = text.find("unit=\n", own);
    ASSERT_NE(unitKey, std::string::npos);
    const size_t end = text.find('}', unitKey);
    const std::string block = text.substr(unitKey, end + 1 - unitKey);
    ASSERT_NE(block.find("id=" + std::to_string(headquarters.GetNumber())), std::string::npos) << block;
    text.replace(unitKey, end + 1 - unitKey,
                 "unit={ type=" + std::to_string(wrong.GetType()) + " id=" + std::to_string(wrong.GetNumber()) + " }");
    Start();
    ASSERT_TRUE(LoadBody(text, false));
    CTheatre* loaded = nullptr;
    for (CTheatre* candidate : Find("EGT").GetCountry()->GetAIStrategy().GetTheatres())
      if (candidate->GetId() == theatreId)
        loaded = candidate;
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetUnit(), nullptr);
    const int32_t counter = GetUnitIdCounter();
    ASSERT_TRUE(m_Game->AdvanceHours(1));
    EXPECT_EQ(loaded->GetUnitId(), headquarters);
    EXPECT_EQ(GetUnitIdCounter(), counter) << "no new headquarters";
  }
}

namespace
{
// EGT's units as "name:parent" in list order, the parent's name empty for a branch top.
std::string EastgateTree()
{
  std::string text;
  for (const CUnit* unit : Find("EGT").GetCountry()->GetUnits())
    text += std::string(unit->GetName().GetCharPtr()) + ":" +
            (unit->GetParent() != nullptr ? unit->GetParent()->GetName().GetCharPtr() : "") + " ";
  return text;
}
} // namespace

// The host's AI keeps the computer's chain of command on both machines by command alone: a division the host
// detaches is attached again to its theatre's headquarters (and from there, at the agent's reorganisation, to the
// army headquarters below it with room), and the headquarters of a theatre the host removes is disbanded; the
// client, which runs no AI for the computer, makes the same changes at the same hours.
TEST_F(TheatreTwoMachineTest, TheHostsAIReattachesADetachedDivisionAndDisbandsAnOrphanedHeadquartersOnBothMachines)
{
  constexpr int32_t DAYS = 5;
  const auto play = [](bool isHost)
  {
    return [isHost](CHeadlessGame& game, SMachineReport& report)
    {
      // Led, EGT's divisions may take a Dunmerian province in the hours after the theatre goes, at an hour that
      // depends on when the AI's orders run: the theatres rebuilt then take the headquarters back before the
      // orphan is found. Unled, the front stays quiet.
      SetAsideEveryFreeLeader(game.GetGameState().GetCountries());
      const int32_t start = SHeadlessGameOptions().startDate.GetHours();
      game.SetHourEndHandler([&game, &report, isHost, start]
      {
        const int32_t hours = game.GetGameState().GetCurrentDate().GetHours() - start;
        const std::string tree = EastgateTree();
        if (report.lines.empty() || report.lines.back().substr(report.lines.back().find(": ") + 2) != tree)
          report.lines.push_back(std::to_string(hours) + ": " + tree);
        if (hours % 24 == 0 && hours / 24 >= 1 && hours / 24 <= DAYS)
          report.days[hours / 24] = ComputeObjectChecksums(game.GetGameState(), MachineLocalMembers());
        if (!isHost)
          return;
        if (hours == 24)
          for (const CUnit* unit : Find("EGT").GetCountry()->GetUnits())
            if (unit->GetUnitKind() == CUnit::KIND_DIVISION && unit->GetParent() != nullptr &&
                report.notes.count("detached") == 0)
            {
              report.notes["detached"] = unit->GetName().GetCharPtr();
              game.GetSession().PostCommand(std::make_unique<CDetachUnitCommand>(unit));
            }
        if (hours == 72)
          for (const CUnit* unit : Find("EGT").GetCountry()->GetUnits())
            if (unit->GetName() == report.notes["detached"].c_str() && unit->GetParent() != nullptr)
              report.notes["led by"] = unit->GetParent()->GetName().GetCharPtr();
        if (hours == 72)
          if (CTheatre* theatre = TheatreWithHeadquarters("EGT"))
          {
            report.notes["orphaned"] = theatre->GetUnit()->GetName().GetCharPtr();
            game.GetSession().PostCommand(std::make_unique<CRemoveTheatreCommand>(Find("EGT"), theatre->GetId()));
          }
      });
      if (!game.AdvanceTo(HoursAfterStart(DAYS * 24)))
        report.Fail("stopped at " + DateText(game));
    };
  };
  const SRun run = RunTwoMachines(play(true), play(false));
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  EXPECT_EQ(run.client.lines, run.host.lines);
  const std::string division = Note(run.host, "detached");
  const std::string headquarters = Note(run.host, "orphaned");
  ASSERT_NE(division, "(none)");
  ASSERT_NE(headquarters, "(none)");
  EXPECT_EQ(Note(run.client, "detached"), "(none)") << "the client posts nothing";
  // Free after the detachment, then under the theatre's headquarters; at the end the headquarters is gone.
  const auto hourOf = [&run](const std::string& text, int32_t after)
  {
    for (const std::string& line : run.host.lines)
      if (std::stoi(line) > after && (" " + line.substr(line.find(": ") + 1)).find(" " + text + " ") != std::string::npos)
        return std::stoi(line);
    return -1;
  };
  const int32_t free = hourOf(division + ":", 24);
  ASSERT_GT(free, 24) << run.host.lines.back();
  const int32_t attached = hourOf(division + ":" + headquarters, free);
  EXPECT_GT(attached, free) << run.host.lines.back();
  EXPECT_LT(attached, 72);
  // Freed again when its headquarters went; under an army headquarters, that army is freed.
  const std::string ledBy = Note(run.host, "led by");
  ASSERT_NE(ledBy, "(none)");
  EXPECT_GT(hourOf((ledBy == headquarters ? division : ledBy) + ":", 72), 72) << "freed when the theatre's went";
  EXPECT_EQ(run.host.lines.back().find(headquarters + ":"), std::string::npos) << run.host.lines.back();
}

// A division of the computer's EGT stands free when a new game starts, on both machines alike: once the theatres have
// their headquarters, the host AI's first full pass (the set-up of the chain of command; the repair of every later
// pass would do the same) puts it under a theatre headquarters by command, and the theatre agent's reorganisation
// then under the army headquarters below it, for good; the client, which posts nothing, has it there at the same
// hours.
TEST_F(TheatreTwoMachineTest, AFreeComputerDivisionGoesUnderItsTheatresHeadquartersByTheFirstFullPassOnBothMachines)
{
  constexpr int32_t DAYS = 1;
  const auto play = [](bool isHost)
  {
    return [isHost](CHeadlessGame& game, SMachineReport& report)
    {
      for (CUnit* unit : Find("EGT").GetCountry()->GetUnits())
        if (unit->GetUnitKind() == CUnit::KIND_DIVISION && unit->GetParent() != nullptr && !report.notes.contains("free"))
        {
          report.notes["free"] = unit->GetName().GetCharPtr();
          unit->DetachFromParent(false);
        }
      const int32_t start = SHeadlessGameOptions().startDate.GetHours();
      game.SetHourEndHandler([&game, &report, isHost, start]
      {
        const int32_t hours = game.GetGameState().GetCurrentDate().GetHours() - start;
        // The division's parent and the parent's kind, each time they change.
        std::string place = "free";
        for (const CUnit* unit : Find("EGT").GetCountry()->GetUnits())
          if (unit->GetName() == report.notes["free"].c_str() && unit->GetParent() != nullptr)
            place = std::string(unit->GetParent()->GetName().GetCharPtr()) + "/" +
                    std::to_string(unit->GetParent()->GetUnitKind());
        if (report.lines.empty() || report.lines.back().substr(report.lines.back().find(": ") + 2) != place)
          report.lines.push_back(std::to_string(hours) + ": " + place);
        if (hours % 24 == 0 && hours / 24 >= 1 && hours / 24 <= DAYS)
          report.days[hours / 24] = ComputeObjectChecksums(game.GetGameState(), MachineLocalMembers());
        const CTorAI* ai = Find("EGT").GetCountry()->GetAI();
        if (isHost && ai != nullptr && !ai->IsSetupPending() && !report.notes.contains("set up"))
          report.notes["set up"] = std::to_string(hours);
      });
      if (!game.AdvanceTo(HoursAfterStart(DAYS * 24)))
        report.Fail("stopped at " + DateText(game));
    };
  };
  const SRun run = RunTwoMachines(play(true), play(false));
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  EXPECT_EQ(run.client.lines, run.host.lines);
  ASSERT_NE(Note(run.host, "free"), "(none)");
  EXPECT_EQ(Note(run.client, "set up"), "(none)") << "the client runs no AI for the computer";
  const int32_t setUp = std::stoi(Note(run.host, "set up"));
  ASSERT_EQ(run.host.lines.size(), 3u) << "free, under the theatre's headquarters, then under an army for good";
  EXPECT_EQ(run.host.lines[0].substr(run.host.lines[0].find(": ") + 2), "free");
  const std::string& placed = run.host.lines[1];
  EXPECT_GT(std::stoi(placed), setUp) << "by the pass's command, run after it";
  EXPECT_EQ(placed.substr(placed.rfind('/') + 1), std::to_string(CUnit::KIND_THEATRE)) << placed;
  const std::string& organised = run.host.lines[2];
  EXPECT_EQ(organised.substr(organised.rfind('/') + 1), std::to_string(CUnit::KIND_ARMY)) << organised;
}

namespace
{
// The land battles in the province with the attackers' countries, as "9 EGT" (empty when none).
std::string BattlesIn(const CProvince& province)
{
  std::string text;
  for (const CCombat* combat : province.GetCombats())
    if (combat != nullptr && combat->GetKind() == CCombat::KIND_LAND && combat->GetAttacker() != nullptr)
    {
      text += std::to_string(province.GetId());
      for (const CCountryTag& tag : combat->GetAttacker()->GetCountries())
        text += std::string(" ") + tag.GetTag();
      text += "; ";
    }
  return text;
}

// Eastgate and Dunmere at war, Eastgate's army at Eastgate given eight more divisions, on both machines alike:
// enough for the odds its stance wants against Dunmere. False when Eastgate has no army.
bool StartTheReinforcedWar()
{
  StartWar(Find("EGT"), Find("DUN"));
  CUnit* army = nullptr;
  for (CUnit* unit : Find("EGT").GetCountry()->GetUnits())
    if (unit->GetUnitKind() == CUnit::KIND_ARMY)
      army = unit;
  if (army == nullptr)
    return false;
  for (CUnit* division : MakeInfantryDivisions("EGT", {3, 3, 3, 3, 3, 3, 3, 3}, "Eastgater Reserve "))
    division->SetParent(army);
  return true;
}
} // namespace

// The computers Eastgate, reinforced, and Dunmere at war for 30 days on two machines, nothing else happening:
// Eastgate's theatre agent sends the divisions beside Dunmere in, so that a battle starts there; both machines see
// the same battles and changes of hands at the same hours, and the same days. A save of day 15 differs
// between the machines only in what each machine keeps for itself.
TEST_F(TheatreTwoMachineTest, TwoComputersAtWarAttackEachOthersBorderProvincesAlikeOnBothMachines)
{
  constexpr int32_t DAYS = 30;
  constexpr int32_t SAVE_AT = 15;
  const auto play = [](const char* machine)
  {
    return [machine](CHeadlessGame& game, SMachineReport& report)
    {
      if (!StartTheReinforcedWar())
        return report.Fail("Eastgate has no army");
      game.SetHourEndHandler([&game, &report, machine]
      {
        CCurrentGameState& state = game.GetGameState();
        const int32_t hours = HoursSinceStart(game);
        if (hours % 24 == 0 && hours / 24 >= 1 && hours / 24 <= DAYS)
          report.days[hours / 24] = ComputeObjectChecksums(state, WithoutLocalPlayer());
        if (hours > DAYS * 24)
          return;
        std::string battles;
        for (const int32_t id : {6, 8, 9})
          battles += BattlesIn(*state.GetProvince(id));
        const std::string controllers = Controllers(state);
        if (controllers != report.notes["controllers"])
        {
          report.lines.push_back(std::to_string(hours) + ": " + controllers);
          report.notes["controllers"] = controllers;
        }
        if (!battles.empty())
        {
          report.notes["battle hours"] = std::to_string(std::stoi("0" + report.notes["battle hours"]) + 1);
          if (report.notes.count("first battle") == 0)
            report.notes["first battle"] = std::to_string(hours) + ": " + battles;
          report.lines.push_back(std::to_string(hours) + ": " + battles);
        }
        if (hours == SAVE_AT * 24)
        {
          MemoryWriter writer(false);
          writer.Writer().WriteGameState(state);
          std::ofstream(SavesFolder() / (std::string(machine) + "-war.txt"), std::ios::binary) << writer.Bytes();
        }
      });
      if (!game.AdvanceTo(HoursAfterStart(DAYS * 24)))
        report.Fail("stopped at " + DateText(game));
      game.SetHourEndHandler(nullptr);
    };
  };
  if (std::getenv(SAVES_VARIABLE) == nullptr)
    setenv(SAVES_VARIABLE, m_Root.c_str(), 1);
  const SRun run = RunTwoMachines(play("host"), play("client"));
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  ASSERT_NE(Note(run.host, "first battle"), "(none)") << "no division attacked";
  EXPECT_EQ(Note(run.client, "first battle"), Note(run.host, "first battle"));
  EXPECT_EQ(run.client.lines, run.host.lines);

  const auto read = [this](const char* name)
  {
    std::ifstream in(m_Root / name, std::ios::binary);
    return std::string{std::istreambuf_iterator<char>(in), {}};
  };
  const std::string host = read("host-war.txt");
  const std::string client = read("client-war.txt");
  ASSERT_GT(host.size(), 1000u);
  EXPECT_TRUE(WithoutMachinesOwnMembers(host) == WithoutMachinesOwnMembers(client))
      << FirstDifference(WithoutMachinesOwnMembers(host), WithoutMachinesOwnMembers(client));
}
namespace
{
// Eastgate's divisions as "name@province>end of its path; ", the divisions in id order.
std::string EastgateDivisions()
{
  std::map<int32_t, std::string> divisions;
  for (const CUnit* unit : Find("EGT").GetCountry()->GetUnits())
    if (unit->GetUnitKind() == CUnit::KIND_DIVISION && unit->GetLocation() != nullptr)
      divisions[unit->GetId().GetNumber()] =
          std::string(unit->GetName().GetCharPtr()) + "@" + std::to_string(unit->GetLocation()->GetId()) + ">" +
          std::to_string(unit->GetPath().empty() ? 0 : unit->GetPath().back());
  std::string text;
  for (const auto& [id, division] : divisions)
    text += division + "; ";
  return text;
}
} // namespace

// Eastgate, reinforced, at war with Dunmere on two machines. On the host, once Eastgate's AI has run a full pass, a
// division beside Dunmere is disbanded by command, and before that command runs the agent that leads it plans its
// attacks and orders it into Dunmere: the order runs after the disbanding on both machines, and both refuse it
// alike. The division stays where it stood until it goes, the days stay equal, and a later pass sends another
// division to the same province, at the same hours on both machines. Posted the other way round, the order would
// run and no refusal show.
TEST_F(TheatreTwoMachineTest, AnAttackOrderForADivisionDisbandedBeforeItRunsIsRefusedAlikeAndTheAttackPlannedAgain)
{
  constexpr int32_t DAYS = 6;
  const auto play = [](bool isHost)
  {
    return [isHost](CHeadlessGame& game, SMachineReport& report)
    {
      if (!StartTheReinforcedWar())
        return report.Fail("Eastgate has no army");
      uint32_t lastRun = 0;
      game.SetHourEndHandler([&game, &report, &lastRun, isHost]
      {
        const int32_t hours = HoursSinceStart(game);
        if (hours % 24 == 0 && hours / 24 >= 1 && hours / 24 <= DAYS)
          report.days[hours / 24] = ComputeObjectChecksums(game.GetGameState(), WithoutLocalPlayer());
        if (hours > DAYS * 24)
          return;
        // The host numbers the commands in the order every machine runs them; a number skipped by those run is
        // a command refused on execution.
        for (const uint32_t identity : game.GetSession().GetExecutedIdentities())
          if (identity > lastRun)
          {
            for (uint32_t skipped = lastRun + 1; skipped < identity; ++skipped)
              report.notes["refused"] += std::to_string(hours) + "/" + std::to_string(skipped) + " ";
            lastRun = identity;
          }
        const std::string divisions = EastgateDivisions();
        if (report.lines.empty() || report.lines.back().substr(report.lines.back().find(": ") + 2) != divisions)
          report.lines.push_back(std::to_string(hours) + ": " + divisions);
        CTorAI* ai = Find("EGT").GetCountry()->GetAI();
        if (!isHost || report.notes.contains("ordered") || ai == nullptr || !ai->HasCompletedPass() ||
            ai->IsSetupPending())
          return;
        // One division a pass, at most three: the disbanding is posted first, the agent's order after it.
        if (std::count(report.notes["tried"].begin(), report.notes["tried"].end(), ';') >= 3)
          return;
        CAIUnit* planner = nullptr;
        CUnit* division = nullptr;
        for (CAIUnit* agent : ai->GetUnitAIs())
          for (CArmy* line : agent->GetLineDivisions())
            if (division == nullptr && !line->IsMoving() && !line->IsInCombat() && ai->GetAIDestination(*line) == 0 &&
                line->GetLocation() != nullptr &&
                (line->GetLocation()->GetId() == 6 || line->GetLocation()->GetId() == 8))
            {
              planner = agent;
              division = line;
            }
        if (division == nullptr)
          return;
        const std::string name = division->GetName().GetCharPtr();
        const std::string standing = name + "@" + std::to_string(division->GetLocation()->GetId()) + ">0";
        game.GetSession().PostCommand(std::make_unique<CDisbandCommand>(division));
        planner->PlanAttacks(true);
        const int32_t target = ai->GetAIDestination(*division);
        report.notes["tried"] += name + ";";
        if (target == 0)
          return;
        report.notes["ordered"] = standing;
        report.notes["ordered at"] = std::to_string(hours);
        report.notes["target"] = std::to_string(target);
      });
      if (!game.AdvanceTo(HoursAfterStart(DAYS * 24)))
        report.Fail("stopped at " + DateText(game));
      game.SetHourEndHandler(nullptr);
    };
  };
  const SRun run = RunTwoMachines(play(true), play(false));
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  EXPECT_EQ(run.client.lines, run.host.lines);
  EXPECT_EQ(Note(run.client, "ordered"), "(none)") << "the client runs no AI for the computer";
  const std::string ordered = Note(run.host, "ordered");
  ASSERT_NE(ordered, "(none)") << "disbanded unordered: " << Note(run.host, "tried");
  const int32_t postedAt = std::stoi(Note(run.host, "ordered at"));
  const std::string target = Note(run.host, "target");
  const std::string name = ordered.substr(0, ordered.find('@'));
  // Until it goes, the division stands where it stood, bound nowhere; then it is gone.
  int32_t goneAt = -1;
  for (const std::string& line : run.host.lines)
  {
    const std::string divisions = " " + line.substr(line.find(": ") + 2);
    if (divisions.find(" " + name + "@") == std::string::npos)
    {
      if (std::stoi(line) > postedAt)
        goneAt = std::stoi(line);
      break;
    }
    EXPECT_NE(divisions.find(" " + ordered + ";"), std::string::npos) << "the refused order moved it: " << line;
  }
  ASSERT_GT(goneAt, postedAt) << ::testing::PrintToString(run.host.lines);
  // The order ran after the disbanding, in the same hour, and was refused there on both machines alike (a refusal
  // shows once a later command has run).
  EXPECT_EQ(Note(run.client, "refused"), Note(run.host, "refused"));
  EXPECT_NE((" " + Note(run.host, "refused")).find(" " + std::to_string(goneAt) + "/"), std::string::npos)
      << "refused (hour/number): " << Note(run.host, "refused") << "; gone at " << goneAt;
  // A later pass sends a division to the same province anew: bound for it in a line after the division went, and
  // not in the line before.
  // The divisions of a line bound for the province.
  const auto bound = [&target](const std::string& line)
  {
    std::set<std::string> names;
    for (size_t start = line.find(": ") + 2, end = 0; (end = line.find("; ", start)) != std::string::npos;
         start = end + 2)
      if (const std::string division = line.substr(start, end - start); division.ends_with(">" + target))
        names.insert(division.substr(0, division.find('@')));
    return names;
  };
  std::string sentAgain;
  for (size_t index = 1; index < run.host.lines.size() && sentAgain.empty(); ++index)
  {
    if (std::stoi(run.host.lines[index]) <= goneAt)
      continue;
    const std::set<std::string> before = bound(run.host.lines[index - 1]);
    for (const std::string& division : bound(run.host.lines[index]))
      if (!before.contains(division))
        sentAgain = run.host.lines[index];
  }
  EXPECT_NE(sentAgain, "") << "none sent to " << target << " after hour " << goneAt << ": "
                           << ::testing::PrintToString(run.host.lines);
}

// A computer country at war sends its divisions from the interior to its front: four new divisions of Eastgate's
// at Frosthold, which borders no enemy, stand beside Dunmere or in it within five days.
TEST_F(TheatreGameTest, AComputerAtWarMovesItsDivisionsFromTheInteriorToTheFrontWithinFiveDays)
{
  CHeadlessGame& game = Start();
  CCurrentGameState& state = game.GetGameState();
  StartWar(Find("EGT"), Find("DUN"));
  CUnit* army = nullptr;
  for (CUnit* unit : Find("EGT").GetCountry()->GetUnits())
    if (unit->GetUnitKind() == CUnit::KIND_ARMY)
      army = unit;
  ASSERT_NE(army, nullptr);
  std::vector<CID> made;
  for (CUnit* division : MakeInfantryDivisions("EGT", {3, 3, 3, 3}, "Interior "))
  {
    division->SetParent(army);
    division->SetLocation(state.GetProvince(7));
    made.push_back(division->GetId());
  }
  const auto where = [&state](const CID& id) -> int32_t
  {
    for (const CUnit* unit : Find("EGT").GetCountry()->GetUnits())
      if (unit->GetId() == id)
        return unit->GetLocation() != nullptr ? unit->GetLocation()->GetId() : 0;
    return -1;
  };
  ASSERT_TRUE(game.AdvanceDays(5));
  std::string places;
  int32_t atFront = 0;
  for (const CID& id : made)
  {
    const int32_t province = where(id);
    places += " " + std::to_string(province);
    atFront += province == 6 || province == 8 || province == 9 ? 1 : 0;
  }
  EXPECT_GE(atFront, 3) << "where the divisions stand:" << places;
}

// A computer country at war, whose agents would move its interior divisions to the front, becomes the player's: at
// its next pass its AI drops full control and the agents it made for itself, so divisions the player then puts in
// the interior stay there; an agent the player handed over stays.
TEST_F(TheatreGameTest, AComputerCountryThePlayerTakesKeepsOnlyTheAgentsThePlayerHandedOver)
{
  CHeadlessGame& game = Start();
  CCurrentGameState& state = game.GetGameState();
  StartWar(Find("EGT"), Find("DUN"));
  CUnit* army = nullptr;
  for (CUnit* unit : Find("EGT").GetCountry()->GetUnits())
    if (unit->GetUnitKind() == CUnit::KIND_ARMY)
      army = unit;
  ASSERT_NE(army, nullptr);
  const CID armyId = army->GetId();
  ASSERT_TRUE(game.AdvanceHours(3));
  CTorAI& ai = *Find("EGT").GetCountry()->GetAI();
  ASSERT_TRUE(ai.HasFullControl());
  ASSERT_FALSE(ai.GetUnitAIs().IsEmpty());
  for (const CAIUnit* agent : ai.GetUnitAIs())
    EXPECT_TRUE(agent->IsMadeForFullControl());
  const CAIUnit* handed = ai.CreateUnitAI(nullptr);
  ASSERT_NE(handed, nullptr);
  EXPECT_FALSE(handed->IsMadeForFullControl());
  const CID handedId = handed->GetId();

  state.SetLocalCountry(Find("EGT"));
  ASSERT_TRUE(game.AdvanceHours(1));
  EXPECT_FALSE(ai.HasFullControl());
  ASSERT_EQ(ai.GetUnitAIs().GetSize(), 1);
  EXPECT_EQ(ai.GetUnitAIs().GetHead()->value->GetId(), handedId);
  army = dynamic_cast<CUnit*>(IdRegistry::Find(armyId));
  ASSERT_NE(army, nullptr);
  std::vector<CID> made;
  for (CUnit* division : MakeInfantryDivisions("EGT", {3, 3, 3, 3}, "Interior "))
  {
    division->SetParent(army);
    division->SetLocation(state.GetProvince(7));
    made.push_back(division->GetId());
  }
  ASSERT_TRUE(game.AdvanceDays(5));
  for (const CID& id : made)
  {
    const CUnit* division = dynamic_cast<const CUnit*>(IdRegistry::Find(id));
    ASSERT_NE(division, nullptr);
    ASSERT_NE(division->GetLocation(), nullptr);
    EXPECT_EQ(division->GetLocation()->GetId(), 7) << "where the player left it";
  }
  state.SetLocalCountry(CCountryTag());
}
