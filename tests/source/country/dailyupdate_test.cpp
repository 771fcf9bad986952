/*
 * Checks what one game day does to a country: each test sets up a small world, runs a day through
 * DailyUpdate or calls one of its steps directly, and compares the country's values with figures
 * worked out by hand. The fixture builds three countries and four provinces inside process-wide
 * singletons and takes them down again, so the tests don't see each other's state. The current
 * date held by the game state decides which periodic steps run, so tests that depend on the
 * calendar set it before the update. Tests that loop over a table of cases on one country reset
 * whatever a previous case could leave behind.
 */
#include "country/country.h"

#include "ai/aistrategy.h"
#include "ai/scriptcalls.h"
#include "config/defines.h"
#include "core/log.h"
#include "diplomacy/diplomaticactions.h"
#include "diplomacy/relation.h"
#include "economy/convoy.h"
#include "economy/countrygdp.h"
#include "economy/distributionsetting.h"
#include "economy/economygoods.h"
#include "economy/goodspool.h"
#include "economy/provinceeconomy.h"
#include "economy/worldmarket.h"
#include "history/countrychanges.h"
#include "log/logcategories.h"
#include "lua/luainterface.h"
#include "lua_src/lua_ai.h"
#include "map/areas.h"
#include "map/provincetemplate.h"
#include "modifier/modifierdefinition.h"
#include "nuclear/nuclearforces.h"
#include "politics/minister.h"
#include "province/province.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "state/player.h"
#include "support/aiobject.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/goods.h"
#include "support/recordinglog.h"
#include "support/testfolders.h"
#include "unit/leader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
// These serve as indexes into the country database and follow the order of the names given to
// MakeCountryTable, so the two must change together. The influence test also relies on REB coming
// right after BBB, as it computes BBB + i.
enum : int32_t
{
  AAA = 1,
  BBB = 2,
  REB = 3,
};

// Builds a value from its count of thousandths, so Raw(1500) is 1.500. Expected results can then
// be written exactly, down to the last digit that rounding leaves.
CFixedPoint Raw(int32_t raw) { return CFixedPoint::FromRaw(raw); }

// The slider scripts called, by name, and whether the AI argument was nil.
std::vector<std::string> s_SliderCalls;
// Stands in for the script call with the same signature. It changes no slider and only appends its
// name, with a suffix if an AI object was passed, so comparing the list checks which calls ran,
// their order and the nil argument at once.
bool RecordProductionSliders(CTorAI* ai, CCountry*, float, const CSliderValues&, bool)
{
  s_SliderCalls.push_back(std::string("BalanceProductionSliders") + (ai == nullptr ? "" : " with an AI"));
  return true;
}
bool RecordStockSliders(CTorAI* ai, CCountry*, float, float, float, float)
{
  s_SliderCalls.push_back(std::string("BalanceStockSliders") + (ai == nullptr ? "" : " with an AI"));
  return true;
}

// AAA owns and controls provinces 1 and 2, BBB province 3; nobody has a capital or an acting capital, so each
// country draws on its own stockpile. The sample world's defines are loaded (influence upkeep 0.100).
class DailyUpdateTest : public TempFoldersTest
{
protected:
  // Builds the world from the bottom up: files and defines, modifier definitions and goods,
  // countries, then provinces. Give comes last but for the date, since it needs both the country
  // table and the provinces.
  void SetUp() override
  {
    // A failed ASSERT inside a helper returns only from that helper. The wrapper makes SetUp stop
    // as well instead of going on without a mounted folder.
    ASSERT_NO_FATAL_FAILURE(MountDataAndWrite("dailyupdate"));
    PutSampleFile("common/defines.lua");
    // Reads the file that was just put in place, so the copy has to come first. The influence
    // costs expected below rest on the values loaded here.
    ASSERT_TRUE(LoadDefines());
    CModifierDefinition::CreateAll();
    LoadSuppliesAndFuel();
    MakeCountryTable({"AAA", "BBB", "REB"});
    // Ids run from 0 without gaps, so a province's id is also its index in m_Provinces. Province 0
    // is given to nobody, and the convoy test uses it as a route end that belongs to neither
    // country.
    for (int32_t id = 0; id <= 3; ++id)
    {
      m_Templates.push_back(std::make_unique<CProvinceTemplate>(id, id));
      m_Provinces.push_back(std::make_unique<CProvince>(id, m_Templates.back().get()));
    }
    // The game state gets plain pointers, while the fixture keeps ownership of the provinces.
    State().SetProvinces({m_Provinces[0].get(), m_Provinces[1].get(), m_Provinces[2].get(), m_Provinces[3].get()});
    Give(AAA, 1);
    Give(AAA, 2);
    Give(BBB, 3);
    State().SetCurrentDate(CTorDate::FromText("1940.4.10"));
  }

  // Undoes the set-up in an order that respects who points at whom: the game state goes before the
  // provinces it refers to, and the provinces before the templates they were built on.
  void TearDown() override
  {
    // The slider test installs a table that lives on its own stack, so the pointer to it must be
    // dropped before anything could call through it again.
    SetScriptCallsForTest(nullptr);
    CloseSliderScriptState();
    SetLuaRegistration(nullptr);
    COwnerArea::ClearAllAreas();
    ResetEveryCountryAndDestroyGameState();
    m_Provinces.clear();
    m_Templates.clear();
    CCountryDataBase::DestroyInstance();
    CWorldMarket::DestroyInstance();
    CEconomyGoodsTemplateDataBase::DestroyInstance();
    CModifierDefinition::DestroyAll();
    DestroyDefines();
    ReleaseLuaAIState();
    Unmount();
  }

