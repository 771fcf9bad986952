#include "map/pathfind.h"

#include "combat/combat.h"
#include "country/country.h"
#include "economy/building.h"
#include "map/areas.h"
#include "map/keptroute.h"
#include "map/provincetemplate.h"
#include "map/terrain.h"
#include "province/province.h"
#include "orders/ordertype.h"
#include "script/keywords.h"
#include "source/map/maptestaccess.h"
#include "source/map/sampleworld.h"
#include "state/currentgamestate.h"
#include "support/golden.h"
#include "support/literalpathfind.h"
#include "support/values.h"
#include "unit/unit.h"
#include "support/inbattle.h"
#include "support/wars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <typeinfo>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
CFixedPoint Fixed(double value) { return CFixedPoint(value); }

// A unit whose own entry test refuses the provinces it is told to.
class TestUnit : public CUnit
{
public:
  TestUnit(EKind kind, const CCountryTag& owner) : CUnit(kind, owner)
  {
    SetShatterThreshold(Fixed(0.5));
    SetSupplyConsumption(CFixedPoint(1));
    SetSupplies(CFixedPoint(5));
    SetFuel(CFixedPoint());
    SetSafetyStrength(CFixedPoint(100));
  }
  bool MayEnter(const CProvince* province) const override { return refused.count(province->GetId()) == 0; }
  SUnitPathRules GetPathRules() const override { return UnitPathRulesOf<TestUnit>(); }
  // The strength figures stated outright instead of summed over sub-units.
  CFixedPoint GetManpowerStrength() const override { return strength; }
  CFixedPoint GetMaxStrength() const override { return maximum; }
  CFixedPoint SumStrengthRatios() const override { return ratios; }
  CFixedPoint GetEquipmentStrength() const override { return equipment; }
  void SetStrength(CFixedPoint current, CFixedPoint highest)
  {
    strength = current;
    maximum = highest;
  }

  std::set<int32_t> refused;
  CFixedPoint strength = CFixedPoint(10);
  CFixedPoint maximum = CFixedPoint(10);
  CFixedPoint ratios = CFixedPoint(1);
  CFixedPoint equipment;
};

// A plain unit at full strength: one untyped regiment.
void GiveFullStrength(CUnit& unit)
{
  auto regiment = std::make_unique<CRegiment>();
  regiment->SetManpowerStrength(regiment->GetMaxManpowerStrength());
  unit.AddSubUnit(std::move(regiment));
}

// Maps drawn as graphs: provinces placed at points, linked by adjacencies of given cost (in whole units).
class PathMapTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    CCountryDataBase* countries = CCountryDataBase::GetInstance();
    countries->Clear();
    m_Own = countries->AddCountry("OWN")->GetCountryTag();
    m_Enemy = countries->AddCountry("ENE")->GetCountryTag();
    m_Neutral = countries->AddCountry("NEU")->GetCountryTag();
    m_Rebels = countries->AddCountry("REB")->GetCountryTag();
    StartWar(m_Own, m_Enemy);
    CBuildingDataBase::GetInstance()->AddBaseBuildings();
  }

  void TearDown() override
  {
    COwnerArea::ClearAllAreas();
    m_Units.clear();
    m_Map.reset();
    CCountryDataBase::GetInstance()->Clear();
    CCurrentGameState::DestroyInstance();
    CBuildingDataBase::GetInstance()->Clear();
  }

  void Make(int32_t count, const std::vector<int32_t>& seas, int32_t width = 200)
  {
    m_Map = std::make_unique<CMap>();
    MapTestAccess::Define(*m_Map, count, seas);
    MapTestAccess::SetProvinceIds(*m_Map, {std::string(static_cast<size_t>(width), '0')});
    m_Map->CreateProvinces();
    CCurrentGameState::GetInstance()->SetProvinces(*m_Map);
    for (int32_t id = 1; id < count; ++id)
      Province(id).SetController(m_Own);
  }
  // A province's centre; centres must not lie on x = 0 or y = 0.
  struct SPlace
  {
    int32_t id, x, y;
  };
  // An adjacency both ways, of a cost in whole units.
  struct SLink
  {
    int32_t a, b;
    double cost;
    int32_t kind = ADJACENCY_PLAIN;
    int32_t through = 0;
  };
  // A map drawn as a graph: count ids, the seas among them, with the centres given, linked in the order given;
  // then the search graph is made.
  void Draw(int32_t count, const std::vector<int32_t>& seas, const std::vector<SPlace>& places,
            const std::vector<SLink>& links, int32_t width = 200)
  {
    Make(count, seas, width);
    for (const SPlace& place : places)
      Place(place.id, place.x, place.y);
    for (const SLink& link : links)
      Link(link);
    m_Map->RebuildSearchGraph();
  }
  void Place(int32_t id, int32_t x, int32_t y)
  {
    m_Map->GetTemplate(id)->CountPixel(x, y);
    m_Map->GetTemplate(id)->CalculateCenter();
  }
  void Link(const SLink& link)
  {
    const int32_t raw = Fixed(link.cost).GetRaw();
    m_Map->GetTemplate(link.a)->AddAdjacency({link.kind, link.b, link.through, raw, 0});
    m_Map->GetTemplate(link.b)->AddAdjacency({link.kind, link.a, link.through, raw, 0});
  }
  CProvince& Province(int32_t id) { return *m_Map->GetProvince(id); }
  CProvinceTemplate& Template(int32_t id) { return *m_Map->GetTemplate(id); }
  // How the neighbours on a grid are linked, at random from the fixture's stream: a step to the right and one
  // down, each left out one time in skip (0: never), of a cost drawn from costs, the step to the right
  // impassable one time in impassable; one time in diagonal a step down to the right; one time in crossing a
  // sea crossing over the province to the right, of a quarter of a drawn cost.
  struct SGridLinks
  {
    int32_t side;
    std::vector<double> costs;
    int32_t skip = 0;
    int32_t impassable = 0;
    int32_t diagonal = 0;
    int32_t crossing = 0;
  };
  // side × side provinces 10 pixels apart, numbered row by row from 1 (GridId), linked as drawn; then the search
  // graph. Answers the provinces the crossings pass through.
  std::vector<int32_t> DrawGrid(const SGridLinks& links, const std::vector<int32_t>& seas = {}, int32_t width = 100)
  {
    const int32_t side = links.side;
    Make(side * side + 1, seas, width);
    auto id = [side](int32_t x, int32_t y) { return GridId(side, x, y); };
    auto chance = [this](int32_t oneIn) { return oneIn > 0 && Next(oneIn) == 0; };
    auto cost = [&] { return links.costs[static_cast<size_t>(Next(static_cast<int32_t>(links.costs.size())))]; };
    std::vector<int32_t> crossed;
    for (int32_t y = 0; y < side; ++y)
      for (int32_t x = 0; x < side; ++x)
        Place(id(x, y), 1 + x * 10, 1 + y * 10);
    for (int32_t y = 0; y < side; ++y)
      for (int32_t x = 0; x < side; ++x)
      {
        if (x + 1 < side && !chance(links.skip))
        {
          const double drawn = cost();
          Link({id(x, y), id(x + 1, y), drawn, chance(links.impassable) ? ADJACENCY_IMPASSABLE : ADJACENCY_PLAIN});
        }
        if (y + 1 < side && !chance(links.skip))
          Link({id(x, y), id(x, y + 1), cost()});
        if (x + 1 < side && y + 1 < side && chance(links.diagonal))
          Link({id(x, y), id(x + 1, y + 1), cost()});
        if (x + 2 < side && chance(links.crossing))
        {
          Link({id(x, y), id(x + 2, y), cost() / 4, ADJACENCY_SEA, id(x + 1, y)});
          crossed.push_back(id(x + 1, y));
        }
      }
    m_Map->RebuildSearchGraph();
    return crossed;
  }
  static int32_t GridId(int32_t side, int32_t x, int32_t y) { return 1 + y * side + x; }
  // An enemy fleet in every second of the waters the crossings pass through, which closes those crossings.
  std::vector<std::unique_ptr<CUnit>> EnemyFleetsOnCrossings(const std::vector<int32_t>& crossed)
  {
    std::vector<std::unique_ptr<CUnit>> fleets;
    for (size_t n = 0; n < crossed.size(); n += 2)
    {
      fleets.push_back(std::make_unique<CUnit>(CUnit::KIND_NAVY, m_Enemy));
      fleets.back()->MoveTo(&Province(crossed[n]));
    }
    return fleets;
  }
  // The seas of a grid with coasts: the provinces where (x + stride × y) mod period is not 0, in id order.
  static std::vector<int32_t> GridSeas(int32_t side, int32_t stride, int32_t period)
  {
    std::vector<int32_t> seas;
    for (int32_t y = 0; y < side; ++y)
      for (int32_t x = 0; x < side; ++x)
        if ((x + stride * y) % period != 0)
          seas.push_back(GridId(side, x, y));
    return seas;
  }
  // The provinces 1 … count of a coast grid walked in id order: each land one is listed, and made a port of a sea
  // neighbour with a naval base, the first that the fixture's stream picks (two times in three); each sea one is
  // handed to `sea` in its turn.
  void MakePorts(int32_t count, const std::function<bool(int32_t)>& isSea, std::vector<int32_t>& ports,
                 std::vector<int32_t>& lands, const std::function<void(int32_t)>& sea = {})
  {
    for (int32_t id = 1; id <= count; ++id)
    {
      if (isSea(id))
      {
        if (sea)
          sea(id);
        continue;
      }
      lands.push_back(id);
      for (const CAdjacency& adjacency : Template(id).GetAdjacencies())
        if (isSea(adjacency.neighbour) && Next(3) != 0)
        {
          Template(id).SetLinkedProvinceId(adjacency.neighbour);
          Province(id).CreatePort(adjacency.neighbour);
          Province(id).SetNavalBaseLevel(CFixedPoint(1));
          ports.push_back(id);
          break;
        }
    }
  }
  // A coast grid: GridSeas' seas, linked as DrawGrid draws them from the stream started at seed, MakePorts' ports
  // and lands, the land owned by the own country (in valid areas, where fleets may lie) and the search graph made
  // again. Its crossings are DrawGrid's answer.
  struct SCoastGrid
  {
    std::vector<int32_t> seas;
    std::vector<int32_t> crossed;
    std::vector<int32_t> ports;
    std::vector<int32_t> lands;
    bool IsSea(int32_t id) const { return std::find(seas.begin(), seas.end(), id) != seas.end(); }
  };
  SCoastGrid DrawCoastGrid(const SGridLinks& links, int32_t stride, int32_t period, uint32_t seed)
  {
    SCoastGrid grid;
    grid.seas = GridSeas(links.side, stride, period);
    m_Seed = seed;
    grid.crossed = DrawGrid(links, grid.seas);
    MakePorts(links.side * links.side, [&grid](int32_t id) { return grid.IsSea(id); }, grid.ports, grid.lands);
    for (const int32_t id : grid.lands)
      Province(id).SetOwner(m_Own);
    COwnerArea::BuildAllAreas();
    m_Map->RebuildSearchGraph();
    return grid;
  }
  // A repeatable stream below range, so a random map is the same on every run.
  int32_t Next(int32_t range)
  {
    m_Seed = m_Seed * 1103515245u + 12345u;
    return static_cast<int32_t>((m_Seed >> 16) % static_cast<uint32_t>(range));
  }
  TestUnit& Unit(CUnit::EKind kind, const CCountryTag& owner, int32_t at)
  {
    m_Units.push_back(std::make_unique<TestUnit>(kind, owner));
    m_Units.back()->MoveTo(&Province(at));
    return *m_Units.back();
  }
  std::vector<int32_t> Route(const CPathFind& policy, const CUnit& unit, int32_t from, int32_t to, bool* found = nullptr)
  {
    CList<int32_t> path;
    const bool ok = policy.FindPath(&unit, &Province(from), &Province(to), path);
    if (found != nullptr)
      *found = ok;
    CList<int32_t> literal;
    EXPECT_EQ(LiteralFindPath(policy, &unit, &Province(from), &Province(to), literal), ok);
    EXPECT_EQ(Values(literal), Values(path)) << "the route of the search as written down";
    return Values(path);
  }
  const CAdjacency& Record(int32_t from, int32_t to)
  {
    return Template(from).GetAdjacency(Template(from).FindAdjacency(to));
  }
  bool Enters(const CPathFind& policy, const CUnit& unit, int32_t from, int32_t to, int32_t target = 0)
  {
    return policy.CanEnter(&unit, &Province(target != 0 ? target : to), &Province(from), &Province(to),
                           Record(from, to));
  }
  int32_t Cost(const CPathFind& policy, const CUnit& unit, int32_t from, int32_t to)
  {
    CFixedPoint cost;
    policy.StepCost(cost, Template(from), Template(from).FindAdjacency(to), *m_Map, unit);
    return cost.GetRaw();
  }

  std::unique_ptr<CMap> m_Map;
  std::vector<std::unique_ptr<TestUnit>> m_Units;
  uint32_t m_Seed = 1;
  CCountryTag m_Own;
  CCountryTag m_Enemy;
  CCountryTag m_Neutral;
  CCountryTag m_Rebels;
};

