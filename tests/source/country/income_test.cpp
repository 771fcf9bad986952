#include "country/country.h"

#include "config/defines.h"
#include "core/byteblob.h"
#include "economy/countrygdp.h"
#include "economy/distributionsetting.h"
#include "economy/goodspool.h"
#include "economy/provinceeconomy.h"
#include "files/virtualfilesystem.h"
#include "ingame/ingameidler.h"
#include "log/logcategories.h"
#include "lua/luainterface.h"
#include "modifier/modifier.h"
#include "modifier/modifierdefinition.h"
#include "modifier/staticmodifier.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/golden.h"
#include "support/logsettings.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "text/localisedtext.h"
#include "text/textdatabase.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
enum : int32_t
{
  AAA = 1,
  BBB = 2,
  CCC = 3,
};

CFixedPoint Fp(int64_t raw) { return CFixedPoint::FromRaw(static_cast<int32_t>(raw)); }

// Q15 shares of the budget sliders.
CFixedPoint64 Share(int64_t raw) { return CFixedPoint64::FromRaw(raw); }

// AAA controls provinces 1 to 3 with its acting capital in 1; BBB controls 4; CCC controls nothing. The sample
// world's defines (SPIES_DAILY 0.1), the texts of tests/fixtures/country/income_texts.csv, and the static
// modifiers "dissent" and "dissent_nonlinear" with one value each.
class IncomeTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    CModifierDefinition::DestroyAll();
    CModifierDefinition::CreateAll();
    ReadStaticModifiers(*GetStaticModifiers(),
                        *MakeReader("dissent = { ic = -0.01 }\ndissent_nonlinear = { research_efficiency = -0.02 }\n"));
    const std::string texts =
        ReadWholeFile(std::filesystem::path(KESTREL_FIXTURES_DIR) / "country" / "income_texts.csv");
    ASSERT_FALSE(texts.empty());
    CreateTextDatabase(CByteBlob(texts.data(), static_cast<uint32_t>(texts.size())), 1);
    SetDisplayGrammar(STextGrammar{1, 0, 0, 0});

    MakeCountryTable({"AAA", "BBB", "CCC"});
    for (int32_t id = 0; id <= 4; ++id)
      m_Provinces.push_back(std::make_unique<CProvince>(id, nullptr));
    HandProvincesToGameState(m_Provinces);
    for (int32_t id = 1; id <= 3; ++id)
      Country(AAA).GetControlledProvinceList().Append(id);
    Country(BBB).GetControlledProvinceList().Append(4);
    Country(AAA).SetActingCapitalId(1);
    Country(BBB).SetActingCapitalId(4);

    SetEconomy(1, 100000, 50000, 20000);
    SetEconomy(2, 7777, 3333, 1111);
    SetEconomy(4, 900000, 900000, 900000);
  }

  void TearDown() override
  {
    ResetEveryCountryAndDestroyGameState();
    m_Provinces.clear();
    CCountryDataBase::DestroyInstance();
    DestroyStaticModifiers();
    CModifierDefinition::DestroyAll();
    CreateTextDatabase(CByteBlob(), 1);
    DestroyDefines();
    ReleaseLuaAIState();
    VirtualFileSystem::Shutdown();
  }

  void SetEconomy(int32_t id, int64_t production, int64_t services, int64_t consumption)
  {
    CProvinceEconomy& economy = Province(id).GetProvinceEconomy();
    economy.SetIncome(Fp(production));
    economy.SetServicesProduced(Fp(services));
    economy.SetConsumption(Fp(consumption));
  }

  static void AddModifier(CCountry& country, ModifierType slot, int32_t raw)
  {
    SModifierValue value;
    value.value = Fp(raw);
    value.key = CModifierDefinition::Get(slot);
    country.GetGlobalModifier().AddValue(value);
  }

  static CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }
  static CCountry& Country(int32_t index) { return *CCountryDataBase::GetInstance()->GetCountry(index); }
  CProvince& Province(int32_t id) { return *m_Provinces[static_cast<size_t>(id)]; }
  // AAA's stockpile: its acting capital's pool.
  CGoodsPool& Stockpile() { return Province(1).GetPool(); }

  std::vector<std::unique_ptr<CProvince>> m_Provinces;
};

// A titled block of a golden file.
std::string Section(const char* title, const CString& text)
{
  return std::string("=== ") + title + " ===\n" + text.GetCharPtr() + "\n";
}
} // namespace

// --- The income step ---

