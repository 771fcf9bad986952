// An organisation's voting on the two machines of a network game, each in a process of its own: a player's
// proposal, the players' votes, the computer members' votes from the host alone, the end on its date.
#include "country/country.h"
#include "diplomacy/organisation.h"
#include "diplomacy/organisationcommands.h"
#include "net/session.h"
#include "source/state/headlessfixture.h"
#include "support/recordinglog.h"
#include "support/wars.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
CCountryTag Find(const char* letters) { return CCountryTag::Find(letters); }

std::string Text(int32_t value) { return std::to_string(value); }
} // namespace

// The host plays WMA, the client LKL; EGT and DUN are computer countries, all four members of the sample's
// pact. On the first day the client proposes aid for DUN (a voting of three days); each player votes for it
// once the voting is open, EGT decides by itself.
TEST_F(TwoMachineTest, AnOrganisationsVotingRunsAlikeOnBothMachinesWithTheComputersVotesFromTheHost)
{
  // Leaves room for the proposal on day 1, the three days of voting and the closing, so that the
  // voting must be closed on the last day.
  constexpr int32_t DAYS = 7;
  // Both machines get the same script, and the flag decides only who proposes and for whom a vote
  // is posted. The inner lambda takes the flag by value because it runs after this call has
  // returned.
  const auto script = [](bool host) -> MachineScript
  {
    return [host](CHeadlessGame& game, SMachineReport& report)
    {
      RecordingLog log({LOG_KESTREL_ERROR});
      bool voted = false;
      int32_t finishedOn = 0;
      PlayRecordedDays(game, report, DAYS, [&](int32_t day)
      {
        CDiplomaticOrganisation* pact = game.GetGameState().GetDiplomaticOrganisation(1);
        if (pact == nullptr)
        {
          report.Fail("the sample has no organisation 1");
          return;
        }
        if (day == 1)
        {
          // Both machines make these changes directly and not through commands, so they must be
          // the same and fall on the same day, or the two states would part. Only the proposal
          // travels as a command, posted by the client alone.
          game.GetGameState().SetAIStopped(true);
          EndEveryWar();
          for (const char* letters : {"WMA", "LKL", "EGT", "DUN"})
          {
            pact->AddMember(Find(letters));
            Find(letters).GetCountry()->SetDiploInfluence(CFixedPoint(20));
          }
          if (!host)
            game.GetSession().PostCommand(
                std::make_unique<CCreateOrganisationActionCommand>(1, 1, Find("LKL"), Find("DUN")));
        }
        if (pact->HasVoting() && !voted)
        {
          // Set when the vote is posted and not when it arrives, so that each machine votes only
          // once however many days the voting stays open.
          voted = true;
          game.GetSession().PostCommand(std::make_unique<CVoteCommand>(
              pact->GetVoting().id, CDiplomaticOrganisation::VOTE_YES, Find(host ? "WMA" : "LKL"), 1,
              NULL_COUNTRY_TAG));
        }
        // Keeps the first day on which the voting is seen closed after this machine has voted; 0
        // means that never happened.
        if (voted && !pact->HasVoting() && finishedOn == 0)
          finishedOn = day;
        // The day is part of each key, so every day keeps its own note and the machines can be
        // compared day by day below.
        const std::string suffix = " on day " + std::to_string(day);
        report.notes["voting" + suffix] = pact->HasVoting() ? "open" : "closed";
        report.notes["tally" + suffix] = Text(pact->GetVoting().tally);
        report.notes["pending" + suffix] = Text(static_cast<int32_t>(pact->GetPendingActions().size()));
        report.notes["aid DUN" + suffix] =
            CString(Find("DUN").GetCountry()->GetVariables().GetVariable(CString("org_aid")), 3).GetCharPtr();
        report.notes["influence LKL" + suffix] = CString(Find("LKL").GetCountry()->GetDiploInfluence(), 3).GetCharPtr();
      });
      CDiplomaticOrganisation* pact = game.GetGameState().GetDiplomaticOrganisation(1);
      if (pact != nullptr)
        for (const char* letters : {"WMA", "LKL", "EGT", "DUN"})
          report.notes[std::string("last vote ") + letters] = Text(pact->GetLastVote(Find(letters).GetIndex()));
      report.notes["finished on"] = Text(finishedOn);
      // Counts the log lines with either of these two texts. They are searched for as they stand
      // and have to match the log's wording letter for letter.
      report.notes["refused"] = std::to_string(CountLines(log, "COMMAND LOST! ") +
                                               CountLines(log, "Atempted to execute invalid order"));
    };
  };
  const SRun run = RunTwoMachines(script(true), script(false));
  ASSERT_TRUE(BothRan(run));
  // Compares the recorded days of the two machines; an empty text means that none differs.
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  for (const SMachineReport* report : {&run.host, &run.client})
  {
    const char* machine = report == &run.host ? "host" : "client";
    EXPECT_EQ(Note(*report, "refused"), "0") << machine;
    EXPECT_EQ(Note(*report, "voting on day " + std::to_string(DAYS)), "closed") << machine;
    EXPECT_EQ(Note(*report, "last vote WMA"), Text(CDiplomaticOrganisation::VOTE_YES)) << machine;
    EXPECT_EQ(Note(*report, "last vote LKL"), Text(CDiplomaticOrganisation::VOTE_YES)) << machine;
    EXPECT_NE(Note(*report, "last vote EGT"), Text(CDiplomaticOrganisation::VOTE_NONE))
        << machine << ": the computer member voted";
    EXPECT_EQ(Note(*report, "last vote DUN"), Text(CDiplomaticOrganisation::VOTE_NONE))
        << machine << ": the country the action is about does not vote";
  }
  // What EGT decides is left open, but both machines must hold the same vote and see the voting
  // close on the same day.
  for (const char* note : {"last vote EGT", "finished on"})
    EXPECT_EQ(Note(run.host, note), Note(run.client, note)) << note;
  for (int32_t day = 1; day <= DAYS; ++day)
    for (const char* note : {"voting", "tally", "pending", "aid DUN", "influence LKL"})
    {
      const std::string key = std::string(note) + " on day " + std::to_string(day);
      EXPECT_EQ(Note(run.host, key), Note(run.client, key)) << key;
    }
  // The proposal is posted on day 1 and the note is taken in the same callback, before the command
  // is carried out. The first day therefore still shows the influence of 20, and the price is seen
  // on day 2.
  EXPECT_NE(Note(run.host, "influence LKL on day 1"), Note(run.host, "influence LKL on day 2"))
      << "the proposal's cost";
}
