/*
 * Loads short event scripts into the one shared combat event table and checks what can be looked
 * up afterwards. The null event holds index 0, so events from the text count from 1, and a failed
 * look-up yields the null event rather than a null pointer. Each test fills the table through the
 * fixture's loader, and the teardown destroys it so that no events carry over.
 */
#include "combat/combatevent.h"

#include "log/logcategories.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

namespace
{
class CombatEventTest : public ::testing::Test
{
protected:
  void TearDown() override { CCombatEventTable::Destroy(); }

  // Refers to the shared table, so a second call within a test changes what an earlier reference
  // shows.
  static CCombatEventTable& Load(const std::string& text)
  {
    CCombatEventTable& table = CCombatEventTable::Get();
    table.Load(MakeReader(text, false, "combat_events.txt"));
    return table;
  }
};

TEST_F(CombatEventTest, AnEmptyFileLeavesTheNullEventAloneAndEveryLookUpFindsIt)
{
  const CCombatEventTable& table = Load("");
  EXPECT_EQ(table.Size(), 1);
  // With one entry, index 1 is just past the end and -1 lies before the start.
  for (CCombatEvent* event : {table.GetByIndex(0), table.GetByIndex(1), table.GetByIndex(-1), table.GetByName("shock")})
    EXPECT_EQ(event, GetNullCombatEvent());
  EXPECT_FALSE(GetNullCombatEvent()->IsValid());
  EXPECT_EQ(GetNullCombatEvent()->GetKey().GetString(), "nullCombatEvent");
}

TEST_F(CombatEventTest, EventsAreNumberedInFileOrderFoundByNameAndIndexAndListed)
{
  RecordingLog log({LOG_SETUP, LOG_ERROR});
  const CCombatEventTable& table = Load("shock = { is_attacker = yes attacker = 0.15 }\n"
                                        "dug_in = { is_attacker = no defender = 0.2 }\n"
                                        "ambush = { combat_width = -1 movement_speed = 0.1 }\n");
  ASSERT_EQ(table.Size(), 4);
  const CCombatEvent* ambush = table.GetByName("ambush");
  EXPECT_EQ(ambush->GetIndex(), 3);
  EXPECT_EQ(table.GetByIndex(3), ambush);
  // Names match by exact case.
  EXPECT_EQ(table.GetByName("Ambush"), GetNullCombatEvent());
  EXPECT_TRUE(table.GetByName("shock")->IsAttacker());
  EXPECT_FALSE(table.GetByName("dug_in")->IsAttacker());
  EXPECT_FALSE(ambush->IsAttacker());
  EXPECT_EQ(ambush->GetCombatWidth(), CFixedPoint(-1));
  EXPECT_EQ(log.TrimmedTexts(LOG_SETUP), (std::vector<std::string>{
                                      "CombatEvent #0 tag = nullCombatEvent name = nullCombatEvent",
                                      "CombatEvent #1 tag = shock name = shock",
                                      "CombatEvent #2 tag = dug_in name = dug_in",
                                      "CombatEvent #3 tag = ambush name = ambush",
                                  }));
  EXPECT_TRUE(log.TrimmedTexts(LOG_ERROR).empty());
}

TEST_F(CombatEventTest, AStrayKeyIsLoggedAndTheRestOfTheEventRead)
{
  RecordingLog log({LOG_ERROR});
  // The stray key holds a block, which must be skipped whole: stopping at its inner brace would
  // lose the attacker value and the next event.
  const CCombatEventTable& table = Load("shock = { fury = { 1 2 } attacker = 0.1 }\nlater = { defender = 0.1 }");
  EXPECT_EQ(log.TrimmedTexts(LOG_ERROR), std::vector<std::string>{"Unknown combat event effect 'fury'."});
  EXPECT_EQ(table.GetByName("shock")->GetAttacker(), CFixedPoint(0.1));
  EXPECT_EQ(table.GetByName("later")->GetIndex(), 2);
}

TEST_F(CombatEventTest, EffectsTextHasOneColouredLinePerEffectThatIsNotZero)
{
  struct Case
  {
    const char* block;
    std::string text;
  };
  // Shares print as whole percentages, so 0.105 becomes 10.5 and then +11%, while combat width
  // prints as a plain number. The hex escapes end at G, R or W because these are not hex digits; a
  // letter from A to F there would be read as part of the escape.
  const Case cases[] = {
      {"attacker = 0.150", "COMEV_ATTACKER: \xA7G+15%\xA7W\n"},
      {"defender = -0.25", "COMEV_DEFENDER: \xA7R-25%\xA7W\n"},
      {"combat_width = 2 movement_speed = 0.105",
       "COMEV_COMBATWIDTH: \xA7G+2\xA7W\nCOMEV_MOVEMENTSPEED: \xA7G+11%\xA7W\n"},
      {"is_attacker = yes", ""},
  };
  for (const Case& c : cases)
  {
    const CCombatEventTable& table = Load(std::string("event = { ") + c.block + " }");
    EXPECT_EQ(table.GetByIndex(1)->GetEffectsText().GetString(), c.text) << c.block;
  }
}

TEST_F(CombatEventTest, TheNullEventStaysTheSameValidObjectAcrossLoadsAndTables)
{
  // This pointer is kept across the destruction of its table, which works only because the null
  // event outlives the table.
  CCombatEvent* before = Load("shock = { }").GetByIndex(0);
  CCombatEventTable::Destroy();
  CCombatEvent* after = Load("shock = { } other = { }").GetByName("missing");
  EXPECT_EQ(before, after);
  EXPECT_EQ(after->GetIndex(), 0);
  EXPECT_EQ(Load("").GetByIndex(0), before);
}
} // namespace
