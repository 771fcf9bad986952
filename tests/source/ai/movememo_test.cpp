#include "ai/movememo.h"

#include "source/unit/movementworld.h"
#include "support/wars.h"

namespace
{
using MoveMemoTest = MovementWorldTest;

// While a memo lives each question (the unit, the province, safe or not, the enemy check) is answered as the unit
// answers it, and then as it was first answered: a pass that only posts commands sees no change. A question not
// asked before, and every question once the memo ends, reads the game again.
TEST_F(MoveMemoTest, EachQuestionIsAnsweredAsTheUnitAnswersItOnceForAsLongAsTheMemoLives)
{
  const CCountryTag bbb = CCountryTag::Find("BBB");
  StartWar(CCountryTag::Find("AAA"), bbb);
  Province(4)->SetController(bbb);
  CArmy& army = Division(3, {});
  CArmy& other = Division(3, {});
  CNavy& fleet = Fleet(9);
  struct SCase
  {
    const char* name;
    const CUnit* unit;
    int32_t to;
    bool safe;
    bool checkEnemy;
    bool answer;
  };
  const SCase cases[] = {
      {"into the enemy's land", &army, 4, false, false, true},
      {"the enemy checked", &army, 4, false, true, false},
      {"safe, the enemy checked", &army, 4, true, true, false},
      {"along its own land", &army, 6, true, false, true},
      {"a fleet onto land", &fleet, 4, false, false, false},
      {"a fleet where it lies", &fleet, 9, false, false, true},
      {"an army to the sea", &army, 9, false, false, false},
  };
  {
    const CMoveMemo memo;
    EXPECT_EQ(CMoveMemo::GetActive(), &memo);
    for (const SCase& c : cases)
    {
      EXPECT_EQ(c.unit->CanMoveTo(Province(c.to), c.safe, c.checkEnemy), c.answer) << c.name;
      EXPECT_EQ(ai::CanMoveTo(*c.unit, Province(c.to), c.safe, c.checkEnemy), c.answer) << c.name;
    }
    army.SetRetreating(true);
    for (const SCase& c : cases)
      EXPECT_EQ(ai::CanMoveTo(*c.unit, Province(c.to), c.safe, c.checkEnemy), c.answer) << "noted: " << c.name;
    EXPECT_FALSE(ai::CanMoveTo(army, Province(2), false, false)) << "asked first while it retreats";
    EXPECT_TRUE(ai::CanMoveTo(other, Province(4), false, false)) << "another unit's own question";
    {
      const CMoveMemo inner;
      EXPECT_EQ(CMoveMemo::GetActive(), &memo);
      EXPECT_TRUE(ai::CanMoveTo(army, Province(4), false, false)) << "an inner memo leaves the answers to the outer";
    }
    EXPECT_EQ(CMoveMemo::GetActive(), &memo) << "an inner memo's end leaves the outer one in force";
  }
  EXPECT_EQ(CMoveMemo::GetActive(), nullptr);
  EXPECT_FALSE(ai::CanMoveTo(army, Province(4), false, false)) << "without a memo the unit answers";
  army.SetRetreating(false);
  const CMoveMemo next;
  EXPECT_FALSE(ai::CanMoveTo(army, Province(4), false, true)) << "a new memo asks again";
  EXPECT_TRUE(ai::CanMoveTo(army, Province(4), false, false)) << "a new memo asks again";
}
} // namespace
