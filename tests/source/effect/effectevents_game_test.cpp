// The sample world's events of the effect families, fired in a running game: on the two machines of a network
// game, each in a process of its own, and across a save.
#include "ai/aistrategy.h"
#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/diplomessagehandler.h"
#include "diplomacy/organisation.h"
#include "events/event.h"
#include "events/eventmanager.h"
#include "events/eventwindow.h"
#include "ingame/ingameidler.h"
#include "ingame/tordialog.h"
#include "log/logcategories.h"
#include "politics/faction.h"
#include "politics/ideology.h"
#include "politics/politicschoice.h"
#include "source/state/headlessfixture.h"
#include "support/golden.h"
#include "support/recordinglog.h"
#include "support/wars.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
CCountryTag Find(const char* letters) { return CCountryTag::Find(letters); }

const CDiplomacyStatus& Status(const char* from, const char* to)
{
  return Find(from).GetCountry()->GetRelation(Find(to));
}

std::string Yes(bool value) { return value ? "yes" : "no"; }

// EGT, a computer country, gets the five events from DUN; LKL gets the treaties' event from WMA.
void FireTheEffectEvents()
{
  // The sample world's history starts a war, which would bar the declaration.
  EndEveryWar();
  int32_t seed = 21;
  for (const uint32_t id : {1101u, 1102u, 1103u, 1104u, 1105u})
  {
    CEventScope scope(seed++);
    scope.country = Find("EGT");
    scope.fromCountry = Find("DUN");
    CEventManager::GetInstance()->FireEvent(*CEvent::Find(id), scope);
  }
  CEventScope treaties(31);
  treaties.country = Find("LKL");
  treaties.fromCountry = Find("WMA");
  CEventManager::GetInstance()->FireEvent(*CEvent::Find(1103), treaties);
}

// What the events changed, as text.
std::vector<std::pair<std::string, std::string>> Changes()
{
  const CCountry& egt = *Find("EGT").GetCountry();
  const CDiplomaticOrganisation* pact = CCurrentGameState::GetInstance()->FindDiplomaticOrganisation(CString("NPA"));
  const CPoliticsGroup* press = FindPoliticsGroup(POLITICS_LAWS, CString("press_law"));
  return {
      {"EGT prestige", CString(egt.GetPrestige(), 3).GetCharPtr()},
      {"EGT money", CString(egt.GetPool().Get(GOODS_MONEY), 3).GetCharPtr()},
      {"EGT claim on DUN", Yes(Status("EGT", "DUN").HasCasusBelli())},
      {"EGT at war with DUN", Yes(Status("EGT", "DUN").HasWar())},
      {"DUN threat from EGT", CString(Status("DUN", "EGT").GetThreat(), 3).GetCharPtr()},
      {"EGT guarantees DUN", Yes(Status("EGT", "DUN").IsGuaranting())},
      {"LKL guarantees WMA", Yes(Status("LKL", "WMA").IsGuaranting())},
      {"LKL pact with WMA", Yes(Status("LKL", "WMA").HasNap())},
      {"LKL access to WMA", Yes(Status("LKL", "WMA").HasMilitaryAccess())},
      {"LKL embargoes WMA", Yes(Status("LKL", "WMA").HasEmbargo())},
      {"EGT press law", press != nullptr ? egt.GetLaw(*press).GetKey().GetCharPtr() : "none"},
      {"EGT antagonism towards DUN",
       std::to_string(Find("EGT").GetCountry()->GetEventStrategy().GetAntagonism(Find("DUN")))},
      {"EGT fixed strategy", Yes(egt.GetAIStrategy().IsStatic())},
      {"EGT in the pact", Yes(pact != nullptr && pact->IsMember(Find("EGT").GetIndex()))},
  };
}
} // namespace

