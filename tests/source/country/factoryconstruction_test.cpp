// A computer country's automatic factories on the sample world: the budget and queue limits, the wait for a
// larger budget, the templates drawn and the provinces picked, the upgrades where no province suits, and the
// orders reaching the game only as commands.
#include "country/country.h"

#include "ai/ai.h"
#include "ai/aiministers.h"
#include "commands/buildingcommands.h"
#include "country/constructionbudget.h"
#include "country/infrastructurequeues.h"
#include "economy/construction.h"
#include "economy/economybuilding.h"
#include "economy/economybuildings.h"
#include "economy/economyviewobserver.h"
#include "economy/goodspool.h"
#include "economy/provinceeconomy.h"
#include "kestrellib/net/sessiontesting.h"
#include "messages/messagehandler.h"
#include "province/province.h"
#include "source/state/headlessfixture.h"
#include "state/currentgamestate.h"
#include "state/player.h"
#include "support/aiobject.h"
#include "support/freeleaders.h"
#include "support/sentcommands.h"
#include "support/wars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
class FactoryConstructionTest : public HeadlessTest
{
protected:
  void SetUp() override
  {
    HeadlessTest::SetUp();
    Start();
    StockFirstGoods();
  }

  // The metal and rare materials the templates' first costs take besides money.
  static void StockFirstGoods(const char* letters = "EGT")
  {
    CGoodsPool& pool = Country(letters).GetPool();
    pool.Set(GOODS_METAL, CFixedPoint(1000));
    pool.Set(GOODS_RARE_MATERIALS, CFixedPoint(1000));
  }

  static CCountry& Country(const char* letters = "EGT") { return *CCountryTag::Find(letters).GetCountry(); }
  static CEconomyBuildingTemplateDataBase& Templates() { return *CEconomyBuildingTemplateDataBase::GetInstance(); }
  static void SetBudget(CFixedPoint budget, const char* letters = "EGT")
  {
    const int32_t index = CCountryTag::Find(letters).GetIndex();
    CConstructionBudget::Add(index, budget - CConstructionBudget::Get(index));
  }
  // The factory orders posted since the last call, taken before they run.
  std::vector<std::unique_ptr<CConstructEconomyBuildingCommand>> Orders()
  {
    std::vector<std::unique_ptr<CConstructEconomyBuildingCommand>> orders;
    for (std::unique_ptr<CCommand>& command : TakeDueCommands(m_Game->GetSession()))
      if (auto* order = dynamic_cast<CConstructEconomyBuildingCommand*>(command.get()))
      {
        command.release();
        orders.emplace_back(order);
      }
    return orders;
  }
  // The templates of the orders of the calls, each with a budget of 5000.000, with items of the template queued.
  std::vector<int32_t> DrawnTemplates(const char* key, int32_t queued, int32_t calls)
  {
    CCountry& egt = Country();
    std::vector<CConstruction*> items;
    for (int32_t i = 0; i < queued; ++i)
    {
      auto* item = new CEconomyBuildingConstruction();
      item->SetEconomyBuildingTemplate(Templates().FindTemplate(key));
      egt.AddConstruction(item);
      items.push_back(item);
    }
    std::vector<int32_t> templates;
    for (int32_t call = 0; call < calls; ++call)
    {
      SetBudget(CFixedPoint(5000));
      egt.AutoConstructFactories();
      for (const auto& order : Orders())
        templates.push_back(order->GetTemplateIndex());
    }
    for (CConstruction* item : items)
    {
      egt.RemoveConstruction(item);
      delete item;
    }
    return templates;
  }
};


