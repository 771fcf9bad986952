/*
 * Plays land, naval and air battles an hour at a time and checks what each step leaves behind: day
 * and duration counts, random draws, messages, strategic warfare entries, units lost and ships
 * sunk. The usual path builds a battle, calls Start, sets duration and day by hand where a later
 * hour is wanted, then calls HourlyUpdate, whose result says whether the battle is over. The
 * message handler, the random generator, the current date and the local country are shared state,
 * so their order of setting matters: the local country is chosen before Start, and the seed is set
 * right before the draws under test.
 */
#include "combat/combat.h"

#include "combat/battletext.h"
#include "combat/combatant.h"
#include "espionage/strategicwarfare.h"
#include "log/logcategories.h"
#include "map/weather.h"
#include "messages/messagehandler.h"
#include "orders/ordertype.h"
#include "province/province.h"
#include "script/keywords.h"
#include "source/combat/combatworld.h"
#include "state/gamestate.h"
#include "support/logsettings.h"
#include "support/golden.h"
#include "support/recordinglog.h"
#include "text/localisedtext.h"
#include "unit/leader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Adds to the base world what the hourly step needs: message types, a fixed date and a two-fleet
// naval battle. Battles and units made through the helpers are held by the fixture, in m_Battles
// and m_Units, so tests keep plain references to them.
class CombatStepTest : public CombatWorldTest
{
protected:
  void SetUp() override
  {
    CombatWorldTest::SetUp();
    for (const char* type : {"ATTACKTHEM", "ATTACKUS", "AIRATTACKTHEM", "AIRATTACKUS", "NAVALATTACKTHEM",
                             "NAVALATTACKUS", "MISSILEATTACKOVER", "LANDBATTLEOVER", "NAVALBATTLEOVER", "AIRBATTLEOVER"})
      CMessageHandler::Get().AddMessageType(CString(type));
    // Empties the handled list, so that a test can expect exactly one message, or none, after its
    // first Start.
    CMessageHandler::Get().ClearHandledMessages();
    CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::FromText("1938.5.6.10"));
  }
  void TearDown() override
  {
    // The handler is a singleton that would otherwise carry its types and handled messages into
    // the next test.
    CMessageHandler::DestroyInstance();
    CombatWorldTest::TearDown();
  }
  // Both calls are needed for a repeatable run. Afterwards GetRandomCount starts from zero, which
  // lets a test compare it directly with the number of draws it saw.
  static void Reseed(int32_t seed)
  {
    SetRandomSeed(seed);
    RestoreRandomState();
  }
  static std::string Value(const CMessage& message, const char* key)
  {
    const CString* value = message.FindTextVariable(key);
    return value != nullptr ? value->GetCharPtr() : "<none>";
  }
  CUnit& Fleet(const char* owner) { return Unit(CUnit::KIND_NAVY, 9, owner, {"destroyer"}); }
  // Builds the battle in province 9 but does not start it, because some tests set a mission, the
  // convoy flag or a later hour first. Each call makes one new battle and two new fleets, a count
  // the seed search below relies on when it removes them.
  CNavalCombat& NavalBattle()
  {
    CNavalCombat& battle = Battle<CNavalCombat>(9);
    battle.AddAttackingUnit(&Fleet("AAA"));
    battle.AddDefendingUnit(&Fleet("BBB"));
    return battle;
  }
  // Zeroes organisation only and leaves manpower alone, so a side can be beaten while it still has
  // men.
  static void BreakOrganisation(const CCombatant& side)
  {
    for (const CUnit* unit : side.GetUnits())
      for (const auto& sub : unit->GetSubUnits())
        sub->SetOrganisation(CFixedPoint());
  }
};