  // Makes a country both owner and controller of a province. The two checks confirm that the
  // setters also entered the province in the country's own lists, which later tests take for
  // granted.
  void Give(int32_t index, int32_t id)
  {
    CProvince& province = *m_Provinces[static_cast<size_t>(id)];
    const CCountryTag tag = Country(index).GetCountryTag();
    province.SetOwner(tag);
    province.SetController(tag);
    ASSERT_TRUE(Country(index).GetOwnedProvinces().Contains(id));
    ASSERT_TRUE(Country(index).GetControlledProvinces().Contains(id));
  }

  static CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }
  static CCountry& Country(int32_t index) { return *CCountryDataBase::GetInstance()->GetCountry(index); }
  // Adds to the country's global modifier instead of assigning a slot, so values from successive
  // calls pile up unless the country is reset in between.
  static void SetModifier(CCountry& country, ModifierType slot, int32_t raw)
  {
    country.GetGlobalModifier().AddValue({Raw(raw), CModifierDefinition::Get(slot)});
  }

  // Declared before the provinces because members are destroyed in reverse order: a province holds
  // a plain pointer to its template and has to go first.
  std::vector<std::unique_ptr<CProvinceTemplate>> m_Templates;
  std::vector<std::unique_ptr<CProvince>> m_Provinces;
};

TEST_F(DailyUpdateTest, TheRebelsAreStockedAndCalmAndPayNoInfluenceUpkeep)
{
  CCountry& rebels = Country(REB);
  rebels.SetDissent(Raw(50000));
  rebels.SetDiploInfluence(Raw(1000));
  CInfluence influence;
  influence.Init(rebels.GetCountryTag(), Country(AAA).GetCountryTag(), State().GetCurrentDate());
  influence.Apply();
  rebels.DailyUpdate();
  EXPECT_EQ(rebels.GetPool().Get(GOODS_SUPPLIES), Raw(100000000));
  EXPECT_EQ(rebels.GetPool().Get(GOODS_FUEL), Raw(100000000));
  EXPECT_EQ(rebels.GetDissent(), CFixedPoint());
  EXPECT_EQ(rebels.GetDiploInfluence(), Raw(1000));
  influence.Revoke();
}

TEST_F(DailyUpdateTest, ASkippedUpkeepLeavesOnlyTheIncomeThenTheCostsAreCharged)
{
  // The day's income comes from the bases the income step left: 500.000 of consumption taxed at 1.000 is 5.000.
  CCountry& country = Country(AAA);
  CCountryGDP& gdp = country.GetGDP();
  // Called before each of the two days so both start from the same bases. The rate counts as a
  // percentage: 500.000 x 1.000 / 100 = 5.000, and the check inside guards the figure that both
  // expected balances build on.
  const auto setIncome = [&gdp]
  {
    gdp.SetTaxRate(CCountryGDP::CONSUMPTION, Raw(1000));
    gdp.SetBase(CCountryGDP::CONSUMPTION, Raw(500000));
    ASSERT_EQ(gdp.GetTaxIncome(), Raw(5000));
  };
  setIncome();
  country.GetPool().Set(GOODS_MONEY, Raw(10000));
  ASSERT_TRUE(country.IsUpkeepSkippedNextDay());
  // With the upkeep skipped, the balance is 10.000 + 5.000 = 15.000. The flag is used up by this
  // one day, so the next update charges the costs.
  country.DailyUpdate();
  EXPECT_EQ(country.GetPool().Get(GOODS_MONEY), Raw(15000));
  EXPECT_FALSE(country.IsUpkeepSkippedNextDay());
  EXPECT_TRUE(gdp.IsMoneyPositive());

  // Now charged: yesterday's costs of 3.000 are the fixed expenses (the sliders spend nothing).
  setIncome();
  // The first update initialised the sliders with equal shares. They are set to zero so that no
  // slider spending mixes with the fixed costs being measured.
  for (int32_t kind = 0; kind < CDistributionSetting::KIND_COUNT; ++kind)
    country.GetSlider(static_cast<CDistributionSetting::EKind>(kind)).SetPercentage(CFixedPoint64());
  country.SetCarriedDayCosts(3000);
  ASSERT_EQ(gdp.GetGDP(), Raw(3000));
  country.DailyUpdate();
  // 15.000 left from the first day + 5.000 income - 3.000 costs = 17.000.
  EXPECT_EQ(country.GetPool().Get(GOODS_MONEY), Raw(17000));
}

TEST_F(DailyUpdateTest, TheFirstDaySharesTheBudgetEquallyAndAnInitialisedCountryKeepsItsShares)
{
  CCountry& fresh = Country(AAA);
  fresh.DailyUpdate();
  EXPECT_TRUE(fresh.AreSlidersInitialised());
  // The raw share is compared for each kind in turn, and the kind is printed on failure to show
  // which slider differs.
  for (int32_t kind = 0; kind < CDistributionSetting::KIND_COUNT; ++kind)
    EXPECT_EQ(fresh.GetSlider(static_cast<CDistributionSetting::EKind>(kind)).GetPercentage().GetRaw(), 4681) << kind;

  // As after a load: the flag came with the save, so the shares stay.
  CCountry& loaded = Country(BBB);
  // The flag has to be set before the update. Without it the day would count as the country's
  // first and overwrite the full research share with the equal one.
  loaded.SetSlidersInitialised(true);
  loaded.GetSlider(CDistributionSetting::RESEARCH).SetPercentage(CDistributionSetting::FULL_SHARE);
  loaded.DailyUpdate();
  EXPECT_EQ(loaded.GetSlider(CDistributionSetting::RESEARCH).GetPercentage(), CDistributionSetting::FULL_SHARE);
  EXPECT_EQ(loaded.GetSlider(CDistributionSetting::INFRASTRUCTURE).GetPercentage().GetRaw(), 0);
}

