/*
 * Checks the sliders that divide a country's budget: what each one needs, what it spends at a
 * given share and what its text says. The base fixture builds defines, modifier definitions, texts
 * and a country table in that order, and the derived fixtures add provinces or unit types on top.
 * A typical test puts items or units into a country, sets a slider's percentage, calls Spend for
 * one day and reads back the need, the spending and the changed objects. Some sliders pay from the
 * need recorded the day before, so those tests run two days. Databases and pools shared between
 * tests must be emptied before the next one starts.
 */
#include "economy/distributionsetting.h"

#include "core/byteblob.h"
#include "country/constructionbudget.h"
#include "economy/construction.h"
#include "economy/countrygdp.h"
#include "economy/goodspool.h"
#include "modifier/modifierdefinition.h"
#include "politics/minister.h"
#include "politics/policy.h"
#include "province/province.h"
#include "script/keywords.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/scriptio.h"
#include "support/technologies.h"
#include "support/unittypes.h"
#include "technology/technologystatus.h"
#include "text/localisedtext.h"
#include "text/textdatabase.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Takes raw units of the 64-bit form, where 32768 is one: 16384 is a half and 8192 a quarter.
// CFixedPoint counts in thousandths instead, so a raw 500 there is also a half; the two raw scales
// must not be mixed.
CFixedPoint64 Share(int64_t raw) { return CFixedPoint64::FromRaw(raw); }

// Every line is a key, its text and a closing semicolon. The names between dollar signs are filled
// in by the tooltips, while a single dollar sign after a value is printed as it stands, hence
// results such as "8.00$". Changing a text here means changing the strings expected in the tooltip
// test.
const char* const TEXTS = "#CODE;ENGLISH;\n"
                          "SLIDER_NEED;Need: ;\n"
                          "DCG_PRODUCTION;VAL $VAL$ USE $USE$ NEED $NEED$;\n"
                          "DCG_RESEARCH;VAL $VAL$;\n"
                          "DCG_UPGRADE;UNITS $UNITS$ NEED $NEED$;\n"
                          "DCG_UPGRADE_BAD; bad $VAL$;\n"
                          "DCG_UPGRADE_OK; ok;\n"
                          "DCG_INVESTMENT;MAX $MAX$ USE $USE$ FOCUS $AIFOCUS$;\n"
                          "SLIDER_AI_1_2;factories;\n"
                          "DISTRIBUTE_PRODUCTION;Production;\n";

// A slider with bounds, as the military-upkeep slider has them from the country's policy.
class CBoundedSlider : public CDistributionSetting
{
public:
  // The kind passed to the base class is just a valid one to construct with; the bounds come from
  // the two overrides below and not from a policy of the country.
  CBoundedSlider(CCountry& country, CFixedPoint minimum, CFixedPoint maximum)
      : CDistributionSetting(country, EXPENSES), m_Minimum(minimum), m_Maximum(maximum)
  {
  }
  CFixedPoint GetMinimum() const override { return m_Minimum; }
  CFixedPoint GetMaximum() const override { return m_Maximum; }
  SToolTipText GetTooltip(CFixedPoint64) const override { return {}; }
  CString GetName() const override { return CString(); }
  CString GetDescription() const override { return CString(); }

private:
  CFixedPoint m_Minimum;
  CFixedPoint m_Maximum;
};

// Holds no state of its own: what SetUp builds lives in global instances, so the order of teardown
// matters and a derived fixture must call both base methods.
class DistributionSettingTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // An ASSERT leaves just the function it stands in, so after a failure here the rest of this
    // SetUp is skipped, but a derived SetUp would run on unless it checks.
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    CModifierDefinition::DestroyAll();
    CModifierDefinition::CreateAll();
    // The blob is given a pointer and a length, so the text goes into a named string that gives
    // its size and stays alive for the whole call.
    const std::string texts = TEXTS;
    CreateTextDatabase(CByteBlob(texts.data(), static_cast<uint32_t>(texts.size())), 1);
    SetDisplayGrammar(STextGrammar{1, 0, 0, 0});
    MakeCountryTable({"AAA"});
  }

  void TearDown() override
  {
    // Countries go first because they use the modifier definitions and defines released further
    // down. The derived fixtures have already made this call by the time they get here, so it has
    // to work a second time on an emptied state.
    ResetEveryCountryAndDestroyGameState();
    CCountryDataBase::DestroyInstance();
    CModifierDefinition::DestroyAll();
    // An empty blob replaces the test texts, so that none of them is found by a later test.
    CreateTextDatabase(CByteBlob(), 1);
    DestroyDefines();
    VirtualFileSystem::Shutdown();
  }

  // Looks the country up at every call, so it stays right after a derived fixture makes the table
  // anew. Tags are numbered from 1 in the order given: AAA is 1 and, where there is one, BBB is 2.
  // A reference kept across MakeCountryTable would not follow the change.
  CCountry& Country() { return *CCountryDataBase::GetInstance()->GetCountry(1); }
  CDistributionSetting& Slider(CDistributionSetting::EKind kind) { return Country().GetSlider(kind); }
};

TEST_F(DistributionSettingTest, EachSliderHasItsKeyItsWayOfPayingAndItsFirstFocus)
{
  struct SCase
  {
    CDistributionSetting::EKind kind;
    const char* key;
    bool fixedExpense;
    bool needBased;
    int32_t focus;
    bool upkeep;
  };
  // Infrastructure and investment share one key, so a key alone does not identify a slider; the
  // kind does. Investment and production are the two that start with a focus other than 0.
  const SCase cases[] = {
      {CDistributionSetting::INFRASTRUCTURE, "infra", false, false, 0, false},
      {CDistributionSetting::INVESTMENT, "infra", false, false, 2, false},
      {CDistributionSetting::UPGRADE, "upgrade", false, true, 0, false},
      {CDistributionSetting::REINFORCEMENT, "reinforce", false, true, 0, false},
      {CDistributionSetting::EXPENSES, "", true, true, 0, true},
      {CDistributionSetting::RESEARCH, "", true, false, 0, false},
      {CDistributionSetting::PRODUCTION, "prod", false, true, 1, false},
  };
  for (const SCase& c : cases)
  {
    const CDistributionSetting& slider = Slider(c.kind);
    EXPECT_EQ(slider.GetKind(), c.kind);
    EXPECT_STREQ(slider.GetKey(), c.key) << c.kind;
    EXPECT_EQ(slider.IsFixedExpense(), c.fixedExpense) << c.kind;
    EXPECT_EQ(slider.IsNeedBased(), c.needBased) << c.kind;
    EXPECT_EQ(slider.GetAIFocus(), c.focus) << c.kind;
    EXPECT_EQ(slider.IsUpkeep(), c.upkeep) << c.kind;
    EXPECT_EQ(slider.GetPercentage(), CFixedPoint64()) << c.kind;
    // With the percentage still at zero, an offered 100.0 gives back zero for every kind.
    EXPECT_EQ(Slider(c.kind).Spend(CFixedPoint64(100.0), false), CFixedPoint64()) << c.kind;
  }
  // The cast to a reference throws if the slider has another class, so it also checks which class
  // stands behind this kind.
  EXPECT_EQ(dynamic_cast<const CDistributeInvestment&>(Slider(CDistributionSetting::INVESTMENT)).GetSecondSetting(), 4);
}

