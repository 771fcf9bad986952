/*
 * Checks the figures a country derives from its defines, technologies and modifiers, and the
 * limits within which its values stay. One fixture sets up two countries, three provinces and
 * three unit types; most tests then run a table of raw thousandths through one or two methods,
 * setting the state a row needs just before the check. Technology effects are added with weight 1
 * and cancelled with weight -1, while SetGlobalValues replaces the global modifier as a whole, so
 * no row inherits another's bonus. The rows of the defence condition test, by contrast, depend on
 * their order.
 */
#include "country/countryvalues.h"
#include "config/defines.h"
#include "country/country.h"
#include "history/countrychanges.h"
#include "modifier/modifierdefinition.h"
#include "modifier/staticmodifier.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/scriptio.h"
#include "support/unittypes.h"
#include "technology/techstatistics.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Takes thousandths: Fp(500) is 0.500, whereas CFixedPoint(500) is five hundred.
CFixedPoint Fp(int32_t raw) { return CFixedPoint::FromRaw(raw); }

// A technology record of the members given in the data language's form.
class CTestStatistics : public CTechStatistics
{
public:
  explicit CTestStatistics(const std::string& text) { ReadFile(*MakeReader(text)); }
};

// AAA and BBB, the sample world's defines current, provinces 1 and 2 without owners; a land and two naval types.
class CountryValuesTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    CModifierDefinition::DestroyAll();
    CModifierDefinition::CreateAll();
    LoadUnitTypes({"infantry_brigade = { type = land max_strength = 3 }\n"
                   "destroyer = { type = naval max_strength = 10 hull = 1 }\n"
                   "battleship = { type = naval max_strength = 10 hull = 5 }\n"});
    MakeCountryTable({"AAA", "BBB"});
    for (int32_t id = 0; id <= 2; ++id)
    {
      m_Templates.push_back(std::make_unique<CProvinceTemplate>(id, id));
      m_Provinces.push_back(std::make_unique<CProvince>(id, m_Templates.back().get()));
    }
    HandProvincesToGameState(m_Provinces);
  }
  void TearDown() override
  {
    // The countries and the game state let go of the provinces before those are freed, and the
    // provinces go before the templates they point to.
    ResetEveryCountryAndDestroyGameState();
    m_Provinces.clear();
    m_Templates.clear();
    CCountryDataBase::DestroyInstance();
    DestroySubUnitDataBase();
    CModifierDefinition::DestroyAll();
    DestroyDefines();
    VirtualFileSystem::Shutdown();
  }

  static CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }
  static CCountry& Country(const char* letters) { return *CCountryTag::Find(letters).GetCountry(); }
  static const CSubUnitDefinition& Type(const char* key) { return *GetSubUnitDataBase()->GetSubUnit(CString(key)); }
  CProvince& Province(int32_t id) { return *m_Provinces[static_cast<size_t>(id)]; }

  std::vector<std::unique_ptr<CProvinceTemplate>> m_Templates;
  std::vector<std::unique_ptr<CProvince>> m_Provinces;
};
} // namespace

// A figure is its define times 1 plus the technologies' modifier. A define of 5.000 would give
// 7.500 at 0.500 and 2.500 at -0.500; at -1.000 and below the product would be 0 or negative, and
// the figure stops at 0.010.
TEST_F(CountryValuesTest, ConvoyAndEscortFiguresFollowTheTechnologiesModifierDownToATenThousandth)
{
  struct SCase
  {
    int32_t modifier;
    // Of the define, in thousandths; 0 for the floor of 0.010.
    int32_t share;
  } cases[] = {{0, 1000}, {500, 1500}, {-500, 500}, {-1000, 0}, {-2500, 0}};
  struct SFigure
  {
    const char* key;
    EEconomyDefine define;
    CFixedPoint (CCountry::*figure)() const;
  } figures[] = {{"convoy_build_cost", DEFINE_ECONOMY_CONVOY_BUILD_COST, &CCountry::GetConvoyBuildCost},
                 {"convoy_build_time", DEFINE_ECONOMY_CONVOY_BUILD_TIME, &CCountry::GetConvoyBuildTime},
                 {"escort_build_cost", DEFINE_ECONOMY_ESCORT_BUILD_COST, &CCountry::GetEscortBuildCost},
                 {"escort_build_time", DEFINE_ECONOMY_ESCORT_BUILD_TIME, &CCountry::GetEscortBuildTime}};
  CCountry& country = Country("AAA");
  for (const SFigure& figure : figures)
    for (const SCase& c : cases)
    {
      const CTestStatistics technology(std::string(figure.key) + " = " + CString(Fp(c.modifier), 3).GetCharPtr());
      country.GetTechnologyStatus().AddStatistics(technology, CFixedPoint::One());
      const int32_t define = GetDefine(figure.define).GetRaw();
      // The product is formed in 32 bits before the division, so with the largest share, 1500, the
      // define may be at most about 1431 in value.
      const CFixedPoint expected = c.share == 0 ? Fp(10) : Fp(define * c.share / 1000);
      EXPECT_EQ((country.*figure.figure)(), expected) << figure.key << " " << c.modifier;
      for (const SFigure& other : figures)
      {
        // Comparing the pointers is enough, because both keys come from the same table: equal
        // pointers mean the same row.
        if (other.key != figure.key)
          EXPECT_EQ((country.*other.figure)(), GetDefine(other.define)) << other.key << " is its own";
      }
      country.GetTechnologyStatus().AddStatistics(technology, CFixedPoint(-1));
    }
}