// EGT, a computer country of the sample world, with a budget far above the limit and its factories asked for once
// a day as its economy minister asks: within 90 days a factory stands under construction by command, the
// provinces of its infrastructure queues have gained, and the game saves, loads and saves the same bytes.
TEST_F(FactoryConstructionTest, AComputerCountryStartsAFactoryByCommandRaisesItsInfrastructureAndSavesAlike)
{
  CCountry& egt = Country();
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  // The sliders below are tuned to the unled units' supply draw, and to the tax of the provinces EGT holds: the
  // Eastern War ends first, or the computer players would take and retake EGT's provinces.
  SetAsideEveryFreeLeader(state.GetCountries());
  EndWar(egt.GetCountryTag(), CCountryTag::Find("DUN"));
  SetBudget(CFixedPoint(5000));
  std::vector<int32_t> queued = egt.GetInfrastructureQueues().GetPriorityQueue();
  for (const int32_t id : egt.GetInfrastructureQueues().GetGeneralQueue())
    queued.push_back(id);
  ASSERT_FALSE(queued.empty()) << "a new game fills the queues";
  const auto infrastructure = [&state, &queued]
  {
    int64_t sum = 0;
    for (const int32_t id : queued)
      sum += state.GetProvince(id)->GetInfrastructureBuilding()->GetMax().GetRaw();
    return sum;
  };
  const int64_t before = infrastructure();
  int32_t startedIn = -1;
  for (int32_t day = 0; day < 90; ++day)
  {
    egt.AutoConstructFactories();
    ASSERT_TRUE(m_Game->AdvanceDays(1));
    if (day == 0)
    {
      // Beside its units' upkeep among the fixed expenses, the seventh of EGT's budget that its first day gave
      // the infrastructure (0.004) pays no day of its first priority province: a quarter does, taken from
      // production.
      egt.GetSlider(CDistributionSetting::INFRASTRUCTURE).SetPercentage(CFixedPoint64::FromRaw(8192));
      egt.GetSlider(CDistributionSetting::PRODUCTION).SetPercentage(CFixedPoint64::FromRaw(1170));
    }
    for (const int32_t id : egt.GetControlledProvinces())
      if (const CEconomyBuilding* building = state.GetProvince(id)->GetProvinceEconomy().GetEconomyBuilding())
        if (building->IsInProgress() && startedIn < 0)
        {
          startedIn = id;
          const CConstruction* item = egt.FindEconomyConstruction(*building);
          ASSERT_NE(item, nullptr) << "its item is queued";
          EXPECT_EQ(item->GetProvince()->GetId(), id);
        }
  }
  EXPECT_GE(startedIn, 0) << "no factory under construction within 90 days";
  EXPECT_GT(infrastructure(), before);
  EXPECT_FALSE(egt.GetInfrastructureWorked().empty());

  m_Game->RunFrame(0.0f);
  const std::string text = SaveBody(false);
  const std::string binary = SaveBody(true);
  for (const char* key : {"infrastructure_priority_queue", "infrastructure_worked", "construction_budget"})
    EXPECT_NE(text.find(key), std::string::npos) << key;
  Start();
  for (const bool fromBinary : {false, true})
  {
    ASSERT_TRUE(LoadBody(fromBinary ? binary : text, fromBinary)) << fromBinary;
    EXPECT_EQ(FirstDifference(text, SaveBody(false)), "") << "the text form, loaded from " << fromBinary;
    EXPECT_TRUE(SaveBody(true) == binary) << "the binary form, loaded from " << fromBinary;
  }
}
} // namespace

namespace
{
// The provinces the country controls that hold an economy building, standing or under construction.
int32_t CountFactories(const CCountry& country)
{
  int32_t count = 0;
  for (const int32_t id : country.GetControlledProvinces())
    count += CCurrentGameState::GetInstance()->GetProvince(id)->GetProvinceEconomy().GetEconomyBuilding() != nullptr;
  return count;
}
} // namespace

// The host's computer runs EGT's factories each day; each order it makes is one command that both machines run,
// and every day's checksums agree, the game generator's position with them.
TEST_F(TwoMachineTest, TheHostsFactoryOrdersRunAlikeOnBothMachines)
{
  constexpr int32_t DAYS = 90;
  const MachineScript play = [](CHeadlessGame& game, SMachineReport& report)
  {
    // The budget's day-90 test is tuned to the unled units' supply draw and to the tax of EGT's provinces, which
    // the Eastern War's battles would take and retake.
    SetAsideEveryFreeLeader(game.GetGameState().GetCountries());
    EndWar(CCountryTag::Find("EGT"), CCountryTag::Find("DUN"));
    PlayRecordedDays(game, report, DAYS, [&game, &report](int32_t day)
    {
      CCountry& egt = *CCountryTag::Find("EGT").GetCountry();
      const int32_t index = egt.GetCountryTag().GetIndex();
      if (day == 1)
      {
        CConstructionBudget::Add(index, CFixedPoint(5000));
        egt.GetPool().Set(GOODS_METAL, CFixedPoint(1000));
        egt.GetPool().Set(GOODS_RARE_MATERIALS, CFixedPoint(1000));
      }
      if (game.GetSession().IsServer())
        egt.AutoConstructFactories();
      if (day == 1 || day == DAYS)
      {
        report.notes["factories on day " + std::to_string(day)] = std::to_string(CountFactories(egt));
        report.notes["budget on day " + std::to_string(day)] = std::to_string(CConstructionBudget::Get(index).GetRaw());
      }
    });
  };
  const SRun run = RunTwoMachines(play, play);
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  for (const std::string day : {"1", "90"})
    for (const std::string note : {"factories on day ", "budget on day "})
      EXPECT_EQ(Note(run.host, note + day), Note(run.client, note + day)) << note << day;
  EXPECT_GT(std::stoi(Note(run.host, "factories on day 90")), std::stoi(Note(run.host, "factories on day 1")));
}

