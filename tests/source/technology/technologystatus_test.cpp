/*
 * Tests what a country knows and researches: levels, progress and the effects summed from them,
 * saving and reading that state, and the daily steps that complete a level. The first fixture
 * works on states without a country, where levels are set by hand and the sums follow on
 * RecalculateAll. The second adds a country with a stockpile and modifiers, because starting
 * research pays from the one and takes its time and cost from the other. Starting records a cost
 * basis and a time factor, and daily steps add points until they reach the product of the two.
 */
#include "technology/technologystatus.h"

#include "economy/goodspool.h"
#include "modifier/flexiblemodifier.h"
#include "support/countryteardown.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "technology/researchaioptions.h"
#include "technologyworld_local.h"

#include <gtest/gtest.h>

namespace
{
// Two technologies with opposite traits: armour has two levels, statistics of its own and separate
// ones for level 1, while mills sets a prestige gain of 0 outright.
class TechnologyStatusTest : public TechnologyWorldTest
{
protected:
  void SetUp() override
  {
    // The base set-up runs first, since the scripts loaded next name its units, buildings and
    // templates.
    TechnologyWorldTest::SetUp();
    Load({"armour = { max_level = 2 activate_unit = { armor_brigade } activate_building = industry "
          "build_cost_mp_modifier = { 0 0 -0.1 } radar_efficiency = 0.1 shock = 0.05 prestige_gain = 2 "
          "allow_escorts = yes level_effect = { 1 = { radar_efficiency = 0.3 } } }\n"
          "mills = { activate_building = steel_mill prestige_gain = 0 }"});
  }

  static int32_t Index(const char* key) { return Technology(key).GetIndex(); }

