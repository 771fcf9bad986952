// The fleets that hunt around a sea zone: a patrol that sweeps its zone and shadows the foreign fleet it meets,
// telling the player of each new contact once, and an interception that waits in port for an enemy it could beat.
#include "orders/patrolorders.h"
#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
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
// Runs patrols and naval interceptions on the sea row of the base world, with hours stepped by
// hand. A test places fleets with Navy, hands one its order through Give and steps it with RunHour
// or Update. It then reads the outcome from the order, from the fleet's path through Way, or from
// the handled messages through Tracks. Fog of war, the local country, the message handler and the
// wars are shared state outside the fixture, so what SetUp changes TearDown has to put back.
class PatrolOrdersTest : public SeaWorldTest
{
protected:
  void SetUp() override
  {
    SeaWorldTest::SetUp();
    CCurrentGameState::GetInstance()->SetFogOfWar(false);
    // AAA is the default owner in Navy, so a patrol made without a tag is the player's own.
    CCurrentGameState::GetInstance()->SetLocalCountry(CCountryTag::Find("AAA"));
    // Registered anew for every test, since TearDown destroys the handler together with its types.
    CMessageHandler::Get().AddMessageType(CString("PATROLTRACK"));
  }
  void TearDown() override
  {
    // Drops the messages of this test with the handler; otherwise Tracks would count them in the
    // next one.
    CMessageHandler::DestroyInstance();
    CCurrentGameState::GetInstance()->SetFogOfWar(true);
    CCurrentGameState::GetInstance()->SetLocalCountry(CCountryTag());
    EndEveryWar();
    SeaWorldTest::TearDown();
  }
  // The fleet takes ownership of the order, so the returned reference is good only until the fleet
  // is given another order.
  template <typename TOrder> TOrder& Give(CUnit& fleet, int32_t type, int32_t target)
  {
    std::unique_ptr<COrder> order = CreateOrder(&fleet, type, Province(target));
    // The cast comes before the move, which leaves the pointer empty.
    auto* made = dynamic_cast<TOrder*>(order.get());
    EXPECT_NE(made, nullptr);
    fleet.SetOrder(std::move(order));
    return *made;
  }
  // The "PATROLTRACK" messages handed in: the contact's tag and fleet and the province.
  static std::vector<std::string> Tracks()
  {
    std::vector<std::string> texts;
    for (const CMessage& message : CMessageHandler::Get().GetHandledMessages())
    {
      if (message.GetType()->GetName() != "PATROLTRACK")
        continue;
      // The pairs follow the order of the variables in the message, not that of the comparison
      // below, so the expected text depends on how the message was filled.
      std::string text;
      for (const STextVariable& variable : message.GetTextVariables())
        if (variable.key == "OTHER" || variable.key == "OTHERS" || variable.key == "PROV" || variable.key == "OUR_FLEET")
          text += std::string(text.empty() ? "" : " ") + variable.key.GetCharPtr() + "=" + variable.value.GetCharPtr();
      texts.push_back(text);
    }
    return texts;
  }
  // Writes the members alone, which a fresh order can take back through ReadFile and which two
  // orders can be compared by.
  static std::string Write(const COrder& order)
  {
    MemoryWriter out(false);
    order.WriteMembers(out.Writer());
    return out.Bytes();
  }
};

TEST_F(PatrolOrdersTest, APlayersPatrolShadowsANeutralFleetInItsZoneAndTellsOfTheContactOnce)
{
  Province(10)->SetName(CString("Channel"));
  CNavy& patrol = Navy(10);
  patrol.SetName(CString("Home Fleet"));
  CNavy& stranger = Navy(10, "BBB");
  stranger.SetName(CString("Visitors"));
  CPatrolOrder& order = Give<CPatrolOrder>(patrol, KEYWORD_PATROL, 10);
  EXPECT_EQ(order.GetShadowed(), &stranger) << "met at the start";
  EXPECT_TRUE(stranger.IsShadowed());
  // Two hours run so that a message repeated per hour would show up as a second entry.
  RunHour(patrol);
  RunHour(patrol);
  EXPECT_EQ(order.GetShadowed(), &stranger);
  EXPECT_EQ(Tracks(), (std::vector<std::string>{"OUR_FLEET=Home Fleet OTHER=BBB OTHERS=Visitors PROV=Channel"}))
      << "one message for the contact, none in the next hours";
  // The shadowed fleet gone from the zone, the patrol searches again and lets it go.
  stranger.SetLocation(Province(12));
  // The stranger now lies two zones from 10. Both sides of the link must clear in this step, the
  // order's pointer and the stranger's own flag.
  RunHour(patrol);
  EXPECT_EQ(order.GetShadowed(), nullptr);
  EXPECT_FALSE(stranger.IsShadowed());
}

