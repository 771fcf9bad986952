/*
 * Checks how script keys turn into condition objects, first through the keyword table and then
 * through an ordered list of look-ups by name. The tests read short script texts into a block with
 * the base fixture's Read, then inspect the block's children and the errors a RecordingLog
 * collected. One test swaps the global look-ups for doubles that tell which look-up took a key,
 * and TearDown puts the saved ones back so that later tests find the real ones. The last test runs
 * on the real look-ups and checks the concrete classes they make.
 */
#include "trigger/triggerfactory.h"

#include "economy/building.h"
#include "log/logcategories.h"
#include "politics/minister.h"
#include "script/keywords.h"
#include "source/trigger/triggertest_local.h"
#include "trigger/buildingtriggers.h"
#include "support/politicsgroups.h"
#include "support/recordinglog.h"
#include "support/recordingtrigger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace
{
class TriggerFactoryTest : public TriggerTestBase
{
protected:
  void TearDown() override
  {
    // m_Saved was filled in look-up order, so an index is also the look-up's number. When a test
    // never called RegisterDoubles, the list is empty and nothing is restored.
    for (int32_t lookup = 0; lookup < static_cast<int32_t>(m_Saved.size()); ++lookup)
      SetTriggerLookup(lookup, m_Saved[static_cast<size_t>(lookup)]);
    CBuildingDataBase::GetInstance()->Clear();
    DestroyPoliticsDatabases();
    TriggerTestBase::TearDown();
  }

  // Every look-up creates a condition named after its place in the order ("units:" and the rest of the key for
  // the unit count); the region look-up finds the names given.
  void RegisterDoubles(const std::set<std::string>& regions)
  {
    for (int32_t lookup = 0; lookup < TRIGGER_LOOKUP_COUNT; ++lookup)
    {
      // The double starts as a copy of the row in force and gets a new creator. Except for the
      // region look-up its search stays the real one, so the test exercises the real order without
      // building real conditions.
      STriggerLookup double_ = GetTriggerLookups()[static_cast<size_t>(lookup)];
      double_.create = [lookup](const void*, const ScriptReader& reader) -> std::unique_ptr<CTrigger>
      {
        std::string name = "lookup " + std::to_string(lookup);
        // Thirteen is the length of "num_of_units_". The key "num_of_units_infantry" thus gives
        // "units:infantry", and the bare "num_of_units_" leaves an empty rest and gives "units:".
        if (lookup == TRIGGER_LOOKUP_UNIT_COUNT)
          name = "units:" + std::string(reader.GetKeyToken().GetText() + 13);
        return std::make_unique<RecordingTrigger>(name, [](const CEventScope&) { return true; });
      };
      // A non-null result means found. The key's own address serves as that mark, because the
      // replaced creator ignores its first argument. The set is captured by value since the
      // look-up is called after RegisterDoubles has returned.
      if (lookup == TRIGGER_LOOKUP_REGION)
        double_.find = [regions](const ScriptToken& key) -> const void*
        { return regions.count(key.GetText()) != 0 ? &key : nullptr; };
      // SetTriggerLookup hands back the row it replaces, which is what TearDown needs.
      m_Saved.push_back(SetTriggerLookup(lookup, double_));
    }
  }
  // Joins the descriptions of the direct children. A block that took no member, as after an
  // unknown key, gives an empty string.
  static std::string Names(const CAndTrigger& block, const CEventScope& scope)
  {
    CString out;
    for (const auto& child : block.GetChildren())
      child->Describe(out, scope, false, 0, false);
    return out.GetCharPtr();
  }

  std::vector<STriggerLookup> m_Saved;
};

TEST_F(TriggerFactoryTest, TheTableHoldsTheConditionKeywordsAndCreatorsOnTheBuiltRows)
{
  const std::vector<STriggerKeyword>& rows = GetTriggerKeywords();
  // The count is exact, so adding or dropping a keyword row means changing it here too.
  ASSERT_EQ(rows.size(), 171u);
  std::set<int32_t> ids;
  std::vector<std::string> unbuilt;
  for (const STriggerKeyword& row : rows)
  {
    ids.insert(row.keyword);
    // This compares addresses: the search must return the table's own row. If two rows shared a
    // keyword, one of them would fail here.
    EXPECT_EQ(FindTriggerKeyword(row.keyword), &row);
    if (!row.create)
      unbuilt.push_back(row.className);
  }
  EXPECT_EQ(ids.size(), rows.size()) << "each keyword once";
  EXPECT_TRUE(unbuilt.empty()) << "every row has its class";
  struct Row
  {
    int32_t keyword;
    const char* className;
    ETriggerForm form;
  };
  for (const Row& row : {Row{KEYWORD_ACTIVE_MISSION, "CActiveMissionTrigger", ETriggerForm::VALUE},
                         Row{KEYWORD_RELATION, "CRelationTrigger", ETriggerForm::BLOCK},
                         Row{KEYWORD_THREAT, "CThreatTrigger", ETriggerForm::BLOCK},
                         Row{KEYWORD_LOST_NATIONAL, "CNationalProvinceTigger", ETriggerForm::VALUE},
                         Row{KEYWORD_YEAR, "CYearTrigger", ETriggerForm::VALUE}})
  {
    const STriggerKeyword* found = FindTriggerKeyword(row.keyword);
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->className, row.className);
    EXPECT_EQ(found->form, row.form);
  }
  // A keyword that is no condition, a negative number and a number in the dynamic token range each
  // give null instead of a row. Since "owner" has no row, the look-up test can still use it as a
  // name.
  EXPECT_EQ(FindTriggerKeyword(KEYWORD_OWNER), nullptr);
  EXPECT_EQ(FindTriggerKeyword(-1), nullptr);
  EXPECT_EQ(FindTriggerKeyword(TOKEN_FIRST_DYNAMIC + 5), nullptr);
  EXPECT_EQ(GetTriggerLookups().size(), static_cast<size_t>(TRIGGER_LOOKUP_COUNT));
}

