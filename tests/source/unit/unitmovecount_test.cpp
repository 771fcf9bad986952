/*
 * Leads one division through a chain of changes and checks that the global count differs after
 * each of them. The cases depend on their order, since each starts from the province, way and
 * owner the previous one left.
 */
#include "unit/unitmovecount.h"

#include "country/country.h"
#include "province/province.h"
#include "source/unit/movementworld.h"
#include "unit/unit.h"

#include <functional>
#include <memory>
#include <vector>

namespace
{
using UnitMoveCountTest = MovementWorldTest;

// An answer kept under the count is asked again after each of these changes: each must move it.
TEST_F(UnitMoveCountTest, EveryChangeOfAUnitsProvinceOwnerOrWayMovesTheCount)
{
  CArmy& army = Division(1, {});
  // Held by pointer so that the last case can destroy it while it stands in province 5.
  auto gone = std::make_unique<CArmy>(CCountryTag::Find("AAA"));
  Held(*gone, "infantry_brigade");
  struct SCase
  {
    const char* name;
    std::function<void()> change;
  };
  const SCase cases[] = {
      {"placed in another province", [&] { army.SetLocation(Province(2)); }},
      {"moved", [&] { army.MoveTo(Province(1)); }},
      {"given a way", [&] { ASSERT_TRUE(army.SetPath({2}, true)); }},
      {"a way appended", [&] { ASSERT_TRUE(army.SetPath({3, 4, 5}, false)); }},
      {"an hour's steps taken",
       [&]
       {
         // The way is now 2, 3, 4, 5, and one hour carries the division through to 4.
         Hours(army, 1);
         ASSERT_EQ(army.GetLocation(), Province(4));
       }},
      {"halted", [&] { army.Halt(false); }},
      {"given a way starting where it stands", [&] { ASSERT_TRUE(army.SetPath({4, 5}, true)); }},
      {"its own province dropped from the way in an hour",
       [&]
       {
         // The way 4, 5 loses its first step without the division moving, and the count must
         // notice that too.
         Hours(army, 1);
         ASSERT_EQ(army.GetPath(), std::vector<int32_t>{5});
         ASSERT_EQ(army.GetLocation(), Province(4));
       }},
      {"given to another country", [&] { army.SetOwner(CCountryTag::Find("BBB")); }},
      {"taken off the map", [&] { army.RemoveFromMap(); }},
      {"another unit placed", [&] { gone->SetLocation(Province(5)); }},
      {"another unit ended where it stood", [&] { gone.reset(); }},
  };
  for (const SCase& c : cases)
  {
    const uint64_t before = CUnitMoveCount::Get();
    c.change();
    EXPECT_NE(CUnitMoveCount::Get(), before) << c.name;
  }
  // The destroyed unit must also have left its province's list.
  EXPECT_TRUE(Province(5)->GetUnits().IsEmpty());
}
} // namespace
