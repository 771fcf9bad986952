// The strategy's own picture of its country: the personality the event or hard strategy gives (or the
// government's ideologies for a strategy that is not static), the force mix by coasts, standing and war, the
// cap on wanted sub-units by the economy rating, and the whole recalculation with its lists scaled to 400.
#include "ai/airecalculation.h"

#include "ai/aistrategy.h"
#include "country/country.h"
#include "map/adjacencyrecord.h"
#include "map/areas.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace
{
// Fixture for a small world built by hand: four countries and seven provinces without links or
// owners. Each test draws its own map with Link and Hold, then calls COwnerArea::BuildAllAreas
// where the code under test needs areas.
class AIRecalculationTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    MakeCountryTable({"KAY", "EXX", "WYE", "REB"});
    // The ids run from 0 to 6 in step with the vector positions, so that Link and Hold can index
    // by province id. The tests link and hold only 1 to 6, and 0 serves as the capital id that
    // stands for none.
    for (int32_t id = 0; id < 7; ++id)
    {
      m_Templates.push_back(std::make_unique<CProvinceTemplate>(id, id));
      m_Provinces.push_back(std::make_unique<CProvince>(id, m_Templates.back().get()));
    }
    // The game state works with these provinces, but the fixture goes on owning them through
    // m_Provinces, so the game state has to be destroyed before that vector is cleared.
    HandProvincesToGameState(m_Provinces);
  }
  // The order matters: the strategies are reached through Kay(), which needs the country database,
  // so they are reset before it is destroyed. The provinces hold raw pointers to their templates
  // and therefore go before them.
  void TearDown() override
  {
    COwnerArea::ClearAllAreas();
    Kay().GetAIStrategy().Reset();
    Kay().GetHardStrategy().Reset();
    Kay().GetEventStrategy().Reset();
    ResetEveryCountryAndDestroyGameState();
    m_Provinces.clear();
    m_Templates.clear();
    CCountryDataBase::DestroyInstance();
    DestroyDefines();
    VirtualFileSystem::Shutdown();
  }
  // The indices follow the order of the tags given to MakeCountryTable, with KAY at 1; reordering
  // that list would make these three helpers answer with other countries.
  static CCountry& Kay() { return *CCountryDataBase::GetInstance()->GetCountry(1); }
  static CCountry& Exx() { return *CCountryDataBase::GetInstance()->GetCountry(2); }
  static CCountry& Wye() { return *CCountryDataBase::GetInstance()->GetCountry(3); }
  // An adjacency leads one way only, so the pair is entered from both ends. Every link costs the
  // same 1000, which makes the price of a route depend on its number of steps alone.
  void Link(int32_t a, int32_t b)
  {
    for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, a}})
    {
      CAdjacency adjacency;
      adjacency.neighbour = to;
      adjacency.cost = 1000;
      m_Templates[static_cast<size_t>(from)]->AddAdjacency(adjacency);
    }
  }
  // Sets owner and controller alike. Areas follow ownership, so this has to come before
  // BuildAllAreas.
  void Hold(int32_t id, const CCountry& country)
  {
    m_Provinces[static_cast<size_t>(id)]->SetOwner(country.GetCountryTag());
    m_Provinces[static_cast<size_t>(id)]->SetController(country.GetCountryTag());
  }

  // Declared before the provinces, so that even without TearDown the members would be destroyed in
  // the right order, provinces first.
  std::vector<std::unique_ptr<CProvinceTemplate>> m_Templates;
  std::vector<std::unique_ptr<CProvince>> m_Provinces;
};

TEST_F(AIRecalculationTest, AStaticStrategyTakesTheEventsPersonalityElseTheHardOnesElseBalanced)
{
  struct SCase
  {
    int32_t event;
    int32_t hard;
    bool isStatic;
    int32_t expected;
  };
  // The government allows no ideology: a strategy that is not static weighs nothing and stays balanced.
  for (const SCase& c : {SCase{AI_INDUSTRIALIST, AI_MILITARIST, true, AI_INDUSTRIALIST},
                         SCase{AI_UNDEFINED, AI_MILITARIST, true, AI_MILITARIST},
                         SCase{AI_UNDEFINED, AI_UNDEFINED, true, AI_BALANCED},
                         SCase{AI_DIPLOMAT, AI_MILITARIST, false, AI_BALANCED}})
  {
    // Both strategies are set anew in every round, AI_UNDEFINED standing for no opinion. The last
    // case gives both a personality and still expects balanced, which shows that neither is asked
    // when the live strategy is not static.
    Kay().GetEventStrategy().SetPersonality(c.event);
    Kay().GetHardStrategy().SetPersonality(c.hard);
    CAIStrategy& live = Kay().GetAIStrategy();
    live.SetStatic(c.isStatic);
    ASSERT_TRUE(Kay().GetGovernment().GetAllowedIdeologies().empty());
    ChoosePersonality(live, Kay());
    EXPECT_EQ(live.GetPersonality(), c.expected) << c.event << " " << c.hard << " " << c.isStatic;
  }
}

