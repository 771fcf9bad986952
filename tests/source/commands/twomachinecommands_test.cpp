// Commands between the two machines of a network game, each in a process of its own.
#include "ai/ai.h"
#include "ai/aistrategy.h"
#include "ai/aiunit.h"
#include "commands/chatmessage.h"
#include "commands/controlcommands.h"
#include "commands/countrycommands.h"
#include "commands/deploymentcommands.h"
#include "commands/leadercommands.h"
#include "commands/preparewarcommand.h"
#include "commands/productioncommands.h"
#include "commands/startaicommand.h"
#include "commands/unitordercommands.h"
#include "config/defines.h"
#include "country/country.h"
#include "messages/messagehandler.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/diplomaticactions.h"
#include "diplomacy/negotiationaction.h"
#include "diplomacy/relation.h"
#include "economy/construction.h"
#include "unit/model.h"
#include "economy/goodspool.h"
#include "ingame/ingameidler.h"
#include "map/adjacencyrecord.h"
#include "map/provincetemplate.h"
#include "source/commands/testkinds.h"
#include "source/state/headlessfixture.h"
#include "support/logsettings.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "support/freeleaders.h"
#include "support/infantrydivisions.h"
#include "support/staticstrategies.h"
#include "unit/deployment.h"
#include "unit/leader.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"
#include "unit/unitbase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
std::string Runs(const char* letters) { return std::to_string(CCountryTestCommand::Runs()[letters]); }

// The unit of LKL of that name; null when there is none.
CUnit* FindLklUnit(const char* name) { return FindUnitNamed("LKL", name); }

// LKL's pool: "deployment:unit" for each unit waiting, "n" after a fleet's.
std::string LklPool()
{
  std::string pool;
  for (const std::unique_ptr<CDeployment>& entry : CCountryTag::Find("LKL").GetCountry()->GetDeployments())
    if (const auto* held = dynamic_cast<const CUnitDeployment*>(entry.get()); held != nullptr && held->GetUnit() != nullptr)
      pool += std::to_string(entry->GetId().GetNumber()) + ":" + std::to_string(held->GetUnit()->GetId().GetNumber()) +
              (held->GetUnit()->IsNavy() ? "n " : " ");
  return pool;
}
} // namespace

TEST_F(TwoMachineTest, AClientsCommandForTheHostsCountryRunsNowhereAndOneForItsOwnRunsOnBoth)
{
  constexpr int32_t DAYS = 3;
  // Each process runs this before its game starts: the host's is forked from here, the client's runs it anew.
  GetCommandPrototypeTable().Register(std::make_unique<CCountryTestCommand>());
  const std::string lost = "COMMAND LOST! " + std::to_string(KEYWORD_DUMMY) + ";";
  const MachineScript host = [&lost](CHeadlessGame& game, SMachineReport& report)
  {
    RecordingLog log({LOG_KESTREL_ERROR});
    PlayRecordedDays(game, report, DAYS);
    report.notes["refused"] = std::to_string(CountLines(log, lost));
    report.notes["runs for WMA"] = Runs("WMA");
    report.notes["runs for LKL"] = Runs("LKL");
  };
  const MachineScript client = [](CHeadlessGame& game, SMachineReport& report)
  {
    // The host plays WMA, this machine LKL. Posted once the host's hours run, so that its log records the
    // refusal.
    PlayRecordedDays(game, report, DAYS, [&game](int32_t day)
    {
      if (day != 1)
        return;
      for (const char* letters : {"WMA", "LKL"})
      {
        auto command = std::make_unique<CCountryTestCommand>();
        command->country = CCountryDataBase::GetInstance()->GetCountryByTag(letters);
        command->money = CFixedPoint::FromRaw(5000);
        game.GetSession().PostCommand(std::move(command));
      }
    });
    report.notes["runs for WMA"] = Runs("WMA");
    report.notes["runs for LKL"] = Runs("LKL");
  };
  const SRun run = RunTwoMachines(host, client);
  ASSERT_TRUE(BothRan(run));
  ASSERT_EQ(run.host.days.size(), static_cast<size_t>(DAYS));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  for (const SMachineReport* report : {&run.host, &run.client})
  {
    EXPECT_EQ(Note(*report, "runs for WMA"), "0");
    EXPECT_EQ(Note(*report, "runs for LKL"), "1");
  }
  EXPECT_EQ(Note(run.host, "refused"), "1");
}

// The client's pings say it is 7 days behind: from the day after the first such ping, the host slows the game
// down once a game day with a notice in the chat, and both machines run the same steps.
TEST_F(TwoMachineTest, AClientThatLagsSlowsTheGameDownOnceADayOnBothMachines)
{
  constexpr int32_t DAYS = 5;
  constexpr int32_t LAG_DAYS = 7;
  const auto record = [](CHeadlessGame& game, SMachineReport& report, int32_t day)
  {
    report.notes["speed on day " + std::to_string(day)] = std::to_string(game.GetGameState().GetSpeed());
    report.notes["notices on day " + std::to_string(day)] =
        std::to_string(game.GetGameState().GetChatBuffer().GetItems().size());
  };
  const MachineScript host = [&record](CHeadlessGame& game, SMachineReport& report)
  {
    for (int32_t step = 0; step < CGameState::SPEED_COUNT; ++step)
      game.GetIdler().RequestSpeedUp();
    PlayRecordedDays(game, report, DAYS,
               [&game, &report, &record](int32_t day) { record(game, report, day); });
    const auto& items = game.GetGameState().GetChatBuffer().GetItems();
    report.notes["last notice"] = items.empty() ? "(none)" : items.back()->text.GetCharPtr();
  };
  const MachineScript client = [&record](CHeadlessGame& game, SMachineReport& report)
  {
    PlayRecordedDays(game, report, DAYS, [&game, &report, &record](int32_t day)
    {
      record(game, report, day);
      CTorDate behind = game.GetGameState().GetCurrentDate();
      behind.SetHours(behind.GetHours() - LAG_DAYS * 24);
      game.GetSession().PostCommand(std::make_unique<CClientPingCommand>(behind, game.GetSession().GetMachineId()));
    });
  };
  const SRun run = RunTwoMachines(host, client);
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  int32_t lastNotices = 0;
  for (int32_t day = 1; day <= DAYS; ++day)
  {
    SCOPED_TRACE("day " + std::to_string(day));
    const std::string speed = "speed on day " + std::to_string(day);
    const std::string notices = "notices on day " + std::to_string(day);
    EXPECT_EQ(Note(run.client, speed), Note(run.host, speed));
    EXPECT_EQ(Note(run.client, notices), Note(run.host, notices));
    const int32_t count = std::stoi(Note(run.host, notices));
    // The first lagging ping, on day 1, only arms; then one step a day.
    EXPECT_TRUE(count == lastNotices || count == lastNotices + 1) << count << " after " << lastNotices;
    EXPECT_EQ(std::stoi(Note(run.host, speed)), CGameState::SPEED_COUNT - 1 - count);
    lastNotices = count;
  }
  EXPECT_EQ(Note(run.host, "notices on day 2"), "0");
  EXPECT_GE(lastNotices, DAYS - 3);
  EXPECT_EQ(Note(run.host, "last notice"), "The game slows down: Client (@LKL) lags behind.");
}