namespace
{
// On the sample world EGT controls provinces 6 and 8, each with a factory, and 7 without; of its templates it may
// build the furniture factory (profit 1.500, 125.000 in all) and the centrifuge works (5.000, 540.000); the
// cheapest template, the textile mill (70.000), waits for its technology. The limit is 500.000.
TEST_F(FactoryConstructionTest, TheLimitAndTheQueuedFactoriesStopTheComputerAndSpecialBuildingsDoNotCount)
{
  struct SCase
  {
    const char* what;
    int32_t budget;
    std::vector<const char*> queued;
    size_t orders;
    int32_t stock = 1000;
  };
  const SCase cases[] = {
      {"a budget at the limit", 500, {}, 0},
      {"just above it", 501, {}, 1},
      {"three factories queued", 5000, {"furniture_factory", "textile_mill", "refinery"}, 1},
      {"four", 5000, {"furniture_factory", "textile_mill", "refinery", "munitions_plant"}, 0},
      {"three and a special building", 5000, {"furniture_factory", "textile_mill", "refinery", "silo"}, 1},
      // Both take metal or rare materials first: the order would be refused on every machine.
      {"no metal or rare materials in the stockpile", 5000, {}, 0, 0},
  };
  CCountry& egt = Country();
  for (const SCase& c : cases)
  {
    egt.GetPool().Set(GOODS_METAL, CFixedPoint(c.stock));
    egt.GetPool().Set(GOODS_RARE_MATERIALS, CFixedPoint(c.stock));
    std::vector<CConstruction*> items;
    for (const char* key : c.queued)
    {
      auto* item = new CEconomyBuildingConstruction();
      item->SetEconomyBuildingTemplate(Templates().FindTemplate(key));
      egt.AddConstruction(item);
      items.push_back(item);
    }
    SetBudget(CFixedPoint(c.budget));
    egt.AutoConstructFactories();
    const auto orders = Orders();
    EXPECT_EQ(orders.size(), c.orders) << c.what;
    for (const auto& order : orders)
    {
      EXPECT_EQ(order->GetCountry(), egt.GetCountryTag()) << c.what;
      EXPECT_EQ(order->GetProvince(), 7) << c.what << ": the one province without a factory";
      EXPECT_TRUE(order->IsPaidFromBudget()) << c.what;
      EXPECT_FALSE(order->IsFinished()) << c.what;
      EXPECT_EQ(order->GetAmount(), 1) << c.what;
    }
    for (CConstruction* item : items)
    {
      egt.RemoveConstruction(item);
      delete item;
    }
  }
}

// The first costs raised so that the furniture factory (765.000) is the cheapest template and the only one a
// budget of 1000.000 affords, short of twice the cheapest.
TEST_F(FactoryConstructionTest, ShortOfTwiceTheCheapestTheComputerWaitsFiveCallsThenOrdersAndCountsAfresh)
{
  CCountry& egt = Country();
  const struct
  {
    const char* key;
    int32_t times;
  } dearer[] = {{"textile_mill", 20}, {"furniture_factory", 8}, {"munitions_plant", 10}, {"refinery", 10},
                {"centrifuge_works", 2}};
  for (const auto& raised : dearer)
    egt.GetGlobalModifier().GetFlexibleModifier().AddValue(CString(raised.key) + "_initial_cost",
                                                           CFixedPoint(raised.times));
  SetBudget(CFixedPoint(1000));
  CTorAI* ai = GiveAIObject(egt.GetCountryTag());
  ASSERT_NE(ai->GetEconomyMinister(), nullptr);
  std::vector<size_t> orders;
  std::vector<int32_t> waits;
  for (int32_t call = 0; call < 7; ++call)
  {
    egt.AutoConstructFactories();
    orders.push_back(Orders().size());
    waits.push_back(ai->GetEconomyMinister()->GetConstructionWaitDays());
  }
  EXPECT_EQ(orders, (std::vector<size_t>{0, 0, 0, 0, 0, 1, 0}));
  EXPECT_EQ(waits, (std::vector<int32_t>{1, 2, 3, 4, 5, 0, 1}));
  DeleteAIObject(ai);
  egt.AutoConstructFactories();
  EXPECT_EQ(Orders().size(), 1u) << "without an economy minister nothing waits";
}

TEST_F(FactoryConstructionTest, ATemplateWithTwoQueuedIsNeverDrawnAndWithOneItStillIs)
{
  const int32_t centrifuge = Templates().FindTemplate("centrifuge_works")->GetIndex();
  const int32_t furniture = Templates().FindTemplate("furniture_factory")->GetIndex();
  for (const int32_t queued : {1, 2})
  {
    const std::vector<int32_t> drawn = DrawnTemplates("centrifuge_works", queued, 20);
    EXPECT_EQ(drawn.size(), 20u) << queued << " queued: an order each call";
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), centrifuge) > 0, queued < 2) << queued << " queued";
    EXPECT_GT(std::count(drawn.begin(), drawn.end(), furniture), 0) << queued << " queued";
  }
}

