// The texts a unit gives the screens: the unit kinds' names and descriptions, the status line of a land unit by
// what it does (a fleet keeps its order's), and the objectives' line and list.
#include "unit/unittexts.h"

#include "source/unit/movementworld.h"
#include "support/scopedtexts.h"
#include "unit/subunit.h"
#include "unit/unit.h"
#include "unit/unitplan.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
constexpr const char* TEXTS = "UNIT_THEATHRE_NAME;Theatre;\nUNIT_ARMY_NAME;Army;\nUNIT_DIVISION_NAME;Division;\n"
                              "UNIT_NAVY_NAME;Fleet;\nUNIT_AIR_NAME;Air group;\nUNIT_ARMY_DESC;Commands divisions;\n"
                              "NONE;None;\nNO_ORDERS;No orders;\nMOVE_ORDER_D;Moving to $WHERE$;\n"
                              "RETREAT_TO_OI;Retreating to $WHERE$;\nRECOVERING_OI;Recovering;\n"
                              "NEED_FUEL_OI;Out of fuel;\nNEED_SUPPLIES_OI;Out of supplies;\nOBJ_AND_MORE;$NAME$ and more;\n";

class UnitTextsTest : public MovementWorldTest
{
protected:
  static std::string Text(const CString& text) { return text.GetCharPtr(); }
  std::string Name(int32_t id) const { return Province(id)->GetName().GetCharPtr(); }
};
} // namespace

TEST_F(UnitTextsTest, EachKindHasItsNameAndDescriptionAndAnyOtherKindNone)
{
  const ScopedTexts texts(TEXTS);
  const char* names[] = {"Theatre", "Army", "Division", "Fleet", "Air group"};
  for (int32_t kind = 0; kind < 5; ++kind)
    EXPECT_EQ(Text(unittexts::GetUnitKindName(kind)), names[kind]) << kind;
  EXPECT_EQ(Text(unittexts::GetUnitKindName(5)), "None");
  EXPECT_EQ(Text(unittexts::GetUnitKindName(-1)), "None");
  EXPECT_EQ(Text(unittexts::GetUnitKindDescription(CUnit::KIND_ARMY)), "Commands divisions");
  EXPECT_EQ(Text(unittexts::GetUnitKindDescription(7)), "None");
}

// A land unit without a real order says what it does: moving or retreating to the next province of its path,
// recovering below its attack threshold, out of fuel, out of supplies, else its order's line; a fleet always its
// order's.
TEST_F(UnitTextsTest, ALandUnitsStatusFollowsWhatItDoesAndAFleetKeepsItsOrders)
{
  const ScopedTexts texts(TEXTS);
  CArmy& moving = Division(1, {2, 3});
  ASSERT_NE(Name(2), "");
  EXPECT_EQ(Text(unittexts::GetOrderStatusText(moving)), "Moving to " + Name(2));
  moving.SetRetreating(true);
  EXPECT_EQ(Text(unittexts::GetOrderStatusText(moving)), "Retreating to " + Name(2));

  // An infantry division, which uses fuel and supplies.
  CUnit& resting = Infantry(4);
  const std::string idle = Text(unittexts::GetOrderStatusText(resting));
  EXPECT_EQ(idle, Text(resting.GetOrder()->GetStatusText())) << "supplied, fuelled and strong: its order's";
  struct SCase
  {
    const char* what;
    float strength;
    float fuel;
    float supplies;
    const char* status;
  } const cases[] = {
      {"weak", 0.01f, 1.0f, 1.0f, "Recovering"},
      {"dry", 1.0f, 0.0f, 1.0f, "Out of fuel"},
      {"unsupplied", 1.0f, 1.0f, 0.0f, "Out of supplies"},
      {"weak and dry", 0.01f, 0.0f, 0.0f, "Recovering"},
  };
  CSubUnit& brigade = *resting.GetSubUnits().front();
  const CFixedPoint full = brigade.GetManpowerStrength();
  for (const SCase& c : cases)
  {
    brigade.SetManpowerStrength(full * CFixedPoint(c.strength));
    resting.SetFuel(CFixedPoint(c.fuel));
    resting.SetSupplies(CFixedPoint(c.supplies));
    EXPECT_EQ(Text(unittexts::GetOrderStatusText(resting)), c.status) << c.what;
  }
  CNavy& fleet = Fleet(9);
  fleet.SetSupplies(CFixedPoint());
  EXPECT_EQ(Text(unittexts::GetOrderStatusText(fleet)), Text(fleet.GetOrder()->GetStatusText()));
}

// One objective by name, two joined by " & ", more as the most important one "and more": points first, then the
// owner's capital, then the bases; the first of equal scores.
TEST_F(UnitTextsTest, TheObjectivesLineNamesOneOrTwoAndElseTheMostImportant)
{
  const ScopedTexts texts(TEXTS);
  ASSERT_NE(Name(3), Name(6)) << "the provinces are told apart by name";
  CArmy& army = Division(1, {});
  EXPECT_EQ(Text(unittexts::GetObjectivesText(army)), "");
  EXPECT_EQ(Text(unittexts::GetObjectiveProvincesText(army)), "");
  army.GetPlan().AddObjective(CObjective(3, 100, true, 0));
  EXPECT_EQ(Text(unittexts::GetObjectivesText(army)), Name(3));
  army.GetPlan().AddObjective(CObjective(5, 100, true, 0));
  EXPECT_EQ(Text(unittexts::GetObjectivesText(army)), Name(3) + " & " + Name(5));
  army.GetPlan().AddObjective(CObjective(6, 100, true, 0));
  EXPECT_EQ(Text(unittexts::GetObjectivesText(army)), Name(3) + " and more") << "all equal: the first";
  Province(6)->SetPoints(1);
  EXPECT_EQ(Text(unittexts::GetObjectivesText(army)), Name(6) + " and more");
  EXPECT_EQ(Text(unittexts::GetObjectiveProvincesText(army)), Name(3) + ", " + Name(5) + ", " + Name(6));
  Province(6)->SetPoints(0);
  const int32_t capital = Country("AAA").GetCapitalId();
  Country("AAA").SetCapitalId(5);
  EXPECT_EQ(Text(unittexts::GetObjectivesText(army)), Name(5) + " and more") << "the owner's capital";
  Country("AAA").SetCapitalId(capital);
}