// The client's LKL proposes to EGT, which the host's AI runs: the host answers once, and both machines carry
// out the proposal and the answer alike.
TEST_F(TwoMachineTest, AProposalToAComputerCountryIsAnsweredOnceByTheHost)
{
  constexpr int32_t DAYS = 3;
  SetDiplomaticActionAvailability([](const CDiplomaticAction&) { return 3; });
  const auto record = [](CHeadlessGame& game, SMachineReport& report, int32_t day)
  {
    const CCountryTag egt = CCountryDataBase::GetInstance()->GetCountryByTag("EGT");
    const CCountry& lakeland = *CCountryDataBase::GetInstance()->GetCountryByTag("LKL").GetCountry();
    // On both machines before the offer: the history's withheld recognition of LKL by EGT would bar it.
    if (day == 1)
      if (CRelation* withheld = egt.GetCountry()->GetRelation(lakeland.GetCountryTag()).GetRecognition())
        game.GetGameState().GetDiplomacy().EndRelation(withheld);
    report.notes["open on day " + std::to_string(day)] =
        std::to_string(game.GetGameState().GetDiplomacy().GetOpenProposals().size());
    report.notes["diplomat on day " + std::to_string(day)] =
        lakeland.GetDiplomatEnrouteDate(egt.GetIndex()).ToText().GetString();
  };
  // Both machines, before the first hour: no computer country proposes anything of its own.
  const MachineScript host = [&record](CHeadlessGame& game, SMachineReport& report)
  {
    MakeEveryStrategyStatic(game.GetGameState().GetCountries());
    PlayRecordedDays(game, report, DAYS,
               [&game, &report, &record](int32_t day) { record(game, report, day); });
  };
  const MachineScript client = [&record](CHeadlessGame& game, SMachineReport& report)
  {
    MakeEveryStrategyStatic(game.GetGameState().GetCountries());
    PlayRecordedDays(game, report, DAYS, [&game, &report, &record](int32_t day)
    {
      record(game, report, day);
      if (day != 1)
        return;
      // An offer of nothing is never sent: LKL offers some money.
      CNegotiationAction offer(CCountryDataBase::GetInstance()->GetCountryByTag("LKL"),
                               CCountryDataBase::GetInstance()->GetCountryByTag("EGT"));
      offer.AddItem(std::make_unique<CGoodsNegotiationItem>(CFixedPoint(1), GOODS_MONEY, CString("money"), true));
      game.GetSession().PostCommand(offer.CreateCommand());
    });
  };
  const SRun run = RunTwoMachines(host, client);
  SetDiplomaticActionAvailability({});
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  for (int32_t day = 1; day <= DAYS; ++day)
    for (const char* note : {"open on day ", "diplomat on day "})
      EXPECT_EQ(Note(run.client, note + std::to_string(day)), Note(run.host, note + std::to_string(day))) << note << day;
  // The host's AI answers at the first pass after the proposal arrived, within the day it was made.
  EXPECT_EQ(Note(run.host, "open on day 2"), "0") << "answered on day 1";
  EXPECT_EQ(Note(run.host, "open on day 3"), "0");
  EXPECT_NE(Note(run.host, "diplomat on day 2"), Note(run.host, "diplomat on day 1")) << "proposed on day 1";
}

// A law for the client's country changes it on both machines alike, and only the client's player hears of it.
TEST_F(TwoMachineTest, AClientsLawChangesItsCountryOnBothMachinesAndShowsTheMessageOnTheClientOnly)
{
  constexpr int32_t DAYS = 3;
  // The sample world's press law: free press, then state press.
  GetCommandPrototypeTable().Register(std::make_unique<CChangeLawCommand>());
  const auto record = [](CHeadlessGame& game, SMachineReport& report)
  {
    const CPoliticsGroup& group = *FindPoliticsGroup(POLITICS_LAWS, CString("press_law"));
    report.notes["law"] =
        CCountryDataBase::GetInstance()->GetCountryByTag("LKL").GetCountry()->GetLaw(group).GetKey().GetCharPtr();
    int32_t shown = 0;
    for (const CMessage& message : CMessageHandler::Get().GetHandledMessages())
      shown += message.GetType() != nullptr && message.GetType()->GetName() == "LAW_APPOINTED" ? 1 : 0;
    report.notes["shown"] = std::to_string(shown);
  };
  const MachineScript host = [&record](CHeadlessGame& game, SMachineReport& report)
  {
    PlayRecordedDays(game, report, DAYS);
    record(game, report);
  };
  const MachineScript client = [&record](CHeadlessGame& game, SMachineReport& report)
  {
    PlayRecordedDays(game, report, DAYS, [&game](int32_t day)
    {
      if (day != 1)
        return;
      const CPoliticsGroup* group = FindPoliticsGroup(POLITICS_LAWS, CString("press_law"));
      game.GetSession().PostCommand(std::make_unique<CChangeLawCommand>(
          CCountryDataBase::GetInstance()->GetCountryByTag("LKL"), group->GetChoices()[1], group));
    });
    record(game, report);
  };
  const SRun run = RunTwoMachines(host, client);
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  for (const SMachineReport* report : {&run.host, &run.client})
    EXPECT_EQ(Note(*report, "law"), "state_press");
  EXPECT_EQ(Note(run.client, "shown"), "1");
  EXPECT_EQ(Note(run.host, "shown"), "0");
}

// Once play runs, a move of the history date changes nothing on either machine, whether the host or the
// client sends it: the dates run on alike and every object agrees each day. The date is the one the last day's
// hour ends at: once the client has run that hour it may run the next in the same frame, if the host has sent it.
TEST_F(TwoMachineTest, AHistoryDateSentOncePlayRunsMovesNeitherMachine)
{
  constexpr int32_t DAYS = 3;
  const auto play = [](const char* moveTo)
  {
    return [moveTo](CHeadlessGame& game, SMachineReport& report)
    {
      PlayRecordedDays(game, report, DAYS, [&game, &report, moveTo](int32_t day)
      {
        if (day == 1)
          game.GetSession().PostCommand(std::make_unique<CSetHistoryDate>(CTorDate::FromText(moveTo)));
        if (day == DAYS)
          report.notes["date"] = DateText(game);
      });
    };
  };
  const SRun run = RunTwoMachines(play("1950.1.1"), play("1945.1.1"));
  ASSERT_TRUE(BothRan(run));
  ASSERT_EQ(run.host.days.size(), static_cast<size_t>(DAYS));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  const std::string end = HoursAfterStart(DAYS * 24).ToText().GetCharPtr();
  EXPECT_EQ(Note(run.host, "date"), end);
  EXPECT_EQ(Note(run.client, "date"), end);
}