TEST_F(IncomeTest, PublicSectorKeepsItsShareOfProductionAndServicesOutOfTheTaxBaseButNotOutOfTheSectorBases)
{
  // Province 1 yields 100 / 50 / 20 (production, services, consumption), province 2 7.777 / 3.333 / 1.111,
  // province 3 nothing; province 4 is BBB's. Each term is truncated on its own.
  const struct
  {
    int32_t publicSector;
    int32_t taxBase;
  } cases[] = {
      {0, 182221},
      {300, 125000 + 1111 + 2333 + 5443},
      // Only consumption is taxed.
      {1000, 20000 + 1111},
      // Production and services count against the tax base: -1666.5 and -3888.5 truncate towards zero.
      {1500, 20000 - 25000 - 50000 + 1111 - 1666 - 3888},
  };
  for (const auto& c : cases)
  {
    CCountry& country = Country(AAA);
    country.GetGlobalModifier().Clear();
    AddModifier(country, MODIFIER_PUBLIC_SECTOR, c.publicSector);
    country.UpdateIncome();
    EXPECT_EQ(country.GetPool(POOL_HOME).Get(GOODS_INCOMES), Fp(c.taxBase)) << c.publicSector;
    EXPECT_EQ(Stockpile().Get(GOODS_INCOMES), Fp(c.taxBase)) << c.publicSector;
    EXPECT_EQ(country.GetGDP().GetBase(CCountryGDP::PRODUCTION), Fp(107777)) << c.publicSector;
    EXPECT_EQ(country.GetGDP().GetBase(CCountryGDP::SERVICES), Fp(53333)) << c.publicSector;
    EXPECT_EQ(country.GetGDP().GetBase(CCountryGDP::CONSUMPTION), Fp(21111)) << c.publicSector;
    EXPECT_EQ(country.GetDailyTaxCosts(), CFixedPoint());
  }
}

TEST_F(IncomeTest, EachDayTheIncomeEntryHoldsThatDaysTaxBaseWhileTheSpiesAccumulate)
{
  CCountry& country = Country(AAA);
  Stockpile().Set(GOODS_INCOMES, Fp(999000));
  Stockpile().Set(GOODS_MONEY, Fp(5000));
  const int32_t bases[] = {182221, 182221, 20000 + 12221};
  for (int32_t day = 0; day < 3; ++day)
  {
    if (day == 2)
      SetEconomy(1, 0, 0, 20000);
    // Whatever the day before left in the day's pools goes.
    country.GetPool(POOL_HOME).Set(GOODS_SUPPLIES, Fp(4000));
    country.GetPool(POOL_INCOME).Set(GOODS_FUEL, Fp(3000));
    country.UpdateIncome();
    EXPECT_EQ(Stockpile().Get(GOODS_INCOMES), Fp(bases[day])) << day;
    EXPECT_EQ(Stockpile().Get(GOODS_SPIES), Fp(100 * (day + 1))) << day;
    EXPECT_EQ(country.GetPool(POOL_HOME).Get(GOODS_SPIES), Fp(100)) << day;
    EXPECT_EQ(country.GetPool(POOL_INCOME).Get(GOODS_SPIES), Fp(100)) << day;
    EXPECT_EQ(country.GetPool(POOL_HOME).Get(GOODS_SUPPLIES), CFixedPoint()) << day;
    EXPECT_EQ(country.GetPool(POOL_INCOME).Get(GOODS_FUEL), CFixedPoint()) << day;
    EXPECT_EQ(country.GetPool(POOL_INCOME).Get(GOODS_INCOMES), CFixedPoint()) << day;
  }
  // Money is the daily update's.
  EXPECT_EQ(Stockpile().Get(GOODS_MONEY), Fp(5000));
}

TEST_F(IncomeTest, DailySpiesFollowTheirModifierTruncated)
{
  const struct
  {
    int32_t modifier;
    int32_t spies;
  } cases[] = {{0, 100}, {500, 150}, {-333, 66}, {-1000, 0}};
  for (const auto& c : cases)
  {
    CCountry& country = Country(AAA);
    country.GetGlobalModifier().Clear();
    AddModifier(country, MODIFIER_SPY_DAILY, c.modifier);
    Stockpile().Set(GOODS_SPIES, CFixedPoint());
    country.UpdateIncome();
    EXPECT_EQ(Stockpile().Get(GOODS_SPIES), Fp(c.spies)) << c.modifier;
    EXPECT_EQ(country.GetPool(POOL_HOME).Get(GOODS_SPIES), Fp(c.spies)) << c.modifier;
  }
}

TEST_F(IncomeTest, CountryWithoutProvincesGetsNoTaxBaseButItsSpies)
{
  CCountry& country = Country(CCC);
  country.GetGDP().SetBase(CCountryGDP::SERVICES, Fp(7000));
  country.UpdateIncome();
  EXPECT_EQ(country.GetPool().Get(GOODS_INCOMES), CFixedPoint());
  EXPECT_EQ(country.GetStockpile().Get(GOODS_SPIES), Fp(100));
  for (const CCountryGDP::ESector sector : {CCountryGDP::PRODUCTION, CCountryGDP::SERVICES, CCountryGDP::CONSUMPTION})
    EXPECT_EQ(country.GetGDP().GetBase(sector), CFixedPoint()) << sector;
}

