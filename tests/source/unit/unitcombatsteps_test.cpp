/*
 * Checks the fighting state a unit keeps between battles: dig-in, the encircled flag, the date of
 * its last battle, the cached fitness of its support brigades and its combat modifiers. Some tests
 * call one step directly, such as DigIn or ExpireMomentum, and others go through HourlyUpdate or
 * HourlyChecks to see that the step is reached. The paired Has...Work functions tell whether a
 * unit has anything to do, which matters because an idle unit may sleep. War and the current date
 * are shared state, so the fixture ends every war after each test, and the one that moves the date
 * puts it back.
 */
#include "unit/unitcombatsteps.h"

#include "combat/bombing.h"
#include "combat/combat.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "province/province.h"
#include "script/keywords.h"
#include "source/unit/movementworld.h"
#include "state/currentgamestate.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "support/wars.h"
#include "unit/hourlychecks.h"
#include "unit/leader.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitcombatstate.h"
#include "unit/unitlist.h"
#include "unit/unitroster.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
CFixedPoint Fixed(double value) { return CFixedPoint(value); }

// The sample's UNIT_DIGIN_CAP is 5.000 and its MOMENTUM_INACTIVITY_DAYS 7.
class UnitCombatStepsTest : public MovementWorldTest
{
protected:
  void SetUp() override
  {
    MovementWorldTest::SetUp();
    // The case tables below are worked out for exactly these two values, so other sample data
    // stops the test here.
    ASSERT_EQ(GetDefine(DEFINE_MILITARY_UNIT_DIGIN_CAP), CFixedPoint(5));
    ASSERT_EQ(GetDefine(DEFINE_MILITARY_MOMENTUM_INACTIVITY_DAYS), CFixedPoint(7));
  }
  void TearDown() override
  {
    EndEveryWar();
    MovementWorldTest::TearDown();
  }
  // A failed assertion in here leaves only this helper, and the calling test goes on.
  static void AtWar(bool war)
  {
    if (war)
      StartWar(CCountryTag::Find("AAA"), CCountryTag::Find("BBB"));
    else
      EndEveryWar();
    ASSERT_EQ(CCountryTag::Find("AAA").GetCountry()->IsAtWar(), war);
  }
  static void SetToday(const CTorDate& date) { CCurrentGameState::GetInstance()->SetCurrentDate(date); }
  // Armour (combat width 1) and infantry (none: a support brigade), the infantry fit or not.
  CArmy& ArmourWithSupport(bool supportFit)
  {
    // Tests rely on this order: the support brigade is at the back and has index 1 in the cached
    // fitness. The check at the end stores the present fitness, so a test starts with no change
    // pending.
    CArmy& division = Division(4, {});
    CSubUnit& support = Held(division, "infantry_brigade");
    EXPECT_EQ(division.GetSubUnits().back().get(), &support) << "armour comes first by priority";
    support.SetOrganisation(supportFit ? CFixedPoint(30) : CFixedPoint());
    CheckSupportFitness(division);
    return division;
  }
  static std::string Write(const CUnit& unit, bool binary)
  {
    MemoryWriter out(binary);
    unit.WriteMembers(out.Writer());
    return out.Bytes();
  }
};

TEST_F(UnitCombatStepsTest, ALandUnitDigsInADayWhileItStandsStillAtWarAshoreAndOutOfBattleUpToTheCap)
{
  CLandCombat battle;
  battle.SetProvince(Province(4));
  struct SCase
  {
    const char* name;
    bool war;
    std::vector<int32_t> path;
    bool inBattle;
    bool aboard;
    CUnit::EKind kind;
    double before;
    // The cap is compared before the step is added, not after: 4.5 is below 5 and gains a whole
    // point to 5.5, while 5 stays at 5.
    double after;
  };
  const SCase cases[] = {
      {"standing still at war", true, {}, false, false, CUnit::KIND_DIVISION, 0, 1},
      {"one step a day", true, {}, false, false, CUnit::KIND_DIVISION, 2, 3},
      {"below the cap it still gains a whole step", true, {}, false, false, CUnit::KIND_DIVISION, 4.5, 5.5},
      {"at the cap", true, {}, false, false, CUnit::KIND_DIVISION, 5, 5},
      {"in peace", false, {}, false, false, CUnit::KIND_DIVISION, 0, 0},
      {"on the move", true, {5}, false, false, CUnit::KIND_DIVISION, 0, 0},
      {"in battle", true, {}, true, false, CUnit::KIND_DIVISION, 0, 0},
      {"aboard a fleet", true, {}, false, true, CUnit::KIND_DIVISION, 0, 0},
      {"a fleet never digs in", true, {}, false, false, CUnit::KIND_NAVY, 0, 0},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    AtWar(c.war);
    // CNavy and CArmy share only a base class, so one side must be cast to CUnit& for the
    // conditional to have a type.
    CUnit& unit = c.kind == CUnit::KIND_NAVY ? static_cast<CUnit&>(Fleet(9)) : Division(4, c.path);
    if (c.aboard)
      unit.SetTransportingUnit(&Fleet(9));
    // Set after boarding, because boarding itself puts the dig-in back to zero.
    unit.GetCombatState().SetDigIn(Fixed(c.before));
    if (c.inBattle)
      unit.AddCombat(&battle);
    DigIn(unit);
    EXPECT_EQ(unit.GetCombatState().GetDigIn(), Fixed(c.after));
    // The battle and the links are undone here so that the next case starts with a battle nobody
    // has joined.
    unit.LeaveAllCombats(true);
    unit.SetTransportingUnit(nullptr);
  }
}

