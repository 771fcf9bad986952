/*
 * Checks how unit types get from script text into the database and how they are found again by
 * key, by index and by named slot. The cases on UnitTypeDataBaseTest pass script strings to
 * LoadUnitTypes, which reads them as units/0.txt, units/1.txt and so on, and then query the one
 * global database. UnitFolderTest writes real files instead and lets the database scan the folder,
 * before and after a mod is loaded. The null type holds index 0, so loaded types count from 1.
 * Both fixtures destroy the database in TearDown, so no types pass from one test to the next.
 */
#include "unit/subunitdatabase.h"

#include "config/directorysettings.h"
#include "log/logcategories.h"
#include "support/recordinglog.h"
#include "support/testfolders.h"
#include "support/unittypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class UnitTypeDataBaseTest : public ::testing::Test
{
protected:
  void TearDown() override { DestroySubUnitDataBase(); }

  // The indexes must be valid: GetSubUnitByIndex gives nullptr outside the range, and the result
  // is dereferenced here.
  static std::vector<std::string> Keys(const std::vector<int32_t>& indexes)
  {
    std::vector<std::string> keys;
    for (const int32_t index : indexes)
      keys.push_back(GetSubUnitDataBase()->GetSubUnitByIndex(index)->GetKey().GetCharPtr());
    return keys;
  }
  static std::vector<std::string> Keys(const std::vector<const CSubUnitDefinition*>& types)
  {
    std::vector<std::string> keys;
    for (const CSubUnitDefinition* type : types)
      keys.push_back(type->GetKey().GetCharPtr());
    return keys;
  }
  // The key must match a loaded type letter for letter, since GetSubUnit gives nullptr for an
  // unknown key. The list keeps the database's order, so the comparisons built on it check order
  // as well as content.
  static std::vector<std::string> Upgrades(const char* key)
  {
    return Keys(GetSubUnitDataBase()->GetUpgrades(GetSubUnitDataBase()->GetSubUnit(key)->GetIndex()));
  }
};

TEST_F(UnitTypeDataBaseTest, WithoutUnitFilesOnlyTheNullTypeIsThereAndEveryNamedTypeIsIt)
{
  const CSubUnitDataBase& types = LoadUnitTypes({});
  EXPECT_EQ(types.GetCount(), 1);
  EXPECT_EQ(types.GetSubUnitByIndex(0), GetNullSubUnitDefinition());
  EXPECT_EQ(types.GetSubUnit("---"), GetNullSubUnitDefinition());
  // A named slot without a loaded type gives the null type, not nullptr, unlike GetSubUnit with an
  // unknown key.
  for (int32_t name = 0; name < NAMED_SUB_UNIT_COUNT; ++name)
    EXPECT_EQ(types.GetNamedSubUnit(static_cast<ENamedSubUnit>(name)), GetNullSubUnitDefinition())
        << CSubUnitDataBase::GetNamedKey(static_cast<ENamedSubUnit>(name));
  EXPECT_TRUE(types.GetUpgrades(0).empty());
}