TEST_F(IncomeTest, ProvinceIdsOutsideTheTableAndOtherCountriesProvincesYieldNothing)
{
  CCountry& country = Country(AAA);
  country.GetControlledProvinceList().Append(99);
  country.GetControlledProvinceList().Append(-1);
  country.UpdateIncome();
  EXPECT_EQ(Stockpile().Get(GOODS_INCOMES), Fp(182221));
  EXPECT_EQ(country.GetGDP().GetBase(CCountryGDP::CONSUMPTION), Fp(21111));
}

TEST_F(IncomeTest, GovernmentInExileBooksIntoItsOwnStockpile)
{
  CCountry& country = Country(AAA);
  country.SetGovernmentInExile(true);
  Stockpile().Set(GOODS_INCOMES, Fp(1000));
  country.UpdateIncome();
  EXPECT_EQ(country.GetStockpile().Get(GOODS_INCOMES), Fp(182221));
  EXPECT_EQ(country.GetStockpile().Get(GOODS_SPIES), Fp(100));
  EXPECT_EQ(Stockpile().Get(GOODS_INCOMES), Fp(1000));
  EXPECT_EQ(Stockpile().Get(GOODS_SPIES), CFixedPoint());
}

TEST_F(IncomeTest, SumsBeyondThe32BitRangeSaturate)
{
  CCountry& country = Country(AAA);
  for (int32_t id = 1; id <= 3; ++id)
    SetEconomy(id, 2000000000, 0, 2000000000);
  country.UpdateIncome();
  EXPECT_EQ(Stockpile().Get(GOODS_INCOMES), Fp(INT32_MAX));
  EXPECT_EQ(country.GetPool(POOL_HOME).Get(GOODS_INCOMES), Fp(INT32_MAX));
  EXPECT_EQ(country.GetGDP().GetBase(CCountryGDP::CONSUMPTION), Fp(INT32_MAX));
  EXPECT_EQ(country.GetGDP().GetBase(CCountryGDP::PRODUCTION), Fp(INT32_MAX));

  // A public sector of 300 % makes each province's production a debt of 4,000,000.000.
  for (int32_t id = 1; id <= 3; ++id)
    SetEconomy(id, 2000000000, 0, 0);
  AddModifier(country, MODIFIER_PUBLIC_SECTOR, 3000);
  country.UpdateIncome();
  EXPECT_EQ(Stockpile().Get(GOODS_INCOMES), Fp(INT32_MIN));
  EXPECT_EQ(country.GetGDP().GetBase(CCountryGDP::PRODUCTION), Fp(INT32_MAX));
}

TEST_F(IncomeTest, IncomeLogGetsAConsumptionLinePerProvinceAndTheTaxBaseOnlyWhileItIsOn)
{
  {
    RecordingLog quiet({LOG_INCOME});
    Country(AAA).UpdateIncome();
    EXPECT_TRUE(quiet.Lines().empty());
  }
  ScopedLogSettings settings("income_log = yes");
  RecordingLog log({LOG_INCOME});
  Country(AAA).UpdateIncome();
  const std::vector<std::string> expected = {"AAA consumption: 20", "AAA consumption: 1.111", "AAA consumption: 0",
                                             "incomecalc for AAA income after update incomprocess: 182"};
  EXPECT_EQ(log.TrimmedTexts(), expected);
  for (const SLoggedLine& line : log.Lines())
    EXPECT_EQ(line.file, "country");
}

// --- The figures the tooltips show ---

TEST_F(IncomeTest, TaxIncomeIsEachSectorsBaseHundredthTimesItsModifiedRate)
{
  CCountryGDP& gdp = Country(AAA).GetGDP();
  gdp.SetBase(CCountryGDP::PRODUCTION, Fp(107777));
  gdp.SetBase(CCountryGDP::SERVICES, Fp(53333));
  gdp.SetBase(CCountryGDP::CONSUMPTION, Fp(21111));
  for (const CCountryGDP::ESector sector : {CCountryGDP::PRODUCTION, CCountryGDP::SERVICES, CCountryGDP::CONSUMPTION})
    gdp.SetTaxRate(sector, CFixedPoint(30));
  AddModifier(Country(AAA), MODIFIER_PRODUCTION_TAX, 100);
  AddModifier(Country(AAA), MODIFIER_CONSUMPTION_TAX, -1000);
  EXPECT_EQ(gdp.GetProductionRate(), CFixedPoint(33));
  EXPECT_EQ(gdp.GetServicesRate(), CFixedPoint(30));
  EXPECT_EQ(gdp.GetConsumptionRate(), CFixedPoint());
  // 1077 x 33 and 533 x 30: the hundredth of the base is truncated first.
  EXPECT_EQ(gdp.GetProductionShare(), Fp(35541));
  EXPECT_EQ(gdp.GetServicesShare(), Fp(15990));
  EXPECT_EQ(gdp.GetConsumptionShare(), CFixedPoint());
  EXPECT_EQ(gdp.GetTaxIncome(), Fp(35541 + 15990));
}

