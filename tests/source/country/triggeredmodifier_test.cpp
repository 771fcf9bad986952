/*
 * Reads triggered modifiers from script text and checks what ends up in the shared table and for
 * which countries a modifier holds. Read parses a text into the one global table, replacing what
 * stood there, and the tests then look entries up or ask IsPotential and IsActive. A modifier is
 * active when its potential and its trigger both hold, and the potential is asked first. The table
 * outlives a single test body, so the fixture destroys it in TearDown.
 */
#include "country/triggeredmodifier.h"

#include "country/country.h"
#include "log/logcategories.h"
#include "source/modifier/modifiertest_local.h"
#include "support/recordinglog.h"
#include "support/recordingtrigger.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
class TriggeredModifierTest : public ModifierTestBase
{
protected:
  void TearDown() override
  {
    // The modifiers go before the base class takes down what it set up.
    DestroyTriggeredModifiers();
    ModifierTestBase::TearDown();
  }

  void Read(const std::string& text) { ReadTriggeredModifiers(*GetTriggeredModifiers(), *MakeReader(text)); }
};
} // namespace

TEST_F(TriggeredModifierTest, TheFileFillsTheTableInOrderReadingTheConditionBlocks)
{
  RecordingLog log({LOG_SETUP, LOG_ERROR});
  // The first entry puts a value after two condition blocks, so a reader that lost its place in
  // the nested braces would miss research_efficiency. The key war_economy comes twice on purpose.
  Read("war_economy = {\n"
       "  potential = { tag = AAA }\n"
       "  trigger = { always = yes and = { always = no } }\n"
       "  research_efficiency = 0.05\n"
       "}\n"
       "old_guard = { attrition = 1 trigger = { } }\n"
       "war_economy = { }\n");
  const CTriggeredModifierTable& table = *GetTriggeredModifiers();
  // A repeated key does not overwrite the earlier entry: both stay in the table, and a search by
  // key gives the later one.
  ASSERT_EQ(table.GetCount(), 3);
  const CTriggeredModifier& first = *table.GetModifiers()[0];
  EXPECT_EQ(first.GetKey(), CString("war_economy"));
  EXPECT_EQ(first.GetValueFlexible(MODIFIER_RESEARCH_EFFICIENCY), CFixedPoint::FromRaw(50));
  EXPECT_EQ(table.GetModifiers()[1]->GetValueFlexible(MODIFIER_ATTRITION), CFixedPoint(1))
      << "the member after a condition block is still the modifier's";
  EXPECT_EQ(table.FindTriggeredModifier(CString("war_economy")), table.GetModifiers()[2].get()) << "the later one is found";
  // Keys are matched with regard to upper and lower case.
  EXPECT_EQ(table.FindTriggeredModifier(CString("War_economy")), nullptr);
  EXPECT_TRUE(log.FirstLines(LOG_ERROR).empty()) << "the condition blocks are no error";
  // Only direct children count: always and the and block make two, while the always inside the
  // block belongs to that block.
  EXPECT_EQ(first.GetTrigger().GetChildren().size(), 2u);
  EXPECT_EQ(first.GetPotential().GetChildren().size(), 1u);
  const std::vector<std::string> lines = log.FirstLines(LOG_SETUP);
  ASSERT_EQ(lines.size(), 3u);
  // Numbering starts at 0, so #1 is the second entry.
  EXPECT_EQ(lines[1], "TriggeredModifier #1 tag = old_guard name = old_guard");

  // A second reading replaces the table.
  Read("lone = { }\n");
  // The table object is the same one, so the reference still holds, but entries taken from it
  // before the second reading must not be used any more.
  EXPECT_EQ(table.GetCount(), 1);
}

