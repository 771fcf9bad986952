/*
 * Checks a convoy's cargo, creation date, route, escorts, raids and saved form, first on bare
 * CConvoy objects and then in a small world taken from ConvoyDefinesWorldTest. The route tests
 * build a convoy between two ports, change provinces, wars or fleets, and ask it again. Many of
 * them ask both inside and outside a CRouteTestScope, because an answer kept from an earlier
 * question must give way as soon as the world it was drawn from changes. World changes carry over
 * from one case to the next within a test, so the order of the steps matters and the loops put
 * provinces, wars and dates back themselves.
 */
#include "economy/convoy.h"

#include "log/logcategories.h"
#include "messages/messagehandler.h"
#include "script/keywords.h"
#include "source/economy/convoydefinesworld.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "support/wars.h"
#include "state/idcounters.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Each convoy is asked twice: first with only its cargo and the dissolving flag set, then with the
// trade flag added. The second answer must be no even for the cases that were a supply convoy a
// moment before, so trade outweighs the cargo. A new convoy carries nothing, which is why the one
// good set in a case decides its result alone.
TEST(ConvoyTest, SupplyConvoyIsOneThatCarriesSuppliesOrFuelAndIsNotDissolving)
{
  struct SCase
  {
    const char* name;
    int32_t goods;
    bool dissolving;
    bool supply;
  };
  const SCase cases[] = {
      {"supplies", GOODS_SUPPLIES, false, true}, {"fuel", GOODS_FUEL, false, true},
      {"metal", GOODS_METAL, false, false},      {"supplies, dissolving", GOODS_SUPPLIES, true, false},
  };
  for (const SCase& test : cases)
  {
    CConvoy convoy{CCountryTag()};
    convoy.SetCarriesGoods(test.goods, true);
    convoy.SetDissolving(test.dissolving);
    EXPECT_EQ(convoy.IsSupplyConvoy(), test.supply) << test.name;
    convoy.SetInTrade(true);
    EXPECT_FALSE(convoy.IsSupplyConvoy()) << test.name << ", serving a trade route";
  }
  EXPECT_FALSE(CConvoy{CCountryTag()}.IsSupplyConvoy()) << "carrying nothing";
}

// The date goes out and comes back through both the binary and the text form. The id travels with
// it to show that the rest of the object was read too. A convoy that was never given a date must
// leave the key out altogether instead of writing an empty one.
TEST(ConvoyTest, CreationDateIsSavedWhenSetAndReadBackInBothForms)
{
  for (const bool binary : {false, true})
  {
    CConvoy convoy{CCountryTag()};
    convoy.SetId(3);
    convoy.SetCreationDate(CTorDate::FromText("1938.3.2.5"));
    MemoryWriter out(binary);
    out.Writer().WriteMember(KEYWORD_CONVOY, convoy);
    if (!binary)
    {
      EXPECT_NE(out.Bytes().find("start_date"), std::string::npos);
    }
    CConvoy copy{CCountryTag()};
    auto reader = MakeReader(out.Bytes(), binary);
    // The reader has to be moved onto the member's key before ReadObject can take the object
    // behind it.
    reader->NextToken();
    reader->ReadObject(copy);
    EXPECT_EQ(copy.GetCreationDate(), convoy.GetCreationDate()) << binary;
    EXPECT_EQ(copy.GetId(), 3) << binary;
  }
  EXPECT_EQ(WrittenMembers(CConvoy{CCountryTag()}).find("start_date"), std::string::npos)
      << "a convoy without a date writes none";
}
} // namespace

