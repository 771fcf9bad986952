// Proposals between the two machines of a network game: the client's player sends an alliance from the proposal
// dialog to a computer country of the host, and answers a pact the host's computer country proposes in the
// pact's request dialog; both games carry both alike.
#include "ai/consoleswitches.h"
#include "country/country.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/diplomacydialogs.h"
#include "diplomacy/diplomaticactions.h"
#include "diplomacy/diplomessagehandler.h"
#include "diplomacy/peaceaction.h"
#include "ingame/ingameidler.h"
#include "net/session.h"
#include "province/province.h"
#include "screens/diplomacy/diplomacyrequestdialog.h"
#include "screens/diplomacy/peacedialog.h"
#include "screens/diplomacy/peaceofferitem.h"
#include "script/keywords.h"
#include "source/state/headlessfixture.h"
#include "support/staticstrategies.h"
#include "support/wars.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
std::unique_ptr<CDiplomaticAction> Proposal(int32_t keyword, const char* actor, const char* recipient)
{
  std::unique_ptr<CDiplomaticAction> action(DiplomaticActionFactory(keyword));
  action->SetActor(CCountryTag::Find(actor));
  action->SetRecipient(CCountryTag::Find(recipient));
  return action;
}

// The open proposals as "kind actor>recipient; ".
std::string OpenProposals(CHeadlessGame& game)
{
  std::string text;
  for (const auto& proposal : game.GetGameState().GetDiplomacy().GetOpenProposals())
    text += std::to_string(proposal->GetKindKeyword()) + " " + proposal->GetActor().GetTag() + ">" +
            proposal->GetRecipient().GetTag() + "; ";
  return text;
}

// The alliance and the pact are built kinds: the history's withheld recognition of LKL by EGT would bar both, and
// the two need influence and little neutrality.
void OpenAgreementsBetweenEastgateAndLakeland(CHeadlessGame& game)
{
  const CCountryTag egt = CCountryTag::Find("EGT");
  const CCountryTag lkl = CCountryTag::Find("LKL");
  game.GetGameState().GetDiplomacy().EndRelation(egt.GetCountry()->GetRelation(lkl).GetRecognition());
  for (const CCountryTag& tag : {egt, lkl})
  {
    tag.GetCountry()->SetDiploInfluence(CFixedPoint(20));
    tag.GetCountry()->SetNeutrality(CFixedPoint());
  }
}
} // namespace

// The client plays LKL. Day 1 its player agrees to an alliance with EGT in the proposal dialog, and the host posts
// EGT's pact to LKL; the pact's dialog reaches the client's player alone, who agrees to it on day 2.
TEST_F(TwoMachineTest, AProposalFromTheDialogAndAnAnswerInTheRequestDialogReachBothGamesAlike)
{
  constexpr int32_t DAYS = 3;
  SetDiplomaticActionAvailability([](const CDiplomaticAction&) { return 3; });
  const auto play = [](bool host)
  {
    return [host](CHeadlessGame& game, SMachineReport& report)
    {
      // Both machines, before the first hour: no computer country proposes anything of its own.
      MakeEveryStrategyStatic(game.GetGameState().GetCountries());
      PlayRecordedDays(game, report, DAYS, [&](int32_t day)
      {
        report.notes["open on day " + std::to_string(day)] = OpenProposals(game);
        int32_t asked = 0;
        for (const std::unique_ptr<CDiploIcon>& request : game.GetIdler().GetDiploMessages().GetIcons())
          asked += dynamic_cast<const CAskNap*>(request->GetDialog()) != nullptr ? 1 : 0;
        report.notes["asked on day " + std::to_string(day)] = std::to_string(asked);
        if (day == 1)
          OpenAgreementsBetweenEastgateAndLakeland(game);
        if (host && day == 1)
          game.GetSession().PostCommand(Proposal(KEYWORD_NAP, "EGT", "LKL")->CreateCommand());
        if (!host && day == 1)
        {
          CStandadDiplomacyDialogue dialog(&game.GetIdler(), *Proposal(KEYWORD_ALLIANCEACTION, "LKL", "EGT"), nullptr);
          dialog.OnAgree();
          dialog.OnAgree();
          report.notes["proposal open"] = dialog.IsOpen() ? "yes" : "no";
        }
        if (!host && day == 2)
          for (const std::unique_ptr<CDiploIcon>& request : game.GetIdler().GetDiploMessages().GetIcons())
            if (auto* pact = dynamic_cast<CAskNap*>(request->GetDialog()))
            {
              request->OnOpen();
              pact->OnAgree();
            }
      });
    };
  };
  const SRun run = RunTwoMachines(play(true), play(false));
  SetDiplomaticActionAvailability({});
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  for (int32_t day = 1; day <= DAYS; ++day)
  {
    const std::string name = "open on day " + std::to_string(day);
    EXPECT_EQ(Note(run.client, name), Note(run.host, name)) << day;
  }
  const std::string nap = std::to_string(KEYWORD_NAP);
  EXPECT_EQ(Note(run.client, "proposal open"), "no");
  // The host's computer answered the alliance within its day; the pact waited for the client's player.
  EXPECT_EQ(Note(run.host, "open on day 2"), nap + " EGT>LKL; ");
  EXPECT_EQ(Note(run.host, "open on day 3"), "") << "the client's acceptance ran on both";
  EXPECT_EQ(Note(run.client, "asked on day 2"), "1");
  EXPECT_EQ(Note(run.host, "asked on day 2"), "0") << "only the recipient's machine asks";
}