TEST_F(TriggerFactoryTest, UnknownKeysAndWrongFormsAreLoggedAndTheirValuesPassedOverWhole)
{
  RecordingLog log({LOG_ERROR});
  const std::unique_ptr<CAndTrigger> block = Read("always = yes\n"
                                                  "nonsense = 3\n"
                                                  "last_mission = { always = no }\n"
                                                  "mystery = { always = no tag = BBB }\n"
                                                  "tag = AAA\n"
                                                  "always = { always = no }\n"
                                                  "and = yes\n"
                                                  "or = { lost = { always = no } always = yes }\n");
  EXPECT_EQ(log.TrimmedTexts(LOG_ERROR),
            (std::vector<std::string>{"Unknown trigger-type nonsense in test.txt Line: 2",
                                      "Trigger-type last_mission wants a value in test.txt Line: 3",
                                      "Unknown trigger-type mystery in test.txt Line: 4",
                                      "Trigger-type always wants a value in test.txt Line: 6",
                                      "Trigger-type and wants a block in test.txt Line: 7",
                                      "Unknown trigger-type lost in test.txt Line: 8"}));
  ASSERT_EQ(block->GetChildren().size(), 3u) << "always, tag and or";
  // The scope's country is AAA, so "tag = AAA" holds. Had an "always = no" from a skipped block
  // slipped into the outer one, the whole block would be false.
  EXPECT_TRUE(block->IsTrue(m_Scope)) << "nothing of the skipped blocks became a member";
  // The cast relies on the children keeping the order of the text: always, tag, or. A leaked
  // "always = no" would make two members here instead of one.
  const auto& any = static_cast<const COrTrigger&>(*block->GetChildren()[2]);
  EXPECT_EQ(any.GetChildren().size(), 1u) << "the member after a skipped block stays in its block";
}