// KAY holds no province here, hence no coast. Raw values count thousandths: 950 and 50 are 95 and
// 5 percent, and a small country at war moves the 5 percent for the air to the land, giving 1000
// and 0.
TEST_F(AIRecalculationTest, WithoutACoastTheMixHasNoNavyAndASmallCountryAtWarBuildsOnlyForTheLand)
{
  struct SCase
  {
    bool major;
    bool atWar;
    int32_t land;
    int32_t air;
  };
  // The expected mixes are those of a country that is not desperate; this guards the starting
  // point, so that a change there fails here and not as a puzzling percentage below.
  ASSERT_LE(Kay().CalcDesperation(), CFixedPoint(0.1));
  for (const SCase& c : {SCase{true, false, 950, 50}, SCase{false, false, 950, 50}, SCase{false, true, 1000, 0}})
  {
    Kay().SetMajor(c.major);
    Kay().SetAtWar(c.atWar);
    CAIStrategy& live = Kay().GetAIStrategy();
    CalcForceMix(live, Kay());
    EXPECT_EQ(live.GetNavalPercentage(), CFixedPoint()) << c.major << c.atWar;
    EXPECT_EQ(live.GetAirPercentage(), CFixedPoint::FromRaw(c.air)) << c.major << c.atWar;
    EXPECT_EQ(live.GetLandPercentage(), CFixedPoint::FromRaw(c.land)) << c.major << c.atWar;
    EXPECT_EQ(live.GetArmourBias(), CFixedPoint(0.25));
  }
  // The last case leaves KAY at war, so the flags are put back before the teardown.
  Kay().SetMajor(false);
  Kay().SetAtWar(false);
}

TEST_F(AIRecalculationTest, TheSubUnitCapIsFiveForEachWholeEconomyRatingAndAtLeastOne)
{
  struct SCase
  {
    int32_t rating;
    int32_t cap;
  };
  // Ratings are raw thousandths. 3500 is 3.5, and 3.5 * 5 = 17.5 is cut to 17, so the fraction of
  // the rating counts and only the product is truncated. 100 is 0.1, which gives 0.5, cut to 0 and
  // raised to the minimum of 1.
  for (const SCase& c : {SCase{0, 1}, SCase{100, 1}, SCase{2000, 10}, SCase{3500, 17}})
  {
    Kay().SetEconomyRating(CFixedPoint::FromRaw(c.rating));
    CalcMaxSubUnits(Kay().GetAIStrategy(), Kay());
    EXPECT_EQ(Kay().GetAIStrategy().GetMaxSubUnits(), c.cap) << c.rating;
  }
}