// --- The search ---

// S(1) with two ways to T(4) over A(2) and B(3), placed alike.
class DiamondTest : public PathMapTest
{
protected:
  void Build(bool aFirst)
  {
    const SLink toA{1, 2, 5};
    const SLink toB{1, 3, 5};
    Draw(5, {}, {{1, 10, 10}, {2, 20, 5}, {3, 20, 15}, {4, 30, 10}},
         {aFirst ? toA : toB, aFirst ? toB : toA, {2, 4, 5}, {3, 4, 5}});
  }
};

TEST_F(DiamondTest, EqualEstimatesTakeTheLaterInsertionFirst)
{
  Build(true);
  const TestUnit& army = Unit(CUnit::KIND_ARMY, m_Own, 1);
  EXPECT_EQ(Route(CPathFind(), army, 1, 4), (std::vector<int32_t>{3, 4}));
  TearDown();
  SetUp();
  Build(false);
  EXPECT_EQ(Route(CPathFind(), Unit(CUnit::KIND_ARMY, m_Own, 1), 1, 4), (std::vector<int32_t>{2, 4}));
}

TEST_F(DiamondTest, StartAtTheTargetIsAnEmptyRouteThatIsFound)
{
  Build(true);
  const TestUnit& army = Unit(CUnit::KIND_ARMY, m_Own, 1);
  bool found = false;
  EXPECT_EQ(Route(CPathFind(), army, 1, 1, &found), std::vector<int32_t>{});
  EXPECT_TRUE(found);
  CList<int32_t> path;
  EXPECT_TRUE(CPathFind().FindSeaPath(&Province(2), &Province(2), path));
  EXPECT_TRUE(path.IsEmpty());
  EXPECT_FALSE(CPathFind().FindPath(nullptr, &Province(1), &Province(4), path));
  EXPECT_FALSE(CPathFind().FindPath(&army, &Province(1), nullptr, path));
}

TEST_F(PathMapTest, AProvinceKeepsTheParentItWasFirstReachedFrom)
{
  Draw(5, {},
       {{1, 10, 10}, {2, 20, 10}, {3, 12, 12}, {4, 30, 10}},
       {{1, 2, 100}, {1, 3, 1}, {3, 2, 1}, {2, 4, 1}});
  EXPECT_EQ(Route(CPathFind(), Unit(CUnit::KIND_ARMY, m_Own, 1), 1, 4), (std::vector<int32_t>{2, 4}));
}

TEST_F(PathMapTest, ARefusalLeavesAProvinceOpenWhileANegativeCostClosesIt)
{
  Draw(5, {},
       {{1, 10, 10}, {2, 20, 10}, {3, 15, 20}, {4, 30, 10}},
       {{1, 2, 1}, {1, 3, 1}, {3, 2, 1}, {2, 4, 1}});
  const TestUnit& army = Unit(CUnit::KIND_ARMY, m_Own, 1);

  class CRefusing : public CPathFind
  {
  public:
    SPathRules GetRules() const override { return PathRulesOf<CRefusing>(); }
    bool CanEnter(const CUnit* unit, const CProvince* target, const CProvince* from, const CProvince* to,
                  const CAdjacency& adjacency) const override
    {
      return !(from->GetId() == 1 && to->GetId() == 2) && CPathFind::CanEnter(unit, target, from, to, adjacency);
    }
  };
  EXPECT_EQ(Route(CRefusing(), army, 1, 4), (std::vector<int32_t>{3, 2, 4}));

  class CBlocking : public CPathFind
  {
  public:
    SPathRules GetRules() const override { return PathRulesOf<CBlocking>(); }
    CFixedPoint& StepCost(CFixedPoint& result, const CProvinceTemplate& from, int32_t index, const CMap& map,
                          const CUnit& unit) const override
    {
      if (from.GetId() == 1 && from.GetAdjacency(index).neighbour == 2)
        return result = CFixedPoint::FromRaw(-1);
      return CPathFind::StepCost(result, from, index, map, unit);
    }
  };
  bool found = true;
  EXPECT_EQ(Route(CBlocking(), army, 1, 4, &found), std::vector<int32_t>{});
  EXPECT_FALSE(found);
}

// What FindPath answers itself rather than asking: the rules each policy and unit class keeps of the base,
// read off the operations it overrides.
TEST(PathRulesTest, EachClassStatesTheRulesItKeepsOfTheBase)
{
  const CPathFind base;
  const CSafePathFind safe;
  const CVerySafePathFind verySafe;
  const CPlannedPathFind planned;
  const CSafeNavalPathFind naval;
  const struct
  {
    const CPathFind& policy;
    bool stepCost, canEnter, isGoal;
  } cases[] = {{base, true, true, true},
               {safe, true, false, true},
               {verySafe, true, false, true},
               {planned, true, false, true},
               {naval, false, true, true}};
  for (const auto& c : cases)
  {
    const SPathRules rules = c.policy.GetRules();
    EXPECT_EQ(rules.baseStepCost, c.stepCost) << typeid(c.policy).name();
    EXPECT_EQ(rules.baseCanEnter, c.canEnter) << typeid(c.policy).name();
    EXPECT_EQ(rules.baseIsGoal, c.isGoal) << typeid(c.policy).name();
    ASSERT_NE(rules.policy, nullptr);
    EXPECT_TRUE(*rules.policy == typeid(c.policy)) << typeid(c.policy).name();
  }
  const CUnit plain(CUnit::KIND_ARMY, CCountryTag());
  const TestUnit test(CUnit::KIND_ARMY, CCountryTag());
  EXPECT_TRUE(plain.GetPathRules().baseMayEnter);
  EXPECT_FALSE(test.GetPathRules().baseMayEnter);
  EXPECT_TRUE(*test.GetPathRules().unit == typeid(TestUnit));
}

// A policy class that overrides a rule but leaves its parent's statement in place is asked every question: it
// never gets the base's answers in place of its own.
TEST_F(PathMapTest, APolicyThatInheritsItsParentsRulesIsAskedEverything)
{
  Draw(5, {}, {{1, 10, 10}, {2, 20, 10}, {3, 15, 20}, {4, 30, 10}}, {{1, 2, 1}, {1, 3, 1}, {3, 2, 1}, {2, 4, 1}});
  CUnit army(CUnit::KIND_ARMY, m_Own);
  army.MoveTo(&Province(1));
  class CKeepsOutOfTwo : public CPathFind
  {
  public:
    CFixedPoint& StepCost(CFixedPoint& result, const CProvinceTemplate& from, int32_t index, const CMap& map,
                          const CUnit& unit) const override
    {
      if (from.GetAdjacency(index).neighbour == 2)
        return result = CFixedPoint::FromRaw(-1);
      return CPathFind::StepCost(result, from, index, map, unit);
    }
  };
  EXPECT_EQ(Route(CPathFind(), army, 1, 4), (std::vector<int32_t>{2, 4}));
  bool found = true;
  EXPECT_EQ(Route(CKeepsOutOfTwo(), army, 1, 4, &found), std::vector<int32_t>{});
  EXPECT_FALSE(found);
}

// The search graph holds the provinces as the map last made it: one made for fewer provinces than the game
// has, or none made yet, gives no route and reads nothing beyond itself.
TEST_F(PathMapTest, AGraphThatDoesNotHoldEveryProvinceGivesNoRoute)
{
  Make(5, {});
  for (const SPlace& place : {SPlace{1, 10, 10}, SPlace{2, 20, 10}, SPlace{3, 30, 10}})
    Place(place.id, place.x, place.y);
  Link({1, 2, 1});
  Link({2, 3, 1});
  const TestUnit& army = Unit(CUnit::KIND_ARMY, m_Own, 1);
  CList<int32_t> path;
  EXPECT_FALSE(CPathFind().FindPath(&army, &Province(1), &Province(3), path)) << "no graph yet";
  m_Map->RebuildSearchGraph();
  EXPECT_EQ(Route(CPathFind(), army, 1, 3), (std::vector<int32_t>{2, 3}));

  // The game now counts eight provinces; the seventh is none of the graph's.
  MapTestAccess::Define(*m_Map, 8, {});
  CProvince beyond(7);
  EXPECT_FALSE(CPathFind().FindPath(&army, &Province(1), &beyond, path));
  EXPECT_FALSE(CPathFind().FindPath(&army, &beyond, &Province(3), path));
  EXPECT_TRUE(path.IsEmpty());
}

TEST_F(PathMapTest, TheEstimateMeasuresTheShortWayRoundTheSeam)
{
  Draw(4, {}, {{1, 2, 5}, {2, 97, 5}, {3, 50, 5}}, {}, 100);
  EXPECT_EQ(CPathFind::Estimate(Template(1), Template(2), 100).GetRaw(), 6250) << "5 pixels × 1.25";
  EXPECT_EQ(CPathFind::Estimate(Template(2), Template(1), 100).GetRaw(), 6250);
  EXPECT_EQ(CPathFind::Estimate(Template(1), Template(3), 100).GetRaw(), 48 * 1250);
  EXPECT_EQ(CPathFind::Estimate(Template(3), Template(3), 100).GetRaw(), 0);
}

TEST_F(PathMapTest, TheEstimateEqualsTheNewtonRootNextToWholeRoots)
{
  // Distances up to the largest whose square the written-down sum still holds: x and y below 32,768.
  constexpr int32_t WIDTH = 100000;
  std::vector<std::pair<int32_t, int32_t>> offsets;
  for (int32_t m = 1; m < 127; m += 5)
  {
    offsets.emplace_back(2 * m * m, 2 * m); // (2m² + 1)² − 1
    if (400 * m < 46340)
      offsets.emplace_back(3 * m * 80, 4 * m * 80); // (400m)²
    offsets.emplace_back(250 * m, 1); // (250m)² + 1
  }
  uint32_t state = 5;
  auto next = [&state](uint32_t range)
  {
    state = state * 1103515245u + 12345u;
    return static_cast<int32_t>((state >> 8) % range);
  };
  for (int32_t n = 0; n < 60; ++n)
    offsets.emplace_back(next(32700), next(32700));
  const int32_t pairs = static_cast<int32_t>(offsets.size());
  Make(2 * pairs + 1, {}, WIDTH);
  for (int32_t n = 0; n < pairs; ++n)
  {
    const auto [dx, dy] = offsets[static_cast<size_t>(n)];
    Place(1 + 2 * n, 1, 1);
    Place(2 + 2 * n, 1 + dx, 1 + dy);
    const CProvinceTemplate& from = Template(1 + 2 * n);
    const CProvinceTemplate& to = Template(2 + 2 * n);
    EXPECT_EQ(CPathFind::Estimate(from, to, WIDTH).GetRaw(), LiteralEstimate(from, to, WIDTH).GetRaw()) << dx << ' ' << dy;
    EXPECT_EQ(CPathFind::Estimate(to, from, WIDTH).GetRaw(), LiteralEstimate(to, from, WIDTH).GetRaw()) << dx << ' ' << dy;
  }
}

