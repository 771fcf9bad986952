// What a province yields and weighs: its manpower from the pyramid, its goods after modifiers and technology, its
// buildings' upkeep and infrastructure, and its cores and ownership history in a peace.
#include "province/province.h"

#include "country/country.h"
#include "economy/building.h"
#include "economy/economybuildings.h"
#include "economy/population.h"
#include "economy/provinceeconomy.h"
#include "modifier/modifierdefinition.h"
#include "script/keywords.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/scriptio.h"
#include "technology/technologystatus.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Province 1 owned and controlled by AAA in the sample world's defines (POPULATION_MANPOWER 0.01,
// PROVINCE_UPKEEP_FACTOR 0.02), with industry (cost 50) and infrastructure buildings; BBB holds no province.
class ProvinceValuesTest : public ::testing::Test
{
protected:
  // Each test gets fresh databases and a fresh world. The order matters: the country table must
  // exist before a tag is looked up, and the game state has the provinces before province 1 gets
  // its owner and controller.
  void SetUp() override
  {
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    CModifierDefinition::CreateAll();
    // Infrastructure gives 0.1 a level, so its ten levels make 1.000. Its own cost of 1.5 lets the
    // upkeep test show that a building at level 0 is not charged.
    CBuildingDataBase::GetInstance()->Load(*MakeReader("industry = { cost = 50 }\n"
                                                       "infrastructure = { cost = 1.5 max_level = 10 "
                                                       "infrastructure = 0.1 }\n"));
    CPopulationTemplateDataBase::GetInstance()->Load(
        *MakeReader("max_age = 100 granularity = 5\n", false, "population_templates.txt"));
    MakeCountryTable({"AAA", "BBB"});
    // Two provinces are made so that an index in the vector equals the id; neither has a map
    // template.
    for (int32_t id = 0; id <= 1; ++id)
      m_Provinces.push_back(std::make_unique<CProvince>(id, nullptr));
    HandProvincesToGameState(m_Provinces);
    Province().SetOwner(Tag("AAA"));
    Province().SetController(Tag("AAA"));
  }
  void TearDown() override
  {
    // The fixture still owns the provinces after handing them over, so the game state goes first
    // and the provinces are freed after it.
    ResetEveryCountryAndDestroyGameState();
    m_Provinces.clear();
    CCountryDataBase::DestroyInstance();
    CPopulationTemplateDataBase::DestroyInstance();
    CBuildingDataBase::GetInstance()->Clear();
    // Only the economic value test loads a factory template, but the database goes after each
    // test, so that no other test meets the mill.
    CEconomyBuildingTemplateDataBase::DestroyInstance();
    CModifierDefinition::DestroyAll();
    DestroyDefines();
    VirtualFileSystem::Shutdown();
  }

  CProvince& Province() { return *m_Provinces[1]; }
  static CCountryTag Tag(const char* text) { return CCountryDataBase::GetInstance()->GetCountryByTag(text); }
  static CCountry& Country(const char* text) { return *Tag(text).GetCountry(); }
  static const CBuilding* Type(const char* key) { return CBuildingDataBase::GetInstance()->GetBuilding(key); }
  // Adds to the province's modifier rather than replacing a value, so a test that runs several
  // cases on one province must clear the modifier between them.
  void SetLocal(ModifierType slot, CFixedPoint value)
  {
    Province().GetProvinceModifier().AddValue({value, CModifierDefinition::Get(slot)});
  }
  static void SetGlobal(const char* country, ModifierType slot, CFixedPoint value)
  {
    Country(country).GetGlobalModifier().AddValue({value, CModifierDefinition::Get(slot)});
  }

  std::vector<std::unique_ptr<CProvince>> m_Provinces;
};

// Raw figures are thousandths: Raw(500) is 0.500 and Raw(12340) is 12.340.
CFixedPoint Raw(int64_t raw) { return CFixedPoint::FromRaw(raw); }
} // namespace

