// Front-line geometry on small hand-made maps: the chains along the plan's provinces and their hostile neighbours,
// reversing and joining chains, the path's points, smoothing, corner cutting and the ribbon; and the renderer's
// meshes of units on the sample map.
#include "graphics/frontline.h"

#include "ai/aiunit.h"
#include "country/country.h"
#include "gfx/primitivescontainer.h"
#include "graphics/frontlinerenderer.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "script/id.h"
#include "source/graphics/samplemap.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "unit/unit.h"
#include "unit/unitplan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace
{
// Provinces by id with their neighbours in stored order; the hostile ones; centres at (10 × id, id).
struct SSmallMap
{
  std::map<int32_t, std::vector<int32_t>> neighbours;
  std::set<int32_t> hostile;

  SFrontLineMap Map() const
  {
    SFrontLineMap map;
    map.neighbours = [this](int32_t id)
    {
      const auto found = neighbours.find(id);
      return found != neighbours.end() ? found->second : std::vector<int32_t>();
    };
    map.adjacent = [this](int32_t from, int32_t to)
    {
      const auto found = neighbours.find(from);
      return found != neighbours.end() &&
             std::find(found->second.begin(), found->second.end(), to) != found->second.end();
    };
    map.hostile = [this](int32_t id) { return hostile.count(id) != 0; };
    return map;
  }
};

Vector2 Centre(int32_t id) { return {10.0f * static_cast<float>(id), static_cast<float>(id)}; }
Vector2 Mid(int32_t a, int32_t b) { return {(Centre(a).x + Centre(b).x) / 2, (Centre(a).y + Centre(b).y) / 2}; }

void ExpectPoints(const std::vector<Vector2>& actual, const std::vector<Vector2>& expected)
{
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i)
  {
    EXPECT_NEAR(actual[i].x, expected[i].x, 1e-4f) << i;
    EXPECT_NEAR(actual[i].y, expected[i].y, 1e-4f) << i;
  }
}
} // namespace

// No hostile land gives no chain; one hostile neighbour one point; two that touch one chain of one province;
// two provinces sharing an enemy one chain that passes through it once.
TEST(FrontLineTest, TheChainsRunThroughTheHostileNeighboursOfThePlansProvincesInOrder)
{
  SSmallMap quiet;
  quiet.neighbours = {{1, {2, 3}}, {2, {1}}, {3, {1}}};
  EXPECT_TRUE(BuildFrontChains({1}, quiet.Map()).empty()) << "neighbours that are not hostile";

  SSmallMap lone;
  lone.neighbours = {{1, {10}}, {10, {1}}};
  lone.hostile = {10};
  std::vector<FrontChain> chains = BuildFrontChains({1}, lone.Map());
  ASSERT_EQ(chains.size(), 1u);
  EXPECT_EQ(FrontPathPoints(chains[0], Centre).size(), 1u) << "one point: too few for a mesh";

  SSmallMap pair;
  pair.neighbours = {{1, {10, 11}}, {10, {1, 11}}, {11, {1, 10}}};
  pair.hostile = {10, 11};
  chains = BuildFrontChains({1}, pair.Map());
  ASSERT_EQ(chains.size(), 1u);
  EXPECT_EQ(chains[0].provinces, std::vector<int32_t>({1}));
  EXPECT_EQ(chains[0].enemies, std::vector<int32_t>({10, 11}));
  EXPECT_EQ(chains[0].starts, std::vector<int32_t>({1, 2}));
  std::vector<Vector2> points = FrontPathPoints(chains[0], Centre);
  ExpectPoints(points, {Mid(1, 10), Mid(1, 11)});
  const std::vector<Vector2> unsmoothed = points;
  SmoothFrontPath(points);
  ExpectPoints(points, unsmoothed);
  ExpectPoints(SubdivideFrontPath(points), unsmoothed);

  SSmallMap shared;
  shared.neighbours = {{1, {9, 10, 2}}, {2, {1, 10}}, {9, {1, 10}}, {10, {9, 1, 2}}};
  shared.hostile = {9, 10};
  chains = BuildFrontChains({1, 2}, shared.Map());
  ASSERT_EQ(chains.size(), 1u);
  EXPECT_EQ(chains[0].provinces, std::vector<int32_t>({1, 2}));
  EXPECT_EQ(chains[0].enemies, std::vector<int32_t>({9, 10}));
  EXPECT_EQ(chains[0].starts, std::vector<int32_t>({1, 2, 2}));
  ExpectPoints(FrontPathPoints(chains[0], Centre), {Mid(1, 9), Mid(1, 10), Mid(2, 10)});

  chains[0].Reverse();
  EXPECT_EQ(chains[0].provinces, std::vector<int32_t>({2, 1}));
  EXPECT_EQ(chains[0].enemies, std::vector<int32_t>({10, 9}));
  EXPECT_EQ(chains[0].starts, std::vector<int32_t>({1, 1, 2}));
}