TEST_F(TriggerFactoryTest, NamesAreLookedUpInTheirOrderAfterTheKeywords)
{
  CBuildingDataBase& buildings = *CBuildingDataBase::GetInstance();
  // "chief" is made both a government position and a building. The expected "lookup 0" shows that
  // the position is asked first.
  LoadGovernmentPositions({"chief"});
  buildings.AddBuilding(CString("chief"), true);
  buildings.AddBuilding(CString("active_mission"), true);
  buildings.AddBuilding(CString("radar_plant"), true);
  // "northland" is a unit type, a law and an idea, and the region double finds it as well. Its
  // expected "lookup 5" places the region before the unit type (6), the law (7) and the idea (9).
  LoadUnitTypes({"northland = { }", "infantry = { }"});
  AddPoliticsGroups({{POLITICS_LAWS, "northland", {}},
                     {POLITICS_IDEAS, "northland", {}},
                     {POLITICS_IDEAS, "owner", {}},
                     {POLITICS_IDEAS, "num_of_units_x", {}},
                     {POLITICS_LAWS, "press", {}}});
  RegisterDoubles({"northland"});

  RecordingLog log({LOG_ERROR});
  struct Case
  {
    const char* member;
    const char* made;
  };
  // The rows follow the look-up order. "owner" and "num_of_units_x" are ideas too: look-up 8 takes
  // the first before the ideas are asked, while the second is taken as an idea before the unit
  // count can claim its prefix. "radar" is a technology from the base fixture.
  const Case cases[] = {
      {"chief = 1", "lookup 0\n"},
      {"radar_plant = 1", "lookup 1\n"},
      {"radar = 1", "lookup 4\n"},
      {"northland = { }", "lookup 5\n"},
      {"infantry = 2", "lookup 6\n"},
      {"press = 1", "lookup 7\n"},
      {"owner = { }", "lookup 8\n"},
      {"AAA = { }", "lookup 8\n"},
      {"17 = { }", "lookup 8\n"},
      {"num_of_units_x = 1", "lookup 9\n"},
      {"num_of_units_infantry = 4", "units:infantry\n"},
      {"num_of_units_ = 4", "units:\n"},
      // A keyword is never a building's name.
      {"active_mission = yes", "\xA7Yyes\xA7W IS_MISSION_OF \xA7YAAA\xA7W\n"},
      {"num_of_unit = 4", ""},
      {"ZZZ = { }", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Names(*Read(c.member), m_Scope), c.made) << c.member;
  EXPECT_EQ(log.TrimmedTexts(LOG_ERROR),
            (std::vector<std::string>{"Unknown trigger-type num_of_unit in test.txt Line: 1",
                                      "Unknown trigger-type ZZZ in test.txt Line: 1"}));
}

TEST_F(TriggerFactoryTest, ABuildingsKeyComesBeforeATechnologyOfTheSameNameAndATechnologyReadsItsLevel)
{
  // The base fixture already added "radar" as a technology, so the key now has two meanings.
  // RegisterDoubles is not called here, so the real creators run.
  CBuildingDataBase::GetInstance()->AddBuilding(CString("radar"), true);
  CBuildingDataBase::GetInstance()->AddBuilding(CString("mill"), true);
  RecordingLog log({LOG_ERROR});
  const std::unique_ptr<CAndTrigger> block = Read("mill = 1 rockets = 2");
  EXPECT_TRUE(log.TrimmedTexts(LOG_ERROR).empty());
  ASSERT_EQ(block->GetChildren().size(), 2u);
  EXPECT_NE(dynamic_cast<const CBuildingTrigger*>(block->GetChildren()[0].get()), nullptr);
  // "rockets" is only a technology, so it passes the building look-up by. The 2 of "rockets = 2"
  // must arrive as the level.
  const auto* technology = dynamic_cast<const CTechnologyTrigger*>(block->GetChildren()[1].get());
  ASSERT_NE(technology, nullptr);
  EXPECT_EQ(technology->GetTechnology().GetKey(), CString("rockets"));
  EXPECT_EQ(technology->GetLevel(), 2);
  const std::unique_ptr<CAndTrigger> radar = Read("radar = 1");
  ASSERT_EQ(radar->GetChildren().size(), 1u);
  EXPECT_NE(dynamic_cast<const CBuildingTrigger*>(radar->GetChildren()[0].get()), nullptr)
      << "the building comes before the technology";
}
} // namespace