TEST_F(ProvinceValuesTest, ManpowerIsTheDraftShareOfThePyramidRoundedInSinglePrecisionAndScaledLocally)
{
  Country("AAA").GetGlobalModifier().GetFlexibleModifier().AddValue(CString("population_manpower"), CFixedPoint::One());
  // A stale 7 is stored first, so that a result of none shows the update overwrote it and did not
  // merely skip a province without people.
  Province().SetManpower(CFixedPoint(7));
  Province().UpdateManpower();
  EXPECT_EQ(Province().GetManpower(), CFixedPoint()) << "an empty pyramid";

  // 1,234 thousand of draft age: 0.01 of them is 12.34, which single precision holds as 12.3400002.
  std::vector<int32_t> bands(20, 0);
  // Twenty bands fit a max_age of 100 at a granularity of 5. The odd 567 people show that only
  // whole thousands count: with them the result would be 12.345, not 12.340.
  bands[4] = 1234567;
  Province().GetPopulation().SetBands(bands);
  Province().UpdateManpower();
  EXPECT_EQ(Province().GetManpower(), Raw(12340));
  // A local share of 0.500 makes 12.340 x 1.5 = 18.510, and the scaled figure is the one stored as
  // the province's manpower.
  SetLocal(MODIFIER_LOCAL_MANPOWER_MODIFIER, Raw(500));
  Province().UpdateManpower();
  EXPECT_EQ(Province().GetManpower(), Raw(18510));

  // The yield adds the local extra and the owner's global share, and is never negative.
  SetLocal(MODIFIER_LOCAL_MANPOWER, CFixedPoint(2));
  // 18.510 + 2.000 = 20.510, times 1.5 gives 30.765. No global share is set yet, so the 1.5 is the
  // local 0.500 again, which the stored manpower already holds once.
  EXPECT_EQ(Province().GetManpowerYield(), Raw(20510 * 1500 / 1000));
  // A global share of -3.000 outweighs the local 0.500 and turns the factor negative, so the yield
  // stops at none.
  SetGlobal("AAA", MODIFIER_GLOBAL_MANPOWER_MODIFIER, CFixedPoint(-3));
  EXPECT_EQ(Province().GetManpowerYield(), CFixedPoint());
}

TEST_F(ProvinceValuesTest, ProductionTakesTheResourceModifiersAndTheTechnologyBonusAndIsNeverNegative)
{
  struct SCase
  {
    const char* name;
    int32_t goods;
    // This and the figures below are raw thousandths; the technology figure is a share, so 500
    // adds half to the production.
    int64_t producing;
    int64_t local;
    int64_t global;
    int64_t technology;
    int64_t expected;
  };
  // Local 0.100 of the good, global 0.200 of the good, 0.050 of every resource each way; metal, energy and rare
  // materials also gain the technology statistic of the controller.
  const SCase cases[] = {
      {"a good not produced", 0, 0, 900, 900, 0, 0},
      {"supplies", 0, 2000, 100, 200, 0, 2000 * 1400 / 1000},
      {"crude oil ignores technology", 3, 2000, 100, 200, 500, 2000 * 1400 / 1000},
      {"metal with its technology", 4, 2000, 100, 200, 500, 3000 * 1400 / 1000},
      {"rare materials below zero", 6, 2000, -2000, 0, 0, 0},
  };
  // Both tables are indexed by the number of the good, 0 to 6, so their order must follow the
  // goods' order and stay the same in each.
  const ModifierType locals[] = {MODIFIER_LOCAL_SUPPLIES, MODIFIER_LOCAL_FUEL, MODIFIER_LOCAL_MONEY,
                                 MODIFIER_LOCAL_CRUDE_OIL, MODIFIER_LOCAL_METAL, MODIFIER_LOCAL_ENERGY,
                                 MODIFIER_LOCAL_RARE_MATERIALS};
  const ModifierType globals[] = {MODIFIER_GLOBAL_SUPPLIES, MODIFIER_GLOBAL_FUEL, MODIFIER_GLOBAL_MONEY,
                                  MODIFIER_GLOBAL_CRUDE_OIL, MODIFIER_GLOBAL_METAL, MODIFIER_GLOBAL_ENERGY,
                                  MODIFIER_GLOBAL_RARE_MATERIALS};
  for (const SCase& c : cases)
  {
    // What the last case added would otherwise count in this one, as both modifiers and the
    // technology statistics add up.
    Province().GetProvinceModifier().Clear();
    Country("AAA").GetGlobalModifier().Clear();
    Country("AAA").GetTechnologyStatus().ResetStatistics();
    Province().GetCurrentProducing().Set(c.goods, Raw(c.producing));
    SetLocal(locals[c.goods], Raw(c.local));
    // The general resource modifiers are the same in each case. With 0.100 and 0.200 of the good
    // itself they make 1 + 0.100 + 0.200 + 0.050 + 0.050 = 1.400, the 1400 / 1000 of the expected
    // figures.
    SetLocal(MODIFIER_LOCAL_RESOURCES, Raw(50));
    SetGlobal("AAA", globals[c.goods], Raw(c.global));
    SetGlobal("AAA", MODIFIER_GLOBAL_RESOURCES, Raw(50));
    CTechStatistics bonus;
    // Writes the share as script text: 500 becomes 0.500 and 0 becomes 0.0. The statistic is
    // metal's whatever the good, so the crude oil case shows that a bonus which is set leaves
    // another good alone.
    auto reader = MakeReader("province = { metal_production = " + std::to_string(c.technology / 1000) + "." +
                                 std::to_string(c.technology % 1000) + " }\n",
                             false, "technology.txt");
    reader->NextToken();
    reader->ReadObject(bonus);
    Country("AAA").GetTechnologyStatus().AddStatistics(bonus, CFixedPoint::One());
    // For metal the technology multiplies first, 2.000 x 1.5 = 3.000, and the modifiers then give
    // 4.200. For rare materials the factor is 1 - 2.000 + 0.100 = -0.900, which is held at none.
    EXPECT_EQ(Province().GetProduction(c.goods), Raw(c.expected)) << c.name;
  }
  EXPECT_EQ(Province().GetProduction(7), CFixedPoint()) << "only the goods 0 to 6 are produced";
}