// Province 7 holds a centrifuge works too: no province is left for a new factory, and every call raises its
// works, the most profitable candidate, whichever the draw picked first.
TEST_F(FactoryConstructionTest, WithoutAFreeProvinceEveryCandidateFromTheDrawnOneOnRaisesAStandingOne)
{
  CCountry& egt = Country();
  CProvinceEconomy& seven = CCurrentGameState::GetInstance()->GetProvince(7)->GetProvinceEconomy();
  CEconomyBuildingTemplate* centrifuge = Templates().FindTemplate("centrifuge_works");
  seven.ConstructBuilding(centrifuge);
  ASSERT_NE(seven.GetEconomyBuilding(), nullptr);
  seven.GetEconomyBuilding()->SetInProgress(false);
  for (int32_t call = 0; call < 10; ++call)
  {
    SetBudget(CFixedPoint(5000));
    egt.AutoConstructFactories();
    const auto orders = Orders();
    ASSERT_FALSE(orders.empty()) << "call " << call;
    EXPECT_EQ(orders.back()->GetTemplateIndex(), centrifuge->GetIndex()) << "call " << call;
    EXPECT_EQ(orders.back()->GetProvince(), 7) << "call " << call;
    for (const auto& order : orders)
    {
      const CEconomyBuilding* standing =
          CCurrentGameState::GetInstance()->GetProvince(order->GetProvince())->GetProvinceEconomy().GetEconomyBuilding();
      ASSERT_NE(standing, nullptr) << "call " << call;
      EXPECT_EQ(standing->GetTemplateIndex(), order->GetTemplateIndex()) << "an upgrade of the template that stands";
    }
  }
  seven.GetEconomyBuilding()->SetInProgress(true);
  SetBudget(CFixedPoint(5000));
  egt.AutoConstructFactories();
  for (const auto& order : Orders())
    EXPECT_NE(order->GetProvince(), 7) << "a building under construction is not raised";
}

TEST_F(FactoryConstructionTest, TheOrderRunsOnlyFromTheHostAndStartsTheFactoryPaidFromTheBudget)
{
  CCountry& egt = Country();
  SetBudget(CFixedPoint(5000));
  egt.AutoConstructFactories();
  auto orders = Orders();
  ASSERT_EQ(orders.size(), 1u);
  const CConstructEconomyBuildingCommand& order = *orders.front();
  EXPECT_FALSE(IsValidFrom(order, 7)) << "a player's machine acts for no computer country";
  const CEconomyBuildingTemplate& chosen = *Templates().GetTemplate(order.GetTemplateIndex());
  ASSERT_TRUE(RunFrom(order, CSession::FIRST_MACHINE_ID));
  const CEconomyBuilding* started =
      CCurrentGameState::GetInstance()->GetProvince(7)->GetProvinceEconomy().GetEconomyBuilding();
  ASSERT_NE(started, nullptr);
  EXPECT_TRUE(started->IsInProgress());
  EXPECT_EQ(started->GetTemplate(), &chosen);
  EXPECT_NE(egt.FindEconomyConstruction(*started), nullptr);
  EXPECT_EQ(CConstructionBudget::Get(egt.GetCountryTag().GetIndex()),
            CFixedPoint(5000) - chosen.GetInitialCost(egt, CInvestmentInitialCost::MONEY));
}
} // namespace

namespace
{
class CRecordingEconomyView : public CEconomyViewObserver
{
public:
  void RequestRefresh() override { ++refreshes; }
  bool IsOpen() const override { return open; }
  void ShowRegion(const CRegion& region) override { shown.push_back(&region); }

