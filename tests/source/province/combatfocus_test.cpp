/*
 * Checks how the in-game screen turns to a province's combat: the combat becomes selected, the
 * selected units are dropped and the screen centres on the province. GoToCombat and
 * GoToActiveCombat are handed the screen, while the message callbacks of CProvince rely on the one
 * set in CCurrentGameState. A call that answers false must leave the selection and the centre as
 * they were, so the tests look at those as well.
 */
#include "province/combatfocus.h"

#include "combat/combat.h"
#include "ingame/ingameidler.h"
#include "messages/messagehandler.h"
#include "messages/messagevalue.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "source/map/sampleworld.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// A west army selected on the screen; Eastgate (6) holds the battles.
class CombatFocusTest : public SampleWorldTest
{
protected:
  void SetUp() override
  {
    SampleWorldTest::SetUp();
    m_West = AddCountry("WES");
    m_Army = std::make_unique<CArmy>(m_West);
    m_Army->MoveTo(&Province(6));
    m_Idler.Select(m_Army.get());
  }

  void TearDown() override
  {
    m_Idler.ClearSelection();
    // Both battles are members of the fixture and the province refers to them by address, so they
    // are taken off before the fixture dies. A bombing is not cleared here; a test that sets one
    // clears it itself.
    Province(6).RemoveCombat(&m_Land);
    Province(6).RemoveCombat(&m_Air);
    m_Army.reset();
    SampleWorldTest::TearDown();
  }

  bool Go(const char* type)
  {
    // The message is given the address of its type, so the type is a named local that outlives the
    // call.
    const CMessageType messageType{CString(type)};
    return GoToCombat(Province(6), CMessage(&messageType, {}, m_West, &Province(6), CCountryTag()), m_Idler);
  }

  CCountryTag m_West;
  std::unique_ptr<CArmy> m_Army;
  CLandCombat m_Land;
  CAirCombat m_Air;
  CInGameIdler m_Idler;
};

TEST_F(CombatFocusTest, AnAirAttackTurnsOnlyToAnAirBattleAndAnyOtherMessageToTheFirstBattle)
{
  EXPECT_FALSE(Go("LANDBATTLE")) << "no battle at all";
  Province(6).AddCombat(&m_Land);
  for (const char* type : {"AIRATTACKUS", "AIRATTACKTHEM"})
    EXPECT_FALSE(Go(type)) << type << " with only a land battle";
  EXPECT_EQ(m_Idler.GetSelectedUnit(), m_Army.get()) << "the selection is unchanged";
  EXPECT_EQ(m_Idler.GetCenteredProvince(), nullptr);

  // The air battle comes second, so AIRATTACKUS has to pass over the land battle in front of it,
  // while LANDBATTLE further down takes that first one.
  Province(6).AddCombat(&m_Air);
  ASSERT_TRUE(Go("AIRATTACKUS"));
  EXPECT_TRUE(m_Air.IsSelected());
  EXPECT_FALSE(m_Land.IsSelected());
  EXPECT_EQ(m_Idler.GetSelectedUnit(), nullptr) << "the units leave the selection";
  EXPECT_EQ(m_Idler.GetCenteredProvince(), &Province(6));

  m_Idler.ClearSelection();
  ASSERT_TRUE(Go("LANDBATTLE"));
  EXPECT_TRUE(m_Land.IsSelected()) << "the first battle";
  EXPECT_FALSE(m_Air.IsSelected());
}

// A bombing under way is the province's active combat; none leaves the selection as it is.
TEST_F(CombatFocusTest, TheActiveCombatIsTheProvincesBombing)
{
  EXPECT_FALSE(GoToActiveCombat(Province(6), m_Idler));
  Province(6).AddCombat(&m_Land);
  EXPECT_FALSE(GoToActiveCombat(Province(6), m_Idler)) << "a battle is no bombing";
  EXPECT_EQ(m_Idler.GetSelectedUnit(), m_Army.get());
  EXPECT_EQ(m_Idler.GetCenteredProvince(), nullptr);

  // The air combat is set as the bombing without joining the province's battles, so it can be
  // found through the bombing alone.
  Province(6).SetBombing(&m_Air);
  EXPECT_TRUE(GoToActiveCombat(Province(6), m_Idler));
  EXPECT_TRUE(m_Air.IsSelected());
  EXPECT_FALSE(m_Land.IsSelected());
  EXPECT_EQ(m_Idler.GetSelectedUnit(), nullptr);
  EXPECT_EQ(m_Idler.GetCenteredProvince(), &Province(6));
  Province(6).SetBombing(nullptr);
}
// A battle's or a bombing's start message followed from the message log turns the running screen to the province's
// battle or bombing; with no screen running it answers false and selects nothing.
TEST_F(CombatFocusTest, TheBattleAndBombingMessagesTurnTheRunningScreenToTheirCombat)
{
  Province(6).AddCombat(&m_Land);
  Province(6).SetBombing(&m_Air);
  const CMessageType battle{CString("ATTACKUS")};
  const CMessageType bombing{CString("BOMBUS")};
  auto follow = [this](const CMessageType& type, MessageCallback<CProvince> callback)
  {
    CFunctionMessage<CProvince> message(&Province(6), callback, &type, {}, m_West, &Province(6), CCountryTag(), CID());
    return (Province(6).*callback)(&message);
  };
  EXPECT_FALSE(follow(battle, &CProvince::SelectCombatForMessage)) << "no screen runs";
  EXPECT_FALSE(m_Land.IsSelected());

  CCurrentGameState::GetInstance()->SetInGameIdler(&m_Idler);
  EXPECT_TRUE(follow(battle, &CProvince::SelectCombatForMessage));
  EXPECT_TRUE(m_Land.IsSelected());
  m_Idler.ClearSelection();
  EXPECT_TRUE(follow(bombing, &CProvince::SelectBombingForMessage));
  EXPECT_TRUE(m_Air.IsSelected());
  EXPECT_FALSE(m_Land.IsSelected());
  // The game state holds a plain pointer to the fixture's screen, so it is reset before that
  // screen is destroyed.
  CCurrentGameState::GetInstance()->SetInGameIdler(nullptr);
  Province(6).SetBombing(nullptr);
}
} // namespace