// The host's AI scripts prepare a war for the computer's EGT, which changes the strategy that both machines
// save; the client asks the same for the host's WMA, which the host refuses on arrival.
TEST_F(TwoMachineTest, AHostScriptsWarPreparationChangesBothStrategiesAndAClientsForTheHostsCountryRunsNowhere)
{
  constexpr int32_t DAYS = 3;
  const std::string lost = "COMMAND LOST! " + std::to_string(KEYWORD_PREPARE_WAR_COMMAND) + ";";
  const auto record = [](SMachineReport& report, int32_t day)
  {
    for (const char* letters : {"EGT", "WMA"})
    {
      std::string targets;
      const CCountry& country = *CCountryDataBase::GetInstance()->GetCountryByTag(letters).GetCountry();
      for (const std::unique_ptr<CCountryWarTargetValue>& target : country.GetAIStrategy().GetWarTargets())
        targets += std::string(target->GetCountryTag().GetTag()) + " " + std::to_string(target->GetValue()) +
                   (target->IsLimited() ? " limited" : "");
      report.notes[std::string(letters) + " on day " + std::to_string(day)] = targets;
    }
  };
  const MachineScript host = [&lost, &record](CHeadlessGame& game, SMachineReport& report)
  {
    RecordingLog log({LOG_KESTREL_ERROR});
    PlayRecordedDays(game, report, DAYS, [&report, &record](int32_t day)
    {
      record(report, day);
      if (day == 1)
        CCountryDataBase::GetInstance()->GetCountryByTag("EGT").GetCountry()->GetAIStrategy().PostPrepareLimitedWar(
            CCountryDataBase::GetInstance()->GetCountryByTag("DUN"), 1.5f);
    });
    report.notes["refused"] = std::to_string(CountLines(log, lost));
  };
  const MachineScript client = [&record](CHeadlessGame& game, SMachineReport& report)
  {
    PlayRecordedDays(game, report, DAYS, [&game, &report, &record](int32_t day)
    {
      record(report, day);
      if (day == 1)
        game.GetSession().PostCommand(std::make_unique<CPrepareWarCommand>(
            CCountryDataBase::GetInstance()->GetCountryByTag("WMA"), CCountryDataBase::GetInstance()->GetCountryByTag("DUN"),
            2000, CString(), false, false));
    });
  };
  const SRun run = RunTwoMachines(host, client);
  ASSERT_TRUE(BothRan(run));
  ASSERT_EQ(run.host.days.size(), static_cast<size_t>(DAYS));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  for (const SMachineReport* report : {&run.host, &run.client})
  {
    EXPECT_EQ(Note(*report, "EGT on day 1"), "");
    EXPECT_EQ(Note(*report, "EGT on day 2"), "DUN 1.500000 limited");
    EXPECT_EQ(Note(*report, "WMA on day 3"), "");
  }
  EXPECT_EQ(Note(run.host, "refused"), "1");
}

// The client hands its own country and the host's to the computer: the first passes on both machines, where LKL's
// controller becomes the AI and the host alone makes and runs its AI; the second is refused everywhere.
TEST_F(TwoMachineTest, AClientHandsItsOwnCountryToTheComputerOnBothMachinesButNotTheHosts)
{
  constexpr int32_t DAYS = 3;
  const auto noteControllers = [](CHeadlessGame& game, SMachineReport& report)
  {
    CCurrentGameState& state = game.GetGameState();
    for (const char* letters : {"WMA", "LKL"})
    {
      const CCountryTag tag = CCountryDataBase::GetInstance()->GetCountryByTag(letters);
      report.notes[std::string("controller of ") + letters] = std::to_string(state.GetController(tag));
      report.notes[std::string("AI of ") + letters] = tag.GetCountry()->HasAI() ? "yes" : "no";
    }
  };
  const std::string lost = "COMMAND LOST! " + std::to_string(KEYWORD_AI_WILL_DO) + ";";
  const MachineScript host = [&noteControllers, &lost](CHeadlessGame& game, SMachineReport& report)
  {
    RecordingLog log({LOG_AI, LOG_KESTREL_ERROR});
    const ScopedLogSettings on("ai_log = yes");
    PlayRecordedDays(game, report, DAYS, [&report](int32_t day)
    {
      if (day == 1)
        report.notes["AI of LKL before"] =
            CCountryDataBase::GetInstance()->GetCountryByTag("LKL").GetCountry()->HasAI() ? "yes" : "no";
    });
    report.notes["handed over"] = std::to_string(CountLines(log, "AI takes over control of "));
    report.notes["refused"] = std::to_string(CountLines(log, lost));
    noteControllers(game, report);
  };
  const MachineScript client = [&noteControllers](CHeadlessGame& game, SMachineReport& report)
  {
    RecordingLog log({LOG_AI});
    const ScopedLogSettings on("ai_log = yes");
    PlayRecordedDays(game, report, DAYS, [&game, &report](int32_t day)
    {
      if (day != 1)
        return;
      std::vector<CCountryTag> countries = {CCountryDataBase::GetInstance()->GetCountryByTag("LKL"),
                                            CCountryDataBase::GetInstance()->GetCountryByTag("WMA")};
      HandCountriesToAI(game.GetSession(), countries);
      report.notes["left in the list"] = std::to_string(countries.size());
    });
    report.notes["handed over"] = std::to_string(CountLines(log, "AI takes over control of "));
    noteControllers(game, report);
  };
  const SRun run = RunTwoMachines(host, client);
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  EXPECT_EQ(Note(run.client, "left in the list"), "0");
  for (const SMachineReport* report : {&run.host, &run.client})
  {
    EXPECT_EQ(Note(*report, "controller of LKL"), "0");
    EXPECT_NE(Note(*report, "controller of WMA"), "0") << "the host's country stays the host's";
  }
  // Controllers are machine-local in their values: 1 for this machine's player, 2 for another machine's.
  EXPECT_EQ(Note(run.host, "controller of WMA"), "1");
  EXPECT_EQ(Note(run.client, "controller of WMA"), "2");
  EXPECT_EQ(Note(run.host, "AI of LKL before"), "no");
  EXPECT_EQ(Note(run.host, "handed over"), "1");
  EXPECT_EQ(Note(run.client, "handed over"), "0");
  EXPECT_EQ(Note(run.host, "AI of LKL"), "yes");
  EXPECT_EQ(Note(run.host, "refused"), "1") << "the command for the host's country";
}

namespace
{
// Each country's queue as "id/size " per item.
void RecordQueues(SMachineReport& report)
{
  for (const char* letters : {"LKL", "WMA"})
  {
    std::string queue;
    std::string fittings;
    for (const CConstruction* item : CCountryTag::Find(letters).GetCountry()->GetConstructions())
    {
      queue += std::to_string(item->GetId().GetNumber()) + "/" + std::to_string(item->GetSize()) + " ";
      if (const auto* military = dynamic_cast<const CMilitaryConstruction*>(item))
        for (const CMilitaryConstruction::SFitting& fitting : military->GetSlotData())
          fittings += std::string(fitting.slot->GetComponent()->GetKey().GetCharPtr()) + "/" +
                      std::to_string(fitting.slot->GetLevel()) + " ";
    }
    report.notes[letters] = queue;
    report.notes[std::string(letters) + " fittings"] = fittings;
  }
}

// The client's order for LKL is queued on both machines, its order for the host's WMA on neither.
void ExpectOnlyTheClientsOrderQueued(const SMachineReport& host, const SMachineReport& client)
{
  EXPECT_EQ(FirstDifferingDay(host, client), "");
  for (const SMachineReport* report : {&host, &client})
  {
    EXPECT_NE(Note(*report, "LKL").find(Note(client, "ordered LKL")), std::string::npos) << Note(*report, "LKL");
    EXPECT_EQ(Note(*report, "WMA").find(Note(client, "ordered WMA")), std::string::npos) << Note(*report, "WMA");
  }
  EXPECT_EQ(Note(host, "LKL"), Note(client, "LKL"));
  EXPECT_EQ(Note(host, "WMA"), Note(client, "WMA"));
}

// The queue tests' machine parts, beside the fixture's helpers.
struct SQueueScripts : TwoMachineTest
{
  static constexpr int32_t QUEUE_DAYS = 2;

  // The host's part: the days played, then the queues.
  static void PlayAndRecordQueues(CHeadlessGame& game, SMachineReport& report)
  {
    PlayRecordedDays(game, report, QUEUE_DAYS);
    RecordQueues(report);
  }

  // The client's part: on the first day `order` posts for LKL, then for WMA; after the days, the queues.
  static void OrderOnTheFirstDay(CHeadlessGame& game, SMachineReport& report,
                                 const std::function<void(const char*)>& order)
  {
    PlayRecordedDays(game, report, QUEUE_DAYS, [&order](int32_t day)
    {
      if (day == 1)
        for (const char* letters : {"LKL", "WMA"})
          order(letters);
    });
    RecordQueues(report);
  }
};
} // namespace