TEST_F(IncomeTest, EachRateAddsTheFlexibleIncomeModifierOfItsSectorToItsTaxModifier)
{
  CCountryGDP& gdp = Country(AAA).GetGDP();
  struct SCase
  {
    CCountryGDP::ESector sector;
    ModifierType tax;
    const char* flexible;
    int32_t taxRaw;
    int32_t flexibleRaw;
    int32_t rate;
  };
  // At a base rate of 30: 30 x (1000 + tax + flexible) / 1000.
  const SCase cases[] = {
      {CCountryGDP::PRODUCTION, MODIFIER_PRODUCTION_TAX, "production_income_modifier", 100, 100, 36000},
      {CCountryGDP::SERVICES, MODIFIER_SERVICES_TAX, "services_income_modifier", 0, -1000, 0},
      {CCountryGDP::CONSUMPTION, MODIFIER_CONSUMPTION_TAX, "consumption_income_modifier", -500, 250, 22500},
      {CCountryGDP::CONSUMPTION, MODIFIER_CONSUMPTION_TAX, "production_income_modifier", 0, 500, 30000},
  };
  for (const SCase& c : cases)
  {
    Country(AAA).GetGlobalModifier().Clear();
    gdp.SetTaxRate(c.sector, CFixedPoint(30));
    AddModifier(Country(AAA), c.tax, c.taxRaw);
    Country(AAA).GetGlobalModifier().GetFlexibleModifier().AddValue(CString(c.flexible), Fp(c.flexibleRaw));
    const CFixedPoint rate = c.sector == CCountryGDP::PRODUCTION ? gdp.GetProductionRate()
                             : c.sector == CCountryGDP::SERVICES ? gdp.GetServicesRate()
                                                                 : gdp.GetConsumptionRate();
    EXPECT_EQ(rate, Fp(c.rate)) << c.flexible << " on " << c.sector;
  }
}

// A rate asked again after its flexible income modifier changed follows it, whether the value was added to the
// total or came with a source of the total's daily rebuild.
TEST_F(IncomeTest, ARateFollowsItsFlexibleIncomeModifierBetweenTwoQuestions)
{
  CCountryGDP& gdp = Country(AAA).GetGDP();
  CModifier& global = Country(AAA).GetGlobalModifier();
  global.Clear();
  gdp.SetTaxRate(CCountryGDP::PRODUCTION, CFixedPoint(30));
  EXPECT_EQ(gdp.GetProductionRate(), Fp(30000));
  global.GetFlexibleModifier().AddValue(CString("production_income_modifier"), Fp(100));
  EXPECT_EQ(gdp.GetProductionRate(), Fp(33000)) << "a value added";
  CModifier source;
  source.GetFlexibleModifier().AddValue(CString("production_income_modifier"), Fp(200));
  const auto rebuild = [&global](const std::vector<const CModifier*>& sources)
  {
    global.BeginRebuild();
    for (const CModifier* each : sources)
      global.Add(*each);
    global.FinishRebuild();
  };
  const struct
  {
    const char* name;
    int32_t added;
    bool withSource;
    int32_t rate;
  } steps[] = {
      {"rebuilt from the source", 0, true, 36000},
      {"rebuilt again from it unchanged", 0, true, 36000},
      {"its source changed", 100, true, 39000},
      {"rebuilt without it", 0, false, 30000},
      {"rebuilt with it again", 0, true, 39000},
  };
  for (const auto& step : steps)
  {
    if (step.added != 0)
      source.GetFlexibleModifier().AddValue(CString("production_income_modifier"), Fp(step.added));
    rebuild(step.withSource ? std::vector<const CModifier*>{&source} : std::vector<const CModifier*>{});
    EXPECT_EQ(gdp.GetProductionRate(), Fp(step.rate)) << step.name;
  }
}

