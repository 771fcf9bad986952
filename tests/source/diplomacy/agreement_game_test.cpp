// Proposals of several kinds waiting for their answers in a running game on the sample world, saved and loaded.
#include "country/country.h"
#include "diplomacy/allianceaction.h"
#include "diplomacy/debtaction.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/militaryaccessaction.h"
#include "diplomacy/napaction.h"
#include "diplomacy/relation.h"
#include "net/session.h"
#include "source/state/headlessfixture.h"
#include "support/wars.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using AgreementGameTest = HeadlessTest;

CCountryTag Find(const char* letters) { return CCountryTag::Find(letters); }

void Post(CHeadlessGame& game, CDiplomaticAction& action) { game.GetSession().PostCommand(action.CreateCommand()); }
} // namespace

// One game is saved with four proposals open, then answered and run on. A second game loads that
// save, gets the same answers and must match the first in its checksums on each day.
TEST_F(AgreementGameTest, ProposalsWaitingForTheirAnswersAreSavedLoadedAndAnsweredAsInTheGameThatKeptRunning)
{
  constexpr int32_t DAYS = 3;
  // Both runs leave out the same members, otherwise their checksums could not be compared.
  const SChecksumExclusions machineLocal = MachineLocalMembers();
  const auto run = [&machineLocal](CHeadlessGame& game, std::vector<std::vector<SObjectChecksum>>& days)
  {
    for (int32_t day = 0; day < DAYS; ++day)
    {
      ASSERT_TRUE(game.AdvanceDays(1));
      days.push_back(ComputeObjectChecksums(game.GetGameState(), machineLocal));
    }
  };

  CHeadlessGame& running = Start();
  ASSERT_TRUE(running.AdvanceDays(1));
  // Stopped, the computer countries make no proposals of their own; the machine still answers for them.
  running.GetGameState().SetAIStopped(true);
  EndEveryWar();
  // The relation may be absent, and only an existing one can be ended.
  if (CRelation* withheld = Find("EGT").GetCountry()->GetRelation(Find("LKL")).GetRecognition())
    running.GetGameState().GetDiplomacy().EndRelation(withheld);
  for (const char* letters : {"LKL", "WMA", "EGT", "DUN"})
  {
    Find(letters).GetCountry()->SetDiploInfluence(CFixedPoint(20));
    Find(letters).GetCountry()->SetNeutrality(CFixedPoint(0));
  }
  CAllianceAction alliance(Find("LKL"), Find("EGT"));
  CNapAction pact(Find("LKL"), Find("DUN"));
  CMilitaryAccessAction access(Find("EGT"), Find("WMA"));
  CDebtAction debt(Find("WMA"), Find("LKL"));
  // The vector type is spelled out because the four pointers have different types, from which a
  // bare list could not deduce one.
  for (CDiplomaticAction* action : std::vector<CDiplomaticAction*>{&alliance, &pact, &access, &debt})
  {
    CString reason;
    ASSERT_EQ(action->IsAllowed(&reason), 3) << action->GetShortName().GetCharPtr() << " " << reason.GetCharPtr();
    Post(running, *action);
  }
  running.RunFrame(0.0f);
  ASSERT_EQ(running.GetGameState().GetDiplomacy().GetOpenProposals().size(), 4u);
  // Both saves are taken before any answer is posted, so each load starts with the four proposals
  // still open.
  const std::string text = SaveBody(false);
  const std::string binary = SaveBody(true);
  for (const char* saved : {"allianceaction", "nap", "milaccess", "debtaction_action"})
    EXPECT_NE(text.find(std::string(saved) + "="), std::string::npos) << saved;

  // Every answer arrives on the next day, in the kept and in the loaded game alike.
  const auto answer = [](CHeadlessGame& game)
  {
    // An answer names the pair in the proposal's order: LKL stays the actor although EGT is the
    // one accepting. The debt proposal is left without an answer.
    CAllianceAction accepted(Find("LKL"), Find("EGT"));
    accepted.SetType(CDiplomaticAction::ACCEPT);
    CNapAction refused(Find("LKL"), Find("DUN"));
    refused.SetType(CDiplomaticAction::DECLINE);
    CMilitaryAccessAction granted(Find("EGT"), Find("WMA"));
    granted.SetType(CDiplomaticAction::ACCEPT);
    for (CDiplomaticAction* action : std::vector<CDiplomaticAction*>{&accepted, &refused, &granted})
      Post(game, *action);
  };
  std::vector<std::vector<SObjectChecksum>> kept;
  answer(running);
  run(running, kept);
  // Shows that the answers took effect; two games that both ignored them would also have equal
  // checksums.
  EXPECT_TRUE(Find("LKL").GetCountry()->GetRelation(Find("EGT")).HasAlliance());
  EXPECT_FALSE(Find("LKL").GetCountry()->GetRelation(Find("DUN")).HasNap());
  EXPECT_TRUE(Find("EGT").GetCountry()->GetRelation(Find("WMA")).HasMilitaryAccess());

  CHeadlessGame& loaded = Start();
  // The text save is loaded last, so it is the one the following days are played from. Each load
  // is checked by saving again in both formats.
  for (const bool fromBinary : {true, false})
  {
    SCOPED_TRACE(fromBinary ? "from binary" : "from text");
    ASSERT_TRUE(LoadBody(fromBinary ? binary : text, fromBinary));
    EXPECT_EQ(FirstDifference(text, SaveBody(false)), "");
    EXPECT_TRUE(SaveBody(true) == binary);
  }
  // The kept game ran its days with this setting, so the loaded one needs it too, or proposals by
  // its computer countries could make the days differ.
  loaded.GetGameState().SetAIStopped(true);
  ASSERT_EQ(loaded.GetGameState().GetDiplomacy().GetOpenProposals().size(), 4u);
  std::vector<std::vector<SObjectChecksum>> again;
  answer(loaded);
  run(loaded, again);
  ASSERT_EQ(again.size(), kept.size());
  for (size_t day = 0; day < kept.size(); ++day)
    ASSERT_EQ(DifferingObjects(again[day], kept[day]), std::vector<std::string>{}) << "day " << day + 1;
}