// The client orders a serial for its own country and one for the host's, then sizes its own to 0 and moves it
// forward: only its own serial is queued, on both machines under the ids the client reserved, at its first size,
// and every object agrees each day.
TEST_F(TwoMachineTest, AClientsSerialIsQueuedOnBothMachinesUnderItsIdsAndItsRefusedCommandsChangeNothing)
{
  const MachineScript client = [](CHeadlessGame& game, SMachineReport& report)
  {
    SQueueScripts::OrderOnTheFirstDay(game, report, [&game, &report](const char* letters)
    {
      const CSubUnitDefinition* infantry = GetSubUnitDataBase()->GetSubUnit("infantry_brigade");
      auto serial = std::make_unique<CConstructUnitCommand>(CCountryTag::Find(letters),
                                                            std::vector<const CSubUnitDefinition*>{infantry}, -1, 2,
                                                            false, CCountryTag(), CID(), -1);
      const CID item = serial->GetItemId();
      report.notes[std::string("ordered ") + letters] = std::to_string(item.GetNumber()) + "/2 ";
      game.GetSession().PostCommand(std::move(serial));
      game.GetSession().PostCommand(std::make_unique<CChangeSerialCommand>(CCountryTag::Find(letters), item, 0));
      game.GetSession().PostCommand(std::make_unique<CChangePriorityCommand>(CCountryTag::Find(letters), item, -2));
    });
  };
  const SRun run = RunTwoMachines(SQueueScripts::PlayAndRecordQueues, client);
  ASSERT_TRUE(BothRan(run));
  EXPECT_NE(Note(run.client, "ordered LKL"), "");
  ExpectOnlyTheClientsOrderQueued(run.host, run.client);
}

// The client orders a destroyer refitted in its designer (a gun and the anti-air complex a model up) for its own
// country and one for the host's: only its own is queued, on both machines under the id the client reserved, at its
// size and with the design's fittings.
TEST_F(TwoMachineTest, AClientsDesignedShipIsQueuedOnBothMachinesAndOneForTheHostNowhere)
{
  const MachineScript client = [](CHeadlessGame& game, SMachineReport& report)
  {
    SQueueScripts::OrderOnTheFirstDay(game, report, [&game, &report](const char* letters)
    {
      const CCountry& country = *CCountryTag::Find(letters).GetCountry();
      auto ship = std::make_unique<CConstructShipCommand>(
          country.GetCountryTag(), GetSubUnitDataBase()->GetSubUnit("destroyer"), country.GetCapital(), 2,
          std::vector<int32_t>{}, CID(), std::vector<CString>{CString("sr_gun_complex"), CString("mr_aa_complex")},
          std::vector<int32_t>{2, 1});
      report.notes[std::string("ordered ") + letters] = std::to_string(ship->GetItemId().GetNumber()) + "/2 ";
      game.GetSession().PostCommand(std::move(ship));
    });
  };
  const SRun run = RunTwoMachines(SQueueScripts::PlayAndRecordQueues, client);
  ASSERT_TRUE(BothRan(run));
  ExpectOnlyTheClientsOrderQueued(run.host, run.client);
  EXPECT_EQ(Note(run.host, "LKL fittings"), "sr_gun_complex/2 mr_aa_complex/1 ");
  EXPECT_EQ(Note(run.client, "LKL fittings"), Note(run.host, "LKL fittings"));
}

// The client's early deployment of its half-done division serial puts the same unit under the same id into LKL's
// pool on both machines, and the days stay equal.
TEST_F(TwoMachineTest, AClientsEarlyDeploymentOfAHalfDoneDivisionPoolsTheSameUnitOnBothMachines)
{
  constexpr int32_t DAYS = 6;
  // Months of funding in one step: both machines give LKL's items half their work at the same hour.
  const auto halfDone = [](int32_t day)
  {
    if (day != 3)
      return;
    for (CConstruction* item : CCountryTag::Find("LKL").GetCountry()->GetConstructions())
      item->SetProgress(CFixedPoint::FromRaw(item->GetDuration().GetRaw() / 2));
  };
  const auto record = [](SMachineReport& report)
  {
    const CCountry& lkl = *CCountryTag::Find("LKL").GetCountry();
    report.notes["pool"] = LklPool();
    std::string queue;
    for (const CConstruction* item : lkl.GetConstructions())
      queue += std::to_string(item->GetId().GetNumber()) + "/" + std::to_string(item->GetSize()) + "/" +
               std::to_string(item->GetProgress().GetRaw()) + " ";
    report.notes["queue"] = queue;
  };
  const MachineScript host = [&](CHeadlessGame& game, SMachineReport& report)
  {
    PlayRecordedDays(game, report, DAYS, halfDone);
    record(report);
  };
  const MachineScript client = [&](CHeadlessGame& game, SMachineReport& report)
  {
    CID item;
    PlayRecordedDays(game, report, DAYS, [&](int32_t day)
    {
      halfDone(day);
      CSession& session = game.GetSession();
      if (day == 1)
      {
        auto serial = std::make_unique<CConstructUnitCommand>(
            CCountryTag::Find("LKL"), std::vector<const CSubUnitDefinition*>{GetSubUnitDataBase()->GetSubUnit("infantry_brigade")},
            -1, 2, false, CCountryTag(), CID(), -1);
        item = serial->GetItemId();
        report.notes["item"] = std::to_string(item.GetNumber());
        report.notes["unit"] = std::to_string(serial->GetUnitIds().GetNumber());
        session.PostCommand(std::move(serial));
      }
      else if (day == 4)
        session.PostCommand(std::make_unique<CDeployUnitCommand>(CCountryTag::Find("LKL"), item, CID(), 0));
    });
    record(report);
  };
  const SRun run = RunTwoMachines(host, client);
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  EXPECT_EQ(Note(run.host, "pool"), Note(run.client, "pool"));
  EXPECT_EQ(Note(run.host, "queue"), Note(run.client, "queue"));
  EXPECT_NE(Note(run.host, "pool").find(":" + Note(run.client, "unit") + " "), std::string::npos)
      << Note(run.host, "pool") << " | " << Note(run.host, "queue");
  EXPECT_EQ(Note(run.host, "queue").rfind(Note(run.client, "item") + "/1/", 0), 0u)
      << "one unit of the two left: " << Note(run.host, "queue");
}