// An army is refused every sea province whose controller is not its location's: searches then walk the land
// steps alone, and all the steps again once a sea province has that controller.
TEST_F(PathMapTest, ArmiesCrossSeaHeldByTheirLocationsControllerOnly)
{
  // 1 - 2 (sea) - 3 in a line, and 1 - 4 - 5 - 6 - 3 round it on land.
  Draw(7, {2},
       {{1, 10, 10}, {2, 20, 10}, {3, 30, 10}, {4, 10, 20}, {5, 20, 20}, {6, 30, 20}},
       {{1, 2, 1}, {2, 3, 1}, {1, 4, 5}, {4, 5, 5}, {5, 6, 5}, {6, 3, 5}},
       100);
  Province(2).SetController(CCountryTag());
  // Plain units: the rules answered inline.
  auto plainArmy = [this](const CCountryTag& owner)
  {
    auto unit = std::make_unique<CUnit>(CUnit::KIND_ARMY, owner);
    GiveFullStrength(*unit);
    unit->MoveTo(&Province(1));
    return unit;
  };
  const auto ownArmy = plainArmy(m_Own);
  const CUnit& army = *ownArmy;
  const std::vector<int32_t> around{4, 5, 6, 3};
  const std::vector<int32_t> across{2, 3};
  EXPECT_EQ(Route(CPathFind(), army, 1, 3), around);
  EXPECT_FALSE(m_Map->MayHoldSea(m_Own.GetIndex()));
  Province(2).SetController(m_Own);
  EXPECT_TRUE(m_Map->MayHoldSea(m_Own.GetIndex()));
  EXPECT_EQ(Route(CPathFind(), army, 1, 3), across);
  Province(2).SetController(m_Enemy);
  EXPECT_EQ(Route(CPathFind(), army, 1, 3), around);
  // Another army's location decides for it.
  for (int32_t id = 1; id <= 6; ++id)
    Province(id).SetController(m_Enemy);
  const auto enemyArmy = plainArmy(m_Enemy);
  const CUnit& enemy = *enemyArmy;
  EXPECT_EQ(Route(CPathFind(), enemy, 1, 3), across);
  EXPECT_EQ(Route(CPathFind(), army, 1, 3), across) << "the army's location is the enemy's too";
  Province(2).SetController(CCountryTag());
  EXPECT_FALSE(m_Map->MayHoldSea(m_Enemy.GetIndex()));
  EXPECT_EQ(Route(CPathFind(), enemy, 1, 3), around);
}

TEST_F(PathMapTest, ArmiesFollowChangesOfTheControllersOfSeas)
{
  constexpr int32_t SIDE = 9;
  std::vector<int32_t> seas;
  for (int32_t id = 1; id <= SIDE * SIDE; ++id)
    if (id % 4 == 0)
      seas.push_back(id);
  m_Seed = 11;
  DrawGrid({.side = SIDE, .costs = {5, 10, 15, 20}, .impassable = 10}, seas);
  const CCountryTag tags[] = {CCountryTag(), m_Own, m_Enemy, m_Neutral};
  for (const int32_t sea : seas)
    Province(sea).SetController(tags[Next(4) == 1 ? 1 : 0]);
  std::vector<std::unique_ptr<CUnit>> armies;
  for (const CCountryTag& owner : {m_Own, m_Enemy})
  {
    armies.push_back(std::make_unique<CUnit>(CUnit::KIND_ARMY, owner));
    GiveFullStrength(*armies.back());
  }
  int32_t found = 0;
  for (int32_t round = 0; round < 60; ++round)
  {
    for (int32_t n = 0; n < 3; ++n)
      Province(seas[static_cast<size_t>(Next(static_cast<int32_t>(seas.size())))]).SetController(tags[Next(4)]);
    if (round % 3 == 0)
      Province(1 + Next(SIDE * SIDE)).SetController(tags[1 + Next(2)]);
    CUnit& unit = *armies[static_cast<size_t>(round % 2)];
    unit.MoveTo(&Province(1 + Next(SIDE * SIDE)));
    // Mostly a target the army may enter: one of its location's controller.
    int32_t to = 1 + Next(SIDE * SIDE);
    for (int32_t tries = 0; tries < 40 && !(Province(to).GetController() == unit.GetLocation()->GetController());
         ++tries)
      to = 1 + Next(SIDE * SIDE);
    bool ok = false;
    Route(CPathFind(), unit, unit.GetLocation()->GetId(), to, &ok);
    found += ok;
    int32_t held = 0;
    for (const int32_t sea : seas)
      held += Province(sea).GetController().GetIndex() == unit.GetLocation()->GetController().GetIndex();
    EXPECT_EQ(m_Map->MayHoldSea(unit.GetLocation()->GetController().GetIndex()), held > 0);
  }
  EXPECT_GT(found, 20);
}

TEST_F(PathMapTest, AirUnitsFlyOverEverythingAndWeighAntiAir)
{
  Draw(5, {},
       {{1, 10, 10}, {2, 20, 5}, {3, 20, 15}, {4, 30, 10}},
       {{1, 3, 9}, {1, 2, 9}, {2, 4, 9, ADJACENCY_IMPASSABLE}, {3, 4, 9}});
  Province(2).SetAntiAirLevel(Fixed(3.5));
  TestUnit& wing = Unit(CUnit::KIND_AIR, m_Own, 1);
  // 1 + 3 over the anti-air of 2; the later insertion first when superiority makes both cost 1.
  EXPECT_EQ(Route(CPathFind(), wing, 1, 4), (std::vector<int32_t>{3, 4}));
  wing.SetOrder(CreateOrder(&wing, KEYWORD_AIR_SUPERIORITY, nullptr));
  EXPECT_EQ(Route(CPathFind(), wing, 1, 4), (std::vector<int32_t>{2, 4})) << "across the impassable border";
  wing.refused = {3};
  wing.SetOrder(nullptr);
  EXPECT_EQ(Route(CPathFind(), wing, 1, 4), (std::vector<int32_t>{2, 4}));
  EXPECT_EQ(Route(CPathFind(), Unit(CUnit::KIND_ARMY, m_Own, 1), 1, 4), (std::vector<int32_t>{3, 4}));
}

TEST_F(PathMapTest, ALandlockedTargetOpensTheAirToItsNeighbour)
{
  Draw(4, {},
       {{1, 10, 10}, {2, 20, 10}, {3, 30, 10}},
       {{1, 2, 1}, {2, 3, 1}});
  // The target's country borders only the flyer's, which has access there.
  Province(3).SetController(m_Neutral);
  CCountry& neutral = *m_Neutral.GetCountry();
  neutral.GetNeighbours().Append(m_Own);
  COwnerArea::BuildAllAreas();
  ASSERT_TRUE(Province(3).GetOwnerArea()->IsLandlocked());
  TestUnit& wing = Unit(CUnit::KIND_AIR, m_Own, 1);
  wing.refused = {2, 3};
  bool found = true;
  Route(CPathFind(), wing, 1, 3, &found);
  EXPECT_FALSE(found) << "the target itself is refused";
  class CAnyTarget : public CPathFind
  {
  public:
    SPathRules GetRules() const override { return PathRulesOf<CAnyTarget>(); }
    bool IsValidTarget(const CUnit*, const CProvince*, const CProvince*) const override { return true; }
  };
  Route(CAnyTarget(), wing, 1, 3, &found);
  EXPECT_FALSE(found);
  neutral.GetRelation(m_Own).SetMilitaryAccess(true);
  EXPECT_EQ(Route(CAnyTarget(), wing, 1, 3), (std::vector<int32_t>{2, 3}));
}

TEST_F(PathMapTest, AMissileFollowsTheDistanceToItsTarget)
{
  Draw(6, {5},
       {{1, 10, 10}, {2, 20, 5}, {3, 20, 60}, {4, 40, 10}, {5, 30, 10}},
       {{1, 3, 1}, {1, 2, 50, ADJACENCY_IMPASSABLE}, {3, 4, 1}, {2, 5, 50}, {5, 4, 50}});
  TestUnit& missile = Unit(CUnit::KIND_AIR, m_Own, 1);
  missile.SetMissile(true);
  CList<int32_t> path;
  ASSERT_TRUE(CPathFind().FindMissilePath(&missile, &Province(1), &Province(4), path));
  EXPECT_EQ(Values(path), (std::vector<int32_t>{2, 5, 4})) << "closer to the target at every step";
  path.RemoveAll();
  EXPECT_TRUE(CPathFind().FindMissilePath(&missile, &Province(4), &Province(4), path));
  EXPECT_TRUE(path.IsEmpty());
  missile.refused = {4};
  EXPECT_FALSE(CPathFind().FindMissilePath(&missile, &Province(1), &Province(4), path));
}

// --- The policies ---

// 1 own land, 2 enemy land, 3 sea, 4 own port on 3, 5 neutral land, 6 the sea of a crossing, 7 lake.
class PolicyTest : public PathMapTest
{
protected:
  void SetUp() override
  {
    PathMapTest::SetUp();
    Draw(8, {3, 6, 7}, {{1, 10, 10}, {2, 20, 10}, {3, 30, 10}, {4, 40, 10}, {5, 50, 10}, {6, 60, 10}, {7, 70, 10}},
         {{1, 2, 2}, {1, 5, 2, ADJACENCY_SEA, 6}, {1, 4, 2}, {4, 3, 2}, {3, 6, 2}, {1, 3, 2},
          {2, 5, 2, ADJACENCY_IMPASSABLE}, {3, 7, 2}});
    Province(2).SetController(m_Enemy);
    // Held by the neutral country, owned by no one: an unowned province takes its controller as owner, so
    // the owner goes afterwards.
    Province(5).SetController(m_Neutral);
    Province(5).SetOwner(NULL_COUNTRY_TAG);
    Province(2).SetOwner(m_Enemy);
    Template(4).SetLinkedProvinceId(3);
  }
};

TEST_F(PolicyTest, TheBaseEntryRules)
{
  TestUnit& army = Unit(CUnit::KIND_ARMY, m_Own, 1);
  TestUnit& fleet = Unit(CUnit::KIND_NAVY, m_Own, 3);
  TestUnit& wing = Unit(CUnit::KIND_AIR, m_Own, 1);
  const CPathFind base;
  const struct
  {
    const char* what;
    std::function<void()> change;
    const CUnit* unit;
    int32_t from, to;
    bool enters;
  } cases[] = {
      {"army over an impassable border", [] {}, &army, 2, 5, false},
      {"air over an impassable border", [] {}, &wing, 2, 5, true},
      {"army over the open crossing", [] {}, &army, 1, 5, true},
      {"army into enemy land", [] {}, &army, 1, 2, true},
      {"army refused by its own test", [&] { army.refused = {2}; }, &army, 1, 2, false},
      {"army at its shatter threshold", [&] { army.refused.clear(); army.SetStrength(CFixedPoint(5), CFixedPoint(10)); }, &army, 1, 2, true},
      {"army below its shatter threshold", [&] { army.SetStrength(Fixed(4.99), CFixedPoint(10)); }, &army, 1, 2, false},
      {"a shattered army at home", [] {}, &army, 2, 1, true},
      {"a shattered army into neutral land", [] {}, &army, 1, 5, true},
      {"army without strength at all", [&] { army.SetStrength(CFixedPoint(), CFixedPoint()); }, &army, 1, 2, false},
      {"army out of supplies", [&] { army.SetStrength(CFixedPoint(10), CFixedPoint(10)); army.SetSupplyConsumption(CFixedPoint(1)); army.SetSupplies(CFixedPoint()); }, &army, 1, 2, false},
      {"army out of supplies it does not use", [&] { army.SetSupplyConsumption(CFixedPoint()); army.SetSupplies(CFixedPoint()); }, &army, 1, 2, true},
      {"army out of fuel it uses", [&] { army.SetFuelConsumption(Fixed(0.5)); army.SetFuel(CFixedPoint()); }, &army, 1, 2, false},
      {"army with fuel", [&] { army.SetFuelConsumption(Fixed(0.5)); army.SetFuel(CFixedPoint(3)); }, &army, 1, 2, true},
      {"fleet from land to land", [] {}, &fleet, 1, 2, false},
      {"fleet from the sea into its port", [] {}, &fleet, 3, 4, true},
      {"fleet from the sea onto another coast", [] {}, &fleet, 3, 1, false},
      {"fleet out of its port", [] {}, &fleet, 4, 3, true},
      {"fleet out of a port it may not be in", [&] { fleet.refused = {3, 4}; }, &fleet, 4, 3, true},
      {"fleet at sea into refused waters", [] {}, &fleet, 6, 3, false},
      {"fleet from sea to sea", [&] { fleet.refused.clear(); }, &fleet, 3, 6, true},
      {"army over a crossing an enemy fleet holds",
       [&] { Unit(CUnit::KIND_NAVY, m_Enemy, 6); }, &army, 1, 5, false},
      {"the enemy fleet retreats", [&] { m_Units.back()->SetRetreating(true); }, &army, 1, 5, true},
      {"an air unit crosses anyway", [&] { m_Units.back()->SetRetreating(false); }, &wing, 1, 5, true},
      {"a province into itself", [] {}, &wing, 1, 1, false},
  };
  for (const auto& c : cases)
  {
    c.change();
    const bool enters = c.from == c.to ? base.CanEnter(c.unit, &Province(1), &Province(1), &Province(1),
                                                       CAdjacency{ADJACENCY_PLAIN, 1, 0, 0, 0})
                                       : Enters(base, *c.unit, c.from, c.to);
    EXPECT_EQ(enters, c.enters) << c.what;
  }
}

