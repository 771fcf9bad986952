/*
 * Checks the functions that read sensor ranges, weapon ranges, ammunition and attack sums from a
 * ship's slot components. The fixture loads a few unit types written as script text, hangs five
 * components on one destroyer and hands that ship to each test. The tests then knock components
 * out or fill ammunition store 1 and ask the same questions again, so the order of the steps
 * within a test matters.
 */
#include "unit/shipweaponranges.h"

#include "script/keywords.h"
#include "support/countryworld.h"
#include "support/unittypes.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// A destroyer with a gun (range 10), a missile launcher (range 20, salvoes of 2 from store 1), a sonar with a
// depth charge (range 3), a radar and a nuclear warhead (range 30).
class ShipWeaponRangeTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // A fatal failure here skips the test body, but TearDown still runs; m_Ship is then empty,
    // which reset accepts.
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    LoadUnitTypes({"destroyer = { type = naval max_strength = 10 }\n"
                   "gun = { type = naval iscomplex = yes sea_attack = 2 range = 10 }\n"
                   "launcher = { type = naval iscomplex = yes sea_attack = 5 range = 20 default_salvo = 2 "
                   "ammo_store = 1 }\n"
                   "depth_charge = { iscomplex = yes sub_attack = 1 range = 3 sonar_range = 4 is_sub = yes }\n"
                   "radar = { iscomplex = yes surface_radar_range = 6 air_radar_range = 2 }\n"
                   "warhead = { iscomplex = yes nuclear = yes range = 30 }\n"});
    m_Ship = CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit("destroyer"));
    // This order fixes the indices that Component takes: 0 gun, 1 launcher, 2 depth charge, 3
    // radar, 4 warhead. Each component is named after its type's key, so the best weapon can be
    // recognised by name.
    for (const char* component : {"gun", "launcher", "depth_charge", "radar", "warhead"})
      m_Ship->AddSlotComponent(*GetSubUnitDataBase()->GetSubUnit(component), nullptr, 0)->SetName(component);
  }
  void TearDown() override
  {
    // The ship goes first, since it and its components were built from types of the database that
    // is destroyed next.
    m_Ship.reset();
    DestroySubUnitDataBase();
    DestroyDefines();
    VirtualFileSystem::Shutdown();
  }
  CSubUnit& Component(size_t index) const { return *m_Ship->GetSlotComponents()[index]; }

  std::unique_ptr<CSubUnit> m_Ship;
};

TEST_F(ShipWeaponRangeTest, SensorsAndRangesCountTheIntactComponentsOfTheKind)
{
  EXPECT_EQ(GetSensorRange(*m_Ship, KEYWORD_NAVAL), CFixedPoint(6));
  EXPECT_EQ(GetSensorRange(*m_Ship, KEYWORD_ASW), CFixedPoint(4));
  EXPECT_EQ(GetSensorRange(*m_Ship, KEYWORD_AIR), CFixedPoint(2));
  EXPECT_EQ(GetSensorRange(*m_Ship, KEYWORD_LAND), CFixedPoint()) << "no sensor of that kind";
  // Store 1 is still empty here and the launcher's 20 counts all the same; the warhead's longer 30
  // answers only to KEYWORD_NUKES.
  EXPECT_EQ(GetMaxWeaponRange(*m_Ship, KEYWORD_NAVAL, CFixedPoint()), CFixedPoint(20));
  EXPECT_EQ(GetMaxWeaponRange(*m_Ship, KEYWORD_ASW, CFixedPoint()), CFixedPoint(3));
  EXPECT_EQ(GetMaxWeaponRange(*m_Ship, KEYWORD_NUKES, CFixedPoint()), CFixedPoint(30));
  EXPECT_EQ(GetMaxWeaponRange(*m_Ship, KEYWORD_NAVAL, CFixedPoint(25)), CFixedPoint(25)) << "the start value";
  // The launcher and the radar: the naval range falls from 20 to the gun's 10, and the naval
  // sensor range from 6 to 0.
  Component(1).SetKnockedOut(true);
  Component(3).SetKnockedOut(true);
  EXPECT_EQ(GetMaxWeaponRange(*m_Ship, KEYWORD_NAVAL, CFixedPoint()), CFixedPoint(10));
  EXPECT_EQ(GetSensorRange(*m_Ship, KEYWORD_NAVAL), CFixedPoint());
}

TEST_F(ShipWeaponRangeTest, TheBestWeaponReachesFurthestAndASalvoWeaponNeedsAWholeMissile)
{
  EXPECT_EQ(GetBestWeaponName(*m_Ship, KEYWORD_NAVAL, CFixedPoint()), CString("gun"))
      << "the launcher's store is empty";
  // The gun stops at 10, the launcher would reach 15 but has nothing to fire, and the warhead's 30
  // does not help.
  EXPECT_FALSE(HasAmmunitionForRange(*m_Ship, CFixedPoint(15)));
  m_Ship->SetCurrentAmmunition(1, CFixedPoint(4));
  EXPECT_EQ(GetBestWeaponName(*m_Ship, KEYWORD_NAVAL, CFixedPoint()), CString("launcher"));
  EXPECT_TRUE(HasAmmunitionForRange(*m_Ship, CFixedPoint(15)));
  // One past the launcher's 20, so the full store makes no difference.
  EXPECT_FALSE(HasAmmunitionForRange(*m_Ship, CFixedPoint(21)));
  EXPECT_EQ(GetBestWeaponName(*m_Ship, KEYWORD_NAVAL, CFixedPoint(25)), CString()) << "nothing reaches";
  EXPECT_EQ(GetBestWeaponName(*m_Ship, KEYWORD_ASW, CFixedPoint()), CString("depth_charge"));
  Component(1).SetKnockedOut(true);
  EXPECT_EQ(GetBestWeaponName(*m_Ship, KEYWORD_NAVAL, CFixedPoint()), CString("gun"));
  EXPECT_TRUE(HasAmmunitionForRange(*m_Ship, CFixedPoint(15))) << "knocked out components count";
}
} // namespace

namespace
{
TEST_F(ShipWeaponRangeTest, TheAttackSumsSplitSalvoWeaponsAndLeaveKnockedOutOnesOut)
{
  EXPECT_EQ(GetSeaAttackOfWeapons(*m_Ship, true), CFixedPoint(10)) << "the launcher's 5 in salvoes of 2";
  EXPECT_EQ(GetSeaAttackOfWeapons(*m_Ship, false), CFixedPoint(2)) << "the gun";
  EXPECT_EQ(GetSubAttackOfWeapons(*m_Ship), CFixedPoint(1));
  Component(0).SetKnockedOut(true);
  Component(2).SetKnockedOut(true);
  EXPECT_EQ(GetSeaAttackOfWeapons(*m_Ship, false), CFixedPoint(2)) << "a knocked-out gun still counts";
  EXPECT_EQ(GetSubAttackOfWeapons(*m_Ship), CFixedPoint()) << "a knocked-out depth charge does not";
  std::unique_ptr<CSubUnit> bare = CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit("gun"));
  EXPECT_EQ(GetSeaAttackOfWeapons(*bare, true), CFixedPoint(2)) << "without components the type's own";
  EXPECT_EQ(GetAirAttackOfWeapons(*bare), CFixedPoint());
}
} // namespace
