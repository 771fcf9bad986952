// The computer ministers of the sample game on the two machines of a network game, the host running the AI: the
// politics minister fills EGT's empty posts and puts its press under the state at war, the nuclear minister of
// DUN answers EGT's strike, weighing the estimates of both forces; over a year of computer players alone every
// minister's kind of order goes out. What they do reaches the game by commands only, and the machines stay alike.
#include "country/country.h"
#include "economy/construction.h"
#include "espionage/spypresence.h"
#include "net/sessionconnection.h"
#include "script/keywords.h"
#include "nuclear/nuclearforces.h"
#include "politics/governmentposition.h"
#include "politics/law.h"
#include "politics/minister.h"
#include "source/state/headlessfixture.h"
#include "support/recordinglog.h"
#include "support/wars.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace
{
constexpr int32_t DAYS = 10;

CCountry& Country(const char* letters) { return *CCountryTag::Find(letters).GetCountry(); }

void AtWar(const char* letters, const char* enemy)
{
  Country(letters).GetCurrentAtWarWith().Append(CCountryTag::Find(enemy));
  Country(letters).SetAtWar(true);
}

// Westmarch's two ministers may serve EGT as well; EGT and DUN are at war, and EGT struck DUN, which has a silo
// and two missiles.
void Prepare()
{
  for (const uint32_t id : {102u, 103u})
    if (CMinister* minister = CMinister::Find(id))
      Country("EGT").AddPossibleMinister(minister);
  AtWar("EGT", "DUN");
  AtWar("DUN", "EGT");
  CNuclearForces& forces = Country("DUN").GetNuclearForces();
  forces.AddSilos(1);
  forces.AddICBMs(2);
  forces.SetLastNuclearAttacker(CCountryTag::Find("EGT"));
}

// Westmarch's two ministers may serve EGT as well, and EGT goes to war with DUN as a declaration makes wars.
void PrepareYear()
{
  for (const uint32_t id : {102u, 103u})
    if (CMinister* minister = CMinister::Find(id))
      Country("EGT").AddPossibleMinister(minister);
  StartWar(CCountryTag::Find("EGT"), CCountryTag::Find("DUN"));
}

std::string HeadOfGovernment(const char* letters)
{
  const CGovernmentPosition* head =
      CGovernmentPositionDataBase::GetInstance()->GetGovernmentPosition(CString("head_of_government"));
  const CMinister& minister = Country(letters).GetMinister(head->GetIndex());
  return minister.IsReal() ? std::to_string(minister.GetId().GetNumber()) : "none";
}

std::string Press(const char* letters)
{
  for (const CLawGroup* group : CLawDataBase::GetInstance()->GetGroups())
    if (group->GetKey() == CString("press_law"))
      return Country(letters).GetLaw(*group).GetKey().GetCharPtr();
  return "(no group)";
}
} // namespace

TEST_F(TwoMachineTest, TheComputerMinistersActByCommandAndBothMachinesStayAlike)
{
  const auto script = [](CHeadlessGame& game, SMachineReport& report)
  {
    RecordingLog log({LOG_KESTREL_ERROR});
    PlayRecordedDays(game, report, DAYS,
                     [&report](int32_t day)
                     {
                       if (day == 1)
                         Prepare();
                       const std::string on = " on day " + std::to_string(day);
                       report.notes["EGT head of government" + on] = HeadOfGovernment("EGT");
                       report.notes["EGT press" + on] = Press("EGT");
                       report.notes["DUN press" + on] = Press("DUN");
                       report.notes["DUN missiles" + on] =
                           std::to_string(Country("DUN").GetNuclearForces().GetNumberOfICBMs());
                     });
    report.notes["refused"] = std::to_string(CountLines(log, "COMMAND LOST! "));
  };
  const SRun run = RunTwoMachines(script, script);
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  const std::string last = " on day " + std::to_string(DAYS);
  for (const SMachineReport* report : {&run.host, &run.client})
  {
    const char* machine = report == &run.host ? "host" : "client";
    // The posts are looked at on the 8th: Tom Reed, the first of the list who may lead the government.
    EXPECT_EQ(Note(*report, "EGT head of government on day 6"), "none") << machine;
    EXPECT_EQ(Note(*report, "EGT head of government" + last), "102") << machine;
    EXPECT_EQ(Note(*report, "EGT press" + last), "state_press") << machine;
    EXPECT_EQ(Note(*report, "DUN press" + last), "state_press") << machine;
    EXPECT_EQ(Note(*report, "refused"), "0") << machine;
  }
  ExpectTheClientNotedAsTheHost(run.host, run.client);
}

using SampleMinistersTest = HeadlessTest;

