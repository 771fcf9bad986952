/*
 * Exercises a dated modifier that builds a static modifier of its own from a key and a value
 * instead of finding one in the shared table. A constructed object has it at once; an object read
 * from script has it once ReadFile returns, provided a modifier key was read. The tests write the
 * members as text or binary, read them into a new object, and compare the own modifier, the date
 * and the members written again.
 */
#include "modifier/timedflexiblemodifier.h"

#include "modifier/staticmodifier.h"
#include "source/modifier/modifiertest_local.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
class TimedFlexibleModifierTest : public ModifierTestBase
{
};

// Returned by pointer, so the object is neither copied nor moved once its own modifier has been
// made.
std::unique_ptr<CTimedFlexibleModifier> ReadBack(const std::string& bytes, bool binary)
{
  auto read = std::make_unique<CTimedFlexibleModifier>();
  read->ReadFile(*MakeReader(bytes, binary));
  return read;
}
} // namespace

TEST_F(TimedFlexibleModifierTest, ItsOwnModifierCarriesTheValueUnderTheKey)
{
  const CTimedFlexibleModifier timed(CString("steel_factory_modifier"), CTorDate::FromText("1937.2.3.4"),
                                     CFixedPoint::FromRaw(1250));
  ASSERT_NE(timed.GetModifier(), nullptr);
  EXPECT_TRUE(timed.IsFlexible());
  EXPECT_EQ(timed.GetModifier()->GetKey(), "steel_factory_modifier");
  EXPECT_EQ(timed.GetModifier()->GetValue(CString("steel_factory_modifier")), CFixedPoint::FromRaw(1250));
  // The value is held under the flexible key alone: every fixed slot has to stay at zero.
  for (int32_t slot = 0; slot < timed.GetModifier()->GetSlotCount(); ++slot)
    EXPECT_EQ(timed.GetModifier()->GetValueFlexible(static_cast<ModifierType>(slot)), CFixedPoint()) << slot;
}

TEST_F(TimedFlexibleModifierTest, MembersRoundTripInBothFormsAndTheSecondCompletionChangesNothing)
{
  const CTimedFlexibleModifier timed(CString("steel_factory_modifier"), CTorDate::FromText("1937.2.3.4"),
                                     CFixedPoint::FromRaw(-500));
  // The constructor's one key is written twice, as name and as modifier, and raw -500 appears as
  // -0.500.
  EXPECT_EQ(WrittenMembers(timed), "name=\"steel_factory_modifier\";modifier=\"steel_factory_modifier\";"
                                   "value=-0.500;date=\"1937.2.3.4\";");
  for (const bool binary : {false, true})
  {
    MemoryWriter out(binary);
    timed.WriteMembers(out.Writer());
    const std::unique_ptr<CTimedFlexibleModifier> read = ReadBack(out.Bytes(), binary);
    ASSERT_NE(read->GetModifier(), nullptr) << binary;
    const CStaticModifier* own = read->GetModifier();
    // ReadFile has already made the modifier, so this completion is the second. The pointer taken
    // before it is used again below and has to stay valid.
    read->AfterRead();
    EXPECT_EQ(read->GetModifier(), own) << "a second completion makes nothing new";
    EXPECT_EQ(own->GetValue(CString("steel_factory_modifier")), CFixedPoint::FromRaw(-500)) << binary;
    EXPECT_EQ(read->GetDate(), timed.GetDate()) << binary;
    // Writing the copy again also covers the name, which no getter above compares.
    EXPECT_EQ(WrittenMembers(*read, binary), WrittenMembers(timed, binary)) << binary;
  }
}

TEST_F(TimedFlexibleModifierTest, TheNameKeysTheOwnModifierAndWithoutAFlexibleKeyThereIsNone)
{
  struct SCase
  {
    const char* text;
    const char* ownKey; // null: no modifier
  };
  // The name takes precedence as the key, and the modifier key stands in when there is no name. A
  // name and a value without a modifier key are not enough to make a modifier.
  const SCase cases[] = {
      {"name = \"plan\" modifier = \"steel_factory_modifier\" value = 1.0", "plan"},
      {"modifier = \"steel_factory_modifier\" value = 1.0", "steel_factory_modifier"},
      {"name = \"plan\" value = 1.0", nullptr},
  };
  for (const SCase& c : cases)
  {
    const std::unique_ptr<CTimedFlexibleModifier> read = ReadBack(c.text, false);
    if (c.ownKey == nullptr)
      EXPECT_EQ(read->GetModifier(), nullptr) << c.text;
    else
    {
      ASSERT_NE(read->GetModifier(), nullptr) << c.text;
      EXPECT_EQ(read->GetModifier()->GetKey(), c.ownKey);
    }
  }
}
