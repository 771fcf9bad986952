/*
 * Checks that a country's convoys and trade routes stay in step with the lists that name them. The
 * convoy tests create convoys on the fixture's sample world and compare the pointers listed by the
 * ports' provinces and by the owner areas at both ends, after a creation, a reset, a released
 * route and a refresh by the game state. The parameterised suite refreshes twice, applies one
 * change from a table of cases, refreshes once more and checks the lists. The last fixture uses a
 * small country table and a diplomacy member instead, and reads back the routes a country collects
 * from its relations.
 */
#include "country/country.h"

#include "diplomacy/diplomacy.h"
#include "diplomacy/traderoute.h"
#include "map/convoyshipcount.h"
#include "source/country/convoyworld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace
{
using CreateConvoyTest = ConvoyWorldTest;

// The goods are visited by ascending index, so the result can be compared with one literal list: a
// flag set beyond the expected goods fails the test just as a missing one does.
std::vector<int32_t> CarriedGoods(const CConvoy& convoy)
{
  std::vector<int32_t> goods;
  for (int32_t index = 0; index < GOODS_COUNT; ++index)
    if (convoy.CarriesGoods(index))
      goods.push_back(index);
  return goods;
}

// Compares addresses only and never follows a listed pointer, so a null entry in the list does no
// harm here.
bool Holds(const std::vector<CConvoy*>& convoys, const CConvoy* convoy)
{
  return std::find(convoys.begin(), convoys.end(), convoy) != convoys.end();
}

TEST_F(CreateConvoyTest, SupplyConvoysCarrySuppliesAndFuelResourceConvoysTheRawMaterials)
{
  Us().CreateConvoy(12, Province(CAPITAL), Province(1), true);
  Us().CreateConvoy(13, Province(CAPITAL), Province(2), false);
  ASSERT_EQ(Us().GetConvoyList().size(), 2u);
  // The country's list keeps the order of creation: entry 0 is convoy 12, made with true as the
  // last argument, entry 1 is convoy 13, made with false.
  EXPECT_EQ(CarriedGoods(*Us().GetConvoyList()[0]), (std::vector<int32_t>{GOODS_SUPPLIES, GOODS_FUEL}));
  EXPECT_TRUE(Us().GetConvoyList()[0]->IsSupplyConvoy());
  EXPECT_EQ(CarriedGoods(*Us().GetConvoyList()[1]),
            (std::vector<int32_t>{GOODS_CRUDE_OIL, GOODS_METAL, GOODS_ENERGY, GOODS_RARE_MATERIALS}));
  EXPECT_FALSE(Us().GetConvoyList()[1]->IsSupplyConvoy());
}

TEST_F(CreateConvoyTest, TheNewConvoyIsDatedTodayStartsEmptyAndEntersItsPortsAndAreas)
{
  // The shared ship count is read before the creation, because a convoy that starts with 0
  // transports must take no ship from it.
  const int32_t ships = CConvoyShipCount::GetInstance()->GetCount();
  Us().CreateConvoy(12, Province(CAPITAL), Province(1), true);
  const CConvoy& convoy = *Us().GetConvoyList().back();
  EXPECT_EQ(convoy.GetId(), 12);
  EXPECT_EQ(convoy.GetOwner(), m_Us);
  EXPECT_EQ(convoy.GetStartProvince(), CAPITAL);
  EXPECT_EQ(convoy.GetEndProvince(), 1);
  EXPECT_EQ(convoy.GetCreationDate(), State().GetCurrentDate());
  EXPECT_EQ(convoy.GetTransports(), 0);
  EXPECT_FALSE(convoy.IsAutomatic());
  EXPECT_EQ(CConvoyShipCount::GetInstance()->GetCount(), ships);
  // The country's list holds the convoy in a smart pointer, while ports and areas name it by its
  // raw address, which is what the checks below look for.
  CConvoy* pointer = Us().GetConvoyList().back().get();
  EXPECT_TRUE(Holds(Province(CAPITAL).GetConvoys(), pointer));
  EXPECT_TRUE(Holds(Province(1).GetConvoys(), pointer));
  EXPECT_EQ(AreaOf(CAPITAL).GetConvoys(), std::vector<CConvoy*>{pointer}) << "outgoing from the start's area";
  EXPECT_TRUE(AreaOf(CAPITAL).GetIncomingConvoys().empty());
  EXPECT_EQ(West().GetIncomingConvoys(), std::vector<CConvoy*>{pointer}) << "incoming to the end's area";
  EXPECT_TRUE(West().GetConvoys().empty());
}

TEST_F(CreateConvoyTest, TheGameStatesFlagMakesNewConvoysAutomatic)
{
  State().SetFillNewConvoys(true);
  Us().CreateConvoy(12, Province(CAPITAL), Province(1), true);
  EXPECT_TRUE(Us().GetConvoyList().back()->IsAutomatic());
  // An automatic convoy has the transports it wants from its creation on, unlike the manual one in
  // the test above, which starts with 0.
  EXPECT_EQ(Us().GetConvoyList().back()->GetTransports(), Us().GetConvoyList().back()->GetDesiredTransports());
  State().Reset();
  EXPECT_FALSE(State().GetFillNewConvoys()) << "a new game starts with the flag off";
}

TEST_F(CreateConvoyTest, AResetLeavesNoAreaOrPortNamingAConvoyOfTheGameBefore)
{
  Us().CreateConvoy(12, Province(CAPITAL), Province(1), true);
  Us().CreateConvoy(13, Province(CAPITAL), Province(2), false);
  // The areas live on until the next build of the areas.
  const std::vector<COwnerArea*> areas{&AreaOf(CAPITAL), &AreaOf(1), &AreaOf(2)};
  // Guards the checks after the reset: had the area never listed a convoy, its empty list would
  // prove nothing.
  ASSERT_FALSE(areas[0]->GetConvoys().empty());
  State().Reset();
  EXPECT_TRUE(Us().GetConvoyList().empty());
  for (const COwnerArea* area : areas)
  {
    EXPECT_TRUE(area->GetConvoys().empty());
    EXPECT_TRUE(area->GetIncomingConvoys().empty());
  }
  for (const int32_t id : {CAPITAL, 1, 2})
    EXPECT_TRUE(Province(id).GetConvoys().empty()) << id;
}

TEST_F(CreateConvoyTest, AResetCountrysConvoysLeaveEveryListAndAnotherCountrysStayInTheirOrder)
{
  CCountry& other = *m_Other.GetCountry();
  // The creations alternate between the two countries. The capital's outgoing and the west's
  // incoming lists both read 12, 20, 13, and the way back reads 21, 14, so removing our convoys
  // has to close gaps before and after theirs without reordering what stays.
  Us().CreateConvoy(12, Province(CAPITAL), Province(1), true);
  other.CreateConvoy(20, Province(CAPITAL), Province(1), false);
  Us().CreateConvoy(13, Province(CAPITAL), Province(1), false);
  other.CreateConvoy(21, Province(1), Province(CAPITAL), true);
  Us().CreateConvoy(14, Province(1), Province(CAPITAL), true);
  const std::vector<CConvoy*> theirs{other.GetConvoyList()[0].get(), other.GetConvoyList()[1].get()};
  COwnerArea& capital = AreaOf(CAPITAL);
  COwnerArea& west = West();
  ASSERT_EQ(capital.GetConvoys().size(), 3u);
  ASSERT_EQ(west.GetIncomingConvoys().size(), 3u);
  Us().Reset();
  EXPECT_EQ(capital.GetConvoys(), (std::vector<CConvoy*>{theirs[0]}));
  EXPECT_EQ(capital.GetIncomingConvoys(), (std::vector<CConvoy*>{theirs[1]}));
  EXPECT_EQ(west.GetConvoys(), (std::vector<CConvoy*>{theirs[1]}));
  EXPECT_EQ(west.GetIncomingConvoys(), (std::vector<CConvoy*>{theirs[0]}));
  // The sea between the ports is included because a convoy is listed along its path as well. The
  // loop also passes for a province that lists nobody, so the next one requires their convoys in
  // both ports.
  for (const int32_t id : {CAPITAL, 1, MIDDLE_SEA})
    for (const CConvoy* convoy : Province(id).GetConvoys())
      EXPECT_EQ(convoy->GetOwner(), m_Other) << id;
  for (const CConvoy* convoy : theirs)
    EXPECT_TRUE(Holds(Province(CAPITAL).GetConvoys(), convoy) && Holds(Province(1).GetConvoys(), convoy));
}

TEST_F(CreateConvoyTest, PortsOutsideAnyAreaLeaveTheAreasAlone)
{
  // The Middle Sea lies in no area: only the provinces list the convoy.
  Us().CreateConvoy(12, Province(CAPITAL), Province(MIDDLE_SEA), false);
  CConvoy* pointer = Us().GetConvoyList().back().get();
  EXPECT_TRUE(Holds(Province(MIDDLE_SEA).GetConvoys(), pointer));
  EXPECT_EQ(AreaOf(CAPITAL).GetConvoys(), std::vector<CConvoy*>{pointer});
  // A province outside the areas still answers an area object that can be dereferenced; only
  // IsValid tells it apart.
  EXPECT_FALSE(Province(MIDDLE_SEA).GetOwnerArea()->IsValid());
}

TEST_F(CreateConvoyTest, TheConvoysEnterTheirAreasAndPortsAgainWhenTheGameStateRefreshesThem)
{
  Us().CreateConvoy(12, Province(CAPITAL), Province(1), true);
  CConvoy* pointer = Us().GetConvoyList().back().get();
  // The creation has already entered the convoy, so the refresh must not add it twice. The area
  // lists are compared whole and would show a second entry.
  State().UpdateConvoyAreas();
  EXPECT_EQ(AreaOf(CAPITAL).GetConvoys(), std::vector<CConvoy*>{pointer});
  EXPECT_EQ(West().GetIncomingConvoys(), std::vector<CConvoy*>{pointer});
  EXPECT_TRUE(Holds(Province(CAPITAL).GetConvoys(), pointer));
  EXPECT_TRUE(Holds(Province(1).GetConvoys(), pointer));
  for (const int32_t id : pointer->GetPath())
    EXPECT_TRUE(Holds(Province(id).GetConvoys(), pointer)) << id;
  // Releasing the route undoes the entries in both areas and both ports. The convoy object itself
  // lives on: the case with new ports below gives a released convoy another route.
  pointer->ReleaseRoute();
  EXPECT_TRUE(AreaOf(CAPITAL).GetConvoys().empty());
  EXPECT_TRUE(West().GetIncomingConvoys().empty());
  EXPECT_FALSE(Holds(Province(1).GetConvoys(), pointer));
  EXPECT_FALSE(Holds(Province(CAPITAL).GetConvoys(), pointer));
}

// The refresh passes over an hour that changed nothing it reads; each change below must still reach the lists,
// made after refreshes that already saw the world as it was.
class ConvoyRefreshTest;
// One change and its check. Both are plain function pointers, to which only lambdas without
// captures convert, so the fixture and the convoy arrive as arguments.
struct SRefreshCase
{
  const char* name;
  void (*make)(ConvoyRefreshTest& world, CConvoy& convoy);
  void (*check)(ConvoyRefreshTest& world, const CConvoy& convoy);
};

// The lambdas of the case table are not members of the fixture, so the using-declarations make the
// protected helpers they call public.
class ConvoyRefreshTest : public ConvoyWorldTest, public ::testing::WithParamInterface<SRefreshCase>
{
public:
  using ConvoyWorldTest::AreaOf;
  using ConvoyWorldTest::CAPITAL;
  using ConvoyWorldTest::m_Other;
  using ConvoyWorldTest::Province;
  using ConvoyWorldTest::Us;
  using ConvoyWorldTest::West;
};

// The test library finds this overload through the parameter's namespace and prints the case's
// name instead of the bytes of the struct.
void PrintTo(const SRefreshCase& change, std::ostream* out) { *out << change.name; }

// The lists hold pointers to non-const, so the cast is needed to build a comparable one; nothing
// is written through it.
std::vector<CConvoy*> Only(const CConvoy& convoy) { return {const_cast<CConvoy*>(&convoy)}; }

TEST_P(ConvoyRefreshTest, TheRefreshAfterAQuietHourStillFollowsTheChange)
{
  Us().CreateConvoy(12, Province(CAPITAL), Province(1), true);
  CConvoy& convoy = *Us().GetConvoyList().back();
  State().UpdateConvoyAreas();
  State().UpdateConvoyAreas();
  ASSERT_EQ(AreaOf(CAPITAL).GetConvoys(), Only(convoy)) << "a quiet hour keeps the lists";
  ASSERT_EQ(Province(CAPITAL).GetConvoys(), Only(convoy));
  ASSERT_TRUE(Holds(Province(1).GetConvoys(), &convoy));
  GetParam().make(*this, convoy);
  State().UpdateConvoyAreas();
  GetParam().check(*this, convoy);
}

// The first case spoils a port's list directly by appending a null. No port, area or owner has
// changed, so the refresh has to notice the list itself and restore it.
const SRefreshCase REFRESH_CASES[] = {
    {"AListOfAnotherOrder", [](ConvoyRefreshTest& world, CConvoy&)
     { world.Province(ConvoyRefreshTest::CAPITAL).GetConvoys().push_back(nullptr); },
     [](ConvoyRefreshTest& world, const CConvoy& convoy)
     { EXPECT_EQ(world.Province(ConvoyRefreshTest::CAPITAL).GetConvoys(), Only(convoy)); }},
    {"NewPortsWithoutARoute",
     [](ConvoyRefreshTest&, CConvoy& convoy)
     {
       // The old route is released before the new one is set, so the convoy leaves the port of
       // province 1. Provinces 1 and 2 lie in the same area, so the west must still list the
       // convoy as incoming although the port differs.
       convoy.ReleaseRoute();
       convoy.SetRoute(ConvoyRefreshTest::CAPITAL, 2);
     },
     [](ConvoyRefreshTest& world, const CConvoy& convoy)
     {
       EXPECT_EQ(world.Province(2).GetConvoys(), Only(convoy));
       EXPECT_FALSE(Holds(world.Province(1).GetConvoys(), &convoy));
       EXPECT_EQ(world.West().GetIncomingConvoys(), Only(convoy));
       EXPECT_EQ(world.AreaOf(ConvoyRefreshTest::CAPITAL).GetConvoys(), Only(convoy));
     }},
    {"TheEndPortInAnotherArea",
     [](ConvoyRefreshTest& world, CConvoy&)
     {
       // The old controller has to be read before SetController overwrites it, because the area
       // update needs the new tag and the old one.
       CProvince& end = world.Province(1);
       const CCountryTag old = end.GetController();
       end.SetController(world.m_Other);
       COwnerArea::UpdateForProvince(&end, world.m_Other, old);
     },
     [](ConvoyRefreshTest& world, const CConvoy& convoy)
     {
       // Makes sure that province 1 really moved to an area of the other country; in one common
       // area the two checks below would contradict each other.
       ASSERT_NE(world.AreaOf(1).GetOwnerTag(), world.AreaOf(2).GetOwnerTag());
       EXPECT_TRUE(world.AreaOf(2).GetIncomingConvoys().empty());
       EXPECT_EQ(world.AreaOf(1).GetIncomingConvoys(), Only(convoy));
     }},
    {"AnOwnerWithoutProvinces", [](ConvoyRefreshTest& world, CConvoy&) { world.Us().GetOwnedProvinceList().RemoveAll(); },
     [](ConvoyRefreshTest& world, const CConvoy& convoy)
     {
       // A convoy whose owner has no province left is dropped from ports and areas by the refresh,
       // though nobody released its route.
       EXPECT_FALSE(Holds(world.Province(ConvoyRefreshTest::CAPITAL).GetConvoys(), &convoy));
       EXPECT_FALSE(Holds(world.Province(1).GetConvoys(), &convoy));
       EXPECT_TRUE(world.AreaOf(ConvoyRefreshTest::CAPITAL).GetConvoys().empty());
       EXPECT_TRUE(world.West().GetIncomingConvoys().empty());
     }},
};
// The names become parts of test names, so each case needs a unique one made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Changes, ConvoyRefreshTest, ::testing::ValuesIn(REFRESH_CASES),
                         [](const ::testing::TestParamInfo<SRefreshCase>& info) { return std::string(info.param.name); });

