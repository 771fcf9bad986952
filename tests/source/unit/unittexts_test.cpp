// The texts a unit gives the screens: the unit kinds' names and descriptions, the status line of a land unit by
// what it does (a fleet keeps its order's), the objectives' line and list, the strength tooltip, the size, the
// organisation regain, the best sensor and the map tooltip of the unit's stack.
#include "unit/unittexts.h"

#include "source/unit/movementworld.h"
#include "country/country.h"
#include "ingame/tooltiptext.h"
#include "modifier/flexiblemodifier.h"
#include "province/province.h"
#include "script/keywords.h"
#include "support/scopedtexts.h"
#include "unit/leader.h"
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

// The strength tooltip: the strength's share of the highest the sub-units reached, the attack threshold and its
// parts (the officers' part capped at half), each a percentage with one decimal, and the leader's name.
TEST_F(UnitTextsTest, TheStrengthTooltipShowsTheShareTheThresholdAndItsParts)
{
  const ScopedTexts texts("SHATTER_TOOLTIP;$STRENGTH$|$THRESHOLD$|$OFFICER$|$EXP$|$LEADER$|$NAME$;\n");
  CUnit& unit = Infantry(4);
  CSubUnit& brigade = *unit.GetSubUnits().front();
  brigade.SetManpowerStrength(CFixedPoint::FromRaw(1500));
  brigade.SetExperience(CFixedPoint(10));
  CLeader leader(901, 3, CFixedPoint());
  leader.SetName("Marlow");
  unit.SetLeader(&leader);
  const CFixedPoint ratio = Country("AAA").GetOfficerRatio();
  Country("AAA").SetOfficerRatio(CFixedPoint::FromRaw(1200));
  // 1 - 0.6 = 0.4 officers' part, 0.03 experience, 0.03 leader: 34.0.
  EXPECT_EQ(Text(unittexts::BuildStrengthTooltip(unit)), "50.0|34.0|40.0|3.0|3.0|Marlow");
  Country("AAA").SetOfficerRatio(CFixedPoint::FromRaw(400));
  EXPECT_EQ(Text(unittexts::BuildStrengthTooltip(unit)), "50.0|44.0|50.0|3.0|3.0|Marlow") << "capped at half";
  Country("AAA").SetOfficerRatio(ratio);
  unit.SetLeader(GetNullLeader());
}

// An army's men by its regiments' strengths (a hundred men a strength point), set apart by thousands and red below
// the attack threshold; a fleet counts its ships.
TEST_F(UnitTextsTest, TheSizeTextCountsAnArmysMenAndAFleetsShips)
{
  const CFixedPoint ratio = Country("AAA").GetOfficerRatio();
  Country("AAA").SetOfficerRatio(CFixedPoint());
  struct SCase
  {
    int brigades;
    int32_t strength; // thousandths, the last brigade's; the others full
    int32_t others;
    const char* text;
  } const cases[] = {
      {1, 50, 3000, "\xA7R" "5"},       // 5 men, a sixtieth of its strength
      {4, 1050, 3000, "1,005"},         // 900 + 105
      {10, 1400, 1400, "\xA7R" "1,400"}, // below half its strength
      {10, 3000, 3000, "3,000"},
  };
  for (const SCase& c : cases)
  {
    CUnit& army = Infantry(4);
    for (int i = 1; i < c.brigades; ++i)
      Held(army, "infantry_brigade");
    for (size_t i = 0; i < army.GetSubUnits().size(); ++i)
      army.GetSubUnits()[i]->SetManpowerStrength(
          CFixedPoint::FromRaw(i + 1 == army.GetSubUnits().size() ? c.strength : c.others));
    EXPECT_EQ(Text(unittexts::GetSizeText(army)), c.text) << c.brigades << " brigades";
  }
  CNavy& fleet = Fleet(9);
  Held(fleet, "destroyer");
  EXPECT_EQ(Text(unittexts::GetSizeText(fleet)), "2");
  Country("AAA").SetOfficerRatio(ratio);
}

