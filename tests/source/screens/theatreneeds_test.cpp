// The orders that cover a theatre headquarters' needs on the sample world: how each round picks its types by score,
// how many orders of how many units it posts, the division it composes, and where the manpower budget stops it.
// The posted commands are run as every machine runs them and read back from the queue.
#include "screens/country/theatreneeds.h"

#include "commands/productioncommands.h"
#include "country/country.h"
#include "economy/construction.h"
#include "net/session.h"
#include "source/state/headlessfixture.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The sample world running, LKL played on this machine; one of its units stands for the theatre headquarters.
class TheatreNeedsTest : public HeadlessTest
{
protected:
  void SetUp() override
  {
    HeadlessTest::SetUp();
    CHeadlessGame& game = Start();
    m_Host = game.GetSession().GetMachineId();
    game.RecordPlayers({{"Ann", m_Host, "LKL"}});
    ASSERT_FALSE(Country().GetUnits().IsEmpty());
    // Armour comes with its doctrine.
    const CTechnology* armour = CTechnologyDataBase::GetInstance()->GetTechnology("armour_doctrine");
    ASSERT_NE(armour, nullptr);
    Country().GetTechnologyStatus().ApplyLevel(*armour, CFixedPoint(1));
    m_Headquarters = Country().GetUnits().GetHeadData();
    for (const char* key : {"infantry_brigade", "armor_brigade", "fighter", "destroyer"})
    {
      const CSubUnitDefinition* type = GetSubUnitDataBase()->GetSubUnit(key);
      ASSERT_NE(type, nullptr) << key;
      ASSERT_TRUE(type->IsBuildable() && Country().GetTechnologyStatus().IsUnitAvailable(*type)) << key;
    }
  }

  static CCountry& Country() { return *CCountryTag::Find("LKL").GetCountry(); }
  static size_t Index(const char* key) { return static_cast<size_t>(GetSubUnitDataBase()->GetSubUnit(key)->GetIndex()); }
  static std::vector<int32_t> Needs(const std::map<std::string, int32_t>& wanted)
  {
    std::vector<int32_t> needs(static_cast<size_t>(GetSubUnitDataBase()->GetCount()), 0);
    for (const auto& [key, count] : wanted)
      needs[Index(key.c_str())] = count;
    return needs;
  }

  // The orders of a click, run as every machine runs them: each as "<size> x <brigade keys>", in posting order.
  std::vector<std::string> Click(std::vector<int32_t>& needs, CFixedPoint budget, std::vector<int32_t> draws = {})
  {
    std::vector<std::unique_ptr<CCommand>> posted;
    CTheatreNeedsOrders orders(Country(), *m_Headquarters, budget,
                               [&posted](std::unique_ptr<CCommand> command) { posted.push_back(std::move(command)); });
    size_t next = 0;
    // Past the given values every draw is 0: the score is the need's alone.
    const auto draw = [&draws, &next] { return next < draws.size() ? draws[next++] : 0; };
    for (int32_t round = 0; round < 100 && orders.BuildRound(needs, draw); ++round)
    {
    }
    std::vector<std::string> shown;
    for (std::unique_ptr<CCommand>& command : posted)
    {
      auto* order = dynamic_cast<CConstructUnitCommand*>(command.get());
      if (order == nullptr)
      {
        shown.emplace_back("not an order");
        continue;
      }
      order->SetSenderMachineId(m_Host);
      EXPECT_TRUE(order->IsValid());
      const CID item = order->GetItemId();
      order->Execute();
      const auto* construction = dynamic_cast<CConstruction*>(IdRegistry::Find(item));
      const CMilitaryConstruction* military =
          construction != nullptr ? const_cast<CConstruction*>(construction)->GetMilitary() : nullptr;
      if (military == nullptr)
      {
        shown.emplace_back("not queued");
        continue;
      }
      EXPECT_EQ(military->GetTarget(), m_Headquarters->GetId()) << "bound for the headquarters";
      std::string text = std::to_string(construction->GetSize()) + " x";
      for (const auto& brigade : military->GetBrigades())
        text += std::string(" ") + brigade->GetType()->GetKey().GetCharPtr();
      shown.push_back(text);
    }
    return shown;
  }

