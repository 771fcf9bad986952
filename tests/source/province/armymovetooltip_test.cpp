// The province tooltip's first section while an army is selected: the one warning line that applies, and the
// arrival estimate along the path the plain search finds, on the movement world's row of provinces.
#include "province/armymovetooltip.h"

#include "combat/combat.h"
#include "core/date.h"
#include "province/provincetooltip.h"
#include "source/unit/movementworld.h"
#include "support/wars.h"
#include "unit/subunit.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Every test here selects units of AAA, so AAA is made the local country once the base world
// stands. The helpers put an army on the row of provinces and read the tooltip's title back as
// plain text.
class ArmyMoveTooltipTest : public MovementWorldTest
{
protected:
  void SetUp() override
  {
    MovementWorldTest::SetUp();
    CCurrentGameState::GetInstance()->SetLocalCountry(CCountryTag::Find("AAA"));
  }

  // An infantry division of AAA (it uses supplies and fuel) at the province, with a full stock of both.
  CArmy& Infantry(int32_t at)
  {
    auto division = std::make_unique<CArmy>(CCountryTag::Find("AAA"));
    CArmy& army = *division;
    // Held comes first because the organisation below is set on the army's first sub-unit, which
    // must exist by then.
    Held(army, "infantry_brigade");
    army.SetLocation(Province(at));
    army.SetSupplies(CFixedPoint::One());
    army.SetFuel(CFixedPoint::One());
    army.GetSubUnits().front()->SetOrganisation(CFixedPoint(30));
    // The fixture takes ownership; moving the pointer does not move the army, so the returned
    // reference stays good while m_Units holds it.
    m_Units.push_back(std::move(division));
    return army;
  }

  // The main text with the army selected alone (or with a second unit), pointing at the province.
  static std::string Tip(const CProvince& province, const CUnit& army, const CUnit* second = nullptr)
  {
    SProvinceTooltipContext context;
    context.selection.push_back(&army);
    if (second != nullptr)
      context.selection.push_back(second);
    return GetProvinceTooltip(province, &province, 0, context).title.GetString();
  }

  // A warning stands on a line of its own, with a newline on both sides. UTM_LOADED has no closing
  // newline in the cases, so it is spelled out there instead.
  static std::string Line(const char* key) { return std::string("\n") + key + "\n"; }
};
} // namespace