// A sub-unit at full morale regains supplies x infrastructure (a hundredth to all) x officers x the morale's fifth
// an hour; at sea too; nothing in battle.
TEST_F(UnitTextsTest, TheRegainTextIsTheHourlyRegainAtFullMorale)
{
  const CFixedPoint ratio = Country("AAA").GetOfficerRatio();
  Country("AAA").SetOfficerRatio(CFixedPoint::FromRaw(800));
  CUnit& army = Infantry(4);
  army.SetSupplies(CFixedPoint::One());
  const CFixedPoint infrastructure = Province(4)->GetInfrastructure();
  Province(4)->SetInfrastructure(CFixedPoint::FromRaw(500));
  // 1 x 0.5 x 0.8 x morale 0.5 x 0.2.
  EXPECT_EQ(Text(unittexts::GetOrganisationRegainText(army)), "+\xA7Y" "0.040");
  Province(4)->SetInfrastructure(CFixedPoint(2));
  EXPECT_EQ(Text(unittexts::GetOrganisationRegainText(army)), "+\xA7Y" "0.080") << "infrastructure up to 1";
  Province(4)->SetInfrastructure(infrastructure);
  CNavy& fleet = Fleet(9);
  fleet.SetSupplies(CFixedPoint::One());
  Province(9)->SetInfrastructure(CFixedPoint());
  // 1 x 0.01 x 0.8 x morale 1 x 0.2, the products truncated.
  EXPECT_EQ(Text(unittexts::GetOrganisationRegainText(fleet)), "+\xA7Y" "0.001") << "at sea a hundredth";
  Country("AAA").SetOfficerRatio(ratio);
}

// The sub-unit with the longest sensor of the kind names it; none that sees gives nothing.
TEST_F(UnitTextsTest, TheBestSensorIsTheSubUnitThatSeesFurthest)
{
  CNavy& fleet = Fleet(9);
  fleet.GetSubUnits().front()->SetName("Gull");
  for (const int32_t kind : {KEYWORD_NAVAL, KEYWORD_ASW, KEYWORD_AIR})
    EXPECT_EQ(Text(unittexts::GetBestSensorSubUnitName(fleet, kind)), "") << kind;
  Held(fleet, "ballistic_missile_submarine").SetName("Shade");
  for (const int32_t kind : {KEYWORD_NAVAL, KEYWORD_ASW, KEYWORD_AIR})
    EXPECT_EQ(Text(unittexts::GetBestSensorSubUnitName(fleet, kind)), "Shade") << kind;
  EXPECT_EQ(Text(unittexts::GetBestSensorSubUnitName(fleet, KEYWORD_LAND)), "") << "no sensor of that kind";
}