TEST_F(DailyUpdateTest, DissentMovesByTheDailyChangeAndStaysWithinItsBounds)
{
  // The increase and decrease go into the country's modifier, and the other two are its dissent
  // before and after the day, all in thousandths.
  struct SCase
  {
    int32_t dissent, increase, decrease, expected;
  };
  // The first row fixes the order of the steps: the rise is capped at 100.000 before the fall of
  // 0.100 is taken, which gives 99.900. Capping only the final sum could hide the fall. In the
  // third row 0.050 - 0.100 would be negative and is held at 0.
  const SCase cases[] = {
    {100000, 1000, 100, 99900}, // full dissent cannot rise; it still falls
    {50000, 1000, 0, 50500},    // a rise of 1.000 x 50.000 / 1000, divided by 100
    {50, 0, 100, 0},            // never below 0
    {99999, 100000, 0, 100000}, // never above 100.000
    {20000, 0, 0, 20000},
  };
  for (const SCase& c : cases)
  {
    CCountry& country = Country(AAA);
    // Clears the modifier values of the previous case, which would otherwise add to the new ones.
    country.Reset();
    country.SetDissent(Raw(c.dissent));
    SetModifier(country, MODIFIER_DISSENT_INCREASE, c.increase);
    SetModifier(country, MODIFIER_DISSENT_DECREASE, c.decrease);
    country.DailyUpdate();
    EXPECT_EQ(country.GetDissent().GetRaw(), c.expected) << c.dissent << " " << c.increase << " " << c.decrease;
  }
}

TEST_F(DailyUpdateTest, ManpowerGrowsByATenthOfWhatIsMissingSpreadOverTheMonth)
{
  struct SCase
  {
    const char* date;
    int32_t provinceManpower, manpower, expected;
  };
  // The maximum is the sum of both provinces, so the first row has 400.000 - 100.000 = 300.000
  // missing. In May 30.000 / 31 is 0.9677, cut to 0.967. In the third row a tenth of 0.010 is
  // 0.001, and a thirtieth of that is cut to 0. In the last row the country holds 150.000 against
  // a maximum of 100.000, and the surplus is not taken away.
  const SCase cases[] = {
    {"1940.4.10", 200000, 100000, 101000},   // April: 0.1 x 300.000 / 30 = 1.000 a day
    {"1940.5.10", 200000, 100000, 100967},   // May: 31 days
    {"1940.4.10", 100000, 199990, 199990},   // a share below 0.001 adds nothing
    {"1940.4.10", 50000, 150000, 150000},    // nothing is missing
  };
  for (const SCase& c : cases)
  {
    CCountry& country = Country(AAA);
    country.Reset();
    State().SetCurrentDate(CTorDate::FromText(c.date));
    m_Provinces[1]->SetManpower(Raw(c.provinceManpower));
    m_Provinces[2]->SetManpower(Raw(c.provinceManpower));
    // The maximum is a stored value, so it has to be recalculated after the provinces' manpower
    // changes and before the day measures what is missing.
    country.RecalcMaxManpower();
    country.SetManpower(Raw(c.manpower));
    country.DailyUpdate();
    EXPECT_EQ(country.GetManpower().GetRaw(), c.expected) << c.date << " " << c.manpower;
  }
}

TEST_F(DailyUpdateTest, PendingActionsOfAComputerCountryExpire96HoursAfterTheirDate)
{
  // Pending actions are kept beside a country's AI or its player; the date is that of their arrival.
  const CTorDate today = State().GetCurrentDate();
  const auto addDated = [&today](CCountry& country, int32_t age)
  {
    country.AddPendingAction(std::make_unique<CPlaceholderDiplomaticAction>(KEYWORD_NAP));
    // The list took ownership of the action, so it is reached again through the tail, where the
    // new entry was appended.
    CDiplomaticAction& action = *country.GetPendingActions().GetTailData();
    action.SetLastCommandDate(CTorDate::FromHours(today.GetHours() - age));
    // Only the arrival counts: the date the proposal was made may lie far back.
    action.SetDate(CTorDate::FromHours(today.GetHours() - 1000));
  };
  CCountry& country = Country(AAA);
  GiveAIObject(country.GetCountryTag());
  addDated(country, 96);
  addDated(country, 97);
  ASSERT_EQ(country.GetPendingActions().GetSize(), 2);
  // Ages of 96 and 97 hours sit on either side of the limit: an action exactly 96 hours old stays
  // and one an hour older goes. The check on the survivor's date proves that the right one was
  // removed.
  country.DailyUpdate();
  ASSERT_EQ(country.GetPendingActions().GetSize(), 1);
  EXPECT_EQ(country.GetPendingActions().GetHeadData()->GetLastCommandDate().GetHours(), today.GetHours() - 96);

  // A player's country keeps them while the player has not handed diplomacy to the AI.
  CCountry& played = Country(BBB);
  GiveAIObject(played.GetCountryTag());
  // The controller is what sets this country apart from the first one, as both have an AI object.
  // An age of 200 hours is well past the limit, so a computer country would have lost the action.
  State().SetController(played.GetCountryTag(), 2);
  addDated(played, 200);
  played.DailyUpdate();
  EXPECT_EQ(played.GetPendingActions().GetSize(), 1);
}

