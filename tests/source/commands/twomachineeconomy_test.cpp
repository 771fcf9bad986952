// The building, economy, convoy (opened, changed and cancelled) and conquest commands between the two machines of a network game: the client
// orders for its own country and the host hands a province over; both machines end with the same country and province state
// and equal days, and the client's orders for the host's country run nowhere.
#include "commands/buildingcommands.h"
#include "commands/convoycommands.h"
#include "commands/economycommands.h"
#include "commands/militiacommands.h"
#include "commands/provincecommands.h"
#include "country/constructionbudget.h"
#include "country/country.h"
#include "economy/building.h"
#include "economy/construction.h"
#include "economy/convoy.h"
#include "economy/countrygdp.h"
#include "economy/distributionsetting.h"
#include "economy/economybuilding.h"
#include "economy/economybuildings.h"
#include "economy/goodspool.h"
#include "economy/provinceeconomy.h"
#include "politics/ideology.h"
#include "province/guerrillasupport.h"
#include "province/province.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "source/state/headlessfixture.h"
#include "state/currentgamestate.h"
#include "support/freeleaders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
CCountryTag Tag(const char* letters) { return CCountryTag::Find(letters); }

// What the commands change, on one line: LKL's and WMA's, Fenwick's plant and the provinces' owners.
std::string EconomyState(const CCurrentGameState& state)
{
  std::string text;
  for (const char* letters : {"LKL", "WMA"})
  {
    const CCountry& country = *Tag(letters).GetCountry();
    text += std::string(letters) + ": queue";
    for (const CConstruction* item : country.GetConstructions())
      if (item->IsBuilding())
        text += " " + std::to_string(item->GetSize()) + "@" +
                (item->GetProvince() != nullptr ? std::to_string(item->GetProvince()->GetId()) : "-");
    text += " sliders";
    for (int32_t index = 0; index < CDistributionSetting::KIND_COUNT; ++index)
      text += " " + std::to_string(country.GetSlider(static_cast<CDistributionSetting::EKind>(index)).GetPercentage().GetRaw());
    text += " stock " + std::to_string(country.GetStockTarget(GOODS_SUPPLIES).GetRaw()) + "/" +
            std::to_string(country.GetStockTarget(GOODS_FUEL).GetRaw());
    const CCountryGDP& gdp = country.GetGDP();
    text += std::string(" finance ") + (gdp.IsExtraIncomeOn() ? "y" : "n") + (gdp.IsNuclearPurchaseOn() ? "y" : "n") +
            (gdp.IsSatellitePurchaseOn() ? "y" : "n");
    text += " satellites " + std::to_string(country.GetPool().Get(7).GetRaw());
    text += " spare " + std::to_string(country.GetConvoys()) + "/" + std::to_string(country.GetEscorts()) + " convoys";
    for (const std::unique_ptr<CConvoy>& convoy : country.GetConvoyList())
    {
      text += " " + std::to_string(convoy->GetId()) + ":" + std::to_string(convoy->GetStartProvince()) + ">" +
              std::to_string(convoy->GetEndProvince()) + "/" + std::to_string(convoy->GetTransports()) + "/" +
              std::to_string(convoy->GetEscorts()) + "/";
      for (int32_t goods = 0; goods < GOODS_COUNT; ++goods)
        text += convoy->CarriesGoods(goods) ? "1" : "0";
    }
    text += " | ";
  }
  const CEconomyBuilding* plant = state.GetProvince(4)->GetProvinceEconomy().GetEconomyBuilding();
  text += std::string("Fenwick plant ") + (plant == nullptr ? "none" : plant->IsSuspended() ? "suspended" : "working");
  const CEconomyBuilding* millford = state.GetProvince(5)->GetProvinceEconomy().GetEconomyBuilding();
  text += std::string(" | Millford ") + (millford == nullptr ? "none" : millford->GetTemplate()->GetKey().GetCharPtr()) +
          (millford != nullptr && millford->IsInProgress() ? " building" : "");
  for (const CConstruction* item : Tag("LKL").GetCountry()->GetConstructions())
    if (item->IsEconomyBuilding())
      text += " item " + std::to_string(item->GetSize());
  text += " budget " + std::to_string(CConstructionBudget::Get(Tag("LKL").GetIndex()).GetRaw());
  text += " | owners";
  for (int32_t id = 1; id <= 9; ++id)
    text += std::string(" ") + state.GetProvince(id)->GetOwner().GetTag();
  return text;
}
} // namespace