TEST_F(CountryValuesTest, ADivisionHoldsTheDefinesBrigadesAndEachWholeBrigadeOfTheTechnologies)
{
  // The table is written for a define of 4. The sum is cut to whole brigades: 4 + 2.500 gives 6,
  // 0.999 adds nothing, and -1.000 takes one away.
  ASSERT_EQ(GetDefine(DEFINE_MILITARY_BRIGADES_IN_DIVISION), CFixedPoint(4));
  const struct
  {
    int32_t bonus;
    int32_t brigades;
  } cases[] = {{0, 4}, {999, 4}, {1000, 5}, {2500, 6}, {-1000, 3}};
  CCountry& country = Country("AAA");
  for (const auto& c : cases)
  {
    const CTestStatistics technology(std::string("division_size = ") + CString(Fp(c.bonus), 3).GetCharPtr());
    country.GetTechnologyStatus().AddStatistics(technology, CFixedPoint::One());
    EXPECT_EQ(country.GetMaxBrigadesPerDivision(), c.brigades) << c.bonus;
    country.GetTechnologyStatus().AddStatistics(technology, CFixedPoint(-1));
  }
}

// At 4.000 of 10.000 the lack is 6.000 and a tenth of it 0.600. At 9.999 a tenth of 0.001 is less
// than one thousandth and becomes 0; at 12.000 the lack is negative and counts as 0.
TEST_F(CountryValuesTest, FreeManpowerIsATenthOfWhatTheMaximumLacksAndNeverNegative)
{
  CCountry& country = Country("AAA");
  Province(1).SetManpower(CFixedPoint(10));
  country.GetOwnedProvinceList().Append(1);
  country.RecalcMaxManpower();
  ASSERT_EQ(country.GetMaxManpower(), CFixedPoint(10));
  const struct
  {
    int32_t manpower;
    int32_t free;
  } cases[] = {{0, 1000}, {4000, 600}, {9999, 0}, {10000, 0}, {12000, 0}};
  for (const auto& c : cases)
  {
    country.SetManpower(Fp(c.manpower));
    EXPECT_EQ(country.GetFreeManpower(), Fp(c.free)) << c.manpower;
  }
  country.GetOwnedProvinceList().RemoveAll();
}

TEST_F(CountryValuesTest, RecruitingNeedsTheProvincesControlAndForALandTypeAWholeManpower)
{
  // Just the controllers are set and the provinces have no owner, so control alone decides here.
  Province(1).SetController(CCountryTag::Find("AAA"));
  Province(2).SetController(CCountryTag::Find("BBB"));
  const struct
  {
    const char* name;
    int32_t province;
    int32_t manpower;
    const char* type;
    bool allowed;
  } cases[] = {
      {"own province, enough manpower", 1, 1000, "infantry_brigade", true},
      {"0.999 manpower raises no brigade", 1, 999, "infantry_brigade", false},
      {"0.999 manpower still builds a ship", 1, 999, "destroyer", true},
      {"another's province", 2, 5000, "infantry_brigade", false},
      {"another's province, not even a ship", 2, 5000, "destroyer", false},
  };
  for (const auto& c : cases)
  {
    Country("AAA").SetManpower(Fp(c.manpower));
    EXPECT_EQ(Country("AAA").CanRecruitInProvince(Province(c.province), Type(c.type)), c.allowed) << c.name;
  }
}

