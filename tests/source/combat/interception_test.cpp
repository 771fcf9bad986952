/*
 * Calls CCombatManager::CheckInterception on pairs of fleets in sea province 9 and checks both its
 * answer and how it got there. The first test runs a table of cases that are settled by rule or by
 * a seeded roll. The second reads the computed chance back from the combat log, changing one
 * condition at a time, and then counts the random draws two large fleets use up. Controller, fog
 * of war and the zone's intelligence and weather are state shared by all calls, so they are set or
 * put back between checks.
 */
#include "combat/combatmanager.h"

#include "log/logcategories.h"
#include "map/weather.h"
#include "orders/order.h"
#include "script/keywords.h"
#include "source/combat/combatworld.h"
#include "support/inbattle.h"
#include "support/logsettings.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
class InterceptionTest : public CombatWorldTest
{
protected:
  // The figures are chosen so that the expected chances come out whole: a visibility of 20 against
  // a radar of 500 gives 200. The two guns differ in range alone, 60 against 40, and the table
  // expects another rule for submarines with the one than with the other.
  std::string ExtraUnitTypes() const override
  {
    return "radar_ship = { type = naval max_strength = 10 default_organisation = 20 surface_radar_range = 500 }\n"
           "target_ship = { type = naval max_strength = 10 default_organisation = 20 visibility = 20 }\n"
           "uboat = { type = naval is_sub = yes max_strength = 10 default_organisation = 20 }\n"
           "battleship = { type = naval capital = yes max_strength = 10 default_organisation = 20 }\n"
           "flattop = { type = naval carrier_size = 1 max_strength = 10 default_organisation = 20 }\n"
           "long_gun = { type = naval weapon_category = naval range = 60 }\n"
           "short_gun = { type = naval weapon_category = naval range = 40 }\n"
           "radar_module = { type = naval weapon_category = naval surface_radar_range = 250 }\n";
  }
  void SetUp() override
  {
    // The base set-up has to run first, since the controller is written into the state the tests
    // then use.
    CombatWorldTest::SetUp();
    // AAA is a player's: an idle hunter of the computer's would refuse.
    State().SetController(Tag("AAA"), 1);
  }
  CUnit& Fleet(const char* owner, std::vector<const char*> types) { return Unit(CUnit::KIND_NAVY, 9, owner, types); }
  // The table passes stance 1 for a defensive patrol and 0 for an aggressive one. The order has no
  // target, and the unit takes it over by the move.
  static void Give(CUnit& unit, int32_t type, int32_t stance = 1)
  {
    auto order = std::make_unique<CStandInOrder>(&unit, nullptr, type);
    order->SetStance(stance);
    unit.SetOrder(std::move(order));
  }
  // Fits the module to all ships of the fleet. The name is looked up and dereferenced at once, so
  // it must be one of the types the fixture defines.
  static void Arm(CUnit& fleet, const char* module)
  {
    for (const auto& ship : fleet.GetSubUnits())
      ship->AddSlotComponent(*GetSubUnitDataBase()->GetSubUnit(module), nullptr, 0);
  }
};

TEST_F(InterceptionTest, RefusalsComeFirstAndSureFindsNeedNoRoll)
{
  struct SCase
  {
    const char* name;
    bool fog;
    // Runs after the shared state is reset and both fleets exist, so a case can override the
    // controller or the intelligence as well as change the ships.
    std::function<void(CUnit& hunter, CUnit& target)> setUp;
    std::vector<const char*> hunterShips;
    std::vector<const char*> targetShips;
    bool found;
  } cases[] = {
      {"a convoy raider never", false, [](CUnit& h, CUnit&) { Give(h, KEYWORD_CONVOY_RAID); }, {"destroyer"},
       {"destroyer"}, false},
      {"an idle hunter of the computer's never", false,
       [](CUnit&, CUnit&) { State().SetController(Tag("AAA"), 0); }, {"destroyer"}, {"destroyer"}, false},
      {"fog off, always after the refusals", false, [](CUnit&, CUnit&) {}, {"destroyer"}, {"destroyer"}, true},
      {"an interception cool-down of 1 never", false, [](CUnit& h, CUnit&) { h.SetInterceptionCooldown(1); },
       {"destroyer"}, {"destroyer"}, false},
      {"submarines with a long gun and intelligence 8 always find a fleet without submarines", true,
       [](CUnit& h, CUnit&)
       {
         Arm(h, "long_gun");
         h.GetLocation()->SetIntelLevel(Tag("AAA"), 8);
       },
       {"uboat"}, {"destroyer", "destroyer"}, true},
      {"with intelligence 7 they roll", true,
       [](CUnit& h, CUnit&)
       {
         // One below the 8 that makes the find certain. The case then falls to the dice, and its
         // expected miss rests on the fixed seed.
         Arm(h, "long_gun");
         h.GetLocation()->SetIntelLevel(Tag("AAA"), 7);
       },
       {"uboat", "uboat", "uboat"}, {"destroyer"}, false},
      {"a short gun: one submarine / 3 is fewer than one surface ship", false,
       [](CUnit& h, CUnit&) { Arm(h, "short_gun"); }, {"uboat"}, {"destroyer"}, false},
      {"three submarines / 3 are not", false, [](CUnit& h, CUnit&) { Arm(h, "short_gun"); },
       {"uboat", "uboat", "uboat"}, {"destroyer"}, true},
      {"a defensive patrol with a carrier refuses two capital ships (5 < 6)", false,
       [](CUnit& h, CUnit&) { Give(h, KEYWORD_PATROL, 1); }, {"flattop"}, {"battleship", "battleship"}, false},
      {"an aggressive one does not", false, [](CUnit& h, CUnit&) { Give(h, KEYWORD_PATROL, 0); }, {"flattop"},
       {"battleship", "battleship"}, true},
      {"intelligence 10 where the hunter stands", true,
       [](CUnit& h, CUnit&) { h.GetLocation()->SetIntelLevel(Tag("AAA"), 10); }, {"destroyer"}, {"target_ship"},
       true},
      {"a target in battle", true, [](CUnit&, CUnit& t) { SetFighting(t, true); }, {"destroyer"}, {"target_ship"},
       true},
  };
  for (const SCase& test : cases)
  {
    // These resets undo the case before. Without this one, the case that gives AAA to controller 0
    // would make later hunters without an order refuse as well.
    State().SetController(Tag("AAA"), 1);
    State().SetFogOfWar(test.fog);
    Province(9)->SetIntelLevel(Tag("AAA"), 0);
    CUnit& hunter = Fleet("AAA", test.hunterShips);
    CUnit& target = Fleet("BBB", test.targetShips);
    test.setUp(hunter, target);
    // Destroyers are invisible to one another: a roll would find nothing but its 1 in 10000.
    SetRandomSeed(7);
    // Seeding anew for each case keeps its result independent of how many draws the earlier cases
    // took, so cases can be added or moved.
    RestoreRandomState();
    EXPECT_EQ(CCombatManager::CheckInterception(hunter, target), test.found) << test.name;
    SetFighting(target, false);
  }
  State().SetFogOfWar(true);
}

