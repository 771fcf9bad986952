// The production minister in the sample game: when it hands the script the money the queue leaves free, what it
// counts of the convoy ships under construction, and which items it moves to the front of the queue.
#include "ai/aiproductionminister.h"
#include "ai/scriptcalls.h"
#include "commands/productioncommands.h"
#include "config/defines.h"
#include "economy/construction.h"
#include "economy/goodspool.h"
#include "kestrellib/net/sessiontesting.h"
#include "source/ai/agentfixture.h"
#include "state/currentgamestate.h"
#include "support/logsettings.h"
#include "support/recordinglog.h"
#include "log/logcategories.h"
#include "unit/subunitdatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<float> s_Amounts;

bool Produce(CAIProductionMinister*, float amount)
{
  s_Amounts.push_back(amount);
  return true;
}

CFixedPoint Fixed(int32_t raw) { return CFixedPoint::FromRaw(raw); }

// EGT, index 3, works at hour 8.
class ProductionMinisterTest : public AgentTest
{
protected:
  void SetUp() override
  {
    AgentTest::SetUp();
    s_Amounts.clear();
    m_Calls.productionMinisterTick = Produce;
    SetScriptCallsForTest(&m_Calls);
    // The commands go out through the running game's session from its first day on.
    ASSERT_TRUE(m_Game->AdvanceDays(1));
    TakeDueCommands(m_Game->GetSession());
    while (Egt().HasConstruction())
    {
      CConstruction* item = Egt().GetConstructions().GetHeadData();
      Egt().RemoveConstruction(item);
      delete item;
    }
  }
  void TearDown() override
  {
    SetScriptCallsForTest(nullptr);
    AgentTest::TearDown();
  }
  static CCountry& Egt() { return *CCountryTag::Find("EGT").GetCountry(); }
  static void SetDate(const char* text) { CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::FromText(text)); }
  // A queued item of EGT's costing the raw amount a day, at the status of its last day and with the days of work
  // its current unit needs and has had.
  static CConstruction& Queue(CConstruction* item, int32_t cost, int32_t size = 1, int32_t status = 500,
                              int32_t duration = 100, int32_t progress = 0)
  {
    item->AssignNewId();
    item->SetCost(Fixed(cost));
    item->SetSize(size);
    item->Advance(Fixed(status));
    item->SetDuration(CFixedPoint(duration));
    item->SetProgress(CFixedPoint(progress));
    Egt().AddConstruction(item);
    return *item;
  }
  static CConstruction& Convoy(bool escorts, int32_t size, int32_t status = 500)
  {
    auto* item = new CConvoyConstruction();
    item->SetEscort(escorts);
    return Queue(item, 1000, size, status);
  }
  static CConstruction& Brigade(const char* type, int32_t status, int32_t duration, int32_t progress)
  {
    auto* item = new CMilitaryConstruction();
    CBrigadeConstructionDefinition brigade(Egt().GetCountryTag(), CCountryTag());
    brigade.SetType(GetSubUnitDataBase()->GetSubUnit(type));
    item->AddBrigade(brigade);
    return Queue(item, 1000, 1, status, duration, progress);
  }
  // The items moved to the front since the last call, by their place in the queue before (from 0).
  std::vector<int32_t> MovedToFront()
  {
    std::vector<CID> queue;
    for (const CConstruction* item : Egt().GetConstructions())
      queue.push_back(item->GetId());
    std::vector<int32_t> moved;
    for (const std::unique_ptr<CCommand>& command : TakeDueCommands(m_Game->GetSession()))
      if (const auto* change = dynamic_cast<const CChangePriorityCommand*>(command.get()))
      {
        EXPECT_EQ(change->GetDirection(), -2);
        for (size_t i = 0; i < queue.size(); ++i)
          if (queue[i] == change->GetItemId())
            moved.push_back(static_cast<int32_t>(i));
      }
    return moved;
  }

  SScriptCalls m_Calls;
};
} // namespace

// The script gets what the day's money base leaves after the queue's daily costs, and only when that is above 0.
TEST_F(ProductionMinisterTest, TheScriptIsHandedTheBudgetTheQueueLeavesFreeAtTheCountrysHour)
{
  const ScopedLogSettings settings("debug_log = yes");
  CAIProductionMinister minister(AIOf(Egt().GetCountryTag()));
  Egt().GetPool().Set(GOODS_MONEY, CFixedPoint(10));
  Egt().SetAvailableBudget(Fixed(500));
  Queue(new CConvoyConstruction(), 2000);
  struct Case
  {
    const char* date;
    int32_t money; // the stockpile's; the budget is half of it
    std::vector<float> amounts;
    bool works;
  };
  const Case cases[] = {
      {"1936.1.2.7", 10, {}, false},    // not the country's hour
      {"1936.1.2.8", 10, {3.0f}, true}, // 5 - 2
      {"1936.1.3.8", 4, {}, true},      // 2 - 2: nothing free
      {"1936.1.4.8", 2, {}, true},      // less than nothing
  };
  for (const Case& c : cases)
  {
    s_Amounts.clear();
    Egt().GetPool().Set(GOODS_MONEY, CFixedPoint(c.money));
    RecordingLog log({LOG_VAK_DEBUG});
    SetDate(c.date);
    minister.OnTick();
    EXPECT_EQ(s_Amounts, c.amounts) << c.date;
    EXPECT_EQ(minister.GetTickCountdown(), 1) << c.date;
    const std::string line = "lua production called for EGT with money: " + std::to_string(c.money / 2) + ".000";
    EXPECT_EQ(CountLines(log, line.c_str()), c.works ? 1 : 0) << c.date;
  }
}