// A chain whose last province starts the other, with touching enemies there, takes the other in: the junction
// province once, the other's starts moved past this chain's enemies; the emptied chain goes.
TEST(FrontLineTest, ChainsThatMeetAreJoinedIntoOne)
{
  SSmallMap map;
  map.neighbours = {{1, {2}}, {2, {1, 3}}, {3, {2}}, {11, {12}}, {12, {11}}};
  std::vector<FrontChain> chains(2);
  chains[0] = {{1, 2}, {1, 1, 2}, {10, 11}};
  chains[1] = {{2, 3}, {1, 1, 2}, {12, 13}};
  EXPECT_TRUE(MergeFrontChains(chains, map.Map()));
  ASSERT_EQ(chains.size(), 1u);
  EXPECT_EQ(chains[0].provinces, std::vector<int32_t>({1, 2, 3}));
  EXPECT_EQ(chains[0].enemies, std::vector<int32_t>({10, 11, 12, 13}));
  EXPECT_EQ(chains[0].starts, std::vector<int32_t>({1, 1, 3, 4}));
  EXPECT_FALSE(MergeFrontChains(chains, map.Map())) << "nothing left to join";

  // Neighbouring last provinces that share their last enemy: the other turned round, the shared enemy once.
  std::vector<FrontChain> sharing(2);
  sharing[0] = {{1}, {1, 1}, {10}};
  sharing[1] = {{2}, {1, 2}, {11, 10}};
  EXPECT_TRUE(MergeFrontChains(sharing, map.Map()));
  ASSERT_EQ(sharing.size(), 1u);
  EXPECT_EQ(sharing[0].provinces, std::vector<int32_t>({1, 2}));
  EXPECT_EQ(sharing[0].enemies, std::vector<int32_t>({10, 11}));
}

// Smoothing moves only the points with two neighbours on either side, into their corners, at strength 1 and then
// 0.5; corner cutting keeps the ends and cuts each inner point in two at a quarter towards its neighbours.
TEST(FrontLineTest, SmoothingMovesTheInnerPointsIntoTheirCornersAndCuttingDoublesThem)
{
  std::vector<Vector2> zigzag = {{0, 0}, {1, 0}, {2, 1}, {3, 0}, {4, 0}};
  SmoothFrontPath(zigzag);
  // Pass one: (2, 1 - √2); pass two half the turn of the new corner back.
  const float first = 1.0f - std::sqrt(2.0f);
  const float length = std::sqrt(1.0f + first * first);
  ExpectPoints(zigzag, {{0, 0}, {1, 0}, {2, first + 0.5f * (-2.0f * first / length)}, {3, 0}, {4, 0}});
  std::vector<Vector2> four = {{0, 0}, {1, 0}, {2, 1}, {3, 0}};
  SmoothFrontPath(four);
  ExpectPoints(four, {{0, 0}, {1, 0}, {2, 1}, {3, 0}});

  ExpectPoints(SubdivideFrontPath({{0, 0}, {4, 0}, {4, 4}}), {{0, 0}, {3, 0}, {4, 1}, {4, 4}});
}

// The ribbon: a vertex either side of each point, 3 map pixels out along the normal, the distance along the path
// in u and the edge in v; two triangles a segment.
TEST(FrontLineTest, TheRibbonLiesThreePixelsEitherSideWithTheDistanceAlongIt)
{
  std::vector<SFrontVertex> vertices;
  std::vector<uint16_t> indices;
  BuildFrontRibbon({{0, 0}, {10, 0}, {10, 10}}, vertices, indices);
  ASSERT_EQ(vertices.size(), 6u);
  const float corner = 3.0f / std::sqrt(2.0f);
  const SFrontVertex expected[] = {{0, -3, 0, 0},   {0, 3, 0, 1},    {10 + corner, -corner, 10, 0},
                                   {10 - corner, corner, 10, 1}, {13, 10, 20, 0}, {7, 10, 20, 1}};
  for (size_t i = 0; i < vertices.size(); ++i)
  {
    EXPECT_NEAR(vertices[i].x, expected[i].x, 1e-4f) << i;
    EXPECT_NEAR(vertices[i].y, expected[i].y, 1e-4f) << i;
    EXPECT_EQ(vertices[i].u, expected[i].u) << i;
    EXPECT_EQ(vertices[i].v, expected[i].v) << i;
  }
  EXPECT_EQ(indices, std::vector<uint16_t>({0, 1, 2, 1, 3, 2, 2, 3, 4, 3, 5, 4}));
}