TEST_F(PolicyTest, StepCostsByTerrainAndHostility)
{
  TestUnit& army = Unit(CUnit::KIND_ARMY, m_Own, 1);
  const CPathFind base;
  EXPECT_EQ(Cost(base, army, 2, 1), 2000) << "into own land";
  EXPECT_EQ(Cost(base, army, 1, 5), 2000) << "into neutral land";
  EXPECT_EQ(Cost(base, army, 1, 2), 2200) << "into enemy land without troops seen: a tenth more";
  Unit(CUnit::KIND_ARMY, m_Enemy, 2);
  EXPECT_EQ(Cost(base, army, 1, 2), 2200) << "troops unseen in the fog of war";
  Province(2).SetIntelLevel(m_Own, 2);
  EXPECT_EQ(Cost(base, army, 1, 2), 4000) << "troops seen: twice";
  Province(2).SetIntelLevel(m_Own, 1);
  CCurrentGameState::GetInstance()->SetFogOfWar(false);
  EXPECT_EQ(Cost(base, army, 1, 2), 4000) << "no fog of war";
  CCurrentGameState::GetInstance()->SetFogOfWar(true);

  // 1 ÷ (1 + modifier), then times the cost.
  auto plains = std::make_unique<CTerrain>("plains", 0);
  Template(5).SetTerrain(plains.get());
  army.SetTerrainMovementModifier(0, Fixed(0.25));
  EXPECT_EQ(Cost(base, army, 1, 5), 1600);
  army.SetTerrainMovementModifier(0, Fixed(-1.0));
  EXPECT_EQ(Cost(base, army, 1, 5), -2) << "a modifier of -1 makes the step impossible";
  Template(5).SetTerrain(nullptr);

  TestUnit& rebels = Unit(CUnit::KIND_ARMY, m_Rebels, 1);
  EXPECT_EQ(Cost(base, rebels, 1, 5), 2200) << "rebels are hostile everywhere";
}

TEST_F(PolicyTest, SafeAndVerySafeRoutesWeighTheEnemy)
{
  TestUnit& army = Unit(CUnit::KIND_ARMY, m_Own, 1);
  TestUnit& enemy = Unit(CUnit::KIND_ARMY, m_Enemy, 2);
  const CSafePathFind safe;
  const CVerySafePathFind verySafe;
  enemy.ratios = CFixedPoint(1);
  EXPECT_TRUE(Enters(safe, army, 1, 2, 4)) << "danger 100 equals own strength 100";
  enemy.ratios = Fixed(1.001);
  EXPECT_FALSE(Enters(safe, army, 1, 2, 4));
  EXPECT_TRUE(Enters(safe, army, 1, 2)) << "the target is always entered";
  enemy.ratios = CFixedPoint();
  Unit(CUnit::KIND_ARMY, m_Rebels, 5);
  EXPECT_FALSE(Enters(safe, army, 1, 5, 4)) << "rebels in land the unit's country does not own";
  Province(5).SetOwner(m_Own);
  EXPECT_TRUE(Enters(safe, army, 1, 5, 4)) << "rebels of no strength in its own land";

  EXPECT_FALSE(Enters(verySafe, army, 1, 2, 4)) << "enemy land";
  EXPECT_TRUE(Enters(verySafe, army, 1, 2)) << "unless it is the target";
  EXPECT_TRUE(Enters(verySafe, army, 1, 5, 4)) << "neutral land";
  CLandCombat land;
  CNavalCombat naval;
  Province(5).AddCombat(&land);
  EXPECT_FALSE(Enters(verySafe, army, 1, 5, 4)) << "a land battle";
  Province(5).AddCombat(&naval);
  Province(5).RemoveCombat(&land);
  EXPECT_TRUE(Enters(verySafe, army, 1, 5, 4)) << "a naval battle does not count";
  Province(5).RemoveCombat(&naval);

  TestUnit& fleet = Unit(CUnit::KIND_NAVY, m_Own, 3);
  fleet.SetSafetyStrength(CFixedPoint(3));
  TestUnit& raider = Unit(CUnit::KIND_NAVY, m_Enemy, 6);
  raider.equipment = CFixedPoint(3000);
  EXPECT_TRUE(Enters(safe, fleet, 3, 6, 4)) << "enemy naval strength 3 against 3";
  EXPECT_TRUE(Enters(verySafe, fleet, 3, 6, 4));
  raider.equipment = CFixedPoint(4000);
  EXPECT_FALSE(Enters(safe, fleet, 3, 6, 4));
  EXPECT_FALSE(Enters(verySafe, fleet, 3, 6, 4));
}

TEST_F(PolicyTest, PlannedRoutesGoOverAnyLandButNeverTheSea)
{
  TestUnit& army = Unit(CUnit::KIND_ARMY, m_Own, 1);
  army.refused = {2, 5};
  const CPlannedPathFind planned;
  EXPECT_TRUE(planned.IsValidTarget(&army, &Province(1), &Province(2)));
  EXPECT_FALSE(CPathFind().IsValidTarget(&army, &Province(1), &Province(2)));
  EXPECT_TRUE(Enters(planned, army, 1, 2)) << "enemy land, whatever the unit's own test says";
  EXPECT_TRUE(Enters(planned, army, 1, 5)) << "over a crossing";
  EXPECT_FALSE(Enters(planned, army, 1, 3)) << "the sea";
  EXPECT_FALSE(Enters(planned, army, 2, 5)) << "an impassable border";
  TestUnit& fleet = Unit(CUnit::KIND_NAVY, m_Own, 4);
  fleet.refused = {4};
  EXPECT_FALSE(Enters(planned, fleet, 3, 1));
  EXPECT_TRUE(Enters(planned, fleet, 4, 3));
  EXPECT_FALSE(Enters(planned, fleet, 3, 4)) << "its own test keeps it out of the port";
}

TEST_F(PolicyTest, SafeNavalRoutesAvoidEnemyCoastsWithBases)
{
  // Sea zone 3 borders 4 (own), 1 (own) and later in its list 6 and 7 (sea); enemy coasts come from
  // giving those provinces to the enemy.
  TestUnit& fleet = Unit(CUnit::KIND_NAVY, m_Own, 6);
  const CSafeNavalPathFind naval;
  ASSERT_EQ(Template(3).GetAdjacency(0).neighbour, 4);
  ASSERT_EQ(Template(3).GetAdjacency(1).neighbour, 6);
  ASSERT_EQ(Template(3).GetAdjacency(2).neighbour, 1);
  EXPECT_EQ(Cost(naval, fleet, 6, 3), 2000);
  // A friendly base before any enemy coast does not count; an enemy coast then makes every base count.
  Province(4).SetNavalBaseLevel(CFixedPoint(1));
  EXPECT_EQ(Cost(naval, fleet, 6, 3), 2000);
  Province(6).SetController(m_Enemy);
  Province(6).SetAirBaseLevel(CFixedPoint(1));
  EXPECT_EQ(Cost(naval, fleet, 1, 3), 6000) << "the enemy's air base";
  Province(1).SetNavalBaseLevel(CFixedPoint(2));
  EXPECT_EQ(Cost(naval, fleet, 4, 3), 18000) << "and the friendly naval base after it";
  Province(7).SetController(m_Enemy);
  Province(7).SetNavalBaseLevel(CFixedPoint(1));
  EXPECT_EQ(Cost(naval, fleet, 4, 3), 18000) << "each kind of base counts once";
  EXPECT_EQ(Cost(naval, fleet, 3, 4), 2000) << "only sea zones are weighed";
}

// --- The heap searches ---

TEST_F(PolicyTest, HeapSearchesFollowTheirOwnRules)
{
  CList<int32_t> path;
  const CPathFind search;
  EXPECT_TRUE(search.FindSeaPath(&Province(3), &Province(6), path));
  EXPECT_EQ(Values(path), std::vector<int32_t>{6});
  path.RemoveAll();
  EXPECT_FALSE(search.FindSeaPath(&Province(6), &Province(5), path)) << "land is entered only as the target";
  EXPECT_TRUE(search.FindSeaPath(&Province(6), &Province(4), path));
  EXPECT_EQ(Values(path), (std::vector<int32_t>{3, 4}));
  path.RemoveAll();

  // Access: the enemy's land can be entered, but not while at war with the target's owner.
  m_Own.GetCountry()->GetRelation(m_Neutral).SetMilitaryAccess(true);
  EXPECT_FALSE(search.FindAccessPath(m_Own, &Province(1), &Province(2), path));
  EXPECT_TRUE(search.FindAccessPath(m_Own, &Province(2), &Province(2), path));
  EXPECT_TRUE(search.FindAccessPath(m_Own, &Province(4), &Province(5), path));
  EXPECT_EQ(Values(path), (std::vector<int32_t>{1, 5}));
  path.RemoveAll();
  // Land of no one is open to all: the enemy owns it too.
  Province(5).SetOwner(m_Enemy);
  Province(5).SetController(m_Enemy);
  EndWar(m_Own, m_Enemy);
  EXPECT_FALSE(search.FindLandAccessPath(m_Own, &Province(4), &Province(5), path)) << "no access to enemy land";
  m_Own.GetCountry()->GetRelation(m_Enemy).SetMilitaryAccess(true);
  EXPECT_TRUE(search.FindLandAccessPath(m_Own, &Province(4), &Province(5), path));
  EXPECT_EQ(Values(path), (std::vector<int32_t>{1, 5}));
  path.RemoveAll();
  EXPECT_TRUE(search.FindLandAccessPath(m_Own, &Province(2), &Province(3), path)) << "a sea zone ends a route";
  EXPECT_EQ(Values(path), (std::vector<int32_t>{1, 3}));
  path.RemoveAll();
  EXPECT_FALSE(search.FindLandAccessPath(m_Own, &Province(2), &Province(6), path)) << "but is not crossed";
  EXPECT_FALSE(search.FindLandAccessPath(m_Own, &Province(3), &Province(1), path)) << "a sea start is not expanded";

  CList<int32_t> allowed;
  allowed.Append(4);
  EXPECT_FALSE(search.FindPathWithin(&Province(2), &Province(4), path, allowed));
  allowed.Append(1);
  EXPECT_TRUE(search.FindPathWithin(&Province(2), &Province(4), path, allowed));
  EXPECT_EQ(Values(path), (std::vector<int32_t>{1, 4}));
}