  int32_t m_Host = 0;
  const CUnit* m_Headquarters = nullptr;
};
} // namespace

TEST_F(TheatreNeedsTest, EachClickOrdersTheSquareRootOfANeedAtATimeAndComposesADivisionAboveTwoLandBrigades)
{
  const CFixedPoint plenty(100000);
  struct SCase
  {
    const char* name;
    std::map<std::string, int32_t> needs;
    std::vector<int32_t> draws;
    std::vector<std::string> orders;
    std::map<std::string, int32_t> left;
  };
  const std::vector<SCase> cases = {
      {"nine fighters: three orders of three", {{"fighter", 9}}, {}, {"3 x fighter", "3 x fighter", "3 x fighter"}, {}},
      {"one fighter: one order of one", {{"fighter", 1}}, {}, {"1 x fighter"}, {}},
      {"two land brigades: no division, single orders",
       {{"infantry_brigade", 2}},
       {},
       {"1 x infantry_brigade", "1 x infantry_brigade"},
       {}},
      {"a division led by the armour, filled with infantry, then the rest one by one",
       {{"armor_brigade", 4}, {"infantry_brigade", 2}},
       {},
       {"1 x armor_brigade armor_brigade armor_brigade infantry_brigade", "1 x armor_brigade",
        "1 x infantry_brigade"},
       {}},
      // 1 × 5000 + (-5 mod 11) × 1000 = 0: never chosen, so air goes on to the naval types; the next round's
      // draw for the fighter scores 0 again, and no naval need is left.
      {"an air type scored at 0 hands the round to the naval types",
       {{"fighter", 1}, {"destroyer", 1}},
       {-5, 0, -5},
       {"1 x destroyer"},
       {{"fighter", 1}}},
      {"a land type scored below 0 ends the click", {{"infantry_brigade", 1}}, {-6}, {}, {{"infantry_brigade", 1}}},
      {"negative needs order nothing", {{"infantry_brigade", -3}, {"fighter", -9}}, {}, {},
       {{"infantry_brigade", -3}, {"fighter", -9}}},
  };
  for (const SCase& c : cases)
  {
    std::vector<int32_t> needs = Needs(c.needs);
    EXPECT_EQ(Click(needs, plenty, c.draws), c.orders) << c.name;
    EXPECT_EQ(needs, Needs(c.left)) << c.name;
  }
}

TEST_F(TheatreNeedsTest, TheBudgetStopsTheClickAtTheFirstOrderThatWouldTakeItBelowZero)
{
  const CFixedPoint infantry = Country().GetBuildCostMP(GetSubUnitDataBase()->GetSubUnit("infantry_brigade"), false);
  ASSERT_GT(infantry, CFixedPoint());
  // Below three land brigades no division is composed: two single orders, the budget for one.
  std::vector<int32_t> land = Needs({{"infantry_brigade", 2}});
  EXPECT_EQ(Click(land, infantry), (std::vector<std::string>{"1 x infantry_brigade"}));
  EXPECT_EQ(land[Index("infantry_brigade")], 1) << "the refused order leaves its need";

  // A division of four costs four brigades' men: with three, nothing is posted, and the brigades it took stay taken.
  std::vector<int32_t> division = Needs({{"infantry_brigade", 4}});
  EXPECT_TRUE(Click(division, infantry * 3).empty());
  EXPECT_EQ(division, Needs({}));

  // Fighters cost no men: an empty budget still orders them.
  ASSERT_EQ(Country().GetBuildCostMP(GetSubUnitDataBase()->GetSubUnit("fighter"), false), CFixedPoint());
  std::vector<int32_t> fighters = Needs({{"fighter", 4}});
  EXPECT_EQ(Click(fighters, CFixedPoint()), (std::vector<std::string>{"2 x fighter", "2 x fighter"}));
}

