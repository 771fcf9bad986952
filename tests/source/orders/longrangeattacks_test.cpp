// The fleets that strike from afar: a missile attack that launches what its land weapons may fire, counts the
// flight down and hits at the impact hour, and a long-range ship attack that opens a naval battle from where the
// fleet lies.
#include "orders/longrangeattacks.h"
#include "combat/combat.h"
#include "combat/combatmanager.h"
#include "country/country.h"
#include "messages/messagehandler.h"
#include "orders/ordertype.h"
#include "script/keywords.h"
#include "source/orders/seaworld.h"
#include "support/scopedtexts.h"
#include "support/scriptio.h"
#include "support/wars.h"
#include "unit/subunitdefinition.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Sets AAA against BBB, the owner of provinces 1 and 2, on a small sea world and runs long-range
// orders hour by hour. MakeMissile gives the shared gun type its salvo and speed, AddLauncher fits
// it to ships of a fleet, and Strike hands the fleet an order against 2. The tests then call
// Update and read the countdown, the ammunition left and the messages. MakeMissile relies on the
// distance that SetUp measures from 12 to 2, so the missile tests keep their fleets at 12.
class LongRangeAttacksTest : public SeaWorldTest
{
protected:
  void SetUp() override
  {
    SeaWorldTest::SetUp();
    CCurrentGameState::GetInstance()->SetFogOfWar(false);
    CCurrentGameState::GetInstance()->SetLocalCountry(CCountryTag::Find("AAA"));
    CMessageHandler::Get().AddMessageType(CString("CRUISEMISSILEIMPACTTHEY"));
    for (const int32_t id : {1, 2})
    {
      Province(id)->SetOwner(CCountryTag::Find("BBB"));
      Province(id)->SetController(CCountryTag::Find("BBB"));
    }
    StartWar(CCountryTag::Find("AAA"), CCountryTag::Find("BBB"));
    m_Distance = CFixedPoint(Province(12)->GetDistance(2));
  }
  void TearDown() override
  {
    // The game state and the message handler outlive a test, and the last test leaves a battle
    // open. The combats go first, while the world's fleets are still there.
    CCurrentGameState::GetInstance()->GetCombatManager().Reset();
    CMessageHandler::DestroyInstance();
    CCurrentGameState::GetInstance()->SetFogOfWar(true);
    CCurrentGameState::GetInstance()->SetLocalCountry(CCountryTag());
    EndEveryWar();
    SeaWorldTest::TearDown();
  }
  // The gun complex as a land-attack missile of the salvo, flying the distance to 2 in the hours given.
  void MakeMissile(int32_t salvo, int32_t hours)
  {
    // The speed is worked back from the flight time wanted: for 3 hours it is a third of the
    // distance per hour, so the countdown starts at 3 whatever the map's scale.
    const std::string speed = (m_Distance / CFixedPoint(hours)).ToScriptText().GetStdString();
    // The type is handed out const, so the cast lets the script overwrite it in place. At 0.5
    // strategic attack a missile, a salvo of 4 gives the damage of 2 expected below.
    const_cast<CSubUnitDefinition&>(Type("gun_complex"))
        .ReadFile(*MakeReader("weapon_category = land range = 1000 strategic_attack = 0.5 default_salvo = " +
                              std::to_string(salvo) + " maximum_speed = " + speed));
  }
  // A ship more for the fleet, its launcher's store holding the missiles.
  static void AddLauncher(CNavy& fleet, int32_t missiles, bool first)
  {
    // The first launcher goes on the ship the fleet already has, and later ones bring a new
    // carrier each.
    CSubUnit& ship = first ? *fleet.GetSubUnits().front() : Held(fleet, "carrier");
    ship.AddSlotComponent(Type("gun_complex"), nullptr, 0)->SetName("Tomahawk");
    // Store reads the same ammunition index, 1, so the two must change together.
    ship.SetCurrentAmmunition(1, CFixedPoint(missiles));
  }
  CTLAMAttack& Strike(CNavy& fleet, int32_t mode, int32_t priority)
  {
    std::unique_ptr<COrder> made = CreateOrder(&fleet, KEYWORD_LONG_RANGE_TLAM_ATTACK, Province(2));
    auto& strike = dynamic_cast<CTLAMAttack&>(*made);
    strike.SetTargetingMode(mode);
    strike.SetNavalPriority(priority);
    fleet.SetOrder(std::move(made));
    // Moving the pointer hands over ownership but leaves the order where it is, so the reference
    // stays good until the fleet is given another order.
    return strike;
  }
  static int32_t Store(const CUnit& fleet, size_t ship)
  {
    return fleet.GetSubUnits()[ship]->GetCurrentAmmunition(1).GetTruncated();
  }