TEST_F(UnitCombatStepsTest, DigInIsLostWithinTheHourOnTheMoveOrAtPeaceAndAboardOrAshore)
{
  AtWar(true);
  CArmy& standing = Division(4, {});
  CArmy& moving = Division(4, {5});
  for (CUnit* unit : {static_cast<CUnit*>(&standing), static_cast<CUnit*>(&moving)})
    unit->GetCombatState().SetDigIn(CFixedPoint(3));
  // Both hold the same dig-in, so the path alone makes the difference: the moving division has
  // something to lose and must be visited, the standing one does not.
  EXPECT_FALSE(HasCombatStateWork(standing));
  EXPECT_TRUE(HasCombatStateWork(moving));
  EXPECT_TRUE(HasHourlyCheckWork(moving)) << "the sleep rule keeps it awake for it";
  standing.HourlyUpdate();
  moving.HourlyUpdate();
  EXPECT_EQ(standing.GetCombatState().GetDigIn(), CFixedPoint(3));
  EXPECT_EQ(moving.GetCombatState().GetDigIn(), CFixedPoint());

  // Asleep when the peace comes: the country's walk after the change wakes it for its hour.
  CUnitRoster roster;
  roster.Add(&standing);
  // Put to sleep while the war is still on, when it has no work. Peace then gives it work, but a
  // sleeping unit gets no hourly visit, so UpdateAccessFlags has to wake it or it would keep its
  // dig-in.
  roster.Sleep(&standing);
  AtWar(false);
  CUnitList units;
  units.Append(&standing);
  UpdateAccessFlags(units);
  EXPECT_TRUE(roster.IsAwake(&standing));
  standing.HourlyUpdate();
  EXPECT_EQ(standing.GetCombatState().GetDigIn(), CFixedPoint());
  // Once the dig-in is gone nothing is left to do, even though the peace goes on.
  EXPECT_FALSE(HasCombatStateWork(standing));

  AtWar(true);
  standing.GetCombatState().SetDigIn(CFixedPoint(2));
  standing.SetTransportingUnit(&Fleet(9));
  EXPECT_EQ(standing.GetCombatState().GetDigIn(), CFixedPoint()) << "boarding leaves the ground behind";
  standing.SetTransportingUnit(nullptr);
}

// The limit counts as reached on the seventh day itself: after 6 days momentum stays, after 7, or
// 168 hours, it goes. The unit that never fought loses it at once, with no days passed, since its
// empty date lies far more than a week back.
TEST_F(UnitCombatStepsTest, ALeaderLosesHisMomentumOnceHisUnitHasGoneTheInactivityDaysWithoutABattle)
{
  CLandCombat battle;
  battle.SetProvince(Province(4));
  CLandBombing bombing;
  bombing.SetProvince(Province(4));
  struct SCase
  {
    const char* name;
    bool fought;
    int32_t daysLater;
    bool keeps;
  };
  const SCase cases[] = {
      {"six days after its battle", true, 6, true},
      {"seven days after its battle", true, 7, false},
      {"a unit that never fought", false, 0, false},
  };
  // A game's dates lie far from the empty date that a unit without a battle keeps.
  const CTorDate start = CTorDate::FromText("1936.1.1.0");
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    SetToday(start);
    CArmy& division = Division(4, {});
    CLeader leader(31, 2, CFixedPoint());
    leader.ToggleMomentum(start);
    leader.SetRowWins(3);
    division.SetLeader(&leader);
    if (c.fought)
    {
      // Joining and leaving on the start date leaves that date as the unit's last battle.
      division.AddCombat(&battle);
      division.LeaveAllCombats(true);
    }
    // A bombing is no battle: the date stays.
    SetToday(CTorDate::FromHours(start.GetHours() + 24 * c.daysLater));
    // This comes on the later day on purpose. If a bombing renewed the date, the case of seven
    // days would keep its momentum.
    division.AddCombat(&bombing);
    division.LeaveAllCombats(true);
    ExpireMomentum(division);
    EXPECT_EQ(leader.HasMomentum(), c.keeps);
    EXPECT_EQ(leader.GetRowWins(), 3) << "the row wins stay";
    // The leader is a local of this pass, so the division must let go of him before he is
    // destroyed.
    division.SetLeader(GetNullLeader());
  }
  SetToday(m_Today);
}

