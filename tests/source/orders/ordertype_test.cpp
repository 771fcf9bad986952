#include "orders/ordertype.h"

#include "script/keywords.h"

#include <gtest/gtest.h>

TEST(OrderTypeTest, EveryTypeKeywordHasItsIndexAndEveryOtherTokenTheCount)
{
  struct Case
  {
    int32_t token;
    int32_t index;
  };
  const Case cases[] = {
      {KEYWORD_NONE, 0},
      {KEYWORD_SUPPORT_ATTACK, 1},
      {KEYWORD_MOVE_ORDER, 3},
      {KEYWORD_AIR_CONVOY_RAID, 11},
      {KEYWORD_AIR_SURV, 35},
      {KEYWORD_NUCLEAR_MISSILE_STRIKE, 36},
      {KEYWORD_ATTACKER, ORDER_TYPE_COUNT},
      {-1, ORDER_TYPE_COUNT},
      {0, ORDER_TYPE_COUNT},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetOrderTypeIndex(c.token), c.index) << GetTokenName(c.token).GetCharPtr();
  for (int32_t index = 0; index < ORDER_TYPE_COUNT; ++index)
    EXPECT_EQ(GetOrderTypeIndex(GetOrderTypeToken(index)), index);
  EXPECT_EQ(GetOrderTypeToken(ORDER_TYPE_COUNT), KEYWORD_NONE);
}