// The client orders, toggles and pools its own units through the session: each machine ends with the same orders,
// flags and pool entries under the same ids, the refused commands change nothing, and the days stay equal.
TEST_F(TwoMachineTest, AClientsUnitOrdersTogglesAndPoolMovesRunAlikeOnBothMachines)
{
  constexpr int32_t DAYS = 2;
  const auto record = [](SMachineReport& report)
  {
    const CCountry& lkl = *CCountryTag::Find("LKL").GetCountry();
    std::string units;
    for (const CUnit* unit : lkl.GetUnits())
    {
      units += std::string(unit->GetName().GetCharPtr()) + ":" + std::to_string(unit->GetOrder()->GetType()) + "/" +
               (unit->CanReinforce() ? "r" : "-");
      if (const CNavy* fleet = unit->AsNavy())
        units += "/" + std::to_string(fleet->GetDeterrencePatrol());
      units += " ";
    }
    report.notes["units"] = units;
    report.notes["pool"] = LklPool();
  };
  const MachineScript host = [&record](CHeadlessGame& game, SMachineReport& report)
  {
    PlayRecordedDays(game, report, DAYS);
    record(report);
  };
  const MachineScript client = [&record](CHeadlessGame& game, SMachineReport& report)
  {
    PlayRecordedDays(game, report, DAYS, [&game, &report](int32_t day)
    {
      if (day != 1)
        return;
      CUnit* theatre = FindLklUnit("Lakelander 1 Theatre");
      CUnit* fleet = FindLklUnit("Lakelander 1 Fleet");
      CUnit* air = FindLklUnit("Lakelander 1 Air Group");
      CUnit* rifles = FindLklUnit("Lakelander 1 Rifles");
      if (theatre == nullptr || fleet == nullptr || air == nullptr || rifles == nullptr)
        return report.Fail("the sample's units are not there");
      const CTorDate today = game.GetGameState().GetCurrentDate();
      const int32_t here = rifles->GetLocation()->GetId();
      CSession& session = game.GetSession();
      // Refused: province 0, a type that names no order.
      session.PostCommand(std::make_unique<CSetOrderCommand>(rifles, KEYWORD_MOVE_ORDER, 0, today, today, CID(), CCountryTag()));
      session.PostCommand(std::make_unique<CSetOrderCommand>(rifles, KEYWORD_PROVINCE, here, today, today, CID(), CCountryTag()));
      session.PostCommand(std::make_unique<CSetOrderCommand>(fleet, KEYWORD_PATROL, fleet->GetLocation()->GetId(),
                                                             today, today, CID(), CCountryTag::Find("WMA")));
      session.PostCommand(std::make_unique<CToggleReinforceCommand>(theatre));
      auto pool = std::make_unique<CMoveToPoolCommand>(air, true, CCountryTag::Find("LKL"));
      report.notes["WMA"] = std::to_string(CCountryTag::Find("WMA").GetIndex());
      report.notes["pooled entry"] = std::to_string(pool->GetEntryId().GetNumber());
      const CID entry = pool->GetEntryId();
      session.PostCommand(std::move(pool));
      // Refused: a second entry under the id the first took.
      if (CUnit* guards = FindLklUnit("Lakelander 1 Guards"))
        session.PostCommand(std::make_unique<CMoveToPoolCommand>(guards, false, CCountryTag::Find("LKL"), entry));
      const CID made = IdRegistry::CreateId();
      report.notes["made"] = std::to_string(made.GetNumber());
      session.PostCommand(std::make_unique<CMoveNavalOrAirToPoolCommand>(CCountryTag::Find("LKL"), here, 1, fleet->GetBase()->GetProvince()->GetId(),
                                                                         rifles->GetSubUnits().front()->GetId(), made));
    });
    record(report);
  };
  const SRun run = RunTwoMachines(host, client);
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  EXPECT_EQ(Note(run.host, "units"), Note(run.client, "units"));
  EXPECT_EQ(Note(run.host, "pool"), Note(run.client, "pool"));
  const std::string units = Note(run.host, "units");
  const std::string patrol = "Lakelander 1 Fleet:" + std::to_string(KEYWORD_PATROL) + "/r/" + Note(run.client, "WMA") + " ";
  EXPECT_NE(units.find(patrol), std::string::npos) << units;
  for (const char* branch : {"Lakelander 1 Theatre:", "Lakelander 1 Army:", "Lakelander 1 Rifles:", "Lakelander 1 Guards:"})
  {
    const size_t at = units.find(branch);
    ASSERT_NE(at, std::string::npos) << branch << " in " << units;
    EXPECT_EQ(units.substr(at, units.find(' ', at + std::string(branch).size()) - at).back(), '-') << units;
  }
  EXPECT_NE(units.find("Lakelander 1 Rifles:" + std::to_string(KEYWORD_NONE)), std::string::npos) << units;
  EXPECT_EQ(units.find("Air Group"), std::string::npos) << units;
  const std::string pool = Note(run.host, "pool");
  EXPECT_NE(pool.find(Note(run.client, "pooled entry") + ":"), std::string::npos) << pool;
  EXPECT_EQ(pool.find(Note(run.client, "pooled entry") + ":"), pool.rfind(Note(run.client, "pooled entry") + ":")) << pool;
  EXPECT_NE(pool.find(":" + Note(run.client, "made") + "n "), std::string::npos) << pool;
}

// The client makes a fleet of its own without a base, and the next day orders it and its based fleet to patrol: on
// both machines the based fleet patrols and the other keeps the null order and no patrol country.
TEST_F(TwoMachineTest, AClientsFleetWithoutABaseTakesNoOrderOnEitherMachine)
{
  constexpr int32_t DAYS = 3;
  const auto record = [](SMachineReport& report)
  {
    std::string fleets;
    for (const CUnit* unit : CCountryTag::Find("LKL").GetCountry()->GetUnits())
      if (const CNavy* fleet = unit->AsNavy())
        fleets += std::to_string(fleet->GetId().GetNumber()) + ":" + std::to_string(fleet->GetOrder()->GetType()) + "/" +
                  std::to_string(fleet->GetDeterrencePatrol()) + "/" + (fleet->GetBase() != nullptr ? "based" : "-") + " ";
    report.notes["fleets"] = fleets;
  };
  const MachineScript host = [&record](CHeadlessGame& game, SMachineReport& report)
  {
    PlayRecordedDays(game, report, DAYS);
    record(report);
  };
  const MachineScript client = [&record](CHeadlessGame& game, SMachineReport& report)
  {
    PlayRecordedDays(game, report, DAYS, [&game, &report](int32_t day)
    {
      CUnit* based = FindLklUnit("Lakelander 1 Fleet");
      if (based == nullptr || based->GetLocation() == nullptr)
        return report.Fail("the sample's fleet is not there");
      const int32_t port = based->GetLocation()->GetId();
      CSession& session = game.GetSession();
      if (day == 1)
      {
        const CID made = IdRegistry::CreateId();
        report.notes["made"] = std::to_string(made.GetNumber());
        session.PostCommand(std::make_unique<CCreateUnitCommand>(CCountryTag::Find("LKL"), made, port,
                                                                 CCreateUnitCommand::NAVY, false,
                                                                 CCreateUnitCommand::NO_PROVINCE));
      }
      if (day != 2)
        return;
      const CTorDate today = game.GetGameState().GetCurrentDate();
      const CCountryTag wma = CCountryTag::Find("WMA");
      for (CUnit* unit : CCountryTag::Find("LKL").GetCountry()->GetUnits())
        if (unit->IsNavy())
          session.PostCommand(std::make_unique<CSetOrderCommand>(unit, KEYWORD_PATROL, port, today, today, CID(), wma));
      report.notes["WMA"] = std::to_string(wma.GetIndex());
    });
    record(report);
  };
  const SRun run = RunTwoMachines(host, client);
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  EXPECT_EQ(Note(run.host, "fleets"), Note(run.client, "fleets"));
  const std::string fleets = Note(run.host, "fleets");
  const std::string unbased = Note(run.client, "made") + ":" + std::to_string(KEYWORD_NONE) + "/-1/- ";
  EXPECT_NE(fleets.find(unbased), std::string::npos) << fleets;
  EXPECT_NE(fleets.find(":" + std::to_string(KEYWORD_PATROL) + "/" + Note(run.client, "WMA") + "/based "), std::string::npos)
      << fleets;
}