TEST_F(UnitTypeDataBaseTest, TypesAreFoundByExactKeyAndByIndexTheLastOfARepeatedKeyWinning)
{
  RecordingLog log({LOG_SETUP, LOG_ERROR});
  const CSubUnitDataBase& types = LoadUnitTypes({
      "infantry_brigade = { soft_attack = 1 } Infantry_Brigade = { }",
      "infantry_brigade = { soft_attack = 2 } tlam_complex = { }",
  });
  // Four definitions plus the null type. A repeated key does not replace the earlier type: both
  // infantry_brigade entries keep a place in the list, at 1 and 3, and a lookup by key gives 3.
  EXPECT_EQ(types.GetCount(), 5);
  EXPECT_EQ(Keys(std::vector<const CSubUnitDefinition*>(types.GetSubUnitList().begin(), types.GetSubUnitList().end())),
            (std::vector<std::string>{"---", "infantry_brigade", "Infantry_Brigade", "infantry_brigade", "tlam_complex"}));
  for (int32_t index = 0; index < types.GetCount(); ++index)
    EXPECT_EQ(types.GetSubUnitByIndex(index)->GetIndex(), index);
  EXPECT_EQ(types.GetSubUnit("infantry_brigade")->GetIndex(), 3);
  EXPECT_EQ(types.GetNamedSubUnit(NAMED_INFANTRY_BRIGADE)->GetIndex(), 3) << "the case of the letters counts";
  EXPECT_EQ(types.GetNamedSubUnit(NAMED_TLAM_COMPLEX)->GetIndex(), 4);
  EXPECT_EQ(types.GetSubUnit("INFANTRY_BRIGADE"), nullptr);
  // Indexes come from saves and peers.
  EXPECT_EQ(types.GetSubUnitByIndex(-1), nullptr);
  // With five types the last valid index is 4, so 5 is the first one past the end.
  EXPECT_EQ(types.GetSubUnitByIndex(5), nullptr);
  EXPECT_EQ(log.TrimmedTexts(), (std::vector<std::string>{"UNITS loaded units/0.txt' #2", "UNITS loaded units/1.txt' #2"}));
}

TEST_F(UnitTypeDataBaseTest, ScriptsAskingForAnUnknownTypeGetNothingAndTheQueryIsLogged)
{
  const CSubUnitDataBase& types = LoadUnitTypes({"fighter = { }"});
  // Recording starts after the load, so the log holds just what the two queries write.
  RecordingLog log({LOG_ERROR});
  EXPECT_EQ(types.GetSubUnitForLua("fighter"), types.GetSubUnit("fighter"));
  EXPECT_EQ(types.GetSubUnitForLua("Fighter"), nullptr);
  EXPECT_EQ(log.TrimmedTexts(), std::vector<std::string>{"Bad unit type query from lua: Fighter"});
}

TEST_F(UnitTypeDataBaseTest, AFilesInstallToBlocksGoToItsFirstTypeOnceEveryTypeExists)
{
  LoadUnitTypes({
      "complex = { iscomplex = yes } gun = { install_to = { type = ship type = later type = nothing other = ship } }",
      "ship = { type = naval } nested = { night = { install_to = { type = ship } } }",
      "later = { }",
  });
  const CSubUnitDataBase& types = *GetSubUnitDataBase();
  // The block stands in gun, but complex is the first type of that file and receives the list.
  // "later" comes from the third file, so names can't be resolved while a file is being read. The
  // unknown "nothing" and the key "other" add no entry.
  EXPECT_EQ(Keys(types.GetSubUnit("complex")->GetInstallTo()), (std::vector<std::string>{"ship", "later"}));
  EXPECT_TRUE(types.GetSubUnit("gun")->GetInstallTo().empty());
  // The block sits inside nested's night block, yet it still goes to ship, the first type of the
  // second file, which so lists itself.
  EXPECT_EQ(Keys(types.GetSubUnit("ship")->GetInstallTo()), std::vector<std::string>{"ship"}) << "at any depth";
}