TEST_F(CombatStepTest, TheFirstStepCountsItsHourAndLogsDayMinusOneBeforeSettingDayZero)
{
  ScopedLogSettings combatLog("combat_log = yes");
  RecordingLog log({LOG_COMBAT});
  CLandCombat& battle = LandBattle();
  battle.Start();
  EXPECT_FALSE(battle.HourlyUpdate());
  EXPECT_EQ(battle.GetDay(), 0);
  EXPECT_EQ(battle.GetDuration(), 1);
  const std::vector<std::string> lines = log.TrimmedTexts(LOG_COMBAT);
  // The line carries day -1 beside duration 1, which shows that the log is written after the hour
  // is counted but before the day becomes 0. From then on the day trails the duration by one: the
  // second hour gives day 1 and duration 2.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "combat duration 1 day -1 1"), lines.end());
  EXPECT_FALSE(battle.HourlyUpdate());
  EXPECT_EQ(battle.GetDay(), 1) << "each later hour counts";
  EXPECT_EQ(battle.GetDuration(), 2);
}

TEST_F(CombatStepTest, TheHoursDrawsComeInOrderAndTheRandomLogCountsThemAroundTheDefendersFire)
{
  // The draws of one land hour and of a naval battle's third hour, with the two count lines around the
  // defender's fire: the event's two, both dice, the attacker's fire (its generator's seed, the target's pick and
  // two a shot), the defender's alike; a naval hour's dice, each fleet's target search (its destroyer has no
  // guns to fire) and the break-off roll.
  ScopedLogSettings combatLog("combat_log = no");
  CLandCombat& battle = LandBattle();
  battle.Start();
  CNavalCombat& naval = NavalBattle();
  naval.Start();
  // Two hours already played with day 1 is the state after a second hour, so the next update is
  // the third, the first in which a break-off roll is made.
  naval.SetDuration(2);
  naval.SetDay(1);
  std::string trace;
  for (CCombat* hour : {static_cast<CCombat*>(&battle), static_cast<CCombat*>(&naval)})
  {
    RecordingLog log({LOG_RANDOM});
    // Each battle gets the same fresh seed and its own log, so the naval trace does not depend on
    // how many numbers the land hour drew.
    Reseed(5);
    EnableRandomLog();
    hour->HourlyUpdate();
    DisableRandomLog();
    trace += hour->GetKind() == CCombat::KIND_LAND ? "land hour\n" : "naval hour 3\n";
    int32_t drawn = 0;
    for (const SLoggedLine& line : log.Lines())
    {
      const size_t blank = line.text.rfind(' ');
      // Searching backwards from position 0 can only match at the start of the line, so this is a
      // prefix test. The number after the last blank must equal the draws seen so far; a line
      // without either prefix is taken as exactly one draw.
      if (line.text.rfind("Before defender hourly: ", 0) == 0 || line.text.rfind("After defender hourly: ", 0) == 0)
      {
        EXPECT_EQ(std::stoi(line.text.substr(blank + 1)), drawn) << line.text;
        // The count is checked above and then masked, so the golden file records the order and
        // number of draws but no generator values.
        trace += line.text.substr(0, blank) + " <count>\n";
        continue;
      }
      ++drawn;
      trace += "draw\n";
    }
    EXPECT_EQ(drawn, GetRandomCount());
  }
  ExpectGolden("combat/hour_draws.txt", trace);
}