TEST_F(DistributionSettingTest, SetPercentageStopsAtAPositiveMaximumOnlyAndKeepsEveryOtherShare)
{
  struct SCase
  {
    int32_t minimum;
    int32_t maximum;
    double share;
    double stored;
  };
  // A maximum of 300 thousandths becomes 300 x 32768 / 1000 = 9830.4, cut to 9830, and 9830 /
  // 32768 is 0.29998779296875. A maximum of zero means no upper bound, which is why 4.0 is stored
  // unchanged.
  const SCase cases[] = {
      {0, 300, 0.5, 0.29998779296875}, // the maximum as a 15-bit fraction, truncated
      {100, 0, 0.05, 0.05},            // the minimum is not applied here
      {0, 0, 4.0, 4.0},                // nor a bound of 1
      {0, 300, -0.25, -0.25},          // and a negative share is kept
      {0, 300, 0.25, 0.25},
  };
  for (const SCase& c : cases)
  {
    CBoundedSlider slider(Country(), CFixedPoint::FromRaw(c.minimum), CFixedPoint::FromRaw(c.maximum));
    slider.SetPercentage(CFixedPoint64(c.share));
    // Both sides go through the same conversion from double, so a share such as 0.05, which has no
    // exact 15-bit form, still compares equal.
    EXPECT_EQ(slider.GetPercentage(), CFixedPoint64(c.stored)) << c.share;
  }
}

TEST_F(DistributionSettingTest, StatusColourComparesWhatTheShareGivesWithTheNeed)
{
  // The hex escape ends before the G because G is no hex digit, and the same holds for R. A colour
  // letter from A to F would be read as part of the escape and would need a split string.
  constexpr const char* GREEN = "\xA7G";
  constexpr const char* RED = "\xA7R";
  CDistributionSetting& production = Slider(CDistributionSetting::PRODUCTION);
  EXPECT_STREQ(production.GetStatusColour(Share(0)), GREEN) << "no need is covered by nothing";
  production.SetNeeded(CFixedPoint64(10.0));
  // One raw unit short of the whole share gives a little less than the 10.0 needed, which is
  // enough for red; the exact need already counts as covered.
  EXPECT_STREQ(production.GetStatusColour(Share(32767)), RED);
  EXPECT_STREQ(production.GetStatusColour(Share(32768)), GREEN);

  // Budget sliders compare in thousandths: 0.5 of 3.000 against no need.
  Country().SetAvailableBudget(CFixedPoint(3));
  for (const CDistributionSetting::EKind kind :
       {CDistributionSetting::INFRASTRUCTURE, CDistributionSetting::INVESTMENT, CDistributionSetting::RESEARCH})
    EXPECT_STREQ(Slider(kind).GetStatusColour(Share(16384)), GREEN) << kind;
  // With no need recorded, a zero share covers it, as for production above.
  EXPECT_STREQ(Slider(CDistributionSetting::UPGRADE).GetStatusColour(Share(0)), GREEN);
  EXPECT_STREQ(Slider(CDistributionSetting::EXPENSES).GetStatusColour(Share(0)), GREEN);
}

TEST_F(DistributionSettingTest, TooltipsFillTheMainTextWithTheirKeysAndArguments)
{
  CDistributionSetting& production = Slider(CDistributionSetting::PRODUCTION);
  production.SetNeeded(CFixedPoint64(8.0));
  // USE stays at 0.00 for the half share here and for the larger one below, so it is not the share
  // multiplied by the need of 8.
  const SToolTipText half = production.GetTooltip(Share(16384));
  EXPECT_EQ(std::string(half.title.GetCharPtr()), "VAL 50 USE 0.00$ NEED 8.00$");
  EXPECT_EQ(half.text, CString());
  EXPECT_EQ(half.third, CString());
  EXPECT_EQ(half.number, 0);
  EXPECT_EQ(half.flag, 1);
  // Three times the whole is shown as 100 and not 300: the tooltip limits the share it displays,
  // whereas SetPercentage would store it unlimited.
  EXPECT_EQ(std::string(production.GetTooltip(Share(3 * 32768)).title.GetCharPtr()), "VAL 100 USE 0.00$ NEED 8.00$")
      << "at most the whole need";
  EXPECT_EQ(std::string(production.GetNeedText().GetCharPtr()), "Need: 8.00");
  EXPECT_EQ(std::string(production.GetName().GetCharPtr()), "Production");

  EXPECT_EQ(std::string(Slider(CDistributionSetting::RESEARCH).GetTooltip(Share(8192)).title.GetCharPtr()), "VAL 25");
  // The " ok" at the end is the text of DCG_UPGRADE_OK appended to the main one, since a need of
  // zero is met.
  EXPECT_EQ(std::string(Slider(CDistributionSetting::UPGRADE).GetTooltip(Share(0)).title.GetCharPtr()),
            "UNITS 0 NEED 0.00$ ok");
  Country().SetAvailableBudget(CFixedPoint(4));
  // A budget of 4 at a quarter share gives USE 1.00. The focus text is found by a key ending in
  // the focus number, here 2, the one investment starts with.
  EXPECT_EQ(std::string(Slider(CDistributionSetting::INVESTMENT).GetTooltip(Share(8192)).title.GetCharPtr()),
            "MAX 4.00$ USE 1.00$ FOCUS factories");
}
} // namespace

