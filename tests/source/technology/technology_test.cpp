/*
 * Loads small technology scripts and checks the database they build: numbering, defaults, links to
 * buildings and units, requirements and logged errors. Each test hands Load one string per
 * technology file, and optionally the text of the categories and folders, then looks the results
 * up by key. Tests that expect errors open their recording log before loading, because the
 * messages arise during the load. Index 0 belongs to the null category, folder and technology, so
 * what a script defines counts from 1.
 */
#include "technology/technology.h"

#include "core/assert.h"
#include "log/logcategories.h"
#include "support/countingassertdialog.h"
#include "support/recordinglog.h"
#include "technologyworld_local.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class TechnologyTest : public TechnologyWorldTest
{
protected:
  // The error lines but those of missing pictures, which the test technologies all have.
  static std::vector<std::string> Errors(const RecordingLog& log)
  {
    std::vector<std::string> errors;
    // The prefix test matches at position 0, so an error that merely mentions a technology further
    // on is kept.
    for (const std::string& text : log.TrimmedTexts(LOG_ERROR))
      if (text.rfind("Tech '", 0) != 0)
        errors.push_back(text);
    return errors;
  }
  // Flattens the requirements to "key level" strings in the order the technology holds them, so
  // that comparisons check the order as well as the content.
  static std::vector<std::string> Requirements(const char* key)
  {
    std::vector<std::string> found;
    for (const auto& [technology, level] : Technology(key).GetRequirements())
      found.push_back(technology->GetKey().GetString() + " " + std::to_string(level));
    return found;
  }
};

TEST_F(TechnologyTest, CategoriesRunInOneSequenceAndFoldersHaveOneNullFolderHoweverManyBlocks)
{
  RecordingLog log({LOG_ERROR});
  const CTechnologyDataBase& database =
      Load({}, "theoretical = { t1 t2 } practical = { p1 } folders = { f1 } stray = { x } folders = { f2 f3 }");
  // The null category, two theoretical and one practical: 1 + 2 + 1. The practical ones continue
  // the numbering of the theoretical ones.
  ASSERT_EQ(database.GetCategoryCount(), 4);
  const char* categories[] = {"nocategory", "t1", "t2", "p1"};
  for (int32_t i = 0; i < 4; ++i)
  {
    const CTechnologyCategory& category = *database.GetCategoryByIndex(i);
    EXPECT_EQ(category.GetKey().GetString(), categories[i]);
    EXPECT_EQ(category.GetIndex(), i);
    EXPECT_EQ(category.IsTheoretical(), i == 1 || i == 2);
    EXPECT_EQ(category.IsValid(), i != 0);
  }
  // The second folders block continues after the first, and the null folder is added once: 1 + 1 +
  // 2.
  ASSERT_EQ(database.GetFolderCount(), 4);
  for (int32_t i = 0; i < 4; ++i)
    EXPECT_EQ(database.GetFolderByIndex(i)->GetIndex(), i);
  EXPECT_EQ(database.GetFolderIndex("f3"), 3);
  // The null folder's own name gives 0 while an unknown name gives -1, so callers can tell the two
  // apart.
  EXPECT_EQ(database.GetFolderIndex("noFolder"), 0);
  EXPECT_EQ(database.GetFolderIndex("f9"), -1);
  EXPECT_EQ(Errors(log), std::vector<std::string>{"Unknown top object <stray> in technology database."});
  // The null technology alone.
  EXPECT_EQ(database.GetTechnologyCount(), 1);
  EXPECT_EQ(database.GetTechnology("notech"), GetNullTechnology());
  // An unknown key gives a null pointer, not the null technology.
  EXPECT_EQ(database.GetTechnology("none_such"), nullptr);
}

TEST_F(TechnologyTest, FilesNumberTheirTechnologiesOnAndLogTheirCountsAndMissingPictures)
{
  RecordingLog log({LOG_SETUP, LOG_ERROR});
  const CTechnologyDataBase& database = Load({"a = { } b = { } c = { }", "d = { } e = { }"});
  // The null technology, three from the first file and two from the second.
  ASSERT_EQ(database.GetTechnologyCount(), 6);
  for (int32_t i = 0; i < 6; ++i)
    EXPECT_EQ(database.GetTechnologyByIndex(i)->GetIndex(), i);
  // Numbering runs on across files: a, b and c take 1 to 3, so d is 4.
  EXPECT_EQ(database.GetTechnology("d")->GetIndex(), 4);
  EXPECT_EQ(log.TrimmedTexts(LOG_SETUP), (std::vector<std::string>{
                                      "TECHNOLOGIES loaded technologies/0.txt' #3",
                                      "TECHNOLOGIES loaded technologies/1.txt' #2",
                                      "Technology->PostRead() done",
                                  }));
  const std::vector<std::string> errors = log.TrimmedTexts(LOG_ERROR);
  // One for each scripted technology; the null technology reports no missing picture.
  ASSERT_EQ(errors.size(), 5u);
  EXPECT_EQ(errors[0], "Tech 'a' is missing a picture, as 'gfx/pictures/tech/a.tga or gfx/pictures/tech/a.dds' "
                       "does not exist.");
}