// The client plays LKL. Day 1 the host posts EGT's pact to LKL; the client's player leaves its icon alone: an hour
// after its seventh day the request lapses, declined by the client's machine, and the refusal closes the pact on
// both.
TEST_F(TwoMachineTest, ARequestLeftUnansweredLapsesAsDeclinedAnHourAfterAWeekOnBoth)
{
  constexpr int32_t DAYS = 10;
  SetDiplomaticActionAvailability([](const CDiplomaticAction&) { return 3; });
  const auto play = [](bool host)
  {
    return [host](CHeadlessGame& game, SMachineReport& report)
    {
      MakeEveryStrategyStatic(game.GetGameState().GetCountries());
      OpenAgreementsBetweenEastgateAndLakeland(game);
      PlayRecordedDays(game, report, DAYS, [&](int32_t day)
      {
        report.notes["open on day " + std::to_string(day)] = OpenProposals(game);
        report.notes["icons on day " + std::to_string(day)] =
            std::to_string(game.GetIdler().GetDiploMessages().GetIcons().size());
        if (host && day == 1)
          game.GetSession().PostCommand(Proposal(KEYWORD_NAP, "EGT", "LKL")->CreateCommand());
      });
    };
  };
  const SRun run = RunTwoMachines(play(true), play(false));
  SetDiplomaticActionAvailability({});
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  const std::string nap = std::to_string(KEYWORD_NAP) + " EGT>LKL; ";
  for (int32_t day = 2; day <= DAYS; ++day)
  {
    const std::string open = "open on day " + std::to_string(day);
    EXPECT_EQ(Note(run.client, open), Note(run.host, open)) << day;
    EXPECT_EQ(Note(run.host, "icons on day " + std::to_string(day)), "0") << "only the recipient's machine asks";
  }
  // Posted on day 1 and arrived within it: still waiting at the seventh day's end, gone at the ninth's.
  EXPECT_EQ(Note(run.client, "icons on day 2"), "1");
  EXPECT_EQ(Note(run.client, "icons on day 8"), "1");
  EXPECT_EQ(Note(run.host, "open on day 8"), nap);
  EXPECT_EQ(Note(run.client, "icons on day 9"), "0") << "lapsed";
  EXPECT_EQ(Note(run.host, "open on day 9"), "") << "the lapse's refusal ran on both";
}

// The player of LKL leaves EGT's pact waiting past a save of day 4. The game loaded from either form saves the same
// bytes, asks again through an icon dated as the unbroken game's, and the request lapses in the hour it lapsed there:
// icons are not saved, the open proposal is.
TEST_F(TwoMachineTest, ARequestWaitingAtASaveLapsesInTheLoadedGameInTheUnbrokenGamesHour)
{
  constexpr int32_t SAVE_DAY = 4;
  constexpr int32_t LAST_HOUR = 10 * 24;
  SetDiplomaticActionAvailability([](const CDiplomaticAction&) { return 3; });
  const auto begin = [this]() -> CHeadlessGame&
  {
    CHeadlessGame& game = Start();
    game.RecordPlayers({{"Ann", HOST_MACHINE, "LKL"}});
    MakeEveryStrategyStatic(game.GetGameState().GetCountries());
    return game;
  };
  const std::string nap = std::to_string(KEYWORD_NAP) + " EGT>LKL; ";
  // The first hour without the pact open (LAST_HOUR when it stays).
  const auto lapseHour = [&nap](CHeadlessGame& game)
  {
    while (OpenProposals(game) == nap && HoursSinceStart(game) < LAST_HOUR)
      if (!game.AdvanceHours(1))
        return -1;
    return HoursSinceStart(game);
  };
  const auto arrival = [](CHeadlessGame& game)
  {
    const auto& icons = game.GetIdler().GetDiploMessages().GetIcons();
    return icons.size() == 1 ? icons.front()->GetArrival().GetHours() - START.GetHours() : -1;
  };

  CHeadlessGame& game = begin();
  OpenAgreementsBetweenEastgateAndLakeland(game);
  ASSERT_TRUE(game.AdvanceHours(1));
  game.GetSession().PostCommand(Proposal(KEYWORD_NAP, "EGT", "LKL")->CreateCommand());
  ASSERT_TRUE(game.AdvanceHours(1));
  ASSERT_EQ(OpenProposals(game), nap);
  ASSERT_TRUE(game.AdvanceTo(HoursAfterStart(SAVE_DAY * 24)));
  ASSERT_EQ(OpenProposals(game), nap);
  const int32_t arrived = arrival(game);
  ASSERT_GE(arrived, 0) << "one icon";
  const std::string text = SaveBody(false);
  const std::string binary = SaveBody(true);
  const int32_t unbroken = lapseHour(game);
  EXPECT_EQ(unbroken, arrived + CDiploIcon::EXPIRY_HOURS + 2) << "declined an hour after the week, closed the next";

  for (const bool fromBinary : {false, true})
  {
    SCOPED_TRACE(fromBinary ? "from binary" : "from text");
    CHeadlessGame& loaded = begin();
    ASSERT_TRUE(LoadBody(fromBinary ? binary : text, fromBinary));
    EXPECT_EQ(FirstDifference(text, SaveBody(false)), "");
    EXPECT_TRUE(SaveBody(true) == binary);
    ASSERT_TRUE(loaded.AdvanceHours(1));
    EXPECT_EQ(arrival(loaded), arrived);
    EXPECT_EQ(lapseHour(loaded), unbroken);
  }
  SetDiplomaticActionAvailability({});
}

