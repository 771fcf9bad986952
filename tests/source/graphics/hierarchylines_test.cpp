// The chain-of-command lines: one line's quad (its width by the unit's size marks, across the wrap the short way,
// the texture repeats along it), the colours by the distance below the selected unit, and the lines of a small
// hierarchy on the sample map, rebuilt only when a unit under the selected one moved or the hierarchy changed.
#include "graphics/hierarchylines.h"

#include "country/country.h"
#include "ingame/mapcamera.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "script/id.h"
#include "source/graphics/samplemap.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
// Half the width, across the line from its first vertex to its second.
float HalfWidth(const std::vector<SHierarchyVertex>& vertices)
{
  return std::hypot(vertices[1].x - vertices[0].x, vertices[1].y - vertices[0].y) / 2.0f;
}
} // namespace

TEST(HierarchyLineTest, ALinesWidthFollowsTheSizeMarksAndItTakesTheShortWayAcrossTheWrap)
{
  struct SCase
  {
    const char* what;
    float x1, y1, x2, y2;
    int32_t echelon;
    float halfWidth;
    float startX, endX;
    float repeats;
  } const cases[] = {
      {"a division without marks", 0, 0, 10, 0, 0, 0.2f, 0, 10, 5.0f},
      {"an army of three marks", 0, 0, 0, 16, 3, 0.8f, 0, 0, 2.0f},
      {"east across the seam", 990, 0, 10, 0, 0, 0.2f, -10, 10, 10.0f},
      {"west across the seam", 10, 0, 990, 0, 0, 0.2f, 10, -10, 10.0f},
  };
  for (const SCase& c : cases)
  {
    std::vector<SHierarchyVertex> vertices;
    std::vector<uint16_t> indices;
    AddHierarchyLine(c.x1, c.y1, c.x2, c.y2, c.echelon, true, 0xFF112233u, 500.0f, vertices, indices);
    ASSERT_EQ(vertices.size(), 4u) << c.what;
    EXPECT_NEAR(HalfWidth(vertices), c.halfWidth, 1e-5f) << c.what;
    EXPECT_NEAR((vertices[0].x + vertices[1].x) / 2, c.startX, 1e-4f) << c.what;
    EXPECT_NEAR((vertices[2].x + vertices[3].x) / 2, c.endX, 1e-4f) << c.what;
    EXPECT_EQ(vertices[0].v, 0.0f);
    EXPECT_NEAR(vertices[3].v, c.repeats, 1e-4f) << c.what << ": length / (2 x half width) x 0.2";
    EXPECT_EQ(vertices[0].u, 0.0f);
    EXPECT_EQ(vertices[1].u, 1.0f);
    EXPECT_EQ(vertices[2].colour, 0xFF112233u);
    EXPECT_EQ(vertices[2].w, 1.0f);
    EXPECT_EQ(indices, (std::vector<uint16_t>{0, 1, 2, 1, 3, 2}));
  }
  std::vector<SHierarchyVertex> vertices;
  std::vector<uint16_t> indices(6);
  vertices.resize(4);
  AddHierarchyLine(0, 0, 5, 5, 1, false, 0, 500.0f, vertices, indices);
  EXPECT_EQ(vertices[4].w, 0.0f) << "outside the range";
  EXPECT_EQ(std::vector<uint16_t>(indices.begin() + 6, indices.end()), (std::vector<uint16_t>{4, 5, 6, 5, 7, 6}))
      << "the second line's indices start at its own vertices";
}

namespace
{
class HierarchyLinesTest : public SampleMapTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(SampleMapTest::SetUp());
    CCountryDataBase* countries = CCountryDataBase::GetInstance();
    m_Owner = countries->AddCountry("WMA");
    CCurrentGameState* state = CCurrentGameState::GetInstance();
    state->SetCountries(*countries);
    m_Map = LoadSampleMap();
    ASSERT_NE(m_Map, nullptr);
    state->SetProvinces(*m_Map);
    m_Registry = IdRegistry::IsInitialized();
    IdRegistry::SetIdBase(1, 0);
    for (int32_t id = 1; id < m_Map->GetProvinceCount() && m_Land.size() < 3; ++id)
      if (CProvince* province = state->GetProvince(id); province != nullptr && province->GetTemplate()->IsLand())
        m_Land.push_back(province);
    ASSERT_EQ(m_Land.size(), 3u);
  }
  void TearDown() override
  {
    // Below first, while their provinces stand.
    for (auto unit = m_Units.rbegin(); unit != m_Units.rend(); ++unit)
      (*unit)->SetParent(nullptr);
    while (!m_Units.empty())
      m_Units.pop_back();
    if (!m_Registry)
      IdRegistry::Shutdown();
    SampleMapTest::TearDown();
  }
  CArmy& Unit(CUnit::EKind kind, CProvince* at, CUnit* parent)
  {
    m_Units.push_back(std::make_unique<CArmy>(m_Owner->GetCountryTag(), kind));
    CArmy& unit = *m_Units.back();
    unit.RegisterId(NewUnitId());
    unit.SetLocation(at);
    if (parent != nullptr)
      unit.SetParent(parent);
    return unit;
  }

  bool m_Registry = false;
  CCountry* m_Owner = nullptr;
  CMap* m_Map = nullptr;
  std::vector<CProvince*> m_Land;
  std::vector<std::unique_ptr<CArmy>> m_Units;
};
} // namespace