TEST_F(CombatStepTest, ALandStartArrangesBothFrontsBeforeItsMessageAndANavalStartDrawsTwiceBefore)
{
  CCurrentGameState::GetInstance()->SetLocalCountry(Tag("AAA"));
  CLandCombat& battle = LandBattle();
  battle.Start();
  EXPECT_TRUE(battle.IsStarted());
  EXPECT_TRUE(battle.GetAttacker()->HasFront());
  EXPECT_TRUE(battle.GetDefender()->HasFront());
  EXPECT_EQ(battle.GetWar(), m_War);
  // This is a reference to the handler's own list, so after the clear further down it shows the
  // naval message without being fetched again.
  const auto& handled = CMessageHandler::Get().GetHandledMessages();
  ASSERT_EQ(handled.size(), 1u);
  const CMessage& message = handled[0];
  EXPECT_EQ(message.GetType()->GetName(), CString("ATTACKTHEM"));
  EXPECT_EQ(message.GetFirstCountry(), Tag("AAA"));
  EXPECT_EQ(message.GetSecondCountry(), Tag("BBB"));
  EXPECT_EQ(message.GetProvinceId(), 3);
  // The battle's own values follow the player's country's, in their order.
  std::vector<std::string> keys;
  for (const auto& variable : message.GetTextVariables())
    keys.push_back(variable.key.GetCharPtr());
  const std::vector<std::string> ours = {"MESSENGER", "ATTACKER", "PROV", "DEFENDER", "ATTUNIT", "DEFUNIT",
                                         "DEFTOTAL", "ATTTOTAL", "DEFDETAIL", "ATTDETAIL"};
  ASSERT_GE(keys.size(), ours.size());
  // Only the last ten keys are compared. Variables that come before the battle's own may change in
  // number without breaking this check.
  EXPECT_EQ(std::vector<std::string>(keys.end() - static_cast<std::ptrdiff_t>(ours.size()), keys.end()), ours);
  EXPECT_EQ(Value(message, "DEFDETAIL"),
            std::string(CCombat::FormatUnitNames(battle.GetDefender()->GetUnits(), 6).GetCharPtr()));
  EXPECT_EQ(Value(message, "PROV"), std::string(Province(3)->GetName().GetCharPtr()));

  // The defender's player hears of it as an attack on it; a naval start draws once for each side first.
  CCurrentGameState::GetInstance()->SetLocalCountry(Tag("BBB"));
  CMessageHandler::Get().ClearHandledMessages();
  CNavalCombat& naval = NavalBattle();
  Reseed(3);
  naval.Start();
  EXPECT_EQ(GetRandomCount(), 2);
  ASSERT_EQ(handled.size(), 1u);
  EXPECT_EQ(handled[0].GetType()->GetName(), CString("NAVALATTACKUS"));
  EXPECT_EQ(handled[0].GetFirstCountry(), Tag("AAA"));
  EXPECT_EQ(handled[0].GetSecondCountry(), Tag("BBB"));
}

TEST_F(CombatStepTest, APlayerOnNeitherSideHearsNothingButTheWarIsFoundAndAConvoyBattleOnlyStarts)
{
  CCurrentGameState::GetInstance()->SetLocalCountry(Tag("CCC"));
  CLandCombat& battle = LandBattle();
  battle.Start();
  EXPECT_TRUE(CMessageHandler::Get().GetHandledMessages().empty());
  EXPECT_EQ(battle.GetWar(), m_War);

  // The player is the attacker here, so the silence and the null war come from the convoy flag and
  // not from the player being on neither side.
  CCurrentGameState::GetInstance()->SetLocalCountry(Tag("AAA"));
  CNavalCombat& convoy = NavalBattle();
  convoy.SetConvoy(true);
  convoy.Start();
  EXPECT_TRUE(convoy.IsStarted());
  EXPECT_TRUE(CMessageHandler::Get().GetHandledMessages().empty());
  EXPECT_EQ(convoy.GetWar(), nullptr);
}