namespace
{
// A change to the world and whether the route is blocked after it.
struct SRouteStep
{
  // One row of a step table. The changes add up: each starts from the world the step before left
  // behind, so rows can't be reordered or dropped alone. The functions capture the test's locals
  // by reference and must run while those are alive.
  const char* name;
  std::function<void()> change;
  bool blocked;
};

// Adds fleets and a scoped way of asking to the shared world. Fleet returns a plain pointer that
// the caller doesn't own; the tests take their fleets out again with DeleteUnit once the last
// question has been asked.
class ConvoyRouteTest : public ConvoyDefinesWorldTest
{
protected:
  // A fleet of the owner's in the province, listed with its country; the game state deletes it.
  static CNavy* Fleet(const CCountryTag& owner, CProvince& at)
  {
    auto* fleet = new CNavy(owner);
    fleet->RegisterId(NewUnitId());
    fleet->SetLocation(&at);
    owner.GetCountry()->AddUnit(fleet);
    return fleet;
  }
  // The route's test, inside a scope of route tests for us or outside any.
  bool Blocked(const CConvoy& convoy, bool scoped) const
  {
    if (!scoped)
      return convoy.IsRouteBlocked();
    // The scope lives only for this one question, so every scoped call opens a new one and can't
    // lean on what an earlier scope worked out.
    const CConvoy::CRouteTestScope scope(m_Us);
    return convoy.IsRouteBlocked();
  }
};

TEST_F(ConvoyRouteTest, TheRouteStartsAtTheStartPortAndEndsAtTheEndPort)
{
  const CConvoy& convoy = Convoy(CAPITAL, 1, true, 1);
  // Both ports are entries of the path, so even the shortest route has two.
  ASSERT_GE(convoy.GetPath().size(), 2u);
  EXPECT_EQ(convoy.GetPath().front(), CAPITAL);
  EXPECT_EQ(convoy.GetPath().back(), 1);
  EXPECT_FALSE(convoy.HasNoRoute());
  EXPECT_TRUE(convoy.IsOperational());
  const std::vector<CConvoy*>& atStart = Province(CAPITAL).GetConvoys();
  // Counted instead of merely found, so that a port listing the same convoy twice would fail as
  // well.
  EXPECT_EQ(std::count(atStart.begin(), atStart.end(), &convoy), 1) << "the start port lists it once, as a port";
}

TEST_F(ConvoyRouteTest, DesiredTransportsGrowWithTheEndPortAndThePathAndEscortsWithWarAndRaids)
{
  CConvoy& convoy = Convoy(CAPITAL, 1, true, 0);
  // The count includes both ports. Later tests find three entries for this pair of ports, which
  // makes the expected numbers below 3 + 1 = 4 transports, and 3 / 2 + 1 = 2 for a trade route,
  // the half being rounded down.
  const int32_t entries = static_cast<int32_t>(convoy.GetPath().size());
  Province(1).SetNavalBaseLevel(CFixedPoint());
  EXPECT_EQ(convoy.CalcDesiredTransports(), 1) << "an end port without naval base";
  // 10 × 0.01 per entry, so 100 entries' worth gives one transport more.
  Province(1).SetNavalBaseLevel(CFixedPoint(1000));
  EXPECT_EQ(convoy.CalcDesiredTransports(), entries + 1);
  convoy.SetInTrade(true);
  EXPECT_EQ(convoy.CalcDesiredTransports(), entries / 2 + 1) << "a trade route weighs half";
  convoy.SetInTrade(false);
  // A small base brings the desired transports back to 1, which the escort cases below count on
  // for their "below the desired transports" part.
  Province(1).SetNavalBaseLevel(CFixedPoint(1));

  struct SCase
  {
    const char* name;
    bool atWar;
    int32_t transports;
    int32_t daysSinceRaid;
    int32_t escorts;
  };
  // Half the transports plus one; 3 more below the desired transports (1 here), 4 more above 10 transports;
  // 5, 3 or 1 more within 3, 7 or 15 days of a raid.
  const SCase cases[] = {
      {"at peace", false, 12, 2, 0},
      {"many transports, raided two days ago", true, 12, 2, 7 + 4 + 5},
      {"no transports, raided six days ago", true, 0, 6, 1 + 3 + 3},
      {"raided fourteen days ago", true, 4, 14, 3 + 1},
      {"raided fifteen days ago", true, 4, 15, 3},
  };
  const CTorDate today = State().GetCurrentDate();
  for (const SCase& test : cases)
  {
    Us().SetAtWar(test.atWar);
    convoy.SetTransports(test.transports);
    // OnAttacked stamps the raid with the current date, so the clock is turned back for the raid
    // and then set to today again before the escorts are worked out. The raid sinks nothing, which
    // leaves the transports at the number the case asks for.
    State().SetCurrentDate(today);
    PassDays(-test.daysSinceRaid);
    convoy.OnAttacked(0, 0, m_Other, &Province(MIDDLE_SEA));
    State().SetCurrentDate(today);
    convoy.UpdateDesiredEscorts();
    EXPECT_EQ(convoy.GetDesiredEscorts(), test.escorts) << test.name;
  }
}

TEST_F(ConvoyRouteTest, EfficiencyIsTransportsAgainstDesiredUncapped)
{
  CConvoy& convoy = Convoy(CAPITAL, 1, true, 3);
  ASSERT_EQ(convoy.CalcDesiredTransports(), 1);
  // Three transports where one is desired give 3 / 1 = 3, not a value cut off at 1.
  EXPECT_EQ(convoy.GetEfficiency(), CFixedPoint(3));
  convoy.SetEscorts(4);
  // Four escorts count for 20 together, and that strength is spread over the entries of the path,
  // so a longer route is guarded more thinly.
  EXPECT_EQ(convoy.GetEscortStrength(), CFixedPoint(20) / static_cast<int>(convoy.GetPath().size()));
  convoy.SetTransports(0);
}

TEST_F(ConvoyRouteTest, ValidityFollowsTheCargoTheAreasAndTheControllers)
{
  const CCountryTag rebels = AddCountry("REB");
  State().SetCountries(*CCountryDataBase::GetInstance());
  // A rebelProvince of 0 means that every port keeps its controller.
  struct SCase
  {
    const char* name;
    int32_t start, end;
    bool supply, trade;
    int32_t rebelProvince;
    bool valid;
  };
  // Provinces 1 and 2 lie in one area and the capital in another. Supplies may move within an
  // area, while resources and trade need two different ones. The last two rows fail only because
  // of who controls the end port, since the same routes pass further up.
  const SCase cases[] = {
      {"supplies between two areas", CAPITAL, 1, true, false, 0, true},
      {"supplies within one area", 2, 1, true, false, 0, true},
      {"resources within one area", 2, 1, false, false, 0, false},
      {"trade within one area", 2, 1, false, true, 0, false},
      {"trade between two areas", CAPITAL, 1, false, true, 0, true},
      {"trade to an enemy's port", CAPITAL, 1, false, true, 1, false},
      {"supplies to a port of another", CAPITAL, 1, true, false, 1, false},
  };
  for (const SCase& test : cases)
  {
    CConvoy& convoy = Convoy(test.start, test.end, test.supply, 1);
    convoy.SetInTrade(test.trade);
    // The port changes hands after the convoy was set up, so validity is judged from the
    // controller at the time of asking and not from the one at creation.
    if (test.rebelProvince != 0)
      Province(test.rebelProvince).SetController(rebels);
    EXPECT_EQ(convoy.IsRouteValid(), test.valid) << test.name;
    // Province 1 is the only one the table ever hands to the rebels, so giving it back is enough
    // to start the next case afresh.
    Province(1).SetController(m_Us);
  }
  CConvoy& convoy = Convoy(CAPITAL, 1, true, 1);
  // A blockade makes the route both blocked and invalid, and lifting it opens the route again
  // without a new path search.
  Province(1).SetBlockaded(true);
  EXPECT_TRUE(convoy.IsRouteBlocked()) << "a blockaded end port";
  EXPECT_FALSE(convoy.IsRouteValid());
  Province(1).SetBlockaded(false);
  EXPECT_FALSE(convoy.IsRouteBlocked());
}

// The start area's production: summed once for all of our convoys from one area within a scope of our route tests,
// afresh in the next scope and outside any, and never served from another owner's scope.
TEST_F(ConvoyRouteTest, TheStartAreasProductionIsSummedOncePerScopeAndAfreshAfterAChange)
{
  // Both areas start from nothing, so the sums below consist only of what the test sets. Provinces
  // 2, 3 and 4 are in the west and add up together; the capital counts for its own area.
  for (COwnerArea* area : {&West(), &AreaOf(CAPITAL)})
    for (CProvince* province : area->GetProvinces())
      province->GetCurrentProducing().Clear();
  // This replaces a province's metal and doesn't add to it, so the later calls change the sums by
  // the difference.
  const auto produce = [this](int32_t id, int32_t metal) { Province(id).GetCurrentProducing().Set(GOODS_METAL, CFixedPoint(metal)); };
  produce(2, 5);
  produce(4, 3);
  produce(CAPITAL, 7);
  CConvoy& first = Convoy(2, CAPITAL, true, 1);
  CConvoy& second = Convoy(3, CAPITAL, true, 1);
  CConvoy& home = Convoy(CAPITAL, 1, true, 1);
  const auto metal = [](const CConvoy& convoy) { return convoy.GetAreaProduction().Get(GOODS_METAL); };
  {
    const CConvoy::CRouteTestScope scope(m_Us);
    // First and second share an area and must both get 5 + 3 = 8. The home convoy is asked last,
    // after a sum for the west exists in the scope, and must still get its own area's 7.
    for (CConvoy* convoy : {&first, &second, &home})
      convoy->UpdateAreaProduction();
    EXPECT_EQ(metal(first), CFixedPoint(8));
    EXPECT_EQ(metal(second), CFixedPoint(8)) << "the second convoy from the west";
    EXPECT_EQ(metal(home), CFixedPoint(7)) << "a convoy from another area";
  }
  // Changed between two scopes: the west now makes 5 + 10 = 15. The convoys are then asked in the
  // opposite order, so the sum can't depend on which of them came first.
  produce(4, 10);
  {
    const CConvoy::CRouteTestScope scope(m_Us);
    second.UpdateAreaProduction();
    first.UpdateAreaProduction();
    EXPECT_EQ(metal(second), CFixedPoint(15)) << "the next scope sums again";
    EXPECT_EQ(metal(first), CFixedPoint(15));
  }
  // With no scope open the sum is taken at once: 1 + 10 = 11.
  produce(2, 1);
  first.UpdateAreaProduction();
  EXPECT_EQ(metal(first), CFixedPoint(11)) << "outside a scope";
  {
    const CConvoy::CRouteTestScope scope(m_Other);
    second.UpdateAreaProduction();
    // The change falls between two updates inside the other owner's scope. The first convoy sees 1
    // + 10 + 4 = 15, where a shared sum would have given it 11. The second keeps 11, because a
    // convoy holds its last result until it is updated again.
    produce(3, 4);
    first.UpdateAreaProduction();
    EXPECT_EQ(metal(second), CFixedPoint(11));
    EXPECT_EQ(metal(first), CFixedPoint(15)) << "in another owner's scope";
  }
}

TEST_F(ConvoyRouteTest, AStraitClosedOnTheRouteOrAtTheStartsOwnSeaBlocksIt)
{
  const CCountryTag rebels = AddCountry("REB");
  State().SetCountries(*CCountryDataBase::GetInstance());
  // Province 9 is the land that the straits below hang on. A strait counts as closed here because
  // the rebels hold that land.
  Province(9).SetController(rebels);
  CConvoy& convoy = Convoy(CAPITAL, 1, true, 1);
  ASSERT_EQ(convoy.GetPath().size(), 3u);
  const int32_t routeSea = convoy.GetPath()[1];
  // If both seas were the same, the last two cases would test one thing twice.
  ASSERT_NE(routeSea, MIDDLE_SEA) << "the route leaves by another sea than the one the port opens onto";
  struct SCase
  {
    const char* name;
    int32_t closed;
    bool blocked;
  };
  const SCase cases[] = {{"open seas", 0, false},
                         {"the route's sea", routeSea, true},
                         {"the start port's own sea, off the route", MIDDLE_SEA, true}};
  for (const SCase& test : cases)
  {
    // Both seas are set in every case, so the strait closed by the case before is opened again.
    // With closed at 0 neither sea matches and both are open.
    for (const int32_t sea : {routeSea, MIDDLE_SEA})
      Province(sea).SetStraitLandProvince(sea == test.closed ? 9 : 0);
    EXPECT_EQ(convoy.IsRouteBlocked(), test.blocked) << test.name;
  }
  for (const int32_t sea : {routeSea, MIDDLE_SEA})
    Province(sea).SetStraitLandProvince(0);
}

TEST_F(ConvoyRouteTest, AScopeOfRouteTestsAnswersAsTheTestsWithoutOneAndForgetsWhenItEnds)
{
  const CCountryTag rebels = AddCountry("REB");
  State().SetCountries(*CCountryDataBase::GetInstance());
  Province(9).SetController(rebels);
  CConvoy& convoy = Convoy(CAPITAL, 1, true, 1);
  ASSERT_EQ(convoy.GetPath().size(), 3u);
  const int32_t routeSea = convoy.GetPath()[1];
  // Each step changes what a province answers; a scope opened after the change must see it: a strait closed, or the
  // route's sea held by the other country, at peace or in a limited defensive war that keeps us out of its sea.
  struct SStep
  {
    int32_t closed;
    bool held;
    bool limitedWar;
  };
  const CCountryTag formerOwner = Province(routeSea).GetOwner();
  const CCountryTag formerController = Province(routeSea).GetController();
  // Open steps stand between the closing ones, so an answer carried over would be caught in either
  // direction. The other country holding the sea at peace leaves the route open; it is the limited
  // war on top that closes it, and ending that war opens it again with the sea still held.
  const SStep steps[] = {{0, false, false},      {routeSea, false, false}, {0, false, false}, {0, true, false},
                         {0, true, true},        {0, true, false},         {MIDDLE_SEA, true, false},
                         {0, false, false}};
  for (const SStep& step : steps)
  {
    for (const int32_t sea : {routeSea, MIDDLE_SEA})
      Province(sea).SetStraitLandProvince(sea == step.closed ? 9 : 0);
    Province(routeSea).SetOwner(step.held ? m_Other : formerOwner);
    Province(routeSea).SetController(step.held ? m_Other : formerController);
    if (step.limitedWar)
      StartWar(m_Us, m_Other)->SetDefensiveLimited(true);
    else
      EndWar(m_Us, m_Other);
    const bool blocked = convoy.IsRouteBlocked();
    const std::string name = "strait " + std::to_string(step.closed) + (step.held ? ", held" : "") +
                             (step.limitedWar ? ", in a limited war" : "");
    EXPECT_EQ(blocked, step.closed != 0 || step.limitedWar) << name;
    // The answer without a scope is taken first and serves as the measure. This scope ends with
    // the loop body, so the next step's change is made while none is open. Asking twice covers
    // both the answer worked out in the scope and the one it may have kept.
    const CConvoy::CRouteTestScope scope(m_Us);
    EXPECT_EQ(convoy.IsRouteBlocked(), blocked) << name << ", first test in the scope";
    EXPECT_EQ(convoy.IsRouteBlocked(), blocked) << name << ", again in the scope";
  }
  for (const int32_t sea : {routeSea, MIDDLE_SEA})
    Province(sea).SetStraitLandProvince(0);
}

// A route found open keeps its answer only until something it read changes: a hostile fleet arriving, its
// retreat (which moves nothing), its going, and the strait's land changing hands, each after the last test.
TEST_F(ConvoyRouteTest, ARouteFoundOpenIsTestedAgainAfterEachChangeOfItsZonesUnitsOrStraitLand)
{
  const CCountryTag rebels = AddCountry("REB");
  State().SetCountries(*CCountryDataBase::GetInstance());
  CConvoy& convoy = Convoy(CAPITAL, 1, true, 1);
  ASSERT_EQ(convoy.GetPath().size(), 3u);
  const int32_t routeSea = convoy.GetPath()[1];
  // A fleet without ships of its own counts as one: this world has no ship types.
  CNavy* fleet = Fleet(rebels, Province(MIDDLE_SEA));
  // Checked up front, since the blocking steps below depend on the fleet counting for something.
  ASSERT_GE(fleet->GetSubUnitCount(), 1);
  const CCountryTag strait = Province(9).GetController();
  Province(routeSea).SetStraitLandProvince(9);
  // The last steps bring the fleet back to the middle sea, not retreating, and the strait's land
  // back to its holder. That is the state the table began in, so it can run once without scopes
  // and once with them.
  const SRouteStep steps[] = {
    {"a rebel fleet off the route", [] {}, false},
    {"the fleet in the route's sea", [&] { fleet->SetLocation(&Province(routeSea)); }, true},
    {"the fleet retreating there", [&] { fleet->SetRetreating(true); }, false},
    {"the fleet no longer retreating", [&] { fleet->SetRetreating(false); }, true},
    {"the fleet retreating again", [&] { fleet->SetRetreating(true); }, false},
    {"the fleet gone", [&]
     {
       fleet->SetRetreating(false);
       fleet->SetLocation(&Province(MIDDLE_SEA));
     }, false},
    {"the strait's land taken by the rebels", [&] { Province(9).SetController(rebels); }, true},
    {"the strait's land given back", [&] { Province(9).SetController(strait); }, false},
  };
  for (const bool scoped : {false, true})
    for (const SRouteStep& step : steps)
    {
      step.change();
      if (scoped)
      {
        const CConvoy::CRouteTestScope scope(m_Us);
        EXPECT_EQ(convoy.IsRouteBlocked(), step.blocked) << step.name << ", in a scope";
      }
      else
        EXPECT_EQ(convoy.IsRouteBlocked(), step.blocked) << step.name;
      // Nothing has changed since the question before, and in the scoped pass the scope is already
      // closed, so the answer must stay the same outside it.
      EXPECT_EQ(convoy.IsRouteBlocked(), step.blocked) << step.name << ", asked again";
    }
  Province(routeSea).SetStraitLandProvince(0);
  State().DeleteUnit(fleet, false, 0);
}

// A zone changing hands moves no world count: a route found open weighs that zone whole again, and one taken by a
// country whose limited war keeps us out of its sea closes the route.
TEST_F(ConvoyRouteTest, ARouteZoneTakenInALimitedWarClosesTheRouteFoundOpenBefore)
{
  CConvoy& convoy = Convoy(CAPITAL, 1, true, 1);
  ASSERT_EQ(convoy.GetPath().size(), 3u);
  const int32_t routeSea = convoy.GetPath()[1];
  const CCountryTag formerOwner = Province(routeSea).GetOwner();
  const CCountryTag formerController = Province(routeSea).GetController();
  // The war is on before the first question, so the route is found open during it. What closes the
  // route afterwards is nothing but the zone's change of hands.
  StartWar(m_Us, m_Other)->SetDefensiveLimited(true);
  for (const bool scoped : {false, true})
  {
    EXPECT_FALSE(Blocked(convoy, scoped)) << "a sea the other does not hold" << (scoped ? ", in a scope" : "");
    Province(routeSea).SetOwner(m_Other);
    Province(routeSea).SetController(m_Other);
    EXPECT_TRUE(Blocked(convoy, scoped)) << "taken by the other" << (scoped ? ", in a scope" : "");
    // Owner and controller are both put back, because the second pass must begin with an open
    // route again.
    Province(routeSea).SetOwner(formerOwner);
    Province(routeSea).SetController(formerController);
  }
  EndWar(m_Us, m_Other);
}

// A change at one end of a route weighs that end again and keeps what the rest answered: a retreating enemy fleet at
// sea is still watched, and blocks the route once it turns, with no stamp between.
TEST_F(ConvoyRouteTest, AChangeAtTheRoutesEndKeepsWatchingAnEnemyFleetAtSea)
{
  const CCountryTag rebels = AddCountry("REB");
  State().SetCountries(*CCountryDataBase::GetInstance());
  CConvoy& convoy = Convoy(CAPITAL, 1, true, 1);
  ASSERT_EQ(convoy.GetPath().size(), 3u);
  const int32_t routeSea = convoy.GetPath()[1];
  std::vector<CUnit*> fleets;
  CUnit* enemy = fleets.emplace_back(Fleet(rebels, Province(MIDDLE_SEA)));
  for (const bool scoped : {false, true})
  {
    // The fleet is already retreating when it enters the route's sea, so the first answer is
    // "open" with an enemy inside the zone. That is the answer which must not be kept once the
    // fleet turns.
    enemy->SetRetreating(true);
    enemy->SetLocation(&Province(routeSea));
    EXPECT_FALSE(Blocked(convoy, scoped)) << "a retreating fleet";
    // Each pass puts one more of our fleets into the end port, so the list holds three fleets at
    // the end, and all of them are deleted from it.
    fleets.push_back(Fleet(m_Us, Province(1)));
    EXPECT_FALSE(Blocked(convoy, scoped)) << "our fleet in the end port, the other still retreating";
    // The only change between the two questions is this flag; the fleet doesn't move.
    enemy->SetRetreating(false);
    EXPECT_TRUE(Blocked(convoy, scoped)) << "the enemy fleet turns" << (scoped ? ", in a scope" : "");
    enemy->SetLocation(&Province(MIDDLE_SEA));
  }
  for (CUnit* fleet : fleets)
    State().DeleteUnit(fleet, false, 0);
}

// A fleet of a country at peace with the zone's controller cannot block, whatever it does; once its country goes
// to war it is weighed again like any other.
TEST_F(ConvoyRouteTest, AFleetAtPeaceLeavesTheRouteOpenUntilItsCountryGoesToWar)
{
  CConvoy& convoy = Convoy(CAPITAL, 1, true, 1);
  ASSERT_EQ(convoy.GetPath().size(), 3u);
  const int32_t routeSea = convoy.GetPath()[1];
  const CCountryTag formerController = Province(routeSea).GetController();
  // What counts is how the fleet's country stands to the zone's controller, so the sea is made
  // ours for the test and handed back at the end.
  Province(routeSea).SetController(m_Us);
  CNavy* fleet = Fleet(m_Other, Province(routeSea));
  // The fleet never leaves the zone in any step. War closes the route at once while it isn't
  // retreating, a retreat opens it, and peace opens it even though the fleet has turned back.
  const SRouteStep steps[] = {
      {"the other's fleet at peace", [] {}, false},
      {"retreating at peace", [&] { fleet->SetRetreating(true); }, false},
      {"no longer retreating", [&] { fleet->SetRetreating(false); }, false},
      {"its country at war with us", [&] { StartWar(m_Us, m_Other); }, true},
      {"retreating at war", [&] { fleet->SetRetreating(true); }, false},
      {"no longer retreating at war", [&] { fleet->SetRetreating(false); }, true},
      {"peace again", [&] { EndWar(m_Us, m_Other); }, false},
  };
  for (const SRouteStep& step : steps)
  {
    step.change();
    {
      const CConvoy::CRouteTestScope scope(m_Us);
      EXPECT_EQ(convoy.IsRouteBlocked(), step.blocked) << step.name << ", in a scope";
    }
    EXPECT_EQ(convoy.IsRouteBlocked(), step.blocked) << step.name;
  }
  State().DeleteUnit(fleet, false, 0);
  Province(routeSea).SetController(formerController);
}

TEST_F(ConvoyRouteTest, ARaidTakesAtMostWhatTheConvoyHoldsAndTellsOnlyTheOwnerOrTheRaider)
{
  CMessageHandler& handler = CMessageHandler::Get();
  // The world starts without these two message types, and the checks below look for messages of
  // exactly these names.
  for (const char* type : {"CONVOY_ATTACK_ON_US", "WE_ATTACK_CONVOY"})
    handler.AddMessageType(CString(type));
  const CCountryTag third = AddCountry("THI");
  State().SetCountries(*CCountryDataBase::GetInstance());
  // A null type stands for a local country that must not hear of the raid at all.
  struct SCase
  {
    const char* name;
    CCountryTag local;
    const char* type;
  };
  const SCase cases[] = {{"the owner", m_Us, "CONVOY_ATTACK_ON_US"},
                         {"the raider", m_Other, "WE_ATTACK_CONVOY"},
                         {"a third party", third, nullptr}};
  for (const SCase& test : cases)
  {
    handler.ClearHandledMessages();
    State().SetLocalCountry(test.local);
    // The relation lives on from case to case and the threat piles up in it, so each raid is
    // measured by the difference and not by the total.
    const CFixedPoint threat = Us().GetRelation(m_Other).GetThreat();
    CConvoy& convoy = Convoy(CAPITAL, 1, true, 3);
    convoy.SetEscorts(2);
    // Five transports are asked for but only three exist, so three are lost and none are left; of
    // the two escorts one is lost. The message must report these real losses, 3 and 1, not the 5
    // that was asked for.
    convoy.OnAttacked(5, 1, m_Other, &Province(MIDDLE_SEA));
    EXPECT_EQ(convoy.GetTransports(), 0) << test.name;
    EXPECT_EQ(convoy.GetEscorts(), 1) << test.name;
    EXPECT_EQ(convoy.GetLastAttack(), State().GetCurrentDate()) << test.name;
    // The raid's threat of 4 ships × 0.1, halved for a raider outside a faction, felt at the owner's capital
    // less with the distance from the sea, never below 5 %.
    const CFixedPoint felt = Us().GetRelation(m_Other).GetThreat() - threat;
    // Traced: 4 ships × 0.1 = 0.4, halved to 0.2, which is the upper limit; 5 % of that is 0.01,
    // the lower one.
    EXPECT_LE(felt, CFixedPoint(2) / 10) << test.name;
    EXPECT_GE(felt, CFixedPoint(1) / 100) << test.name;
    const auto& handled = handler.GetHandledMessages();
    if (test.type == nullptr)
    {
      EXPECT_TRUE(handled.empty()) << test.name;
      continue;
    }
    // This has to stop the test on failure, because the next line takes the first message.
    ASSERT_EQ(handled.size(), 1u) << test.name;
    const CMessage& message = handled[0];
    EXPECT_EQ(message.GetType()->GetName(), CString(test.type));
    const CString expected[][2] = {{"PROV", Province(MIDDLE_SEA).GetName()},
                                   {"TRANSPORTS", "3"},
                                   {"ESCORTS", "1"},
                                   {"CONVOY", Province(CAPITAL).GetName() + " - " + Province(1).GetName()},
                                   {"EVIL", "OTH"}};
    for (const auto& [key, value] : expected)
    {
      const CString* found = message.FindTextVariable(key);
      ASSERT_NE(found, nullptr) << key.GetCharPtr();
      EXPECT_EQ(*found, value) << key.GetCharPtr();
    }
    EXPECT_NE(message.FindTextVariable(CString("TITLE")), nullptr);
  }
  State().SetLocalCountry(CCountryTag());
  // The handler is shared by the whole process, so the types and messages added here would
  // otherwise reach later tests. The reference taken at the top is dead after this.
  CMessageHandler::DestroyInstance();
}

TEST_F(ConvoyRouteTest, ADeliveredAndRaidedConvoyReadsBackAsWrittenInBothForms)
{
  // After the raid the convoy has one transport and two escorts, a raid date and the trade flag,
  // so a member dropped on the way would show.
  CConvoy& convoy = Convoy(CAPITAL, 1, true, 2);
  convoy.SetEscorts(3);
  convoy.OnAttacked(1, 1, m_Other, &Province(MIDDLE_SEA));
  convoy.SetInTrade(true);
  for (const bool binary : {false, true})
  {
    MemoryWriter out(binary);
    out.Writer().WriteMember(KEYWORD_CONVOY, convoy);
    CConvoy copy{m_Us};
    auto reader = MakeReader(out.Bytes(), binary);
    reader->NextToken();
    reader->ReadObject(copy);
    // Writing the copy again compares everything that is saved in one go, including members that
    // no check below asks for.
    MemoryWriter again(binary);
    again.Writer().WriteMember(KEYWORD_CONVOY, copy);
    EXPECT_EQ(again.Bytes(), out.Bytes()) << binary;
    EXPECT_EQ(copy.GetPath(), convoy.GetPath()) << binary;
    EXPECT_EQ(copy.GetLastAttack(), convoy.GetLastAttack()) << binary;
    EXPECT_TRUE(copy.IsInTrade()) << binary;
    EXPECT_TRUE(copy.CarriesSupplies() && copy.CarriesFuel() && !copy.CarriesGoods(GOODS_METAL)) << binary;
  }
  // The leading separator lets the first key be found by the same pattern as the others. With the
  // separator before and the equals sign after it, "start" can't match inside "start_date".
  const std::string text = ";" + WrittenMembers(convoy);
  const std::vector<std::string> order = {"id",          "status",     "start", "end",   "escorts", "convoys",
                                          "path",        "last_attack", "start_date", "daily", "trade", "ship"};
  size_t at = 0;
  for (const std::string& key : order)
  {
    // Each search begins where the last key was found, so a key that stands too early is missed
    // and fails. Other keys may stand in between.
    const size_t found = text.find(";" + key + "=", at);
    ASSERT_NE(found, std::string::npos) << key << " after " << at << " in " << text;
    at = found;
  }
}

TEST_F(ConvoyRouteTest, OlderSavesNameTheCargoByTheGoodsKeysAndABadPathIsSearchedAgain)
{
  // The log must be recording before the convoy is read, because the report is made during the
  // reading.
  RecordingLog log({LOG_KESTREL_ERROR});
  CConvoy convoy{m_Us};
  auto reader = MakeReader("convoy = { start = 7 end = 1 metal = yes path = { 7 99999 -4 1 } }", false, "save.eug");
  reader->NextToken();
  reader->ReadObject(convoy);
  const std::vector<std::string> reports = log.TrimmedTexts(LOG_KESTREL_ERROR);
  // The path holds two bad entries, 99999 and -4, yet only one report is made, and it names the
  // save and the first of them.
  ASSERT_EQ(reports.size(), 1u) << "one report for the path";
  EXPECT_NE(reports[0].find("save.eug"), std::string::npos) << reports[0];
  EXPECT_NE(reports[0].find("99999"), std::string::npos) << reports[0];
  EXPECT_TRUE(convoy.CarriesGoods(GOODS_METAL));
  EXPECT_FALSE(convoy.CarriesSupplies());
  // One bad entry throws away the whole path, the good provinces 7 and 1 included. The convoy then
  // asks for a search, and RecalculatePath finds the way anew from the start and end that were
  // read.
  EXPECT_TRUE(convoy.GetPath().empty());
  EXPECT_TRUE(convoy.NeedsPathSearch());
  convoy.RecalculatePath();
  EXPECT_FALSE(convoy.NeedsPathSearch());
  EXPECT_EQ(convoy.GetPath().back(), 1);
  // Provinces list convoys by pointer, and this one is a local of the test, so it must let go of
  // its route before it is destroyed.
  convoy.ReleaseRoute();
}
} // namespace