TEST_F(DailyUpdateTest, InfluenceCostsItsUpkeepPerInfluencedCountryAndEndsWhenThePointsRunOut)
{
  CCountry& influencer = Country(AAA);
  CInfluence influences[2];
  for (int32_t i = 0; i < 2; ++i)
  {
    // With i at 0 and 1 this targets BBB and then REB. Each influence costs 0.100 a day.
    influences[i].Init(influencer.GetCountryTag(), Country(BBB + i).GetCountryTag(), State().GetCurrentDate());
    influences[i].Apply();
  }
  influencer.SetDiploInfluence(Raw(1000));
  // The step is called directly, so nothing else in a day can move the points: 1.000 - 2 x 0.100 =
  // 0.800.
  influencer.PayInfluenceUpkeep();
  EXPECT_EQ(influencer.GetDiploInfluence(), Raw(800));

  // 0.150 - 0.100 for BBB, then the rebels' upkeep takes it below 0: it stops at 0 and that influence ends.
  influencer.SetDiploInfluence(Raw(150));
  influencer.PayInfluenceUpkeep();
  EXPECT_EQ(influencer.GetDiploInfluence(), CFixedPoint());
  // The relation is read from the influenced country's side, with the influencer's tag as the key.
  // BBB was paid for first and keeps its influence, while the one that could not be paid in full
  // has ended.
  EXPECT_TRUE(Country(BBB).GetRelation(influencer.GetCountryTag()).IsBeingInfluenced());
  EXPECT_FALSE(Country(REB).GetRelation(influencer.GetCountryTag()).IsBeingInfluenced());
  EXPECT_EQ(influencer.CalculateNumberOfActiveInfluences(), 1);

  // An influence that ended and starts again costs its upkeep again.
  influences[1].Apply();
  EXPECT_EQ(influencer.CalculateNumberOfActiveInfluences(), 2);
  influencer.SetDiploInfluence(Raw(1000));
  influencer.PayInfluenceUpkeep();
  EXPECT_EQ(influencer.GetDiploInfluence(), Raw(800));
  influences[0].Revoke();
  influences[1].Revoke();
  EXPECT_EQ(influencer.CalculateNumberOfActiveInfluences(), 0);
  // With no influence running the step charges nothing, so the 0.800 stays.
  influencer.PayInfluenceUpkeep();
  EXPECT_EQ(influencer.GetDiploInfluence(), Raw(800));
}

TEST_F(DailyUpdateTest, BalanceWindowsCloseOnEveryFifthDayOfTheMonth)
{
  CCountry& country = Country(AAA);
  SBalanceWindow& supply = country.GetSupplyBalanceWindow();
  supply.minimum = Raw(-3000);
  supply.maximum = Raw(5000);
  SBalanceWindow& money = country.GetMoneyBalanceWindow();
  money = SBalanceWindow();
  State().SetCurrentDate(CTorDate::FromText("1940.4.9"));
  country.DailyUpdate();
  EXPECT_EQ(supply.average, CFixedPoint()) << "not a fifth day";

  State().SetCurrentDate(CTorDate::FromText("1940.4.10"));
  // Set again so that the expected average does not depend on what the update of the 9th did to
  // the window. The average is the midpoint: (-3.000 + 5.000) / 2 = 1.000.
  supply.minimum = Raw(-3000);
  supply.maximum = Raw(5000);
  money.minimum = Raw(4000);
  money.maximum = Raw(4000);
  // A leftover value, put here to show that closing the window overwrites the average with 0
  // instead of leaving it alone.
  money.average = Raw(77);
  country.DailyUpdate();
  EXPECT_EQ(supply.average, Raw(1000));
  EXPECT_EQ(money.average, CFixedPoint()) << "a window without a spread averages 0";
  // Today's balances opened the new windows.
  EXPECT_EQ(supply.minimum, supply.maximum);
  EXPECT_EQ(money.minimum, money.maximum);
}

TEST_F(DailyUpdateTest, LeadersAndMinistersArriveOnTheirStartDate)
{
  CCountry& country = Country(AAA);
  const CTorDate today = State().GetCurrentDate();
  // A leader arrives on the date of his first rank change, with it.
  const auto rankedOn = [](CLeader& leader, const CTorDate& date, int32_t rank)
  {
    auto change = std::make_unique<CRankChange>(&leader, rank);
    change->SetDate(date);
    leader.GetHistory().AddEntry(std::move(change));
  };
  CLeader arriving(9001, 1, CFixedPoint());
  rankedOn(arriving, today, 2);
  CLeader later(9002, 1, CFixedPoint());
  // One day too late for this update, so he must stay pending, without a rank.
  rankedOn(later, CTorDate::FromHours(today.GetHours() + 24), 1);
  country.AddPendingLeader(&arriving);
  country.AddPendingLeader(&later);
  State().SetActiveFlag(true);
  auto minister = std::make_unique<CMinister>(9003);
  minister->SetStartDate(today);
  // Kept because ownership moves to the country on the next line, while the test still has to look
  // this minister up afterwards.
  CMinister* added = minister.get();
  country.AddHistoricalMinister(std::move(minister));
  country.DailyUpdate();
  EXPECT_EQ(country.GetPendingLeaders().GetSize(), 1);
  EXPECT_TRUE(country.GetActiveLeaders().Contains(&arriving));
  EXPECT_EQ(arriving.GetRank(), 2) << "with the day's history";
  EXPECT_FALSE(country.GetActiveLeaders().Contains(&later));
  EXPECT_EQ(later.GetRank(), 0);
  EXPECT_TRUE(country.GetPossibleMinisters().Contains(added));
  EXPECT_EQ(country.GetHistoricalMinisters().size(), 1u) << "it stays among the historical ministers";
  // The country holds plain pointers to the two leaders, which are locals of this test. They have
  // to be dropped here, because the reset in TearDown runs after the leaders are gone.
  country.Reset();
}