// Each row takes a fresh army, spoils it in one way or two, and expects the title to begin with
// exactly one warning, or to hold none. Rows with two faults, or with the same fault at home and
// against the enemy, pin down which reason wins and where it counts.
TEST_F(ArmyMoveTooltipTest, TheFirstReasonThatHoldsIsTheOnlyWarning)
{
  const CCountryTag bbb = CCountryTag::Find("BBB");
  StartWar(CCountryTag::Find("AAA"), bbb);
  // 6 and 7 are BBB's; 5 stands in no owner area, though AAA holds it.
  for (const int32_t id : {6, 7})
  {
    Province(id)->SetOwner(bbb);
    Province(id)->SetController(bbb);
  }
  COwnerArea::BuildAllAreas();
  // The real area is kept so that province 5 can have it back after the table. The swap follows
  // BuildAllAreas, which works on the ownership set just above.
  COwnerArea* area = Province(5)->GetOwnerArea();
  Province(5)->SetOwnerArea(CNullOwnerArea::GetInstance());
  CLandCombat battle;
  battle.SetProvince(Province(3));
  CAir carrier(CCountryTag::Find("AAA"));

  struct SCase
  {
    const char* name;
    int32_t at;
    int32_t pointed;
    // The lambdas capture nothing, so they fit a plain function pointer; the battle and the
    // carrier reach them as arguments.
    void (*change)(CArmy& army, CCombat& battle, CUnit& carrier);
    std::string warning;
  };
  const SCase cases[] = {
      {"nothing to warn of", 3, 4, [](CArmy&, CCombat&, CUnit&) {}, ""},
      {"carried by air: loaded, no line of its own", 3, 4,
       [](CArmy& army, CCombat&, CUnit& by) { army.SetTransportingUnit(&by); }, "\nUTM_LOADED"},
      {"unable to move and not carried: nothing", 3, 4, [](CArmy& army, CCombat&, CUnit&) { army.SetSubUnitCount(0); },
       ""},
      {"land without an owner area its country may enter", 4, 5, [](CArmy&, CCombat&, CUnit&) {},
       Line("UTM_NO_INFRA")},
      {"in battle, a province it may not fall back into, unsupplied too", 3, 6,
       [](CArmy& army, CCombat& fight, CUnit&)
       {
         // The lack of supplies alone would give UTM_LACK_OF_SUPPLIES against province 6, as a
         // later row shows. With the battle added the retreat warning must take its place.
         army.AddCombat(&fight);
         army.SetSupplies(CFixedPoint());
       },
       Line("UTM_NOT_LEGAL_RETREAT")},
      {"below its shatter threshold against the enemy", 3, 6,
       [](CArmy& army, CCombat&, CUnit&)
       {
         // A strength of 0.300 is set against a threshold of 0.500, and the army keeps its full
         // supplies, so no supply warning competes.
         army.SetShatterThreshold(CFixedPoint::FromRaw(500));
         army.GetSubUnits().front()->SetManpowerStrength(CFixedPoint::FromRaw(300));
       },
       Line("UTM_MAY_SHATTER")},
      {"no supplies against the enemy", 3, 6, [](CArmy& army, CCombat&, CUnit&) { army.SetSupplies(CFixedPoint()); },
       Line("UTM_LACK_OF_SUPPLIES")},
      {"no supplies at home", 3, 4, [](CArmy& army, CCombat&, CUnit&) { army.SetSupplies(CFixedPoint()); }, ""},
      {"disorganised", 3, 4,
       [](CArmy& army, CCombat&, CUnit&) { army.GetSubUnits().front()->SetOrganisation(CFixedPoint()); },
       Line("UTM_TOO_WEAK_TO_FIGHT")},
      {"no fuel in the enemy's province", 6, 6, [](CArmy& army, CCombat&, CUnit&) { army.SetFuel(CFixedPoint()); },
       Line("UTM_LACK_OF_FUEL")},
      {"no fuel at home", 3, 4, [](CArmy& army, CCombat&, CUnit&) { army.SetFuel(CFixedPoint()); }, ""},
  };
  for (const SCase& c : cases)
  {
    CArmy& army = Infantry(c.at);
    c.change(army, battle, carrier);
    const std::string tip = Tip(*Province(c.pointed), army);
    // For a row without a warning this head is empty and the comparison holds whatever the title
    // says; the search for keys below is what proves such a row.
    const std::string head = tip.substr(0, c.warning.size());
    EXPECT_EQ(head, c.warning) << c.name << ": " << tip;
    // The search starts behind the expected warning, so that warning is not found again: for
    // UTM_NO_INFRA with its two newlines it starts at character 14. An empty warning makes it
    // search the whole title.
    for (const char* key : {"UTM_LOADED", "UTM_NO_INFRA", "UTM_NO_ACCESS", "UTM_NOT_LEGAL_RETREAT", "UTM_MAY_SHATTER",
                            "UTM_LACK_OF_SUPPLIES", "UTM_TOO_WEAK_TO_FIGHT", "UTM_LACK_OF_FUEL"})
      EXPECT_EQ(tip.find(key, c.warning.size()), std::string::npos) << c.name << ": a second warning in " << tip;
    // The armies stay in m_Units after this test body ends, while the battle and the carrier are
    // its locals, so both links are cut before those go. This runs for each row, whether or not
    // its army had joined the battle.
    army.RemoveCombat(&battle);
    army.SetTransportingUnit(nullptr);
  }
  Province(5)->SetOwnerArea(area);

  // No sub-unit to measure, though counted as one: the ratio is the raw -1, below even the threshold of 0.
  auto bare = std::make_unique<CArmy>(CCountryTag::Find("AAA"));
  bare->SetLocation(Province(3));
  // With a count of 0 the army could not move and would get no warning, as the table shows; a
  // count of 1 lets the check reach the strength ratio.
  bare->SetSubUnitCount(1);
  ASSERT_EQ(bare->GetShatterThreshold(), CFixedPoint());
  EXPECT_EQ(Tip(*Province(6), *bare).substr(0, Line("UTM_MAY_SHATTER").size()), Line("UTM_MAY_SHATTER"));
  m_Units.push_back(std::move(bare));
}