TEST_F(TwoMachineTest, BuildingEconomyAndConquestCommandsChangeBothMachinesAlike)
{
  constexpr int32_t DAYS = 3;
  const auto play = [](bool isHost)
  {
    return [isHost](CHeadlessGame& game, SMachineReport& report)
    {
      // Spare ships for the convoy, and no automatic upkeep of convoys that would move them meanwhile, alike on both
      // machines before the first hour.
      Tag("LKL").GetCountry()->SetConvoys(10);
      Tag("LKL").GetCountry()->SetEscorts(3);
      for (const int32_t automation : {AUTOMATION_MAINTAIN_CONVOYS, AUTOMATION_SUPPLY_CONVOYS, AUTOMATION_RESOURCE_CONVOYS})
        Tag("LKL").GetCountry()->SetAutomation(automation, false);
      PlayRecordedDays(game, report, DAYS, [&game, &report, isHost](int32_t day)
      {
        report.lines.push_back(EconomyState(game.GetGameState()));
        CSession& session = game.GetSession();
        if (day == 2 && !isHost)
        {
          const std::vector<std::unique_ptr<CConvoy>>& convoys = Tag("LKL").GetCountry()->GetConvoyList();
          if (convoys.empty())
            return report.Fail("no convoy opened");
          if (convoys.size() != 2)
            return report.Fail("the two convoys not opened");
          const CConvoy* convoy = convoys.front().get();
          // The second is cancelled with a transport it was given; a change for it afterwards is refused.
          const CConvoy* cancelled = convoys.back().get();
          session.PostCommand(std::make_unique<CChangeTransportsInConvoyCommand>(cancelled, 1));
          session.PostCommand(std::make_unique<CCancelConvoyCommand>(cancelled));
          session.PostCommand(std::make_unique<CChangeEscortsInConvoyCommand>(cancelled, 1));
          session.PostCommand(std::make_unique<CChangeTransportsInConvoyCommand>(convoy, 4));
          session.PostCommand(std::make_unique<CChangeEscortsInConvoyCommand>(convoy, 2));
          session.PostCommand(std::make_unique<CChangeResourcesInConvoyCommand>(convoy, std::vector<int32_t>{1, 1}));
          // Refused everywhere: more escorts away than the convoy will hold, more transports than are spare.
          session.PostCommand(std::make_unique<CChangeEscortsInConvoyCommand>(convoy, -3));
          session.PostCommand(std::make_unique<CChangeTransportsInConvoyCommand>(convoy, 1000));
          return;
        }
        if (day != 1)
          return;
        if (isHost)
        {
          session.PostCommand(std::make_unique<CConquerProvinceCommand>(6, Tag("WMA")));
          return;
        }
        session.PostCommand(std::make_unique<CCreateConvoyCommand>(3, 5, false));
        session.PostCommand(std::make_unique<CCreateConvoyCommand>(3, 5, false));
        const CBuilding* industry = CBuildingDataBase::GetInstance()->GetBuilding("industry");
        session.PostCommand(std::make_unique<CConstructBuildingCommand>(Tag("LKL"), industry, 3, 2));
        session.PostCommand(std::make_unique<CConstructBuildingCommand>(Tag("LKL"), industry, 3, 1));
        session.PostCommand(std::make_unique<CChangeInvestmentCommand>(Tag("LKL"), 0.25f, 0.1f, 0.0f, 0.2f, 0.15f, 0.3f,
                                                                       0.0f));
        session.PostCommand(std::make_unique<CChangeStockCommand>(Tag("LKL"), 12.3456f, 0.9995f));
        session.PostCommand(std::make_unique<CChangeFinanceCommand>(Tag("LKL"), true, false, true));
        const CEconomyBuildingTemplate* plant =
            CEconomyBuildingTemplateDataBase::GetInstance()->FindTemplate("munitions_plant");
        session.PostCommand(std::make_unique<CSuspendEconomyBuildingCommand>(Tag("LKL"), plant->GetIndex(), 4));
        const CEconomyBuildingTemplate* mill =
            CEconomyBuildingTemplateDataBase::GetInstance()->FindTemplate("textile_mill");
        // From the construction budget, which needs no money at hand.
        session.PostCommand(std::make_unique<CConstructEconomyBuildingCommand>(Tag("LKL"), mill, 5, 1, true));
        // For the host's country and for the host's part: refused everywhere.
        session.PostCommand(std::make_unique<CChangeFinanceCommand>(Tag("WMA"), true, false, false));
        session.PostCommand(std::make_unique<CConstructBuildingCommand>(Tag("WMA"), industry, 1, 1));
        session.PostCommand(std::make_unique<CConstructEconomyBuildingCommand>(Tag("WMA"), mill, 1, 1, false));
        session.PostCommand(std::make_unique<CConquerProvinceCommand>(1, Tag("LKL")));
      });
      report.notes["end"] = EconomyState(game.GetGameState());
    };
  };
  const SRun run = RunTwoMachines(play(true), play(false));
  ASSERT_TRUE(BothRan(run));
  ASSERT_EQ(run.host.days.size(), static_cast<size_t>(DAYS));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  EXPECT_EQ(run.client.lines, run.host.lines);
  ASSERT_EQ(run.host.lines.size(), static_cast<size_t>(DAYS));
  const std::string& end = run.host.lines.back();
  EXPECT_NE(end.find("LKL: queue 3@3 sliders 0 8192 4915 6554 0 9830 3277 stock 12346/1000 finance yny"),
            std::string::npos)
      << end;
  EXPECT_NE(end.find("WMA: queue sliders"), std::string::npos) << "WMA orders nothing: " << end;
  EXPECT_NE(end.find("finance nyy"), std::string::npos) << end;
  // The suspension holds for the day it is given; the next day begins with the plant working, and the money the
  // new game's set-up gives LKL buys its inputs.
  EXPECT_NE(end.find("Fenwick plant working"), std::string::npos) << end;
  // The mill's 50.000 from the budget, which LKL's investment share (focus 2: factories) fed 0.007 meanwhile, of
  // what the units' upkeep among the fixed expenses left.
  EXPECT_NE(end.find("| Millford textile_mill building item 1 budget -49993 |"), std::string::npos) << end;
  EXPECT_NE(run.host.lines.front().find("| Millford none budget 0 |"), std::string::npos) << run.host.lines.front();
  EXPECT_NE(end.find("owners WMA WMA LKL LKL LKL WMA EGT EGT DUN"), std::string::npos) << end;
  // The convoy the client opened, with the transports, escorts and goods it chose; the refused changes left it.
  EXPECT_NE(end.find("spare 6/1 convoys"), std::string::npos) << end;
  EXPECT_NE(end.find(":3>5/4/2/11000000000"), std::string::npos) << end;
  EXPECT_EQ(end.find(":3>5/"), end.rfind(":3>5/")) << "the cancelled one is gone: " << end;
}