TEST_F(TechnologyTest, DefaultsAndLevelsFollowTheBlock)
{
  RecordingLog log({LOG_ERROR});
  // The line breaks matter: the expected errors name the line within the file, 4 for levels and 5
  // for late.
  Load({"plain = { modifier = { ic = 0.1 } }\n"
        "three = { multilevel = no max_level = 3 }\n"
        "flagged = { multilevel = yes max_level = 1 }\n"
        "levels = { max_level = 2 level_effect = { 1 = { modifier = { ic = 0.1 } } 2 = { metal_production = 0.2 } "
        "99 = { modifier = { ic = 1 } } } }\n"
        "late = { max_level = 3 modifier = { ic = 0.1 } }"});
  const CTechnology& plain = Technology("plain");
  EXPECT_EQ(plain.GetCost(), CFixedPoint(100));
  EXPECT_EQ(plain.GetTime(), CFixedPoint(100));
  EXPECT_EQ(plain.GetMaxLevel(), 1);
  EXPECT_FALSE(plain.IsMultilevel());
  EXPECT_NE(plain.GetLevelModifier(1), nullptr);
  EXPECT_EQ(plain.GetFolder(), GetNullTechnologyFolder());
  // The maximum level decides, not the multilevel flag: "multilevel = no" with three levels counts
  // as multilevel, "multilevel = yes" with one does not.
  EXPECT_TRUE(Technology("three").IsMultilevel());
  EXPECT_FALSE(Technology("flagged").IsMultilevel());
  const CTechnology& levels = Technology("levels");
  EXPECT_NE(levels.GetLevelModifier(1), nullptr);
  // Level 1 was given a modifier and no statistics, and the two are held apart, so asking for its
  // statistics gives null.
  EXPECT_EQ(levels.GetLevelStatistics(1), nullptr);
  ASSERT_NE(levels.GetLevelStatistics(2), nullptr);
  EXPECT_EQ(levels.GetLevelStatistics(2)->GetValue(KEYWORD_METAL_PRODUCTION), CFixedPoint(0.2));
  // A level outside 0 to 10 is logged and dropped, and asking for it gives null.
  EXPECT_EQ(levels.GetLevelModifier(99), nullptr);
  // A top-level modifier of a technology of several levels is none of its statistics.
  EXPECT_EQ(Technology("late").GetLevelModifier(1), nullptr);
  // The single stray modifier of late is logged twice.
  EXPECT_EQ(Errors(log),
            (std::vector<std::string>{"Technology levels has a level effect for level 99, outside 0 .. 10, in "
                                      "technologies/0.txt:4",
                                      "Unkown token 'modifier' in technologies/0.txt:5",
                                      "Unkown token 'modifier' in technologies/0.txt:5"}));
}

// The name is matched against buildings and economy building templates; a name that is neither is
// logged and enables nothing.
TEST_F(TechnologyTest, ActivateBuildingEnablesABuildingATemplateOrNothing)
{
  RecordingLog log({LOG_ERROR});
  Load({"a = { activate_building = industry } b = { activate_building = textile_mill } c = { activate_building = mill }"});
  const CBuilding* industry = CBuildingDataBase::GetInstance()->GetBuilding("industry");
  EXPECT_EQ(Technology("a").GetEnabledBuildings(), std::vector<CBuilding*>{const_cast<CBuilding*>(industry)});
  // The link runs both ways: the technology lists the building, and the building points back to
  // the technology.
  EXPECT_EQ(industry->GetTechnology(), &Technology("a"));
  const CEconomyBuildingTemplate* mill = CEconomyBuildingTemplateDataBase::GetInstance()->FindTemplate("textile_mill");
  ASSERT_EQ(Technology("b").GetEnabledEconomyBuildings().size(), 1u);
  EXPECT_EQ(Technology("b").GetEnabledEconomyBuildings()[0], mill);
  EXPECT_EQ(mill->GetTechnology(), &Technology("b"));
  EXPECT_TRUE(Technology("c").GetEnabledBuildings().empty());
  EXPECT_TRUE(Technology("c").GetEnabledEconomyBuildings().empty());
  EXPECT_EQ(Errors(log), std::vector<std::string>{"incorrect building at activationmill c "});
}