// A war between two computer countries at peace: each one's foreign minister sets its spies on the other with the
// highest priority, by command.
TEST_F(SampleMinistersTest, ANewWarSetsEachSidesSpiesOnTheOther)
{
  CHeadlessGame& game = Start();
  ASSERT_TRUE(game.AdvanceHours(1));
  const auto priority = [](const char* spy, const char* target)
  {
    const CSpyPresence* presence = Country(spy).GetSpyPresence(CCountryTag::Find(target));
    return presence != nullptr ? presence->GetPriority() : -1;
  };
  ASSERT_EQ(priority("WMA", "DUN"), 0);
  ASSERT_EQ(priority("DUN", "WMA"), 0);
  StartWar(CCountryTag::Find("WMA"), CCountryTag::Find("DUN"));
  ASSERT_TRUE(game.AdvanceHours(2));
  EXPECT_EQ(priority("WMA", "DUN"), CSpyPresence::MAX_SPY_PRIORITY);
  EXPECT_EQ(priority("DUN", "WMA"), CSpyPresence::MAX_SPY_PRIORITY);
  EndWar(CCountryTag::Find("WMA"), CCountryTag::Find("DUN"));
}

// A year of the computer players, the client's player leaving LKL to itself. The host counts what its AI posts,
// hour by hour, by kind: the research, production, politics and economy ministers each give orders of their own,
// and both machines stay alike all year.
TEST_F(TwoMachineTest, AYearOfComputerPlayersGivesEachMinistersOrdersAndBothMachinesStayAlike)
{
  constexpr int32_t YEAR = 365;
  const auto note = [](SMachineReport& report, int32_t day)
  {
    if (day == 1)
      PrepareYear();
    if (day != YEAR)
      return;
    int32_t researching = 0;
    int32_t units = 0;
    int32_t priorities = 0;
    for (const CCountry* country : CCurrentGameState::GetInstance()->GetCountries())
    {
      researching += static_cast<int32_t>(country->GetResearch().size());
      for (const CConstruction* item : country->GetConstructions())
        units += item->IsMilitary() ? 1 : 0;
      priorities += country->GetSliderRequest() != 0 ? 1 : 0;
    }
    report.notes["research under way"] = std::to_string(researching);
    report.notes["units in production"] = std::to_string(units);
    report.notes["countries with a slider priority"] = std::to_string(priorities);
    report.notes["EGT press"] = Press("EGT");
  };
  const auto host = [&note](CHeadlessGame& game, SMachineReport& report)
  {
    RecordingLog log({LOG_KESTREL_ERROR});
    std::map<int32_t, int32_t> posted;
    RecordDays(game, report, MachineLocalMembers(), YEAR, [&report, &note](int32_t day) { note(report, day); });
    // The orders of an hour's AI pass wait for the next frame to be sent.
    for (int32_t hour = 0; hour < YEAR * 24; ++hour)
    {
      if (!game.AdvanceHours(1))
      {
        report.Fail("stopped at " + DateText(game));
        break;
      }
      CommandList queued;
      game.GetSession().GetConnection()->CopyQueuedCommands(queued);
      for (const std::unique_ptr<CCommand>& command : queued)
        ++posted[command->GetType()];
    }
    for (const auto& [kind, count] : posted)
      report.lines.push_back(std::to_string(kind) + " " + std::to_string(count));
    report.notes["refused"] = std::to_string(CountLines(log, "COMMAND LOST! "));
  };
  const auto client = [&note](CHeadlessGame& game, SMachineReport& report)
  {
    RecordingLog log({LOG_KESTREL_ERROR});
    PlayRecordedDays(game, report, YEAR, [&report, &note](int32_t day) { note(report, day); });
    report.notes["refused"] = std::to_string(CountLines(log, "COMMAND LOST! "));
  };
  const SRun run = RunTwoMachines(host, client);
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  std::map<int32_t, int32_t> posted;
  for (const std::string& line : run.host.lines)
    posted[std::stoi(line)] = std::stoi(line.substr(line.find(' ') + 1));
  const struct
  {
    int32_t kind;
    const char* what;
  } kinds[] = {
      {KEYWORD_START_RESEARCH, "a research started"}, {KEYWORD_BUILDUNIT, "a unit ordered"},
      {KEYWORD_CHANGE_LAW, "a law changed"},          {KEYWORD_CHANGE_MINISTER, "a post filled"},
      {KEYWORD_ECONOMY_SLIDER_PRIORITY, "a slider priority set"},
  };
  for (const auto& kind : kinds)
    EXPECT_GT(posted[kind.kind], 0) << kind.what;
  EXPECT_NE(Note(run.host, "units in production"), "0");
  EXPECT_NE(Note(run.host, "countries with a slider priority"), "0");
  EXPECT_EQ(Note(run.host, "EGT press"), "state_press");
  EXPECT_EQ(Note(run.host, "refused"), "0");
  ExpectTheClientNotedAsTheHost(run.host, run.client);
}