namespace
{
// What the other kinds change, as words: LKL's queued ships, its three convoy switches, its supplies, Fenwick's plant
// level and the sums of the building levels of WMA's province 1 and LKL's province 3.
std::vector<std::string> ShipsAndSwitchesState(const CCurrentGameState& state)
{
  const CCountry& lkl = *Tag("LKL").GetCountry();
  std::string ships = "ships";
  for (const CConstruction* item : lkl.GetConstructions())
    if (item->IsConvoy())
      ships += std::string(static_cast<const CConvoyConstruction*>(item)->IsEscort() ? "-e" : "-t") +
               std::to_string(item->GetSize());
  std::string switches;
  for (const int32_t automation : {AUTOMATION_MAINTAIN_CONVOYS, AUTOMATION_SUPPLY_CONVOYS, AUTOMATION_RESOURCE_CONVOYS})
    switches += lkl.GetAutomation(automation) ? "y" : "n";
  const CEconomyBuilding* plant = state.GetProvince(4)->GetProvinceEconomy().GetEconomyBuilding();
  std::vector<std::string> words{ships, switches, std::to_string(lkl.GetPool().Get(GOODS_SUPPLIES).GetRaw()),
                                 plant == nullptr ? std::string("none") : std::to_string(plant->GetCurrent().GetRaw())};
  for (const int32_t id : {1, 3})
  {
    int64_t sum = 0;
    for (const std::unique_ptr<CProvinceBuilding>& record : state.GetProvince(id)->GetBuildings())
      if (record != nullptr)
        sum += record->GetCurrent().GetRaw();
    words.push_back(std::to_string(sum));
  }
  return words;
}

std::string Joined(const std::vector<std::string>& words)
{
  std::string text;
  for (const std::string& word : words)
    text += word + " ";
  return text;
}
} // namespace