TEST_F(PathMapTest, ConvoysKeepToOpenSafeWaters)
{
  // Ports 1 and 2 on zones 3 and 4; zone 5 the short way, 6 the long one; 7 land in between.
  Draw(9, {3, 4, 5, 6, 8},
       {{1, 10, 10}, {3, 20, 10}, {5, 30, 10}, {7, 30, 12}, {6, 30, 30}, {4, 40, 10}, {2, 50, 10},
        {8, 30, 20}},
       {{1, 3, 1}, {3, 5, 10}, {3, 7, 1}, {7, 4, 1}, {3, 6, 20}, {5, 4, 10}, {6, 4, 20}, {4, 2, 1}});
  const CPathFind search;
  CList<int32_t> path;
  EXPECT_TRUE(search.FindConvoyPath(&Province(1), &Province(2), path));
  EXPECT_EQ(Values(path), (std::vector<int32_t>{3, 5, 4, 2})) << "the end port is entered, other land is not";
  path.RemoveAll();

  // A hostile fleet in zone 5 closes it; a strait held by an enemy of the shipper is closed too.
  StartWar(m_Own, m_Enemy);
  Province(5).SetController(CCountryTag());
  TestUnit& raider = Unit(CUnit::KIND_NAVY, m_Rebels, 5);
  EXPECT_TRUE(search.FindConvoyPath(&Province(1), &Province(2), path));
  EXPECT_EQ(Values(path), (std::vector<int32_t>{3, 6, 4, 2}));
  path.RemoveAll();
  SetFighting(raider, true);
  Province(7).SetController(m_Enemy);
  Province(6).SetStraitLandProvince(7);
  EXPECT_TRUE(search.FindConvoyPath(&Province(1), &Province(2), path));
  EXPECT_EQ(Values(path), (std::vector<int32_t>{3, 5, 4, 2})) << "a raider in combat closes nothing";
  path.RemoveAll();
  SetFighting(raider, false);
  EXPECT_FALSE(search.FindConvoyPath(&Province(1), &Province(2), path));
}

// A zone where units of several countries stand closes to a convoy when one unit of them is hostile, whichever
// country's units came first and however many others stand beside it.
TEST_F(PathMapTest, AZoneOfSeveralCountriesUnitsClosesToConvoysByItsHostileOne)
{
  // Ports 1 and 2 on zones 3 and 4; zone 5 the short way, 6 the long one; zone 8 lies apart.
  Draw(9, {3, 4, 5, 6, 8}, {{1, 10, 10}, {3, 20, 10}, {5, 30, 10}, {6, 30, 30}, {4, 40, 10}, {2, 50, 10}, {8, 30, 20}},
       {{1, 3, 1}, {3, 5, 10}, {3, 6, 20}, {5, 4, 10}, {6, 4, 20}, {4, 2, 1}});
  const std::vector<int32_t> shortWay = {3, 5, 4, 2};
  const std::vector<int32_t> longWay = {3, 6, 4, 2};
  const struct
  {
    const char* name;
    std::vector<std::pair<CCountryTag, bool>> fleets; // the country and whether the fleet is in battle
    std::vector<int32_t> route;
  } cases[] = {
      {"a neutral fleet", {{m_Neutral, false}}, shortWay},
      {"a neutral fleet, then an enemy's", {{m_Neutral, false}, {m_Enemy, false}}, longWay},
      {"an enemy fleet, then a neutral one", {{m_Enemy, false}, {m_Neutral, false}}, longWay},
      {"own, neutral and an enemy's in battle", {{m_Own, false}, {m_Neutral, false}, {m_Enemy, true}}, shortWay},
      {"the enemy's second fleet free", {{m_Own, false}, {m_Enemy, true}, {m_Enemy, false}}, longWay},
      {"own and a rebel fleet", {{m_Own, false}, {m_Rebels, false}}, longWay},
  };
  for (const auto& c : cases)
  {
    std::vector<TestUnit*> fleets;
    for (const auto& [country, fighting] : c.fleets)
    {
      fleets.push_back(&Unit(CUnit::KIND_NAVY, country, 5));
      SetFighting(*fleets.back(), fighting);
    }
    CList<int32_t> path;
    EXPECT_TRUE(CPathFind().FindConvoyPath(&Province(1), &Province(2), path)) << c.name;
    EXPECT_EQ(Values(path), c.route) << c.name;
    for (TestUnit* fleet : fleets)
    {
      SetFighting(*fleet, false);
      fleet->MoveTo(&Province(8));
    }
  }
}

TEST_F(PathMapTest, ARecentConvoyAttackMakesStepsOutOfTheZoneDearer)
{
  // Two equal ways from port 1 to port 2: over zones 3 and 4, or 8 and 9.
  Draw(10, {3, 4, 8, 9},
       {{1, 10, 20}, {3, 20, 15}, {8, 20, 25}, {4, 30, 15}, {9, 30, 25}, {2, 40, 20}},
       {{1, 3, 1}, {1, 8, 1}, {3, 4, 10}, {8, 9, 10}, {4, 2, 1}, {9, 2, 1}});
  const CPathFind search;
  CList<int32_t> path;
  CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::FromHours(CTorDate::EPOCH_HOURS + 24 * 365 * 1936));
  ASSERT_TRUE(search.FindConvoyPath(&Province(1), &Province(2), path));
  EXPECT_EQ(Values(path), (std::vector<int32_t>{3, 4, 2}));
  path.RemoveAll();
  // Zone 3 attacked four whole days ago: every step out of it costs five times as much. (Zones never
  // attacked keep the date 1.1.1, long before.)
  const int32_t day = CTorDate::EPOCH_HOURS + 24 * 365 * 1936;
  CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::FromHours(day + 24 * 100 + 5));
  Province(3).SetLastConvoyAttack(CTorDate::FromHours(day + 24 * 96));
  ASSERT_TRUE(search.FindConvoyPath(&Province(1), &Province(2), path));
  EXPECT_EQ(Values(path), (std::vector<int32_t>{8, 9, 2}));
  path.RemoveAll();
  Province(3).SetLastConvoyAttack(CTorDate::FromHours(day + 24 * 95));
  ASSERT_TRUE(search.FindConvoyPath(&Province(1), &Province(2), path));
  EXPECT_EQ(Values(path), (std::vector<int32_t>{3, 4, 2})) << "five days is long enough";
}

// A convoy never crosses a lake or land, nor does a sea route but into its target: the lake and the land are told
// by the template of the province the game holds, which may be another than the map's own.
TEST_F(PathMapTest, ConvoysAndSeaRoutesCrossOnlyOpenSeaOfTheProvinceTheGameHolds)
{
  const struct
  {
    bool mapLand;
    bool mapLake;
    bool ownProvince;
    bool ownLake;
    std::vector<int32_t> route;
  } cases[] = {
      {false, false, false, false, {3, 5, 4, 2}},
      {false, true, false, false, {3, 6, 4, 2}},
      {false, false, true, true, {3, 6, 4, 2}},
      {false, true, true, false, {3, 5, 4, 2}},
      {true, false, false, false, {3, 6, 4, 2}},
      {true, false, true, false, {3, 5, 4, 2}},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "map's land " << c.mapLand << ", map's lake " << c.mapLake << ", own province "
                                    << c.ownProvince << ", its lake " << c.ownLake);
    // Ports 1 and 2 on zones 3 and 4; zone 5 the short way between them, 6 the long one.
    const std::vector<SLink> links = {{1, 3, 1}, {3, 5, 10}, {5, 4, 10}, {3, 6, 20}, {6, 4, 20}, {4, 2, 1}};
    Make(7, c.mapLand ? std::vector<int32_t>{3, 4, 6} : std::vector<int32_t>{3, 4, 5, 6});
    for (const SPlace& place : {SPlace{1, 10, 10}, SPlace{3, 20, 10}, SPlace{5, 30, 10}, SPlace{6, 30, 30},
                                SPlace{4, 40, 10}, SPlace{2, 50, 10}})
      Place(place.id, place.x, place.y);
    for (const SLink& link : links)
      Link(link);
    Template(5).SetLakeFlag(c.mapLake);
    m_Map->RebuildSearchGraph();
    // A template is of the map's kind for its id: the own one of a sea, where the map's is land, is made for 6.
    CProvinceTemplate ownTemplate(c.mapLand ? 6 : 5, 0);
    // Its province first: placing a template asks for it.
    CProvince own(5, &ownTemplate);
    ownTemplate.CountPixel(30, 10);
    ownTemplate.CalculateCenter();
    ownTemplate.SetLakeFlag(c.ownLake);
    for (const SLink& link : links)
      if (link.a == 5 || link.b == 5)
        ownTemplate.AddAdjacency({link.kind, link.a == 5 ? link.b : link.a, 0, Fixed(link.cost).GetRaw(), 0});
    std::vector<CProvince*> provinces;
    for (int32_t id = 0; id < 7; ++id)
      provinces.push_back(id == 5 && c.ownProvince ? &own : m_Map->GetProvince(id));
    CCurrentGameState::GetInstance()->SetProvinces(provinces);
    CList<int32_t> path;
    EXPECT_TRUE(CPathFind().FindConvoyPath(&Province(1), &Province(2), path));
    EXPECT_EQ(Values(path), c.route);
    CList<int32_t> sea;
    EXPECT_TRUE(CPathFind().FindSeaPath(&Province(1), &Province(2), sea));
    EXPECT_EQ(Values(sea), c.route);
    CCurrentGameState::GetInstance()->SetProvinces(*m_Map);
  }
}

// The convoy and sea searches pass steps onto land by while the game lists the map's own provinces; a list
// that names another province (at an id no step leads to) makes them walk every step: both give the same
// routes, ports as ends and lakes, hostile fleets, a strait and attacked zones on the way.
TEST_F(PathMapTest, ConvoyAndSeaRoutesAreThoseOfTheWalkOverEveryStep)
{
  constexpr int32_t SIDE = 10;
  const std::vector<int32_t> seas = GridSeas(SIDE, 2, 5);
  m_Seed = 57;
  DrawGrid({.side = SIDE, .costs = {5, 10, 10, 15}, .impassable = 10, .diagonal = 4, .crossing = 9}, seas);
  const auto isSea = [&seas](int32_t id) { return std::find(seas.begin(), seas.end(), id) != seas.end(); };
  std::vector<int32_t> ports;
  for (int32_t id = 1; id <= SIDE * SIDE; ++id)
    if (!isSea(id) && Next(3) != 0)
      for (const CAdjacency& adjacency : Template(id).GetAdjacencies())
        if (isSea(adjacency.neighbour))
        {
          Province(id).CreatePort(adjacency.neighbour);
          ports.push_back(id);
          break;
        }
  for (const int32_t sea : seas)
    if (Next(8) == 0)
      Template(sea).SetLakeFlag(true);
  m_Map->RebuildSearchGraph();
  ASSERT_GT(ports.size(), 10u);
  for (size_t n = 0; n < seas.size(); n += 7)
    Unit(CUnit::KIND_NAVY, m_Enemy, seas[n]);
  Province(seas[3]).SetStraitLandProvince(ports.front());
  Province(ports.front()).SetController(m_Enemy);
  const int32_t day = CTorDate::EPOCH_HOURS + 24 * 365 * 1936;
  CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::FromHours(day));
  for (size_t n = 1; n < seas.size(); n += 5)
    Province(seas[n]).SetLastConvoyAttack(CTorDate::FromHours(day - 24 * 2));

  // The map's provinces, and the same with another at id 0; each of all ids and of the first two thirds, where
  // the sea search still steps beyond the game's list.
  CProvinceTemplate otherTemplate(0, 0);
  CProvince other(0, &otherTemplate);
  std::vector<CProvince*> lists[2][2];
  for (const int32_t walkAll : {0, 1})
    for (const int32_t cut : {0, 1})
      for (int32_t id = 0; id <= (cut != 0 ? SIDE * SIDE * 2 / 3 : SIDE * SIDE); ++id)
        lists[walkAll][cut].push_back(id == 0 && walkAll != 0 ? &other : m_Map->GetProvince(id));
  const auto anyEnd = [&](bool port)
  {
    return port ? ports[static_cast<size_t>(Next(static_cast<int32_t>(ports.size())))]
                : seas[static_cast<size_t>(Next(static_cast<int32_t>(seas.size())))];
  };
  const CPathFind search;
  int32_t convoys = 0;
  int32_t voyages = 0;
  for (int32_t round = 0; round < 120; ++round)
  {
    const int32_t from = anyEnd(round % 4 != 3);
    const int32_t to = anyEnd(round % 3 != 2);
    std::vector<int32_t> routes[2][2];
    bool found[2][2] = {};
    for (const int32_t walkAll : {0, 1})
    {
      CCurrentGameState::GetInstance()->SetProvinces(lists[walkAll][round % 5 == 4 ? 1 : 0]);
      CList<int32_t> convoy;
      found[walkAll][0] = search.FindConvoyPath(m_Map->GetProvince(from), m_Map->GetProvince(to), convoy);
      routes[walkAll][0] = Values(convoy);
      CList<int32_t> sea;
      found[walkAll][1] = search.FindSeaPath(m_Map->GetProvince(from), m_Map->GetProvince(to), sea);
      routes[walkAll][1] = Values(sea);
      CCurrentGameState::GetInstance()->SetProvinces(*m_Map);
    }
    for (const int32_t kind : {0, 1})
    {
      EXPECT_EQ(found[0][kind], found[1][kind]) << (kind == 0 ? "convoy " : "sea ") << from << " to " << to;
      EXPECT_EQ(routes[0][kind], routes[1][kind]) << (kind == 0 ? "convoy " : "sea ") << from << " to " << to;
    }
    convoys += found[0][0] && !isSea(to);
    voyages += found[0][1] && !isSea(to);
  }
  EXPECT_GT(convoys, 20) << "routes into ports";
  EXPECT_GT(voyages, 20);
}