// Trade routes between the countries of a small table, held by the game state's diplomacy.
class TradeRoutesTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    CCountryDataBase& table = *CCountryDataBase::GetInstance();
    table.Clear();
    // Position 0 of m_Tags is AAA. Route and Country take these positions, not the indexes of the
    // country table.
    for (const char* letters : {"AAA", "BBB", "CCC", "DDD"})
      m_Tags.push_back(table.AddCountry(letters)->GetCountryTag());
  }
  void TearDown() override
  {
    // The relations are dropped first, while the countries they name are still in the table.
    m_Diplomacy.Reset();
    CCountryDataBase::GetInstance()->Clear();
  }

  CTradeRoute* Route(int32_t from, int32_t to)
  {
    auto route = std::make_unique<CTradeRoute>();
    route->Init(m_Tags[static_cast<size_t>(from)], m_Tags[static_cast<size_t>(to)], CTorDate());
    route->Apply();
    // The address is taken before the move, which leaves the local pointer empty; from then on the
    // diplomacy owns the route.
    CTradeRoute* pointer = route.get();
    m_Diplomacy.AddRelation(std::move(route));
    return pointer;
  }
  CCountry& Country(int32_t index) { return *m_Tags[static_cast<size_t>(index)].GetCountry(); }

  std::vector<CCountryTag> m_Tags;
  CDiplomacy m_Diplomacy;
};