  // Reads a state from text or binary bytes. The name save.txt is what error messages quote.
  static void Read(CTechnologyStatus& status, const std::string& bytes, bool binary = false)
  {
    status.ReadFile(*MakeReader(bytes, binary, "save.txt"));
  }
};

TEST_F(TechnologyStatusTest, AFreshStateHasTheActiveTypesAndAfterARecalculationTheTemplatesNoTechnologyEnables)
{
  CTechnologyStatus status(NULL_COUNTRY_TAG);
  const CSubUnitDataBase& types = *GetSubUnitDataBase();
  EXPECT_TRUE(status.IsUnitAvailable(*types.GetSubUnit("infantry_brigade")));
  EXPECT_FALSE(status.IsUnitAvailable(*types.GetSubUnit("armor_brigade")));
  const CEconomyBuildingTemplateDataBase& templates = *CEconomyBuildingTemplateDataBase::GetInstance();
  const CEconomyBuildingTemplate& textile = *templates.FindTemplate("textile_mill");
  const CEconomyBuildingTemplate& steel = *templates.FindTemplate("steel_mill");
  // A new state knows its units at once, but economy buildings become available with the first
  // recalculation.
  EXPECT_FALSE(status.IsEconomyBuildingAvailable(textile));
  EXPECT_FALSE(status.IsBuildingAvailable(*CBuildingDataBase::GetInstance()->GetBuilding("industry")));
  status.RecalculateAll();
  EXPECT_TRUE(status.IsEconomyBuildingAvailable(textile));
  // The technology mills activates steel_mill, so it stays closed until that technology is known;
  // no technology here claims textile_mill.
  EXPECT_FALSE(status.IsEconomyBuildingAvailable(steel));
  // Template 0 stays unavailable even though no technology enables it.
  EXPECT_FALSE(status.IsEconomyBuildingAvailable(*templates.GetTemplate(0)));
}

TEST_F(TechnologyStatusTest, RecalculationAddsEachLevelTimesItsRecordOnce)
{
  CTechnologyStatus status(NULL_COUNTRY_TAG);
  status.SetLevel(Index("armour"), 2);
  status.RecalculateAll();
  EXPECT_TRUE(status.IsSubUnitAvailable(GetSubUnitDataBase()->GetSubUnit("armor_brigade")->GetIndex()));
  EXPECT_TRUE(status.IsBuildingAvailable(*CBuildingDataBase::GetInstance()->GetBuilding("industry")));
  // Level times value: 2 × -0.1.
  EXPECT_EQ(status.GetBuildCostModifierSum(2), CFixedPoint(-0.2));
  // Level 2 has no statistics of its own: the technology's own, twice.
  EXPECT_EQ(status.GetValue(KEYWORD_RADAR_EFFICIENCY), CFixedPoint(0.2));
  EXPECT_EQ(status.GetCombatEventValue(*CCombatEventTable::Get().GetByName("shock")), CFixedPoint(0.1));
  // The prestige gain is taken as it stands and not multiplied: 2 at level 2, not 4.
  EXPECT_EQ(status.GetPrestigeGain(), CFixedPoint(2));
  EXPECT_TRUE(status.IsAllowEscorts());
  status.SetLevel(Index("armour"), 1);
  status.SetLevel(Index("mills"), 1);
  status.RecalculateAll();
  // The statistics of level 1 replace the technology's own, giving 0.3 and not 0.4. The sums also
  // start afresh on each recalculation, or the earlier 0.2 would still be in here.
  EXPECT_EQ(status.GetValue(KEYWORD_RADAR_EFFICIENCY), CFixedPoint(0.3));
  // The last record added sets the prestige gain, even to 0.
  EXPECT_EQ(status.GetPrestigeGain(), CFixedPoint());
  EXPECT_EQ(status.GetKnownCount(), 2);
  // Clearing is followed by a recalculation before the sums are looked at, the same order as after
  // setting a level.
  status.ClearAll();
  status.RecalculateAll();
  EXPECT_EQ(status.GetValue(KEYWORD_RADAR_EFFICIENCY), CFixedPoint());
  EXPECT_FALSE(status.IsAllowEscorts());
  EXPECT_EQ(status.GetKnownCount(), 0);
}

TEST_F(TechnologyStatusTest, AZeroFactorSetsNoFlag)
{
  CTechnologyStatus status(NULL_COUNTRY_TAG);
  // A factor of 0 holds back the flag, while the prestige gain is set all the same because the
  // factor does not scale it.
  status.AddStatistics(Technology("armour"), CFixedPoint());
  EXPECT_FALSE(status.IsAllowEscorts());
  EXPECT_EQ(status.GetPrestigeGain(), CFixedPoint(2));
}
TEST_F(TechnologyStatusTest, TheStateReadBackEqualsTheOneWrittenInBothForms)
{
  CTechnologyStatus status(NULL_COUNTRY_TAG);
  // The list deliberately runs against the index order; writing and reading must keep it that way.
  Read(status, "research = { \"mills\" \"armour\" }");
  status.SetLevel(Index("armour"), 2);
  status.SetProgress(Index("armour"), CFixedPoint(12.5));
  status.SetCostBasis(Index("mills"), CFixedPoint(110.7));
  status.SetTimeFactor(Index("mills"), CFixedPoint(80));
  // The loaded state recalculates itself on reading, so this one must be recalculated too before
  // their sums can be compared.
  status.RecalculateAll();
  // Each block holds level, progress, cost basis and time factor in that order. Untouched
  // technologies are written as well, the null one included.
  EXPECT_EQ(WrittenMembers(status), "notech={ 0 0.000 0.000 0.000 };armour={ 2 12.500 0.000 0.000 };"
                                    "mills={ 0 0.000 110.700 80.000 };research=;{;\"mills\";\"armour\";};");
  for (const bool binary : {false, true})
  {
    MemoryWriter out(binary);
    status.WriteMembers(out.Writer());
    CTechnologyStatus loaded(NULL_COUNTRY_TAG);
    Read(loaded, out.Bytes(), binary);
    EXPECT_EQ(loaded.GetLevels(), status.GetLevels()) << binary;
    EXPECT_EQ(loaded.GetProgress(Index("armour")), CFixedPoint(12.5));
    EXPECT_EQ(loaded.GetCostBasis(Index("mills")), CFixedPoint(110.7));
    EXPECT_EQ(loaded.GetTimeFactor(Index("mills")), CFixedPoint(80));
    EXPECT_EQ(loaded.GetBeingResearched(), status.GetBeingResearched());
    EXPECT_TRUE(loaded.IsBeingResearched("armour"));
    // The sums are not among the written members, so their equality shows that reading rebuilt
    // them from the levels.
    EXPECT_EQ(loaded.GetValue(KEYWORD_RADAR_EFFICIENCY), status.GetValue(KEYWORD_RADAR_EFFICIENCY));
    EXPECT_EQ(loaded.GetBuildCostModifierSum(2), status.GetBuildCostModifierSum(2));
    EXPECT_EQ(WrittenMembers(loaded, binary), WrittenMembers(status, binary));
  }
}

TEST_F(TechnologyStatusTest, TheAiOptionsAreSavedOnlyAwayFromTheirStartAndReadBackInBothForms)
{
  CTechnologyStatus status(NULL_COUNTRY_TAG);
  const CResearchAiOptions& fresh = CResearchAiOptions::Of(status);
  EXPECT_EQ(fresh.GetFundPercentage(), CFixedPoint());
  EXPECT_TRUE(fresh.MayChangeSpeed());
  EXPECT_TRUE(fresh.MayResearchNonGoals());
  EXPECT_EQ(WrittenMembers(status).find("ai="), std::string::npos) << "a new country's options write nothing";

  // Of gives access to the options inside the state itself, so these changes show up in what the
  // state writes next.
  CResearchAiOptions::Of(status).SetFundPercentage(CFixedPoint(37.5));
  CResearchAiOptions::Of(status).SetMayResearchNonGoals(false);
  const std::string text = WrittenMembers(status);
  // The saved flag is the reverse of the getter: tech_goals=yes means that research outside the
  // goals is not allowed. The speed option still has its starting value and is left out.
  EXPECT_NE(text.find("ai=;{;percent=37.500;tech_goals=yes;};"), std::string::npos) << text;
  for (const bool binary : {false, true})
  {
    MemoryWriter out(binary);
    status.WriteMembers(out.Writer());
    CTechnologyStatus loaded(NULL_COUNTRY_TAG);
    Read(loaded, out.Bytes(), binary);
    EXPECT_EQ(CResearchAiOptions::Of(loaded).GetFundPercentage(), CFixedPoint(37.5)) << binary;
    // This option was not in the saved block, so it must come back with its starting value.
    EXPECT_TRUE(CResearchAiOptions::Of(loaded).MayChangeSpeed()) << binary;
    EXPECT_FALSE(CResearchAiOptions::Of(loaded).MayResearchNonGoals()) << binary;
    EXPECT_EQ(WrittenMembers(loaded, binary), WrittenMembers(status, binary));
  }

  // A hand-edited share beyond the whole is held at 100; a reset gives a new country's options.
  CTechnologyStatus edited(NULL_COUNTRY_TAG);
  Read(edited, "ai = { percent = 250 change_research_investment = no }\n");
  EXPECT_EQ(CResearchAiOptions::Of(edited).GetFundPercentage(), CFixedPoint(100));
  EXPECT_FALSE(CResearchAiOptions::Of(edited).MayChangeSpeed());
  edited.Reset();
  EXPECT_EQ(CResearchAiOptions::Of(edited).GetFundPercentage(), CFixedPoint());
  EXPECT_TRUE(CResearchAiOptions::Of(edited).MayChangeSpeed());
}

// The percentage counts in whole hundredths of a point, as the screen's money text shows it.
TEST(ResearchAiOptions, TheFundIsTheDaysMoneyTimesThePercentageInWholeHundredths)
{
  const struct
  {
    double percentage;
    double money;
    // In thousandths: 50 percent of 1000 is 500, raw 500000. A percentage of 12.345 counts as
    // 12.3, so 100 gives 12.3, raw 12300, and 0.099 drops to 0 whatever the money. Negative money
    // gives a negative fund.
    int32_t fundRaw;
  } cases[] = {{50, 1000, 500000}, {0, 1000, 0}, {12.345, 100, 12300}, {100, -20, -20000}, {0.099, 999, 0}};
  for (const auto& c : cases)
  {
    CResearchAiOptions options;
    options.SetFundPercentage(CFixedPoint(c.percentage));
    EXPECT_EQ(options.GetFund(CFixedPoint(c.money)).GetRaw(), c.fundRaw) << c.percentage << " of " << c.money;
  }
  CResearchAiOptions whole;
  whole.SetFundPercentage(CFixedPoint(100));
  EXPECT_EQ(whole.GetFund(CFixedPoint::FromRaw(INT32_MAX)).GetRaw(), INT32_MAX) << "64 bits on the way";
}

TEST_F(TechnologyStatusTest, TheOlderFormReadsAsTheLevelAndAnUnknownTechnologyIsLoggedAndPassed)
{
  RecordingLog log({LOG_ERROR});
  CTechnologyStatus status(NULL_COUNTRY_TAG);
  // Four forms in one save: a bare level, a block for a technology that no longer exists, one for
  // the null technology and one cut short. The unknown block must be passed over whole for the
  // later ones to be read.
  Read(status, "armour = 2\ngone = { 1 2.000 3.000 4.000 }\nnotech = { 1 0 0 0 }\nmills = { 1 0.5 }\n");
  EXPECT_EQ(log.TrimmedTexts(LOG_ERROR),
            std::vector<std::string>{"Unknown technology gone read. Please confirm at line 2 of the file save.txt"});
  EXPECT_EQ(status.GetLevel(Index("armour")), 2);
  // The null technology is read like the others and takes the level given at index 0.
  EXPECT_EQ(status.GetLevel(0), 1);
  // A short block leaves what it lacks 0.
  EXPECT_EQ(status.GetLevel(Index("mills")), 1);
  EXPECT_EQ(status.GetProgress(Index("mills")), CFixedPoint(0.5));
  EXPECT_EQ(status.GetCostBasis(Index("mills")), CFixedPoint());
  // Read, the state is recalculated.
  EXPECT_EQ(status.GetBuildCostModifierSum(2), CFixedPoint(-0.2));
  EXPECT_TRUE(status.GetBeingResearched().empty());
}
TEST_F(TechnologyStatusTest, HigherLevelsCostMoreByTheDefinesAndTheTime)
{
  struct Case
  {
    double time;
    int32_t level;
    // The figures fit 100 × (1.2 × 1.05) to the power of 0.8 × level × years. For level 2 and
    // 0.274 years the exponent is 0.438, which gives 110.7; ten years make it 16, which gives
    // 4035.8.
    double cost;
  };
  // TECHCOST_A 1.2, B 0.8, PERCENT 0.05: a time of 100 days is 0.274 years; a level or time of 0 makes the
  // exponent 0.
  const Case cases[] = {{100, 2, 110.7}, {100, 3, 116.4}, {0, 3, 100}, {100, 0, 100}, {3650, 2, 4035.8}};
  for (const Case& c : cases)
    EXPECT_EQ(CostCalculationFunction(CFixedPoint(c.time), CFixedPoint(100), c.level), CFixedPoint(c.cost))
        << c.time << " " << c.level;
}

// Adds a country to the technology world. Radar has three levels, an initial cost and two
// categories; mills is small and free to start; tower needs both, and radar at level 3 for its own
// second level.
class ResearchTest : public TechnologyWorldTest
{
protected:
  void SetUp() override
  {
    TechnologyWorldTest::SetUp();
    Load({"radar = { traits = { t1 = 1 p1 = 1 } folder = f1 cost = 100 time = 100 max_level = 3 "
          "initial_cost = { money = 10 crude_oil = 5 } radar_efficiency = 0.1 prestige_gain = 2 }\n"
          "mills = { cost = 10 time = 10 }\n"
          "tower = { max_level = 2 allow = { radar = 2 mills = 1 } allow_level = { 2 = { radar = 3 } } "
          "initial_cost = { money = 5 } }"});
    MakeCountryTable({"AAA"});
  }
  // Takes down in the reverse order of SetUp: the countries and the game state first, then the
  // world of technologies they were built on.
  void TearDown() override
  {
    ResetEveryCountryAndDestroyGameState();
    CCountryDataBase::DestroyInstance();
    TechnologyWorldTest::TearDown();
  }