// The scripts' flag changes enter the history unapplied: the day applies those dated after the same hour of the
// day before and up to now, among entries of every date and kind.
TEST_F(DailyUpdateTest, TheDayAppliesTheFlagChangesOfItsLast24HoursAndNoOthers)
{
  CCountry& country = Country(AAA);
  const int32_t now = State().GetCurrentDate().GetHours();
  struct SCase
  {
    const char* flag;
    int32_t hoursAgo;
    bool set;
    bool expected;
  };
  // The window excludes its start and includes its end: 24 hours ago is out, 23 hours ago and now
  // are in, and a future date is out. The last two rows enter out of date order, so the result may
  // not depend on the order of insertion.
  const SCase cases[] = {
      {"two_days_ago", 48, true, false},  {"a_day_ago", 24, true, false},   {"within_the_day", 23, true, true},
      {"an_hour_ago", 1, true, true},     {"now", 0, true, true},           {"tomorrow", -24, true, false},
      {"cleared_today", 5, false, false}, {"cleared_long_ago", 100, false, true},
  };
  for (const SCase& test : cases)
  {
    // A removal can only be seen on a flag that is set. The one dated 5 hours ago must clear it,
    // while the one dated 100 hours ago must leave it standing.
    if (!test.set)
      (void)country.GetFlags().SetFlag(CString(test.flag));
    std::unique_ptr<CFlagChange> change;
    if (test.set)
      change = std::make_unique<CAddCountryFlagChange>(&country);
    else
      change = std::make_unique<CRemoveCountryFlagChange>(&country);
    change->SetName(CString(test.flag));
    change->SetDate(CTorDate::FromHours(now - test.hoursAgo));
    country.GetHistory().AddEntry(std::move(change));
  }
  // A change of another kind in the window is left to its own step.
  auto decision = std::make_unique<CCountryDecisionChange>(&country);
  decision->SetName(CString("taken_today"));
  // Two hours ago lies inside the window, so only the kind of the change can keep it from being
  // applied.
  decision->SetDate(CTorDate::FromHours(now - 2));
  country.GetHistory().AddEntry(std::move(decision));
  country.DailyUpdate();
  for (const SCase& test : cases)
    EXPECT_EQ(country.GetFlags().IsFlagSet(CString(test.flag)), test.expected) << test.flag;
  EXPECT_TRUE(country.GetTakenDecisions().empty());
  country.Reset();
}

// However the history ends: one whose newest entry is a day old or older applies nothing, one whose newest entry is
// younger applies that entry and none of the older ones.
TEST_F(DailyUpdateTest, TheDaysFlagChangesAreFoundWhereverTheHistoryEnds)
{
  CCountry& country = Country(AAA);
  const int32_t now = State().GetCurrentDate().GetHours();
  struct SCase
  {
    const char* name;
    int32_t newestHoursAgo;
    bool expected;
  };
  const SCase cases[] = {
      {"ended_two_days_ago", 48, false},
      {"ended_a_day_ago", 24, false},
      {"ended_within_the_day", 23, true},
      {"ended_now", 0, true},
  };
  for (const SCase& test : cases)
  {
    // Empties the history and the flags, so that the newest entry of this case really is the last
    // one.
    country.Reset();
    // The entry of 72 hours ago goes in first and lies outside the window in each case. It shows
    // that the search stops at the window's start even when a younger entry is applied.
    for (const auto& [flag, hoursAgo] : {std::pair<const char*, int32_t>{"older", 72}, {test.name, test.newestHoursAgo}})
    {
      auto change = std::make_unique<CAddCountryFlagChange>(&country);
      change->SetName(CString(flag));
      change->SetDate(CTorDate::FromHours(now - hoursAgo));
      country.GetHistory().AddEntry(std::move(change));
    }
    country.DailyUpdate();
    EXPECT_EQ(country.GetFlags().IsFlagSet(CString(test.name)), test.expected) << test.name;
    EXPECT_FALSE(country.GetFlags().IsFlagSet(CString("older"))) << test.name;
  }
  country.Reset();
}

// Each day a country's convoys start again from none of its areas' capacity used; what another country's convoys
// used there is theirs to set back.
TEST_F(DailyUpdateTest, TheDaySetsBackTheCountrysUsedConvoyCapacityInEachOfItsAreas)
{
  COwnerArea::BuildAllAreas();
  CCountry& country = Country(AAA);
  const int32_t us = country.GetCountryTag().GetIndex();
  const int32_t them = Country(BBB).GetCountryTag().GetIndex();
  // Provinces 1 and 2 form an area each. If they shared one, the two references below would name
  // the same object and the second would test nothing.
  ASSERT_EQ(country.GetOwnerAreas().GetSize(), 2);
  COwnerArea& first = *m_Provinces[1]->GetOwnerArea();
  COwnerArea& second = *m_Provinces[2]->GetOwnerArea();
  // Used capacity is kept per area and per country index. The four amounts differ, so a value
  // reset or kept in the wrong place shows up as the wrong number.
  first.SetUsedConvoyEfficiency(us, CFixedPoint(5));
  first.SetUsedConvoyEfficiency(them, CFixedPoint(7));
  second.SetUsedConvoyEfficiency(us, CFixedPoint(3));
  COwnerArea& theirs = *m_Provinces[3]->GetOwnerArea();
  theirs.SetUsedConvoyEfficiency(us, CFixedPoint(2));
  country.DailyUpdate();
  EXPECT_EQ(first.GetUsedConvoyEfficiency(us), CFixedPoint());
  EXPECT_EQ(second.GetUsedConvoyEfficiency(us), CFixedPoint());
  EXPECT_EQ(first.GetUsedConvoyEfficiency(them), CFixedPoint(7));
  EXPECT_EQ(theirs.GetUsedConvoyEfficiency(us), CFixedPoint(2)) << "an area of another country is not ours to reset";
  first.SetUsedConvoyEfficiency(us, CFixedPoint(4));
  country.DailyUpdate();
  EXPECT_EQ(first.GetUsedConvoyEfficiency(us), CFixedPoint()) << "and again the next day";
  country.Reset();
}