// Checks the edge of the break-off threshold from both sides, then the order in which units are
// tried.
TEST_F(CombatStepTest, AFleetBreaksOffFromTheThirdHourOnRollingBelowItsThresholdAttackersCountingFirst)
{
  // A naval hour draws the two dice and the ships' target searches before its break-off roll, the hour's last
  // draw: the hour is played from seed after seed until that roll is the one wanted.
  struct SCase
  {
    bool night;
    int32_t roll;
    // Whether the roll is below the threshold, seen as the attacker's disengage counter going from
    // 0 to 1. By day 13 passes and 14 does not; by night 23 passes and 24 does not.
    bool off;
  };
  // By day in calm weather 14 in 1000 break off in the third hour, by night 24.
  for (const SCase& c : {SCase{false, 0, true}, SCase{false, 13, true}, SCase{false, 14, false},
                         SCase{true, 23, true}, SCase{true, 24, false}})
  {
    SetNightIn(*Province(9), c.night);
    bool found = false;
    // Seeds are tried in turn because the roll cannot be set directly. With one value in 1000
    // wanted, nearly 20000 seeds leave ample room, and the check after the loop fails if none
    // gives it.
    for (int32_t seed = 1; seed < 20000 && !found; ++seed)
    {
      CNavalCombat& battle = NavalBattle();
      battle.SetDuration(2);
      battle.SetDay(1);
      CUnit* attacker = battle.GetAttacker()->GetUnits().GetHeadData();
      RecordingLog log({LOG_RANDOM});
      Reseed(seed);
      EnableRandomLog();
      const bool over = battle.HourlyUpdate();
      DisableRandomLog();
      const std::string last = log.Lines().empty() ? std::string() : log.Lines().back().text;
      // The last word of the last logged line is the raw draw, reduced here to the range 0 to 999.
      // A draw ending in 013, for example, gives roll 13, which breaks off by day.
      const int32_t roll = std::stoi(last.substr(last.rfind(' ') + 1)) % 1000;
      if (roll == c.roll)
      {
        found = true;
        EXPECT_FALSE(over) << "a first try does not break off";
        EXPECT_EQ(attacker->GetDisengageCounter(), c.off ? 1 : 0) << c.roll << " night " << c.night;
      }
      // The battle goes before its fleets.
      m_Battles.pop_back();
      // Two removals match the two fleets NavalBattle made in this pass; popping more or fewer
      // would leave strays or remove another unit.
      m_Units.pop_back();
      m_Units.pop_back();
    }
    EXPECT_TRUE(found) << c.roll;
  }
  // Night was set on the shared province, so it is taken back before the second half plays its
  // hours there.
  SetNightIn(*Province(9), false);

  // Hours 1 and 2 never break off, whatever the weather; a sure roll counts attackers first and stops at the
  // first unit that may break off.
  Province(9)->GetWeather().SetWindSpeed(CFixedPoint(500));
  CNavalCombat& battle = NavalBattle();
  CUnit& second = Fleet("AAA");
  battle.AddAttackingUnit(&second);
  CUnit* first = battle.GetAttacker()->GetUnits().GetHeadData();
  CUnit* defender = battle.GetDefender()->GetUnits().GetHeadData();
  // Starts with a count under way. It gains one in each of the three hours played, 4 to 7, and one
  // more from the sure roll, which gives the 8 checked below. The first fleet starts at 0 and does
  // not move until the roll.
  second.SetDisengageCounter(4);
  EXPECT_FALSE(battle.HourlyUpdate());
  EXPECT_FALSE(battle.HourlyUpdate());
  EXPECT_EQ(first->GetDisengageCounter(), 0);
  // Jumps far ahead so that, with the strong wind, the roll cannot miss. The battle ends because
  // the second fleet may break off, while the first fleet's try only raises its count to 1.
  battle.SetDuration(997);
  EXPECT_TRUE(battle.HourlyUpdate());
  EXPECT_EQ(first->GetDisengageCounter(), 1);
  EXPECT_EQ(second.GetDisengageCounter(), 8) << "a count under way grows with each hour's fire, and with the roll";
  EXPECT_EQ(defender->GetDisengageCounter(), 0) << "not reached";
}

TEST_F(CombatStepTest, AnAirBattleLastsFourHoursAndAConvoyBattleIsNeverOverAnHour)
{
  CAirCombat& air = Battle<CAirCombat>(3);
  air.AddAttackingUnit(&Unit(CUnit::KIND_AIR, 3, "AAA", {"interceptor"}));
  air.AddDefendingUnit(&Unit(CUnit::KIND_AIR, 3, "BBB", {"interceptor"}));
  air.Start();
  // Only the fourth update reports the end; neither side is beaten or removed by the test, so the
  // length alone decides.
  for (int32_t hour = 1; hour <= 4; ++hour)
    EXPECT_EQ(air.HourlyUpdate(), hour == 4) << hour;

  CNavalCombat& convoy = Battle<CNavalCombat>(9);
  convoy.SetConvoy(true);
  convoy.AddAttackingUnit(&Fleet("AAA"));
  convoy.Start();
  for (int32_t hour = 1; hour <= 5; ++hour)
    EXPECT_FALSE(convoy.HourlyUpdate()) << "no defender, and still going on in hour " << hour;
  // Five updates give day 4, since the first hour sets day 0.
  EXPECT_EQ(convoy.GetDay(), 4);
}