// --- The routes of the sample world ---

// Every search between every pair of the sample world's provinces, for one country that holds all land, as
// text: a line per search, "none" where no route was found.
std::string SampleWorldRoutes(const CMap& map)
{
  const CCountryTag all = CCountryDataBase::GetInstance()->AddCountry("ALL")->GetCountryTag();
  const int32_t count = map.GetProvinceCount();
  for (int32_t id = 1; id < count; ++id)
    if (map.GetTemplate(id)->IsLand())
    {
      map.GetProvince(id)->SetOwner(all);
      map.GetProvince(id)->SetController(all);
    }
  COwnerArea::BuildAllAreas();
  std::ostringstream text;
  auto line = [&text](const char* search, int32_t from, int32_t to, bool found, const CList<int32_t>& path)
  {
    text << search << ' ' << from << " to " << to << ':';
    if (!found)
      text << " none";
    for (const int32_t id : path)
      text << ' ' << id;
    text << '\n';
  };
  const struct
  {
    const char* name;
    CUnit::EKind kind;
    bool missile;
  } units[] = {{"army", CUnit::KIND_ARMY, false},
               {"navy", CUnit::KIND_NAVY, false},
               {"air", CUnit::KIND_AIR, false},
               {"missile", CUnit::KIND_AIR, true}};
  const CPathFind search;
  for (const auto& kind : units)
    for (int32_t from = 1; from < count; ++from)
    {
      CUnit unit(kind.kind, all);
      unit.SetMissile(kind.missile);
      unit.MoveTo(map.GetProvince(from));
      for (int32_t to = 1; to < count; ++to)
      {
        CList<int32_t> path;
        const bool found =
            kind.missile ? search.FindMissilePath(&unit, map.GetProvince(from), map.GetProvince(to), path)
                         : search.FindPath(&unit, map.GetProvince(from), map.GetProvince(to), path);
        line(kind.name, from, to, found, path);
        CList<int32_t> literal;
        if (!kind.missile)
        {
          EXPECT_EQ(LiteralFindPath(search, &unit, map.GetProvince(from), map.GetProvince(to), literal), found);
        }
        EXPECT_EQ(Values(literal), kind.missile ? std::vector<int32_t>{} : Values(path)) << from << ' ' << to;
      }
    }
  for (int32_t from = 1; from < count; ++from)
    for (int32_t to = 1; to < count; ++to)
    {
      CList<int32_t> sea;
      line("sea", from, to, search.FindSeaPath(map.GetProvince(from), map.GetProvince(to), sea), sea);
      CList<int32_t> access;
      line("access", from, to, search.FindAccessPath(all, map.GetProvince(from), map.GetProvince(to), access), access);
    }
  return text.str();
}

// The routes of the sample world pinned byte for byte (tests/fixtures/map/README.md); the world loaded a second
// time in the same process gives the same bytes.
TEST_F(SampleWorldTest, RoutesAsTheGoldenFileSays)
{
  const std::string first = SampleWorldRoutes(*m_Map);
  ExpectGolden("map/sampleworld_routes.txt", first);

  COwnerArea::ClearAllAreas();
  CCountryDataBase::GetInstance()->Clear();
  delete GetMap();
  const SMapLoadResult again = LoadMap(nullptr);
  ASSERT_NE(again.map, nullptr) << again.error;
  m_Map = again.map;
  CCurrentGameState::GetInstance()->SetProvinces(*m_Map);
  EXPECT_EQ(SampleWorldRoutes(*m_Map), first) << "the second load";
}

// --- The same routes as the search written down ---

// Provinces on a grid with costs from a small set, so that many estimates tie.
TEST_F(PathMapTest, RoutesEqualThoseOfTheSearchAsWrittenDown)
{
  constexpr int32_t SIDE = 12;
  m_Seed = 99;
  DrawGrid({.side = SIDE, .costs = {5, 10, 10, 15, 20, 40}, .skip = 10, .impassable = 12, .diagonal = 4}, {}, 120);
  auto id = [](int32_t x, int32_t y) { return GridId(SIDE, x, y); };
  for (int32_t n = 0; n < 30; ++n)
    Province(1 + Next(SIDE * SIDE)).SetController(m_Enemy);
  Unit(CUnit::KIND_ARMY, m_Enemy, id(5, 5));

  // A policy that searches on its own while it is asked: a nested search must not disturb the outer one.
  class CNestedSearch : public CPathFind
  {
  public:
    SPathRules GetRules() const override { return PathRulesOf<CNestedSearch>(); }
    bool CanEnter(const CUnit* unit, const CProvince* target, const CProvince* from, const CProvince* to,
                  const CAdjacency& adjacency) const override
    {
      CList<int32_t> inner;
      CPathFind().FindPath(unit, const_cast<CProvince*>(to), const_cast<CProvince*>(target), inner);
      return CPathFind::CanEnter(unit, target, from, to, adjacency);
    }
  };

  TestUnit& army = Unit(CUnit::KIND_ARMY, m_Own, 1);
  army.SetStrength(CFixedPoint(4), CFixedPoint(10));
  int32_t found = 0;
  for (int32_t n = 0; n < 60; ++n)
  {
    const int32_t from = 1 + Next(SIDE * SIDE);
    const int32_t to = 1 + Next(SIDE * SIDE);
    bool ok = false;
    Route(CPathFind(), army, from, to, &ok);
    found += ok;
    Route(CSafePathFind(), army, from, to);
    if (n % 10 == 0)
      Route(CNestedSearch(), army, from, to);
  }
  EXPECT_GT(found, 20);
}

// A fleet enters a port only from the port's own sea zone and leaves it only for that zone: the ports it
// passes, those it may not lie in among them, change nothing of the routes between seas, lakes and ports, which
// are those of the search as written down.
TEST_F(PathMapTest, FleetsRouteAlongCoastsWithPortsAsTheSearchWrittenDown)
{
  constexpr int32_t SIDE = 10;
  const std::vector<int32_t> seas = GridSeas(SIDE, 2, 5);
  m_Seed = 23;
  DrawGrid({.side = SIDE, .costs = {5, 10, 15, 20}, .impassable = 12, .diagonal = 5}, seas);
  const auto isSea = [&seas](int32_t id) { return std::find(seas.begin(), seas.end(), id) != seas.end(); };
  // Most land beside the sea is a port on one of its sea neighbours.
  std::vector<int32_t> ports;
  for (int32_t id = 1; id <= SIDE * SIDE; ++id)
  {
    if (isSea(id))
      continue;
    std::vector<int32_t> coast;
    for (const CAdjacency& adjacency : Template(id).GetAdjacencies())
      if (isSea(adjacency.neighbour))
        coast.push_back(adjacency.neighbour);
    if (!coast.empty() && Next(4) != 0)
    {
      const int32_t sea = coast[static_cast<size_t>(Next(static_cast<int32_t>(coast.size())))];
      Template(id).SetLinkedProvinceId(sea);
      Province(id).CreatePort(sea);
      ports.push_back(id);
    }
  }
  // Lakes are neither land nor open sea: a fleet sails across them as across the sea.
  int32_t lakes = 0;
  for (const int32_t sea : seas)
    if (Next(6) == 0)
    {
      Template(sea).SetLakeFlag(true);
      ++lakes;
    }
  m_Map->RebuildSearchGraph();
  ASSERT_GT(ports.size(), 10u);
  ASSERT_GT(lakes, 3);
  const auto anyPlace = [&]
  {
    return Next(3) == 0 ? ports[static_cast<size_t>(Next(static_cast<int32_t>(ports.size())))]
                        : seas[static_cast<size_t>(Next(static_cast<int32_t>(seas.size())))];
  };
  TestUnit& fleet = Unit(CUnit::KIND_NAVY, m_Own, seas.front());
  int32_t found = 0;
  int32_t intoPorts = 0;
  for (int32_t round = 0; round < 80; ++round)
  {
    // A third of the ports, and now and then a sea zone, are closed to the fleet.
    fleet.refused.clear();
    for (const int32_t port : ports)
      if (Next(3) == 0)
        fleet.refused.insert(port);
    if (round % 4 == 0)
      fleet.refused.insert(seas[static_cast<size_t>(Next(static_cast<int32_t>(seas.size())))]);
    const int32_t from = anyPlace();
    const int32_t to = anyPlace();
    bool ok = false;
    Route(CPathFind(), fleet, from, to, &ok);
    found += ok;
    intoPorts += ok && !isSea(to);
    Route(CSafeNavalPathFind(), fleet, from, to);
  }
  EXPECT_GT(found, 30);
  EXPECT_GT(intoPorts, 5);
}

// A plain fleet's steps between sea zones are answered from the map's arrays: zones of other controllers, straits
// held by enemies and friends, enemy fleets on crossings and ports as start and goal must give the routes of the
// search as written down, which asks the fleet's own entry test of every step.
TEST_F(PathMapTest, PlainFleetsFollowChangesOfControllersStraitsAndFleets)
{
  constexpr int32_t SIDE = 10;
  const SCoastGrid coast =
      DrawCoastGrid({.side = SIDE, .costs = {5, 10, 15, 20}, .impassable = 14, .diagonal = 5, .crossing = 4}, 3, 7, 41);
  const std::vector<int32_t>& seas = coast.seas;
  const std::vector<int32_t>& crossed = coast.crossed;
  const std::vector<int32_t>& ports = coast.ports;
  const std::vector<int32_t>& lands = coast.lands;
  const auto isSea = [&coast](int32_t id) { return coast.IsSea(id); };
  ASSERT_GT(ports.size(), 5u);
  ASSERT_FALSE(crossed.empty());
  // At war with the neutral in a limited defensive war: its zones are closed to the fleets, which its own
  // zones' controller test alone would let in.
  StartWar(m_Neutral, m_Own)->SetDefensiveLimited(true);
  const CCountryTag holders[] = {m_Own, m_Own, CCountryTag(), m_Neutral, m_Enemy};
  std::vector<std::unique_ptr<CNavy>> fleets;
  for (const int32_t at : {seas.front(), seas.back(), ports.front()})
  {
    fleets.push_back(std::make_unique<CNavy>(m_Own));
    fleets.back()->MoveTo(&Province(at));
    GiveFullStrength(*fleets.back());
  }
  std::vector<std::unique_ptr<CUnit>> enemies = EnemyFleetsOnCrossings(crossed);
  const CPathFind base;
  const CSafeNavalPathFind naval;
  int32_t found = 0;
  int32_t intoPorts = 0;
  for (int32_t round = 0; round < 10; ++round)
  {
    // Most zones stay with the fleets' own country, as the fixture gave them; some change hands, and a few
    // owners (which decide the limited war's waters) too.
    for (int32_t n = 0; n < 12; ++n)
      Province(seas[static_cast<size_t>(Next(static_cast<int32_t>(seas.size())))]).SetController(holders[Next(5)]);
    for (int32_t n = 0; n < 4; ++n)
      Province(seas[static_cast<size_t>(Next(static_cast<int32_t>(seas.size())))]).SetOwner(holders[Next(5)]);
    // Straits come and go, held by an enemy or a friend.
    for (int32_t n = 0; n < 3; ++n)
    {
      const int32_t sea = seas[static_cast<size_t>(Next(static_cast<int32_t>(seas.size())))];
      const int32_t land = lands[static_cast<size_t>(Next(static_cast<int32_t>(lands.size())))];
      Province(sea).SetStraitLandProvince(Next(3) == 0 ? 0 : land);
      Province(land).SetController(Next(2) == 0 ? m_Enemy : m_Own);
    }
    for (auto& ship : enemies)
      ship->MoveTo(&Province(crossed[static_cast<size_t>(Next(static_cast<int32_t>(crossed.size())))]));
    if (round == 6)
      enemies.pop_back();
    fleets[static_cast<size_t>(round % 3)]->MoveTo(
        &Province(Next(4) == 0 ? ports[static_cast<size_t>(Next(static_cast<int32_t>(ports.size())))]
                               : seas[static_cast<size_t>(Next(static_cast<int32_t>(seas.size())))]));
    for (int32_t province = 0; province <= SIDE * SIDE; ++province)
      ASSERT_EQ(m_Map->GetOwnerIndices()[static_cast<size_t>(province)], Province(province).GetOwner().GetIndex());
    for (int32_t n = 0; n < 12; ++n)
    {
      const CNavy& fleet = *fleets[static_cast<size_t>(Next(3))];
      const int32_t from = fleet.GetLocation()->GetId();
      const int32_t to = Next(4) == 0 ? ports[static_cast<size_t>(Next(static_cast<int32_t>(ports.size())))]
                                      : seas[static_cast<size_t>(Next(static_cast<int32_t>(seas.size())))];
      bool ok = false;
      Route(base, fleet, from, to, &ok);
      found += ok;
      intoPorts += ok && !isSea(to);
      Route(naval, fleet, from, to);
    }
  }
  EXPECT_GT(found, 30);
  EXPECT_GT(intoPorts, 3);
}