TEST_F(DistributionSettingTest, ProductionNeedSumsEachQueuedItemsDailyCostConvertedOnItsOwn)
{
  auto& production = dynamic_cast<CDistributeProduction&>(Slider(CDistributionSetting::PRODUCTION));
  production.CalcNeed();
  EXPECT_EQ(production.GetNeeded(), CFixedPoint64()) << "an empty queue needs nothing";
  // The country takes the item over through release. The expectations below read the need without
  // another CalcNeed, so adding an item must itself bring the sum up to date.
  const auto enqueue = [&](int32_t costRaw)
  {
    std::unique_ptr<CConstruction> item = CConstruction::Create(KEYWORD_CONVOY_CONSTRUCTION);
    item->SetCost(CFixedPoint::FromRaw(costRaw));
    Country().AddConstruction(item.release());
  };
  // A thousandth converts to 32 raw units, truncated: summing first would give 0.003, 98 units.
  for (int i = 0; i < 3; ++i)
    enqueue(1);
  EXPECT_EQ(production.GetNeeded(), Share(96));
  enqueue(10000);
  enqueue(0);
  // The 10.000 item adds exactly 327680 raw units to the 96, and the free item adds nothing.
  EXPECT_EQ(production.GetNeeded(), Share(96) + CFixedPoint64::FromFixedPoint(CFixedPoint(10)));
}

namespace
{
// The production slider of AAA paying its queue; province 1 is controlled by AAA, BBB has no land.
class ProductionSliderTest : public DistributionSettingTest
{
protected:
  // The base SetUp has made a table with AAA alone; it is replaced here before any reference to a
  // country is taken. The fatal-failure check stops this method when the base one gave up, as the
  // steps below rely on its defines.
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(DistributionSettingTest::SetUp());
    MakeCountryTable({"AAA", "BBB"});
    for (int32_t id = 0; id <= 2; ++id)
      m_Provinces.push_back(std::make_unique<CProvince>(id, nullptr));
    // The fixture keeps owning the provinces, while the game state and the constructions refer to
    // them. Their position in the vector equals their id, which the tests rely on when they write
    // m_Provinces[1].
    HandProvincesToGameState(m_Provinces);
    m_Provinces[1]->SetController(Country().GetCountryTag());
  }
  void TearDown() override
  {
    // Constructions may still point at a province, so the countries and the game state must be
    // gone before the vector is cleared.
    ResetEveryCountryAndDestroyGameState();
    m_Provinces.clear();
    DistributionSettingTest::TearDown();
  }

  CDistributeProduction& Production()
  {
    return dynamic_cast<CDistributeProduction&>(Slider(CDistributionSetting::PRODUCTION));
  }
  // A queued convoy item costing the thousandths a day for the days.
  CConstruction& Queue(int32_t costRaw, int32_t days = 100, int32_t keyword = KEYWORD_CONVOY_CONSTRUCTION)
  {
    // The country owns the item from AddConstruction on. The reference returned is good until the
    // item is finished, is lost or the country is reset; after that it must not be read.
    CConstruction* item = CConstruction::Create(keyword).release();
    item->SetCost(CFixedPoint::FromRaw(costRaw));
    item->SetDuration(CFixedPoint(days));
    Country().AddConstruction(item);
    return *item;
  }
  // The day's work at the share; what was spent.
  CFixedPoint Day(int64_t shareRaw, bool flag = false)
  {
    // Spend is offered a zero amount, yet a whole share pays the whole queue: this slider pays
    // from its need and percentage, not from the argument. The percentage therefore has to be set
    // first.
    Production().SetPercentage(Share(shareRaw));
    Production().Spend(CFixedPoint64(), flag);
    return Production().GetSpentToday().ToFixedPoint();
  }
  // Converts every cost before adding, as the slider does. Adding in thousandths and converting
  // once would keep fractions the slider drops, and the comparison could fail by a few raw units.
  CFixedPoint64 QueueSum()
  {
    CFixedPoint64 sum;
    for (const CConstruction* item : Country().GetConstructions())
      sum += CFixedPoint64::FromFixedPoint(item->GetCost());
    return sum;
  }

  std::vector<std::unique_ptr<CProvince>> m_Provinces;
};

TEST_F(ProductionSliderTest, TheQueueIsPaidInOrderAndItemsBelowAPartPaymentGetNothing)
{
  struct SCase
  {
    int64_t share;
    int32_t spent;
    int32_t progress[4];
  };
  // The need is 30.000, so half a share gives 15.000: the first item takes its 10.000 for a full
  // day, the second gets 5.000 for half a day, and the third finds nothing left.
  const SCase cases[] = {
      {32768, 30000, {1000, 1000, 1000, 1000}},
      {16384, 15000, {1000, 500, 0, 1000}}, // the free item at the end works a full day all the same
      {0, 0, {0, 0, 0, 1000}},
  };
  for (const SCase& c : cases)
  {
    // Drops the items of the previous case, so the pointers of that round are dead from here on.
    Country().Reset();
    // Elements in braces are evaluated from left to right, so the array has the same order as the
    // queue, which the expected progress depends on.
    CConstruction* items[] = {&Queue(10000), &Queue(10000), &Queue(10000), &Queue(0)};
    EXPECT_EQ(Production().GetNeeded(), QueueSum());
    EXPECT_EQ(Day(c.share), CFixedPoint::FromRaw(c.spent)) << c.share;
    for (size_t i = 0; i < 4; ++i)
      EXPECT_EQ(items[i]->GetProgress(), CFixedPoint::FromRaw(c.progress[i])) << c.share << " item " << i;
    EXPECT_EQ(Production().GetNeeded(), QueueSum());
  }

  // With the flag an unpaid item that costs something is left as it was.
  Country().Reset();
  Queue(10000);
  CConstruction& waiting = Queue(10000);
  waiting.Advance(CFixedPoint::FromRaw(400));
  // A quarter of the 20.000 needed is 5.000, and the first item uses it up, so the second one is
  // reached with no money.
  Day(8192, true);
  EXPECT_EQ(waiting.GetProgress(), CFixedPoint::FromRaw(400));
  EXPECT_EQ(waiting.GetStatus(), CFixedPoint::FromRaw(400));
}

