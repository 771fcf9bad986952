/*
 * Feeds short script texts to the trait database and checks the effects, tooltips, leader types
 * and log lines that come out. The fixture's Load fills the one database behind GetTraitDataBase,
 * and TearDown destroys it, so no traits pass from one test to the next. Trait wraps a list of
 * members in a single block and hands back what that block became. Both helpers return references
 * into the shared database, and a further load replaces its traits, so a trait must be used before
 * the next load.
 */
#include "unit/traits.h"

#include "log/logcategories.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class TraitTest : public ::testing::Test
{
protected:
  void TearDown() override { DestroyTraitDataBase(); }

  static CTraitDataBase& Load(const std::string& text)
  {
    // The false asks for a text reader, not a binary one.
    GetTraitDataBase()->Load(MakeReader(text, false, "traits.txt"));
    return *GetTraitDataBase();
  }
  // The one trait of a file holding only its block's members.
  static const CTrait& Trait(const std::string& members)
  {
    // Index 0 belongs to the null trait, so the first block of a file gets index 1.
    return *Load("probe = { " + members + " }").GetTraitByIndex(1);
  }
  static std::vector<bool> Allowed(const CTrait& trait)
  {
    // Type 1 answers to sea, 0 and 2 to land and air. Type 3 lies past them and is expected to be
    // refused in every case, even without a list.
    return {trait.IsAllowedFor(0), trait.IsAllowedFor(1), trait.IsAllowedFor(2), trait.IsAllowedFor(3)};
  }
};

struct SEffectLineCase
{
  const char* members;
  const char* line;
};

// A line is the label, a space, a colour code (G helps, R does not), the signed value and the code
// W. The sign alone does not decide the colour: less supply consumption is green, more is red.
// Zero is red and has no sign. Percentages round a half away from zero, so -0.125 shows as -13%.
// The timer is a plain number without a percent sign or closing W, and paradrop_mission has no
// label but keeps the space. The hex escapes end in time because G, R and W are no hex digits.
TEST_F(TraitTest, EachEffectShowsItsLabelAndItsValueColouredByWhetherItHelps)
{
  // Without localised texts a label shows its key.
  const SEffectLineCase cases[] = {
      {"xp_gain = 0.1", "TRAIT_XP_GAIN \xA7G+10%\xA7W"},
      {"supply_consumption = -0.2", "TRAIT_SUPPLY_CONSUMPTION \xA7G-20%\xA7W"},
      {"supply_consumption = 0.2", "TRAIT_SUPPLY_CONSUMPTION \xA7R+20%\xA7W"},
      {"encirclement_bonus = 0.05", "TRAIT_ENCIRCLEMENT_BONUS \xA7R+5%\xA7W"},
      {"night_attack = -0.125", "TRAIT_NIGHT_ATTACK \xA7R-13%\xA7W"},
      {"winter_attrition = 0", "TRAIT_WINTER_ATTRITION \xA7R0%\xA7W"},
      {"disengage_timer = 1.5", "TRAIT_DISENGAGE_TIMER \xA7G+2"},
      {"disengage_timer = -1.5", "TRAIT_DISENGAGE_TIMER \xA7R-2"},
      {"paradrop_mission = 0.1", " \xA7G+10%\xA7W"},
      {"terrain_speed = { type = forest value = 0.25 }", "TRAIT_TERRAIN_SPEED \xA7G+25%\xA7W"},
  };
  for (const SEffectLineCase& c : cases)
  {
    const CTrait& trait = Trait(c.members);
    // With exactly one effect the full tooltip is that one line, with no newline around it.
    ASSERT_EQ(trait.GetEffectCount(), 1) << c.members;
    EXPECT_EQ(std::string(trait.BuildFullTooltip()), c.line) << c.members;
  }
}

// The two night_attack entries stay separate lines in the tooltip, while SumEffects adds them up:
// 0.1 + 0.1 = 0.2.
TEST_F(TraitTest, TheTooltipJoinsTheEffectsInFileOrderAndEffectsOfOneKindAddUp)
{
  const CTrait& trait = Trait("night_attack = 0.1 xp_gain = 0.2 night_attack = 0.1");
  EXPECT_EQ(std::string(trait.BuildFullTooltip()),
            "TRAIT_NIGHT_ATTACK \xA7G+10%\xA7W\nTRAIT_XP_GAIN \xA7G+20%\xA7W\nTRAIT_NIGHT_ATTACK \xA7G+10%\xA7W");
  EXPECT_EQ(trait.SumEffects(TRAIT_NIGHT_ATTACK), CFixedPoint(0.2));
  EXPECT_TRUE(trait.HasEffectKind(TRAIT_XP_GAIN));
  EXPECT_FALSE(trait.HasEffectKind(TRAIT_FORT_ATTACK));
  // This load replaces the probe trait above, so it has to come after the last use of that
  // reference.
  EXPECT_EQ(std::string(Trait("").BuildFullTooltip()), "") << "a trait without effects has an empty tooltip";
}

TEST_F(TraitTest, ASeventeenthEffectIsDropped)
{
  std::string members;
  // The ninth and later effects all carry 0.9, because "0." followed by 10 would read as 0.1
  // again. Index 15 is the sixteenth effect and so holds 0.9.
  for (int i = 1; i <= 17; ++i)
    members += "xp_gain = 0." + std::to_string(i < 10 ? i : 9) + " ";
  const CTrait& trait = Trait(members);
  EXPECT_EQ(trait.GetEffectCount(), CTrait::MAX_EFFECTS);
  EXPECT_EQ(trait.GetEffectValue(15), CFixedPoint(0.9));
}