TEST_F(TwoMachineTest, ShipOrdersConvoySwitchesStockpilesAndBuildingRemovalsChangeBothMachinesAlike)
{
  constexpr int32_t DAYS = 3;
  const auto play = [](bool isHost)
  {
    return [isHost](CHeadlessGame& game, SMachineReport& report)
    {
      // The units stay unled: whether the AI's leaders take them over before or after an hour depends on when the
      // host waits for the client, and the supplies the units draw with it.
      SetAsideEveryFreeLeader(game.GetGameState().GetCountries());
      // Fenwick's plant below its one level, so that the expansion shows; alike on both machines before the first hour.
      if (CEconomyBuilding* plant = game.GetGameState().GetProvince(4)->GetProvinceEconomy().GetEconomyBuilding())
        plant->SetCurrent(CFixedPoint());
      PlayRecordedDays(game, report, DAYS, [&game, &report, isHost](int32_t day)
      {
        report.lines.push_back(Joined(ShipsAndSwitchesState(game.GetGameState())));
        CSession& session = game.GetSession();
        const CEconomyBuildingTemplate* plant =
            CEconomyBuildingTemplateDataBase::GetInstance()->FindTemplate("munitions_plant");
        if (day == 2 && !isHost)
        {
          session.PostCommand(std::make_unique<CDemolishEconomyBuildingCommand>(Tag("LKL"), plant->GetIndex(), 4));
          return;
        }
        if (day != 1)
          return;
        if (isHost)
        {
          session.PostCommand(std::make_unique<CRemoveAllBuildingsCommand>(1));
          return;
        }
        session.PostCommand(std::make_unique<CConstructConvoyCommand>(Tag("LKL"), false, 2));
        session.PostCommand(std::make_unique<CConstructConvoyCommand>(Tag("LKL"), true, 1));
        session.PostCommand(std::make_unique<CToggleAutoMaintainConvoysCommand>(Tag("LKL")));
        session.PostCommand(std::make_unique<CToggleAutoSupplyConvoysCommand>(Tag("LKL")));
        session.PostCommand(std::make_unique<CToggleAutoResourceConvoysCommand>(Tag("LKL")));
        session.PostCommand(std::make_unique<CChangeResourceCommand>(Tag("LKL"), GOODS_SUPPLIES, CFixedPoint(4321)));
        session.PostCommand(std::make_unique<CExpandEconomyBuildingCommand>(Tag("LKL"), plant->GetIndex(), 4));
        session.PostCommand(std::make_unique<CSubsidizeCommand>(Tag("LKL"), true, 3));
        // Refused everywhere: a category past the goods, the host's country, the host's part.
        session.PostCommand(std::make_unique<CChangeResourceCommand>(Tag("LKL"), 11, CFixedPoint(1)));
        session.PostCommand(std::make_unique<CChangeResourceCommand>(Tag("WMA"), GOODS_SUPPLIES, CFixedPoint(1)));
        session.PostCommand(std::make_unique<CToggleAutoSupplyConvoysCommand>(Tag("WMA")));
        session.PostCommand(std::make_unique<CConstructConvoyCommand>(Tag("WMA"), false, 1));
        session.PostCommand(std::make_unique<CRemoveAllBuildingsCommand>(3));
      });
    };
  };
  const SRun run = RunTwoMachines(play(true), play(false));
  ASSERT_TRUE(BothRan(run));
  ASSERT_EQ(run.host.days.size(), static_cast<size_t>(DAYS));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  EXPECT_EQ(run.client.lines, run.host.lines);
  ASSERT_EQ(run.host.lines.size(), static_cast<size_t>(DAYS));
  // Each line's words: ships, switches, supplies, plant, province 1's levels, province 3's.
  const auto words = [](const std::string& line)
  {
    std::vector<std::string> split;
    std::istringstream in(line);
    for (std::string word; in >> word;)
      split.push_back(word);
    return split;
  };
  const std::vector<std::string> start = words(run.host.lines[0]);
  const std::vector<std::string> next = words(run.host.lines[1]);
  const std::vector<std::string> end = words(run.host.lines[2]);
  ASSERT_EQ(start.size(), 6u);
  ASSERT_EQ(next.size(), 6u);
  ASSERT_EQ(end.size(), 6u);
  EXPECT_EQ(start[0], "ships");
  EXPECT_EQ(next[0], "ships-t2-e1") << "the WMA order runs nowhere";
  for (size_t i = 0; i < 3; ++i)
    EXPECT_NE(start[1][i], next[1][i]) << "switch " << i << " flips once: " << start[1] << " " << next[1];
  // The 4321 set, and what the units of LKL's friends standing in its supply paid for their day's draw from the
  // stocks the new game's set-up gave them.
  EXPECT_EQ(next[2], "4329045");
  ASSERT_NE(start[3], "none");
  EXPECT_EQ(std::stoi(next[3]), std::stoi(start[3]) + 1000) << "expanded by one level";
  EXPECT_EQ(end[3], "none") << "demolished";
  EXPECT_NE(start[4], "0") << "province 1 has buildings to remove";
  EXPECT_EQ(next[4], "0");
  EXPECT_NE(start[5], "0") << "province 3 has buildings the client's removal could take";
  EXPECT_EQ(next[5], start[5]) << "the client's removal runs nowhere";
}

