// Proposals between the two machines of a network game: the client's player sends an alliance from the proposal
// dialog to a computer country of the host, and answers a pact the host's computer country proposes in the
// pact's request dialog; both games carry both alike.
#include "country/country.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/diplomacydialogs.h"
#include "diplomacy/diplomaticactions.h"
#include "ingame/ingameidler.h"
#include "net/session.h"
#include "screens/diplomacy/diplomacyrequestdialog.h"
#include "script/keywords.h"
#include "source/state/headlessfixture.h"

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
      PlayRecordedDays(game, report, DAYS, [&](int32_t day)
      {
        report.notes["open on day " + std::to_string(day)] = OpenProposals(game);
        int32_t asked = 0;
        for (const CInGameIdler::SRequestDialog& request : game.GetIdler().GetRequestDialogs())
          asked += dynamic_cast<const CAskNap*>(request.dialog.get()) != nullptr ? 1 : 0;
        report.notes["asked on day " + std::to_string(day)] = std::to_string(asked);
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
          for (const CInGameIdler::SRequestDialog& request : game.GetIdler().GetRequestDialogs())
            if (auto* pact = dynamic_cast<CAskNap*>(request.dialog.get()))
              pact->OnAgree();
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