TEST_F(CombatStepTest, TheFirstHourBooksTheRaidersAndBombersFoughtToTheAttackersFirstCountry)
{
  CCountry& attacker = Country("AAA");
  // A rating of 100 weighs each event by 1.
  attacker.SetEconomyRating(CFixedPoint(100));
  const std::vector<CStrategicWarfare::SEntry>& convoyEntries =
      attacker.GetStrategicWarfare().GetEntries(CStrategicWarfare::CONVOY);
  const std::vector<CStrategicWarfare::SEntry>& bombingEntries =
      attacker.GetStrategicWarfare().GetEntries(CStrategicWarfare::BOMBING);
  const CTorDate today = CCurrentGameState::GetInstance()->GetCurrentDate();

  // A convoy battle against a patrolling fleet.
  CNavalCombat& convoy = Battle<CNavalCombat>(9);
  convoy.SetConvoy(true);
  convoy.AddAttackingUnit(&Fleet("AAA"));
  CUnit& raider = Fleet("BBB");
  raider.SetOrder(CreateOrder(&raider, KEYWORD_PATROL, nullptr));
  convoy.AddDefendingUnit(&raider);
  convoy.Start();
  convoy.HourlyUpdate();
  // The second hour is played only to show that nothing more is booked after the first.
  convoy.HourlyUpdate();
  EXPECT_EQ(convoyEntries, (std::vector<CStrategicWarfare::SEntry>{
                               {today, GetDefine(DEFINE_MILITARY_STRAT_RAIDER_FOUGHT_IMPACT)}}))
      << "once, in the first hour";

  // An air battle against bombers: three attacking wings give 3 × the define / 5.
  CAirCombat& air = Battle<CAirCombat>(3);
  // Two wings in one unit and one in the next make three, so the booking counts wings and not
  // units.
  air.AddAttackingUnit(&Unit(CUnit::KIND_AIR, 3, "AAA", {"interceptor", "interceptor"}));
  air.AddAttackingUnit(&Unit(CUnit::KIND_AIR, 3, "AAA", {"interceptor"}));
  CUnit& bombers = Unit(CUnit::KIND_AIR, 3, "BBB", {"interceptor"});
  bombers.SetOrder(CreateOrder(&bombers, KEYWORD_STRATEGIC_BOMB, nullptr));
  air.AddDefendingUnit(&bombers);
  air.Start();
  air.HourlyUpdate();
  const CFixedPoint define = GetDefine(DEFINE_MILITARY_STRAT_BOMBER_FOUGHT_IMPACT);
  // The multiplication comes before the whole-number division, and the order matters for the last
  // digit: a raw value of 7 gives 21 / 5 = 4, whereas dividing first would give 3.
  EXPECT_EQ(bombingEntries, (std::vector<CStrategicWarfare::SEntry>{{today, CFixedPoint::FromRaw(3 * define.GetRaw() / 5)}}));
  EXPECT_EQ(convoyEntries.size(), 1u) << "no air raider among the defenders";
}

TEST_F(CombatStepTest, ABeatenDefenderThatCannotFallBackHoldsWhileItHasMenAndIsDecidedBelowATenth)
{
  // One leader serves both passes, so its row of wins carries over. The held pass must come first:
  // it expects 0, and the decided pass then expects 1, not 2, although two winning units share the
  // leader.
  CLeader leader(4711, 3, CFixedPoint());
  for (const bool low : {false, true})
  {
    CLandCombat& battle = LandBattle();
    // Two attacking units under one leader.
    CUnit& second = Army(3, "AAA");
    second.SetPreviousLocation(Province(2));
    battle.AddAttackingUnit(&second);
    for (CUnit* unit : battle.GetAttacker()->GetUnits())
      unit->SetLeader(&leader);
    battle.Start();
    CCombatant& defender = *battle.GetDefender();
    battle.SetDuration(10);
    battle.SetDay(4);
    CUnit& unit = *defender.GetUnits().GetHeadData();
    ASSERT_EQ(unit.FindRetreatProvince(), nullptr) << "no neighbour to fall back into";
    // Held from an hour before, its organisation broken; a unit with men below a tenth falls back and, with
    // nowhere to go, is lost.
    BreakOrganisation(defender);
    unit.SetNoRetreat(true);
    if (low)
    {
      Deletable(unit);
      for (const auto& sub : unit.GetSubUnits())
        sub->SetManpowerStrength(CFixedPoint::FromRaw(20));
    }
    EXPECT_EQ(battle.HourlyUpdate(), low) << low;
    EXPECT_EQ(battle.IsReported(), low) << "decided only when low";
    EXPECT_EQ(leader.GetRowWins(), low ? 1 : 0) << "once for the leader of both winners";
    // The unit is looked at again only in the held pass, because in the other one it is lost
    // during the update.
    if (!low)
    {
      EXPECT_TRUE(unit.IsNoRetreat()) << "held";
      EXPECT_EQ(battle.GetDay(), 4) << "the held hour does not count as a day";
    }
    for (CUnit* attacker : battle.GetAttacker()->GetUnits())
      attacker->SetLeader(nullptr);
  }
}

