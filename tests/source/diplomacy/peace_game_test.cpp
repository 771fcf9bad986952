// An annexing peace and a release in a running game on the sample world, each saved right after it ran.
#include "diplomacy/peaceaction.h"

#include "country/country.h"
#include "diplomacy/war.h"
#include "economy/building.h"
#include "effect/diplomaticeffects.h"
#include "events/eventscope.h"
#include "province/province.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "source/state/headlessfixture.h"
#include "support/staticstrategies.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using PeaceGameTest = HeadlessTest;

CCountryTag Find(const char* letters) { return CCountryTag::Find(letters); }

// Eastgate, at war with Dunmere since the history's Eastern War, annexes it in a peace it demands.
void AnnexDunmere()
{
  CPeaceAction peace(Find("EGT"), Find("DUN"));
  peace.SetMode(CPeaceAction::PEACEMODE_DEMAND);
  peace.SetGoal(CPeaceAction::GOAL_ANNEX, true);
  peace.SetType(CDiplomaticAction::ACCEPT);
  peace.Execute();
}

// Dunmere, landless with its capital and core in Eastgate's Dunmere, is released again.
void ReleaseDunmere()
{
  CReleaseCountryEffect release;
  release.SetTarget(Find("DUN"));
  CEventScope scope;
  scope.country = Find("EGT");
  release.Execute(scope, 0);
}

struct SSaved
{
  std::string text;
  std::string binary;
};
} // namespace

TEST_F(PeaceGameTest, AGameSavedAfterAnAnnexationAndAnIndependenceLoadsAndRunsAsTheGameThatKeptRunning)
{
  constexpr int32_t DAYS = 5;
  const SChecksumExclusions machineLocal = MachineLocalMembers();
  const auto run = [&machineLocal](CHeadlessGame& game, std::vector<std::vector<SObjectChecksum>>& days)
  {
    for (int32_t day = 0; day < DAYS; ++day)
    {
      ASSERT_TRUE(game.AdvanceDays(1));
      days.push_back(ComputeObjectChecksums(game.GetGameState(), machineLocal));
    }
  };
  const auto save = [](CHeadlessGame& game)
  {
    // The computer players' commands posted meanwhile run before the save: a save keeps none in flight. The first
    // frame can finish an hour whose computer players post commands after the frame ran the due ones (a theatre
    // agent's weekly full pass at hour 1 of the second day moves its headquarters); the second runs those.
    game.RunFrame(0.0f);
    game.RunFrame(0.0f);
    return SSaved{SaveBody(false), SaveBody(true)};
  };

  CHeadlessGame& running = Start();
  // The war goes on to the annexation, and the theatre agents weigh no threat.
  MakeStrategiesStatic({Find("EGT"), Find("DUN")});
  ASSERT_TRUE(running.AdvanceDays(1));
  ASSERT_NE(Find("EGT").GetCountry()->GetRelation(Find("DUN")).GetWar(), nullptr);
  AnnexDunmere();
  ASSERT_EQ(Find("DUN").GetCountry()->GetNumberOfOwnedProvinces(), 0);
  ASSERT_EQ(running.GetGameState().GetProvince(9)->GetOwner(), Find("EGT"));
  // Industry in Dunmere, so that its release raises an army there.
  CProvince& dunmere = *running.GetGameState().GetProvince(9);
  dunmere.BuildBuilding(CBuildingDataBase::GetInstance()->GetBuilding(CString("industry")), CFixedPoint(1), true);
  const SSaved annexed = save(running);
  std::vector<std::vector<SObjectChecksum>> kept;
  run(running, kept);
  ReleaseDunmere();
  ASSERT_EQ(running.GetGameState().GetProvince(9)->GetOwner(), Find("DUN"));
  ASSERT_EQ(Find("DUN").GetCountry()->GetUnits().GetSize(), 1) << "an army where there is industry";
  const CUnit& army = *Find("DUN").GetCountry()->GetUnits().GetHeadData();
  EXPECT_EQ(army.GetLocation(), &dunmere);
  ASSERT_EQ(army.GetSubUnits().size(), 3u);
  EXPECT_EQ(army.GetSubUnits().front()->GetDefinition().GetKey(), CString("infantry_brigade"));
  const std::vector<int32_t>& levels = Find("EGT").GetCountry()->GetTechnologyStatus().GetLevels();
  for (size_t i = 0; i < levels.size(); ++i)
    EXPECT_GE(Find("DUN").GetCountry()->GetTechnologyStatus().GetLevel(static_cast<int32_t>(i)), levels[i]) << i;
  const SSaved released = save(running);
  run(running, kept);

  CHeadlessGame& loaded = Start();
  for (const bool fromBinary : {true, false})
  {
    SCOPED_TRACE(fromBinary ? "from binary" : "from text");
    ASSERT_TRUE(LoadBody(fromBinary ? annexed.binary : annexed.text, fromBinary));
    EXPECT_EQ(FirstDifference(annexed.text, SaveBody(false)), "");
    EXPECT_TRUE(SaveBody(true) == annexed.binary);
  }
  std::vector<std::vector<SObjectChecksum>> again;
  run(loaded, again);
  ReleaseDunmere();
  const SSaved releasedAgain = save(loaded);
  EXPECT_EQ(FirstDifference(released.text, releasedAgain.text), "") << "the release in the loaded game";
  ASSERT_TRUE(LoadBody(released.binary, true));
  // The load took the computer players' AI objects with the game they served; the game's start made them once.
  loaded.GetGameState().StartAI();
  EXPECT_EQ(FirstDifference(released.text, SaveBody(false)), "");
  EXPECT_TRUE(SaveBody(true) == released.binary);
  run(loaded, again);
  ASSERT_EQ(again.size(), kept.size());
  for (size_t day = 0; day < kept.size(); ++day)
    ASSERT_EQ(DifferingObjects(again[day], kept[day]), std::vector<std::string>{}) << "day " << day + 1;
}