namespace
{
// What the draft, the guerrilla support and the rename change, on one line: LKL's manpower, national unity,
// supplies and money, its militia armies (location and regiments), the guerrilla sender, expiry and modifiers of
// WMA's first province, and the names of provinces 2 and 3.
std::string MilitiaState(const CCurrentGameState& state, int32_t target)
{
  const CCountry& lkl = *Tag("LKL").GetCountry();
  std::string text = "LKL " + std::to_string(lkl.GetManpower().GetRaw()) + " " +
                     std::to_string(lkl.GetNationalUnity().GetRaw()) + " " +
                     std::to_string(lkl.GetPool().Get(GOODS_SUPPLIES).GetRaw()) + " " +
                     std::to_string(lkl.GetPool().Get(GOODS_MONEY).GetRaw()) + " militia";
  for (const CUnit* unit : lkl.GetUnits())
    if (!unit->GetSubUnits().empty() && unit->GetSubUnits().front()->GetDefinition().GetKey() == "militia_brigade")
    {
      text += " " + std::to_string(unit->GetId().GetNumber()) + "@" +
              (unit->GetLocation() != nullptr ? std::to_string(unit->GetLocation()->GetId()) : "-") + ":";
      for (const std::unique_ptr<CSubUnit>& regiment : unit->GetSubUnits())
        text += std::string(regiment->GetName().GetCharPtr()) + "/" +
                std::to_string(regiment->GetManpowerStrength().GetRaw()) + ",";
    }
  const CProvince& province = *state.GetProvince(target);
  text += std::string(" | guerrillas ") + province.GetGuerrillasSender().GetTag() + " " +
          std::to_string(province.GetGuerrillasExpiry().GetHours()) + " " +
          std::to_string(province.GetTimedModifiers().size());
  if (const SGuerrillaSupport* support = CGuerrillaSupport::Find(target))
    text += std::string(" supported ") + (support->ideology != nullptr ? support->ideology->GetKey().GetCharPtr() : "-");
  text += std::string(" | province 2 ") + state.GetProvince(2)->GetName().GetCharPtr() + " | province 3 " +
          state.GetProvince(3)->GetName().GetCharPtr();
  return text;
}
} // namespace

