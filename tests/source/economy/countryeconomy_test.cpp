// A country's economy over its controlled provinces in a game of the sample world: the day's balances its
// accounts give, the spies it may send, its factories' goods, building repairs and the sliders' locks.
#include "economy/countryeconomy.h"

#include "config/defines.h"
#include "country/country.h"
#include "economy/building.h"
#include "economy/distributionsetting.h"
#include "economy/goodspool.h"
#include "economy/provinceeconomy.h"
#include "province/province.h"
#include "source/state/headlessfixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
class CountryEconomyTest : public HeadlessTest
{
protected:
  // The countries that control land, in table order.
  static std::vector<CCountry*> LandedCountries(const CCurrentGameState& state)
  {
    std::vector<CCountry*> landed;
    for (CCountry* country : state.GetCountries())
      if (country->GetNumberOfControlledProvinces() > 0)
        landed.push_back(country);
    return landed;
  }
};
} // namespace

// The day's money balance is the accounts' sum, no longer 0, and moves as the days go; the balance windows the AI
// and the top bar average take the day's money and supply balances as the accounts give them.
TEST_F(CountryEconomyTest, EveryLandedCountrysDailyBalancesComeFromItsAccountsAndChangeDayByDay)
{
  CHeadlessGame& game = Start();
  CCurrentGameState& state = game.GetGameState();
  const std::vector<CCountry*> landed = LandedCountries(state);
  ASSERT_FALSE(landed.empty());
  std::vector<std::set<int32_t>> money(landed.size());
  for (int32_t day = 0; day < 6; ++day)
  {
    ASSERT_TRUE(game.AdvanceDays(1));
    for (size_t index = 0; index < landed.size(); ++index)
    {
      const CCountry& country = *landed[index];
      const CFixedPoint balance = country.GetDailyBalance(GOODS_MONEY);
      EXPECT_EQ(balance, country.GetDailyIncome(GOODS_MONEY) - country.GetDailyExpense(GOODS_MONEY));
      money[index].insert(balance.GetRaw());
      const CFixedPoint supplies = country.GetDailyBalance(GOODS_SUPPLIES);
      EXPECT_LE(landed[index]->GetSupplyBalanceWindow().minimum, supplies);
      EXPECT_GE(landed[index]->GetSupplyBalanceWindow().maximum, supplies);
      // Today's figures lie inside the window the day widened.
      const SBalanceWindow& window = landed[index]->GetMoneyBalanceWindow();
      EXPECT_LE(window.minimum, balance) << country.GetCountryTag().GetTag();
      EXPECT_GE(window.maximum, balance) << country.GetCountryTag().GetTag();
    }
  }
  int32_t moving = 0;
  for (size_t index = 0; index < landed.size(); ++index)
  {
    EXPECT_NE(money[index], std::set<int32_t>{0}) << landed[index]->GetCountryTag().GetTag() << " earns nothing";
    moving += money[index].size() > 2 ? 1 : 0;
  }
  EXPECT_GT(moving, 0) << "no country's money balance moved in six days";
}

// Only provinces with a factory count towards the country's goods and its factory count, in its controlled list.
TEST_F(CountryEconomyTest, FactoriesGoodsAndCountAreThoseOfTheControlledProvincesWithAFactory)
{
  CHeadlessGame& game = Start();
  CCurrentGameState& state = game.GetGameState();
  ASSERT_TRUE(game.AdvanceDays(1));
  int32_t withFactories = 0;
  for (CCountry* country : LandedCountries(state))
  {
    int32_t factories = 0;
    for (const int32_t id : country->GetControlledProvinces())
      factories += state.GetProvince(id)->GetProvinceEconomy().GetEconomyBuilding() != nullptr ? 1 : 0;
    EXPECT_EQ(CountProvincesWithEconomyBuilding(*country), factories) << country->GetCountryTag().GetTag();
    withFactories += factories > 0 ? 1 : 0;
    if (factories == 0)
      for (int32_t goods = 0; goods < 4; ++goods)
        EXPECT_EQ(GetGoodsProduction(*country, goods), CFixedPoint()) << "no factory, whatever its deposits make";
  }
  ASSERT_GT(withFactories, 0);
  EXPECT_EQ(GetGoodsProduction(*LandedCountries(state).front(), -1), CFixedPoint());
}