TEST_F(TechnologyTest, MembersOfTheFirstPassReachTheirPlaces)
{
  RecordingLog log({LOG_ERROR});
  Load({"t = { id = 1 folder = f2 traits = { p1 t1 p1 unknown } activate_unit = { armor_brigade nothing armor_brigade } "
        "initial_cost = { money = 50 metal = 10 } build_cost_mp_modifier = { 0 0 -0.1 } cost = 80 time = 60 "
        "infantry_brigade = { soft_attack = 1 } infantry_brigade = { soft_attack = 2 } can_upgrade = no "
        "affectsingleunit = fighter folder = f9 }"});
  const CTechnology& t = Technology("t");
  EXPECT_EQ(t.GetFolder()->GetKey().GetString(), "f2");
  // Of four names two categories remain, p1 first. Neither the repeated p1 nor the unknown name is
  // logged.
  ASSERT_EQ(t.GetCategories().size(), 2u);
  EXPECT_EQ(t.GetCategories()[0]->GetKey().GetString(), "p1");
  ASSERT_EQ(t.GetEnabledUnitTypes().size(), 2u);
  EXPECT_EQ(t.GetEnabledUnitTypes()[0]->GetKey().GetString(), "armor_brigade");
  EXPECT_EQ(t.GetInitialCost().GetAmount(CInvestmentInitialCost::MONEY), CFixedPoint(50));
  // The position in the list is the index, so the third number answers to index 2.
  EXPECT_EQ(t.GetBuildCostModifier(2), CFixedPoint(-0.1));
  EXPECT_EQ(t.GetBuildCostModifier(1), CFixedPoint());
  EXPECT_EQ(t.GetCost(), CFixedPoint(80));
  EXPECT_FALSE(t.CanUpgrade());
  EXPECT_EQ(t.GetSingleUnitType()->GetKey().GetString(), "fighter");
  // Two blocks for the same unit leave one change, and the unit lists the technology once.
  ASSERT_EQ(t.GetUnitChanges().size(), 1u);
  const CSubUnitDefinition& infantry = *GetSubUnitDataBase()->GetSubUnit("infantry_brigade");
  EXPECT_TRUE(t.AffectsUnitType(infantry));
  EXPECT_FALSE(t.AffectsUnitType(*GetSubUnitDataBase()->GetSubUnit("fighter")));
  EXPECT_EQ(infantry.GetTechnologies(), std::vector<const CTechnology*>{&t});
  // The unknown second folder is logged and leaves the earlier f2 in place.
  EXPECT_EQ(Errors(log), std::vector<std::string>{"Unkown folder 'f9' in technologies/0.txt:1"});
}

TEST_F(TechnologyTest, AStrayBlockValueLeavesEveryLaterTechnologyItsOwnConditions)
{
  RecordingLog log({LOG_ERROR});
  Load({"a = { cost = { 1 2 } radar_efficiency = { x = { y } } }\n"
        "b = { allow = { a = 1 } }\n"
        "c = { allow = { b = 1 } }"});
  // A block where a number belongs leaves the default cost of 100, and reading goes on at the
  // right place for b and c.
  EXPECT_EQ(Technology("a").GetCost(), CFixedPoint(100));
  EXPECT_EQ(Requirements("b"), std::vector<std::string>{"a 1"});
  EXPECT_EQ(Requirements("c"), (std::vector<std::string>{"a 1", "b 1"}));
}

TEST_F(TechnologyTest, RequirementsFollowTheChainAndTheCheaperAlternative)
{
  // Two files, split at the comma: cheap, in the second, requires a technology of the first.
  Load({"a = { max_level = 2 }\n"
        "b = { allow = { a = 2 } }\n"
        "c = { allow = { b = 1 } }\n",
        "dear = { cost = 200 }\n"
        "cheap = { cost = 50 time = 100 allow = { a = 1 } }\n"
        "either = { allow = { or = { dear = 1 cheap = 1 } } }\n"
        "neither = { allow = { not = { ai = yes } or = { ai = yes } } }\n"
        "loop = { allow = { knot = 1 } }\n"
        "knot = { allow = { loop = 1 } }"});
  // Prerequisites come before what needs them, and a keeps the level 2 that b asks for, although c
  // never names a.
  EXPECT_EQ(Requirements("c"), (std::vector<std::string>{"a 2", "b 1"}));
  // The times are equal at 100, so the costs of 50 and 200 make cheap the alternative taken,
  // together with its own prerequisite.
  EXPECT_EQ(Requirements("either"), (std::vector<std::string>{"a 1", "cheap 1"}));
  // Conditions that name no technology add no requirement.
  EXPECT_TRUE(Requirements("neither").empty());
  // Two technologies that require each other end the walk after one entry each, the technology
  // asked about included.
  EXPECT_EQ(Requirements("loop"), (std::vector<std::string>{"loop 1", "knot 1"}));
  EXPECT_TRUE(Requirements("notech").empty());
}

TEST_F(TechnologyTest, TwoModifiersForOneLevelRaiseTheAssertionAndTheLaterStays)
{
  ResetAssertSites();
  CountingAssertDialog dialog;
  SetAssertDialog(&dialog);
  Load({"t = { modifier = { ic = 0.1 } modifier = { ic = 0.2 } }"});
  // The dialog is a local object, so the pointer to it is cleared before the first ASSERT, which
  // would leave the function on failure.
  SetAssertDialog(nullptr);
  ASSERT_EQ(dialog.texts.size(), 1u);
  EXPECT_NE(dialog.texts[0].find("Multiple modifiers used for a technology with Max Level = 1 "), std::string::npos);
  EXPECT_NE(Technology("t").GetLevelModifier(1), nullptr);
}
} // namespace