TEST_F(DailyUpdateTest, TheWeeklyNuclearStepRunsOnTheFirstDayOfTheWeek)
{
  CCountry& country = Country(AAA);
  CTorDate day = State().GetCurrentDate();
  int32_t firstDays = 0;
  // Any 14 days in a row contain exactly two first days of a week, so the expected count does not
  // depend on the starting date. The days are counted separately to confirm it.
  for (int32_t i = 0; i < 14; ++i)
  {
    State().SetCurrentDate(day);
    firstDays += day.GetDayOfWeek() == 0 ? 1 : 0;
    country.DailyUpdate();
    day.AddDays(1);
  }
  EXPECT_EQ(firstDays, 2);
  EXPECT_EQ(country.GetNuclearForces().GetRefreshCount(), 2);
}

TEST_F(DailyUpdateTest, ConvoysWithoutPurposeRouteOrPortGoBackToTheShipPools)
{
  CCountry& country = Country(AAA);
  struct SCase
  {
    const char* name;
    int32_t state;
    bool dissolving, money, blocked, supply;
    int32_t start, end;
    bool kept;
  };
  // Provinces 1 and 2 belong to AAA and 3 to BBB. The rows show which end matters: a supply convoy
  // needs its own port at the end of the route, a resource convoy at the start. Four rows are kept
  // and four dissolved, and the dissolving ones survive even with money aboard or a foreign port.
  const SCase cases[] = {
    {"resource convoy home from its own port", 2, false, false, false, false, 1, 3, true},
    {"supply convoy to its own port", 2, false, false, false, true, 3, 2, true},
    {"carries money", 0, false, true, false, false, 1, 3, false},
    {"dissolving convoy may carry money", 0, true, true, false, false, 1, 3, true},
    {"route blocked at its blockaded end", 0, false, false, true, false, 1, 0, false},
    {"supply convoy to a port of another", 2, false, false, false, true, 1, 3, false},
    {"resource convoy from a port of another", 2, false, false, false, false, 3, 1, false},
    {"active and dissolving is left alone", 2, true, false, true, true, 3, 3, true},
  };
  for (const SCase& c : cases)
  {
    CConvoy& convoy = country.AddConvoy();
    convoy.SetState(c.state);
    convoy.SetDissolving(c.dissolving);
    convoy.SetCarriesGoods(GOODS_MONEY, c.money);
    // A dissolving active convoy is never tested, so its blockade would only block the others.
    if (c.blocked && !c.dissolving)
      m_Provinces[static_cast<size_t>(c.end)]->SetBlockaded(true);
    convoy.SetCarriesGoods(GOODS_SUPPLIES, c.supply);
    convoy.SetRoute(c.start, c.end);
    convoy.SetTransports(10);
    convoy.SetEscorts(1);
  }
  // Emptied after the convoys are built, so that what the pools hold later is exactly what
  // dissolved convoys gave back.
  country.SetConvoys(0);
  country.SetEscorts(0);
  // A player's country that maintains its convoys by hand (switch 0 off): only the dissolved ones pool their ships.
  State().SetController(country.GetCountryTag(), 2);
  country.SetAutomation(0, false);
  country.DailyUpdate();
  int32_t removed = 0;
  // Walks the surviving convoys alongside the table, relying on removal keeping their order. The
  // start province identifies each one.
  size_t next = 0;
  for (const SCase& c : cases)
  {
    removed += c.kept ? 0 : 1;
    if (!c.kept)
      continue;
    ASSERT_LT(next, country.GetConvoyList().size()) << c.name;
    EXPECT_EQ(country.GetConvoyList()[next]->GetStartProvince(), c.start) << c.name;
    ++next;
  }
  EXPECT_EQ(country.GetConvoyList().size(), next);
  // Four convoys went, each with 10 transports and 1 escort, so the pools hold 40 and 4.
  EXPECT_EQ(country.GetConvoys(), 10 * removed);
  EXPECT_EQ(country.GetEscorts(), removed);

  // A computer country maintains its convoys each day: those kept lie on no sea route and give theirs back too.
  State().SetController(country.GetCountryTag(), 0);
  country.DailyUpdate();
  EXPECT_EQ(country.GetConvoyList().size(), next);
  // The convoys kept stay in the list but hand over their ships as well, so the pools now hold
  // those of all eight: 80 transports and 8 escorts.
  EXPECT_EQ(country.GetConvoys(), 10 * static_cast<int32_t>(std::size(cases)));
  EXPECT_EQ(country.GetEscorts(), static_cast<int32_t>(std::size(cases)));
}