TEST_F(TwoMachineTest, MilitiaDraftsGuerrillaSupportAndRenamesChangeBothMachinesAlike)
{
  constexpr int32_t DAYS = 3;
  const auto play = [](bool isHost)
  {
    return [isHost](CHeadlessGame& game, SMachineReport& report)
    {
      const int32_t home = Tag("LKL").GetCountry()->GetOwnedProvinces().GetHeadData();
      const int32_t target = Tag("WMA").GetCountry()->GetOwnedProvinces().GetHeadData();
      CCountry& lkl = *Tag("LKL").GetCountry();
      lkl.SetManpower(CFixedPoint(20));
      lkl.SetNationalUnity(CFixedPoint(60));
      PlayRecordedDays(game, report, DAYS, [&game, &report, isHost, home, target, &lkl](int32_t day)
      {
        report.lines.push_back(MilitiaState(game.GetGameState(), target));
        if (day != 1)
          return;
        // Enough for one draft and 0.001 short of a second, alike on both machines when the drafts are sent:
        // the day before, LKL's pool took what the day's supply gave it.
        lkl.GetPool().Set(GOODS_SUPPLIES, CFixedPoint::FromRaw(99999));
        CSession& session = game.GetSession();
        if (isHost)
        {
          session.PostCommand(std::make_unique<CChangeProvinceNameCommand>(CString("Saltmarsh"), 2));
          return;
        }
        session.PostCommand(std::make_unique<CDraftMilitiaCommand>(Tag("LKL"), home));
        // Refused or doing nothing everywhere: short of supplies, for the host's country, the host's rename.
        session.PostCommand(std::make_unique<CDraftMilitiaCommand>(Tag("LKL"), home));
        session.PostCommand(std::make_unique<CDraftMilitiaCommand>(Tag("WMA"), target));
        session.PostCommand(std::make_unique<CChangeProvinceNameCommand>(CString("Bo's"), 3));
        session.PostCommand(std::make_unique<CSupportGuerrillasCommand>(Tag("LKL"), target));
      });
    };
  };
  const SRun run = RunTwoMachines(play(true), play(false));
  ASSERT_TRUE(BothRan(run));
  ASSERT_EQ(run.host.days.size(), static_cast<size_t>(DAYS));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  EXPECT_EQ(run.client.lines, run.host.lines);
  ASSERT_EQ(run.host.lines.size(), static_cast<size_t>(DAYS));
  const std::string& start = run.host.lines.front();
  const std::string& end = run.host.lines.back();
  EXPECT_NE(start.find(" militia |"), std::string::npos) << "no militia yet: " << start;
  EXPECT_NE(start.find("| guerrillas --- "), std::string::npos) << start;
  EXPECT_EQ(std::count(end.begin(), end.end(), '@'), 1) << "one army drafted: " << end;
  EXPECT_EQ(std::count(end.begin(), end.end(), ','), 4) << "of four regiments: " << end;
  EXPECT_NE(end.find("| guerrillas LKL "), std::string::npos) << end;
  EXPECT_NE(end.find(" supported "), std::string::npos) << end;
  EXPECT_EQ(end.find(" supported -"), std::string::npos) << "LKL's ruling ideology: " << end;
  EXPECT_NE(end.find("| province 2 Saltmarsh |"), std::string::npos) << end;
  EXPECT_EQ(end.find("Bo's"), std::string::npos) << "the client's rename runs nowhere: " << end;
}