  CFixedPoint m_Distance;
};

TEST_F(LongRangeAttacksTest, AMissileAttackLaunchesCountsItsFlightDownHitsAndEnds)
{
  const ScopedTexts texts("NO_DAMAGE;no damage;\nLAND_TARGETING_4;headquarters;\n");
  MakeMissile(4, 3);
  CNavy& fleet = Navy(12);
  AddLauncher(fleet, 8, true);
  CTLAMAttack& strike = Strike(fleet, 4, 0);
  EXPECT_TRUE(strike.IsValid());
  EXPECT_TRUE(strike.IsTargetInRange());
  EXPECT_EQ(strike.GetCountdown(), -1);
  std::vector<int32_t> countdowns;
  // The first hour launches and sets the countdown to 3, the next three bring it to 0, and only
  // the fifth Update, after the loop, is the impact.
  for (int32_t hour = 0; hour < 4; ++hour)
  {
    EXPECT_TRUE(strike.Update()) << hour;
    countdowns.push_back(strike.GetCountdown());
  }
  EXPECT_EQ(countdowns, (std::vector<int32_t>{3, 2, 1, 0}));
  EXPECT_EQ(strike.GetMissiles(), 4);
  EXPECT_EQ(Store(fleet, 0), 4);
  EXPECT_EQ(strike.GetDamage(), CFixedPoint(2));
  EXPECT_FALSE(strike.Update()) << "the impact ends it";
  // No hostile land units there: the headquarters volley does nothing.
  ASSERT_EQ(CMessageHandler::Get().GetHandledMessages().size(), 1u);
  std::string damage;
  std::string target;
  for (const STextVariable& variable : CMessageHandler::Get().GetHandledMessages().front().GetTextVariables())
  {
    if (variable.key == "DAMAGE")
      damage = variable.value.GetStdString();
    if (variable.key == "TARGET")
      target = variable.value.GetStdString();
  }
  EXPECT_EQ(damage, "no damage");
  EXPECT_EQ(target, "headquarters");
}

TEST_F(LongRangeAttacksTest, ALaunchKeepsASalvoInStoreAndFiresOnlyTheFirstModuleOfAFlightTime)
{
  MakeMissile(4, 3);
  struct SCase
  {
    const char* name;
    std::vector<int32_t> stores;
    int32_t priority;
    int32_t missiles;
    std::vector<int32_t> left;
  };
  // With a salvo of 4, a store of 5 can spare 1 and keep 4, a store of 8 fires 4 and keeps 4, and
  // a store of 3 cannot keep a salvo and fires all 3. Two equal launchers have the same flight
  // time, so the second ship keeps its 8.
  for (const SCase& c : {SCase{"five keep a salvo", {5}, 0, 1, {4}}, SCase{"eight fire a salvo", {8}, 0, 4, {4}},
                         SCase{"below a salvo fires what it holds", {3}, 0, 3, {0}},
                         SCase{"two ships, priority 0", {8, 8}, 0, 4, {4, 8}},
                         SCase{"two ships, priority 5: no longer flight", {8, 8}, 5, 4, {4, 8}}})
  {
    CNavy& fleet = Navy(12);
    for (size_t k = 0; k < c.stores.size(); ++k)
      AddLauncher(fleet, c.stores[k], k == 0);
    CTLAMAttack& strike = Strike(fleet, 4, c.priority);
    EXPECT_TRUE(strike.Update()) << c.name;
    EXPECT_EQ(strike.GetMissiles(), c.missiles) << c.name;
    std::vector<int32_t> left;
    for (size_t k = 0; k < c.stores.size(); ++k)
      left.push_back(Store(fleet, k));
    EXPECT_EQ(left, c.left) << c.name;
    // Each case adds a fleet of its own, so the attack is replaced here and strike must not be
    // used after this line.
    fleet.SetOrder(CreateOrder(&fleet, KEYWORD_NONE, nullptr));
  }
}