TEST_F(ProductionSliderTest, AnItemInAProvinceAnotherCountryTookIsGoneTheNextDay)
{
  CConstruction& kept = Queue(2000);
  // The raw pointer is valid while the item is queued. It must not be read after the second Day
  // below, which removes the item.
  CConstruction* lost = CConstruction::Create(KEYWORD_ECONOMY_BUILDING_CONSTRUCTION).release();
  lost->SetCost(CFixedPoint(5));
  lost->SetDuration(CFixedPoint(10));
  Country().AddConstruction(lost);
  lost->SetProvince(m_Provinces[1].get());
  Production().CalcNeed();
  EXPECT_EQ(Production().GetNeeded(), CFixedPoint64::FromFixedPoint(CFixedPoint(7)));
  // First day with AAA still in control: both items stay, which shows that the later loss comes
  // from the change of controller.
  Day(32768);
  ASSERT_EQ(Country().GetConstructions().GetSize(), 2);
  m_Provinces[1]->SetController(CCountryDataBase::GetInstance()->GetCountry(2)->GetCountryTag());
  Day(32768);
  ASSERT_EQ(Country().GetConstructions().GetSize(), 1);
  EXPECT_EQ(Country().GetConstructions().GetHeadData(), &kept);
  EXPECT_EQ(Production().GetNeeded(), CFixedPoint64::FromFixedPoint(CFixedPoint(2)));
  // Two full days of work, so losing the other item did not cost this one its payment.
  EXPECT_EQ(kept.GetProgress(), CFixedPoint(2));
}

TEST_F(ProductionSliderTest, AFinishedItemLeavesTheQueueAndInstantConstructionCompletesEveryDay)
{
  // A size of 2 means two units to build, at two days each: the first is done on day two, the
  // second on day four.
  CConstruction& quick = Queue(1000, 2);
  quick.SetSize(2);
  CConstruction& slow = Queue(1000, 50);
  // Units are paid like the rest; an item without brigades, done, leaves having built nothing.
  Queue(4000, 1, KEYWORD_MILITARY_CONSTRUCTION);
  Day(32768);
  EXPECT_EQ(Production().GetSpentToday(), CFixedPoint64::FromFixedPoint(CFixedPoint(6)));
  // The live items named, not the finished one: its address may already be another's.
  std::vector<const CConstruction*> queued;
  for (const CConstruction* item : Country().GetConstructions())
    queued.push_back(item);
  EXPECT_EQ(queued, (std::vector<const CConstruction*>{&quick, &slow}));
  EXPECT_TRUE(Country().GetDeployments().empty());
  for (int day = 1; day < 3; ++day)
    Day(32768);
  // On day two the first unit is finished and the size falls to 1; day three then gives the second
  // unit its first day, so progress is 1 again.
  EXPECT_EQ(quick.GetSize(), 1);
  EXPECT_EQ(quick.GetProgress(), CFixedPoint(1));
  EXPECT_EQ(Production().GetSpentToday(), CFixedPoint64::FromFixedPoint(CFixedPoint(2)));
  Day(32768);
  EXPECT_EQ(Country().GetConstructions().GetSize(), 1) << "the quick item is done";
  // The raw define is in thousandths, so the division turns it into whole convoys first, and the
  // factor 2 stands for the two finished units.
  EXPECT_EQ(Country().GetConvoys(), GetDefine(DEFINE_ECONOMY_CONVOY_CONSTRUCTION_SIZE).GetRaw() / 1000 * 2);
  EXPECT_EQ(Production().GetNeeded(), QueueSum());

  CCurrentGameState::GetInstance()->SetInstantConstruction(true);
  // With two units left, the one completed in a day leaves the item in the queue, so slow can
  // still be read afterwards.
  slow.SetSize(2);
  Day(32768);
  EXPECT_EQ(slow.GetSize(), 1) << "a unit a day whatever the progress";
  CCurrentGameState::GetInstance()->SetInstantConstruction(false);
  Day(32768);
  // With the setting off again, a day's work on a 50-day item completes nothing.
  EXPECT_EQ(slow.GetSize(), 1);
}
} // namespace

namespace
{
// AAA's sliders in a game state of two provinces.
class CountrySliderTest : public DistributionSettingTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(DistributionSettingTest::SetUp());
    MakeCountryTable({"AAA", "BBB"});
    for (int32_t id = 0; id <= 1; ++id)
      m_Provinces.push_back(std::make_unique<CProvince>(id, nullptr));
    HandProvincesToGameState(m_Provinces);
  }
  void TearDown() override
  {
    // Same order as for the production slider: what may refer to provinces goes before the
    // provinces.
    ResetEveryCountryAndDestroyGameState();
    m_Provinces.clear();
    DistributionSettingTest::TearDown();
  }

  std::vector<std::unique_ptr<CProvince>> m_Provinces;
};

TEST_F(CountrySliderTest, InvestmentPutsItsShareIntoThePoolOnlyWithAFocusOnBuilding)
{
  struct SCase
  {
    int32_t focus;
    int32_t pool;
    int32_t factories;
    int32_t special;
  };
  // A quarter of the budget of 10 is 2.500. Focus 2 books it as factory money and focus 3 as
  // special money, and both put it into the pool; 1 and 4 leave all three sums at zero.
  const SCase cases[] = {{1, 0, 0, 0}, {2, 2500, 2500, 0}, {3, 2500, 0, 2500}, {4, 0, 0, 0}};
  for (const SCase& c : cases)
  {
    Country().Reset();
    // The budget is reached through static calls with the country's index, outside the country
    // object, so it is cleared on its own for every case and again after the loop.
    CConstructionBudget::ForgetAll();
    auto& investment = dynamic_cast<CDistributeInvestment&>(Slider(CDistributionSetting::INVESTMENT));
    investment.SetAIFocus(c.focus);
    investment.SetPercentage(Share(8192));
    Country().SetAvailableBudget(CFixedPoint(10));
    investment.Spend(CFixedPoint64(), false);
    EXPECT_EQ(CConstructionBudget::Get(Country().GetCountryTag().GetIndex()), CFixedPoint::FromRaw(c.pool)) << c.focus;
    EXPECT_EQ(investment.GetFactoryMoney(), CFixedPoint::FromRaw(c.factories)) << c.focus;
    EXPECT_EQ(investment.GetSpecialMoney(), CFixedPoint::FromRaw(c.special)) << c.focus;
    EXPECT_EQ(investment.GetNeeded(), CFixedPoint64()) << c.focus;
  }
  CConstructionBudget::ForgetAll();
}