// The spies a country may send are those of the stock it draws on: a government in exile's own stockpile,
// even while it still has an acting capital.
TEST_F(CountryEconomyTest, AGovernmentInExilesFreeSpiesComeFromItsOwnStockpile)
{
  CHeadlessGame& game = Start();
  CCountry& country = *LandedCountries(game.GetGameState()).front();
  ASSERT_NE(country.GetActingCapitalLocation(), nullptr);
  country.GetActingCapitalLocation()->GetPool().Set(GOODS_SPIES, CFixedPoint::FromRaw(7900));
  country.GetStockpile().Set(GOODS_SPIES, CFixedPoint(3));
  EXPECT_EQ(GetFreeSpies(country), CFixedPoint::FromRaw(7900));
  EXPECT_EQ(country.GetNumberOfFreeSpies(), 7);
  country.SetGovernmentInExile(true);
  EXPECT_EQ(GetFreeSpies(country), CFixedPoint(3));
  EXPECT_EQ(country.GetNumberOfFreeSpies(), 3);
  country.SetGovernmentInExile(false);
}

// A repair takes back the share of each building's damage over the days a repair takes, never past the built
// level; a lock is kept only for a slider of the table.
TEST_F(CountryEconomyTest, RepairsTakeBackAShareOfTheDamageAndLocksStayWithinTheSliders)
{
  CHeadlessGame& game = Start();
  CCurrentGameState& state = game.GetGameState();
  CCountry& country = *LandedCountries(state).front();
  CProvinceBuilding* damaged = nullptr;
  for (const int32_t id : country.GetControlledProvinces())
    for (const std::unique_ptr<CProvinceBuilding>& building : state.GetProvince(id)->GetBuildings())
      if (damaged == nullptr && building != nullptr && building->GetMax() >= CFixedPoint(2))
        damaged = building.get();
  ASSERT_NE(damaged, nullptr) << "a building of two levels or more";
  const CFixedPoint built = damaged->GetMax();
  const CFixedPoint time = GetDefine(DEFINE_ECONOMY_INFRA_DAMAGE_TIME);
  ASSERT_GT(time, CFixedPoint());
  damaged->SetLevels(built, built - CFixedPoint(2));
  RepairBuildingDamage(country, CFixedPoint());
  EXPECT_EQ(damaged->GetCurrent(), built - CFixedPoint(2)) << "no share, no repair";
  RepairBuildingDamage(country, CFixedPoint(1));
  EXPECT_EQ(damaged->GetCurrent(), built - (CFixedPoint(2) - CFixedPoint(2) / time));
  RepairBuildingDamage(country, time * 5);
  EXPECT_EQ(damaged->GetCurrent(), built) << "a share beyond the damage repairs it whole";

  const std::vector<int32_t> locks = country.GetSliderLocks();
  ASSERT_FALSE(locks.empty());
  const int32_t last = static_cast<int32_t>(locks.size()) - 1;
  SetSliderLocked(country, last, true);
  EXPECT_TRUE(IsSliderLocked(country, last));
  SetSliderLocked(country, last + 1, true);
  SetSliderLocked(country, -1, true);
  EXPECT_FALSE(IsSliderLocked(country, last + 1));
  EXPECT_FALSE(IsSliderLocked(country, -1));
  std::vector<int32_t> expected = locks;
  expected.back() = 1;
  EXPECT_EQ(country.GetSliderLocks(), expected);
  SetSliderLocked(country, last, false);
  EXPECT_FALSE(IsSliderLocked(country, last));
}