TEST_F(PatrolOrdersTest, APatrolShadowsNoFriendNoAllyOfAgreementAndNeverWithMissileBoatsAboard)
{
  // The first row is the one that shadows; the three after it each change a single condition of
  // it: the owner, the access agreement or the ship aboard.
  struct SCase
  {
    const char* name;
    const char* own;
    bool agreement;
    bool missileBoat;
    bool shadows;
  };
  for (const SCase& c : {SCase{"a stranger", "BBB", false, false, true},
                         SCase{"its own country's fleet", "AAA", false, false, false},
                         SCase{"a country with military access", "BBB", true, false, false},
                         SCase{"a missile boat in the patrol", "BBB", false, true, false}})
  {
    // A new handler per row, so that the count of tracks below is that of this row alone.
    CMessageHandler::DestroyInstance();
    CMessageHandler::Get().AddMessageType(CString("PATROLTRACK"));
    // Set in every row, also to false, or the agreement of the third row would carry over into the
    // fourth.
    CCountryTag::Find("BBB").GetCountry()->GetRelation(CCountryTag::Find("AAA")).SetMilitaryAccess(c.agreement);
    CNavy& patrol = Navy(11);
    // The boat goes aboard before the order is given, because a patrol can make its contact at
    // that very moment.
    if (c.missileBoat)
      Held(patrol, "ballistic_missile_submarine");
    CNavy& other = Navy(11, c.own);
    CPatrolOrder& order = Give<CPatrolOrder>(patrol, KEYWORD_PATROL, 11);
    RunHour(patrol);
    EXPECT_EQ(order.GetShadowed() == &other, c.shadows) << c.name;
    EXPECT_EQ(Tracks().size(), c.shadows ? 1u : 0u) << c.name;
    // The fixture keeps the fleets of a finished row alive, so the other fleet leaves zone 11 and
    // the patrol loses its order before the next row begins there.
    other.SetLocation(Province(13));
    patrol.SetOrder(CreateOrder(&patrol, KEYWORD_NONE, nullptr));
  }
  CCountryTag::Find("BBB").GetCountry()->GetRelation(CCountryTag::Find("AAA")).SetMilitaryAccess(false);
}

TEST_F(PatrolOrdersTest, APatrolSweepsItsZoneAndItsSeaNeighboursAndRaidsEveryTwelveHours)
{
  CNavy& patrol = Navy(10);
  CPatrolOrder& order = Give<CPatrolOrder>(patrol, KEYWORD_PATROL, 10);
  // The target's neighbours in their order, the sea 9 and the sea 11; then back to 10.
  EXPECT_EQ(Way(patrol), "9") << "the first neighbour";
  // Emptying the path leaves the fleet idle at 10, as if the leg were over; the sweep still moves
  // on from 9 to 11.
  patrol.SetPath({}, true);
  RunHour(patrol);
  EXPECT_EQ(Way(patrol), "11") << "the next neighbour";
  patrol.SetPath({}, true);
  patrol.SetLocation(Province(11));
  RunHour(patrol);
  EXPECT_EQ(Way(patrol), "10") << "back to the target";
  EXPECT_EQ(order.GetSearchCountdown(), 11) << "raided in its first hour, then counting down";
  // A fleet away from its zone sails to the target.
  CNavy& away = Navy(13);
  Give<CPatrolOrder>(away, KEYWORD_PATROL, 10);
  // The path lists the steps ahead, without the province 13 where the fleet lies.
  EXPECT_EQ(Way(away), "12 11 10");
}

