/*
 * Checks how the building database turns script text into building types and how it finds them
 * again by index, by key and by the role a modifier gives them. The fixture creates the modifier
 * definitions, loads text through the one shared database instance and clears that instance
 * afterwards, so no test sees another's types. Index 0 holds the null building, so the types read
 * from a script start at index 1, in the order of the text.
 */
#include "economy/building.h"

#include "log/logcategories.h"
#include "modifier/modifierdefinition.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class BuildingDataBaseTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    CModifierDefinition::DestroyAll();
    CModifierDefinition::CreateAll();
  }
  void TearDown() override
  {
    // The database is cleared before the modifier definitions are destroyed, because the building
    // types hold pointers to them.
    CBuildingDataBase::GetInstance()->Clear();
    CModifierDefinition::DestroyAll();
  }
  CBuildingDataBase& Load(const std::string& text)
  {
    CBuildingDataBase& database = *CBuildingDataBase::GetInstance();
    database.Load(*MakeReader(text));
    return database;
  }
};
} // namespace

TEST_F(BuildingDataBaseTest, TypesTakeTheirKeysModifiersAndTheBaseTypesByModifier)
{
  RecordingLog log({LOG_SETUP, LOG_KESTREL_ERROR});
  CBuildingDataBase& database =
      Load("infrastructure = { cost = 1.5 time = 180 max_level = 10 infrastructure = 0.1 }\n"
           "naval_base = { port = yes onmap = yes naval_capacity = 1 unknown = { a = 1 } }\n"
           "air_base = { onmap = no capital = yes air_capacity = 2 attrition = 3 }\n"
           "anti_air = { local_anti_air = 1 }\n"
           "air_base = { air_capacity = 4 visibility = yes orientation = yes on_completion = fort "
           "completion_size = 0.5 }\n");
  // Five blocks and the null building make 6; the repeated air_base counts as a block of its own.
  ASSERT_EQ(database.GetBuildingCount(), 6);
  const CBuilding& infrastructure = *database.GetBuildingFromIndex(1);
  EXPECT_EQ(infrastructure.GetKey().GetString(), "infrastructure");
  EXPECT_EQ(infrastructure.GetCost(), CFixedPoint::FromRaw(1500));
  EXPECT_EQ(infrastructure.GetBaseBuildTime(), 180);
  EXPECT_EQ(infrastructure.GetMaxLevel(), 10);
  EXPECT_EQ(infrastructure.GetModifierDefinition()->GetIndex(), MODIFIER_INFRASTRUCTURE);
  EXPECT_EQ(infrastructure.GetModifierValue(), CFixedPoint::FromRaw(100));

  const CBuilding& naval = *database.GetBuildingFromIndex(2);
  EXPECT_TRUE(naval.NeedsPort());
  EXPECT_TRUE(naval.IsOnMap());
  // The block gives no max_level, so the default applies.
  EXPECT_EQ(naval.GetMaxLevel(), CBuilding::DEFAULT_MAX_LEVEL);
  EXPECT_EQ(database.GetNavalBaseBuilding(), &naval);

  // A later modifier key replaces the earlier one; "no" leaves a flag false.
  const CBuilding& firstAir = *database.GetBuildingFromIndex(3);
  EXPECT_FALSE(firstAir.IsOnMap());
  EXPECT_TRUE(firstAir.IsCapital());
  EXPECT_EQ(firstAir.GetModifierDefinition()->GetIndex(), MODIFIER_ATTRITION);
  EXPECT_EQ(firstAir.GetModifierValue(), CFixedPoint(3));
  EXPECT_EQ(database.GetAntiAirBuilding(), database.GetBuildingFromIndex(4));

  // A key defined twice: both stay, the later is found and is the air-base type.
  const CBuilding& secondAir = *database.GetBuildingFromIndex(5);
  EXPECT_EQ(database.GetBuilding("air_base"), &secondAir);
  EXPECT_EQ(database.GetAirBaseBuilding(), &secondAir);
  EXPECT_TRUE(secondAir.IsVisible());
  EXPECT_TRUE(secondAir.HasOrientation());
  EXPECT_EQ(secondAir.GetOnCompletion().GetString(), "fort");
  EXPECT_EQ(secondAir.GetCompletionSize(), CFixedPoint::FromRaw(500));

  const std::vector<std::string> lines = log.FirstLines(LOG_SETUP);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "Building #0 tag = nobuilding name = ");
  EXPECT_EQ(lines[5], "Building #5 tag = air_base name = air_base");
  // Unknown keys pass without a message.
  EXPECT_TRUE(log.FirstLines(LOG_KESTREL_ERROR).empty());
}

TEST_F(BuildingDataBaseTest, AnEmptyFileLeavesTheNullBuildingAloneAndAReadReplacesTheTypes)
{
  Load("infrastructure = { infrastructure = 1 }\nnaval_base = { naval_capacity = 1 }\n");
  // Recording starts after the first load, so the one line expected below comes from the second
  // load alone.
  RecordingLog log({LOG_SETUP});
  CBuildingDataBase& database = Load("");
  EXPECT_EQ(database.GetBuildingCount(), 1);
  EXPECT_EQ(database.GetBuilding("infrastructure"), nullptr);
  // A key that is gone gives a null pointer, but the naval base getter falls back to the null
  // building, so its result can be dereferenced here and asked IsValid.
  EXPECT_FALSE(database.GetNavalBaseBuilding()->IsValid());
  EXPECT_EQ(log.FirstLines(LOG_SETUP), std::vector<std::string>{"Building #0 tag = nobuilding name = "});
}