TEST_F(ProvinceValuesTest, UpkeepCountsBuildingsAtACurrentLevelAndInfrastructureATenthOfItsLevels)
{
  // Without the building the figure is a floor of 0.010, not zero.
  EXPECT_EQ(Province().GetInfrastructureFromBuildings(), Raw(10)) << "no infrastructure building";
  EXPECT_EQ(Province().CalcUpkeep(), CFixedPoint()) << "no building";
  Province().GetBuilding(Type("infrastructure"))->SetLevels(CFixedPoint(10), CFixedPoint(10));
  EXPECT_EQ(Province().GetInfrastructureFromBuildings(), CFixedPoint::One()) << "ten levels";
  // Built to 10 but now at 4: 4 x 0.1 = 0.400, and the local 0.500 makes it 0.600. The built level
  // plays no part.
  Province().GetBuilding(Type("infrastructure"))->SetLevels(CFixedPoint(10), CFixedPoint(4));
  SetLocal(MODIFIER_LOCAL_INFRASTRUCTURE, Raw(500));
  EXPECT_EQ(Province().GetInfrastructureFromBuildings(), Raw(600)) << "the current level, scaled";

  // A building damaged down to level 0 costs nothing however high it was built; the other costs its build cost
  // times the integer root of 1,234,567 / 30,000 + 1 (6) times a hundredth of the effective infrastructure.
  Province().GetBuilding(Type("infrastructure"))->SetLevels(CFixedPoint(10), CFixedPoint());
  Province().GetBuilding(Type("industry"))->SetLevels(CFixedPoint(3), CFixedPoint());
  EXPECT_EQ(Province().CalcUpkeep(), CFixedPoint());
  // One current level is enough for the industry to be charged, while the infrastructure building
  // stays at 0 and its cost stays out of the sum.
  Province().GetBuilding(Type("industry"))->SetLevels(CFixedPoint(3), CFixedPoint(1));
  std::vector<int32_t> bands(20, 0);
  bands[4] = 1234567;
  Province().GetPopulation().SetBands(bands);
  // Sets the effective infrastructure to 1.000 by modifier, since the infrastructure building
  // itself gives nothing at level 0.
  SetLocal(MODIFIER_INFRASTRUCTURE, CFixedPoint::One());
  // 50 x 6 x 0.010 = 3.000, and the upkeep factor of 0.02 leaves 0.060. The root is 6 because
  // 1,234,567 / 30,000 + 1 is about 42.2, between 36 and 49.
  EXPECT_EQ(Province().CalcUpkeep(), Raw(50 * 6 * 10 * 20 / 1000));
}