// A technology with a base daily cost of 1.000: half of it at speed 1, twice at 2, four times at 3.
TEST_F(CountrySliderTest, ResearchCostsByTheSpeedWithTheResearchMoneyModifier)
{
  const int32_t first = LoadTechnologies("first = { rifles = { soft_attack = 1 } }").GetTechnology("first")->GetIndex();
  CCountry& country = Country();
  country.GetTechnologyStatus().SetCostBasis(first, CFixedPoint(1));
  const CResearchDistribution& research =
      dynamic_cast<CDistributeResearch&>(Slider(CDistributionSetting::RESEARCH)).GetResearchDistribution();
  // Speeds 1 to 3 are the ones that cost something; 0 and 4 check that the values on either side
  // of them give zero.
  const int32_t plain[] = {0, 500, 2000, 4000, 0};
  const int32_t invested[] = {0, 750, 3000, 6000, 0};
  for (int32_t speed = 0; speed <= 4; ++speed)
    EXPECT_EQ(research.GetDailyCost(first, speed), CFixedPoint::FromRaw(plain[speed])) << speed;
  // The modifier is added to one, not multiplied on its own: 500 thousandths make the factor 1.5,
  // so 2.000 becomes 3.000. The research object is read again without any refresh, so the cost is
  // worked out at the call.
  country.GetGlobalModifier().GetFlexibleModifier().AddValue(CString("tech_investment_money"), CFixedPoint::FromRaw(500));
  for (int32_t speed = 0; speed <= 4; ++speed)
    EXPECT_EQ(research.GetDailyCost(first, speed), CFixedPoint::FromRaw(invested[speed])) << speed << ": half as much again";
  EXPECT_EQ(research.GetDailyCost(first + 1, 3), CFixedPoint()) << "an unknown technology costs nothing";
  EXPECT_EQ(research.GetAIMoneyPct(), CFixedPoint());
  EXPECT_TRUE(research.IsAIChangeSpeed());
  EXPECT_TRUE(research.IsAINonGoals());
  // The fixture's teardown does not release the technologies, so the test does. The checks above
  // are EXPECTs, which do not return early, so this line is reached even when one fails.
  CTechnologyDataBase::DestroyInstance();
}

// The upkeep slider's range is the "foreign_policy" policy's as its file gives it.
TEST_F(CountrySliderTest, TheUpkeepSlidersRangeIsTheForeignPolicysOfTheFile)
{
  const std::string text = "foreign_policy = { open_door = { minupkeep = 0.2 maxupkeep = 0.8 } closed_door = { } }\n";
  // Two passes over the same text, the second with a reader of its own, as the first has already
  // read through its one.
  CPolicyDataBase::GetInstance()->Load(MakeReader(text, false, "policies.txt"));
  CPolicyDataBase::GetInstance()->ReadConditions(MakeReader(text, false, "policies.txt"));
  // The countries size their policy slots by the groups there are when they are made.
  MakeCountryTable({"AAA", "BBB"});
  // Taken after the table was made again; a slider fetched earlier would belong to a country that
  // has been replaced.
  const CDistributionSetting& upkeep = Slider(CDistributionSetting::EXPENSES);
  EXPECT_EQ(upkeep.GetMinimum(), CFixedPoint()) << "no foreign policy, no range";
  const CPoliticsGroup& group = *GetPoliticsGroup(POLITICS_POLICIES, 1);
  Country().SetPoliticsChoice(POLITICS_POLICIES, 1, *group.FindChoice(CString("open_door")));
  EXPECT_EQ(upkeep.GetMinimum(), CFixedPoint::FromRaw(200));
  EXPECT_EQ(upkeep.GetMaximum(), CFixedPoint::FromRaw(800));
  Country().SetPoliticsChoice(POLITICS_POLICIES, 1, *group.FindChoice(CString("closed_door")));
  EXPECT_EQ(upkeep.GetMaximum(), CFixedPoint());
  // AAA still has a policy chosen, so the countries go before the policy database. The table is
  // then made once more because the fixture's teardown resets the countries again.
  ResetEveryCountryAndDestroyGameState();
  CCountryDataBase::DestroyInstance();
  CPolicyDataBase::DestroyInstance();
  MakeCountryTable({"AAA", "BBB"});
}

// A production base of 250.000 at the rate 0.100 is a share of 0.250; the convoy leasing counts in whole units.
TEST_F(CountrySliderTest, GrossProductSharesAndFixedExpensesAgainstHandFigures)
{
  CCountryGDP& gdp = Country().GetGDP();
  for (const CCountryGDP::ESector sector : {CCountryGDP::PRODUCTION, CCountryGDP::SERVICES, CCountryGDP::CONSUMPTION})
    gdp.SetTaxRate(sector, CFixedPoint::FromRaw(100));
  EXPECT_EQ(gdp.GetTaxIncome(), CFixedPoint()) << "no bases, no income";
  gdp.SetBase(CCountryGDP::PRODUCTION, CFixedPoint(250));
  gdp.SetBase(CCountryGDP::SERVICES, CFixedPoint(40));
  EXPECT_EQ(gdp.GetProductionShare(), CFixedPoint::FromRaw(250));
  // Income is base times rate over a hundred, summed over the sectors: 250 x 0.100 / 100 = 0.250
  // and 40 x 0.100 / 100 = 0.040, together 0.290. Consumption has no base and adds nothing.
  EXPECT_EQ(gdp.GetTaxIncome(), CFixedPoint::FromRaw(290));
  Country().GetGlobalModifier().AddValue({CFixedPoint(-1), CModifierDefinition::Get(MODIFIER_PRODUCTION_TAX)});
  EXPECT_EQ(gdp.GetProductionRate(), CFixedPoint()) << "a tax modifier of -1 takes the whole rate";
  EXPECT_EQ(gdp.GetTaxIncome(), CFixedPoint::FromRaw(40));

  EXPECT_EQ(gdp.GetExpenses(), CFixedPoint());
  Country().SetUpkeep(CFixedPoint::FromRaw(1500));
  Country().GetPool(POOL_CONVOY_LEASING).Set(GOODS_MONEY, CFixedPoint::FromRaw(2600));
  // The leasing money of 2.600 counts as 3.000, so it is not cut down to 2; the upkeep of 1.500
  // keeps its fraction.
  EXPECT_EQ(gdp.GetExpenses(), CFixedPoint::FromRaw(1500 + 3000));
  // The tax income of 0.040 plays no part in this figure.
  EXPECT_EQ(gdp.GetGDP(), gdp.GetExpenses());

  gdp.SetExtraIncome(CFixedPoint(5));
  gdp.SetMoneyFlags(true);
  gdp.Reset();
  // Reset puts the rates back to the define instead of zero, clears the bases, extra income and
  // flags, and keeps the owner.
  EXPECT_EQ(gdp.GetTaxRate(CCountryGDP::SERVICES), GetDefine(DEFINE_ECONOMY_DEFAULT_TAX_PCT));
  EXPECT_EQ(gdp.GetExtraIncome(), CFixedPoint());
  EXPECT_EQ(gdp.GetBase(CCountryGDP::PRODUCTION), CFixedPoint());
  EXPECT_FALSE(gdp.IsMoneyPositive());
  EXPECT_EQ(gdp.GetOwner(), Country().GetCountryTag());
}
} // namespace