TEST_F(IncomeTest, FixedExpensesTakeTheUpkeepTheStockpileAndTheLeasingInWholeUnitsButNoShare)
{
  CCountry& country = Country(AAA);
  country.SetCarriedDayCosts(1500);
  country.SetUpkeep(Fp(2500));
  // The research and upkeep sliders' needs count, not their shares; no slider has a need yet.
  country.GetSlider(CDistributionSetting::RESEARCH).SetPercentage(Share(16384));
  country.GetSlider(CDistributionSetting::EXPENSES).SetPercentage(Share(8192));
  country.GetSlider(CDistributionSetting::INFRASTRUCTURE).SetPercentage(Share(32768));
  country.GetPool(POOL_NATIONAL_STOCKPILE).Set(GOODS_MONEY, Fp(750));
  const struct
  {
    int32_t leasing;
    int32_t rounded;
  } cases[] = {{0, 0}, {1499, 1000}, {1500, 2000}, {-1500, -2000}};
  for (const auto& c : cases)
  {
    country.GetConvoyLeasing().Set(GOODS_MONEY, Fp(c.leasing));
    EXPECT_EQ(country.GetGDP().GetGDP(), Fp(1500 + 2500 + 750 + c.rounded)) << c.leasing;
  }
}

TEST_F(IncomeTest, SliderExpensesAreTheSharesOfTheBudgetOfSlidersNeitherFixedNorWithOwnNeeds)
{
  CCountry& country = Country(AAA);
  country.SetAvailableBudget(CFixedPoint(10));
  for (int32_t kind = 0; kind < CDistributionSetting::KIND_COUNT; ++kind)
    country.GetSlider(static_cast<CDistributionSetting::EKind>(kind)).SetPercentage(Share(32768));
  country.GetSlider(CDistributionSetting::INFRASTRUCTURE).SetPercentage(Share(16384));
  // A third of 10.000 is 3.3334 ... rounded down.
  country.GetSlider(CDistributionSetting::INVESTMENT).SetPercentage(Share(10923));
  EXPECT_EQ(country.GetSliderExpenses(), Fp(5000 + 3333));
  country.SetAvailableBudget(CFixedPoint());
  EXPECT_EQ(country.GetSliderExpenses(), CFixedPoint());
}

TEST_F(IncomeTest, PlannedSpendingTakesEachShareInSinglePrecisionAndLeavesOutFixedExpenses)
{
  CCountry& country = Country(AAA);
  for (int32_t kind = 0; kind < CDistributionSetting::KIND_COUNT; ++kind)
    country.GetSlider(static_cast<CDistributionSetting::EKind>(kind)).SetPercentage(CFixedPoint64());
  country.SetAvailableBudget(Fp(2500000));
  // 9830 / 32768 of 2,500 is 749.9695..., and 749.970 once 0.0005 is added in single precision.
  country.GetSlider(CDistributionSetting::INFRASTRUCTURE).SetPercentage(Share(9830));
  EXPECT_EQ(country.GetSliderExpenses(), Fp(749970));
  for (const CDistributionSetting::EKind fixed : {CDistributionSetting::RESEARCH, CDistributionSetting::EXPENSES})
    country.GetSlider(fixed).SetPercentage(Share(4 * 32768));
  EXPECT_EQ(country.GetSliderExpenses(), Fp(749970)) << "research and military upkeep are fixed expenses";
  // A slider on its own need takes its share of the need, not of the budget.
  CDistributionSetting& production = country.GetSlider(CDistributionSetting::PRODUCTION);
  production.SetNeeded(CFixedPoint64(10.0));
  production.SetPercentage(Share(16384));
  EXPECT_EQ(country.GetSliderExpenses(), Fp(749970 + 5000));
}

TEST_F(IncomeTest, AvailableBudgetIsTheTaxIncomeLessTheFixedExpensesWithTheExtraIncomeWhenItIsOn)
{
  CCountry& country = Country(AAA);
  CCountryGDP& gdp = country.GetGDP();
  for (const CCountryGDP::ESector sector : {CCountryGDP::PRODUCTION, CCountryGDP::SERVICES, CCountryGDP::CONSUMPTION})
    gdp.SetBase(sector, CFixedPoint());
  gdp.SetTaxRate(CCountryGDP::SERVICES, Fp(1000));
  gdp.SetBase(CCountryGDP::SERVICES, Fp(10000000));
  ASSERT_EQ(gdp.GetTaxIncome(), Fp(100000));
  struct SCase
  {
    int32_t fixed;
    bool extraOn;
    int32_t budget;
  };
  const SCase cases[] = {{40000, false, 60000}, {120000, false, 0}, {40000, true, 66000}, {120000, true, 0}};
  gdp.SetExtraIncome(Fp(10000));
  for (const SCase& c : cases)
  {
    country.SetCarriedDayCosts(c.fixed);
    gdp.SetExtraIncomeOn(c.extraOn);
    country.UpdateAvailableBudget();
    EXPECT_EQ(country.GetAvailableBudget(), Fp(c.budget)) << c.fixed << " " << c.extraOn;
  }
  gdp.RestoreDefaults();
  EXPECT_FALSE(gdp.IsExtraIncomeOn());
}