// The map tooltip of a stack: its owners, then its sub-units by type in the types' order, as exactly as the counter
// style lets the player see them: nothing but "unknown" below 3, unknown types up to 5 (low priorities), counts up to
// 7, and from 8 each sub-unit's strength sign (tenths, whole from 99 %), five to a group, the disinformation's
// false sub-units whole.
TEST_F(UnitTextsTest, TheMapTooltipShowsTheStacksOwnersAndSubUnitsAsFarAsTheyAreSeen)
{
  CUnit& infantry = Infantry(4);
  Held(infantry, "infantry_brigade").SetManpowerStrength(CFixedPoint::FromRaw(2967)); // 98.9 %
  Held(infantry, "infantry_brigade").SetManpowerStrength(CFixedPoint::FromRaw(2970)); // 99.0 %
  CArmy& armour = Division(4, {});
  CNavy& fleet = Fleet(9);
  ASSERT_EQ(infantry.GetLocation(), armour.GetLocation());
  struct SCase
  {
    int32_t style;
    const char* main;
  } const cases[] = {
      {0, "@AAA ?\n? \xA3unknown"},
      {2, "@AAA ?\n? \xA3unknown"},
      {3, "@AAA ?\n? \xA3unknown\n? \xA3unknown\n"},
      {5, "@AAA ?\n? \xA3unknown\n? \xA3unknown\n"},
      {7, "@AAA ?\n3 \xA3infantry_brigade\n1 \xA3" "armor_brigade\n"},
      {10, "@AAA ?\n3 \xA3infantry_brigade {10{09{10\n1 \xA3" "armor_brigade {10\n"},
  };
  for (const SCase& c : cases)
  {
    const SToolTipText tip = unittexts::GetUnitTooltip(armour, c.style, false);
    EXPECT_EQ(Text(tip.title), c.main) << "style " << c.style;
    EXPECT_EQ(Text(tip.text), "");
    EXPECT_EQ(tip.number, 0);
    EXPECT_EQ(tip.flag, 1);
  }
  EXPECT_EQ(Text(unittexts::GetUnitTooltip(fleet, 10, false).title), "@AAA ?\n1 \xA3" "destroyer {10\n")
      << "the fleet's own waters hold no army";

  for (int i = 0; i < 3; ++i)
    Held(infantry, "infantry_brigade");
  Country("AAA").GetGlobalModifier().GetFlexibleModifier().AddValue(CString("military_disinformation"),
                                                                    CFixedPoint::FromRaw(500));
  // Six seen as nine, the three false ones whole; the armour's one as two.
  EXPECT_EQ(Text(unittexts::GetUnitTooltip(infantry, 10, false).title),
            "@AAA ?\n9 \xA3infantry_brigade {10{09{10{10{10 {10{10{10{10\n2 \xA3" "armor_brigade {10{10\n")
      << "1.5 goes to the even 2";
  Held(infantry, "infantry_brigade");
  // Seven seen as 10.5, to the even 10: set apart by a space.
  EXPECT_EQ(Text(unittexts::GetUnitTooltip(infantry, 7, false).title),
            "@AAA ?\n 10 \xA3infantry_brigade\n2 \xA3" "armor_brigade\n");
  Country("AAA").GetGlobalModifier().GetFlexibleModifier().Clear();
}

// The diagnostic map mode adds the leader, the order and the path's end to the tooltip; normal modes never.
TEST_F(UnitTextsTest, OnlyTheDiagnosticModeShowsTheLeaderOrderAndPath)
{
  CArmy& moving = Division(1, {2, 3});
  CLeader leader(902, 2, CFixedPoint());
  leader.SetName("Vance");
  moving.SetLeader(&leader);
  const std::string plain = Text(unittexts::GetUnitTooltip(moving, 10, false).title);
  EXPECT_EQ(plain.rfind("@AAA ?\n", 0), 0u) << plain;
  for (const char* diagnostic : {"Order:", "Ops Area", "Moving to", "Vance"})
    EXPECT_EQ(plain.find(diagnostic), std::string::npos) << diagnostic;
  const std::string full = Text(unittexts::GetUnitTooltip(moving, 10, true).title);
  EXPECT_EQ(full.rfind("@AAA Vance\n1 \xA3" "armor_brigade ", 0), 0u) << full;
  EXPECT_NE(full.find("\nMoving to \xA7Y" + Name(3) + "\xA7W"), std::string::npos) << full;
  moving.SetLeader(GetNullLeader());
}

// The speed tooltip names the whole factor and, when it is not 1, each part that is not: a retreat runs at 110 %.
TEST_F(UnitTextsTest, TheSpeedTooltipNamesTheFactorAndThePartsThatAreNotOne)
{
  const ScopedTexts texts("SPEED_MODIFIER;Speed $PERC$;\nSPEED_MODIFIER_RETREATING;Retreating $PERC$;\n"
                          "SPEED_MODIFIER_FUEL;Fuel $PERC$;\n");
  CUnit& unit = Infantry(4);
  EXPECT_EQ(Text(unittexts::GetSpeedTooltip(unit)), "Speed \xA7Y" "100.00%\xA7!") << "nothing slows it";
  unit.SetRetreating(true);
  EXPECT_EQ(Text(unittexts::GetSpeedTooltip(unit)),
            "Speed \xA7G" "110.00%\xA7!\n- Retreating \xA7G" "110.00%\xA7!");
  unit.SetRetreating(false);
}