// An air group of the game's own kind is asked once for each holding (controller, owner, land) a search meets:
// its routes must stay those of the search as written down, which asks it of every step, while holders, access,
// wars and straits change, for groups inland and at ports, and at a port its country may not enter, whose sea
// zone it may enter where the zone's holding would keep it out.
TEST_F(PathMapTest, AirGroupsRouteByTheRightsOfEachHoldingAsTheSearchWrittenDown)
{
  constexpr int32_t SIDE = 10;
  const SCoastGrid coast =
      DrawCoastGrid({.side = SIDE, .costs = {5, 10, 15, 20}, .impassable = 14, .diagonal = 5}, 3, 7, 57);
  const std::vector<int32_t>& seas = coast.seas;
  const std::vector<int32_t>& ports = coast.ports;
  const std::vector<int32_t>& lands = coast.lands;
  ASSERT_GT(ports.size(), 5u);
  // Waters held in a limited defensive war are closed to the own country's units.
  StartWar(m_Neutral, m_Own)->SetDefensiveLimited(true);
  CCountry& own = *m_Own.GetCountry();
  const CCountryTag holders[] = {m_Own, m_Own, CCountryTag(), m_Neutral, m_Enemy, m_Rebels};
  std::vector<std::unique_ptr<CAir>> groups;
  for (const int32_t at : {lands.front(), ports.front(), lands.back()})
  {
    groups.push_back(std::make_unique<CAir>(m_Own));
    groups.back()->MoveTo(&Province(at));
  }
  const CPathFind base;
  int32_t found = 0;
  int32_t refused = 0;
  for (int32_t round = 0; round < 10; ++round)
  {
    for (int32_t n = 0; n < 16; ++n)
      Province(1 + Next(SIDE * SIDE)).SetController(holders[Next(6)]);
    for (int32_t n = 0; n < 4; ++n)
      Province(1 + Next(SIDE * SIDE)).SetOwner(holders[Next(6)]);
    own.GetRelation(m_Rebels).SetMilitaryAccess(round % 3 == 1);
    ASSERT_EQ(own.IsFriend(m_Rebels, true), round % 3 == 1);
    for (int32_t n = 0; n < 3; ++n)
    {
      CProvince& sea = Province(seas[static_cast<size_t>(Next(static_cast<int32_t>(seas.size())))]);
      sea.SetStraitLandProvince(Next(3) == 0 ? 0 : lands[static_cast<size_t>(Next(static_cast<int32_t>(lands.size())))]);
    }
    // The port group's country may not stand at its port, nor in waters held like the port's zone.
    CProvince& port = Province(ports.front());
    port.SetOwner(m_Own);
    port.SetController(m_Neutral);
    Province(port.GetPortSeaZone()).SetController(m_Neutral);
    Province(port.GetPortSeaZone()).SetOwner(m_Neutral);
    Province(seas[static_cast<size_t>(round)]).SetController(m_Neutral);
    Province(seas[static_cast<size_t>(round)]).SetOwner(m_Neutral);
    ASSERT_FALSE(own.CanEnterProvince(port));
    ASSERT_FALSE(own.CanEnterProvince(Province(seas[static_cast<size_t>(round)])));
    for (int32_t n = 0; n < 12; ++n)
    {
      const CAir& group = *groups[static_cast<size_t>(n % 3)];
      const int32_t from = group.GetLocation()->GetId();
      const int32_t to = 1 + Next(SIDE * SIDE);
      bool ok = false;
      Route(base, group, from, to, &ok);
      found += ok;
      refused += !ok;
    }
    CList<int32_t> path;
    found += base.FindPath(groups[1].get(), &port, &Province(port.GetPortSeaZone()), path);
  }
  EXPECT_GT(found, 40);
  EXPECT_GT(refused, 4);
}

// Two provinces of one controller, asked in turn: the first (2) is open to the group, the second (3), on the short
// way to the target, is not, for a reason of its own. An answer for the first given again for the second would
// send the group through 3.
TEST_F(PathMapTest, AnAirGroupsAnswerForAHoldingIsNotGivenForWhatTellsProvincesApart)
{
  struct SCase
  {
    const char* name;
    std::vector<int32_t> seas;
    std::function<void()> hold;
  };
  const SCase cases[] = {
      {"land and sea of a holder without war or ties", {2},
       [this]
       {
         for (const int32_t id : {2, 3})
         {
           Province(id).SetController(m_Neutral);
           Province(id).SetOwner(m_Neutral);
         }
       }},
      {"land of the group's country and of the holder", {},
       [this]
       {
         Province(2).SetController(m_Neutral);
         Province(2).SetOwner(m_Own);
         Province(3).SetController(m_Neutral);
         Province(3).SetOwner(m_Own);
         Province(3).SetOwner(m_Neutral);
       }},
      // The war stays limited for the rest of the test; the strait comes last, as a province once a strait may
      // always be one.
      {"the sea zone of a port the group's country may not enter", {2, 3},
       [this]
       {
         m_Own.GetCountry()->GetRelation(m_Enemy).GetWar()->SetDefensiveLimited(true);
         Template(1).SetLinkedProvinceId(2);
         Province(1).CreatePort(2);
         Province(1).SetController(m_Neutral);
         Province(1).SetOwner(m_Neutral);
         for (const int32_t id : {2, 3})
         {
           Province(id).SetController(m_Enemy);
           Province(id).SetOwner(m_Enemy);
         }
       }},
      {"a strait held by an enemy", {2, 3},
       [this]
       {
         for (const int32_t id : {2, 3})
         {
           Province(id).SetController(m_Rebels);
           Province(id).SetOwner(m_Rebels);
         }
         Province(6).SetController(m_Enemy);
         Province(3).SetStraitLandProvince(6);
       }},
  };
  for (const SCase& test : cases)
  {
    SCOPED_TRACE(test.name);
    Draw(7, test.seas, {{1, 10, 10}, {2, 20, 30}, {3, 30, 10}, {4, 40, 30}, {5, 50, 10}, {6, 60, 40}},
         {{1, 2, 1}, {1, 3, 1}, {2, 4, 1}, {3, 5, 1}, {4, 5, 1}});
    for (int32_t id = 1; id < 7; ++id)
      Province(id).SetOwner(m_Own);
    test.hold();
    COwnerArea::BuildAllAreas();
    m_Map->RebuildSearchGraph();
    CAir group(m_Own);
    group.MoveTo(&Province(1));
    ASSERT_TRUE(group.MayEnter(&Province(2)));
    ASSERT_FALSE(group.MayEnter(&Province(3)));
    EXPECT_EQ(Route(CPathFind(), group, 1, 5), (std::vector<int32_t>{2, 4, 5}));
    group.MoveTo(nullptr);
    COwnerArea::ClearAllAreas();
  }
}

// A fleet's answer is given again to a fleet of the same country at the same place, and to no other: the first
// fleet may not sail through 3, held by a country at war with its own in a limited war, which a fleet lying in
// that country's waters and a fleet of another country may.
TEST_F(PathMapTest, AFleetsAnswerServesOnlyFleetsOfItsCountryAndPlace)
{
  Draw(7, {1, 2, 3, 4, 5, 6}, {{1, 10, 20}, {2, 20, 40}, {3, 30, 20}, {4, 40, 40}, {5, 50, 20}, {6, 60, 60}},
       {{1, 3, 1}, {3, 5, 1}, {1, 2, 1}, {2, 4, 1}, {4, 5, 1}});
  StartWar(m_Neutral, m_Own)->SetDefensiveLimited(true);
  for (const int32_t id : {3, 6})
  {
    Province(id).SetController(m_Neutral);
    Province(id).SetOwner(m_Neutral);
  }
  COwnerArea::BuildAllAreas();
  const auto fleetAt = [this](const CCountryTag& owner, int32_t at)
  {
    auto fleet = std::make_unique<CNavy>(owner);
    fleet->MoveTo(&Province(at));
    return fleet;
  };
  const std::unique_ptr<CNavy> first = fleetAt(m_Own, 1);
  const struct
  {
    const char* name;
    std::unique_ptr<CNavy> fleet;
    std::vector<int32_t> route;
  } cases[] = {
      {"a fleet of the country at the same place", fleetAt(m_Own, 1), {2, 4, 5}},
      {"a fleet of the country in the holder's waters", fleetAt(m_Own, 6), {3, 5}},
      {"a fleet of another country at the same place", fleetAt(m_Enemy, 1), {3, 5}},
  };
  for (const auto& test : cases)
  {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(Route(CPathFind(), *first, 1, 5), (std::vector<int32_t>{2, 4, 5}));
    EXPECT_EQ(Route(CPathFind(), *test.fleet, 1, 5), test.route);
  }
  for (const auto& test : cases)
    test.fleet->MoveTo(nullptr);
  first->MoveTo(nullptr);
}