TEST_F(ProductionMinisterTest, TheDesperationIsRefreshedAtTheFirstWorkAndOnTheFirstFifteenthAndTwentyNinth)
{
  CAIProductionMinister minister(AIOf(Egt().GetCountryTag()));
  EXPECT_EQ(minister.GetDesperation(), -1.0f);
  struct Case
  {
    const char* date;
    bool refreshed;
  };
  // A refresh takes the country's own value; a value set between refreshes stays.
  const Case cases[] = {{"1936.1.2.8", true},   {"1936.1.3.8", false},  {"1936.1.15.8", true},
                        {"1936.1.16.8", false}, {"1936.1.29.8", true}, {"1936.2.1.7", false}};
  const float own = static_cast<float>(Egt().CalcDesperation().GetRaw()) / 1000.0f;
  ASSERT_NE(own, 0.7f);
  for (const Case& c : cases)
  {
    SetDate(c.date);
    minister.OnTick();
    EXPECT_EQ(minister.GetDesperation(), c.refreshed ? own : 0.7f) << c.date;
    minister.SetDesperation(0.7f);
  }
}

TEST_F(ProductionMinisterTest, ConvoyShipsUnderConstructionCountWholeShipsOfTheConstructionSize)
{
  CAIProductionMinister minister(AIOf(Egt().GetCountryTag()));
  Convoy(false, 3);
  Convoy(true, 2);
  Convoy(false, 1);
  Brigade("infantry_brigade", 500, 100, 0);
  const int32_t ships = GetDefine(DEFINE_ECONOMY_CONVOY_CONSTRUCTION_SIZE).GetTruncated();
  ASSERT_GE(ships, 1);
  EXPECT_EQ(minister.CountTransportsUnderConstruction(), 4 * ships);
  EXPECT_EQ(minister.CountEscortsUnderConstruction(), 2 * ships);
  EXPECT_EQ(minister.CountTotalDesiredEscorts(), 0) << "the country has no convoys";
}

// Transports go first while the country has less than half of what it needs; land units that finish within 120
// days at the last day's rate while the war goes badly; items almost done, escorts, ships and buildings never.
TEST_F(ProductionMinisterTest, UrgentItemsAreMovedToTheFrontInQueueOrder)
{
  CAIProductionMinister minister(AIOf(Egt().GetCountryTag()));
  Convoy(false, 1);                                      // 0: transports
  Convoy(false, 1, 980);                                 // 1: transports almost done
  Convoy(true, 1);                                       // 2: escorts
  Brigade("infantry_brigade", 500, 100, 60);             // 3: (100 - 60) / 0.5 = 80 days
  Brigade("infantry_brigade", 0, 100, 60);               // 4: no work yesterday: -1
  Brigade("infantry_brigade", 250, 100, 60);             // 5: 160 days
  Brigade("destroyer", 500, 100, 60);                    // 6: a ship
  Brigade("infantry_brigade", 990, 100, 60);             // 7: almost done
  struct Case
  {
    int32_t transports; // spare ones; the country needs none
    float desperation;
    std::vector<int32_t> moved;
  };
  const Case cases[] = {
      {0, 0.7f, {3, 4}},
      {-1, 0.7f, {0, 3, 4}}, // lent out beyond what it has
      {-1, 0.6f, {0}},
      {0, 0.0f, {}},
  };
  for (const Case& c : cases)
  {
    Egt().SetConvoys(c.transports);
    minister.SetDesperation(c.desperation);
    minister.PrioritizeBuildQueue();
    EXPECT_EQ(MovedToFront(), c.moved) << c.transports << " " << c.desperation;
  }
  // Executed in posting order, the last item moved stands first.
  minister.SetDesperation(0.7f);
  minister.PrioritizeBuildQueue();
  std::vector<std::unique_ptr<CCommand>> commands = TakeDueCommands(m_Game->GetSession());
  ASSERT_EQ(commands.size(), 2u);
  std::vector<CID> queue;
  for (const CConstruction* item : Egt().GetConstructions())
    queue.push_back(item->GetId());
  const CID later = queue[4];
  for (const std::unique_ptr<CCommand>& command : commands)
    command->Execute();
  EXPECT_EQ(Egt().GetConstructions().GetHeadData()->GetId(), later);
  Egt().SetConvoys(0);
}