TEST_F(UnitTypeDataBaseTest, UpgradeListsAreClosedOverTheUpgradesOfTheirTypes)
{
  const std::vector<std::string> files = {"inf = { } mot = { } arm = { } a = { } b = { } c = { }"};
  // The last three cases fix the edges. A repeated pair is kept twice, so inf lists mot, arm, mot.
  // A pair with an unknown target or with none is dropped, and so is one inside another block.
  // When base is given twice the last counts: "base = mot base = a" links a to b and leaves mot
  // empty. An outer key other than unit_upgrades is not read.
  const struct
  {
    const char* upgrades;
    std::vector<std::pair<const char*, std::vector<std::string>>> lists;
  } cases[] = {
      {"unit_upgrades = { upgrade = { base = inf target = mot } upgrade = { base = mot target = arm } }",
       {{"inf", {"mot", "arm"}}, {"mot", {"arm"}}, {"arm", {}}}},
      // The later pair is followed too, in a pass of its own.
      {"unit_upgrades = { upgrade = { base = inf target = mot } upgrade = { base = arm target = a } "
       "upgrade = { base = mot target = arm } }",
       {{"inf", {"mot", "arm", "a"}}, {"mot", {"arm", "a"}}}},
      // A cycle ends, each type reaching itself.
      {"unit_upgrades = { upgrade = { base = a target = b } upgrade = { base = b target = c } "
       "upgrade = { base = c target = a } }",
       {{"a", {"b", "c", "a"}}, {"b", {"c", "a", "b"}}, {"c", {"a", "b", "c"}}}},
      {"unit_upgrades = { upgrade = { base = inf target = mot } upgrade = { target = arm base = inf } "
       "upgrade = { base = inf target = mot } }",
       {{"inf", {"mot", "arm", "mot"}}}},
      {"unit_upgrades = { upgrade = { base = inf target = tank } upgrade = { base = inf } other = { upgrade = { "
       "base = inf target = arm } } upgrade = { base = mot base = a target = b } }",
       {{"inf", {}}, {"mot", {}}, {"a", {"b"}}}},
      {"upgrades = { upgrade = { base = inf target = mot } }", {{"inf", {}}}},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.upgrades);
    // Loading again must discard the previous case's links: inf has three upgrades in the fourth
    // case and none in the fifth.
    LoadUnitTypes(files, c.upgrades);
    for (const auto& [key, list] : c.lists)
      EXPECT_EQ(Upgrades(key), list) << key;
  }
}

TEST_F(UnitTypeDataBaseTest, CountersCountSubUnitsByTheTypeThatStandsForThem)
{
  const CSubUnitDataBase& types = LoadUnitTypes({
      "infantry_brigade = { type = land combat_width = 1 softness = 1 }",
      "armor_brigade = { type = land combat_width = 1 softness = 0.2 }",
      "hq_brigade = { type = land combat_width = 1 softness = 0.2 }",
      "marine_brigade = { type = land combat_width = 1 softness = 1 }",
      "carrier = { type = naval carrier_size = 2 }",
      "battleship = { type = naval capital = yes }",
      "cruiser = { type = naval capital = yes }",
      "destroyer = { type = naval }",
      "tanks = { type = land combat_width = 1 softness = 0.3 }",
      "militia = { type = land combat_width = 1 softness = 0.8 }",
      "paras = { type = land combat_width = 1 softness = 1 can_paradrop = yes }",
      "engineers = { type = land combat_width = 0 softness = 0.1 }",
      "escort_carrier = { type = naval carrier_size = 1 capital = yes }",
      "frigate = { type = naval }",
      "transport = { type = naval transport = yes }",
      "sub = { type = naval is_sub = yes }",
      "fighter = { type = air }",
  });
  // Land types with a combat width go by softness: 0.3 gives armor_brigade, 0.8 gives
  // infantry_brigade. Paras, which can drop, and engineers, with width 0, stand for themselves, as
  // do marine_brigade and hq_brigade although their numbers would fit the two groups. At sea
  // carrier_size is looked at before capital, so escort_carrier counts as a carrier; frigate falls
  // to destroyer, while transport and sub stay apart.
  const std::pair<const char*, const char*> cases[] = {
      {"tanks", "armor_brigade"},        {"militia", "infantry_brigade"}, {"paras", "paras"},
      {"marine_brigade", "marine_brigade"}, {"hq_brigade", "hq_brigade"},   {"engineers", "engineers"},
      {"escort_carrier", "carrier"},     {"cruiser", "cruiser"},           {"battleship", "battleship"},
      {"frigate", "destroyer"},          {"transport", "transport"},       {"sub", "sub"},
      {"fighter", "fighter"},
  };
  for (const auto& [key, representative] : cases)
    EXPECT_EQ(types.GetSubUnitByIndex(types.GetRepresentativeTypeIndex(types.GetSubUnit(key)->GetIndex()))->GetKey(),
              representative)
        << key;
}