TEST_F(ProvinceValuesTest, APeaceWeighsAProvinceByItsCoresAndTheHistoryDatesTheFirstOwnerAndController)
{
  Province().AddCore(Tag("AAA"), false);
  EXPECT_TRUE(Province().IsCoreOf(Tag("AAA")));
  EXPECT_FALSE(Province().IsCoreOf(Tag("BBB")));
  // A country that has a core here neither pays for the province nor is penalised; for BBB,
  // without one, penalty and cost are the same 5 with opposite signs.
  EXPECT_EQ(Province().GetPeaceOfferPenalty(Tag("AAA")), CFixedPoint());
  EXPECT_EQ(Province().GetPeaceOfferCost(Tag("AAA")), CFixedPoint());
  EXPECT_EQ(Province().GetPeaceOfferPenalty(Tag("BBB")), CFixedPoint(-5)) << "no economy building";
  EXPECT_EQ(Province().GetPeaceOfferCost(Tag("BBB")), CFixedPoint(5));

  CProvinceHistory history(&Province());
  // Owner and controller change on different dates, so the two lookups cannot pass by reading each
  // other's entries. BBB becomes owner twice, in 1931 and 1933, and the earlier date must be
  // found.
  history.ReadFile(*MakeReader("1930.1.1 = { controller = BBB }\n1931.1.1 = { owner = BBB }\n"
                               "1932.1.1 = { owner = AAA controller = AAA }\n1933.1.1 = { owner = BBB }\n",
                               false, "history/provinces/1.txt"));
  EXPECT_EQ(CProvince::GetOwnerEntryDate(history, Tag("BBB")), CTorDate::FromText("1931.1.1"));
  EXPECT_EQ(CProvince::GetControllerEntryDate(history, Tag("BBB")), CTorDate::FromText("1930.1.1"));
  EXPECT_EQ(CProvince::GetControllerEntryDate(history, Tag("AAA")), CTorDate::FromText("1932.1.1"));
  // The current date has to be set before the last lookup, because it is the answer for a country
  // the history never names.
  CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::FromText("1936.1.1"));
  CProvinceHistory empty(&Province());
  EXPECT_EQ(CProvince::GetOwnerEntryDate(empty, Tag("AAA")), CTorDate::FromText("1936.1.1")) << "never owner: today";
}

// Production and services in whole units; a factory adds its template's cost in thousandths of the production.
TEST_F(ProvinceValuesTest, EconomicValueIsProductionAndServicesInWholeUnitsWithAFactorysShare)
{
  CProvinceEconomy& economy = Province().GetProvinceEconomy();
  EXPECT_EQ(Province().GetEconomicValue(), 0);
  // 40.999 + 12 = 52.999 gives 52, where rounding to the nearest would give 53.
  economy.SetIncome(Raw(40999));
  economy.SetServices(CFixedPoint(12));
  EXPECT_EQ(Province().GetEconomicValue(), 52) << "truncated";
  CEconomyBuildingTemplateDataBase::GetInstance()->Load(
      MakeReader("mill = { type = economy_building cost = 500 }\n", false, "economy_buildings.txt"));
  economy.ConstructBuilding(CEconomyBuildingTemplateDataBase::GetInstance()->FindTemplate("mill"));
  economy.SetIncome(CFixedPoint(40));
  // 40 + 12 + 500 x 40 / 1000.
  EXPECT_EQ(Province().GetEconomicValue(), 72);
  // Each raw figure is 2,000,000,000, which still fits in 32 bits, but their sum of 4,000,000,000
  // does not. The factory adds 500 x 2,000,000 / 1000 = 1,000,000 to the 4,000,000.
  economy.SetIncome(CFixedPoint(2000000));
  economy.SetServices(CFixedPoint(2000000));
  EXPECT_EQ(Province().GetEconomicValue(), 5000000) << "summed in 64 bits";
}