namespace
{
// The sample world's map in the game state, with the west and the east as its countries.
class FrontLineRendererTest : public SampleMapTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(SampleMapTest::SetUp());
    CCountryDataBase* countries = CCountryDataBase::GetInstance();
    m_West = countries->AddCountry("WMA");
    m_East = countries->AddCountry("EGT");
    CCurrentGameState* state = CCurrentGameState::GetInstance();
    state->SetCountries(*countries);
    m_Map = LoadSampleMap();
    ASSERT_NE(m_Map, nullptr);
    state->SetProvinces(*m_Map);
    // Units are found by id, as in a game.
    m_Registry = IdRegistry::IsInitialized();
    IdRegistry::SetIdBase(1, 0);
  }
  void TearDown() override
  {
    if (!m_Registry)
      IdRegistry::Shutdown();
    SampleMapTest::TearDown();
  }
  // Every land province the west's but the neighbours of the one given, which the east holds.
  static void Border(CMap& map, int32_t centre, const CCountryTag& west, const CCountryTag& east)
  {
    const CProvince* middle = CCurrentGameState::GetInstance()->GetProvince(centre);
    for (int32_t id = 1; id < map.GetProvinceCount(); ++id)
      if (CProvince* province = CCurrentGameState::GetInstance()->GetProvince(id))
        province->SetController(middle->GetTemplate()->IsAdjacentTo(id) ? east : west);
  }

  bool m_Registry = false;
  CCountry* m_West = nullptr;
  CCountry* m_East = nullptr;
  CMap* m_Map = nullptr;
};
} // namespace

// A western division whose plan holds a province bordered by the east gets a mesh a path, as a ribbon of two
// vertices a point; building again replaces them, removing or deselecting the unit takes them away, and a unit
// selected under its own agent keeps them.
TEST_F(FrontLineRendererTest, AUnitsFrontBordersTheHostileLandOfItsPlanAndGoesWithTheUnit)
{
  CFrontLineRenderer renderer;
  renderer.Init(m_Graphics.get());
  CArmy division(m_West->GetCountryTag());
  division.RegisterId(NewUnitId());
  // A land province with at least two land neighbours that touch each other.
  int32_t centre = 0;
  for (int32_t id = 1; centre == 0 && id < m_Map->GetProvinceCount(); ++id)
  {
    const CProvince* province = CCurrentGameState::GetInstance()->GetProvince(id);
    if (province == nullptr || !province->GetTemplate()->IsLand())
      continue;
    Border(*m_Map, id, m_West->GetCountryTag(), m_East->GetCountryTag());
    division.GetPlan().SetOpsAreaFromIds({id});
    renderer.BuildFrontLine(division);
    if (renderer.GetMeshCount(division) > 0)
      centre = id;
  }
  ASSERT_NE(centre, 0) << "the sample map has a province with two touching land neighbours";
  const int32_t meshes = renderer.GetMeshCount();
  const CPrimitivesContainer* mesh = renderer.GetMesh(0);
  ASSERT_NE(mesh, nullptr);
  EXPECT_GE(mesh->GetVertexCount(), 4);
  EXPECT_EQ(mesh->GetIndexCount(), 3 * (mesh->GetVertexCount() - 2)) << "two triangles a segment";
  renderer.BuildFrontLine(division);
  EXPECT_EQ(renderer.GetMeshCount(), meshes) << "rebuilt, not added";

  // Held by the west itself, the neighbours make no front.
  Border(*m_Map, centre, m_West->GetCountryTag(), m_West->GetCountryTag());
  renderer.BuildFrontLine(division);
  EXPECT_EQ(renderer.GetMeshCount(division), 0);
  Border(*m_Map, centre, m_West->GetCountryTag(), m_East->GetCountryTag());

  CArmy other(m_West->GetCountryTag());
  other.RegisterId(NewUnitId());
  other.GetPlan().SetOpsAreaFromIds({centre});
  renderer.BuildFrontLine(division);
  renderer.BuildFrontLine(other);
  ASSERT_EQ(renderer.GetMeshCount(), 2 * meshes);
  renderer.RemoveUnit(division);
  EXPECT_EQ(renderer.GetMeshCount(division), 0);
  EXPECT_EQ(renderer.GetMeshCount(other), meshes);

  renderer.BuildFrontLine(division);
  CAIUnit agent(m_West->GetCountryTag());
  division.SetAIUnit(&agent);
  division.SetSelected(true);
  renderer.PruneUnits();
  EXPECT_EQ(renderer.GetMeshCount(division), meshes) << "selected under its agent";
  EXPECT_EQ(renderer.GetMeshCount(other), 0) << "neither selected nor under an agent";
  division.SetSelected(false);
  renderer.PruneUnits();
  EXPECT_EQ(renderer.GetMeshCount(), 0);
  division.SetAIUnit(nullptr);
}