  int32_t refreshes = 0;
  bool open = true;
  std::vector<const CRegion*> shown;
};

std::string Variable(const CMessage& message, const char* key)
{
  for (const STextVariable& variable : message.GetTextVariables())
    if (variable.key == CString(key))
      return variable.value.GetCharPtr();
  return "(none)";
}

// Played by the local player who leaves the economy to the computer: each order is told as a message, and an
// open economy view refreshes and shows the new factory's region while the player's view automation is on.
TEST_F(FactoryConstructionTest, TheLocalPlayerHearsOfEachOrderAndTheOpenEconomyViewShowsTheRegion)
{
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  CCountry& egt = Country();
  CMessageHandler& messages = CMessageHandler::Get();
  CRecordingEconomyView view;
  CEconomyViewObserver::Set(&view);
  messages.ClearHandledMessages();
  SetBudget(CFixedPoint(5000));
  egt.AutoConstructFactories();
  EXPECT_EQ(Orders().size(), 1u);
  EXPECT_TRUE(messages.GetHandledMessages().empty()) << "a computer country tells nobody";
  EXPECT_EQ(view.refreshes, 0);

  state.SetController(egt.GetCountryTag(), 1);
  state.GetLocalPlayer().SetAutomation(CPlayer::AUTOMATION_ECONOMY, 1);
  egt.AutoConstructFactories();
  const auto orders = Orders();
  ASSERT_EQ(orders.size(), 1u);
  const CEconomyBuildingTemplate& chosen = *Templates().GetTemplate(orders.front()->GetTemplateIndex());
  ASSERT_EQ(messages.GetHandledMessages().size(), 1u);
  const CMessage& told = messages.GetHandledMessages().front();
  EXPECT_EQ(told.GetType(), messages.FindMessageType(CString("ECONOMYAI")));
  const CProvince& seven = *state.GetProvince(7);
  EXPECT_EQ(Variable(told, "PROVINCE"), seven.GetName().GetCharPtr());
  EXPECT_EQ(Variable(told, "TYPE"), chosen.GetName().GetCharPtr());
  EXPECT_EQ(Variable(told, "PROFIT"), CString(chosen.EstimateProfit(), 2).GetCharPtr());
  CTorDate done = state.GetCurrentDate();
  done.AddDays(chosen.GetBuildTime(egt));
  EXPECT_EQ(Variable(told, "DATE"), done.ToLongText().GetCharPtr());
  EXPECT_EQ(view.refreshes, 1);
  ASSERT_EQ(view.shown.size(), 1u);
  EXPECT_EQ(view.shown.front(), seven.GetRegions().front());

  view.open = false;
  CProvinceEconomy& economy = state.GetProvince(7)->GetProvinceEconomy();
  economy.ConstructBuilding(Templates().FindTemplate("centrifuge_works"));
  economy.GetEconomyBuilding()->SetInProgress(false);
  messages.ClearHandledMessages();
  egt.AutoConstructFactories();
  EXPECT_FALSE(Orders().empty());
  const CMessageType* upgrade = messages.FindMessageType(CString("ECONOMYAIUPGRADE"));
  bool heard = false;
  for (const CMessage& message : messages.GetHandledMessages())
    if (message.GetType() == upgrade && Variable(message, "TYPE") == Templates().FindTemplate("centrifuge_works")->GetName().GetCharPtr())
    {
      heard = true;
      EXPECT_EQ(Variable(message, "LEVEL"), CString(economy.GetEconomyBuilding()->GetCurrent(), 0).GetCharPtr());
    }
  EXPECT_TRUE(heard) << "the upgrade of the works is told";
  EXPECT_EQ(view.shown.size(), 1u) << "a closed view shows nothing";
  CEconomyViewObserver::Set(nullptr);
}
} // namespace

namespace
{
// A month of infrastructure spending raises levels a little each day: a game saved then and loaded runs its next
// day (a new month's) to the same bytes as the game that kept running.
TEST_F(FactoryConstructionTest, AGameSavedAfterAMonthOfInfrastructureSpendingRunsOnAsTheUnbrokenGame)
{
  ASSERT_TRUE(m_Game->AdvanceDays(30));
  m_Game->RunFrame(0.0f);
  const std::string saved = SaveBody(false);
  ASSERT_TRUE(m_Game->AdvanceDays(1));
  m_Game->RunFrame(0.0f);
  const std::string unbroken = SaveBody(false);
  Start();
  ASSERT_TRUE(LoadBody(saved, false));
  ASSERT_TRUE(m_Game->AdvanceDays(1));
  m_Game->RunFrame(0.0f);
  EXPECT_EQ(FirstDifference(unbroken, SaveBody(false)), "");
}
} // namespace
