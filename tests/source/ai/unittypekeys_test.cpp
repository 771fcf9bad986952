#include "ai/unittypekeys.h"

#include "support/unittypes.h"
#include "unit/subunitdatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class UnitTypeKeysTest : public ::testing::Test
{
protected:
  void TearDown() override { DestroySubUnitDataBase(); }
};

// Each key finds what the table gives for it, through tables loaded one after another (the same keys at other
// places, keys gone and new ones) and a table made anew; the same text at another address is answered alike.
TEST_F(UnitTypeKeysTest, EachKeyFindsTheTypeTheTableNowGivesItAfterEveryLoad)
{
  struct SRound
  {
    const char* name;
    bool remake;
    std::vector<std::string> files;
  };
  const SRound rounds[] = {
      {"first", false, {"infantry_brigade = { } fighter = { }"}},
      {"the same keys in another order", false, {"fighter = { } infantry_brigade = { }"}},
      {"one key gone, another new", false, {"destroyer = { }", "infantry_brigade = { }"}},
      {"a new table", true, {"fighter = { } destroyer = { }"}},
  };
  const char* keys[] = {"infantry_brigade", "fighter", "destroyer", "cavalry_brigade"};
  for (const SRound& round : rounds)
  {
    SCOPED_TRACE(round.name);
    if (round.remake)
      DestroySubUnitDataBase();
    const CSubUnitDataBase& types = LoadUnitTypes(round.files);
    for (const char* key : keys)
    {
      const CSubUnitDefinition* expected = types.GetSubUnit(CString(key));
      EXPECT_EQ(ai::FindSubUnitType(key), expected) << key;
      EXPECT_EQ(ai::FindSubUnitType(key), expected) << key << " asked again";
      const std::string copy(key);
      EXPECT_EQ(ai::FindSubUnitType(copy.c_str()), expected) << key << " at another address";
    }
  }
  // More keys than the first table holds, a few of them known.
  LoadUnitTypes({"type_3 = { } type_30 = { }"});
  std::vector<std::string> many;
  for (int32_t index = 0; index < 80; ++index)
    many.push_back("type_" + std::to_string(index));
  for (const char* round : {"found", "kept"})
    for (const std::string& key : many)
      EXPECT_EQ(ai::FindSubUnitType(key.c_str()), GetSubUnitDataBase()->GetSubUnit(CString(key.c_str())))
          << key << " " << round;
}
} // namespace