TEST_F(CombatStepTest, ADefenderThatWalkedOutLeavesOnEveryMachineWhateverSideThePlayerIsOn)
{
  std::vector<int32_t> left;
  for (const char* local : {"AAA", "BBB", "CCC"})
  {
    CCurrentGameState::GetInstance()->SetLocalCountry(Tag(local));
    CLandCombat& battle = LandBattle();
    CUnit& walker = Army(3, "BBB");
    battle.AddDefendingUnit(&walker);
    battle.Start();
    // The walker leaves the battle's province after Start, so it is the hourly step that has to
    // notice. The link must go on both ends, the side's unit list and the unit's combat list,
    // leaving the one original defender.
    walker.MoveTo(Province(4));
    battle.HourlyUpdate();
    EXPECT_FALSE(battle.GetDefender()->GetUnits().Contains(&walker)) << local;
    EXPECT_FALSE(walker.GetCombats().Contains(&battle)) << local;
    left.push_back(battle.GetDefender()->GetUnits().GetSize());
  }
  EXPECT_EQ(left, (std::vector<int32_t>{1, 1, 1}));
}

TEST_F(CombatStepTest, ALongRangeAttackIsReportedOnceItsFleetsAreDoneWithTheSunkAndDamagedShips)
{
  CCurrentGameState::GetInstance()->SetLocalCountry(Tag("CCC"));
  CNavalCombat& battle = NavalBattle();
  battle.SetMission(KEYWORD_LONG_RANGE_SHIP_ATTACK, Province(8));
  battle.Start();
  CUnit* target = battle.GetDefender()->GetUnits().GetHeadData();
  CUnit& hit = Fleet("BBB");
  battle.AddDefendingUnit(&hit);
  // The first ship sinks in the hour (below 0.100 men); the other's fleet keeps its damaged ship.
  target->GetSubUnits()[0]->SetManpowerStrength(CFixedPoint::FromRaw(50));
  // Taken before the hour is played; the pointer stays good because this ship is damaged but not
  // sunk, so its fleet keeps it.
  CSubUnit* damaged = hit.GetSubUnits()[0].get();
  battle.GetDefender()->AddDamagedShip(damaged);
  EXPECT_TRUE(battle.HourlyUpdate()) << "no attacker has an order";
  EXPECT_TRUE(target->GetSubUnits().empty());
  ASSERT_EQ(battle.GetDefender()->GetSunkShips().GetSize(), 1);
  EXPECT_TRUE(CCurrentGameState::GetInstance()->GetSunkShips().Contains(battle.GetDefender()->GetSunkShips().GetHeadData()));
  const auto& handled = CMessageHandler::Get().GetHandledMessages();
  ASSERT_EQ(handled.size(), 1u) << "sent though the player is on neither side";
  EXPECT_EQ(handled[0].GetType()->GetName(), CString("MISSILEATTACKOVER"));
  EXPECT_EQ(handled[0].GetFirstCountry(), Tag("AAA"));
  // The second country is the local player's, not the defender's, which is BBB.
  EXPECT_EQ(handled[0].GetSecondCountry(), Tag("CCC"));
  EXPECT_EQ(Value(handled[0], "LOSSES"), std::string(FormatSubUnitList(battle.GetDefender()->GetSunkShips()).GetCharPtr()));
  CList<CSubUnit*> plain;
  plain.Append(damaged);
  EXPECT_EQ(Value(handled[0], "DAMAGES"), std::string(FormatSubUnitListPlain(plain).GetCharPtr()));
  EXPECT_FALSE(battle.IsReported()) << "the report leaves the flag";

  // Nothing sunk or damaged: both texts are "NONE".
  CMessageHandler::Get().ClearHandledMessages();
  CNavalCombat& quiet = NavalBattle();
  quiet.SetMission(KEYWORD_LONG_RANGE_SHIP_ATTACK, Province(8));
  // The report is called directly on a battle that was neither started nor played, so both ship
  // lists are still empty.
  quiet.ReportMissileAttack();
  ASSERT_EQ(handled.size(), 1u);
  const std::string none = GetText(TEXT_TAG, CString("NONE")).ToString(GetDisplayGrammar()).GetCharPtr();
  EXPECT_EQ(Value(handled[0], "LOSSES"), none);
  EXPECT_EQ(Value(handled[0], "DAMAGES"), none);
}
} // namespace

