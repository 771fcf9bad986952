/*
 * Checks the three steps of rearming a fleet: asking whether there is work, filling and repairing
 * at the base, and sending the fleet home. Ammunition is paid from the country's pool, one supply
 * for each unit missing, and a ship is filled either wholly or not at all. Repairing a knocked-out
 * component costs no supplies.
 */
#include "unit/fleetrearm.h"

#include "country/country.h"
#include "economy/goodspool.h"
#include "orders/order.h"
#include "province/province.h"
#include "script/keywords.h"
#include "source/unit/unitworld.h"
#include "unit/subunit.h"
#include "unit/unit.h"
#include "unit/unitbase.h"

#include <functional>

namespace
{
CFixedPoint Fixed(double value) { return CFixedPoint(value); }

// AAA's pool is its capital's, province 1. The fleet's one destroyer carries a gun complex with a first store of
// 4.000, of which 1.000 is left; its base is province 4's naval base.
class FleetRearmTest : public UnitWorldTest
{
protected:
  void SetUp() override
  {
    UnitWorldTest::SetUp();
    for (int32_t id = 1; id <= 8; ++id)
      Province(id)->SetController(CCountryTag::Find("AAA"));
    // Pool() is the capital's pool, so the capital has to be set before a test fills it.
    Country("AAA").SetActingCapitalId(1);
  }
  CUnit& Fleet(int32_t at)
  {
    // The fixture keeps the fleet alive after this returns, so the fleets of earlier cases remain
    // in their province.
    m_Units.push_back(CreateUnit(CUnit::KIND_NAVY, CCountryTag::Find("AAA")));
    CUnit& fleet = *m_Units.back();
    fleet.MoveTo(Province(at));
    CSubUnit& ship = Held(fleet, "destroyer");
    ship.AddSlotComponent(Type("gun_complex"), nullptr, 0);
    ship.SetAmmunitionCapacity(1, CFixedPoint(4));
    ship.SetCurrentAmmunition(1, CFixedPoint(1));
    fleet.SetBase(&Province(4)->GetNavalBase());
    return fleet;
  }
  static CSubUnit& Ship(const CUnit& fleet) { return *fleet.GetSubUnits().front(); }
  static CGoodsPool& Pool() { return Country("AAA").GetPool(); }
};

TEST_F(FleetRearmTest, AFleetAtItsBaseFillsItsStoresWhenTheSuppliesCoverTheGapAndRepairsWhateverItHas)
{
  struct SCase
  {
    const char* name;
    double supplies;
    bool knockedOut;
    CFixedPoint wantAmmunition;
    CFixedPoint wantSupplies;
  };
  // The gap is 4.000 - 1.000 = 3.000. Supplies of 10 leave 7, 3 leave none, and 2.999 is a
  // thousandth short, so neither store nor pool changes.
  const SCase cases[] = {
      {"the supplies cover the gap", 10, false, CFixedPoint(4), CFixedPoint(7)},
      {"exactly", 3, false, CFixedPoint(4), CFixedPoint()},
      {"they fall short", 2.999, false, CFixedPoint(1), Fixed(2.999)},
      {"short, a knocked-out component is repaired all the same", 0, true, CFixedPoint(1), CFixedPoint()},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    Pool().Set(GOODS_SUPPLIES, Fixed(c.supplies));
    CUnit& fleet = Fleet(4);
    CSubUnit& gun = *Ship(fleet).GetSlotComponents().front();
    gun.SetKnockedOut(c.knockedOut);
    // A store that is not full is no work by itself: the pool must cover the gap, or a component
    // must be knocked out.
    const bool work = c.wantAmmunition != CFixedPoint(1) || c.knockedOut;
    EXPECT_EQ(HasRearmWork(fleet), work);
    RearmAtBase(fleet);
    EXPECT_EQ(Ship(fleet).GetCurrentAmmunition(1), c.wantAmmunition);
    EXPECT_EQ(Pool().Get(GOODS_SUPPLIES), c.wantSupplies);
    EXPECT_FALSE(gun.IsKnockedOut());
    EXPECT_FALSE(HasRearmWork(fleet)) << "nothing more to do until the pool or the fleet changes";
    SendHomeToRearm(fleet);
    EXPECT_EQ(fleet.GetOrderType(), KEYWORD_NONE) << "at its base it stays";
  }
}

TEST_F(FleetRearmTest, AFleetAwayFromItsBaseGoesHomeOnlyWhenItsFirstStoresAreEmpty)
{
  // Ample supplies, so the pool cannot be what holds the fleet back.
  Pool().Set(GOODS_SUPPLIES, CFixedPoint(100));
  CUnit& fleet = Fleet(9);
  EXPECT_FALSE(HasRearmWork(fleet));
  SendHomeToRearm(fleet);
  RearmAtBase(fleet);
  EXPECT_EQ(fleet.GetOrderType(), KEYWORD_NONE);
  EXPECT_EQ(Ship(fleet).GetCurrentAmmunition(1), CFixedPoint(1)) << "away from its base nothing is filled";

  // One unit of ammunition kept the fleet at sea; emptying the store is the only change made
  // before it is asked again.
  Ship(fleet).SetCurrentAmmunition(1, CFixedPoint());
  EXPECT_TRUE(HasRearmWork(fleet));
  SendHomeToRearm(fleet);
  EXPECT_EQ(fleet.GetOrderType(), KEYWORD_MOVE_ORDER);
  EXPECT_FALSE(HasRearmWork(fleet)) << "under way it has an order";
}
} // namespace
