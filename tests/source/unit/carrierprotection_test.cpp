/*
 * Checks when a carrier's wings take off to protect their fleet. The fixture puts a carrier fleet,
 * enemy interceptors and an enemy destroyer into one sea province, and Wing adds an air unit based
 * on the carrier with a guard order. The first test lets a naval battle call the wing up, the
 * second calls JoinCarrierProtection directly and varies one condition at a time.
 */
#include "unit/carrierprotection.h"

#include "orders/order.h"
#include "script/keywords.h"
#include "source/combat/combatworld.h"
#include "unit/unitbase.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
// A guard duty that may take off, as a carrier's wings do once their order's rules are there.
class CGuardOrder : public CStandInOrder
{
public:
  explicit CGuardOrder(CUnit* unit) : CStandInOrder(unit, nullptr, KEYWORD_CARRIER_PROTECTION) {}
  bool CanScramble() const override { return true; }
  bool IsReadyForAction() const override { return true; }
};

// AAA's carrier fleet in the sea (9) with a wing on guard duty based on the carrier; BBB's interceptors fly
// there and its destroyers close in.
class CarrierProtectionTest : public CombatWorldTest
{
protected:
  std::string ExtraUnitTypes() const override
  {
    // The carrier has room for one wing, which limits how many a test may base on it at a time.
    return "carrier = { type = naval max_strength = 10 default_organisation = 20 hull = 2 carrier_size = 1 }\n"
           "cag = { type = air is_cag = yes max_strength = 5 default_organisation = 30 }\n";
  }
  void SetUp() override
  {
    CombatWorldTest::SetUp();
    State().SetActiveFlag(true);
    m_Fleet = &Listed(Unit(CUnit::KIND_NAVY, 9, "AAA", {"carrier"}));
    m_Raiders = &Listed(Unit(CUnit::KIND_AIR, 9, "BBB", {"interceptor"}));
    m_Enemy = &Listed(Unit(CUnit::KIND_NAVY, 9, "BBB", {"destroyer"}));
  }
  void TearDown() override
  {
    // The wings leave the carrier's base before the base class takes the units down, so no wing
    // still refers to a ship that is being destroyed.
    for (CUnit* wing : m_Wings)
      wing->SetBase(nullptr);
    CombatWorldTest::TearDown();
  }
  // A wing on the fleet's carrier, on guard duty where the fleet is.
  CUnit& Wing()
  {
    CUnit& wing = Listed(Unit(CUnit::KIND_AIR, 9, "AAA", {"cag"}));
    // The cast needs the fleet's first sub-unit to be a ship, which SetUp ensures by building the
    // fleet from one carrier.
    wing.SetBase(&static_cast<CShip&>(*m_Fleet->GetSubUnits().front()).GetCarrierBase());
    wing.SetOrder(std::make_unique<CGuardOrder>(&wing));
    // Remembered so that TearDown can detach it.
    m_Wings.push_back(&wing);
    return wing;
  }

  CUnit* m_Fleet = nullptr;
  CUnit* m_Raiders = nullptr;
  CUnit* m_Enemy = nullptr;
  std::vector<CUnit*> m_Wings;
};

TEST_F(CarrierProtectionTest, AGuardingWingTakesOffOverItsFleetsBattleInTheHourTheBattleStarts)
{
  CUnit& wing = Wing();
  CNavalCombat& battle = Battle<CNavalCombat>(9);
  // The enemy joins first on purpose: at this point the battle exists but the fleet is not in it,
  // and the wing must stay out.
  battle.AddAttackingUnit(m_Enemy);
  EXPECT_FALSE(wing.IsInCombat()) << "the enemy's entry is nothing to the wing";
  battle.AddDefendingUnit(m_Fleet);
  ASSERT_TRUE(wing.IsInCombat()) << "the fleet's entry calls its wings up";
  EXPECT_TRUE(m_Raiders->IsInCombat());
  // The wing fights in an air combat of its own, against the interceptors over the same province,
  // and not in the naval battle.
  EXPECT_EQ(wing.GetCombats().GetHeadData()->GetKind(), CCombat::KIND_AIR);
}

TEST_F(CarrierProtectionTest, OnlyAFitWingOnGuardDutyWithItsFleetTakesOff)
{
  struct SCase
  {
    const char* name;
    void (*change)(CUnit& wing, CProvince& elsewhere);
  };
  // Each change spoils exactly one requirement of an otherwise fit wing: the kind of order, the
  // place or the organisation.
  const SCase cases[] = {
      {"another order",
       [](CUnit& wing, CProvince&) { wing.SetOrder(std::make_unique<CStandInOrder>(&wing, nullptr, KEYWORD_PATROL)); }},
      {"not where the fleet is", [](CUnit& wing, CProvince& elsewhere) { wing.MoveTo(&elsewhere); }},
      {"without organisation",
       [](CUnit& wing, CProvince&) { wing.GetSubUnits().front()->SetOrganisation(CFixedPoint()); }},
  };
  for (const SCase& c : cases)
  {
    CUnit& wing = Wing();
    c.change(wing, *Province(8));
    // No naval battle is started here, so the call alone decides whether the wing takes off.
    JoinCarrierProtection(*m_Fleet);
    EXPECT_FALSE(wing.IsInCombat()) << c.name;
    // The deck holds one wing.
    wing.SetBase(nullptr);
  }
  CUnit& ready = Wing();
  JoinCarrierProtection(*m_Raiders);
  EXPECT_FALSE(ready.IsInCombat()) << "only a fleet calls its wings";
  // The same wing that ignored the call for the interceptors answers the one for its fleet. This
  // shows that the refusals above come from the changes and not from the set-up.
  JoinCarrierProtection(*m_Fleet);
  EXPECT_TRUE(ready.IsInCombat()) << "as it stands";
}
} // namespace