namespace
{
// AAA's sliders over units of a land type: 10 strong, 4 manpower to build, morale 0.5, 100 days, money 2 a day
// (and a militia that costs no money). REB is the rebels.
// The sample defines: MP_MONEY_COST 0.001, MOTHBALL_UPKEEP 0.25, UNIT_MANPOWER_REPLENISH 0.1, MORALE_SCALE2 1.
class ArmedSliderTest : public DistributionSettingTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(DistributionSettingTest::SetUp());
    MakeCountryTable({"AAA", "BBB", "REB"});
    for (int32_t id = 0; id <= 1; ++id)
      m_Provinces.push_back(std::make_unique<CProvince>(id, nullptr));
    HandProvincesToGameState(m_Provinces);
    LoadUnitTypes({"rifles = { type = land max_strength = 10 build_cost_manpower = 4 default_morale = 0.5 "
                   "build_time = 100 unit_money_cost = 2 }",
                   "militia = { type = land max_strength = 10 build_time = 100 }"});
  }
  void TearDown() override
  {
    // Sub-units are created from definitions in the sub-unit database, so the countries and their
    // units have to go before it is destroyed.
    ResetEveryCountryAndDestroyGameState();
    m_Provinces.clear();
    DestroySubUnitDataBase();
    DistributionSettingTest::TearDown();
  }

  static CCountry& Of(const char* letters) { return *CCountryTag::Find(letters).GetCountry(); }
  // A division of the country with a sub-unit per manpower and equipment strength given (in thousandths).
  static CUnit& Division(CCountry& country, const std::vector<std::pair<int32_t, int32_t>>& strengths)
  {
    // The country takes the unit over in AddUnit and frees it on Reset, so the reference returned
    // does not outlive that. Sub-units are added first, so the country receives a complete
    // division.
    auto* division = new CArmy(country.GetCountryTag());
    for (const auto& [manpower, equipment] : strengths)
    {
      std::unique_ptr<CSubUnit> subUnit = CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit("rifles"));
      subUnit->SetManpowerStrength(CFixedPoint::FromRaw(manpower));
      subUnit->SetEquipmentStrength(CFixedPoint::FromRaw(equipment));
      division->AddSubUnit(std::move(subUnit));
    }
    country.AddUnit(division);
    return *division;
  }
  // The division must have at least one sub-unit; front on an empty list is undefined.
  static CSubUnit& First(CUnit& unit) { return *unit.GetSubUnits().front(); }
  static CDistributeReinforcement& Reinforcement(CCountry& country)
  {
    return dynamic_cast<CDistributeReinforcement&>(country.GetSlider(CDistributionSetting::REINFORCEMENT));
  }
  static void Reinforce(CCountry& country, int64_t shareRaw)
  {
    Reinforcement(country).SetPercentage(Share(shareRaw));
    Reinforcement(country).Spend(CFixedPoint64(), false);
  }

  std::vector<std::unique_ptr<CProvince>> m_Provinces;
};

// The upkeep in the 64-bit form: 0.001 is 32/32768, so 4 manpower of a full sub-unit cost 128, a half one 64 and a
// reserve's full one a quarter, 32: 224 (0.0068...) in all.
TEST_F(ArmedSliderTest, UpkeepNeedCountsEverySubUnitWithReservesAtTheMothballRateAndTheShareScalesOrganisation)
{
  CCountry& country = Country();
  // The second sub-unit is half strength in manpower but full in equipment and still costs half,
  // so upkeep follows manpower alone.
  Division(country, {{10000, 10000}, {5000, 10000}});
  Division(country, {{10000, 10000}}).SetStrategicReserve(true);
  CModifier& modifiers = country.GetGlobalModifier();
  modifiers.AddValue({CFixedPoint(2), CModifierDefinition::Get(MODIFIER_LAND_ORGANISATION)});
  auto& upkeep = dynamic_cast<CDistributeExpenses&>(Slider(CDistributionSetting::EXPENSES));
  const int64_t upkeepRaw = 224;
  // Kept to compare against later, so that other fixed expenses cannot disturb the figure.
  const CFixedPoint expensesBefore = country.GetGDP().GetExpenses();
  upkeep.SetPercentage(Share(16384));
  EXPECT_EQ(upkeep.Spend(CFixedPoint64(), false), CFixedPoint64());
  EXPECT_EQ(upkeep.GetNeeded(), CFixedPoint64::FromRaw(upkeepRaw));
  EXPECT_EQ(upkeep.GetNeeded().ToFixedPoint(), CFixedPoint::FromRaw(6)) << "7 thousandths, truncated";
  EXPECT_EQ(upkeep.GetSubUnitsPaid(), 3);
  EXPECT_EQ(upkeep.GetSpending(), CFixedPoint64::FromRaw(upkeepRaw / 2)) << "half the need";
  EXPECT_EQ(modifiers.GetValueFlexible(MODIFIER_LAND_ORGANISATION), CFixedPoint(1)) << "halved with the share";
  // Counted in thousandths the sum is exact: 0.004 + 0.002 + 0.001 = 0.007. The 64-bit need lost a
  // fraction at every conversion and comes to 0.006 when turned back. The share of a half does not
  // reduce this figure.
  EXPECT_EQ(country.GetGDP().GetExpenses() - expensesBefore, CFixedPoint::FromRaw(7))
      << "the whole need, in single precision, is a fixed expense";
}

