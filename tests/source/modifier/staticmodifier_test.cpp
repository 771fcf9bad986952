/*
 * Reads script text into the table of static modifiers, finds the entries again by key or by named
 * slot, and makes scaled copies of them. Each test passes its text through Read, which appends to
 * the one shared table, and then compares positions, keys and values. The table outlives a single
 * test, so the fixture destroys it after each one, and does so before the modifier definitions go.
 */
#include "modifier/staticmodifier.h"

#include "log/logcategories.h"
#include "source/modifier/modifiertest_local.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class StaticModifierTest : public ModifierTestBase
{
protected:
  void TearDown() override
  {
    DestroyStaticModifiers();
    ModifierTestBase::TearDown();
  }

  void Read(const std::string& text) { ReadStaticModifiers(*GetStaticModifiers(), *MakeReader(text)); }
};
} // namespace

TEST_F(StaticModifierTest, TwoFilesFillOneTableFoundByExactKeyTheLaterDefinitionWinning)
{
  RecordingLog log({LOG_SETUP});
  Read("peace = { war_exhaustion = -0.5 }\nwar = { war_exhaustion = 1 }\ncoastal = { attrition = 1 }\n");
  CStaticModifierTable& table = *GetStaticModifiers();
  ASSERT_EQ(table.GetCount(), 3);
  // Positions follow the order of the text, and the key must match in case as well.
  EXPECT_EQ(FindStaticModifier(table, "peace"), table.GetModifier(0));
  EXPECT_EQ(FindStaticModifier(table, "Peace"), nullptr);
  // A raw fixed point value counts thousandths: -0.5 is -500.
  EXPECT_EQ(table.GetModifier(0)->GetValueFlexible(MODIFIER_WAR_EXHAUSTION), CFixedPoint::FromRaw(-500));
  EXPECT_EQ(table.GetNamed(STATIC_WAR), table.GetModifier(1));
  // A named slot is null while no entry has its key; the second file supplies this one.
  EXPECT_EQ(table.GetNamed(STATIC_DOOMSDAY_CLOCK), nullptr);

  // The second file: its "coastal" is the one found and named; the dump lists both files from 0 again.
  log.Clear();
  Read("coastal = { attrition = 2 }\ndoomsday_clock = { }\n");
  // Three entries and two more make five, so a repeated key adds an entry and replaces none. The
  // first "coastal" stays at 2 with its value 1, while lookups give the one at 3.
  ASSERT_EQ(table.GetCount(), 5);
  EXPECT_EQ(FindStaticModifier(table, "coastal"), table.GetModifier(3));
  EXPECT_EQ(table.GetNamed(STATIC_COASTAL), table.GetModifier(3));
  EXPECT_EQ(table.GetNamed(STATIC_DOOMSDAY_CLOCK), table.GetModifier(4));
  EXPECT_EQ(table.GetModifier(2)->GetValueFlexible(MODIFIER_ATTRITION), CFixedPoint(1));
  const std::vector<std::string> lines = log.FirstLines(LOG_SETUP);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "StaticModifier #0 tag = peace name = peace");
  EXPECT_EQ(lines[4], "StaticModifier #4 tag = doomsday_clock name = doomsday_clock");
}

TEST_F(StaticModifierTest, KeysSharingABucketAreKeptApart)
{
  // Every key of the file lands somewhere in 511 buckets; many keys force shared chains.
  std::string text;
  // With 1200 keys in 511 buckets at least one bucket holds three or more. The values run from 0
  // to 6, so neighbouring keys differ in value.
  for (int i = 0; i < 1200; ++i)
    text += "m" + std::to_string(i) + " = { attrition = " + std::to_string(i % 7) + " }\n";
  Read(text);
  const CStaticModifierTable& table = *GetStaticModifiers();
  ASSERT_EQ(table.GetCount(), 1200);
  // Steps of 97 sample 13 keys, from m0 to m1164. As 97 % 7 is 6, two samples in a row expect
  // different values.
  for (int i = 0; i < 1200; i += 97)
  {
    const CStaticModifier* found = FindStaticModifier(table, ("m" + std::to_string(i)).c_str());
    ASSERT_NE(found, nullptr) << i;
    EXPECT_EQ(found->GetValueFlexible(MODIFIER_ATTRITION), CFixedPoint(i % 7)) << i;
  }
  EXPECT_EQ(GetStaticModifierName(STATIC_SUPERIOR_LEADER), std::string("superior_leader"));
}

TEST_F(StaticModifierTest, AScaledAssignmentIsAScaledCopy)
{
  Read("manpower = { icon = 3 local_manpower = 1 ic = -0.5 flexible_modifier = { x = { value = 0.2 } } }\n"
       "nationalism = { local_revolt_risk = 0.5 }\n");
  const CStaticModifier& manpower = *FindStaticModifier(*GetStaticModifiers(), "manpower");
  const CStaticModifier& nationalism = *FindStaticModifier(*GetStaticModifiers(), "nationalism");
  // The expected result is made in two steps, a copy and then Scale, as the measure for
  // AssignScaled.
  CStaticModifier copy(manpower);
  copy.Scale(CFixedPoint(2.5));

  // The target starts out filled with another modifier, so a slot that AssignScaled did not
  // overwrite would show up in the comparison.
  CStaticModifier reused(nationalism);
  reused.AssignScaled(manpower, CFixedPoint(2.5));
  EXPECT_EQ(reused.GetKey(), CString("manpower"));
  EXPECT_EQ(reused.GetIcon(), copy.GetIcon());
  for (int32_t slot = 0; slot < copy.GetSlotCount(); ++slot)
    EXPECT_EQ(reused.GetEntry(slot).value, copy.GetEntry(slot).value) << slot;
  EXPECT_EQ(reused.GetValueFlexible(MODIFIER_LOCAL_MANPOWER), CFixedPoint(2.5));
  // Scaling would have made it 0.5.
  EXPECT_EQ(reused.GetValue("x"), CFixedPoint(0.2)) << "flexible values are not scaled";
  EXPECT_EQ(reused.GetFlexibleModifier().GetContributions().GetSize(), 1);

  // And back: the flexible values go with the values.
  reused.AssignScaled(nationalism, CFixedPoint(2));
  EXPECT_EQ(reused.GetKey(), CString("nationalism"));
  // 0.5 × 2 is 1. The manpower and "x" values of the previous assignment must be gone.
  EXPECT_EQ(reused.GetValueFlexible(MODIFIER_LOCAL_REVOLT_RISK), CFixedPoint(1));
  EXPECT_EQ(reused.GetValueFlexible(MODIFIER_LOCAL_MANPOWER), CFixedPoint());
  EXPECT_EQ(reused.GetValue("x"), CFixedPoint());
}