TEST_F(IncomeTest, SetDistributionSetsEveryShareInIndexOrder)
{
  CCountry& country = Country(AAA);
  std::array<CFixedPoint64, CDistributionSetting::KIND_COUNT> shares;
  for (size_t kind = 0; kind < shares.size(); ++kind)
    shares[kind] = Share(static_cast<int64_t>(kind) * 1000 - 1000);
  country.SetDistribution(shares);
  for (int32_t kind = 0; kind < CDistributionSetting::KIND_COUNT; ++kind)
  {
    EXPECT_EQ(country.GetProductionDistributionAt(kind)->GetPercentage(), shares[static_cast<size_t>(kind)]) << kind;
    EXPECT_EQ(country.GetProductionDistributionAt(kind)->GetKind(), kind);
  }
}

// --- The income tooltip ---

TEST_F(IncomeTest, MoneyTooltipStartsWithTheTaxBaseAndNeverShowsProduction)
{
  CCountry& country = Country(AAA);
  std::string text;
  // A tax base of 0 is green with a plus too; the money produced at home is not a line of its own.
  country.GetPool(POOL_HOME).Set(GOODS_MONEY, Fp(5000));
  text += Section("tax base 0", country.GetIncomeTooltip(GOODS_MONEY));

  country.UpdateIncome();
  for (const CCountryGDP::ESector sector : {CCountryGDP::PRODUCTION, CCountryGDP::SERVICES, CCountryGDP::CONSUMPTION})
    country.GetGDP().SetTaxRate(sector, CFixedPoint(30));
  country.SetAvailableBudget(CFixedPoint(10));
  country.GetSlider(CDistributionSetting::INFRASTRUCTURE).SetPercentage(Share(16384));
  country.GetSlider(CDistributionSetting::RESEARCH).SetPercentage(Share(16384));
  country.GetSlider(CDistributionSetting::EXPENSES).SetPercentage(Share(8192));
  country.SetCarriedDayCosts(1500);
  country.SetUpkeep(Fp(2500));
  country.GetPool(POOL_NATIONAL_STOCKPILE).Set(GOODS_MONEY, Fp(750));
  country.GetConvoyLeasing().Set(GOODS_MONEY, Fp(1600));
  country.GetPool(POOL_TRADED_FOR).Set(GOODS_MONEY, Fp(-1250));
  country.GetPool(POOL_REPAID_AWAY).Set(GOODS_MONEY, Fp(333));
  text += Section("income and every expense", country.GetIncomeTooltip(GOODS_MONEY));

  // Costs beyond the income: a red change; a negative tax base is red without a plus.
  country.GetPool(POOL_HOME).Set(GOODS_INCOMES, Fp(-2005));
  country.GetGDP().SetBase(CCountryGDP::PRODUCTION, CFixedPoint());
  country.GetGDP().SetBase(CCountryGDP::SERVICES, CFixedPoint());
  country.GetGDP().SetBase(CCountryGDP::CONSUMPTION, CFixedPoint());
  country.GetConvoyLeasing().Set(GOODS_MONEY, CFixedPoint());
  text += Section("losses", country.GetIncomeTooltip(GOODS_MONEY));
  ExpectGolden("country/income_tooltip_money.txt", text);
}

TEST_F(IncomeTest, SuppliesAndFuelTooltipsShowNeedsHomeAndMarketButNeverConvoyedIn)
{
  CCountry& country = Country(AAA);
  std::string text;
  country.GetPool(POOL_NEEDS).Set(GOODS_SUPPLIES, Fp(12345));
  country.GetPool(POOL_HOME).Set(GOODS_SUPPLIES, Fp(3000));
  country.GetPool(POOL_BOUGHT).Set(GOODS_SUPPLIES, Fp(1500));
  country.GetPool(POOL_CONVOYED_IN).Set(GOODS_SUPPLIES, Fp(4000));
  country.GetPool(POOL_TRADED_FOR).Set(GOODS_SUPPLIES, Fp(-2004));
  country.GetPool(POOL_USAGE).Set(GOODS_SUPPLIES, Fp(500));
  country.SetStockTarget(GOODS_SUPPLIES, CFixedPoint(10));
  Stockpile().Set(GOODS_SUPPLIES, Fp(7250));
  text += Section("supplies below the target", country.GetIncomeTooltip(GOODS_SUPPLIES));

  Stockpile().Set(GOODS_SUPPLIES, CFixedPoint(10));
  text += Section("supplies at the target", country.GetIncomeTooltip(GOODS_SUPPLIES));

  // Zero entries give no line; a negative home production shows neither home line.
  country.GetPool(POOL_NEEDS).Set(GOODS_FUEL, Fp(800));
  country.GetPool(POOL_HOME).Set(GOODS_FUEL, Fp(-100));
  country.GetPool(POOL_CONVOYED_IN).Set(GOODS_FUEL, Fp(900));
  country.GetPool(POOL_BOUGHT).Set(GOODS_FUEL, Fp(-400));
  country.SetStockTarget(GOODS_FUEL, CFixedPoint(5));
  Stockpile().Set(GOODS_FUEL, CFixedPoint(6));
  text += Section("fuel above the target", country.GetIncomeTooltip(GOODS_FUEL));
  ExpectGolden("country/income_tooltip_supplies.txt", text);
}