// The host plays WMA, the client LKL. On the first day both machines fire the events; the host's computer picks
// EGT's, the client's player LKL's in his window.
TEST_F(TwoMachineTest, TheEffectEventsRunTheirEffectsAlikeOnBothMachines)
{
  constexpr int32_t DAYS = 4;
  const auto script = [](bool host) -> MachineScript
  {
    return [host](CHeadlessGame& game, SMachineReport& report)
    {
      RecordingLog log({LOG_KESTREL_ERROR});
      PlayRecordedDays(game, report, DAYS, [&game, &report, host](int32_t day)
      {
        if (day == 1)
          FireTheEffectEvents();
        if (!host)
          for (const std::unique_ptr<CUpdateable>& updateable : game.GetIdler().GetUpdateables())
            if (auto* window = dynamic_cast<CEventWindow*>(updateable.get()))
              window->SelectOption(0);
        for (const auto& [name, value] : Changes())
          report.notes[name + " on day " + std::to_string(day)] = value;
      });
      report.notes["refused"] = std::to_string(CountLines(log, "COMMAND LOST! "));
    };
  };
  const SRun run = RunTwoMachines(script(true), script(false));
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  const std::string last = " on day " + std::to_string(DAYS);
  for (const SMachineReport* report : {&run.host, &run.client})
  {
    const char* machine = report == &run.host ? "host" : "client";
    for (const char* name : {"EGT claim on DUN", "EGT at war with DUN", "EGT guarantees DUN", "LKL guarantees WMA",
                             "LKL pact with WMA", "LKL access to WMA", "LKL embargoes WMA", "EGT fixed strategy",
                             "EGT in the pact"})
      EXPECT_EQ(Note(*report, name + last), "yes") << machine << ": " << name;
    EXPECT_EQ(Note(*report, "EGT press law" + last), "state_press") << machine;
    EXPECT_EQ(Note(*report, "refused"), "0") << machine;
  }
  ExpectTheClientNotedAsTheHost(run.host, run.client);
}

// The host plays WMA, the client LKL. On the first day WMA joins the allies on both machines and both fire the
// invitation (1106) for LKL from WMA; the client's player picks it in his window and, from the third day, agrees
// to the request that the invitation opened on his machine alone.
TEST_F(TwoMachineTest, AnInvitationIntoAFactionAsksThePlayerOfTheInvitedCountryOnHisMachineAlone)
{
  constexpr int32_t DAYS = 5;
  const auto script = [](bool host) -> MachineScript
  {
    return [host](CHeadlessGame& game, SMachineReport& report)
    {
      RecordingLog log({LOG_KESTREL_ERROR});
      PlayRecordedDays(game, report, DAYS, [&game, &report, host](int32_t day)
      {
        CFaction* allies = CIdeologyDataBase::GetInstance()->GetFactionByKey(CString("allies"));
        if (day == 1)
        {
          EndEveryWar();
          // A faction takes no country of the sample's neutrality, nor one far from its point of alignment.
          Find("LKL").GetCountry()->SetNeutrality(CFixedPoint(0));
          Find("LKL").GetCountry()->SetAlignmentCord(allies->GetIdeologyGroup()->GetPosition());
          Find("WMA").GetCountry()->JoinFaction(allies, false, false);
          CEventScope scope(41);
          scope.country = Find("LKL");
          scope.fromCountry = Find("WMA");
          CEventManager::GetInstance()->FireEvent(*CEvent::Find(1106), scope);
        }
        if (!host)
          for (const std::unique_ptr<CUpdateable>& updateable : game.GetIdler().GetUpdateables())
            if (auto* window = dynamic_cast<CEventWindow*>(updateable.get()))
              window->SelectOption(0);
        const std::string suffix = " on day " + std::to_string(day);
        report.notes["requests" + suffix] = std::to_string(game.GetIdler().GetDiploMessages().GetIcons().size());
        if (!host && day >= 3)
          for (const std::unique_ptr<CDiploIcon>& request : game.GetIdler().GetDiploMessages().GetIcons())
            if (CTorDialog* dialog = request->GetDialog())
            {
              request->OnOpen();
              dialog->OnAgree();
            }
        report.notes["LKL in the allies" + suffix] = Yes(Find("LKL").GetCountry()->GetFaction() == allies);
      });
      report.notes["refused"] = std::to_string(CountLines(log, "COMMAND LOST! "));
    };
  };
  const SRun run = RunTwoMachines(script(true), script(false));
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  EXPECT_EQ(Note(run.client, "requests on day 3"), "1") << "the invited player is asked";
  for (int32_t day = 1; day <= DAYS; ++day)
    EXPECT_EQ(Note(run.host, "requests on day " + std::to_string(day)), "0") << "the host is asked nothing";
  for (const SMachineReport* report : {&run.host, &run.client})
  {
    const char* machine = report == &run.host ? "host" : "client";
    EXPECT_EQ(Note(*report, "LKL in the allies on day 2"), "no") << machine;
    EXPECT_EQ(Note(*report, "LKL in the allies on day " + std::to_string(DAYS)), "yes") << machine;
    EXPECT_EQ(Note(*report, "refused"), "0") << machine;
  }
}

