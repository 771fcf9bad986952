/*
 * Checks how a nuclear blow is measured and spread over a unit: the value of its men and
 * equipment, equipment damage shared out among the sub-units, and damage that each sub-unit takes
 * in full. The fixture holds one empty division of AAA, to which the tests add regiments before
 * they call the functions. Damage is read back as pending amounts on the sub-units, while dissent
 * gathers on the country. Expected values are exact to the thousandth, so truncation is part of
 * what is tested.
 */
#include "unit/nucleardamage.h"

#include "country/country.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/unittypes.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Light and heavy regiments of maximum strengths 1 and 2, both costing 2.000 men and 4.000 money; a type of
// maximum strength 0.
class NuclearDamageTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    LoadUnitTypes({"light = { type = land max_strength = 1 default_organisation = 30 default_morale = 1 "
                   "build_cost_manpower = 2 unit_money_cost = 4 }\n"
                   "heavy = { type = land max_strength = 2 default_organisation = 30 default_morale = 1 "
                   "build_cost_manpower = 2 unit_money_cost = 4 }\n"
                   "hollow = { type = land max_strength = 0 default_organisation = 30 default_morale = 1 "
                   "build_cost_manpower = 2 }\n"});
    MakeCountryTable({"AAA"});
    m_Unit = std::make_unique<CUnit>(CUnit::KIND_DIVISION, CCountryTag::Find("AAA"));
  }
  void TearDown() override
  {
    // The unit goes first, while its country and the definitions its sub-units were made from
    // still exist.
    m_Unit.reset();
    ResetEveryCountryAndDestroyGameState();
    CCountryDataBase::DestroyInstance();
    DestroySubUnitDataBase();
    DestroyDefines();
    VirtualFileSystem::Shutdown();
  }

  // The unit owns the new sub-unit, so the reference is valid only until m_Unit is replaced or
  // reset.
  CSubUnit& Add(const char* type)
  {
    m_Unit->AddSubUnit(CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit(type)));
    return *m_Unit->GetSubUnits().back();
  }
  // Takes the getter as a member pointer, so one helper serves all three kinds of damage; the
  // values come in the order in which the sub-units were added.
  std::vector<CFixedPoint> Pending(CFixedPoint (CSubUnit::*pending)() const) const
  {
    std::vector<CFixedPoint> values;
    for (const std::unique_ptr<CSubUnit>& subUnit : m_Unit->GetSubUnits())
      values.push_back((*subUnit.*pending)());
    return values;
  }
  static CCountry& Aaa() { return *CCountryTag::Find("AAA").GetCountry(); }

  std::unique_ptr<CUnit> m_Unit;
};

TEST_F(NuclearDamageTest, TheMeasuresCountMenAndMoneyByShareOfTheTypesMaximum)
{
  EXPECT_EQ(GetManpowerValue(*m_Unit), CFixedPoint());
  EXPECT_EQ(GetEquipmentValue(*m_Unit), CFixedPoint());
  CSubUnit& half = Add("heavy");
  // Raw values are thousandths: strength 1 of 2 is a half, and 0.5 x 2.000 x 0.010 = 0.010, or raw
  // 10.
  half.SetManpowerStrength(CFixedPoint(1));
  EXPECT_EQ(GetManpowerValue(*m_Unit), CFixedPoint::FromRaw(10)) << "half of 2.000 men at 0.010";
  half.SetEquipmentStrength(CFixedPoint(2));
  EXPECT_EQ(GetEquipmentValue(*m_Unit), CFixedPoint::FromRaw(40)) << "full equipment: 0.010 x 4.000";
  // A type of maximum strength 0 counts -0.001 instead of dividing by 0.
  Add("hollow").SetManpowerStrength(CFixedPoint(5));
  // The heavy regiment's 10 less 1 for the hollow one leaves 9; its strength of 5 plays no part.
  EXPECT_EQ(GetManpowerValue(*m_Unit), CFixedPoint::FromRaw(9));
}

TEST_F(NuclearDamageTest, EquipmentDamageIsSharedByMaximumEquipmentAndTheTruncatedRestIsLost)
{
  // With no sub-units the total maximum is 0, and the call must return without dividing by it.
  SpreadEquipmentDamage(*m_Unit, CFixedPoint(30));
  Add("light");
  Add("heavy");
  SpreadEquipmentDamage(*m_Unit, CFixedPoint(30));
  // The maxima add up to 3. The shares are cut to 0.333 and 0.666 before they are multiplied by
  // 30, giving 9.990 and 19.980, so 0.030 of the damage is lost.
  EXPECT_EQ(Pending(&CSubUnit::GetPendingEquipmentDamage),
            (std::vector<CFixedPoint>{CFixedPoint::FromRaw(9990), CFixedPoint::FromRaw(19980)}));
}

TEST_F(NuclearDamageTest, EverySubUnitTakesTheWholeBlowAndUnitsThatMayNotYieldTakeItAsMen)
{
  const CFixedPoint men(2);
  const CFixedPoint organisation(9999);
  // The sample world's damage scale 0.5: 10001.000 x 0.5; its dissent ratio 0.001: each sub-unit adds
  // 5000.500 / 2 x 2 x 0.001 = 5.000.
  const CFixedPoint toTheLast = CFixedPoint::FromRaw(5000500);
  // Both damages are expected for each sub-unit, while the dissent is the country's total: 3 x
  // 5.000 = 15. Each addition is cut to thousandths first, or 3 x 5.0005 would give 15.001.
  struct SCase
  {
    const char* name;
    bool noRetreat;
    bool valhalla;
    CFixedPoint manpower;
    CFixedPoint organisationDamage;
    CFixedPoint dissent;
  } cases[] = {
      {"plain", false, false, men, organisation, CFixedPoint()},
      {"no retreat", true, false, toTheLast, CFixedPoint(), CFixedPoint()},
      {"victory or Valhalla: dissent once a sub-unit", false, true, toTheLast, CFixedPoint(), CFixedPoint(15)},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    // A new unit for each case, so that no pending damage is carried over from the one before.
    m_Unit = std::make_unique<CUnit>(CUnit::KIND_DIVISION, CCountryTag::Find("AAA"));
    for (int i = 0; i < 3; ++i)
      Add("heavy");
    m_Unit->SetNoRetreat(c.noRetreat);
    m_Unit->SetVictoryOrValhalla(c.valhalla);
    // The country outlives the unit, so its dissent has to be set back by hand.
    Aaa().SetDissent(CFixedPoint());
    AddDamageToEverySubUnit(*m_Unit, men, organisation);
    // Three sub-units with the same full amount show that the blow is not divided among them.
    EXPECT_EQ(Pending(&CSubUnit::GetPendingManpowerDamage), std::vector<CFixedPoint>(3, c.manpower));
    EXPECT_EQ(Pending(&CSubUnit::GetPendingOrganisationDamage), std::vector<CFixedPoint>(3, c.organisationDamage));
    EXPECT_EQ(Aaa().GetDissent(), c.dissent);
  }
  // Without sub-units nothing is damaged and nothing fails.
  m_Unit = std::make_unique<CUnit>(CUnit::KIND_DIVISION, CCountryTag::Find("AAA"));
  AddDamageToEverySubUnit(*m_Unit, men, organisation);
}
} // namespace