TEST_F(AIRecalculationTest, AnAreaCutOffFromTheCapitalAsksAccessOfTheOwnerOnTheWayOnce)
{
  // 1 (capital) - 2 3 4 (EXX) - 5, and 6 beyond 5: KAY's two areas, landlocked, EXX's between them.
  for (const auto& [a, b] : {std::pair{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}})
    Link(a, b);
  Hold(1, Kay());
  for (const int32_t id : {2, 3, 4})
    Hold(id, Exx());
  for (const int32_t id : {5, 6})
    Hold(id, Kay());
  COwnerArea::BuildAllAreas();
  Kay().SetActingCapitalId(1);
  // The areas must be {1} and {5, 6}; with a single area there would be nothing cut off and no
  // access to ask for.
  ASSERT_EQ(Kay().GetOwnerAreas().GetSize(), 2);
  CAIStrategy& live = Kay().GetAIStrategy();
  CalcMilitaryAccess(live, Kay());
  EXPECT_EQ(live.GetAccessScore(Exx().GetCountryTag()), 3 + 100 + 200) << "three provinces, landlocked ends";
  CalcMilitaryAccess(live, Kay());
  EXPECT_EQ(live.GetAccessScore(Exx().GetCountryTag()), 303) << "asked once";
  live.Clear(true);
  // Provinces 1 and 2 touch from the start, yet the score above was 303: the extra 50 hangs on
  // this flag, not on the links. The list is cleared first because an owner already asked is not
  // scored again.
  Kay().SetNeighbour(Exx().GetCountryTag(), true);
  CalcMilitaryAccess(live, Kay());
  EXPECT_EQ(live.GetAccessScore(Exx().GetCountryTag()), 353) << "a neighbour's asks 50 more";
  Kay().SetNeighbour(Exx().GetCountryTag(), false);
  Kay().SetActingCapitalId(0);
}
TEST_F(AIRecalculationTest, AFullAccessListRefusesWhatCannotBeatItsLastValueAndTakesWhatCan)
{
  // 1 (capital) - 2 (EXX) - 3 4 (WYE) - 5 (EXX) - 6: the way to KAY's second area crosses an area of EXX on either
  // side of WYE's, so that one of EXX's offers (1 + 100 + 200) comes before WYE's (2 + 100 + 200) whichever way
  // the route is read.
  for (const auto& [a, b] : {std::pair{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}})
    Link(a, b);
  Hold(1, Kay());
  Hold(2, Exx());
  Hold(3, Wye());
  Hold(4, Wye());
  Hold(5, Exx());
  Hold(6, Kay());
  COwnerArea::BuildAllAreas();
  Kay().SetActingCapitalId(1);
  ASSERT_EQ(Kay().GetOwnerAreas().GetSize(), 2);
  CAIStrategy& live = Kay().GetAIStrategy();
  live.Clear(true);
  // Ten countries outside the table fill the list at EXX's offer.
  for (int32_t index = 10; index < 20; ++index)
    live.AddMilitaryAccess(CCountryTag("ZZZ", index), 301);
  // Ten entries are the list's limit. All stand at 301, so EXX's 301 only equals the last value
  // and is refused, while WYE's 302 pushes one entry out and the size stays at ten.
  ASSERT_EQ(live.GetMilitaryAccessList().GetSize(), 10);
  CalcMilitaryAccess(live, Kay());
  EXPECT_EQ(live.GetAccessScore(Exx().GetCountryTag()), 0) << "no more than the last value";
  // EXX is refused before WYE's turn comes, so this also shows that a refusal does not end the
  // walk along the route.
  EXPECT_EQ(live.GetAccessScore(Wye().GetCountryTag()), 302) << "more than the last value, after a refusal";
  EXPECT_EQ(live.GetMilitaryAccessList().GetSize(), 10);
  Kay().SetActingCapitalId(0);
}