// The client's player (LKL) gets the summit (1107) from WMA on the first day and picks its second option in
// his window: it runs on both machines, whose days stay equal.
TEST_F(TwoMachineTest, TheSummitsSecondOptionPickedInTheClientsWindowRunsOnBothMachines)
{
  constexpr int32_t DAYS = 3;
  const auto script = [](bool host) -> MachineScript
  {
    return [host](CHeadlessGame& game, SMachineReport& report)
    {
      PlayRecordedDays(game, report, DAYS, [&game, &report, host](int32_t day)
      {
        if (day == 1)
        {
          EndEveryWar();
          CEventScope scope(47);
          scope.country = Find("LKL");
          scope.fromCountry = Find("WMA");
          CEventManager::GetInstance()->FireEvent(*CEvent::Find(1107), scope);
        }
        if (!host)
          for (const std::unique_ptr<CUpdateable>& updateable : game.GetIdler().GetUpdateables())
            if (auto* window = dynamic_cast<CEventWindow*>(updateable.get()))
              window->SelectOption(window->GetEvent()->GetId().GetNumber() == 1107 ? 1 : 0);
        report.notes["WMA towards LKL on day " + std::to_string(day)] =
            std::to_string(Status("WMA", "LKL").GetValue().GetTruncated());
      });
    };
  };
  const SRun run = RunTwoMachines(script(true), script(false));
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  // Set free from a bond it never had, WMA thinks 75 worse of LKL.
  for (const SMachineReport* report : {&run.host, &run.client})
    EXPECT_LE(std::stoi(Note(*report, "WMA towards LKL on day " + std::to_string(DAYS))),
              std::stoi(Note(*report, "WMA towards LKL on day 1")) - 70)
        << (report == &run.host ? "host" : "client");
  ExpectTheClientNotedAsTheHost(run.host, run.client);
}

using EffectEventGameTest = HeadlessTest;


// What the events made (a war, a claim, treaties, an embargo, a law, a membership, the event strategy's goals)
// is saved: the loaded game saves the same bytes.
TEST_F(EffectEventGameTest, AGameAfterTheEffectEventsLoadedSavesTheSameBytes)
{
  CHeadlessGame& running = Start();
  // The computer players take up their countries with the first hour.
  ASSERT_TRUE(running.AdvanceHours(1));
  FireTheEffectEvents();
  ASSERT_TRUE(running.AdvanceHours(2));
  // LKL is a computer country here: its pick was posted with EGT's.
  const auto made = Changes();
  for (const char* name : {"EGT at war with DUN", "EGT guarantees DUN", "LKL embargoes WMA", "EGT in the pact"})
  {
    const auto found = std::find_if(made.begin(), made.end(), [name](const auto& entry) { return entry.first == name; });
    ASSERT_NE(found, made.end());
    EXPECT_EQ(found->second, "yes") << name;
  }
  ExpectLoadedGamesSaveTheSame([&made] { EXPECT_EQ(Changes(), made); });
}

// The tooltips of the summit's two options (1107: a modifier, embargoes and a vote; recognition, liberations, a
// vassal and a spawned event) for EGT from DUN, as the player reads them before choosing.
TEST_F(EffectEventGameTest, TheSummitsOptionsDescribeWhatTheyWouldDo)
{
  Start();
  const CEvent* summit = CEvent::Find(1107);
  ASSERT_NE(summit, nullptr);
  ASSERT_EQ(summit->GetOptionCount(), 2);
  CEventScope scope(5);
  scope.country = Find("EGT");
  scope.fromCountry = Find("DUN");
  std::string text;
  for (int32_t index = 0; index < summit->GetOptionCount(); ++index)
  {
    CEventScope copy(scope);
    text += "option " + std::to_string(index) + ":\n" + summit->DescribeOption(copy, index).GetCharPtr() + "\n";
  }
  ExpectGolden("effect/summit_tooltips.txt", text);
}