TEST_F(ArmedSliderTest, ReinforcementRefillsFromThePoolPrioritisedUnitsFirstAndRebuildsItsNeeds)
{
  CCountry& country = Country();
  // Half manpower: 2.000 manpower missing, a tenth of the gap refilled a day for 0.200 of the pool.
  CUnit& first = Division(country, {{5000, 10000}});
  CUnit& borrowed = Division(country, {{5000, 10000}});
  borrowed.SetExpeditionaryOwner(CCountryTag::Find("BBB"));
  CUnit& prioritised = Division(country, {{5000, 10000}});
  prioritised.GetStandingFlags().SetPrioritized(true);
  First(prioritised).SetCurrentMorale(CFixedPoint::FromRaw(100));
  First(prioritised).SetExperience(CFixedPoint(1));
  // Enough for one refill of 0.200 but not two. The second unit gets nothing instead of the
  // remaining 0.100, so a refill is not split.
  country.SetManpower(CFixedPoint::FromRaw(300));
  Reinforce(country, 32768);
  EXPECT_EQ(First(prioritised).GetManpowerStrength(), CFixedPoint::FromRaw(5500)) << "found last, served first";
  EXPECT_EQ(First(prioritised).GetCurrentMorale(), CFixedPoint::FromRaw(300));
  // The 0.500 of strength added is measured against the 5.000 there before, a tenth, and
  // experience falls by that part.
  EXPECT_EQ(First(prioritised).GetExperience(), CFixedPoint::FromRaw(900)) << "a tenth new soldiers";
  EXPECT_EQ(First(first).GetManpowerStrength(), CFixedPoint(5)) << "0.100 left of the pool is too little";
  EXPECT_EQ(First(borrowed).GetManpowerStrength(), CFixedPoint(5)) << "a unit lent by another is its lender's";
  EXPECT_EQ(country.GetManpower(), CFixedPoint::FromRaw(100));
  EXPECT_EQ(Reinforcement(country).GetManpowerUsedToday(), CFixedPoint::FromRaw(200));
  // Twice 2.000, taken from the strength before the refill; the borrowed unit is left out of the
  // need as well as the refill.
  EXPECT_EQ(Reinforcement(country).GetManpowerNeed(), CFixedPoint(4)) << "both own units counted, served or not";
  EXPECT_EQ(Reinforcement(country).GetNeeded(), CFixedPoint64()) << "nothing to repair";
}

// A unit found at full strength one day is not read the next unless its sub-units changed: each change between
// the two days shows in the second day's need.
TEST_F(ArmedSliderTest, AUnitFoundFullOneDayIsReinforcedTheNextAfterAnyChangeOfItsSubUnits)
{
  struct SCase
  {
    const char* name;
    std::function<void(CUnit&)> change;
  };
  const SCase cases[] = {
      {"manpower lost", [](CUnit& unit) { First(unit).SetManpowerStrength(CFixedPoint(5)); }},
      {"equipment lost", [](CUnit& unit) { First(unit).SetEquipmentStrength(CFixedPoint(5)); }},
      {"a battle's losses applied",
       [](CUnit& unit)
       {
         // The damage is merely noted by the first call; the strength falls when the second one
         // applies it.
         First(unit).AddManpowerDamage(CFixedPoint(5));
         First(unit).ApplyPendingDamage();
       }},
      {"a weak sub-unit joined",
       [](CUnit& unit)
       {
         std::unique_ptr<CSubUnit> weak = CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit("rifles"));
         weak->SetManpowerStrength(CFixedPoint(5));
         unit.AddSubUnit(std::move(weak));
       }},
  };
  for (const SCase& c : cases)
  {
    CCountry& country = Country();
    country.Reset();
    country.SetManpower(CFixedPoint(100));
    CUnit& unit = Division(country, {{10000, 10000}, {10000, 10000}});
    Reinforce(country, 32768);
    // Confirms that the unit was found full. Without that the second day would prove nothing about
    // a unit passed over the day before.
    ASSERT_EQ(Reinforcement(country).GetManpowerNeed(), CFixedPoint()) << c.name << ": full on the first day";
    c.change(unit);
    Reinforce(country, 32768);
    const CDistributeReinforcement& slider = Reinforcement(country);
    // Losses of manpower show in the manpower need and losses of equipment in the money need, so
    // either one will do.
    EXPECT_TRUE(slider.GetManpowerNeed() > CFixedPoint() || slider.GetNeeded() > CFixedPoint64()) << c.name;
  }
}

TEST_F(ArmedSliderTest, EquipmentIsRepairedFromYesterdaysMoneyNeedAndRebelsRefillWithoutPoolOrMoney)
{
  struct SCase
  {
    const char* name;
    const char* tag;
    int64_t share;
    int32_t firstDay;
    int32_t manpower;
    int32_t equipment;
  };
  // Half the equipment missing needs 1.000 a day (money cost 2); a full day's repair is 1/100 of the gap.
  const SCase cases[] = {
      {"the whole need paid", "AAA", 32768, 5000, 10000, 5050},
      {"half of it: half the repair", "AAA", 16384, 5000, 10000, 5025},
      {"nothing paid: nothing repaired", "AAA", 0, 5000, 10000, 5000},
      {"rebels repair without money and refill without a pool", "REB", 0, 5050, 5500, 5050},
  };
  for (const SCase& c : cases)
  {
    CCountry& country = Of(c.tag);
    country.Reset();
    // The expected 5.500 picks out the rebel case, the one that starts with manpower missing; the
    // others start full so that just their equipment changes.
    const int32_t manpower = c.manpower == 5500 ? 5000 : 10000;
    CSubUnit& subUnit = First(Division(country, {{manpower, 5000}}));
    Reinforce(country, 32768);
    EXPECT_EQ(subUnit.GetEquipmentStrength(), CFixedPoint::FromRaw(c.firstDay)) << c.name << ": no need known yesterday";
    // Holds for the rebels too, although their equipment already stands at 5.050. A need taken
    // after that repair would be 0.990, so it is worked out from the strength before it.
    EXPECT_EQ(Reinforcement(country).GetNeeded(), CFixedPoint64::FromFixedPoint(CFixedPoint(1))) << c.name;
    // Puts both strengths back to where they started, so the second day's figures show one day's
    // work and the need recorded yesterday still fits.
    subUnit.SetEquipmentStrength(CFixedPoint(5));
    subUnit.SetManpowerStrength(CFixedPoint::FromRaw(manpower));
    Reinforce(country, c.share);
    EXPECT_EQ(subUnit.GetEquipmentStrength(), CFixedPoint::FromRaw(c.equipment)) << c.name;
    EXPECT_EQ(subUnit.GetManpowerStrength(), CFixedPoint::FromRaw(c.manpower)) << c.name;
  }
}

