// The units' arrow lists on the sample map: kept by unit id, each arrow leaving its layer and its province's
// count when cleared, a dead unit's arrows cleared by the next clear of every unit, and all of them going with
// the province manager.
#include "graphics/unitarrows.h"

#include "country/country.h"
#include "graphics/provincemanager.h"
#include "graphics/unitarrow.h"
#include "scene/scene.h"
#include "script/id.h"
#include "source/graphics/samplemap.h"
#include "state/idcounters.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
constexpr int32_t EASTGATE = 6;

class UnitArrowListsTest : public SampleMapTest
{
protected:
  // A drawn arrow in the scene, registered with the province as the map's arrows are.
  CUnitArrow* Arrow(CScene& scene, CProvinceManager& manager)
  {
    const std::vector<Vector3> points{{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}};
    auto* arrow = new CUnitArrow(nullptr, nullptr, &scene, nullptr, points, false);
    scene.AddObject(arrow);
    manager.RegisterObject(EASTGATE, arrow);
    return arrow;
  }
};
} // namespace

TEST_F(UnitArrowListsTest, ClearedArrowsLeaveTheirLayerAndProvinceAndADeadUnitsGoAtTheNextClearOfAll)
{
  CMap* map = LoadSampleMap();
  ASSERT_NE(map, nullptr);
  const CCountryTag owner = CCountryDataBase::GetInstance()->AddCountry("ABC")->GetCountryTag();
  // Units are found by id, as in a game.
  const bool registry = IdRegistry::IsInitialized();
  IdRegistry::SetIdBase(1, 0);
  auto army = std::make_unique<CArmy>(owner);
  army->RegisterId(NewUnitId());
  auto living = std::make_unique<CArmy>(owner);
  CArmy& other = *living;
  other.RegisterId(NewUnitId());
  CScene layer;
  {
    CProvinceManager manager(m_Graphics.get(), map, Layers());
    manager.CreateWorld(nullptr);
    CUnitArrows& arrows = manager.GetUnitArrows();
    arrows.AddArrow(*army, Arrow(layer, manager));
    arrows.AddSupplyArrow(*army, Arrow(layer, manager));
    arrows.AddArrow(other, Arrow(layer, manager));
    arrows.AddArrow(other, nullptr);
    arrows.GetPathNodes(other) = {EASTGATE};
    ASSERT_EQ(layer.GetObjects().size(), 3u);
    EXPECT_EQ(manager.GetObjectCount(EASTGATE), 3);
    EXPECT_EQ(arrows.GetArrows(other).size(), 1u) << "null is no arrow";

    arrows.ClearArrows(*army);
    EXPECT_TRUE(arrows.GetArrows(*army).empty());
    EXPECT_EQ(arrows.GetSupplyArrows(*army).size(), 1u) << "the supply line stays";
    EXPECT_EQ(layer.GetObjects().size(), 2u);
    EXPECT_EQ(manager.GetObjectCount(EASTGATE), 2);

    // The unit dies with a path arrow: the clear of every unit finds it by id no more and takes it all the same.
    arrows.AddArrow(*army, Arrow(layer, manager));
    army.reset();
    arrows.ClearArrowsWhere([](const CUnit*) { return false; });
    EXPECT_EQ(layer.GetObjects().size(), 2u) << "the dead unit's path arrow went, the living one's stayed";
    EXPECT_EQ(arrows.GetArrows(other).size(), 1u);
    EXPECT_EQ(arrows.GetPathNodes(other), std::vector<int32_t>{EASTGATE});
    arrows.ClearArrowsWhere([&other](const CUnit* unit) { return unit == &other; });
    EXPECT_TRUE(arrows.GetArrows(other).empty());
    EXPECT_TRUE(arrows.GetPathNodes(other).empty()) << "its path nodes go with its arrows";
    arrows.ClearSupplyArrowsOfAll();
    EXPECT_TRUE(layer.GetObjects().empty());
    EXPECT_EQ(manager.GetObjectCount(EASTGATE), 0);

    arrows.AddSupplyArrow(other, Arrow(layer, manager));
    EXPECT_EQ(arrows.GetUnitCount(), 1);
  }
  EXPECT_TRUE(layer.GetObjects().empty()) << "the manager takes the arrows with it";
  living.reset();
  if (!registry)
    IdRegistry::Shutdown();
}