TEST_F(ArmyMoveTooltipTest, ALandTheCountryMayNotEnterWarnsOfAccess)
{
  // BBB's land, and no war: neither the army nor its country may go there.
  const CCountryTag bbb = CCountryTag::Find("BBB");
  Province(5)->SetOwner(bbb);
  Province(5)->SetController(bbb);
  // Province 5 needs its BBB area here: without an owner area the warning would be UTM_NO_INFRA,
  // as in the table above.
  COwnerArea::BuildAllAreas();
  CArmy& army = Infantry(4);
  EXPECT_EQ(Tip(*Province(5), army).substr(0, Line("UTM_NO_ACCESS").size()), Line("UTM_NO_ACCESS"));
}

TEST_F(ArmyMoveTooltipTest, TheEstimateAlongTheFoundPathIsTheWholeTooltip)
{
  CArmy& army = Division(2, {});
  const CFixedPoint speed = army.GetMovementSpeed();
  // The speed is the divisor of the hours below, so zero must stop the test here.
  ASSERT_GT(speed, CFixedPoint());
  // 2 → 3 → 4 → 5 costs 2000 + 1500 + 4000 on land without a terrain: the steps go at the army's own speed.
  const int64_t hours = (int64_t{7500} * 1000 / speed.GetRaw() + 500) / 1000;
  // The hours are rounded to the nearest whole one. At a speed of 4.000, for example, 7500 * 1000
  // / 4000 is 1875 thousandths; adding 500 and dividing by 1000 gives 2 hours.
  const CTorDate arrival = CTorDate::FromHours(m_Today.GetHours() + static_cast<int32_t>(hours));
  // Average and target speed are the same figure because no step is slowed by terrain. The
  // comparison takes in the whole title, so a warning or an extra line would fail it too.
  const std::string expected = std::string("\nESTIMATION_TARGET\xA7Y") + Province(5)->GetName().GetString() +
                               "\xA7W\nESTIMATED_ARRIVAL\xA7Y" + arrival.ToText().GetString() +
                               "\xA7W\nAVERAGE_SPEED\xA7Y" + CString(speed).GetString() + "\xA7W\nTARGET_SPEED\xA7Y" +
                               CString(speed).GetString() + "\xA7W\n\n";
  EXPECT_EQ(Tip(*Province(5), army), expected);
  EXPECT_TRUE(army.GetPath().empty()) << "the suggestion leaves the army's own path alone";
  // Unable to move (no sub-units counted) and not carried: no warning, and the suggestion still runs.
  CArmy& emptied = Division(2, {});
  emptied.SetSubUnitCount(0);
  ASSERT_FALSE(emptied.CanMove());
  EXPECT_EQ(Tip(*Province(5), emptied), expected);
  // The provinces lie in a row, so id - 1 is where each step begins: 2 to 3, 3 to 4 and 4 to 5.
  for (const int32_t id : {3, 4, 5})
    EXPECT_EQ(GetArmyStepSpeed(army, *Province(id - 1), *Province(id)), speed) << id;
}

