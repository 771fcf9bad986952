#include "script/id.h"

#include <gtest/gtest.h>

#include <unordered_set>

TEST(CID, NullEqualityAndHash)
{
  EXPECT_TRUE(CID().IsNull());
  EXPECT_EQ(CID(), GetNullId());
  EXPECT_FALSE(CID(0, 1).IsNull());
  EXPECT_EQ(CID(12, 7), CID(12, 7));
  EXPECT_NE(CID(12, 7), CID(7, 12));
  EXPECT_EQ(CID(12, 7).Hash(), (12u << 16) + 7u);
  // Unsigned 32-bit arithmetic: the type's high bits fall off.
  EXPECT_EQ(CID(0x10001, 5).Hash(), (1u << 16) + 5u);
  std::unordered_set<CID, CIDHash> ids{CID(1, 2), CID(1, 2), CID(2, 1)};
  EXPECT_EQ(ids.size(), 2u);
}