  // Index 1 is AAA, the one country the table was made with.
  static CCountry& Country() { return *CCountryDataBase::GetInstance()->GetCountry(1); }
  // The country's free-text modifier of the key becomes the value.
  static void SetModifier(const char* key, double value)
  {
    CFlexibleModifier& modifier = Country().GetGlobalModifier().GetFlexibleModifier();
    // AddValue adds to what is there, so the difference is added. Going from 0.15 to -1.1 adds
    // -1.25, and repeated calls replace the value instead of piling up.
    modifier.AddValue(CString(key), CFixedPoint(value) - modifier.GetValue(CString(key)));
  }
  // Unlike SetModifier this adds to the efficiency, so a second call would pile up on the first.
  static void AddResearchEfficiency(double value)
  {
    SModifierValue entry;
    entry.value = CFixedPoint(value);
    entry.key = CModifierDefinition::Get(MODIFIER_RESEARCH_EFFICIENCY);
    Country().GetGlobalModifier().AddValue(entry);
  }
};

TEST_F(ResearchTest, ModifiersShortenTheTimeAndLowerTheCostDownToTheirFloors)
{
  const CTechnology& radar = Technology("radar");
  CTechnologyStatus status(Country().GetCountryTag());
  EXPECT_EQ(status.GetResearchTimeFactor(radar), CFixedPoint(100));
  EXPECT_EQ(status.GetNextCostBasis(radar), CFixedPoint(100));
  SetModifier("t1_modifier", 0.1);
  SetModifier("p1_modifier", 0.15);
  // The category modifiers are summed and divide the time: 100 / (1 + 0.1 + 0.15) = 80.
  EXPECT_EQ(status.GetResearchTimeFactor(radar), CFixedPoint(80));
  // A sum of -1.000 leaves nothing to divide by.
  SetModifier("p1_modifier", -1.1);
  EXPECT_EQ(status.GetResearchTimeFactor(radar), CFixedPoint(1));
  // With 0.1 for t1 the sum is now -1.15. A negative divisor must not give a negative time, so the
  // factor stays at 1.
  SetModifier("p1_modifier", -1.25);
  EXPECT_EQ(status.GetResearchTimeFactor(radar), CFixedPoint(1));
  // The category modifiers go back to 0 so that the next figures come from the time modifiers and
  // the efficiency alone.
  SetModifier("p1_modifier", 0);
  SetModifier("t1_modifier", 0);
  SetModifier("radar_time", -0.2);
  AddResearchEfficiency(-0.1);
  // These multiply instead of adding up: 100 × 0.8 × 0.9 = 72.
  EXPECT_EQ(status.GetResearchTimeFactor(radar), CFixedPoint(72));
  // Each time modifier meets the floor of -0.5 on its own.
  SetModifier("f1_time", -0.9);
  // Held at -0.5, the folder's modifier halves the 72; unlimited, -0.9 would have left 7.2.
  EXPECT_EQ(status.GetResearchTimeFactor(radar), CFixedPoint(36));
  // Levels 0 and 1 cost the plain cost.
  status.SetLevel(radar.GetIndex(), 1);
  EXPECT_EQ(status.GetNextCostBasis(radar), CFixedPoint(100));
  SetModifier("radar_cost", -0.95);
  // The cost modifier has the same floor: -0.95 counts as -0.5.
  EXPECT_EQ(status.GetNextCostBasis(radar), CFixedPoint(50));
  status.SetLevel(radar.GetIndex(), 2);
  // The higher level's price comes first and the modifier after it: 110.7 × 0.5 = 55.35.
  EXPECT_EQ(status.GetNextCostBasis(radar), CFixedPoint(55.35));
}

TEST_F(ResearchTest, StepsAndDailyMoneyFollowTheSpeed)
{
  const CTechnology& radar = Technology("radar");
  CTechnologyStatus status(Country().GetCountryTag());
  // The daily money is reckoned from the cost basis, which is 0 until research starts, so the test
  // sets it by hand.
  status.SetCostBasis(radar.GetIndex(), CFixedPoint(100));
  const double steps[] = {0, 75, 100, 125, 150, 0};
  // Money rises faster than progress: speed 4 makes 1.5 times the steps of speed 2 for four times
  // the money. Speed 5 lies beyond the known speeds and gives no step, but the plain amount of
  // money.
  const double money[] = {0, 50, 100, 200, 400, 100};
  for (int32_t speed = 0; speed <= 5; ++speed)
  {
    EXPECT_EQ(CTechnologyStatus::GetResearchStep(speed, CFixedPoint(100)), CFixedPoint(steps[speed])) << speed;
    EXPECT_EQ(status.GetResearchTime(radar, speed), CFixedPoint(money[speed])) << speed;
  }
}

TEST_F(ResearchTest, TheLevelTestStopsAtTheMaximumOrAtTheOneLevelOfASingleLevelTechnology)
{
  CTechnologyStatus status(Country().GetCountryTag());
  const CTechnology& radar = Technology("radar");
  const CTechnology& mills = Technology("mills");
  // Mills states no maximum level and so has one; at level 1 it is finished.
  EXPECT_TRUE(status.CanResearch(mills));
  status.SetLevel(mills.GetIndex(), 1);
  EXPECT_FALSE(status.CanResearch(mills));
  status.SetLevel(radar.GetIndex(), 2);
  EXPECT_TRUE(status.CanResearch(radar));
  status.SetLevel(radar.GetIndex(), 3);
  EXPECT_FALSE(status.CanResearch(radar));
}

TEST_F(ResearchTest, StartingPaysTheInitialCostOnlyWhenEveryGoodIsThere)
{
  const CTechnology& radar = Technology("radar");
  CTechnologyStatus status(Country().GetCountryTag());
  CGoodsPool& stockpile = Country().GetPool();
  stockpile.Set(GOODS_MONEY, CFixedPoint(30));
  stockpile.Set(GOODS_CRUDE_OIL, CFixedPoint(4));
  // Points left from before, which a successful start must wipe out.
  status.SetProgress(radar.GetIndex(), CFixedPoint(7));
  // The money would do, but 4 of the 5 crude oil is there. All goods are checked before any is
  // taken, so the money stays at 30.
  EXPECT_FALSE(status.StartResearch(radar));
  EXPECT_EQ(stockpile.Get(GOODS_MONEY), CFixedPoint(30));
  EXPECT_FALSE(status.IsBeingResearched("radar"));
  stockpile.Set(GOODS_CRUDE_OIL, CFixedPoint(6));
  SetModifier("t1_modifier", 0.25);
  EXPECT_TRUE(status.StartResearch(radar));
  EXPECT_EQ(stockpile.Get(GOODS_MONEY), CFixedPoint(20));
  EXPECT_EQ(stockpile.Get(GOODS_CRUDE_OIL), CFixedPoint(1));
  EXPECT_TRUE(status.IsBeingResearched("radar"));
  EXPECT_EQ(status.GetProgress(radar.GetIndex()), CFixedPoint());
  EXPECT_EQ(status.GetCostBasis(radar.GetIndex()), CFixedPoint(100));
  // The start records the time factor under the modifiers of that moment: 100 / 1.25 = 80.
  EXPECT_EQ(status.GetTimeFactor(radar.GetIndex()), CFixedPoint(80));
}
TEST_F(ResearchTest, ALevelCompletesWhenTheDailyStepsReachBasisTimesTime)
{
  const CTechnology& radar = Technology("radar");
  CTechnologyStatus status(Country().GetCountryTag());
  Country().GetPool().Set(GOODS_MONEY, CFixedPoint(100));
  Country().GetPool().Set(GOODS_CRUDE_OIL, CFixedPoint(100));
  ASSERT_TRUE(status.StartResearch(radar));
  // Speed 0 adds nothing, however long.
  for (int32_t day = 0; day < 400; ++day)
    ASSERT_FALSE(status.FinishResearch(radar, 0));
  EXPECT_EQ(status.GetProgress(radar.GetIndex()), CFixedPoint());
  // 150 points a day against 100 × 100.
  int32_t days = 1;
  while (!status.FinishResearch(radar, 4))
    ++days;
  // 66 days make 9900 points, short of the 10000 needed; the 67th makes 10050.
  EXPECT_EQ(days, 67);
  EXPECT_EQ(status.GetLevel(radar.GetIndex()), 1);
  // Points beyond the threshold are not carried into the next level.
  EXPECT_EQ(status.GetProgress(radar.GetIndex()), CFixedPoint());
  EXPECT_FALSE(status.IsBeingResearched("radar"));
  // A technology never started still completes.
  status.SetProgress(radar.GetIndex(), CFixedPoint(100000));
  EXPECT_TRUE(status.FinishResearch(radar, 0));
  EXPECT_EQ(status.GetLevel(radar.GetIndex()), 2);
}

TEST_F(ResearchTest, LevelsReachedByResearchEqualTheSameLevelsLoaded)
{
  const CTechnology& radar = Technology("radar");
  CTechnologyStatus status(Country().GetCountryTag());
  for (int32_t level = 1; level <= 2; ++level)
  {
    // Completing a level sets the progress back to 0, so each round has to fill it again.
    status.SetProgress(radar.GetIndex(), CFixedPoint(100000));
    ASSERT_TRUE(status.FinishResearch(radar, 2));
  }
  MemoryWriter out(false);
  status.WriteMembers(out.Writer());
  CTechnologyStatus loaded(Country().GetCountryTag());
  loaded.ReadFile(*MakeReader(out.Bytes()));
  EXPECT_EQ(loaded.GetLevel(radar.GetIndex()), 2);
  // No recalculation was asked for here: completing a level brings its effect into the sums by
  // itself, 2 × 0.1 in all.
  EXPECT_EQ(status.GetValue(KEYWORD_RADAR_EFFICIENCY), CFixedPoint(0.2));
  EXPECT_EQ(loaded.GetValue(KEYWORD_RADAR_EFFICIENCY), status.GetValue(KEYWORD_RADAR_EFFICIENCY));
  EXPECT_EQ(loaded.GetCostBasis(radar.GetIndex()), status.GetCostBasis(radar.GetIndex()));
}

TEST_F(ResearchTest, OnlyACountryAHumanControlsGainsPrestigeAndTheDailyDriverReportsTheCompleted)
{
  const CTechnology& radar = Technology("radar");
  const CTechnology& mills = Technology("mills");
  CTechnologyStatus status(Country().GetCountryTag());
  status.SetProgress(radar.GetIndex(), CFixedPoint(100000));
  // The argument maps technology index to speed. Radar already has more points than its 10000 and
  // completes; mills takes one slow step and is missing from the result.
  EXPECT_EQ(status.ProgressResearch({{mills.GetIndex(), 1}, {radar.GetIndex(), 3}}),
            std::vector<int32_t>{radar.GetIndex()});
  // The level was gained without prestige, because no human controls the country yet.
  EXPECT_EQ(Country().GetPrestige(), CFixedPoint());
  CCurrentGameState::GetInstance()->SetController(Country().GetCountryTag(), 1);
  // This completes radar's second level, the first to be reached under a human controller.
  status.SetProgress(radar.GetIndex(), CFixedPoint(100000));
  EXPECT_TRUE(status.FinishResearch(radar, 3));
  EXPECT_EQ(Country().GetPrestige(), CFixedPoint(2));
}

TEST_F(ResearchTest, InstantResearchCompletesTheLevelOnItsFirstDayAndEndsWithTheGame)
{
  const CTechnology& mills = Technology("mills");
  CTechnologyStatus status(Country().GetCountryTag());
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  EXPECT_FALSE(state.IsInstantResearch());
  // At speed 0 no points are added, so without the switch the level cannot complete.
  ASSERT_FALSE(status.FinishResearch(mills, 0));
  state.SetInstantResearch(true);
  // Even at speed 0.
  EXPECT_TRUE(status.FinishResearch(mills, 0));
  EXPECT_EQ(status.GetLevel(mills.GetIndex()), 1);
  state.Reset();
  EXPECT_FALSE(state.IsInstantResearch());
}

TEST_F(ResearchTest, TheCountryResearchesDayByDayAndLetsTheCompletedGo)
{
  const CTechnology& radar = Technology("radar");
  const CTechnology& mills = Technology("mills");
  CCountry& country = Country();
  const CTechnologyStatus& status = country.GetTechnologyStatus();
  country.GetPool().Set(GOODS_MONEY, CFixedPoint(100));
  // Radar's crude oil is missing: it joins the research all the same but is not started.
  country.StartResearch(radar, 4);
  // The country's research maps technology index to speed. Being in it is separate from having
  // been started and paid for.
  EXPECT_EQ(country.GetResearch(), (std::map<int32_t, int32_t>{{radar.GetIndex(), 4}}));
  EXPECT_FALSE(status.IsBeingResearched("radar"));
  EXPECT_EQ(country.GetPool().Get(GOODS_MONEY), CFixedPoint(100));
  country.GetPool().Set(GOODS_CRUDE_OIL, CFixedPoint(5));
  // Asking again once the oil is there makes up for the missed start: the 10 money are paid and
  // the entry stays.
  country.StartResearch(radar, 4);
  country.StartResearch(mills, 2);
  EXPECT_TRUE(status.IsBeingResearched("radar"));
  EXPECT_EQ(country.GetPool().Get(GOODS_MONEY), CFixedPoint(90));
  // Mills: 10 points a day against 10 × 10.
  for (int32_t day = 1; day <= 10; ++day)
  {
    country.ProgressResearch();
    // After nine days mills has 90 of its 100 points; the tenth completes it, and the country
    // drops it from its research.
    ASSERT_EQ(country.GetResearch().count(mills.GetIndex()), day < 10 ? 1u : 0u) << day;
  }
  EXPECT_EQ(status.GetLevel(mills.GetIndex()), 1);
  // Radar advanced during the ten days above as well, so the count goes on from 10.
  int32_t days = 10;
  // The limit of 1000 ends the loop if radar never completes, so that the test fails instead of
  // hanging.
  while (country.GetResearch().count(radar.GetIndex()) != 0 && days < 1000)
  {
    country.ProgressResearch();
    ++days;
  }
  EXPECT_EQ(days, 67);
  EXPECT_EQ(status.GetLevel(radar.GetIndex()), 1);
  EXPECT_TRUE(country.GetResearch().empty());
}

TEST_F(ResearchTest, TheEstimatedCompletionCountsTheWholeDaysLeftAtTheChosenSpeed)
{
  const CTechnology& radar = Technology("radar");
  CCountry& country = Country();
  const CTechnologyStatus& status = country.GetTechnologyStatus();
  const CTorDate today = CCurrentGameState::GetInstance()->GetCurrentDate();
  // Dates differ in hours, hence the division by 24. The estimate is asked for anew at each call
  // and so follows later changes of speed and basis.
  const auto daysLeft = [&] { return (status.GetEstimatedCompletionDate(radar) - today) / 24; };
  EXPECT_EQ(daysLeft(), 0) << "not being researched";
  country.GetPool().Set(GOODS_MONEY, CFixedPoint(10));
  country.GetPool().Set(GOODS_CRUDE_OIL, CFixedPoint(5));
  country.StartResearch(radar, 4);
  // 10000 points at 150 a day: 66 whole days, completed on the 67th.
  EXPECT_EQ(daysLeft(), 66);
  for (int32_t day = 0; day < 10; ++day)
    country.ProgressResearch();
  // Ten days made 1500 points; the 8500 left at 150 a day are 56 whole days.
  EXPECT_EQ(daysLeft(), 56);
  country.SetResearch(radar.GetIndex(), 0);
  EXPECT_EQ(daysLeft(), 0) << "speed 0";
  // A basis fallen below the points gathered completes on the next day, not before today.
  country.SetResearch(radar.GetIndex(), 2);
  country.GetTechnologyStatus().SetCostBasis(radar.GetIndex(), CFixedPoint(10));
  // The new threshold is 10 × 100 = 1000, below the 1500 points already there.
  EXPECT_EQ(daysLeft(), 0);
}

TEST_F(ResearchTest, TheFullTestAsksTheLevelBothConditionsAndTheStockpile)
{
  const CTechnology& tower = Technology("tower");
  CCountry& country = Country();
  CTechnologyStatus& status = country.GetTechnologyStatus();
  const int32_t radar = Technology("radar").GetIndex();
  const int32_t mills = Technology("mills").GetIndex();
  struct Case
  {
    int32_t radar, mills, tower;
    double money;
    bool expected;
  };
  // Each failing row breaks one demand of the row that passes: radar one level short, mills
  // missing, money a thousandth short. At tower level 1 the condition for level 2 asks for radar 3
  // as well, and at level 2 the maximum is reached.
  const Case cases[] = {
      {2, 1, 0, 5, true},   {1, 1, 0, 5, false}, {2, 0, 0, 5, false}, {2, 1, 0, 4.999, false},
      {2, 1, 1, 5, false},  {3, 1, 1, 5, true},  {3, 1, 2, 5, false},
  };
  for (const Case& c : cases)
  {
    // The levels go into the country's own state, because the full test is given just a country
    // tag and finds the state through it.
    status.SetLevel(radar, c.radar);
    status.SetLevel(mills, c.mills);
    status.SetLevel(tower.GetIndex(), c.tower);
    country.GetPool().Set(GOODS_MONEY, CFixedPoint(c.money));
    EXPECT_EQ(tower.CanResearch(country.GetCountryTag()), c.expected)
        << c.radar << " " << c.mills << " " << c.tower << " " << c.money;
  }
  EXPECT_FALSE(tower.CanResearch(NULL_COUNTRY_TAG));
}

TEST_F(ResearchTest, RequirementsCostTheirDailyMoneyAtTheSpeedAndTheOpenOnesOnlyThoseLeftToResearch)
{
  const CTechnology& tower = Technology("tower");
  CCountry& country = Country();
  CTechnologyStatus& status = country.GetTechnologyStatus();
  ASSERT_EQ(tower.GetRequirements().size(), 2u);
  // Neither requirement was ever started, so their cost bases are set by hand; without them the
  // daily money would be 0.
  status.SetCostBasis(Technology("radar").GetIndex(), CFixedPoint(100));
  status.SetCostBasis(Technology("mills").GetIndex(), CFixedPoint(10));
  const int32_t index = country.GetCountryTag().GetIndex();
  int32_t count = 1;
  // Speed 3 costs double: (100 + 10) × 2 = 220. Radar counts once although tower needs it at level
  // 2.
  EXPECT_EQ(tower.GetRequirementsCost(index, 3, count), CFixedPoint(220));
  EXPECT_EQ(count, 3) << "added to what the count held";
  status.SetLevel(Technology("mills").GetIndex(), 1);
  count = 0;
  // With mills known, radar alone is open, at half price for speed 1.
  EXPECT_EQ(tower.GetOpenRequirementsCost(index, 1, count), CFixedPoint(50));
  EXPECT_EQ(count, 1);
  count = 0;
  // The full cost still includes mills, known or not: (100 + 10) × 0.5 = 55.
  EXPECT_EQ(tower.GetRequirementsCost(index, 1, count), CFixedPoint(55));
  EXPECT_EQ(count, 2);
  // An index that belongs to no country costs nothing.
  EXPECT_EQ(tower.GetRequirementsCost(999, 1, count), CFixedPoint());
}
} // namespace