// Every land unit from the selected one down draws a line to a commander in another province, coloured by how far
// below the selected unit it stands; one beside its commander draws none. Frames without a change build nothing.
TEST_F(HierarchyLinesTest, TheSelectedUnitsChainOfCommandIsDrawnAndRebuiltOnlyWhenItChanged)
{
  CArmy& theatre = Unit(CUnit::KIND_THEATRE, m_Land[0], nullptr);
  CArmy& army = Unit(CUnit::KIND_ARMY, m_Land[1], &theatre);
  CArmy& near = Unit(CUnit::KIND_DIVISION, m_Land[1], &army);
  CArmy& far = Unit(CUnit::KIND_DIVISION, m_Land[2], &army);
  ASSERT_EQ(far.GetParent(), &army);
  CHierarchyLines lines;
  lines.Update(nullptr, nullptr);
  EXPECT_FALSE(lines.IsShown());

  lines.Update(&theatre, nullptr);
  EXPECT_TRUE(lines.IsShown());
  EXPECT_EQ(lines.GetLineCount(), 2) << "the army to the theatre, the far division to the army";
  const int32_t builds = lines.GetBuildCount();
  lines.Update(&theatre, nullptr);
  EXPECT_EQ(lines.GetBuildCount(), builds) << "unchanged: not rebuilt";

  near.SetLocation(m_Land[2]);
  lines.Update(&theatre, nullptr);
  EXPECT_EQ(lines.GetBuildCount(), builds + 1) << "a unit below moved";
  EXPECT_EQ(lines.GetLineCount(), 3);

  // From the army down: the army's own line is green; its divisions are blue; from the theatre, pale blue.
  lines.Update(&army, nullptr);
  ASSERT_EQ(lines.GetLineCount(), 3);
  // An army without headquarters' brigades reaches no other province.
  ASSERT_TRUE(far.IsOutsideHQRange());
  EXPECT_EQ(GetHierarchyLineColour(army, far), 0xFF800000u) << "red outside the range";
  EXPECT_EQ(lines.GetVertices()[0].colour, GetHierarchyLineColour(army, army)) << "the selected unit's own line first";
  EXPECT_EQ(lines.GetVertices().back().w, 0.0f) << "the far division's line marked outside";

  for (CArmy* unit : {&army, &near, &far})
    unit->SetLocation(m_Land[0]);
  lines.Update(&army, nullptr);
  EXPECT_FALSE(lines.IsShown()) << "every unit beside its commander";
  EXPECT_EQ(lines.GetLineCount(), 0);
  // Beside their commanders, within range: coloured by the distance below the selected unit.
  ASSERT_FALSE(far.IsOutsideHQRange());
  EXPECT_EQ(GetHierarchyLineColour(army, army), 0xFF007800u);
  EXPECT_EQ(GetHierarchyLineColour(army, far), 0xFF1432C8u);
  EXPECT_EQ(GetHierarchyLineColour(theatre, far), 0xFF6464D2u);
  EXPECT_EQ(GetHierarchyLineColour(far, army), 0xFFC8C8C8u) << "above the selected unit";
}

// The scroll advances by the frame's seconds, but at least 0.2 a frame, and wraps at 100.
TEST_F(HierarchyLinesTest, TheScrollAdvancesAFifthAFrameAtLeastAndWrapsAtAHundred)
{
  CArmy& army = Unit(CUnit::KIND_ARMY, m_Land[0], nullptr);
  Unit(CUnit::KIND_DIVISION, m_Land[1], &army);
  CHierarchyLines lines;
  lines.Update(&army, nullptr);
  ASSERT_TRUE(lines.IsShown());
  const CMapCamera camera(nullptr);
  for (int32_t frame = 0; frame < 500; ++frame)
    lines.Render(camera, 1.0f / 60.0f, 1000);
  EXPECT_NEAR(lines.GetTime(), 100.0f, 0.01f);
  lines.Render(camera, 1.0f / 60.0f, 1000);
  EXPECT_NEAR(lines.GetTime(), 0.2f, 0.01f) << "wrapped";
  lines.Render(camera, 0.5f, 1000);
  EXPECT_NEAR(lines.GetTime(), 0.7f, 0.01f) << "a slow frame's own seconds";
}