// The conditions are stacked in turn: 200, doubled to 400 when shadowed, doubled again to 800 when
// known, then cut by cloud.
TEST_F(InterceptionTest, TheChanceIsVisibilityTimesDetectionDoubledWhenShadowedAndKnownAndCutByCloud)
{
  ScopedLogSettings debugLog("debug_log = yes");
  CUnit& hunter = Fleet("AAA", {"radar_ship"});
  CUnit& target = Fleet("BBB", {"target_ship"});
  // The chance of the first pair, from its line; the sensors' lines are kept.
  std::vector<std::string> sensors;
  // Gives the number after the last space of the first "interception " line, or -1 if there is
  // none, which fails any comparison below. No seed is needed, because the chance is read from the
  // line and not from the outcome of the roll.
  const auto chance = [&]
  {
    RecordingLog log({LOG_COMBAT, LOG_NAVAL_COMBAT});
    CCombatManager::CheckInterception(hunter, target);
    sensors = log.TrimmedTexts(LOG_NAVAL_COMBAT);
    for (const std::string& line : log.TrimmedTexts(LOG_COMBAT))
      if (line.starts_with("interception "))
        return std::stoi(line.substr(line.rfind(' ') + 1));
    return -1;
  };
  EXPECT_EQ(chance(), 200) << "20.000 x 500.000 / 50";
  target.SetShadowed(true);
  EXPECT_EQ(chance(), 400) << "shadowed";
  Province(9)->SetIntelLevel(Tag("AAA"), 5);
  EXPECT_EQ(chance(), 800) << "known in the target's zone";
  // Raw values are thousandths, so this is a cover of 0.500. It takes away 0.500 x 0.300 = 0.150
  // of the chance: 800 x 0.850 = 680.
  Province(9)->GetWeather().SetCloudCoverage(CFixedPoint::FromRaw(500));
  EXPECT_EQ(chance(), 680) << "cloud 0.500 x SPOTTINGCLOUDMODIFIER 0.300";
  Province(9)->GetWeather().SetCloudCoverage(CFixedPoint());
  // Shadowing and intelligence go back with the cloud, so that the module is measured against the
  // plain 200.
  target.SetShadowed(false);
  Province(9)->SetIntelLevel(Tag("AAA"), 0);

  Arm(hunter, "radar_module");
  // The ship's own 500 counts as 500 / 50 = 10, while the module's 250 counts whole: 20 x (10 +
  // 250) = 5200.
  EXPECT_EQ(chance(), 5200) << "the radar module's 250.000 adds to the 10.000 of the ship's own radar";
  // Stops the test here if no sensor line was logged, as front() on an empty vector is undefined.
  ASSERT_FALSE(sensors.empty());
  EXPECT_TRUE(sensors.front().starts_with("interception heli/awacs")) << sensors.front();
  hunter.GetSubUnits()[0]->GetSlotComponents()[0]->SetKnockedOut(true);
  EXPECT_EQ(chance(), 200) << "a knocked-out module adds nothing";

  // Invisible destroyers still meet 1 in 10000 a pair; two fleets of 40 draw 1600 times without a hit.
  CUnit& many = Fleet("AAA", std::vector<const char*>(40, "destroyer"));
  CUnit& others = Fleet("BBB", std::vector<const char*>(40, "destroyer"));
  RecordingLog log({LOG_COMBAT});
  SetRandomSeed(3);
  RestoreRandomState();
  // The counter runs on from earlier draws, so only its difference is compared: 40 x 40 pairs make
  // 1600.
  const int32_t before = GetRandomCount();
  const bool found = CCombatManager::CheckInterception(many, others);
  int32_t misses = 0;
  for (const std::string& line : log.TrimmedTexts(LOG_COMBAT))
  {
    misses += line.starts_with("interception no battle") ? 1 : 0;
    // Holds for the line of a hit too: the chance stays at its floor of 1 whatever the roll gives.
    EXPECT_TRUE(line.ends_with(" 1")) << line;
  }
  // A hit ends the search and takes a draw of its own. Found on the tenth pair, it would leave 9
  // misses and 10 draws.
  EXPECT_EQ(GetRandomCount() - before, found ? misses + 1 : 1600) << "one draw a pair until a hit";
}
} // namespace