TEST_F(TheatreNeedsTest, AHeadquartersWhoseTableDoesNotHoldOneCountPerTypeLeavesTheNeedsAsTheyWere)
{
  // A division keeps no force table.
  const CUnit* division = nullptr;
  for (const CUnit* unit : Country().GetUnits())
    if (unit->GetUnitKind() == CUnit::KIND_DIVISION && division == nullptr)
      division = unit;
  ASSERT_NE(division, nullptr);
  ASSERT_TRUE(division->GetForceTables().deficit.empty());
  std::vector<int32_t> needs = Needs({{"fighter", 7}});
  EXPECT_FALSE(ComputeRemainingNeeds(Country(), *division, needs));
  EXPECT_EQ(needs, Needs({{"fighter", 7}}));
  // A round on a list of another length orders nothing.
  std::vector<int32_t> shorter(2, 5);
  EXPECT_TRUE(Click(shorter, CFixedPoint(100000)).empty());
  EXPECT_EQ(shorter, std::vector<int32_t>(2, 5));
}

TEST(TheatreNeedsRootTest, TheIntegerSquareRootIsNeverBelowOne)
{
  const std::vector<std::pair<int32_t, int32_t>> roots = {{-4, 1}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 2},
                                                          {8, 2},  {9, 3}, {10, 3}, {99, 9}, {100, 10},
                                                          {2147483647, 46340}};
  for (const auto& [n, root] : roots)
    EXPECT_EQ(CTheatreNeedsOrders::IntegerSquareRoot(n), root) << n;
}

// The client, playing LKL, clicks "build" for needs of fighters and infantry: the orders are commands, so both
// machines queue the same items under the same ids, and the days stay equal.
TEST_F(TwoMachineTest, ANeedsClickOnTheClientQueuesTheSameOrdersOnBothMachines)
{
  constexpr int32_t DAYS = 2;
  const auto record = [](SMachineReport& report)
  {
    std::string queue;
    for (const CConstruction* item : CCountryTag::Find("LKL").GetCountry()->GetConstructions())
      queue += std::to_string(item->GetId().GetNumber()) + "/" + std::to_string(item->GetSize()) + " ";
    report.notes["LKL"] = queue;
  };
  const MachineScript host = [&record](CHeadlessGame& game, SMachineReport& report)
  {
    PlayRecordedDays(game, report, DAYS);
    record(report);
  };
  const MachineScript client = [&record](CHeadlessGame& game, SMachineReport& report)
  {
    PlayRecordedDays(game, report, DAYS, [&game, &report](int32_t day)
    {
      if (day != 1)
        return;
      const CCountry& country = *CCountryTag::Find("LKL").GetCountry();
      CSession& session = game.GetSession();
      std::vector<int32_t> needs(static_cast<size_t>(GetSubUnitDataBase()->GetCount()), 0);
      needs[static_cast<size_t>(GetSubUnitDataBase()->GetSubUnit("fighter")->GetIndex())] = 4;
      needs[static_cast<size_t>(GetSubUnitDataBase()->GetSubUnit("infantry_brigade")->GetIndex())] = 2;
      int32_t posted = 0;
      CTheatreNeedsOrders orders(country, *country.GetUnits().GetHeadData(), country.GetManpower(),
                                 [&session, &posted](std::unique_ptr<CCommand> command)
                                 {
                                   ++posted;
                                   session.PostCommand(std::move(command));
                                 });
      int32_t seed = 11;
      orders.BuildForNeeds(needs, [&seed] { return seed++; });
      report.notes["posted"] = std::to_string(posted);
    });
    record(report);
  };
  const SRun run = RunTwoMachines(host, client);
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  EXPECT_NE(Note(run.client, "posted"), "0");
  EXPECT_EQ(Note(run.host, "LKL"), Note(run.client, "LKL"));
  EXPECT_NE(Note(run.host, "LKL"), "");
}