// A technology two levels ahead of a sub-unit's slot: 1/100 of a level a day (100 days to build) for
// 500 / 2 x 2.000 = 0.500 a day; a type that costs nothing rises a level a day.
TEST_F(ArmedSliderTest, UpgradeRaisesLaggingSlotsFromYesterdaysNeedAndAFreeTypeEveryDay)
{
  const CTechnology& kit = *LoadTechnologies("kit = { rifles = { soft_attack = 1 } }").GetTechnology("kit");
  CCountry& country = Country();
  struct SCase
  {
    const char* name;
    const char* type;
    int64_t share;
    int32_t value;
    int32_t level;
  };
  // Progress starts at 10 raw on the second day and a full day adds 10, or half of that for half
  // the money. The free type gains a level on both days, reaches the country's level 2 and ends
  // with its progress at zero.
  const SCase cases[] = {
      {"the whole need paid", "rifles", 32768, 20, 0},
      {"half of it: half the progress", "rifles", 16384, 15, 0},
      {"nothing paid", "rifles", 0, 10, 0},
      {"a free type whatever the share", "militia", 0, 0, 2},
  };
  for (const SCase& c : cases)
  {
    country.Reset();
    country.GetTechnologyStatus().SetLevel(kit.GetIndex(), 2);
    auto& upgrade = dynamic_cast<CDistributeUpgrade&>(Slider(CDistributionSetting::UPGRADE));
    CUnit& unit = Division(country, {{10000, 10000}});
    CSubUnit& subUnit = First(unit);
    // Division creates rifles, so the type is switched afterwards and the slots are replaced by a
    // single one, two levels behind.
    subUnit.ChangeDefinition(*GetSubUnitDataBase()->GetSubUnit(c.type));
    subUnit.GetTechnologyEntries().clear();
    subUnit.GetTechnologyEntries().push_back({&kit, 0, CFixedPoint()});
    // The first day runs at a zero share to record a need without any paid progress; the second
    // pays against that need.
    upgrade.SetPercentage(Share(0));
    upgrade.Spend(CFixedPoint64(), false);
    EXPECT_EQ(upgrade.GetWorkedOnToday(), CFixedPoint64::FromFixedPoint(CFixedPoint(1))) << c.name;
    const std::vector<CSubUnit::STechnologyEntry>& slots = First(unit).GetTechnologyEntries();
    ASSERT_EQ(slots.size(), 1u) << c.name;
    EXPECT_EQ(slots[0].value.GetRaw(), 0) << c.name << ": no money, or a level risen";
    // Starting above zero lets a day without payment be told from a day that clears the progress.
    First(unit).GetTechnologyEntries()[0].value = CFixedPoint::FromRaw(10);
    upgrade.SetPercentage(Share(c.share));
    upgrade.Spend(CFixedPoint64(), false);
    EXPECT_EQ(First(unit).GetTechnologyEntries()[0].value.GetRaw(), c.value) << c.name;
    EXPECT_EQ(First(unit).GetTechnologyEntries()[0].level, c.level) << c.name;
  }
  CTechnologyDataBase::DestroyInstance();
}

// A sub-unit the walk found level with its country's technologies is passed over the next days, until the levels
// or its slots change, or another country walks it; a lagging sub-unit that joins is raised at once.
TEST_F(ArmedSliderTest, UpgradeFindsASlotBehindAgainAfterAnyChangeOfLevelsSlotsOrCountry)
{
  const CTechnology& kit = *LoadTechnologies("kit = { militia = { soft_attack = 1 } }").GetTechnology("kit");
  const auto subUnitAt = [&kit](int32_t level)
  {
    std::unique_ptr<CSubUnit> subUnit = CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit("militia"));
    // Replaces whatever slots the new sub-unit came with, so its level depends on this one entry.
    subUnit->GetTechnologyEntries() = {{&kit, level, CFixedPoint()}};
    return subUnit;
  };
  struct SCase
  {
    const char* name;
    // Changes the unit and answers the sub-unit that lags after it.
    std::function<CSubUnit&(CUnit&)> change;
    // The level a free type reaches in a day.
    int32_t raisedTo;
  };
  const SCase cases[] = {
      {"the country's level rises",
       [&kit](CUnit& unit) -> CSubUnit&
       {
         Of("AAA").GetTechnologyStatus().SetLevel(kit.GetIndex(), 3);
         return First(unit);
       },
       3},
      {"the slot is set back",
       [](CUnit& unit) -> CSubUnit&
       {
         First(unit).GetTechnologyEntries()[0].level = 1;
         return First(unit);
       },
       2},
      {"a sub-unit behind joins",
       [&subUnitAt](CUnit& unit) -> CSubUnit&
       {
         unit.AddSubUnit(subUnitAt(1));
         return *unit.GetSubUnits().back();
       },
       2},
      {"the unit goes to a country further on",
       [&kit](CUnit& unit) -> CSubUnit&
       {
         // The unit belongs to no country between the removal and AddUnit. The owner must change
         // as well, since workedOn finds the country to walk through it.
         Of("AAA").RemoveUnit(&unit);
         unit.SetOwner(CCountryTag::Find("BBB"));
         Of("BBB").AddUnit(&unit);
         // BBB starts at level 2 like AAA, level with the slot, so its level is raised to make the
         // unit lag in its new country.
         Of("BBB").GetTechnologyStatus().SetLevel(kit.GetIndex(), 3);
         return First(unit);
       },
       3},
  };
  for (const SCase& c : cases)
  {
    for (const char* tag : {"AAA", "BBB"})
    {
      // Both countries are reset, since a case may move its unit to BBB, and each starts again at
      // the slot's level.
      Of(tag).Reset();
      Of(tag).GetTechnologyStatus().SetLevel(kit.GetIndex(), 2);
    }
    auto* unit = new CArmy(CCountryTag::Find("AAA"));
    unit->AddSubUnit(subUnitAt(2));
    Of("AAA").AddUnit(unit);
    // The sub-units worked on in the unit's country's walk of the day.
    const auto workedOn = [unit]()
    {
      auto& upgrade =
          dynamic_cast<CDistributeUpgrade&>(unit->GetOwner().GetCountry()->GetSlider(CDistributionSetting::UPGRADE));
      upgrade.Spend(CFixedPoint64(), false);
      return upgrade.GetWorkedOnToday().ToFixedPoint().GetTruncated();
    };
    EXPECT_EQ(workedOn(), 0) << c.name << ": level with the country";
    // The first walk finds the sub-unit level; this second one is the day on which it may be
    // passed over, so the change below has to undo that.
    EXPECT_EQ(workedOn(), 0) << c.name << ": and the next day";
    const CSubUnit& lagging = c.change(*unit);
    EXPECT_EQ(workedOn(), 1) << c.name;
    EXPECT_EQ(lagging.GetTechnologyEntries()[0].level, c.raisedTo) << c.name;
    // The lagging slot caught up in one day, so the walk has nothing left to work on.
    EXPECT_EQ(workedOn(), 0) << c.name << ": level again";
  }
  CTechnologyDataBase::DestroyInstance();
}
} // namespace