// The host's AI sends a division of the computer's EGT as far as it may go through its order road: both machines
// move it along the same provinces at the same hours, it arrives, and their days stay equal.
TEST_F(TwoMachineTest, AComputerDivisionSentByTheHostsAIArrivesOnTheSameHourOnBothMachines)
{
  constexpr int32_t DAYS = 6;
  // Province ids the steps away over land from the start, in the order the adjacencies find them.
  const auto stepsAway = [](const CProvince& start, int32_t steps)
  {
    const CCurrentGameState& state = *CCurrentGameState::GetInstance();
    std::vector<int32_t> ring = {start.GetId()};
    std::vector<int32_t> seen = ring;
    for (int32_t step = 0; step < steps; ++step)
    {
      std::vector<int32_t> next;
      for (const int32_t id : ring)
        for (const CAdjacency& adjacency : state.GetProvince(id)->GetTemplate()->GetAdjacencies())
        {
          const CProvince* neighbour = state.GetProvince(adjacency.neighbour);
          if (neighbour == nullptr || neighbour->GetTemplate() == nullptr || !neighbour->GetTemplate()->IsLand() ||
              std::find(seen.begin(), seen.end(), adjacency.neighbour) != seen.end())
            continue;
          seen.push_back(adjacency.neighbour);
          next.push_back(adjacency.neighbour);
        }
      ring = next;
    }
    return ring;
  };
  const MachineScript script = [&stepsAway](CHeadlessGame& game, SMachineReport& report)
  {
    // With leaders given, the division is sent on elsewhere by the theatre agent once it stopped: all stay unled.
    SetAsideEveryFreeLeader(game.GetGameState().GetCountries());
    const int32_t start = SHeadlessGameOptions().startDate.GetHours();
    game.SetHourEndHandler([&game, &report, &stepsAway, start]
    {
      const int32_t hours = game.GetGameState().GetCurrentDate().GetHours() - start;
      // Up to the last day's hour, not up to where AdvanceTo returns: a client may have run the host's next tick.
      if (hours > DAYS * 24)
        return;
      // Every division's place, each time one moves.
      std::string places;
      for (const CUnit* unit : CCountryTag::Find("EGT").GetCountry()->GetUnits())
        if (unit->GetUnitKind() == CUnit::KIND_DIVISION && unit->GetLocation() != nullptr)
          places += std::string(unit->GetName().GetCharPtr()) + "@" + std::to_string(unit->GetLocation()->GetId()) + " ";
      if (report.notes["last"] != places)
        report.notes["moves"] += std::to_string(hours) + ": " + places + "\n";
      report.notes["last"] = places;
      if (hours % 24 != 0 || hours / 24 < 1 || hours / 24 > DAYS)
        return;
      report.days[hours / 24] = ComputeObjectChecksums(game.GetGameState(), MachineLocalMembers());
      CTorAI* ai = CCountryTag::Find("EGT").GetCountry()->GetAI();
      if (hours / 24 != 1 || ai == nullptr)
        return;
      // As far as the small sample map lets one of its divisions go within three steps: EGT's provinces all
      // border each other, and no other is open to it.
      for (int32_t steps = 3; steps >= 1; --steps)
        for (CUnit* division : CCountryTag::Find("EGT").GetCountry()->GetUnits())
        {
          if (division->GetUnitKind() != CUnit::KIND_DIVISION || division->GetLocation() == nullptr)
            continue;
          for (const int32_t target : stepsAway(*division->GetLocation(), steps))
            if (division->CanMoveTo(game.GetGameState().GetProvince(target), false, false))
            {
              report.notes["target"] = std::to_string(target);
              report.notes["division"] = division->GetName().GetCharPtr();
              // Marked a garrison, it is left out of the theatre agents' front movement, which would send it on;
              // with no garrison posts, until the agents weigh them again, the garrison movement leaves it too.
              ai->GetUnitRecord(*division).garrison = true;
              for (CAIUnit* agent : ai->GetUnitAIs())
                agent->GetGarrisonValues().clear();
              ai->MoveUnitTo(KEYWORD_MOVE_ORDER, division, target);
              return;
            }
        }
      report.Fail("no province within three steps");
    });
    if (!game.AdvanceTo(HoursAfterStart(DAYS * 24)))
      report.Fail("stopped at " + DateText(game));
  };
  const SRun run = RunTwoMachines(script, script);
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  EXPECT_EQ(Note(run.client, "target"), "(none)") << "the client runs no AI for a computer country";
  ASSERT_NE(Note(run.host, "target"), "");
  EXPECT_EQ(Note(run.host, "moves"), Note(run.client, "moves"));
  // Its march runs alike on both machines; where it ends is the agents' (holding a front at war with Dunmere, they
  // send it on from the target to attack), so only its being there on both is checked.
  EXPECT_NE(Note(run.host, "last").find(Note(run.host, "division") + "@"), std::string::npos) << Note(run.host, "last");
  EXPECT_EQ(Note(run.client, "last"), Note(run.host, "last"));
}

// In the hour the host's AI sends a computer division on, both machines save the game. The AI destination is the
// host's AI object's alone: the two saves differ only in the machine's own player, AI generator and AI progress, and
// the host's save, loaded by a program of its own, gives the division no destination.
TEST_F(TwoMachineTest, AGameSavedWhileTheHostsAIHasADestinationDiffersFromTheClientsOnlyInTheMachinesOwnAndLoadsWithout)
{
  constexpr int32_t SAVE_DAY = 1;
  // The machines' programs inherit the folder, the parent's, where each writes its save.
  static constexpr const char* SAVES_VARIABLE = "KESTREL_TEST_DESTINATION_SAVES";
  const auto play = [](const char* machine)
  {
    return [machine](CHeadlessGame& game, SMachineReport& report)
    {
      RecordDays(game, report, MachineLocalMembers(), SAVE_DAY + 1, [&game, &report, machine](int32_t day)
      {
        if (day != SAVE_DAY)
          return;
        if (CTorAI* ai = CCountryTag::Find("EGT").GetCountry()->GetAI())
          for (CUnit* division : CCountryTag::Find("EGT").GetCountry()->GetUnits())
          {
            if (division->GetUnitKind() != CUnit::KIND_DIVISION || division->GetLocation() == nullptr ||
                report.notes.contains("division"))
              continue;
            for (const CAdjacency& adjacency : division->GetLocation()->GetTemplate()->GetAdjacencies())
              if (division->CanMoveTo(game.GetGameState().GetProvince(adjacency.neighbour), false, false))
              {
                // Marked a garrison, it is left out of the theatre agents' front movement, which would send it on;
                // with no garrison posts, until the agents weigh them again, the garrison movement leaves it too.
                ai->GetUnitRecord(*division).garrison = true;
                for (CAIUnit* agent : ai->GetUnitAIs())
                  agent->GetGarrisonValues().clear();
                ai->MoveUnitTo(KEYWORD_MOVE_ORDER, division, adjacency.neighbour);
                report.notes["division"] = std::to_string(division->GetId().GetNumber());
                report.notes["destination"] = std::to_string(ai->GetAIDestination(*division));
                report.notes["target"] = std::to_string(adjacency.neighbour);
                break;
              }
          }
        MemoryWriter writer(false);
        writer.Writer().WriteGameState(game.GetGameState());
        const char* folder = std::getenv(SAVES_VARIABLE);
        std::ofstream(std::filesystem::path(folder != nullptr ? folder : ".") / (std::string(machine) + ".txt"),
                      std::ios::binary)
            << writer.Bytes();
      });
      if (!game.AdvanceTo(HoursAfterStart((SAVE_DAY + 1) * 24)))
        report.Fail("stopped at " + DateText(game));
    };
  };
  if (std::getenv(SAVES_VARIABLE) == nullptr)
    setenv(SAVES_VARIABLE, m_Root.c_str(), 1);
  const bool inTurn = std::getenv("KESTREL_TEST_TURN") != nullptr;
  SRun run;
  if (!inTurn)
  {
    run = RunTwoMachines(play("host"), play("client"));
    unsetenv(SAVES_VARIABLE);
    ASSERT_TRUE(BothRan(run));
    EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
    ASSERT_NE(Note(run.host, "target"), "(none)");
    EXPECT_EQ(Note(run.host, "destination"), Note(run.host, "target")) << "set at once, before the order runs";
    EXPECT_EQ(Note(run.client, "division"), "(none)") << "the client runs no AI for a computer country";
    const auto read = [this](const char* name)
    {
      std::ifstream in(m_Root / name, std::ios::binary);
      return std::string{std::istreambuf_iterator<char>(in), {}};
    };
    const std::string host = read("host.txt");
    const std::string client = read("client.txt");
    ASSERT_GT(host.size(), 1000u);
    EXPECT_NE(host, client) << "each writes its own player";
    EXPECT_TRUE(WithoutMachinesOwnMembers(host) == WithoutMachinesOwnMembers(client))
        << FirstDifference(WithoutMachinesOwnMembers(host), WithoutMachinesOwnMembers(client));
  }
  const std::vector<SMachineReport> loaded = RunInTurn({[](CHeadlessGame& game, SMachineReport& report)
  {
    game.RecordPlayers({{"Host", HOST_MACHINE, "WMA"}, {"Client", HOST_MACHINE + 1, "LKL"}});
    if (!game.GetGameState().LoadSaveFile(CString((SharedFolder() / "host.txt").string())))
      return report.Fail("could not load the host's save");
    if (!game.AdvanceHours(1))
      return report.Fail("stopped at " + DateText(game));
    CTorAI* ai = CCountryTag::Find("EGT").GetCountry()->GetAI();
    if (ai == nullptr)
      return report.Fail("no AI for EGT");
    std::string destinations;
    for (const CUnit* unit : CCountryTag::Find("EGT").GetCountry()->GetUnits())
      if (ai->GetAIDestination(*unit) != 0)
        destinations += std::to_string(unit->GetId().GetNumber()) + ">" + std::to_string(ai->GetAIDestination(*unit)) + " ";
    report.notes["destinations"] = destinations;
  }});
  ASSERT_EQ(loaded.size(), 1u);
  ASSERT_EQ(loaded[0].failure, "");
  if (!inTurn)
  {
    const std::string sent = Note(run.host, "division") + ">" + Note(run.host, "target") + " ";
    EXPECT_NE(Note(loaded[0], "destinations").find(sent), std::string::npos) << Note(loaded[0], "destinations");
  }
}

