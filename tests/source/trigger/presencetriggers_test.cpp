#include "trigger/presencetriggers.h"

#include "combat/combat.h"
#include "modifier/modifierdefinition.h"
#include "source/trigger/conditionworld_local.h"
#include "state/idcounters.h"
#include "unit/leader.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

namespace
{
// AAA owns 1 and 2, BBB owns 3. In 1 stand an army of AAA (led by "Arden") and one of BBB; in 3 an army of BBB
// that fights and one of AAA that does not; 2 and 4 are empty. Province 2 has been without supply for 10 days.
// AAA's leaders are "Arden" and "Bryce".
class PresenceTriggerTest : public ForcesWorldTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(ConditionWorldTest::SetUp());
    Hold(1, "AAA");
    Hold(2, "AAA");
    Hold(3, "BBB");
    for (const auto& [leader, name] : {std::pair{m_Arden.get(), "Arden"}, std::pair{m_Bryce.get(), "Bryce"}})
    {
      leader->RegisterId(CID(CLeader::ID_TYPE, leader == m_Arden.get() ? 1 : 2));
      leader->SetName(CString(name));
      Country("AAA").AddActiveLeader(leader);
    }
    Place("AAA", 1)->SetLeader(m_Arden.get());
    Place("BBB", 1);
    m_Fighting = Place("BBB", 3);
    m_Fighting->AddCombat(&m_Battle);
    Place("AAA", 3);
    Province(2).SetOutOfSupplyDays(10);
  }
  void TearDown() override
  {
    m_Fighting->RemoveCombat(&m_Battle);
    // The leaders let go of their units and their country before those go.
    for (std::unique_ptr<CLeader>* leader : {&m_Arden, &m_Bryce})
    {
      Country("AAA").RemoveLeader(leader->get());
      leader->reset();
    }
    ConditionWorldTest::TearDown();
  }
  // An army of the country in the province; the country owns it.
  CUnit* Place(const char* letters, int32_t province)
  {
    auto* army = new CArmy(Tag(letters));
    army->RegisterId(NewUnitId());
    army->SetLocation(&Province(province));
    Country(letters).AddUnit(army);
    return army;
  }

  std::unique_ptr<CLeader> m_Arden = std::make_unique<CLeader>(1, 2, CFixedPoint());
  std::unique_ptr<CLeader> m_Bryce = std::make_unique<CLeader>(2, 2, CFixedPoint());
  CLandCombat m_Battle;
  CUnit* m_Fighting = nullptr;
  ScopedTexts m_Texts{"HAVE_UNITS_IN;$COUNTRY$ stands in $PROVINCE$;\n"
                      "HAVE_MORE_UNITS_IN_THAN;units in $PROVINCE$ at least ;\n"
                      "COUNTRY_HAS_NO_UNITS_IN_PROVINCE_TRIGGER;no units of $COUNTRY$ in $PROVINCE$;\n"};
};

TEST_F(PresenceTriggerTest, EachConditionLooksAtTheUnitsInTheProvinceOrTheCountrysLeaders)
{
  ExpectHolds({
      {"AAA", "---", 2, "units_in_province = 0", true},
      {"AAA", "---", 1, "units_in_province = 2", true},
      {"AAA", "---", 1, "units_in_province = 3", false},
      {"AAA", "---", 1, "units_in_province = this", true},
      {"AAA", "---", 2, "units_in_province = this", false},
      {"CCC", "BBB", 3, "units_in_province = from", true},
      {"CCC", "AAA", 4, "units_in_province = from", false},
      {"CCC", "---", 3, "country_units_in_province = AAA", true},
      {"CCC", "---", 2, "country_units_in_province = AAA", false},
      {"CCC", "---", 1, "country_units_in_province = XYZ", false},
      {"CCC", "---", 1, "unit_has_leader = yes", true},
      {"CCC", "---", 3, "unit_has_leader = yes", false},
      // Only the owner's units count, whatever the value.
      {"CCC", "---", 3, "unit_in_battle = yes", true},
      {"CCC", "---", 3, "unit_in_battle = no", true},
      {"CCC", "---", 1, "unit_in_battle = yes", false},
      {"AAA", "---", 2, "out_of_supply_days = 9", true},
      {"AAA", "---", 2, "out_of_supply_days = 10", false},
      {"AAA", "---", 1, "out_of_supply_days = -1", true},
      {"AAA", "---", 0, "out_of_supply_days = -1", false},
      {"AAA", "---", 0, "has_leader = Bryce", true},
      {"AAA", "---", 0, "has_leader = bryce", false},
      {"BBB", "---", 0, "has_leader = Arden", false},
  });
}

TEST_F(PresenceTriggerTest, TheFromOfTheUnitCountsIsTheScopesOwnOrTheRootsByCondition)
{
  const CEventScope root = ScopeOf("AAA", "CCC", 3);
  // A scope copied from the root keeps it as its root; its own from-country differs.
  CEventScope scope(root);
  scope.fromCountry = Tag("BBB");
  EXPECT_TRUE(HoldsOn("units_in_province = from", scope));
  EXPECT_FALSE(HoldsOn("country_units_in_province = from", scope));
}

TEST_F(PresenceTriggerTest, DescriptionsNameTheProvinceTheCountryOrTheLeader)
{
  m_Scope = ScopeOf("AAA", "---", 1);
  const std::string one = "\xA7Y" + std::string(Province(1).GetName().GetCharPtr()) + "\xA7W";
  ExpectDescriptions({
      {"units_in_province = this", false, HOLDS + "\xA7Y" + Name("AAA") + "\xA7W stands in " + one + "\xA7W\n"},
      {"units_in_province = 3", false, FAILS + "units in " + one + " at least \xA7Y" "3\xA7W\n"},
      {"country_units_in_province = CCC", true,
       HOLDS + "no units of " + Name("CCC") + " in " + Province(1).GetName().GetCharPtr()},
      {"unit_has_leader = no", false, HOLDS + "HAVE_A_UNITS_WITH_A_LEADER\n"},
      {"unit_in_battle = yes", true, HOLDS + "HAVE_NO_UNITS_IN_BATTLE\n"},
      {"out_of_supply_days = 3", false, FAILS + "OUT_OF_SUPPLY_DAYS_MORE\xA7Y" "3\xA7W DAYS\n"},
      {"has_leader = bryce", false, FAILS + "HAVE_THE_LEADER\xA7Y" "bryce\xA7W\n"},
  });
}
} // namespace