namespace
{
TEST_F(CombatStepTest, ShipsSunkInTheHourGoToTheGameStateAndTheSideFindsThemAgainAfterARead)
{
  CNavalCombat& battle = Battle<CNavalCombat>(9);
  battle.AddAttackingUnit(&Fleet("AAA"));
  CUnit& fleet = Unit(CUnit::KIND_NAVY, 9, "BBB", {"destroyer", "destroyer", "destroyer"});
  battle.AddDefendingUnit(&fleet);
  // Two of the three fall below a tenth of their men; an army's sub-units are not a fleet's concern.
  std::vector<CSubUnit*> sunk;
  for (size_t index : {0u, 2u})
  {
    // The raw pointer is kept before the fleet gives the ship up. The ship is handed over to the
    // game state and not destroyed, so the pointer can still be compared later on.
    sunk.push_back(fleet.GetSubUnits()[index].get());
    fleet.GetSubUnits()[index]->SetManpowerStrength(CFixedPoint::FromRaw(99));
  }
  CUnit& army = Army(3, "BBB");
  // Even with no men at all, the army's sub-unit stays after the same call that strips the fleet.
  army.GetSubUnits()[0]->SetManpowerStrength(CFixedPoint());
  army.RemoveDestroyedSubUnits(true);
  EXPECT_EQ(army.GetSubUnits().size(), 1u);
  fleet.RemoveDestroyedSubUnits(true);
  EXPECT_EQ(fleet.GetSubUnits().size(), 1u);
  const CList<CSubUnit*>& onSide = battle.GetDefender()->GetSunkShips();
  ASSERT_EQ(onSide.GetSize(), 2);
  // The side lists the ships in the order they had in the fleet, first and third.
  EXPECT_EQ(onSide.GetHeadData(), sunk[0]);
  EXPECT_EQ(onSide.GetTailData(), sunk[1]);
  for (CSubUnit* ship : sunk)
    EXPECT_TRUE(CCurrentGameState::GetInstance()->GetSunkShips().Contains(ship));
  for (const bool binary : {false, true})
  {
    const std::string bytes = Write(battle, binary);
    CNavalCombat& read = Read<CNavalCombat>(bytes, binary);
    ASSERT_EQ(read.GetDefender()->GetSunkShips().GetSize(), 2) << binary;
    // Equal pointers show that reading finds the same ship objects again and makes no copies.
    // Order is kept too, and writing the read battle once more gives identical bytes in both text
    // and binary form.
    EXPECT_EQ(read.GetDefender()->GetSunkShips().GetHeadData(), sunk[0]);
    EXPECT_EQ(read.GetDefender()->GetSunkShips().GetTailData(), sunk[1]);
    EXPECT_EQ(Write(read, binary), bytes) << binary;
  }
}
} // namespace