TEST_F(TraitTest, TerrainEffectsReadTypeThenValueAndCountForTheirTerrainAlone)
{
  // Pairs are taken by position: the first must be the type, the second the value. The forest
  // block fits, the first hills block fails on both and keeps an empty terrain and zero, and the
  // last one keeps its terrain but gets no value.
  const CTrait& trait = Trait("terrain_attack = { type = forest value = 0.3 } "
                              "terrain_attack = { value = 0.4 type = hills } "
                              "terrain_defence = { type = hills comment = 0.5 }");
  ASSERT_EQ(trait.GetEffectCount(), 3) << "a terrain block out of order still adds its effect";
  EXPECT_EQ(std::string(trait.GetEffectTerrain(0)), "forest");
  EXPECT_EQ(std::string(trait.GetEffectTerrain(1)), "") << "the first pair is not the type";
  EXPECT_EQ(trait.GetEffectValue(1), CFixedPoint()) << "nor is the second the value";
  EXPECT_TRUE(trait.HasEffectTerrain(2));
  EXPECT_EQ(trait.GetEffectValue(2), CFixedPoint());
  EXPECT_EQ(trait.SumEffects(TRAIT_TERRAIN_ATTACK, "forest"), CFixedPoint(0.3));
  EXPECT_EQ(trait.SumEffects(TRAIT_TERRAIN_ATTACK, "plains"), CFixedPoint());
}

// No list and an empty list both leave the three types allowed. A word that is no keyword is
// logged and the rest of the list still counts, while a keyword that names no leader type, such as
// value, is passed over without a log line.
TEST_F(TraitTest, AllowedLeaderListsNarrowTheTypesAndNameWordsThatAreNoKeyword)
{
  struct SCase
  {
    const char* members;
    std::vector<bool> allowed;
    std::vector<std::string> lines;
  };
  const SCase cases[] = {
      {"", {true, true, true, false}, {}},
      {"allowed_leader = { }", {true, true, true, false}, {}},
      {"allowed_leader = { sea }", {false, true, false, false}, {}},
      {"allowed_leader = { land air }", {true, false, true, false}, {}},
      {"allowed_leader = { sea zeppelin }",
       {false, true, false, false},
       {"CTrait::ReadMember() - invalid leader type zeppelin"}},
      {"allowed_leader = { sea value }", {false, true, false, false}, {}},
  };
  for (const SCase& c : cases)
  {
    // Created anew before each load, so it catches that load's errors and none from an earlier
    // case.
    RecordingLog log({LOG_ERROR});
    const CTrait& trait = Trait(c.members);
    EXPECT_EQ(Allowed(trait), c.allowed) << c.members;
    EXPECT_EQ(log.TrimmedTexts(), c.lines) << c.members;
  }
}

TEST_F(TraitTest, AnUnknownMemberIsLoggedAndItsBlockSkippedWhole)
{
  RecordingLog log({LOG_ERROR});
  // Reading goes on after the closing brace of charisma: fort_attack counts, the xp_gain inside
  // the block does not.
  const CTrait& trait = Trait("charisma = { xp_gain = 0.5 } fort_attack = 0.1 luck = 3");
  ASSERT_EQ(trait.GetEffectCount(), 1) << "the block's members are not the trait's";
  EXPECT_EQ(trait.GetEffectKind(0), TRAIT_FORT_ATTACK);
  EXPECT_EQ(log.TrimmedTexts(),
            (std::vector<std::string>{"unknown trait-effect 'charisma' .", "unknown trait-effect 'luck' ."}));
}

TEST_F(TraitTest, TheDataBaseNumbersTraitsInFileOrderAndFindsThemByExactKey)
{
  RecordingLog log({LOG_SETUP});
  const CTraitDataBase& traits = Load("brave = { xp_gain = 0.1 } clever = { } brave = { xp_gain = 0.2 }");
  // Four is the null trait plus three blocks: the repeated brave gets an entry of its own and does
  // not overwrite the first.
  ASSERT_EQ(traits.GetCount(), 4);
  EXPECT_FALSE(traits.GetTraitByIndex(0)->IsValid());
  EXPECT_EQ(std::string(traits.GetTraitByIndex(0)->GetKey()), "nulltrait");
  EXPECT_EQ(traits.GetTrait("clever")->GetNumber(), 2);
  EXPECT_EQ(traits.GetTrait("brave")->GetNumber(), 3) << "the later of a repeated key";
  EXPECT_EQ(traits.GetTrait("Clever"), traits.GetNullTrait()) << "keys are case-sensitive";
  // Indexes run from 0 to 3 here, and one outside that range on either side gives the null trait,
  // not a null pointer.
  EXPECT_EQ(traits.GetTraitByIndex(4), traits.GetNullTrait());
  EXPECT_EQ(traits.GetTraitByIndex(-1), traits.GetNullTrait());
  EXPECT_EQ(log.TrimmedTexts(), (std::vector<std::string>{"Trait #0 tag = nulltrait name = nulltrait",
                                                          "Trait #1 tag = brave name = brave",
                                                          "Trait #2 tag = clever name = clever",
                                                          "Trait #3 tag = brave name = brave"}));
  // Load fills the same database object again, so the reference traits stays usable. The new count
  // is the null trait and steady.
  Load("steady = { }");
  EXPECT_EQ(traits.GetCount(), 2) << "a second load replaces the first";
  EXPECT_EQ(traits.GetTrait("clever"), traits.GetNullTrait());
}
} // namespace