// Guards against a route remembered from one calculation to the next: the second call has to see
// changes in relations and in province owners. The links are made once, before the loop, because
// the templates last for the whole test.
TEST_F(AIRecalculationTest, TheNextDaysAccessFollowsTheRelationsAndOwnersOnTheWay)
{
  // 1 (capital) - 2 (EXX) - 4 and 1 - 3 (WYE) - 4: two ways of one price to KAY's second area; the search takes
  // one of them, and a change that makes the other the better way must turn the next day's ask to its owner.
  for (const auto& [a, b] : {std::pair{1, 2}, {2, 4}, {1, 3}, {3, 4}})
    Link(a, b);
  struct SCase
  {
    const char* name;
    // Given the province of the way taken and the owner of the other way.
    std::function<void(CProvince& taken, const CCountry& other)> change;
  };
  const SCase cases[] = {
      {"the other way's owner grants access", [](CProvince&, const CCountry& other)
       { Kay().GetRelation(other.GetCountryTag()).SetMilitaryAccess(true); }},
      {"the way taken loses its owner, its controller staying", [](CProvince& taken, const CCountry&)
       { taken.SetOwner(NULL_COUNTRY_TAG); }},
  };
  for (const SCase& c : cases)
  {
    // Every round starts from the same map and relations, whatever the change of the round before
    // did to them.
    Hold(1, Kay());
    Hold(2, Exx());
    Hold(3, Wye());
    Hold(4, Kay());
    for (const CCountry* other : {&Exx(), &Wye()})
      Kay().GetRelation(other->GetCountryTag()).SetMilitaryAccess(false);
    COwnerArea::ClearAllAreas();
    COwnerArea::BuildAllAreas();
    Kay().SetActingCapitalId(1);
    ASSERT_EQ(Kay().GetOwnerAreas().GetSize(), 2) << c.name;
    CAIStrategy& live = Kay().GetAIStrategy();
    live.Clear(true);
    CalcMilitaryAccess(live, Kay());
    const bool viaExx = live.GetAccessScore(Exx().GetCountryTag()) != 0;
    // Comparing the two flags for inequality demands that exactly one owner was asked. Which one
    // is left open, as both ways cost the same, and the rest of the round adapts to the answer.
    ASSERT_NE(viaExx, live.GetAccessScore(Wye().GetCountryTag()) != 0) << c.name << ": one way is taken";
    const CCountry& taken = viaExx ? Exx() : Wye();
    const CCountry& other = viaExx ? Wye() : Exx();
    // EXX holds province 2 and WYE province 3, so the index picks the province on the way taken.
    // The test does not rebuild the areas afterwards: the new route must come from the change
    // itself.
    c.change(*m_Provinces[viaExx ? 2 : 3], other);
    live.Clear(true);
    CalcMilitaryAccess(live, Kay());
    EXPECT_EQ(live.GetAccessScore(taken.GetCountryTag()), 0) << c.name;
    EXPECT_GT(live.GetAccessScore(other.GetCountryTag()), 0) << c.name;
    for (const CCountry* owner : {&Exx(), &Wye()})
      Kay().GetRelation(owner->GetCountryTag()).SetMilitaryAccess(false);
  }
  Kay().SetActingCapitalId(0);
}

// With 1000 as the largest value the ratio is 2.5, so 500 becomes 200 and 3 becomes 1.2, rounded
// to 1. In the 401 case 1 becomes about 0.998, which rounding keeps at 1 where truncation would
// lose it. A list whose largest value is 400 stays as it is, and an empty one is accepted.
TEST_F(AIRecalculationTest, ScalingCapsTheLargestValueAndDividesTheRestByTheSameRatioRounded)
{
  struct SCase
  {
    std::vector<int32_t> values;
    std::vector<int32_t> scaled;
  };
  for (const SCase& c : {SCase{{1000, 500, 3}, {400, 200, 1}}, SCase{{400, 399, 1}, {400, 399, 1}},
                         SCase{{401, 1, 1}, {400, 1, 1}}, SCase{{}, {}}})
  {
    CCountryValueList list;
    const CCountryTag tags[] = {Kay().GetCountryTag(), Exx().GetCountryTag(), Wye().GetCountryTag()};
    for (size_t at = 0; at < c.values.size(); ++at)
      list.Insert(std::make_unique<CCountryValue>(tags[at], c.values[at]));
    ScaleToMaximum(list, 400);
    std::vector<int32_t> scaled;
    std::vector<int32_t> asked;
    for (const std::unique_ptr<CCountryValue>& entry : list.GetEntries())
    {
      scaled.push_back(entry->GetValue());
      // Asked separately from the entries, so that a scaling which changed only one of the two
      // views would be noticed.
      asked.push_back(list.GetValue(entry->GetCountryTag()));
    }
    EXPECT_EQ(scaled, c.scaled) << (c.values.empty() ? 0 : c.values.front());
    EXPECT_EQ(asked, c.scaled) << "the look-up by country answers the scaled values";
  }
}