TEST_F(UnitCombatStepsTest, AnEncircledUnitClearsItsFlagWithinTheHourOnceItHasSomewhereToFallBackTo)
{
  const CCountryTag bbb = CCountryTag::Find("BBB");
  AtWar(true);
  Province(3)->SetController(bbb);
  Province(5)->SetController(bbb);
  CArmy& division = Division(4, {});
  // The flag is set by hand here; the test is only about when the hourly step takes it away again.
  division.GetCombatState().SetEncircled(true);
  EXPECT_TRUE(HasHourlyCheckWork(division));
  division.HourlyUpdate();
  EXPECT_TRUE(division.GetCombatState().IsEncircled()) << "both neighbours in enemy hands";
  // One open neighbour is enough: 3 stays in enemy hands, and the flag still goes within the next
  // hourly update.
  Province(5)->SetController(CCountryTag::Find("AAA"));
  division.HourlyUpdate();
  EXPECT_FALSE(division.GetCombatState().IsEncircled());
}

// The aggregate type is a stored sum, and changing a brigade's organisation does not rebuild it.
// The hourly checks compare each support brigade's present fitness with the cached one, and on a
// difference they remake the sum and store the new fitness. The test goes through this in both
// directions, from unfit to fit and back.
TEST_F(UnitCombatStepsTest, TheHourlyChecksRemakeTheAggregateTypeOnceASupportBrigadesFitnessChanged)
{
  CArmy& division = ArmourWithSupport(false);
  EXPECT_EQ(division.GetAggregateType().GetSoftAttack(), CFixedPoint()) << "unfit support adds nothing";
  EXPECT_FALSE(HasSupportFitnessChange(division));

  CSubUnit& support = *division.GetSubUnits().back();
  support.SetOrganisation(CFixedPoint(30));
  EXPECT_EQ(division.GetAggregateType().GetSoftAttack(), CFixedPoint()) << "until the checks look";
  EXPECT_TRUE(HasHourlyCheckWork(division));
  division.HourlyChecks();
  // Attacks are summed: armour's 0 and the infantry's 2.000.
  EXPECT_EQ(division.GetAggregateType().GetSoftAttack(), CFixedPoint(2));
  EXPECT_TRUE(division.GetCombatState().WasSubUnitFit(1));
  EXPECT_FALSE(HasSupportFitnessChange(division));

  support.SetOrganisation(CFixedPoint());
  division.HourlyChecks();
  EXPECT_EQ(division.GetAggregateType().GetSoftAttack(), CFixedPoint());
  EXPECT_FALSE(division.GetCombatState().WasSubUnitFit(1));

  // The cached fitness follows its sub-unit when one before it leaves.
  std::unique_ptr<CSubUnit> armour = division.RemoveSubUnit(division.GetSubUnits().front().get());
  ASSERT_EQ(division.GetCombatState().GetSubUnitFitCount(), 1U);
  EXPECT_FALSE(division.GetCombatState().WasSubUnitFit(0));
}

