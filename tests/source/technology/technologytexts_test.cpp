/*
 * Checks the wording shown for a technology: its description, its name, its research status and
 * what a level gives. The first four tests load technologies from inline script beside a small
 * text table and compare the strings that are built. The country table is started first, since
 * tags are looked up in it and the status belongs to its first country. The last test builds the
 * effect texts of the sample data and compares them with a stored file.
 */
#include "technology/technologytexts.h"

#include "source/technology/technologyworld_local.h"
#include "support/golden.h"
#include "support/scopedtexts.h"
#include "unit/subunitdatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
using TechnologyTextTest = TechnologyCountryTest;

TEST_F(TechnologyTextTest, TheDescriptionIsTheCountrysForTheLevelElseTheLevelsElseTheTechnologys)
{
  StartCountries({"AAA", "BBB"});
  Load({"guns = { max_level = 3 }"});
  // BBB has no text of its own and guns_3_desc is absent, so BBB at level 3 falls straight back to
  // guns_desc; the text of level 2 is not carried up.
  ScopedTexts texts{"guns_desc;Guns;\nguns_2_desc;Better guns;\nAAA_guns_3_desc;Our best guns;\n"};
  const CTechnology& guns = Technology("guns");
  struct SCase
  {
    const char* tag;
    int32_t level;
    const char* text;
  } cases[] = {{"AAA", 1, "Guns"}, {"AAA", 2, "Better guns"}, {"AAA", 3, "Our best guns"}, {"BBB", 3, "Guns"},
               {"BBB", 2, "Better guns"}};
  for (const SCase& c : cases)
    EXPECT_EQ(GetTechnologyDescription(guns, CCountryTag::Find(c.tag), c.level), CString(c.text))
        << c.tag << " " << c.level;
}

TEST_F(TechnologyTextTest, TheNameIsTheCountrysForTheLevelElseTheLevelsElseTheTechnologysWithItsLevel)
{
  StartCountries({"AAA", "BBB"});
  // The level number is added on the fallback to the technology's own name, and then only if it
  // has several levels: guns at level 1 gives "Guns: 1", while radar, without max_level, gives
  // plain "Radar". A text for the level, or for the country and level, is used as it stands.
  ScopedTexts texts{"guns;Guns;\nradar;Radar;\nguns_2;Quick-firing guns;\nAAA_guns_3;Our naval rifles;\n"
                    "BBB_radar_1;Range finding;\n"};
  Load({"guns = { max_level = 3 }", "radar = { }"});
  struct SCase
  {
    const char* technology;
    const char* tag;
    int32_t level;
    const char* name;
  } cases[] = {{"guns", "AAA", 1, "Guns: 1"},          {"guns", "AAA", 2, "Quick-firing guns"},
               {"guns", "AAA", 3, "Our naval rifles"}, {"guns", "BBB", 3, "Guns: 3"},
               {"radar", "AAA", 1, "Radar"},           {"radar", "BBB", 1, "Range finding"}};
  for (const SCase& c : cases)
    EXPECT_EQ(GetTechnologyName(Technology(c.technology), CCountryTag::Find(c.tag), c.level), CString(c.name))
        << c.technology << " " << c.tag << " " << c.level;
}

