// Armies on move and redeployment orders in the running sample world: a game saved and loaded while the orders
// wait and walk runs on as the game that kept running.
#include "country/country.h"
#include "ingame/saving.h"
#include "map/provincetemplate.h"
#include "orders/order.h"
#include "orders/orderdriver.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/scriptwriter.h"
#include "source/state/headlessfixture.h"
#include "support/movingunits.h"
#include "support/scriptio.h"
#include "unit/subunit.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr int32_t ARMIES = 8;

// Every army makes for the other land province of its country that it does not stand in: half by a move whose
// start comes eight hours on, half by a redeployment whose start comes six hours on. Answers the targets.
void GiveOrders(const std::vector<CUnit*>& armies, std::vector<int32_t>& targets)
{
  CGameState& state = *CCurrentGameState::GetInstance();
  const CCountry& country = *armies.front()->GetOwner().GetCountry();
  const int32_t now = state.GetCurrentDate().GetHours();
  for (size_t i = 0; i < armies.size(); ++i)
  {
    CUnit& army = *armies[i];
    // Named, as a save names a regiment without a name when it is read.
    for (const std::unique_ptr<CSubUnit>& brigade : army.GetSubUnits())
      brigade->SetName(CString("Brigade"));
    SOrderSettings settings;
    const bool move = i % 2 == 0;
    settings.type = move ? KEYWORD_MOVE_ORDER : KEYWORD_STRATEGIC_REDEPLOYMENT;
    for (const int32_t id : country.GetOwnedProvinces())
      if (state.GetProvince(id)->GetTemplate()->IsLand() && id != army.GetLocation()->GetId())
        settings.target = state.GetProvince(id);
    settings.unitStart = CTorDate::FromHours(now + (move ? 8 : 6));
    settings.unitEnd = settings.unitStart;
    ASSERT_NE(settings.target, nullptr);
    targets.push_back(settings.target->GetId());
    ASSERT_TRUE(GiveOrder(army, settings));
  }
}

int32_t CountOrders(const std::vector<CUnit*>& armies, int32_t type)
{
  int32_t count = 0;
  for (const CUnit* army : armies)
    count += army->GetOrderType() == type ? 1 : 0;
  return count;
}

using OrderGameTest = HeadlessTest;

TEST_F(OrderGameTest, AGameSavedAfterSixHoursOfOrdersAndLoadedRunsItsNextDayAsTheGameThatKeptRunning)
{
  const SChecksumExclusions machineLocal = MachineLocalMembers();
  CHeadlessGame& running = Start();
  // LKL is played on another machine: a computer player would send its armies on to its own fronts and garrison
  // posts.
  const std::vector<SHeadlessPlayer> players = {{"Ann", running.GetSession().GetMachineId() + 1, "LKL"}};
  running.RecordPlayers(players);
  std::vector<CUnit*> armies = SendUnitsToAndFro("LKL", ARMIES, 4, 0);
  ASSERT_EQ(armies.size(), static_cast<size_t>(ARMIES));
  ASSERT_TRUE(running.AdvanceHours(1));
  std::vector<int32_t> targets;
  ASSERT_NO_FATAL_FAILURE(GiveOrders(armies, targets));
  ASSERT_TRUE(running.AdvanceHours(6));
  EXPECT_EQ(CountOrders(armies, KEYWORD_MOVE_ORDER), ARMIES / 2) << "the moves wait for their start";
  EXPECT_EQ(CountOrders(armies, KEYWORD_STRATEGIC_REDEPLOYMENT), ARMIES / 2);
  // As the game saves: the computer players' orders of the last hour, posted and not run yet, go with it.
  MemoryWriter saving(false);
  WriteSaveGame(saving.Writer(), running.GetGameState(), &running.GetSession());
  ASSERT_TRUE(saving.Writer().HasNoErrors()) << saving.Writer().GetErrorText();
  const std::string save = saving.Bytes();
  std::vector<int32_t> homes;
  for (const CUnit* army : armies)
    homes.push_back(army->GetLocation()->GetId());
  ASSERT_TRUE(running.AdvanceHours(24));
  // The moves ended in their targets; a redeployment goes on by rail or has arrived, as the sample's
  // infrastructure allows.
  for (size_t i = 0; i < armies.size(); i += 2)
  {
    EXPECT_EQ(armies[i]->GetOrderType(), KEYWORD_NONE) << i;
    EXPECT_NE(armies[i]->GetLocation()->GetId(), homes[i]) << i;
    const CUnit& redeployed = *armies[i + 1];
    if (redeployed.GetOrderType() == KEYWORD_STRATEGIC_REDEPLOYMENT)
      EXPECT_GT(redeployed.GetProgress(), CFixedPoint()) << i + 1;
    else
    {
      EXPECT_EQ(redeployed.GetOrderType(), KEYWORD_NONE) << i + 1;
      EXPECT_EQ(redeployed.GetLocation()->GetId(), targets[i + 1]) << i + 1;
    }
  }
  const std::vector<SObjectChecksum> kept = ComputeObjectChecksums(running.GetGameState(), machineLocal);
  const int32_t keptDraws = GetRandomCount();
  const std::string keptDate = DateText(running);

  CHeadlessGame& loaded = Start();
  ASSERT_TRUE(CCurrentGameState::GetInstance()->LoadSaveGame(*MakeReader(save, false, "save")));
  // The players come from the lobby, not the save.
  loaded.RecordPlayers(players);
  ASSERT_TRUE(loaded.AdvanceHours(24));
  EXPECT_EQ(DateText(loaded), keptDate);
  EXPECT_EQ(GetRandomCount(), keptDraws) << "the redeployments drew alike";
  const std::vector<SObjectChecksum> now = ComputeObjectChecksums(loaded.GetGameState(), machineLocal);
  ASSERT_EQ(now.size(), kept.size());
  EXPECT_EQ(DifferingObjects(now, kept), std::vector<std::string>{});
}
} // namespace
