// An organisation's running voting and waiting proposal in a game on the sample world, saved and loaded.
#include "country/country.h"
#include "diplomacy/organisation.h"
#include "diplomacy/organisationcommands.h"
#include "ingame/ingameidler.h"
#include "ingame/tordialog.h"
#include "net/session.h"
#include "source/state/headlessfixture.h"
#include "support/scriptio.h"
#include "support/wars.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using OrganisationGameTest = HeadlessTest;

CCountryTag Find(const char* letters) { return CCountryTag::Find(letters); }

// Dereferences the pointer without a check, so the sample world has to hold an organisation with
// id 1.
CDiplomaticOrganisation& Pact(CHeadlessGame& game) { return *game.GetGameState().GetDiplomaticOrganisation(1); }
} // namespace

TEST_F(OrganisationGameTest, AVotingSavedWhileItRunsEndsOnItsDateInTheLoadedGameAsInTheKeptOne)
{
  // Five days are enough for the first voting to end and for the waiting proposal's voting to
  // open, yet few enough that this second voting is still running when the console part at the end
  // needs it.
  constexpr int32_t DAYS = 5;
  const SChecksumExclusions machineLocal = MachineLocalMembers();
  struct SDay
  {
    std::vector<SObjectChecksum> checksums;
    std::string organisation;
  };
  // Records the state after each day rather than once at the end, so a difference is reported on
  // the day it first appears. A failed ASSERT leaves only this lambda and not the test, so a run
  // that is cut short shows up as a shorter list of days.
  const auto run = [&machineLocal](CHeadlessGame& game, std::vector<SDay>& days)
  {
    for (int32_t day = 0; day < DAYS; ++day)
    {
      ASSERT_TRUE(game.AdvanceDays(1));
      days.push_back({ComputeObjectChecksums(game.GetGameState(), machineLocal), WrittenMembers(Pact(game))});
    }
  };

  CHeadlessGame& running = Start();
  ASSERT_TRUE(running.AdvanceDays(1));
  running.GetGameState().SetAIStopped(true);
  EndEveryWar();
  for (const char* letters : {"WMA", "LKL", "EGT", "DUN"})
  {
    Pact(running).AddMember(Find(letters));
    Find(letters).GetCountry()->SetDiploInfluence(CFixedPoint(20));
  }
  // Both proposals are posted before a day passes. Only one voting runs at a time: the one about
  // DUN opens, and the one about EGT stays behind as the single pending action expected below.
  for (const char* about : {"DUN", "EGT"})
    running.GetSession().PostCommand(std::make_unique<CCreateOrganisationActionCommand>(1, 1, Find("WMA"), Find(about)));
  // Counts the dialogs of this one type among the idler's updateables, and gives 0 when there is
  // no idler. Only the difference between two counts is used, so dialogs that are already open do
  // no harm.
  const auto dialogs = [&running]()
  {
    size_t count = 0;
    if (const CInGameIdler* idler = running.GetGameState().GetInGameIdler())
      for (const auto& updateable : idler->GetUpdateables())
        count += dynamic_cast<const CTorDialog*>(updateable.get()) != nullptr ? 1 : 0;
    return count;
  };
  const size_t before = dialogs();
  ASSERT_TRUE(running.AdvanceDays(1));
  ASSERT_TRUE(Pact(running).HasVoting());
  EXPECT_EQ(dialogs(), before + 1) << "the local player, a member, is told of the voting";
  running.GetSession().PostCommand(std::make_unique<CVoteCommand>(
      Pact(running).GetVoting().id, CDiplomaticOrganisation::VOTE_YES, Find("WMA"), 1, NULL_COUNTRY_TAG));
  // A frame is run so that the posted vote is carried out before it is looked up and saved.
  running.RunFrame(0.0f);
  ASSERT_EQ(Pact(running).GetVote(Find("WMA").GetIndex()), CDiplomaticOrganisation::VOTE_YES);
  ASSERT_EQ(Pact(running).GetPendingActions().size(), 1u);
  const int32_t first = Pact(running).GetVoting().id;
  // Both saves are taken here, in the middle of the voting and before any of the compared days, so
  // the kept game and the loaded one start from the same moment.
  const std::string text = SaveBody(false);
  const std::string binary = SaveBody(true);
  EXPECT_NE(text.find("votings="), std::string::npos);
  EXPECT_NE(text.find("organisation_actions="), std::string::npos);

  std::vector<SDay> kept;
  run(running, kept);
  EXPECT_EQ(Pact(running).GetVoting().id, first + 1) << "the first voting closed, the waiting proposal's opened";
  EXPECT_TRUE(Pact(running).GetPendingActions().empty());

  CHeadlessGame& loaded = Start();
  // Both formats are loaded one after the other into the same game, and after each load the game
  // is written again in both and compared. The days below therefore run on from the text save,
  // which is loaded last.
  for (const bool fromBinary : {true, false})
  {
    SCOPED_TRACE(fromBinary ? "from binary" : "from text");
    ASSERT_TRUE(LoadBody(fromBinary ? binary : text, fromBinary));
    EXPECT_EQ(FirstDifference(text, SaveBody(false)), "");
    EXPECT_TRUE(SaveBody(true) == binary);
  }
  // Set again as in the first game, so that both runs of five days go under the same setting.
  loaded.GetGameState().SetAIStopped(true);
  ASSERT_TRUE(Pact(loaded).HasVoting());
  std::vector<SDay> again;
  run(loaded, again);
  ASSERT_EQ(again.size(), kept.size());
  for (size_t day = 0; day < kept.size(); ++day)
  {
    EXPECT_EQ(again[day].organisation, kept[day].organisation) << "day " << day + 1;
    ASSERT_EQ(DifferingObjects(again[day].checksums, kept[day].checksums), std::vector<std::string>{})
        << "day " << day + 1;
  }

  // The console closes the voting now.
  const int32_t open = Pact(loaded).GetVoting().id;
  CGameState& state = loaded.GetGameState();
  // The arguments after the session are the organisation's id, then the voting's. A refusal comes
  // back as a text and success as an empty one; the voting is looked at only after a further
  // frame.
  EXPECT_EQ(std::string(FinishVotingFromConsole(state, loaded.GetSession(), 7, open).GetCharPtr()),
            "no organisation with this ID");
  EXPECT_EQ(std::string(FinishVotingFromConsole(state, loaded.GetSession(), 1, open + 1).GetCharPtr()),
            "no voting with this ID");
  EXPECT_TRUE(FinishVotingFromConsole(state, loaded.GetSession(), 1, open).IsEmpty());
  loaded.RunFrame(0.0f);
  EXPECT_FALSE(Pact(loaded).HasVoting());
}