TEST_F(DailyUpdateTest, SliderScriptsRunForComputerCountriesAndForPlayersWhoHandedOverProduction)
{
  // Starts from the current table and replaces two entries, so the other script calls stay as they
  // were.
  SScriptCalls calls = GetScriptCalls();
  calls.balanceProductionSliders = RecordProductionSliders;
  calls.balanceStockSliders = RecordStockSliders;
  SetScriptCallsForTest(&calls);
  const std::vector<std::string> both = {"BalanceProductionSliders", "BalanceStockSliders"};
  const std::vector<std::string> production = {"BalanceProductionSliders"};
  struct SCase
  {
    const char* name;
    int32_t country;
    bool played;
    int32_t automation, request;
    std::vector<std::string> expected;
  };
  // A computer country runs both scripts, production first. A player gets the production script
  // alone, through either the automation switch or a request, and the rebels get none although no
  // player controls them. The computer row for AAA comes before the rows that give AAA a
  // controller.
  const SCase cases[] = {
    {"computer country", AAA, false, 0, 0, both},
    {"player who automated production", AAA, true, 1, 0, production},
    {"player asking for a balance", AAA, true, 0, 2, production},
    {"player who runs the sliders", AAA, true, 0, 0, {}},
    {"the rebels", REB, false, 0, 0, {}},
  };
  for (const SCase& c : cases)
  {
    State().ResetPlayers();
    CCountry& country = Country(c.country);
    if (c.played)
    {
      CPlayer player;
      player.SetMachineId(2);
      player.SetCountry(country.GetCountryTag());
      player.SetAutomation(1, c.automation);
      player.SetSliderRequest(c.request);
      State().AddPlayer(player);
      State().SetController(country.GetCountryTag(), 2);
    }
    // The recorders append to a list shared by all cases, so it must be empty before the update
    // being checked.
    s_SliderCalls.clear();
    country.DailyUpdate();
    EXPECT_EQ(s_SliderCalls, c.expected) << c.name;
  }
}

TEST_F(DailyUpdateTest, CheckCapitalKeepsAHeldCapitalAndOtherwiseTakesTheBestOwnedProvince)
{
  RecordingLog log({LOG_ERROR});
  CCountry& country = Country(AAA);

  // Held: nothing changes.
  country.SetCapitalId(2);
  // Province 1 is made the richer one, so keeping province 2 shows that a capital still held is
  // not compared with the others.
  m_Provinces[1]->GetProvinceEconomy().SetIncome(Raw(50000));
  country.CheckCapital();
  EXPECT_EQ(country.GetCapitalId(), 2);

  // Occupied: the best owned province, without a line. Production of 9.999 scores 0; 20.000 doubles.
  m_Provinces[2]->SetController(Country(BBB).GetCountryTag());
  m_Provinces[1]->GetProvinceEconomy().SetIncome(Raw(9999));
  country.CheckCapital();
  EXPECT_EQ(country.GetCapitalId(), 2) << "every province scores 0: no new capital";
  // Raising the production above the threshold is the single change since the previous call, so
  // the score alone moves the capital.
  m_Provinces[1]->GetProvinceEconomy().SetIncome(Raw(20000));
  country.CheckCapital();
  EXPECT_EQ(country.GetCapitalId(), 1);
  EXPECT_TRUE(log.Lines().empty());

  // None: a line, and the first of equal scores.
  m_Provinces[1]->GetProvinceEconomy().SetIncome(CFixedPoint());
  // With no capital at all, even a province that scores 0 is taken. That differs from the occupied
  // capital above, which stayed because nothing scored better.
  country.SetCapitalId(0);
  country.CheckCapital();
  EXPECT_EQ(country.GetCapitalId(), 1);
  EXPECT_EQ(log.TrimmedTexts(LOG_ERROR), std::vector<std::string>{"AAA has NO capital defined."});

  // Cores count a hundredfold.
  country.SetCapitalId(0);
  // The core is what lifts province 2 above province 1, which won as the first of equals a moment
  // ago.
  m_Provinces[2]->AddCore(country.GetCountryTag(), false);
  m_Provinces[2]->SetController(country.GetCountryTag());
  country.CheckCapital();
  EXPECT_EQ(country.GetCapitalId(), 2);
}
} // namespace

// The capped flow's supplies are lowered to what the acting capital can pass on: its supply level times
// (infrastructure + 1) × INFRA_THROUGHPUT_IMPACT (0.500; the least infrastructure 0.010 here), times the
// owned-and-controlled bonus (0.250) only while its owner holds it. A flow below the cap and a government in exile keep theirs.
TEST_F(DailyUpdateTest, TheCappedSuppliesAreLoweredToTheActingCapitalsThroughputCap)
{
  struct SCase
  {
    const char* name;
    int32_t controller;
    bool exiled;
    int32_t before;
    int32_t after;
  };
  // For supply level 20 the cap is 20 x (0.010 + 1) x 0.500 = 10.100 while occupied. Owned and
  // controlled, the factor 0.250 makes it 2.525, so the bonus lowers the cap. The third row's
  // 2.000 lies under that and is left alone.
  const SCase cases[] = {
      {"owned and controlled", AAA, false, 1000000, 2525},
      {"occupied", BBB, false, 1000000, 10100},
      {"below the cap", AAA, false, 2000, 2000},
      {"in exile", AAA, true, 1000000, 1000000},
  };
  CCountry& country = Country(AAA);
  country.SetCapitalId(1);
  country.SetActingCapitalId(1);
  m_Provinces[1]->SetSupplyLevel(20);
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    m_Provinces[1]->SetController(Country(c.controller).GetCountryTag());
    // Set after the controller and for each case, so that every row starts with province 1 as the
    // acting capital, whatever the change of control or the previous day did to it.
    country.SetActingCapitalId(1);
    country.SetGovernmentInExile(c.exiled);
    // Refilled for each row, because the previous update may have lowered it.
    country.GetPool(POOL_CAPPED_FLOW).Set(GOODS_SUPPLIES, Raw(c.before));
    country.DailyUpdate();
    EXPECT_EQ(country.GetPool(POOL_CAPPED_FLOW).Get(GOODS_SUPPLIES), Raw(c.after));
  }
}