// The host's AI orders a computer division on, and in the same hour, before the order runs, the division is destroyed
// on both machines alike (as a lost battle would, outside the session's commands): the order is skipped everywhere
// without a log line, and the days stay equal.
TEST_F(TwoMachineTest, AnAIOrderForADivisionDestroyedBeforeItRunsIsSkippedOnBothMachinesWithoutALogLine)
{
  constexpr int32_t DAYS = 2;
  const MachineScript script = [](CHeadlessGame& game, SMachineReport& report)
  {
    std::unique_ptr<RecordingLog> log;
    PlayRecordedDays(game, report, DAYS, [&game, &report, &log](int32_t day)
    {
      if (day != 1)
        return;
      // The same division on both machines: the first of EGT's with a neighbour it may move to.
      CUnit* chosen = nullptr;
      int32_t target = 0;
      for (CUnit* division : CCountryTag::Find("EGT").GetCountry()->GetUnits())
      {
        if (chosen != nullptr || division->GetUnitKind() != CUnit::KIND_DIVISION || division->GetLocation() == nullptr)
          continue;
        for (const CAdjacency& adjacency : division->GetLocation()->GetTemplate()->GetAdjacencies())
          if (chosen == nullptr && division->CanMoveTo(game.GetGameState().GetProvince(adjacency.neighbour), false, false))
          {
            chosen = division;
            target = adjacency.neighbour;
          }
      }
      if (chosen == nullptr)
        return report.Fail("no EGT division may move");
      if (CTorAI* ai = CCountryTag::Find("EGT").GetCountry()->GetAI())
      {
        ai->MoveUnitTo(KEYWORD_MOVE_ORDER, chosen, target);
        report.notes["ordered"] = chosen->GetName().GetCharPtr();
      }
      report.notes["destroyed"] = chosen->GetName().GetCharPtr();
      log = std::make_unique<RecordingLog>();
      CCountryTag::Find("EGT").GetCountry()->DeleteUnitTree(chosen);
    });
    if (log != nullptr)
      for (const SLoggedLine& line : log->TrimmedLines())
      {
        // What a skip or a refusal would write: the session's error line, or any line naming the division or an
        // order. The transports' and the scripts' traces go on as ever.
        if (line.category == LOG_KESTREL_ERROR || line.text.find(report.notes["destroyed"]) != std::string::npos ||
            line.text.find("rder") != std::string::npos)
          report.lines.push_back(std::to_string(line.category) + " " + line.text);
      }
  };
  const SRun run = RunTwoMachines(script, script);
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  ASSERT_NE(Note(run.host, "ordered"), "(none)");
  EXPECT_EQ(Note(run.client, "ordered"), "(none)") << "the client runs no AI for a computer country";
  EXPECT_EQ(Note(run.client, "destroyed"), Note(run.host, "destroyed"));
  EXPECT_EQ(run.host.lines, std::vector<std::string>{});
  EXPECT_EQ(run.client.lines, std::vector<std::string>{});
}