TEST_F(TradeRoutesTest, EveryRouteOfTheRelationsInCountryOrderAndNothingOfAnEarlierCall)
{
  // Made out of order: the list follows the partners' indexes, then each relation's order.
  CTradeRoute* toC = Route(0, 2);
  CTradeRoute* fromB = Route(1, 0);
  CTradeRoute* toB = Route(0, 1);
  Route(1, 2);
  // AAA's partners are BBB and CCC. The two routes with BBB come first in the order they were
  // made, 1 to 0 and then 0 to 1, followed by the one to CCC although it was made before them. The
  // route from BBB to CCC does not touch AAA but is the second one counted for CCC below.
  const std::vector<CTradeRoute*> expected{fromB, toB, toC};
  EXPECT_EQ(Country(0).AIGetTradeRoutes(), expected);
  EXPECT_EQ(Country(0).AIGetTradeRoutes(), expected) << "a second call replaces the first's list";
  EXPECT_EQ(Country(2).AIGetTradeRoutes().size(), 2u);
  EXPECT_TRUE(Country(3).AIGetTradeRoutes().empty()) << "a country without trade routes";
  Country(0).Reset();
  EXPECT_TRUE(Country(0).AIGetTradeRoutes().empty()) << "the reset relations drop the routes";
}
} // namespace