TEST_F(DailyUpdateTest, ANewCountryIsRecalculatedOnceThenByItsKnowledgeRefreshEveryTenDays)
{
  // A local area shared by provinces 1 and 2, which gives AAA a capital area. The provinces keep a
  // pointer to it, so they are moved to the null area before the test ends.
  COwnerArea home;
  for (const int32_t id : {1, 2})
    m_Provinces[static_cast<size_t>(id)]->SetOwnerArea(&home);
  CCountry& country = Country(AAA);
  country.SetActingCapitalId(1);
  CAIStrategy& strategy = country.GetAIStrategy();
  const CTorDate start = State().GetCurrentDate();
  country.DailyUpdate();
  EXPECT_EQ(strategy.GetRecalculationCount(), 1);
  EXPECT_TRUE(strategy.IsInitialized());
  EXPECT_EQ(strategy.GetLastRecalculation(), start);
  country.DailyUpdate();
  EXPECT_EQ(strategy.GetRecalculationCount(), 1) << "an initialized strategy waits for the refresh";

  // BBB has no capital area: it is asked every day and never counts as recalculated.
  Country(BBB).DailyUpdate();
  Country(BBB).DailyUpdate();
  EXPECT_EQ(Country(BBB).GetAIStrategy().GetRecalculationCount(), 2);
  EXPECT_FALSE(Country(BBB).GetAIStrategy().IsInitialized());
  EXPECT_EQ(Country(BBB).GetAIStrategy().GetLastRecalculation(), GetDefines()->GetStartDate());

  State().SetActiveFlag(true);
  // Cleared before the loop and after each day's check, so that a set flag can only come from the
  // refresh of that day.
  strategy.SetTheatresDirty(false);
  for (int32_t day = 1; day <= 20; ++day)
  {
    CTorDate today = start;
    today.AddDays(day);
    State().SetCurrentDate(today);
    country.RefreshPactsAndStrategy();
    // Integer division gives the steps: the count is 1 on days 1 to 9, 2 from day 10 and 3 on day
    // 20. The 1 is the recalculation made by the first daily update.
    EXPECT_EQ(strategy.GetRecalculationCount(), 1 + day / 10) << day;
    EXPECT_EQ(strategy.IsTheatresDirty(), day == 10 || day == 20) << day;
    strategy.SetTheatresDirty(false);
  }
  State().SetActiveFlag(false);
  for (const int32_t id : {1, 2})
    m_Provinces[static_cast<size_t>(id)]->SetOwnerArea(CNullOwnerArea::GetInstance());
}

TEST_F(DailyUpdateTest, AFailingProductionSliderScriptIsLoggedAndTheDayGoesOnWithTheSlidersAsTheyWere)
{
  // The slider state with the program's classes, as the game makes it.
  SetLuaRegistration(RegisterLuaInterface);
  // Drops any state made before the registration was set, so that the next one is created with the
  // classes in it.
  CloseSliderScriptState();
  CCountry& country = Country(AAA);
  // Gets the first-day sharing of the budget out of the way. Otherwise the sliders would change in
  // the update under test for a reason unrelated to the script.
  country.DailyUpdate();
  // The production function raises an error, and the stock function leaves a global behind as
  // proof that it ran. Both go into the state from which the day calls its slider scripts.
  ASSERT_TRUE(LuaInterface::RunText(GetSliderScriptState(),
                                    "function BalanceProductionSliders() error('no budget') end\n"
                                    "function BalanceStockSliders() stock_balanced = true end",
                                    "=sliders"));
  std::vector<CFixedPoint64> shares;
  for (int32_t kind = 0; kind < CDistributionSetting::KIND_COUNT; ++kind)
    shares.push_back(country.GetSlider(static_cast<CDistributionSetting::EKind>(kind)).GetPercentage());
  // Created after the preparing update, so the count below covers the failing day alone.
  RecordingLog log({LOG_KERNEL_RELEASE});
  EXPECT_NO_THROW(country.DailyUpdate());
  int32_t errors = 0;
  for (const SLoggedLine& line : log.Lines())
    if (line.text.rfind("\nLUA Error: ", 0) == 0)
    {
      ++errors;
      EXPECT_NE(line.text.find("no budget"), std::string::npos) << line.text;
    }
  EXPECT_EQ(errors, 1);
  // The global is nil unless the stock function ran, and assert on nil raises an error that makes
  // RunText report failure.
  EXPECT_TRUE(LuaInterface::RunText(GetSliderScriptState(), "assert(stock_balanced)", "=sliders"))
      << "the day went on to the stock sliders";
  for (int32_t kind = 0; kind < CDistributionSetting::KIND_COUNT; ++kind)
    EXPECT_EQ(country.GetSlider(static_cast<CDistributionSetting::EKind>(kind)).GetPercentage(),
              shares[static_cast<size_t>(kind)])
        << kind;
}