TEST_F(AIRecalculationTest, RecalculationReplacesTheGoalsWithTheMergedOnesAndScalesThemUnlessStatic)
{
  // KAY holds one province and is its capital; EXX and WYE hold nothing, so only the merged goals list them.
  Hold(1, Kay());
  COwnerArea::BuildAllAreas();
  Kay().SetActingCapitalId(1);
  Kay().SetEconomyRating(CFixedPoint(2));
  CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::FromText("1938.3.4.0"));
  for (const bool isStatic : {false, true})
  {
    CAIStrategy& live = Kay().GetAIStrategy();
    live.Reset();
    live.SetStatic(isStatic);
    // A date well before the current one, so that the check after the run can tell that
    // Recalculate stamped the new date.
    live.SetLastRecalculation(CTorDate::FromText("1936.1.1.0"));
    // These live goals must not survive: WYE's threat is expected at 500 when static, not 550. The
    // war target for EXX is the exception that Recalculate keeps.
    live.AddThreat(Wye().GetCountryTag(), 50);
    live.AddConquerProvince(5, 100);
    live.AddWarTarget(std::make_unique<CCountryWarTargetValue>(Exx().GetCountryTag(), 0.5f, false, nullptr));
    Kay().GetHardStrategy().Reset();
    Kay().GetHardStrategy().AddThreat(Exx().GetCountryTag(), 1000);
    Kay().GetHardStrategy().AddAntagonize(Exx().GetCountryTag(), 800);
    Kay().GetEventStrategy().Reset();
    Kay().GetEventStrategy().AddThreat(Wye().GetCountryTag(), 500);
    Kay().GetEventStrategy().SetPersonality(AI_DIPLOMAT);

    live.Recalculate();
    EXPECT_TRUE(live.IsInitialized());
    EXPECT_EQ(live.GetLastRecalculation(), CTorDate::FromText("1938.3.4.0"));
    EXPECT_EQ(live.GetPersonality(), isStatic ? AI_DIPLOMAT : AI_BALANCED) << "the government allows no ideology";
    EXPECT_EQ(live.GetMaxSubUnits(), 10);
    EXPECT_EQ(live.GetLandPercentage(), CFixedPoint(0.95));
    EXPECT_EQ(live.GetConquerValue(5), 0) << "the live goals of before are gone";
    EXPECT_NE(live.GetWarTarget(Exx().GetCountryTag()), nullptr) << "war targets stay";
    // Each list is scaled by its own ratio. Threats peak at 1000, so WYE's 500 is divided by 2.5
    // to 200; antagonism peaks at 800, so its ratio is 2 and EXX ends at 400, not at 320.
    EXPECT_EQ(live.GetThreat(Exx().GetCountryTag()), isStatic ? 1000 : 400) << isStatic;
    EXPECT_EQ(live.GetThreat(Wye().GetCountryTag()), isStatic ? 500 : 200) << isStatic;
    EXPECT_EQ(live.GetAntagonism(Exx().GetCountryTag()), isStatic ? 800 : 400) << isStatic;
  }
  Kay().SetActingCapitalId(0);
}

TEST_F(AIRecalculationTest, TheCountrysOwnValuationsReachTheLiveStrategyAndNothingChangesWithoutACapitalArea)
{
  // KAY's one province borders EXX's three: a bigger neighbour is a threat to a one-province country.
  for (const auto& [a, b] : {std::pair{1, 2}, {2, 3}, {3, 4}})
    Link(a, b);
  Hold(1, Kay());
  for (const int32_t id : {2, 3, 4})
    Hold(id, Exx());
  // The neighbour flags are set by hand on both sides, since linking and holding provinces does
  // not set them here.
  Kay().SetNeighbour(Exx().GetCountryTag(), true);
  Exx().SetNeighbour(Kay().GetCountryTag(), true);
  CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::FromText("1938.3.4.0"));
  CAIStrategy& live = Kay().GetAIStrategy();
  live.SetLastRecalculation(CTorDate::FromText("1936.1.1.0"));
  live.AddThreat(Wye().GetCountryTag(), 50);

  // Called on purpose before the areas are built and the capital is set. Recalculate must give up
  // before it touches anything, so the flag, the date and the old threat of 50 are all checked.
  live.Recalculate();
  EXPECT_FALSE(live.IsInitialized()) << "no capital area yet";
  EXPECT_EQ(live.GetLastRecalculation(), CTorDate::FromText("1936.1.1.0"));
  EXPECT_EQ(live.GetThreat(Wye().GetCountryTag()), 50);

  COwnerArea::BuildAllAreas();
  Kay().SetActingCapitalId(1);
  live.Recalculate();
  EXPECT_TRUE(live.IsInitialized());
  EXPECT_EQ(live.GetThreat(Wye().GetCountryTag()), 0);
  EXPECT_GE(live.GetThreat(Exx().GetCountryTag()), 250) << "150 for three provinces, at least 100 for the border";
  // 400 is the maximum the lists are scaled to when the strategy is not static, so the threat is
  // checked as a range and not as an exact sum.
  EXPECT_LE(live.GetThreat(Exx().GetCountryTag()), 400);
  Kay().SetNeighbour(Exx().GetCountryTag(), false);
  Exx().SetNeighbour(Kay().GetCountryTag(), false);
  Kay().SetActingCapitalId(0);
}
} // namespace
