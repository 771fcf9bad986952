/*
 * Checks that a fleet's carriers receive their air groups from the slots of their ship model. The
 * test adds slots to a carrier model, builds a fleet in which only one ship should qualify, calls
 * CreateCarrierAirGroups once and inspects the units that appear as the fleet's children.
 * Ownership, base, location, registration and naming are all checked on the result.
 */
#include "unit/carrierairgroups.h"

#include "country/country.h"
#include "province/province.h"
#include "province/unitbaseprovince.h"
#include "source/unit/unitworld.h"
#include "support/scriptio.h"
#include "unit/model.h"
#include "unit/subunit.h"
#include "unit/unit.h"
#include "unit/unitbase.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
using CarrierAirGroupsTest = UnitWorldTest;

TEST_F(CarrierAirGroupsTest, EachAirGroupSlotOfACarriersModelBecomesAnAirGroupOnThatCarrierBelowTheFleet)
{
  CCountry& country = Country("AAA");
  // The slots go into model 1, the same number the flagship is given further down.
  CHistoricalModel& deck = *country.GetUnitTypeModels(Type("carrier").GetIndex())->GetModel(1);
  // Model 2 of the air group type exists (three naval models), model 7 does not.
  for (const char* text : {"id = cag level = 2", "id = gun_complex level = 0", "id = cag level = 7"})
  {
    auto slot = std::make_unique<CSlotData>(&deck);
    slot->ReadFile(*MakeReader(text));
    // The model takes over the slot. Of the three, the gun slot makes no air group, hence the
    // expected count of two.
    deck.AddSlot(std::move(slot));
  }
  // The country owns the fleet and what it makes of it.
  auto* fleet = new CNavy(country.GetCountryTag());
  // The country takes the raw pointer over, so the test does not delete the fleet.
  country.AddUnit(fleet);
  fleet->SetLocation(Province(9));
  // The fleet lies in 9 but its base is in 8. With two different provinces, the location check can
  // tell which one the groups were given.
  fleet->SetBase(&Province(8)->GetNavalBase());
  auto& flagship = static_cast<CShip&>(Held(*fleet, "carrier"));
  flagship.SetHistoricalModel(1);
  // A carrier without a model and a ship that is no carrier hold none.
  Held(*fleet, "carrier");
  Held(*fleet, "destroyer").SetHistoricalModel(1);

  ASSERT_EQ(CreateCarrierAirGroups(*fleet), 2);
  std::vector<CUnit*> groups;
  for (CUnit* child : fleet->GetChildren())
    groups.push_back(child);
  ASSERT_EQ(groups.size(), 2U);
  // The groups follow the order of the slots. Level 7 stays on the wing although the type has no
  // such model.
  const int32_t models[] = {2, 7};
  for (size_t i = 0; i < groups.size(); ++i)
  {
    SCOPED_TRACE(i);
    const CUnit& group = *groups[i];
    EXPECT_TRUE(group.IsAir());
    EXPECT_EQ(group.GetOwner(), country.GetCountryTag());
    // The base is the ship itself, while the location comes from the province of the fleet's own
    // base.
    EXPECT_EQ(group.GetBase(), &flagship.GetCarrierBase());
    EXPECT_EQ(group.GetLocation(), Province(8)) << "where the fleet's base is";
    EXPECT_TRUE(country.GetUnits().Contains(groups[i]));
    EXPECT_EQ(IdRegistry::Find(group.GetId()), &group);
    ASSERT_EQ(group.GetSubUnits().size(), 1U);
    const CSubUnit& wing = *group.GetSubUnits().front();
    EXPECT_EQ(wing.GetDefinition().GetKey(), CString("cag")) << "its own copy of the type";
    EXPECT_EQ(wing.GetHistoricalModel(), models[i]);
    EXPECT_FALSE(wing.GetName().IsEmpty());
    EXPECT_TRUE(country.IsUnitNameUsed(wing.GetName()));
  }
  const CHistoricalModel* named = country.GetUnitTypeModels(Type("cag").GetIndex())->GetModel(2);
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(groups[0]->GetSubUnits().front()->GetName(), named->GetDisplayName()) << "the model's name";
  // Without a model 7 there is no model name to take, so the second wing is named differently.
  EXPECT_NE(groups[1]->GetSubUnits().front()->GetName(), named->GetDisplayName()) << "one of the country's";
}
} // namespace