class UnitFolderTest : public TempFoldersTest
{
protected:
  void SetUp() override
  {
    // A fatal failure inside a helper returns from that helper alone; the macro makes SetUp stop
    // too.
    ASSERT_NO_FATAL_FAILURE(MountDataAndWrite("unitfolder_"));
    CreateDirectorySettings();
  }
  void TearDown() override
  {
    DestroySubUnitDataBase();
    DestroyDirectorySettings();
    Unmount();
  }
};

TEST_F(UnitFolderTest, TheTextFilesDirectlyInTheUnitsFolderAreReadAndAModsFileTakesThePlaceOfTheGamesOwn)
{
  // Written in reverse order on purpose: alpha must still come before bravo, so the order follows
  // the file names and not their creation. The csv file and the subfolder's file must add nothing.
  Put("units/b.txt", "bravo = { }");
  Put("units/a.txt", "alpha = { }");
  Put("units/notes.csv", "csv = { }");
  Put("units/models/m.txt", "model = { }");
  Put("mod/m.mod", "extend = \"units\"\n");
  Put("mod/m/units/b.txt", "modded_bravo = { }");
  Put("mod/m/units/c.txt", "charlie = { }");

  GetSubUnitDataBase()->LoadUnitTypes(nullptr);
  std::vector<std::string> keys;
  for (const CSubUnitDefinition* type : GetSubUnitDataBase()->GetSubUnitList())
    keys.push_back(type->GetKey().GetCharPtr());
  EXPECT_EQ(keys, (std::vector<std::string>{"---", "alpha", "bravo"}));

  ASSERT_TRUE(GetDirectorySettings()->LoadMod("m"));
  // The second load replaces the first one's types instead of adding to them, or alpha would
  // appear twice. The mod's b.txt hides the game's, so bravo is gone, and c.txt joins the list.
  GetSubUnitDataBase()->LoadUnitTypes(nullptr);
  keys.clear();
  for (const CSubUnitDefinition* type : GetSubUnitDataBase()->GetSubUnitList())
    keys.push_back(type->GetKey().GetCharPtr());
  EXPECT_EQ(keys, (std::vector<std::string>{"---", "alpha", "modded_bravo", "charlie"}));
}
} // namespace

TEST_F(UnitTypeDataBaseTest, TheBrigadeClassIsTheFirstTestThatHoldsInItsOrder)
{
  // Every type wide, soft and fast unless its case says otherwise.
  const std::string plain = " softness = 1 combat_width = 1 maximum_speed = 6 ";
  const CSubUnitDataBase& types = LoadUnitTypes({
      "hq_brigade = { radio_strength = 1.001 softness = 0 }"
      "police_brigade = { softness = 0 } militia_brigade = {" + plain + "}"
      "bergsjaeger_brigade = { softness = 0 } marine_brigade = { softness = 0 combat_width = 0 }"
      "armor_brigade = { softness = 0.499 combat_width = 0 } engineer_brigade = { softness = 0.5 combat_width = 0.999 }"
      "cavalry_brigade = {" + plain + "} infantry_brigade = { softness = 1 combat_width = 1 maximum_speed = 5.999 }"
      "radio_brigade = { radio_strength = 1" + plain + "}",
  });
  // The values sit on the limits. Radio strength 1.001 gives class 0, while exactly 1 goes on to
  // 4. Police, bergsjaeger and marine keep their classes at softness 0, so softness is tested
  // after them. Softness 0.499 gives 3 even with width 0, so it comes before width; 0.5 with width
  // 0.999 gives 1. Last comes speed: 5.999 gives 2 and 6 gives 4.
  const struct
  {
    const char* key;
    int32_t brigadeClass;
  } cases[] = {{"hq_brigade", 0},    {"police_brigade", 5},   {"militia_brigade", 5},  {"bergsjaeger_brigade", 6},
               {"marine_brigade", 7}, {"armor_brigade", 3},   {"engineer_brigade", 1}, {"cavalry_brigade", 4},
               {"infantry_brigade", 2}, {"radio_brigade", 4}};
  for (const auto& c : cases)
    EXPECT_EQ(types.GetSubUnit(c.key)->GetBrigadeClass(), c.brigadeClass) << c.key;
}