// The infrastructure slider pays the controlled provinces' upkeep first, then repairs, then improves; short of the
// upkeep, every building decays.
TEST_F(CountryEconomyTest, InfrastructureMoneyPaysUpkeepThenRepairsThenImprovementAndTooLittleLetsBuildingsDecay)
{
  CHeadlessGame& game = Start();
  CCurrentGameState& state = game.GetGameState();
  CCountry& country = *LandedCountries(state).front();
  CProvinceBuilding* damaged = nullptr;
  std::vector<CProvinceBuilding*> buildings;
  for (const int32_t id : country.GetControlledProvinces())
  {
    const CProvince& province = *state.GetProvince(id);
    for (const std::unique_ptr<CProvinceBuilding>& building : province.GetBuildings())
      if (building != nullptr)
      {
        buildings.push_back(building.get());
        if (damaged == nullptr && building->GetMax() >= CFixedPoint(2) &&
            building.get() != province.GetInfrastructureBuilding())
          damaged = building.get();
      }
  }
  ASSERT_NE(damaged, nullptr) << "a building of two levels or more besides the infrastructure";
  const CFixedPoint built = damaged->GetMax();
  const auto restore = [&]()
  {
    for (CProvinceBuilding* building : buildings)
      building->SetLevels(building->GetMax(), building->GetMax());
    damaged->SetLevels(built, built - CFixedPoint(2));
  };
  // The sample buildings cost too little for a day's repair to reach a thousandth: 360 times dearer.
  country.GetGlobalModifier().GetFlexibleModifier().AddValue(CString("country_buildingcost_modifier"), CFixedPoint(359));
  auto& slider = dynamic_cast<CDistributeInfrastructure&>(country.GetSlider(CDistributionSetting::INFRASTRUCTURE));
  slider.SetPercentage(CDistributionSetting::FULL_SHARE);
  restore();
  const auto spend = [&](int64_t money)
  {
    country.SetAvailableBudget(CFixedPoint::FromRaw(static_cast<int32_t>(money)));
    slider.Spend(CFixedPoint64(), false);
  };
  spend(0);
  const int64_t upkeep = slider.GetNeeded().ToFixedPoint().GetRaw();
  // The need is the sum of each controlled province's own upkeep, at the dearer price.
  CFixedPoint64 provinces;
  for (const int32_t id : country.GetControlledProvinces())
    provinces += CFixedPoint64::FromFixedPoint(state.GetProvince(id)->CalcUpkeep());
  EXPECT_EQ(upkeep, provinces.ToFixedPoint().GetRaw());
  const int64_t repairs = slider.GetRepairNeed().ToFixedPoint().GetRaw();
  ASSERT_GT(repairs, 0);
  EXPECT_EQ(slider.GetDamagedBuildings(), 1);
  const int64_t days = std::max(1, country.GetBuildingBuildTime(damaged->GetBuilding()));

  struct SCase
  {
    const char* name;
    int64_t money;
    int64_t repaired;
    int64_t improvement;
  };
  const SCase cases[] = {
      {"exactly the upkeep: nothing repaired, nothing improved", upkeep, 0, 0},
      {"20 beyond the repairs: a full day's repair and 20 to improvement", upkeep + repairs + 20, 1000 / days, 20},
      {"a quarter of the repairs: a quarter of a day's repair", upkeep + repairs / 4,
       (repairs / 4 * 1000 / repairs) / days, 0},
  };
  for (const SCase& c : cases)
  {
    restore();
    spend(c.money);
    EXPECT_EQ(slider.GetTodaysMoney(), CFixedPoint::FromRaw(static_cast<int32_t>(c.money))) << c.name;
    EXPECT_EQ(damaged->GetCurrent().GetRaw(), (built - CFixedPoint(2)).GetRaw() + c.repaired) << c.name;
    EXPECT_EQ(slider.GetImprovement(), CFixedPoint::FromRaw(static_cast<int32_t>(c.improvement))) << c.name;
  }

  // Half the upkeep: every building loses half of its level over INFRA_DAMAGE_TIME days.
  ASSERT_GT(upkeep, 1);
  restore();
  const int64_t time = GetDefine(DEFINE_ECONOMY_INFRA_DAMAGE_TIME).GetRaw();
  const int64_t shortfall = (upkeep - upkeep / 2) * 1000 / upkeep;
  std::vector<int64_t> expected;
  for (const CProvinceBuilding* building : buildings)
  {
    const int64_t current = building->GetCurrent().GetRaw();
    expected.push_back(std::max<int64_t>(0, current - current * shortfall / 1000 * 1000 / time));
  }
  spend(upkeep / 2);
  for (size_t index = 0; index < buildings.size(); ++index)
    EXPECT_EQ(buildings[index]->GetCurrent().GetRaw(), expected[index]) << index;
  EXPECT_EQ(slider.GetImprovement(), CFixedPoint());
}