// The base of 0.500 is divided by 1 plus the number of models the new ship is ahead: one ahead
// gives 0.250, three ahead 0.125. A stronger hull halves the cost as well, so one ahead and
// stronger is 0.500 / 2 / 2 = 0.125. An older model or a weaker hull does not raise it above the
// base.
TEST_F(CountryValuesTest, MovingThePrideMarkCostsLessForANewerModelAndHalfForAStrongerHull)
{
  const CFixedPoint base = GetDefine(DEFINE_MILITARY_PRIDE_BASE_REDESIGNATION_DISSENT);
  ASSERT_EQ(base, Fp(500));
  const struct
  {
    const char* name;
    const char* oldType;
    int32_t oldModel;
    const char* newType;
    int32_t newModel;
    CFixedPoint cost;
  } cases[] = {
      {"to itself", "destroyer", 0, "destroyer", 0, Fp(500)},
      {"to an older model", "destroyer", 3, "destroyer", 1, Fp(500)},
      {"one model ahead", "destroyer", 0, "destroyer", 1, Fp(250)},
      {"three models ahead", "destroyer", 1, "destroyer", 4, Fp(125)},
      {"a stronger hull", "destroyer", 0, "battleship", 0, Fp(250)},
      {"a weaker hull", "battleship", 0, "destroyer", 0, Fp(500)},
      {"ahead and stronger", "destroyer", 0, "battleship", 1, Fp(125)},
  };
  for (const auto& c : cases)
  {
    CShip from;
    from.SetDefinition(Type(c.oldType));
    from.SetHistoricalModel(c.oldModel);
    CShip to;
    to.SetDefinition(Type(c.newType));
    to.SetHistoricalModel(c.newModel);
    EXPECT_EQ(GetPrideDissentCost(&from, &to), c.cost) << c.name;
    EXPECT_EQ(GetPrideDissentCost(nullptr, &to), CFixedPoint()) << c.name;
    EXPECT_EQ(GetPrideDissentCost(&from, nullptr), CFixedPoint()) << c.name;
  }
}

TEST_F(CountryValuesTest, TheSettersKeepEachValueWithinItsBounds)
{
  using Setter = void (CCountry::*)(CFixedPoint);
  using Getter = CFixedPoint (CCountry::*)() const;
  // The value set to start from (no change when the change is null), then changed by the amount.
  struct SCase
  {
    const char* name;
    Setter set;
    int32_t start;
    Setter change;
    int32_t amount;
    Getter value;
    int32_t expected;
  } cases[] = {
      {"dissent below 0", &CCountry::SetDissent, -5000, nullptr, 0, &CCountry::GetDissent, 0},
      {"dissent above 100", &CCountry::SetDissent, 150000, nullptr, 0, &CCountry::GetDissent, 100000},
      {"dissent within", &CCountry::SetDissent, 42125, nullptr, 0, &CCountry::GetDissent, 42125},
      {"national unity 0", &CCountry::SetNationalUnity, 0, nullptr, 0, &CCountry::GetNationalUnity, 1000},
      {"national unity above 100", &CCountry::SetNationalUnity, 250000, nullptr, 0, &CCountry::GetNationalUnity,
       100000},
      {"national unity added far below", &CCountry::SetNationalUnity, 20000, &CCountry::AddNationalUnity, -900000,
       &CCountry::GetNationalUnity, 1000},
      {"influence spent beyond what is left", &CCountry::SetDiploInfluence, 4000,
       &CCountry::ChangeDiplomaticInfluence, -10000, &CCountry::GetDiploInfluence, 0},
      {"influence gained", &CCountry::SetDiploInfluence, 4000, &CCountry::ChangeDiplomaticInfluence, 1500,
       &CCountry::GetDiploInfluence, 5500},
      {"war exhaustion below 0", &CCountry::SetWarExhaustion, 4000, &CCountry::AddWarExhaustion, -10000,
       &CCountry::GetWarExhaustion, 0},
      {"prestige has no bound", &CCountry::SetPrestige, 1000, &CCountry::AddPrestige, -3500, &CCountry::GetPrestige,
       -2500},
  };
  CCountry& country = Country("AAA");
  // A row begins with its own setter, so the rows can share one country without a reset between
  // them.
  for (const SCase& c : cases)
  {
    (country.*c.set)(Fp(c.start));
    if (c.change != nullptr)
      (country.*c.change)(Fp(c.amount));
    EXPECT_EQ((country.*c.value)(), Fp(c.expected)) << c.name;
  }
}