// A fleet's route kept from one search to the next must be the search's own after every change a day can bring:
// each change below alters some route, and a route kept past its change would differ from the search's.
TEST_F(PathMapTest, AKeptFleetRouteIsTheSearchsAfterEveryChangeOfWhatItRead)
{
  constexpr int32_t SIDE = 10;
  const std::vector<int32_t> seas = GridSeas(SIDE, 3, 7);
  m_Seed = 23;
  const std::vector<int32_t> crossed =
      DrawGrid({.side = SIDE, .costs = {5, 10, 15, 20}, .impassable = 14, .diagonal = 5, .crossing = 4}, seas);
  const auto isSea = [&seas](int32_t id) { return std::find(seas.begin(), seas.end(), id) != seas.end(); };
  const auto pick = [this](const std::vector<int32_t>& ids)
  { return ids[static_cast<size_t>(Next(static_cast<int32_t>(ids.size())))]; };
  CTerrain calm("calm", 0);
  CTerrain rough("rough", 1);
  std::vector<int32_t> ports;
  std::vector<int32_t> lands;
  MakePorts(SIDE * SIDE, isSea, ports, lands,
            [&](int32_t sea) { Template(sea).SetTerrain(Next(2) == 0 ? &calm : &rough); });
  for (const int32_t id : lands)
    Province(id).SetOwner(m_Own);
  // Ports of the neutral, which the fleets may lie in only while it is their country's vassal.
  for (size_t n = 1; n < ports.size(); n += 3)
    Province(ports[n]).SetController(m_Neutral);
  // Half the lands without a port, which may come to hold straits, are the enemy's.
  for (size_t n = 0; n < lands.size(); n += 2)
    if (!Province(lands[n]).HasPort())
      Province(lands[n]).SetController(m_Enemy);
  COwnerArea::BuildAllAreas();
  m_Map->RebuildSearchGraph();
  ASSERT_GT(ports.size(), 8u);
  // In the limited war the neutral's waters are closed, and a fleet in a port beside them leaves only a port it
  // may not lie in.
  StartWar(m_Neutral, m_Own)->SetDefensiveLimited(true);
  const int32_t closedPort = ports.front();
  const int32_t closedWaters = Template(closedPort).GetLinkedProvinceId();
  Province(closedWaters).SetOwner(m_Neutral);
  Province(closedWaters).SetController(m_Neutral);
  std::vector<int32_t> openSeas = seas;
  openSeas.erase(std::find(openSeas.begin(), openSeas.end(), closedWaters));
  // Zones pass between controllers whose ground is hostile to no one (the neutral comes to own some, which the
  // war closes); the enemy's waters come with its ships below.
  const CCountryTag holders[] = {m_Own, m_Own, CCountryTag(), m_Neutral};
  std::vector<std::unique_ptr<CNavy>> fleets;
  for (const int32_t at : {seas.front(), seas.back(), closedPort, ports.back()})
  {
    fleets.push_back(std::make_unique<CNavy>(m_Own));
    fleets.back()->MoveTo(&Province(at));
    GiveFullStrength(*fleets.back());
  }
  // In the third quarter enemy fleets hold crossings; in the last, enemy ships lie in waters of the enemy's, which
  // cost more where the fleets see them: a search that passes either is not kept.
  CCurrentGameState::GetInstance()->SetFogOfWar(true);
  std::vector<std::unique_ptr<CUnit>> enemies;
  std::vector<std::unique_ptr<CUnit>> watched;
  const auto sendEnemies = [&](int32_t round)
  {
    if (round == 8)
      enemies = EnemyFleetsOnCrossings(crossed);
    if (round != 12)
      return;
    enemies.clear();
    // Those waters stay the enemy's.
    for (int32_t n = 0; n < 12; ++n)
    {
      const int32_t at = pick(openSeas);
      openSeas.erase(std::find(openSeas.begin(), openSeas.end(), at));
      Province(at).SetController(m_Enemy);
      watched.push_back(std::make_unique<CUnit>(CUnit::KIND_NAVY, m_Enemy));
      watched.back()->MoveTo(&Province(at));
    }
  };
  // Each fleet follows four targets, each with its own kept route; a third of them the neutral's ports.
  struct SFollow
  {
    CNavy* fleet = nullptr;
    int32_t target = 0;
    CKeptFleetRoute kept;
    bool found = false;
    std::vector<int32_t> route;
  };
  std::vector<SFollow> follows(fleets.size() * 4);
  for (size_t n = 0; n < follows.size(); ++n)
  {
    follows[n].fleet = fleets[n % fleets.size()].get();
    follows[n].target = n % 3 == 1 ? ports[1 + 3 * (n % (ports.size() / 3))] : n % 3 == 0 ? pick(ports) : pick(seas);
  }

  const std::vector<std::pair<std::string, std::function<void()>>> changes = {
      {"nothing", [] {}},
      {"zones change controllers and owners",
       [&]
       {
         for (int32_t n = 0; n < 8; ++n)
           Province(pick(openSeas)).SetController(holders[Next(3)]);
         for (int32_t n = 0; n < 8; ++n)
           Province(pick(openSeas)).SetOwner(holders[Next(4)]);
       }},
      {"straits move",
       [&]
       {
         for (int32_t n = 0; n < 4; ++n)
           Province(pick(seas)).SetStraitLandProvince(Next(3) == 0 ? 0 : pick(lands));
       }},
      {"enemy fleets on the crossings fall back and turn",
       [&]
       {
         for (auto& ship : enemies)
           ship->SetRetreating(!ship->IsRetreating());
       }},
      {"the fleets see the enemy's ships or lose sight of them",
       [&]
       {
         for (auto& ship : watched)
         {
           CProvince& waters = *ship->GetLocation();
           waters.SetIntelLevel(m_Own, waters.GetIntelLevel(m_Own) >= 2 ? 0 : 3);
         }
       }},
      {"the limited war ends or starts",
       [&]
       {
         if (m_Own.GetCountry()->GetRelation(m_Neutral).GetWar() != nullptr)
           EndWar(m_Own, m_Neutral);
         else
           StartWar(m_Neutral, m_Own)->SetDefensiveLimited(true);
       }},
      {"ports lose and rebuild their bases",
       [&]
       {
         const int32_t other = ports[1 + static_cast<size_t>(Next(static_cast<int32_t>(ports.size()) - 1))];
         for (const int32_t id : {closedPort, other})
           Province(id).SetNavalBaseLevel(Province(id).GetNavalBaseLevel() < CFixedPoint(1) ? CFixedPoint(1)
                                                                                          : CFixedPoint());
       }},
      {"the neutral becomes a vassal or free",
       [&]
       {
         CCountry& neutral = *m_Neutral.GetCountry();
         neutral.SetOverlord(neutral.GetOverlord() == m_Own ? CCountryTag() : m_Own);
       }},
      {"the fleets' terrain modifiers change",
       [&]
       {
         for (auto& fleet : fleets)
           fleet->SetTerrainMovementModifier(Next(2), CFixedPoint::FromRaw(Next(3) * 400 - 400));
       }},
      {"fleets sail and targets move",
       [&]
       {
         // The fleet in the closed port stays.
         fleets[static_cast<size_t>(Next(3) * 3 / 2)]->MoveTo(&Province(Next(3) == 0 ? pick(ports) : pick(seas)));
         follows[static_cast<size_t>(Next(static_cast<int32_t>(follows.size())))].target =
             Next(2) == 0 ? pick(ports) : pick(seas);
       }},
  };
  std::vector<int32_t> altered(changes.size(), 0);
  int32_t kept = 0;
  for (int32_t round = 0; round < 16; ++round)
  {
    sendEnemies(round);
    for (size_t change = 0; change < changes.size(); ++change)
    {
      changes[change].second();
      for (SFollow& follow : follows)
      {
        const int32_t from = follow.fleet->GetLocation()->GetId();
        bool found = false;
        const std::vector<int32_t> searched = Route(CPathFind(), *follow.fleet, from, follow.target, &found);
        const bool keptFound = follow.kept.FindPath(*follow.fleet, &Province(from), &Province(follow.target));
        ASSERT_EQ(keptFound, found) << changes[change].first << ", round " << round;
        ASSERT_EQ(follow.kept.GetRoute(), searched) << changes[change].first << ", round " << round;
        kept += follow.kept.WasKept();
        altered[change] += found != follow.found || searched != follow.route;
        follow.found = found;
        follow.route = searched;
      }
    }
  }
  for (size_t change = 1; change < changes.size(); ++change)
    EXPECT_GT(altered[change], 0) << changes[change].first;
  EXPECT_GT(kept, 100);
}

// The plain unit and the base policy's rules are answered inline from the map's flat arrays: controllers,
// terrains and fleets on crossings that change between searches must give the routes of the search as
// written down.
TEST_F(PathMapTest, PlainUnitsFollowChangesOfControllersTerrainsAndFleets)
{
  constexpr int32_t SIDE = 10;
  m_Seed = 7;
  const std::vector<int32_t> crossed =
      DrawGrid({.side = SIDE, .costs = {5, 10, 10, 15, 20}, .impassable = 15, .crossing = 5});
  auto id = [](int32_t x, int32_t y) { return GridId(SIDE, x, y); };
  // Terrain 3 lies beyond the modifiers the units were given; some provinces have none.
  std::vector<std::unique_ptr<CTerrain>> terrains;
  for (int32_t index = 0; index < 4; ++index)
    terrains.push_back(std::make_unique<CTerrain>("terrain" + std::to_string(index), index));
  auto shuffleTerrains = [&]
  {
    for (int32_t province = 1; province <= SIDE * SIDE; ++province)
    {
      const int32_t pick = Next(5);
      Template(province).SetTerrain(pick < 4 ? terrains[static_cast<size_t>(pick)].get() : nullptr);
    }
    m_Map->RebuildSearchGraph();
  };
  const CCountryTag tags[] = {m_Own, m_Own, m_Own, m_Enemy, m_Neutral, m_Rebels};
  auto shuffleControllers = [&]
  {
    for (int32_t n = 0; n < 25; ++n)
      Province(1 + Next(SIDE * SIDE)).SetController(tags[Next(6)]);
  };

  std::vector<std::unique_ptr<CUnit>> armies;
  auto army = [&](const CCountryTag& owner, int32_t at)
  {
    armies.push_back(std::make_unique<CUnit>(CUnit::KIND_ARMY, owner));
    armies.back()->MoveTo(&Province(at));
    GiveFullStrength(*armies.back());
    armies.back()->SetTerrainMovementModifier(0, Fixed(0.25));
    armies.back()->SetTerrainMovementModifier(1, Fixed(-0.5));
    armies.back()->SetTerrainMovementModifier(2, Fixed(0.333));
    return armies.back().get();
  };
  army(m_Own, id(0, 0));
  army(m_Own, id(9, 9))->SetShatterThreshold(Fixed(1.5));
  army(m_Rebels, id(4, 4));
  CUnit* hungry = army(m_Own, id(3, 7));
  hungry->SetSupplyConsumption(CFixedPoint(1));
  hungry->SetSupplies(CFixedPoint());
  army(m_Enemy, id(2, 2));
  // Enemy fleets that close the crossings through their waters.
  std::vector<std::unique_ptr<CUnit>> fleets = EnemyFleetsOnCrossings(crossed);

  const CPathFind base;
  const CSafePathFind safe;
  const CVerySafePathFind verySafe;
  const CPlannedPathFind planned;
  const CSafeNavalPathFind naval;
  const CPathFind* policies[] = {&base, &safe, &verySafe, &planned, &naval};
  int32_t found = 0;
  for (int32_t round = 0; round < 8; ++round)
  {
    shuffleControllers();
    if (round % 2 == 0)
      shuffleTerrains();
    // An army stands in ground of its location's controller; move each into a province of a new one.
    for (auto& unit : armies)
      unit->MoveTo(&Province(1 + Next(SIDE * SIDE)));
    // A block of foreign ground with armies, some held back from enemies, in it.
    const int32_t bx = Next(SIDE - 2);
    const int32_t by = Next(SIDE - 2);
    for (int32_t dy = 0; dy < 3; ++dy)
      for (int32_t dx = 0; dx < 3; ++dx)
        Province(id(bx + dx, by + dy)).SetController(tags[3 + round % 3]);
    armies[0]->MoveTo(&Province(id(bx, by)));
    armies[1]->MoveTo(&Province(id(bx + 1, by + 1)));
    armies[3]->MoveTo(&Province(id(bx + 2, by + 2)));
    // The fleets sail on: crossings open and close.
    for (auto& ship : fleets)
      ship->MoveTo(&Province(crossed[Next(static_cast<int32_t>(crossed.size()))]));
    if (round == 5)
      fleets.pop_back();
    for (int32_t province = 0; province <= SIDE * SIDE; ++province)
    {
      ASSERT_EQ(m_Map->GetControllerIndices()[static_cast<size_t>(province)],
                Province(province).GetController().GetIndex());
      ASSERT_EQ(m_Map->GetUnitCounts()[static_cast<size_t>(province)], Province(province).GetNumberOfUnits());
    }
    for (int32_t n = 0; n < 12; ++n)
    {
      const CUnit& unit = *armies[Next(static_cast<int32_t>(armies.size()))];
      const int32_t from = unit.GetLocation()->GetId();
      // Mostly a target the army may enter: one of its location's controller.
      int32_t to = 1 + Next(SIDE * SIDE);
      for (int32_t tries = 0; tries < 40 && !(Province(to).GetController() == Province(from).GetController());
           ++tries)
        to = 1 + Next(SIDE * SIDE);
      for (const CPathFind* policy : policies)
      {
        bool ok = false;
        Route(*policy, unit, from, to, &ok);
        found += ok;
      }
    }
  }
  EXPECT_GT(found, 60);
}
} // namespace