// Writes a division, reads it into a new army and writes that again, in text and in binary. The
// second output must match the first byte for byte, so nothing may be lost or made up on the way.
TEST_F(UnitCombatStepsTest, TheFightingStateIsSavedAndASaveWithoutItLeavesTheDefaults)
{
  const CCountryTag aaa = CCountryTag::Find("AAA");
  const CTorDate fought = Later(30);
  for (const bool binary : {false, true})
  {
    SCOPED_TRACE(binary);
    CArmy& division = ArmourWithSupport(false);
    // Ids and names are given here because new ones made while reading would differ from the
    // written ones, and the bytes could not match.
    division.RegisterId(NewUnitId());
    // Sub-units read without an id or a name are given new ones.
    for (const std::unique_ptr<CSubUnit>& subUnit : division.GetSubUnits())
    {
      subUnit->RegisterId(NewUnitId());
      subUnit->SetName(CString("Brigade ") + std::to_string(subUnit->GetId().GetNumber()).c_str());
    }
    // Written while dig-in, flag and date still have their defaults. The text form shows that
    // these three are then left out, while support_fit is there.
    const std::string plain = Write(division, binary);
    // Fit now, but the checks have not looked yet: a loaded game must remake the type when the kept one does.
    division.GetSubUnits().back()->SetOrganisation(CFixedPoint(30));
    division.GetCombatState().SetDigIn(CFixedPoint(4));
    division.GetCombatState().SetEncircled(true);
    division.GetCombatState().SetLastCombatDate(fought);
    const std::string bytes = Write(division, binary);
    if (!binary)
    {
      EXPECT_EQ(plain.find("dig_in"), std::string::npos);
      EXPECT_EQ(plain.find("encircled"), std::string::npos);
      EXPECT_EQ(plain.find("last_combat"), std::string::npos);
      EXPECT_NE(plain.find("support_fit"), std::string::npos);
    }
    CArmy read(aaa);
    read.ReadFile(*MakeReader(bytes, binary, "save.txt"));
    ASSERT_EQ(read.GetSubUnits().size(), 2U);
    EXPECT_EQ(read.GetCombatState().GetDigIn(), CFixedPoint(4));
    EXPECT_TRUE(read.GetCombatState().IsEncircled());
    EXPECT_EQ(read.GetCombatState().GetLastCombatDate().GetHours(), fought.GetHours());
    // The brigade itself is fit again at 30 organisation, but the cached fitness was saved as
    // unfit and must come back that way. Working it out anew on loading would make the loaded game
    // differ from the one that went on.
    EXPECT_FALSE(read.GetCombatState().WasSubUnitFit(1));
    EXPECT_EQ(read.GetAggregateType().GetSoftAttack(), CFixedPoint()) << "it sums as the kept one until the checks";
    EXPECT_EQ(Write(read, binary), bytes);
    // The difference between cached and present fitness survives the save, so the next checks on
    // the loaded unit will remake its type.
    EXPECT_TRUE(HasSupportFitnessChange(read));
  }

  // A text with just dig_in gives that value and leaves the flag unset and the date empty.
  CArmy old(aaa);
  old.ReadFile(*MakeReader("dig_in = 2"));
  EXPECT_EQ(old.GetCombatState().GetDigIn(), CFixedPoint(2));
  EXPECT_FALSE(old.GetCombatState().IsEncircled());
  EXPECT_EQ(old.GetCombatState().GetLastCombatDate().GetHours(), CTorDate().GetHours());

  RecordingLog log({LOG_KESTREL_ERROR, LOG_ERROR});
  // The first list has one entry for two sub-units, the second has a 2 where a yes or no belongs.
  // Both are refused as a whole, and the support brigade stays fit as it was before the read.
  for (const char* broken : {"support_fit = { 1 }", "support_fit = { 0 2 }"})
  {
    CArmy& division = ArmourWithSupport(true);
    division.ReadFile(*MakeReader(broken));
    EXPECT_TRUE(division.GetCombatState().WasSubUnitFit(1)) << broken << ": the fitness it had stays";
  }
  EXPECT_FALSE(log.Lines().empty()) << "reported";
}
} // namespace

// A battle's step leaves its modifiers on the unit and its brigades until the next step; out of its last battle
// (left one by one or all at once) the unit fights with none, as a game loaded then does; while one battle goes on
// they stay.
TEST_F(UnitCombatStepsTest, AUnitOutOfItsLastBattleKeepsNoModifiersOfItsLastStep)
{
  CLandCombat first;
  CLandCombat second;
  for (const bool allAtOnce : {false, true})
  {
    SCOPED_TRACE(allAtOnce ? "all at once" : "one by one");
    CArmy& division = Division(4, {});
    division.AddCombat(&first);
    division.AddCombat(&second);
    // Modifiers are added to one: 1 - 0.45 gives the offence multiplier 0.55, and the brigade's
    // own -0.5 gives 0.5.
    division.AddCombatModifier(1, Fixed(-0.45), Fixed(0.1));
    ASSERT_FALSE(division.GetSubUnits().empty());
    division.GetSubUnits().front()->AddCombatModifier(1, Fixed(-0.5), CFixedPoint());
    ASSERT_EQ(division.GetOffenceMultiplier(), Fixed(0.55));
    if (allAtOnce)
      division.LeaveAllCombats(true);
    else
    {
      // Leaving the first battle must change nothing, since the second still goes on. Only the
      // removal after it may clear the modifiers of the unit and its brigade.
      division.RemoveCombat(&first);
      EXPECT_EQ(division.GetOffenceMultiplier(), Fixed(0.55)) << "still in a battle";
      EXPECT_EQ(division.GetSubUnits().front()->GetOffenceMultiplier(), Fixed(0.5));
      division.RemoveCombat(&second);
    }
    EXPECT_TRUE(division.GetCombatModifiers().empty());
    EXPECT_EQ(division.GetOffenceMultiplier(), CFixedPoint::One());
    EXPECT_EQ(division.GetDefenceMultiplier(), CFixedPoint::One());
    EXPECT_EQ(division.GetSubUnits().front()->GetOffenceMultiplier(), CFixedPoint::One());
  }
}