TEST_F(TechnologyTextTest, TheStatusSaysResearchedAtTheLastLevelElseWhatTheNextLevelNeeds)
{
  StartCountries({"AAA"});
  Load({"basics = { }\n"
        "guns = { max_level = 3 allow = { basics = 1 } allow_level = { 3 = { basics = 1 } } }\n"
        "plain = { max_level = 3 }\nsingle = { }"});
  ScopedTexts texts{"ALREADY_RESEARCHED;Researched;\n"};
  const CCountryTag aaa = Country().GetCountryTag();
  const CTechnology& guns = Technology("guns");
  // The last argument of GetResearchedText stays 1 throughout; the answer follows the level stored
  // in the country's status. At 3 of 3 guns is researched, and at 2 the text is about level 3,
  // which needs basics at level 1.
  Status().SetLevel(guns.GetIndex(), 3);
  EXPECT_EQ(GetResearchedText(guns, aaa, 1), CString("Researched"));
  Status().SetLevel(guns.GetIndex(), 2);
  EXPECT_FALSE(GetResearchedText(guns, aaa, 1).IsEmpty()) << "the condition of level 3";
  Status().SetLevel(Technology("plain").GetIndex(), 2);
  EXPECT_EQ(GetResearchedText(Technology("plain"), aaa, 1), CString()) << "no condition of level 3";
  Status().SetLevel(Technology("single").GetIndex(), 1);
  EXPECT_EQ(GetResearchedText(Technology("single"), aaa, 1), CString("Researched")) << "not multilevel";
}

TEST_F(TechnologyTextTest, WhatALevelGivesListsEnabledTypesOnlyForTheFirstLevelThenChangesAndStatistics)
{
  StartCountries({"AAA"});
  Load({"engines = { activate_unit = { fighter } supply_throughput = 0.05 }"});
  ScopedTexts texts{"ENABLE_UNIT_TECH;Enables;\nfighter;Fighter;\n"};
  const CTechnology& engines = Technology("engines");
  // The statistic is scaled by the level: 0.05 * 2 = 10.00% here, against 5.00% at level 1.
  // SUPPLY_THROUGHPUT_TECH has no entry in the table, so the key itself appears.
  const CString statistics("SUPPLY_THROUGHPUT_TECH: \xA7G+10.00%\xA7W\n");
  EXPECT_EQ(GetEnablesText(engines, Country().GetCountryTag(), 1),
            CString("Enables \xA7RFighter\xA7W\nSUPPLY_THROUGHPUT_TECH: \xA7G+5.00%\xA7W\n"));
  EXPECT_EQ(GetEnablesText(engines, Country().GetCountryTag(), 2), statistics) << "level 2 enables nothing";
}

TEST_F(TechnologyTextTest, TheSampleTechnologiesTextsMatchTheGoldenFile)
{
  StartCountries({"AAA"});
  // Every text of the sample world and its technology files, as the game loads them.
  const std::string data(KESTREL_DATA_DIR);
  std::vector<std::filesystem::path> tables;
  for (const auto& entry : std::filesystem::directory_iterator(data + "/localisation"))
    if (entry.path().extension() == ".csv")
      tables.push_back(entry.path());
  std::sort(tables.begin(), tables.end());
  std::string table;
  for (const std::filesystem::path& path : tables)
    table += ReadWholeFile(path);
  ScopedTexts texts{table};
  std::vector<std::filesystem::path> paths;
  for (const auto& entry : std::filesystem::directory_iterator(data + "/technologies"))
    if (entry.path().extension() == ".txt")
      paths.push_back(entry.path());
  // Directory iteration has no guaranteed order, and the position in this list becomes the number
  // in the file name that Load makes up, so sorting keeps the result repeatable.
  std::sort(paths.begin(), paths.end());
  std::vector<std::string> files;
  for (const std::filesystem::path& path : paths)
    files.push_back(ReadWholeFile(path));
  // Has to precede Load: keys inside a technology can name combat events, which are matched
  // against this table while the files are read.
  CCombatEventTable::Get().Load(MakeReader(ReadWholeFile(data + "/common/combat_events.txt")));
  CTechnologyDataBase& database = Load(files, ReadWholeFile(data + "/common/technology.txt"));
  std::string text;
  for (const CTechnology* technology : database.GetTechnologies())
    text += std::string("== ") + technology->GetKey().GetCharPtr() + "\n" +
            GetEnablesText(*technology, Country().GetCountryTag(), 1).GetCharPtr();
  ExpectGolden("technology/sampletechnologies_effects.txt", text);
}
} // namespace