TEST_F(LongRangeAttacksTest, AMissileAttackInFlightIsSavedWithItsCountdownBesideTheOrdersTime)
{
  MakeMissile(4, 3);
  CNavy& fleet = Navy(12);
  AddLauncher(fleet, 8, true);
  CTLAMAttack& strike = Strike(fleet, 4, 0);
  strike.SetTime(1);
  strike.Update();
  MemoryWriter out(false);
  strike.WriteMembers(out.Writer());
  // Built without a target, so whatever the second writing says of it has to come from the save.
  CTLAMAttack read(&fleet, nullptr);
  read.ReadFile(*MakeReader(out.Bytes(), false, "save.txt"));
  EXPECT_EQ(read.GetCountdown(), 3);
  EXPECT_EQ(read.GetMissiles(), 4);
  EXPECT_EQ(read.GetTime(), 1) << "by night";
  MemoryWriter again(false);
  read.WriteMembers(again.Writer());
  EXPECT_EQ(again.Bytes(), out.Bytes());
}

TEST_F(LongRangeAttacksTest, ALongRangeShipAttackOpensANavalBattleWithTheEnemiesThereFromWhereTheFleetLies)
{
  const ScopedTexts texts("ORDER_LONG_RANGE_SHIP_ATTACK_S;attack$UNIT$;\n");
  CNavy& fleet = Navy(10);
  // This fleet is neither at the target nor at war with AAA, so the first Update must leave the
  // attacker out of combat.
  CNavy& neutral = Navy(12, "REB");
  (void)neutral;
  std::unique_ptr<COrder> made = CreateOrder(&fleet, KEYWORD_LONG_RANGE_SHIP_ATTACK, Province(13));
  auto& attack = dynamic_cast<CLongRangeShipAttack&>(*made);
  fleet.SetOrder(std::move(made));
  EXPECT_TRUE(attack.IsValid());
  EXPECT_TRUE(attack.Update()) << "nobody there";
  EXPECT_FALSE(fleet.IsInCombat());
  CNavy& enemy = Navy(13, "BBB");
  enemy.SetName(CString("Raiders"));
  EXPECT_TRUE(attack.Update());
  ASSERT_TRUE(fleet.IsInCombat());
  EXPECT_TRUE(enemy.IsInCombat());
  EXPECT_EQ(attack.GetTargetFleet(), &enemy);
  EXPECT_EQ(fleet.GetLocation(), Province(10)) << "it stays where it is";
  // The assertion above has stopped the test if no battle opened, so the list has a head to read.
  const CCombat& battle = *CCurrentGameState::GetInstance()->GetCombatManager().GetCombats().GetHeadData();
  EXPECT_EQ(battle.GetMission(), KEYWORD_LONG_RANGE_SHIP_ATTACK);
  // The text has no space before $UNIT$, and the order fills in "on Raiders", hence the joined
  // word.
  EXPECT_EQ(attack.GetStatusText().GetStdString(), "attackon Raiders");
  EXPECT_TRUE(attack.Update()) << "waits while it fights";
  // The Update made during the fight must not open a second battle.
  EXPECT_EQ(CCurrentGameState::GetInstance()->GetCombatManager().GetCombats().GetSize(), 1);
}
} // namespace