TEST_F(IncomeTest, OtherGoodsShowEveryCommonLineInOrderAndSpiesTheirStock)
{
  CCountry& country = Country(AAA);
  const ECountryPool pools[] = {POOL_HOME,         POOL_CONVOYED_IN, POOL_TRADED_FOR,   POOL_DEBT_INCREASE,
                                POOL_FROM_PUPPETS, POOL_CONVERTED_OUT, POOL_CONVERTED_IN, POOL_TRADED_AWAY,
                                POOL_REPAID_AWAY,  POOL_CONVOYED_OUT, POOL_SENT_TO_MASTER, POOL_TO,
                                POOL_USAGE,        POOL_BACK};
  int32_t amount = 1000;
  for (const ECountryPool pool : pools)
  {
    country.GetPool(pool).Set(GOODS_METAL, Fp(pool == POOL_SENT_TO_MASTER ? -amount : amount));
    amount += 1000;
  }
  std::string text = Section("metal, every line", country.GetIncomeTooltip(GOODS_METAL));

  // Entries on the wrong side of their condition give no line.
  for (const ECountryPool pool : {POOL_HOME, POOL_CONVOYED_IN, POOL_DEBT_INCREASE, POOL_FROM_PUPPETS,
                                  POOL_TRADED_AWAY, POOL_REPAID_AWAY, POOL_CONVOYED_OUT, POOL_TO, POOL_USAGE,
                                  POOL_BACK})
    country.GetPool(pool).Set(GOODS_METAL, Fp(-500));
  country.GetPool(POOL_SENT_TO_MASTER).Set(GOODS_METAL, Fp(500));
  country.GetPool(POOL_TRADED_FOR).Set(GOODS_METAL, CFixedPoint());
  text += Section("metal, only the converted lines", country.GetIncomeTooltip(GOODS_METAL));

  country.UpdateIncome();
  country.UpdateIncome();
  text += Section("spies", country.GetIncomeTooltip(GOODS_SPIES));
  ExpectGolden("country/income_tooltip_other.txt", text);

  EXPECT_EQ(country.GetIncomeTooltip(-1), CString());
  EXPECT_EQ(country.GetIncomeTooltip(GOODS_COUNT), CString());
}

// --- Dissent ---

TEST_F(IncomeTest, DailyDissentChangeFadesTheIncreaseAsDissentGrows)
{
  const struct
  {
    int32_t increase;
    int32_t decrease;
    int32_t dissent;
    int32_t change;
  } cases[] = {
      {0, 0, 0, 0},
      {1, 0, 0, 1},
      {2, 0, 0, 2},
      // 0.001 x half the room left truncates to nothing.
      {1, 0, 50000, 0},
      {1000, 200, 50000, 300},
      {1000, 200, 100000, -200},
      // A negative increase adds nothing.
      {-500, 100, 0, -100},
  };
  for (const auto& c : cases)
  {
    CCountry& country = Country(AAA);
    country.GetGlobalModifier().Clear();
    AddModifier(country, MODIFIER_DISSENT_INCREASE, c.increase);
    AddModifier(country, MODIFIER_DISSENT_DECREASE, c.decrease);
    country.SetDissent(Fp(c.dissent));
    EXPECT_EQ(country.GetDailyDissentChange(), Fp(c.change)) << c.increase << " " << c.dissent;
  }
}