TEST_F(ArmyMoveTooltipTest, TheSuggestionClearsTheArmysArrowsThenDrawsOneAlongItsProvinceAndTheFoundPath)
{
  CArmy& army = Division(2, {});
  CArmy& other = Division(2, {});
  CArmy& underWay = Division(4, {5});
  struct SCase
  {
    const char* name;
    const CUnit* army;
    const CUnit* second;
    int32_t pointed;
    // How often clearArrows must be called, then the one path suggest must receive, beginning with
    // the army's own province. An empty path means suggest is not called at all.
    int32_t cleared;
    std::vector<int32_t> suggested;
  };
  const SCase cases[] = {
      {"one army, a path found", &army, nullptr, 5, 1, {2, 3, 4, 5}},
      {"two selected: cleared, no search", &army, &other, 5, 1, {}},
      {"its own province: nothing", &army, nullptr, 2, 0, {}},
      {"the head of its own path: nothing", &underWay, nullptr, 5, 0, {}},
      {"under way elsewhere: cleared, no search", &underWay, nullptr, 3, 1, {}},
  };
  for (const SCase& c : cases)
  {
    int32_t cleared = 0;
    std::vector<std::vector<int32_t>> suggested;
    SProvinceTooltipContext context;
    context.selection.push_back(c.army);
    if (c.second != nullptr)
      context.selection.push_back(c.second);
    // The callbacks record what the tooltip asks for. Clearing must name the first selected unit
    // and come before any suggestion, or the new arrow would be wiped with the old ones.
    context.clearArrows = [&](const CUnit& unit)
    {
      EXPECT_EQ(&unit, c.army) << c.name;
      EXPECT_TRUE(suggested.empty()) << c.name << ": cleared before it is drawn";
      ++cleared;
    };
    context.suggest = [&](const CUnit&, const std::vector<int32_t>& provinces) { suggested.push_back(provinces); };
    GetProvinceTooltip(*Province(c.pointed), Province(c.pointed), 0, context);
    EXPECT_EQ(cleared, c.cleared) << c.name;
    // An empty expectation becomes a list of no paths, not a list holding one empty path, so a
    // call with nothing in it would still fail.
    EXPECT_EQ(suggested, c.suggested.empty() ? std::vector<std::vector<int32_t>>{}
                                             : std::vector<std::vector<int32_t>>{c.suggested})
        << c.name;
  }
}

TEST_F(ArmyMoveTooltipTest, NoEstimateForItsOwnProvinceItsPathsHeadTwoUnitsOrAnArmyUnderWay)
{
  const CProvince& five = *Province(5);
  const std::string named = std::string(five.GetName().GetString());
  CArmy& standing = Division(2, {});
  CArmy& other = Division(2, {});
  CArmy& underWay = Division(4, {5});
  CArmy& elsewhere = Division(6, {7});
  CArmy& there = Division(5, {});
  struct SCase
  {
    const char* name;
    const CUnit* army;
    const CUnit* second;
  };
  // Each row breaks one condition for the estimate: a single army, standing still, pointed at a
  // province other than its own.
  const SCase cases[] = {
      {"two units selected", &standing, &other},
      {"the head of its own path", &underWay, nullptr},
      {"under way elsewhere", &elsewhere, nullptr},
      {"its own province", &there, nullptr},
  };
  for (const SCase& c : cases)
  {
    const std::string tip = Tip(five, *c.army, c.second);
    EXPECT_EQ(tip.find("ESTIMATION_TARGET"), std::string::npos) << c.name << ": " << tip;
    // The searched text is four characters long, so finding it at size - 4 means the title ends
    // with the province's id.
    EXPECT_EQ(tip.rfind("\n# 5"), tip.size() - 4) << c.name << ": the frame goes on to the id: " << tip;
  }
  // A fleet first in the selection is no army: the frame alone.
  CNavy& fleet = Fleet(9);
  // Two selected armies already give the frame without an estimate, so their title serves as the
  // expected text for the fleet.
  EXPECT_EQ(Tip(five, fleet), Tip(five, other, &standing));
}
