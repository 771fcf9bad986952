/*
 * Exercises a modifier with an end date that refers to an entry of the shared static table. The
 * entry's key is saved, not its values, and reading looks the key up again, so the table must be
 * filled before anything is read. The fixture therefore loads one entry, plague, for each test,
 * and the tests compare pointers to it.
 */
#include "modifier/timedmodifier.h"

#include "modifier/staticmodifier.h"
#include "source/modifier/modifiertest_local.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class TimedModifierTest : public ModifierTestBase
{
protected:
  void SetUp() override
  {
    ModifierTestBase::SetUp();
    ReadStaticModifiers(*GetStaticModifiers(), *MakeReader("plague = { attrition = 1 }\n"));
    m_Plague = FindStaticModifier(*GetStaticModifiers(), "plague");
    // A fatal failure in SetUp keeps the test body from running, so the tests use m_Plague without
    // checking it.
    ASSERT_NE(m_Plague, nullptr);
  }

  void TearDown() override
  {
    DestroyStaticModifiers();
    ModifierTestBase::TearDown();
  }

  CStaticModifier* m_Plague = nullptr;
};

// Members as WriteMembers writes them.
CTimedModifier ReadBack(const std::string& bytes, bool binary)
{
  CTimedModifier read;
  read.ReadFile(*MakeReader(bytes, binary));
  return read;
}
} // namespace

TEST_F(TimedModifierTest, KeyAndEndDateAreSavedAndReadBackInBothForms)
{
  const CTimedModifier timed(m_Plague, CTorDate::FromText("1936.3.4.5"));
  EXPECT_EQ(WrittenMembers(timed), "modifier=\"plague\";date=\"1936.3.4.5\";");
  for (const bool binary : {false, true})
  {
    MemoryWriter out(binary);
    timed.WriteMembers(out.Writer());
    const CTimedModifier read = ReadBack(out.Bytes(), binary);
    // The same pointer, not an equal copy: the saved key led back to the table's own entry.
    EXPECT_EQ(read.GetModifier(), m_Plague) << binary;
    EXPECT_EQ(read.GetDate(), timed.GetDate()) << binary;
    EXPECT_FALSE(read.IsFlexible());
  }
}

TEST_F(TimedModifierTest, AnUnknownKeyNamesNoModifierAndOtherMembersAreReported)
{
  RecordingLog log;
  const CTimedModifier read = ReadBack("modifier = \"fever\"\ndate = \"1937.1.1.0\"\nexpiry = 3\n", false);
  EXPECT_EQ(read.GetModifier(), nullptr);
  EXPECT_EQ(read.GetDate(), CTorDate::FromText("1937.1.1.0"));
  ASSERT_FALSE(log.Texts().empty());
  // The first text logged is about "expiry", so "fever", read before it, was not reported ahead of
  // it.
  EXPECT_NE(log.Texts()[0].find("expiry"), std::string::npos) << log.Texts()[0];
}

TEST_F(TimedModifierTest, ItExpiresOnceItsEndLiesBeforeTodayUnlessItsYearIsOneOrLess)
{
  struct SCase
  {
    const char* end;
    bool expired;
  };
  // The comparison is strict: with now at hour 12, an end at 11 has passed and an end at 12 has
  // not. Years 1 and 0 lie long before 1936 and still do not expire, while year 2 does.
  const SCase cases[] = {
      {"1936.6.1.11", true},  {"1936.6.1.12", false}, {"1936.6.1.13", false},
      {"1.1.1.0", false},     {"0.5.1.0", false},     {"2.1.1.0", true},
  };
  const CTorDate now = CTorDate::FromText("1936.6.1.12");
  for (const SCase& c : cases)
    EXPECT_EQ(CTimedModifier(m_Plague, CTorDate::FromText(c.end)).HasExpired(now), c.expired) << c.end;
  EXPECT_FALSE(CTimedModifier().HasExpired(now)) << "the default date";
}