TEST_F(IncomeTest, DissentTooltipColoursTheChangeAndListsItsSources)
{
  CCountry& country = Country(AAA);
  std::string text;
  const struct
  {
    const char* title;
    int32_t increase;
  } changes[] = {{"change 0", 0}, {"change 0.001", 1}, {"change 0.002", 2}};
  for (const auto& c : changes)
  {
    country.GetGlobalModifier().Clear();
    AddModifier(country, MODIFIER_DISSENT_INCREASE, c.increase);
    text += Section(c.title, country.GetDissentTooltip());
  }

  // Named sources, and with dissent the country's copies of "dissent" and "dissent_nonlinear".
  CStaticModifier unrest(CString("unrest"));
  SModifierValue value;
  value.key = CModifierDefinition::Get(MODIFIER_DISSENT_INCREASE);
  value.value = Fp(500);
  unrest.AddValue(value);
  CStaticModifier police(CString("police"));
  value.key = CModifierDefinition::Get(MODIFIER_DISSENT_DECREASE);
  value.value = Fp(750);
  police.AddValue(value);
  country.AddExtraModifier(&unrest);
  country.AddExtraModifier(&police);
  country.SetDissent(CFixedPoint(20));
  country.RecomputeModifiers();
  text += Section("sources at dissent 20", country.GetDissentTooltip());
  country.SetDissent(CFixedPoint());
  country.RecomputeModifiers();
  text += Section("sources without dissent", country.GetDissentTooltip());
  country.RemoveExtraModifier(&unrest);
  country.RemoveExtraModifier(&police);
  ExpectGolden("country/income_tooltip_dissent.txt", text);
}

// --- Covering a deficit ---

namespace
{
// Counts the slider refreshes the game asks of the screen.
class CSliderViewIdler : public CInGameIdler
{
public:
  void UpdateSliderView(const CCountry& country) override { refreshed.push_back(country.GetCountryTag().GetTag()); }
  std::vector<std::string> refreshed;
};
} // namespace

// A budget of 40 and shares that spend whole amounts of it; the stock is set so that the day's sum falls short by
// the deficit. The sliders give up spending in their order; a screen is told, and without one the same happens.
TEST_F(IncomeTest, CoveringADeficitTakesTheSlidersSpendingInTheirOrderUntilItIsCovered)
{
  using EKind = CDistributionSetting::EKind;
  struct SCase
  {
    const char* name;
    std::vector<std::pair<EKind, int64_t>> shares;
    int64_t deficit;
    std::vector<int64_t> spending;
  };
  const std::vector<SCase> cases = {
      {"one slider keeps what the deficit leaves", {{CDistributionSetting::INFRASTRUCTURE, 24576}}, 10000, {20000}},
      {"the first slider gives all, the second the rest",
       {{CDistributionSetting::INFRASTRUCTURE, 4096}, {CDistributionSetting::INVESTMENT, 24576}},
       10000,
       {0, 25000}},
      {"a deficit beyond all spending leaves nothing",
       {{CDistributionSetting::INFRASTRUCTURE, 4096}, {CDistributionSetting::INVESTMENT, 24576}},
       50000,
       {0, 0}},
      {"no deficit: nothing moves", {{CDistributionSetting::INFRASTRUCTURE, 24576}}, 0, {30000}},
      {"a slider of no need gives up its share, not below 0",
       {{CDistributionSetting::UPGRADE, 16384}, {CDistributionSetting::INFRASTRUCTURE, 24576}},
       10000,
       {0, 20000}},
  };
  CCountry& country = Country(AAA);
  for (const bool withView : {false, true})
    for (const SCase& c : cases)
    {
      SCOPED_TRACE(std::string(c.name) + (withView ? ", a view open" : ", no view"));
      CSliderViewIdler idler;
      State().SetInGameIdler(withView ? &idler : nullptr);
      for (int32_t kind = 0; kind < CDistributionSetting::KIND_COUNT; ++kind)
        country.GetSlider(static_cast<EKind>(kind)).SetPercentage(CFixedPoint64());
      // A fixed expense is no slider spending and gives up nothing.
      country.GetSlider(CDistributionSetting::RESEARCH).SetPercentage(Share(32768));
      for (const auto& [kind, share] : c.shares)
        country.GetSlider(kind).SetPercentage(Share(share));
      country.SetAvailableBudget(CFixedPoint(40));
      const CCountryGDP& gdp = country.GetGDP();
      Stockpile().Set(GOODS_MONEY, CFixedPoint::FromSaturatedRaw(int64_t{country.GetSliderExpenses().GetRaw()} -
                                                                 gdp.GetTaxIncome().GetRaw() + gdp.GetGDP().GetRaw() -
                                                                 c.deficit));
      country.CoverDeficit();
      for (size_t slider = 0; slider < c.shares.size(); ++slider)
      {
        EXPECT_EQ(country.GetSlider(c.shares[slider].first).GetPlannedSpending(), Fp(c.spending[slider])) << slider;
        EXPECT_GE(country.GetSlider(c.shares[slider].first).GetPercentage().GetRaw(), 0) << slider;
      }
      EXPECT_EQ(country.GetSlider(CDistributionSetting::RESEARCH).GetPercentage(), Share(32768));
      EXPECT_EQ(idler.refreshed, (withView && c.deficit > 0 ? std::vector<std::string>{"AAA"} : std::vector<std::string>{}));
      State().SetInGameIdler(nullptr);
    }
}