TEST_F(PatrolOrdersTest, AnInterceptionWaitsInPortForAnEnemyItCouldBeatAtItsZoneOrNextToIt)
{
  StartWar(CCountryTag::Find("AAA"), CCountryTag::Find("BBB"));
  // Ships of some combat value, so that three outweigh one.
  const_cast<CSubUnitDefinition&>(Type("carrier")).ReadFile(*MakeReader("hull = 1 default_organisation = 50"));
  // The interception is set on 11, so an enemy at 11 is in the zone, at 12 next to it and at 13
  // one step too far. The last row keeps the place and changes the strength: three ships against
  // the hunter's one.
  struct SCase
  {
    const char* name;
    int32_t enemyAt;
    int32_t enemyShips;
    bool chases;
  };
  for (const SCase& c : {SCase{"at the zone", 11, 1, true}, SCase{"next to it", 12, 1, true},
                         SCase{"two zones away", 13, 1, false}, SCase{"stronger", 11, 3, false}})
  {
    CNavy& hunter = Navy(8);
    CNavy& enemy = Navy(c.enemyAt, "BBB");
    // Counts from 1 because Navy already put one ship in: for enemyShips 3 the loop adds two.
    for (int32_t k = 1; k < c.enemyShips; ++k)
      Held(enemy, "carrier");
    // Both fleets are recalculated once their ships are complete, so that the comparison of
    // strength sees all of them.
    hunter.RecalculateStats(false);
    enemy.RecalculateStats(false);
    CNavalInterceptOrder& order = Give<CNavalInterceptOrder>(hunter, KEYWORD_INTERCEPT, 11);
    // True in the waiting rows as well: finding no prey does not end the order.
    EXPECT_TRUE(order.Update()) << c.name;
    EXPECT_EQ(order.GetIntercepted() == &enemy, c.chases) << c.name;
    EXPECT_EQ(hunter.IsMoving(), c.chases) << c.name;
    // The row's enemy is put in port 1 and the hunter is relieved of its order, as both live on
    // into the next row.
    enemy.SetLocation(Province(1));
    hunter.SetOrder(CreateOrder(&hunter, KEYWORD_NONE, nullptr));
  }
}

TEST_F(PatrolOrdersTest, AChaseEndsWhenTheEnemyIsGoneOrInPortAndTheFleetGoesHome)
{
  StartWar(CCountryTag::Find("AAA"), CCountryTag::Find("BBB"));
  const ScopedTexts texts("ORDER_INTERCEPT_S;$STATE$;\nINTERCEPT_ATTACK;attack;\nINTERCEPT_RETURN;return;\n"
                          "INTERCEPT_WAITING;wait;\n");
  CNavy& hunter = Navy(8);
  CNavy& enemy = Navy(10, "BBB");
  CNavalInterceptOrder& order = Give<CNavalInterceptOrder>(hunter, KEYWORD_INTERCEPT, 10);
  // Unlike a patrol, which meets its contact when the order is given, the interception still waits
  // until its first Update.
  EXPECT_EQ(order.GetStatusText().GetStdString(), "wait");
  order.Update();
  EXPECT_EQ(order.GetStatusText().GetStdString(), "attack");
  EXPECT_EQ(Way(hunter), "9 10");
  // Saved while it chases, the order names the enemy.
  const std::string saved = Write(order);
  EXPECT_NE(saved.find("provinces"), std::string::npos);
  // Made without a target, so whatever it knows of the enemy must come from the saved text.
  CNavalInterceptOrder read(&hunter, nullptr);
  read.ReadFile(*MakeReader(saved, false, "save.txt"));
  EXPECT_EQ(read.GetIntercepted(), &enemy);
  // The enemy runs into a port: the chase ends.
  hunter.SetPath({}, true);
  hunter.SetLocation(Province(9));
  enemy.SetLocation(Province(8));
  order.Update();
  // 8 and 9 are neighbours, so it is the port and not the distance that ends this chase.
  EXPECT_TRUE(order.IsReturningToBase());
  EXPECT_EQ(order.GetStatusText().GetStdString(), "attack") << "the enemy still exists";
}

TEST_F(PatrolOrdersTest, APatrolIsSavedWithItsShadowedFleetAndReadBackAlike)
{
  CNavy& patrol = Navy(10);
  CNavy& stranger = Navy(10, "BBB");
  CPatrolOrder& order = Give<CPatrolOrder>(patrol, KEYWORD_PATROL, 10);
  const std::string saved = Write(order);
  CPatrolOrder read(&patrol, nullptr);
  read.ReadFile(*MakeReader(saved, false, "save.txt"));
  EXPECT_EQ(read.GetShadowed(), &stranger);
  // Compares the whole text, which also covers members that the check of the shadowed fleet does
  // not show.
  EXPECT_EQ(Write(read), saved);
  // Without a contact the null id is written all the same.
  stranger.SetLocation(Province(13));
  // Called directly, so the contact is dropped without an hour's movement of the patrol.
  order.TrackContacts();
  EXPECT_NE(Write(order).find("provinces"), std::string::npos);
}
} // namespace