// The host's AI orders computer units as its table of order types asks: a division's support attack and another's
// plain move each run on both machines at the same hour, the plain move's province noted at once as the AI
// destination and the support attack's not; a retreating army gets nothing, while an invasion for it still flags
// every unit AI of its country for replanning. The days stay equal.
TEST_F(TwoMachineTest, TheHostsAIOrdersRunOnBothMachinesWithADestinationAtOnceButForASupportAttackAndNoneWhileRetreating)
{
  constexpr int32_t DAYS = 2;
  // Two divisions, and the army above them.
  static const char* const UNITS[] = {"Eastgater 1 Rifles", "Eastgater 1 Guards", "Eastgater 1 Army"};
  const MachineScript script = [](CHeadlessGame& game, SMachineReport& report)
  {
    const int32_t start = SHeadlessGameOptions().startDate.GetHours();
    game.SetHourEndHandler([&game, &report, start]
    {
      const int32_t hours = game.GetGameState().GetCurrentDate().GetHours() - start;
      if (hours > DAYS * 24)
        return;
      std::vector<CUnit*> units;
      for (const char* name : UNITS)
        for (CUnit* unit : CCountryTag::Find("EGT").GetCountry()->GetUnits())
          if (unit->GetName() == name)
            units.push_back(unit);
      if (units.size() != std::size(UNITS))
        return report.Fail("the sample's EGT units are not there");
      // Each unit's order with its target and the hour of the unit's first delay date (an order sets it to the day
      // it was given), each time one changes.
      std::string orders;
      for (const CUnit* unit : units)
        orders += std::string(unit->GetName().GetCharPtr()) + ":" + std::to_string(unit->GetOrder()->GetType()) + "/" +
                  std::to_string(unit->GetOrder()->GetProvince() != nullptr ? unit->GetOrder()->GetProvince()->GetId() : 0) +
                  "@" + std::to_string(unit->GetStartDate().GetHours() - start) + " ";
      if (report.notes["last"] != orders)
        report.lines.push_back(std::to_string(hours) + ": " + orders);
      report.notes["last"] = orders;
      if (hours % 24 == 0 && hours >= 24)
        report.days[hours / 24] = ComputeObjectChecksums(game.GetGameState(), MachineLocalMembers());
      if (hours != 24)
        return;
      // A neighbour of the unit's province; the same on both machines.
      const auto neighbour = [](const CUnit& unit)
      { return unit.GetLocation()->GetTemplate()->GetAdjacencies().front().neighbour; };
      CTorAI* ai = CCountryTag::Find("EGT").GetCountry()->GetAI();
      // Retreating for the AI's calls alone, on both machines alike.
      units[2]->SetRetreating(true);
      if (ai != nullptr)
      {
        for (CAIUnit* unitAI : ai->GetUnitAIs())
          unitAI->SetReplan(false);
        // Only what these calls note: the agents may have sent the units somewhere before.
        for (const CUnit* unit : units)
          ai->SetAIDestination(*unit, 0);
        ai->MoveUnitTo(KEYWORD_SUPPORT_ATTACK, units[0], neighbour(*units[0]));
        ai->MoveUnitTo(KEYWORD_NONE, units[1], neighbour(*units[1]));
        ai->MoveUnitTo(KEYWORD_NONE, units[2], neighbour(*units[2]));
        ai->MoveUnitTo(KEYWORD_INVASION, units[2], neighbour(*units[2]));
        std::string destinations;
        // 0 for none, 1 for the province sent to.
        for (const CUnit* unit : units)
        {
          const int32_t destination = ai->GetAIDestination(*unit);
          destinations += destination == 0 ? "0 " : destination == neighbour(*unit) ? "1 " : "another ";
        }
        report.notes["destinations"] = destinations;
        int32_t flagged = 0;
        for (const CAIUnit* unitAI : ai->GetUnitAIs())
          flagged += unitAI->IsReplanFlagged() ? 1 : 0;
        report.notes["unit AIs"] = std::to_string(ai->GetUnitAIs().GetSize());
        report.notes["flagged"] = std::to_string(flagged);
      }
      units[2]->SetRetreating(false);
    });
    if (!game.AdvanceTo(HoursAfterStart(DAYS * 24)))
      report.Fail("stopped at " + DateText(game));
  };
  const SRun run = RunTwoMachines(script, script);
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  EXPECT_EQ(run.client.lines, run.host.lines);
  EXPECT_EQ(Note(run.client, "destinations"), "(none)") << "the client runs no AI for a computer country";
  EXPECT_EQ(Note(run.host, "destinations"), "0 1 0 ") << "support attack, plain move, retreating";
  EXPECT_NE(Note(run.host, "unit AIs"), "0");
  EXPECT_EQ(Note(run.host, "flagged"), Note(run.host, "unit AIs"));
  // The support attack and the plain move arrive after the hour they were given in, at one hour; the retreating
  // division keeps the order it had.
  ASSERT_GE(run.host.lines.size(), 2u);
  // The orders as they stood when the calls were made (the agents may have given some before), and after.
  std::string before;
  std::string after;
  for (const std::string& line : run.host.lines)
  {
    if (std::stoi(line) <= 24)
      before = line;
    else if (after.empty())
      after = line;
  }
  ASSERT_FALSE(before.empty()) << run.host.lines.front();
  ASSERT_FALSE(after.empty()) << run.host.lines.back();
  const std::string kept = std::string(UNITS[2]) + ":";
  EXPECT_NE(after.find(std::string(UNITS[0]) + ":" + std::to_string(KEYWORD_SUPPORT_ATTACK) + "/"), std::string::npos) << after;
  EXPECT_NE(after.find(std::string(UNITS[1]) + ":" + std::to_string(KEYWORD_NONE) + "/0@24 "), std::string::npos) << after;
  EXPECT_EQ(before.find(std::string(UNITS[1]) + ":" + std::to_string(KEYWORD_NONE) + "/0@24 "), std::string::npos) << before;
  EXPECT_EQ(after.substr(after.find(kept)), before.substr(before.find(kept))) << before << " | " << after;
}

// A client gives its general to one division and then to the other: on both machines he leads the second, the
// first is left without, and their days stay equal.
TEST_F(TwoMachineTest, AClientsLeaderAssignedTwiceMovesToTheSecondDivisionOnBothMachines)
{
  constexpr int32_t DAYS = 2;
  const auto record = [](SMachineReport& report)
  {
    std::string leaders;
    for (const CUnit* unit : CCountryTag::Find("LKL").GetCountry()->GetUnits())
      leaders += std::string(unit->GetName().GetCharPtr()) + ":" +
                 (unit->HasLeader() ? unit->GetLeader()->GetName().GetCharPtr() : "-") + " ";
    report.notes["leaders"] = leaders;
  };
  const MachineScript host = [&record](CHeadlessGame& game, SMachineReport& report)
  {
    PlayRecordedDays(game, report, DAYS);
    record(report);
  };
  const MachineScript client = [&record](CHeadlessGame& game, SMachineReport& report)
  {
    PlayRecordedDays(game, report, DAYS, [&game, &report](int32_t day)
    {
      if (day != 1)
        return;
      CUnit* rifles = FindLklUnit("Lakelander 1 Rifles");
      CUnit* guards = FindLklUnit("Lakelander 1 Guards");
      CLeader* general = nullptr;
      for (CLeader* leader : CCountryTag::Find("LKL").GetCountry()->GetActiveLeaders())
        if (leader->GetName() == "Lakelander General")
          general = leader;
      if (rifles == nullptr || guards == nullptr || general == nullptr || !rifles->CanBeCommandedBy(*general, false))
        return report.Fail("the sample's general and divisions are not there");
      game.GetSession().PostCommand(std::make_unique<CAssignLeaderCommand>(rifles, general, false));
      game.GetSession().PostCommand(std::make_unique<CAssignLeaderCommand>(guards, general, false));
    });
    record(report);
  };
  const SRun run = RunTwoMachines(host, client);
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  const std::string leaders = Note(run.host, "leaders");
  EXPECT_EQ(leaders, Note(run.client, "leaders"));
  EXPECT_NE(leaders.find("Lakelander 1 Guards:Lakelander General "), std::string::npos) << leaders;
  EXPECT_EQ(leaders.find("Lakelander 1 Rifles:Lakelander General "), std::string::npos) << leaders;
}

// A won row of battles stands in for the battles themselves: both machines give the general his wins at the same hour,
// and the hourly step that every machine runs gives him momentum in the same hour on both.
TEST_F(TwoMachineTest, AGeneralReachingHisRowOfWinsGainsMomentumInTheSameHourOnBothMachines)
{
  constexpr int32_t DAYS = 2;
  const auto general = []() -> CLeader*
  {
    for (CLeader* leader : CCountryTag::Find("LKL").GetCountry()->GetActiveLeaders())
      if (leader->GetName() == "Lakelander General" && leader->IsValid() && leader->HasRank())
        return leader;
    return nullptr;
  };
  const MachineScript play = [&general](CHeadlessGame& game, SMachineReport& report)
  {
    PlayRecordedDays(game, report, DAYS, [&general, &report](int32_t day)
    {
      CLeader* leader = general();
      if (leader == nullptr)
        return report.Fail("the sample's ranked general is not there");
      report.lines.push_back(leader->HasMomentum() ? "on" : "off");
      if (day == 1)
        leader->SetRowWins(GetDefine(DEFINE_MILITARY_MOMENTUM_BATTLES_WON).GetTruncated());
    });
    const CLeader* leader = general();
    report.notes["momentum"] =
        leader == nullptr || !leader->HasMomentum() ? "off" : std::string("on since ") + leader->GetDate().ToText().GetCharPtr();
    report.notes["wins"] = leader == nullptr ? "-" : std::to_string(leader->GetRowWins());
  };
  const SRun run = RunTwoMachines(play, play);
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  EXPECT_EQ(run.host.lines, (std::vector<std::string>{"off", "on"})) << "on from the day after the wins";
  EXPECT_EQ(run.client.lines, run.host.lines);
  const std::string momentum = Note(run.host, "momentum");
  EXPECT_EQ(momentum.rfind("on since ", 0), 0u) << momentum;
  EXPECT_EQ(Note(run.client, "momentum"), momentum) << "the same hour on both";
  EXPECT_EQ(Note(run.host, "wins"), "0");
}