// The client plays LKL, at war with EGT on both machines from the start. Day 1 its player demands EGT's Eastgate and
// Frosthold in the peace dialog; the host's computer EGT judges the proposal with LKL's peace term values set from
// its terms (the host's console lets it accept), and the peace settles alike on both.
TEST_F(TwoMachineTest, APeaceDemandedInTheDialogIsJudgedWithItsTermsAndSettlesAlikeOnBoth)
{
  constexpr int32_t DAYS = 4;
  constexpr int32_t EASTGATE = 6;
  constexpr int32_t FROSTHOLD = 7;
  const auto play = [](bool host)
  {
    return [host](CHeadlessGame& game, SMachineReport& report)
    {
      SetAcceptAction(host);
      const CCountryTag lakeland = CCountryTag::Find("LKL");
      const CCountryTag enemy = CCountryTag::Find("EGT");
      // Both machines, before the first hour.
      StartWar(lakeland, enemy);
      lakeland.GetCountry()->GetRelation(enemy).SetLastSendDiplomatDate(CTorDate());
      const int32_t start = SHeadlessGameOptions().startDate.GetHours();
      game.SetHourEndHandler([&game, &report, host, lakeland, enemy, start]
      {
        CCurrentGameState& state = game.GetGameState();
        if (state.GetDiplomacy().FindOpenProposal(KEYWORD_PEACE_ACTION, lakeland, enemy) != nullptr)
          report.notes["judged with"] = std::to_string(lakeland.GetCountry()->GetPeaceTermTotalValue());
        const int32_t hours = state.GetCurrentDate().GetHours() - start;
        const int32_t day = hours / 24;
        if (hours % 24 != 0 || day < 1 || day > DAYS)
          return;
        const std::string owners =
            std::string(state.GetProvince(EASTGATE)->GetOwner().GetTag()) + state.GetProvince(FROSTHOLD)->GetOwner().GetTag();
        report.notes["owners on day " + std::to_string(day)] = owners;
        if (!host && day == 1)
        {
          CPeaceOfferDiplomacyDialogue dialog(&game.GetIdler(), CPeaceAction(lakeland, enemy));
          dialog.SetDemandMode();
          // A game without a map picks nothing: the rows its two picks would make, applied as the dialog applies them.
          float cost = 0.0f;
          for (const int32_t id : {EASTGATE, FROSTHOLD})
          {
            const float each = -GetProvinceTermCost(*state.GetProvince(id));
            CPeaceOfferItem row(&game.GetIdler(), &dialog, CPeaceAction::TERMS_PROVINCES, id, each);
            row.Apply();
            cost += each;
          }
          report.notes["cost"] = std::to_string(cost);
          report.notes["values in the dialog"] = std::to_string(lakeland.GetCountry()->GetPeaceTermTotalValue());
          dialog.OnAgree();
          report.notes["values after agree"] = std::to_string(lakeland.GetCountry()->GetPeaceTermTotalValue());
        }
        report.days[day] = ComputeObjectChecksums(state, MachineLocalMembers());
      });
      if (!game.AdvanceTo(HoursAfterStart(DAYS * 24)))
        report.Fail("stopped at " + DateText(game));
      SetAcceptAction(false);
    };
  };
  const SRun run = RunTwoMachines(play(true), play(false));
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  EXPECT_EQ(Note(run.client, "values in the dialog"), Note(run.client, "cost"));
  EXPECT_EQ(Note(run.client, "values after agree"), std::to_string(0.0f)) << "the dialog's own values given back";
  EXPECT_EQ(Note(run.host, "judged with"), Note(run.client, "cost")) << "set by the proposal on the host too";
  EXPECT_EQ(Note(run.client, "judged with"), Note(run.host, "judged with"));
  EXPECT_EQ(Note(run.host, "owners on day 1"), "EGTEGT");
  EXPECT_EQ(Note(run.host, "owners on day " + std::to_string(DAYS)), "LKLLKL") << "accepted and settled";
  for (int32_t day = 1; day <= DAYS; ++day)
    EXPECT_EQ(Note(run.client, "owners on day " + std::to_string(day)),
              Note(run.host, "owners on day " + std::to_string(day)))
        << day;
}
