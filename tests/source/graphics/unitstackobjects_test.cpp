// The shields and counter stacks the province manager makes for the provinces' unit stacks on the sample map:
// made for the units already standing when the map's objects are built, hung under the province's object, and
// given back with the manager.
#include "graphics/unitstackobjects.h"

#include "graphics/counter.h"
#include "graphics/provincegraphics.h"
#include "graphics/shield.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "source/graphics/samplemap.h"
#include "state/idcounters.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// The army stands here first and later moves to id EASTGATE + 1 = 7, so the sample map must hold
// both provinces.
constexpr int32_t EASTGATE = 6;

class UnitStackObjectsTest : public SampleMapTest
{
};
} // namespace

// The army is placed before the manager exists, so its shield has to come from building the world
// and not from a later move.
TEST_F(UnitStackObjectsTest, TheManagerHangsAShieldUnderTheProvinceOfEveryUnitStandingThere)
{
  CMap* map = LoadSampleMap();
  ASSERT_NE(map, nullptr);
  const CCountryTag owner = CCountryDataBase::GetInstance()->AddCountry("ABC")->GetCountryTag();
  CArmy army(owner);
  army.RegisterId(NewUnitId());
  army.SetLocation(map->GetProvince(EASTGATE));
  CProvinceTemplate& eastgate = *map->GetTemplate(EASTGATE);
  EXPECT_EQ(eastgate.GetUnitStacks(), nullptr) << "no record before the map's objects";
  {
    // The inner block bounds the manager's life: it is destroyed at the closing brace, while the
    // map and the army live on for the last checks.
    CProvinceManager manager(m_Graphics.get(), map, Layers());
    manager.CreateWorld(nullptr);
    ASSERT_NE(eastgate.GetUnitStacks(), nullptr);
    const CProvinceUnitStacks& stacks = *eastgate.GetUnitStacks();
    CUnitStackObjects& objects = manager.GetUnitStackObjects();
    EXPECT_EQ(objects.GetCount(), 2u) << "one shield and the idle units' counter stack";

    CGraphicalObject* provinceObject = &manager.Get(EASTGATE)->GetProvinceObject();
    // A cast of null gives null, so the assertion after it catches both a slot without an object
    // and an object of another type.
    auto* shield = dynamic_cast<CShield3dObject*>(objects.FindSceneObject(stacks.GetSlotShield(0, 0)));
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->GetParent(), provinceObject);
    EXPECT_EQ(shield->GetTag(), owner);
    EXPECT_TRUE(shield->IsBillboard());
    EXPECT_EQ(shield->GetFrame(), 1) << "not retreating";
    EXPECT_FLOAT_EQ(shield->GetWidth(), 1.0f);
    EXPECT_FLOAT_EQ(shield->GetHeight(), 0.7f);
    // Row 3 of the matrix holds the translation. The shield keeps the stack's x and stands 5.5
    // higher and 1 further along z.
    const SStackVector at = stacks.GetStackPosition(0);
    const Matrix4& placed = shield->GetLocalMatrix();
    EXPECT_FLOAT_EQ(placed.m[3][0], at.x);
    EXPECT_FLOAT_EQ(placed.m[3][1], at.height + 5.5f);
    EXPECT_FLOAT_EQ(placed.m[3][2], at.z + 1.0f);

    auto* counters = dynamic_cast<CCounterStack*>(objects.FindSceneObject(stacks.GetCounterStackObject(0)));
    ASSERT_NE(counters, nullptr);
    EXPECT_EQ(counters->GetParent(), provinceObject);
    EXPECT_TRUE(counters->IsEmpty()) << "the entry's own stacks draw the counters";

    // The count goes from 2 to 3: Eastgate keeps its counter stack, and province 7 gains a shield
    // and a counter stack.
    army.SetLocation(map->GetProvince(EASTGATE + 1));
    EXPECT_EQ(objects.GetCount(), 3u) << "the shield went with the army, the counter stack stays";
    // The slot is read afresh here, and the pointer taken before the move is not used again.
    EXPECT_EQ(objects.FindSceneObject(stacks.GetSlotShield(0, 0)), nullptr);
  }
  EXPECT_EQ(eastgate.GetUnitStacks(), nullptr) << "the manager's objects went with it";
  // With the manager gone, a move back must still work without any stack record. Nothing is
  // expected of it beyond finishing.
  army.SetLocation(map->GetProvince(EASTGATE));
}