TEST_F(CountryValuesTest, TheDefenceConditionStoresFiveLessTheLevelAndOnlyForLevelsZeroToFive)
{
  CCountry& country = Country("AAA");
  // Levels 6 and -1 are ignored, so their rows expect the 2 that level 3 stored just before.
  // Moving or inserting rows changes what they have to expect.
  const struct
  {
    int32_t level;
    int32_t stored;
  } cases[] = {{5, 0}, {0, 5}, {3, 2}, {6, 2}, {-1, 2}};
  for (const auto& c : cases)
  {
    country.SetDefconLevel(c.level);
    EXPECT_EQ(country.GetDefcon(), c.stored) << c.level;
    EXPECT_EQ(DefconLevelFromValue(country.GetDefcon()), 5 - c.stored) << c.level;
  }
  // A stored value outside 0 to 5 reads as level 0, the same answer as for a stored 5, so the
  // result alone does not tell the two apart.
  for (const int32_t outside : {-1, 6, 9})
    EXPECT_EQ(DefconLevelFromValue(outside), 0) << outside;
}

// Each part is cut before the sum: 3.456, 2.999 and 1.051 become 3.4, 2.9 and 1.0, together 7.3,
// while the full rating stays 7.506. The cut goes towards 0, so -1.234 becomes -1.2, and three
// parts of 0.099 show 0 rather than 0.2.
TEST_F(CountryValuesTest, TheMajorRatingShownCutsEachPartToOneDecimal)
{
  const struct
  {
    int32_t first, second, third, shown;
  } cases[] = {{3456, 2999, 1051, 7300}, {0, 0, 0, 0}, {99, 99, 99, 0}, {-1234, 1000, 0, -200}, {100, 200, 300, 600}};
  CCountry& country = Country("AAA");
  for (const auto& c : cases)
  {
    country.SetMajorRating(Fp(c.first), Fp(c.second), Fp(c.third));
    EXPECT_EQ(country.GetMajorRatingRounded(), Fp(c.shown)) << c.first << " " << c.second << " " << c.third;
    EXPECT_EQ(country.GetMajorRating(), Fp(c.first + c.second + c.third));
  }
}

// A threshold belongs to the band it opens: 1.999 still gives level 1 and 2.000 gives level 2.
// Negative presence gives 0, and above the last threshold the level stays at 5.
TEST_F(CountryValuesTest, ASpyPresenceGivesTheLevelOfItsBandAndLittlePresenceNone)
{
  // The sample world's thresholds: visible 1, name 2, mission 4, progress 6, sender 8.
  const struct
  {
    int32_t presence;
    int32_t level;
  } cases[] = {{-5000, 0}, {-1000, 0}, {-999, 0}, {0, 0}, {999, 0}, {1000, 1}, {1999, 1}, {2000, 2},
               {3999, 2}, {4000, 3}, {6000, 4}, {7999, 4}, {8000, 5}, {100000, 5}};
  for (const auto& c : cases)
    EXPECT_EQ(CCountry::GetSpyInformationLevel(Fp(c.presence)), c.level) << c.presence;
}

namespace
{
// The country's global modifier holding only the values given, by slot.
void SetGlobalValues(CCountry& country, std::initializer_list<std::pair<ModifierType, int32_t>> values)
{
  // The clearing drops every slot set before, so a caller has to pass all the values its next
  // check needs in one call.
  CModifier& total = country.GetGlobalModifier();
  total.Clear();
  CStaticModifier source(CString("test_source"));
  for (const auto& [slot, raw] : values)
    source.AddValue({Fp(raw), CModifierDefinition::Get(slot)});
  total.Add(source);
}
} // namespace