TEST_F(TriggeredModifierTest, ItIsActiveWhenThePotentialAndThenTheTriggerHold)
{
  CTriggeredModifier modifier(CString("war_economy"));
  // These tags are made by hand with indices 1 and 2, and the potential below tells them apart by
  // index.
  const CCountryTag aaa("AAA", 1);
  const CCountryTag bbb("BBB", 2);
  EXPECT_TRUE(modifier.IsActive(aaa)) << "empty condition blocks hold";

  int32_t triggerTests = 0;
  RecordingTrigger::AddTo(modifier.GetPotential(), "first",
                          [](const CEventScope& scope) { return scope.country.GetIndex() == 1; });
  RecordingTrigger::AddTo(modifier.GetTrigger(), "counted", [&triggerTests](const CEventScope&)
                          {
                            ++triggerTests;
                            return true;
                          });
  EXPECT_TRUE(modifier.IsPotential(aaa));
  EXPECT_TRUE(modifier.IsActive(aaa));
  EXPECT_FALSE(modifier.IsPotential(bbb));
  EXPECT_FALSE(modifier.IsActive(bbb));
  // IsPotential leaves the trigger alone and bbb fails before reaching it, so the one test comes
  // from IsActive(aaa). The earlier IsActive call ran before the counter was attached.
  EXPECT_EQ(triggerTests, 1) << "the trigger is not tested where the potential fails";
}

TEST_F(TriggeredModifierTest, ReadConditionsDecideForWhomItIsPotentialAndActive)
{
  CCountryDataBase& countries = *CCountryDataBase::GetInstance();
  // The table is emptied and filled before the text is read, so that AAA names a known country
  // when the condition mentions it.
  countries.Clear();
  countries.AddCountry("AAA");
  countries.AddCountry("BBB");
  Read("held_back = { potential = { tag = AAA } trigger = { always = no } }\n");
  const CTriggeredModifier& modifier = *GetTriggeredModifiers()->GetModifiers()[0];
  const CCountryTag aaa = CCountryTag::Find("AAA");
  const CCountryTag bbb = CCountryTag::Find("BBB");
  EXPECT_TRUE(modifier.IsPotential(aaa));
  EXPECT_FALSE(modifier.IsPotential(bbb));
  // The potential holds for AAA, so it is the trigger's always = no that decides here; BBB already
  // fails at the potential.
  EXPECT_FALSE(modifier.IsActive(aaa));
  EXPECT_FALSE(modifier.IsActive(bbb));
  // The country table is a single shared instance, so it is destroyed here to keep AAA and BBB out
  // of later tests.
  CCountryDataBase::DestroyInstance();
}

TEST_F(TriggeredModifierTest, AMemberThatIsNoModifierKeyOrAConditionNamingNothingIsReportedAndTheRestIsRead)
{
  RecordingLog log({LOG_ERROR});
  // Two faults in one entry, each followed by something valid: ic after iic, and a whole entry
  // after that. Both must survive with their values.
  Read("misspelt = { potential = { no_such_condition = yes } iic = 2 ic = 0.5 }\n"
       "next = { prestige = 1 }\n");
  const CTriggeredModifierTable& table = *GetTriggeredModifiers();
  ASSERT_EQ(table.GetCount(), 2);
  EXPECT_EQ(table.GetModifiers()[0]->GetValueFlexible(MODIFIER_IC), CFixedPoint::FromRaw(500));
  EXPECT_EQ(table.GetModifiers()[1]->GetValueFlexible(MODIFIER_PRESTIGE), CFixedPoint(1));
  const std::vector<std::string> errors = log.FirstLines(LOG_ERROR);
  // Looks for a part of a line, so the rest of the wording and the order of the errors do not
  // matter.
  const auto mentions = [&errors](const std::string& text)
  { return std::any_of(errors.begin(), errors.end(), [&text](const std::string& line) { return line.find(text) != std::string::npos; }); };
  EXPECT_TRUE(mentions("Unknown trigger-type")) << testing::PrintToString(errors);
  EXPECT_TRUE(mentions("unknown modifier 'iic'")) << testing::PrintToString(errors);
}