// The sources and the slot are added and divided by 30. Drifting away from 50 is damped by the
// root of the distance, drifting back is not. At 75.000 a slot of 3.000 gives 0.100 a day, over
// the root of 25 that is 0.020; at 10.000 a rise of 0.300 a month stays 0.010. At 50.000 the
// distance is 0 and nothing is damped: (0.600 + 0.300) / 30 = 0.030. A slot of -5.000 counts as
// -1.000, which makes -0.033.
TEST_F(CountryValuesTest, NationalUnityDriftsAThirtiethOfItsMonthlySourcesSlowerFarFromTheMiddle)
{
  const struct
  {
    const char* name;
    int32_t unity, monthly, slot, change;
  } cases[] = {
      {"at 60.000 0.002 over the root of 10 is 0, raised to 0.001", 60000, 60, 0, 1},
      {"at 75.000 a rise over the root of 25", 75000, 0, 3000, 20},
      {"at 51.000 no damping", 51000, 300, 0, 10},
      {"at 49.000 no damping", 49000, -300, 0, -10},
      {"at 40.000 a fall over the root of 10", 40000, -300, 0, -3},
      {"far below a rise is not damped", 10000, 300, 0, 10},
      {"far above a fall is not damped", 90000, -300, 0, -10},
      {"the slot counts no lower than -1.000", 50000, 0, -5000, -33},
      {"sources and slot together", 50000, 600, 300, 30},
  };
  CCountry& country = Country("AAA");
  for (const auto& c : cases)
  {
    country.SetNationalUnity(Fp(c.unity));
    // One bombing event weighed by 1 at a rating of 100.
    country.GetStrategicWarfare().Clear();
    country.SetEconomyRating(CFixedPoint(100));
    country.GetStrategicWarfare().AddBombing(Fp(c.monthly), CTorDate());
    SetGlobalValues(country, {{MODIFIER_NATIONAL_UNITY, c.slot}});
    EXPECT_EQ(country.GetDailyNationalUnityChange(), Fp(c.change)) << c.name;
  }

  // The effect slot scales what is added; the sum stays within 1.000 and 100.000.
  country.SetNationalUnity(CFixedPoint(50));
  // With the slot at 0.500 an added 2 counts as 2 × 1.5 = 3, so 50 becomes 53. The next 100 would
  // count as 150 and is cut off at the upper bound.
  SetGlobalValues(country, {{MODIFIER_NATIONAL_UNITY_EFFECT, 500}});
  country.AddNationalUnity(CFixedPoint(2));
  EXPECT_EQ(country.GetNationalUnity(), CFixedPoint(53));
  country.AddNationalUnity(CFixedPoint(100));
  EXPECT_EQ(country.GetNationalUnity(), CFixedPoint(100));
}

// A positive increase shrinks with the dissent already there, by the share still missing to 100:
// 0.500 counts in full at 0, as 0.250 at 50 and as nothing at 100. A negative increase counts as
// 0. The decrease is then taken off in full, so at 0.100 the change is -0.200, and it is the
// applied value that stops at 0.
TEST_F(CountryValuesTest, DissentGrowsLessAsItRisesAndFallsByItsDecrease)
{
  const struct
  {
    int32_t dissent, increase, decrease, change, applied;
  } cases[] = {
      {100000, 500, 200, -200, 99800},
      {0, 500, 200, 300, 300},
      {50000, 500, 0, 250, 50250},
      {50000, -500, 200, -200, 49800},
      {100, 0, 200, -200, 0},
  };
  CCountry& country = Country("AAA");
  for (const auto& c : cases)
  {
    country.SetDissent(Fp(c.dissent));
    SetGlobalValues(country, {{MODIFIER_DISSENT_INCREASE, c.increase}, {MODIFIER_DISSENT_DECREASE, c.decrease}});
    EXPECT_EQ(country.GetDailyDissentChange(), Fp(c.change)) << c.dissent << " " << c.increase;
    country.ApplyDailyDissentChange();
    EXPECT_EQ(country.GetDissent(), Fp(c.applied)) << c.dissent << " " << c.increase;
  }
}

TEST_F(CountryValuesTest, NeutralityChangesAreClampedAndTheHistoryHoldsTheClampedValue)
{
  CCountry& country = Country("AAA");
  State().SetCurrentDate(CTorDate::FromText("1938.6.1.12"));
  // This change brings the neutrality to 95 whatever it was before, and asks for no history entry,
  // so the entries counted next are the starting point.
  country.ChangeNeutrality(CFixedPoint(100) - country.GetNeutrality() - CFixedPoint(5), false);
  const size_t entries = country.GetHistory().GetEntries().size();
  country.ChangeNeutrality(CFixedPoint(30), true);
  EXPECT_EQ(country.GetNeutrality(), CFixedPoint(100));
  ASSERT_EQ(country.GetHistory().GetEntries().size(), entries + 1);
  const auto* change = dynamic_cast<const CNeutralityChange*>(country.GetHistory().GetEntries().back().get());
  ASSERT_NE(change, nullptr);
  // From 95, a change of 30 would lead to 125. The entry records the value reached, 100, and
  // neither the 30 asked for nor the 125.
  EXPECT_EQ(change->GetValue(), CFixedPoint(100));
  country.ChangeNeutrality(CFixedPoint(-250), false);
  EXPECT_EQ(country.GetNeutrality(), CFixedPoint());
  EXPECT_EQ(country.GetHistory().GetEntries().size(), entries + 1) << "no entry asked";
}
